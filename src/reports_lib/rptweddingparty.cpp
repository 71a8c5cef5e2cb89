/*
 * Lists the holders of event roles under a heading per role, in two columns, each with name,
 * address, home phone and further contact lines. At start the contacts are read once into a hash
 * by guest, and the main query is set as the source. For each record formatEntry writes the label
 * and passes that guest's rows to the contact sub-report. The sub-report can also read rows for
 * its GuestID property through ownRows; both ways go through contactsByGuest and so give the same
 * lines.
 */
#include "reports_lib/rptweddingparty.h"

#include "names/namebuilder.h"
#include "platform/connection.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Section;

RptWeddingParty::RptWeddingParty()
    : ContractReport(QStringLiteral("rptWeddingParty"), ReportDefinitions::properties(QStringLiteral("rptWeddingParty")), false)
{
    using ReportControls::addCaption;
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(reportHeader(), 9450);
    addStandardFooter(9540);
    // The detail has a rule of the footer rule's usual name.
    pageFooter().control<Engine::Line>(QStringLiteral("Line2"))->name = QStringLiteral("Line3");

    // A new heading starts when RoleName changes, so the query has to sort by RoleName first or a
    // role would be headed more than once.
    const Group role = addGroup(QStringLiteral("ghNameChar"), QStringLiteral("gfNameChar"), QStringLiteral("RoleName"));
    Section &heading = *role.header;
    heading.height = 630;
    heading.backColor = QColor(128, 128, 128);
    // The detail runs in two columns; the heading spans both.
    heading.acrossColumns = true;
    Field *roleName = addText(heading, QStringLiteral("txtNameChar"), QStringLiteral("RoleName"), 90, 90, 4680);
    roleName->height = 450;
    roleName->font.size = 12;
    roleName->font.bold = true;
    roleName->foreColor = Qt::white;
    role.footer->acrossColumns = true;

    Section &entry = detail();
    entry.columnCount = 2;
    entry.height = 1140;
    // Bound to no column: formatEntry composes the name and address.
    addText(entry, QStringLiteral("txtLabel"), QString(), 90, 90, 4590);
    addCaption(entry, QStringLiteral("lblPhone"), QStringLiteral("Home Phone:"), 90, 450, 1260);
    addText(entry, QStringLiteral("txtPhone"), QStringLiteral("HPhone"), 1395, 450, 3285);
    auto *contacts = entry.add<Engine::SubReport>(QStringLiteral("subReport"));
    contacts->left = 120;
    contacts->top = 780;
    contacts->width = 4545;
    contacts->height = 270;
    auto sub = std::make_unique<SrptIndividualContact>();
    // The control owns the sub-report after setReport; this pointer is kept to feed it guest by
    // guest.
    m_contacts = sub.get();
    contacts->setReport(std::move(sub));
    entry.add<Engine::Line>(QStringLiteral("Line2"))->set(90, 1080, 4680, 1080);
    entry.onFormat = [this] { formatEntry(); };
}

// The inner joins leave out guests without a role. A guest with roles at two parties can appear
// twice, and the closing GuestID and PartyID keep the order of such rows and of namesakes fixed.
QString RptWeddingParty::statement(const QString &sqlWhere)
{
    return composeQuery(
        QStringLiteral("SELECT GuestNames.GuestID, GroupIDs.Address, GroupIDs.City, GroupIDs.State, GroupIDs.PostalCode, "
                       "GroupIDs.Country, GroupIDs.Category, GroupIDs.HPhone, trim(GuestNames.GTitle || ' ' || "
                       "GuestNames.GFName) || ' ' || trim(GuestNames.GLName || ' ' || GuestNames.GSuffix) AS Name, "
                       "GuestNames.GCName, EventTypeRoles.RoleName, GuestNames.GTitle, GuestNames.GFName, "
                       "GuestNames.GLName, GuestNames.GSuffix, GuestNames.Type "
                       "FROM EventTypeRoles INNER JOIN ((GroupIDs INNER JOIN GuestNames ON "
                       "GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN Invitees ON GuestNames.GuestID "
                       "= Invitees.GuestID) ON EventTypeRoles.RoleID = Invitees.RoleID "),
        sqlWhere, QString(),
        QStringLiteral("ORDER BY EventTypeRoles.RoleName, GuestNames.GLName COLLATE USERLOCALE, GuestNames.GFName COLLATE USERLOCALE, GuestNames.GuestID, Invitees.PartyID"));
}

void RptWeddingParty::reportStart()
{
    standardStart();
    Connection side(dataControl().connectionString);
    FinanceReports::requireOpen(side);
    // The contacts of every role holder in one read, handed to the sub-report guest by guest.
    m_contactsOf = SrptIndividualContact::contactsByGuest(
        side,
        QStringLiteral("GuestNames.GuestID IN (SELECT Invitees.GuestID FROM Invitees INNER JOIN EventTypeRoles "
                       "ON EventTypeRoles.RoleID = Invitees.RoleID)"),
        {});
    // ConnectionString, like GuestID in formatEntry, has to match a name in the property list that
    // the sub-report's constructor passes on.
    [[maybe_unused]] const bool declared =
        m_contacts->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    dataControl().source = statement(sqlWhere());
}

void RptWeddingParty::formatEntry()
{
    if (!hasRows())
        return;
    const QString address =
        GuestReports::addressBlock(fieldValue(QStringLiteral("Address")), fieldValue(QStringLiteral("City")),
                                   fieldValue(QStringLiteral("State")), fieldValue(QStringLiteral("PostalCode")),
                                   fieldValue(QStringLiteral("Country")));
    const QString nameText = roleHolderName();
    // The line break is added only with an address, so a guest without one gets no blank second
    // line.
    control<Field>(QStringLiteral("txtLabel"))->setText(address.isEmpty() ? nameText : nameText + QStringLiteral("\r\n") + address);
    const qint64 guestId = fieldValue(QStringLiteral("GuestID")).toLongLong();
    [[maybe_unused]] const bool declared = m_contacts->setProperty(QStringLiteral("GuestID"), guestId);
    // Guests without contact lines are absent from the hash. The empty default still carries the
    // Contact field and takes the place of the previous guest's rows, which would otherwise print
    // again.
    m_contacts->useRows(m_contactsOf.value(guestId, Recordset(SrptIndividualContact::fields(), {})));
}

// Joins title, first name, last name and suffix, trimming after each join so that a missing part
// leaves no stray blank: with just a first name "Ann" and a last name "Lee", " Ann" is trimmed to
// "Ann" and "Lee " to "Lee", giving "Ann Lee". A null column counts as empty.
QString RptWeddingParty::roleHolderName()
{
    using NameBuilder::trimBlanks;
    const auto part = [this](const char *column) {
        const QVariant value = fieldValue(QLatin1String(column));
        return value.isNull() ? QString() : trimBlanks(value.toString());
    };
    // The role is the guest's own: a title written for the couple gives the guest's single title.
    QString title = part("GTitle");
    // A couple's title comes back as a pair: Type 1 takes the second, any other value the first. A
    // null Type converts to 0 and so takes the first as well. Other titles stay as written.
    if (const auto couple = NameBuilder::coupleTitle(title))
        title = fieldValue(QStringLiteral("Type")).toInt() == 1 ? couple->second : couple->first;
    return trimBlanks(trimBlanks(title + QLatin1Char(' ') + part("GFName")) + QLatin1Char(' ')
                      + trimBlanks(part("GLName") + QLatin1Char(' ') + part("GSuffix")));
}

// ---- the contact lines

SrptIndividualContact::SrptIndividualContact()
    : FedSubReport(QStringLiteral("srptIndividualContact"),
                     {QStringLiteral("ConnectionString"), QStringLiteral("GuestID"), QStringLiteral("SQLWhere"),
                      QStringLiteral("SQLOrderBy")},
                     false)
{
    detail().height = 270;
    ReportControls::addText(detail(), QStringLiteral("txtContact"), QStringLiteral("Contact"), 0, 0, 4320);
}

// Gives the filled-in contacts as tagged lines in the order of the table below; null and empty
// values are skipped.
QStringList SrptIndividualContact::contactLines(const QVariant &workPhone, const QVariant &personalMobile,
                                                const QVariant &businessMobile, const QVariant &fax,
                                                const QVariant &personalEMail, const QVariant &businessEMail)
{
    const std::pair<const char *, const QVariant *> tagged[] = {{"(W) ", &workPhone},     {"(PM) ", &personalMobile},
                                                                {"(WM) ", &businessMobile}, {"(F) ", &fax},
                                                                {"(H) ", &personalEMail},   {"(W) ", &businessEMail}};
    QStringList lines;
    for (const auto &[tag, value] : tagged) {
        const QString text = value->isNull() ? QString() : value->toString();
        if (text.isEmpty())
            continue;
        const QString line = QString::fromLatin1(tag) + text;
        // The tag is part of the comparison: one number stored as both personal and business
        // mobile still gives a "(PM)" and a "(WM)" line, while work phone and business e-mail
        // share "(W)" and collapse if their texts are equal.
        if (!lines.contains(line))
            lines << line;
    }
    return lines;
}

// The one field name is used for filled and empty record sets alike and must match the column
// txtContact is bound to.
QStringList SrptIndividualContact::fields()
{
    return {QStringLiteral("Contact")};
}

// The condition goes into the SQL as text after WHERE, with values for its placeholders in params.
// Guests without a line get no entry, so callers look up with an empty record set as the default.
QHash<qint64, Recordset> SrptIndividualContact::contactsByGuest(Connection &connection, const QString &guestCondition,
                                                                const QVariantList &params)
{
    const Recordset rows = connection.query(
        QStringLiteral("SELECT GuestNames.GuestID, GuestNames.WPhone, GuestNames.PMPhone, GuestNames.BMPhone, GuestNames.FPhone, "
                       "GuestNames.PersonalEMail, GuestNames.BusinessEMail FROM GuestNames WHERE ")
            + guestCondition,
        params);
    QHash<qint64, Recordset> out;
    for (const QVariantList &row : rows.rows()) {
        QList<QVariantList> lines;
        // Positions 1 to 6 follow the SELECT list above and the parameter order of contactLines; a
        // change to one of them must be made in both others.
        for (const QString &line : contactLines(row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6)))
            lines << QVariantList{line};
        if (!lines.isEmpty())
            out.insert(row.at(0).toLongLong(), Recordset(fields(), std::move(lines)));
    }
    return out;
}

// Reads a single guest with the id as a bound parameter. The hash then holds one entry at most, or
// none when the guest is unknown or has no contacts, and the empty default covers that.
Recordset SrptIndividualContact::ownRows(Connection &connection)
{
    const qint64 guestId = property(QStringLiteral("GuestID")).toLongLong();
    return contactsByGuest(connection, QStringLiteral("GuestNames.GuestID = ?"), {guestId})
        .value(guestId, Recordset(fields(), {}));
}
