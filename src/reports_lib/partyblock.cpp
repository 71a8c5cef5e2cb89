/*
 * Lays out the party block and fills it as the section formats. add creates the labels and the
 * bound fields, and fillOnFormat later finds some of those fields by name, so both must use the
 * same names and add must have run first. The address is the one value put together from several
 * columns; location builds it for each formatted row.
 */
#include "reports_lib/partyblock.h"

#include "reports_lib/engine.h"
#include "reports_lib/reportcontrols.h"

namespace {

QString partyBlockPart(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

void partyBlockLabel(Engine::Section &section, const QString &name, const QString &caption, const PartyBlock::Layout::Place &place)
{
    ReportControls::addHeading(section, name, caption, place.left, place.top, place.width);
}

void partyBlockField(Engine::Section &section, const QString &name, const QString &column, const PartyBlock::Layout::Place &place,
                     double height = 270)
{
    ReportControls::addText(section, name, column, place.left, place.top, place.width, height);
}

} // namespace

namespace PartyBlock {

// City "Teaneck", state "NJ" and postal code "07666" give "Teaneck, NJ 07666"; without the city
// the line is "NJ 07666". The street is trimmed just for the test whether it is blank, and prints
// as stored.
QString location(const QVariant &address, const QVariant &city, const QVariant &state, const QVariant &postalCode)
{
    const QString street = address.isNull() ? QString() : address.toString();
    // "Teaneck, NJ 07666": a part that is missing takes its separator with it ("Teaneck").
    QString line = partyBlockPart(city);
    const QString stateText = partyBlockPart(state);
    const QString postal = partyBlockPart(postalCode);
    // The separator depends on what the line already holds, so a first part never gets one in
    // front.
    if (!stateText.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + stateText;
    if (!postal.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + postal;
    // Without a street the city line stands first, with no blank line above it.
    if (street.trimmed().isEmpty())
        return line;
    return line.isEmpty() ? street : street + QStringLiteral("\r\n") + line;
}

// txtAddress is bound to the Address column alone and gets 540 of height, twice the default 270,
// to hold the two lines that the format handler writes.
void add(Engine::Section &section, const Layout &layout)
{
    partyBlockLabel(section, QStringLiteral("lblGivenBy"), QStringLiteral("Given By:"), layout.givenByLabel);
    partyBlockLabel(section, QStringLiteral("lblLocation"), QStringLiteral("Location:"), layout.locationLabel);
    partyBlockLabel(section, QStringLiteral("lblDate"), QStringLiteral("Date:"), layout.dateLabel);
    partyBlockLabel(section, QStringLiteral("lblTime"), QStringLiteral("Time:"), layout.timeLabel);
    partyBlockLabel(section, QStringLiteral("lblNotes"), QStringLiteral("Notes:"), layout.notesLabel);
    partyBlockField(section, QStringLiteral("txtGivenBy"), QStringLiteral("GivenBy"), layout.givenBy);
    partyBlockField(section, QStringLiteral("txtAddress"), QStringLiteral("Address"), layout.address, 540);
    partyBlockField(section, QStringLiteral("txtDate"), QStringLiteral("Date"), layout.date);
    partyBlockField(section, QStringLiteral("txtTime"), QStringLiteral("Time"), layout.time);
    partyBlockField(section, QStringLiteral("txtPNotes"), QStringLiteral("Notes"), layout.notes, layout.notesHeight);
}

// Sets the date and time patterns once, at the call, but works out the address each time the
// section formats, because it changes with the row.
void fillOnFormat(Engine::Report &report, Engine::Section &section, const QString &dateFormat, const QString &timeFormat)
{
    if (auto *date = section.control<Engine::Field>(QStringLiteral("txtDate")))
        date->outputFormat = dateFormat;
    if (auto *time = section.control<Engine::Field>(QStringLiteral("txtTime")))
        time->outputFormat = timeFormat;
    // Replaces whatever handler the section had, so further steps must be appended after this
    // call. The handler keeps references to the report and the section, and both must outlive it.
    section.onFormat = [&report, &section] {
        auto *address = section.control<Engine::Field>(QStringLiteral("txtAddress"));
        // Without rows there are no column values to read, so the address field is left as it is.
        if (!address || !report.hasRows())
            return;
        address->setText(location(report.fieldValue(QStringLiteral("Address")), report.fieldValue(QStringLiteral("City")),
                                  report.fieldValue(QStringLiteral("State")), report.fieldValue(QStringLiteral("PostalCode"))));
    };
}

} // namespace PartyBlock
