#include "reports_lib/rptmusic.h"

#include "reports_lib/partyblock.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

namespace {

Label *musicHeading(Section &section, const QString &name, const QString &caption, double left, double top, double width,
                    double height = 270)
{
    auto *label = section.add<Label>(name);
    label->caption = caption;
    label->left = left;
    label->top = top;
    label->width = width;
    label->height = height;
    label->font.bold = true;
    return label;
}

Field *musicField(Section &section, const QString &name, const QString &column, double left, double width)
{
    auto *field = section.add<Field>(name);
    field->dataField = column;
    field->left = left;
    field->top = 15;
    field->width = width;
    field->height = 270;
    return field;
}

} // namespace

RptMusic::RptMusic(const QStringList &declared) : ContractReport(QStringLiteral("rptMusic"), declared)
{
    addTitles(pageHeader(), 10620);
    addStandardFooter();
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyName"));
    party.header->height = 1260;
    PartyBlock::add(*party.header);
    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 690;
    musicHeading(*headings.header, QStringLiteral("lblEventOrder"), QStringLiteral("Event Order"), 90, 90, 675, 540);
    musicHeading(*headings.header, QStringLiteral("lblETime"), QStringLiteral("Time"), 930, 375, 1050);
    musicHeading(*headings.header, QStringLiteral("lblEvent"), QStringLiteral("Event"), 2205, 375, 2325);
    musicHeading(*headings.header, QStringLiteral("lblSong"), QStringLiteral("Song"), 4710, 375, 3705);
    musicHeading(*headings.header, QStringLiteral("lblBy"), QStringLiteral("By"), 8520, 375, 2190);
    detail().height = 300;
    musicField(detail(), QStringLiteral("txtEventOrder"), QStringLiteral("EventOrder"), 90, 675);
    musicField(detail(), QStringLiteral("txtETime"), QStringLiteral("EventTime"), 915, 1065);
    musicField(detail(), QStringLiteral("txtEvent"), QStringLiteral("Event"), 2235, 2295);
    musicField(detail(), QStringLiteral("txtRSVPNote"), QStringLiteral("Song"), 4740, 3660);
    musicField(detail(), QStringLiteral("txtSungBy"), QStringLiteral("SungBy"), 8550, 2145);
}

QString RptMusic::statement(const QString &sqlWhere)
{
    return QStringLiteral("SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, Parties.City, "
                          "Parties.State, Parties.PostalCode, Parties.Notes, Music.EventOrder, Music.EventTime, Music.Event, "
                          "Music.Song, Music.SungBy FROM Parties INNER JOIN Music On Parties.PartyID = Music.PartyID ")
           + sqlWhere
           // The timed steps by their time, then the steps without a time in their event order.
           + QStringLiteral(" ORDER BY Parties.Date, Parties.PartyName, Music.EventTime IS NULL, Music.EventTime, Music.EventOrder");
}

void RptMusic::reportStart()
{
    standardStart();
    Section *party = section(QStringLiteral("ghPartyName"));
    PartyBlock::fillOnFormat(*this, *party, dateFormat(), timeFormat());
    control<Field>(QStringLiteral("txtETime"))->outputFormat = timeFormat();
    dataControl().source = statement(sqlWhere());
}
