#include "reports_lib/rptfamily.h"

#include "names/households.h"
#include "platform/connection.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

#include <QSet>

using Engine::Field;
using Engine::Label;

namespace {

// The contact branches in their order: the kind's prefix and the column.
struct FamilyContactChannel
{
    const char *prefix;
    const char *column;
};
constexpr FamilyContactChannel familyContactChannels[] = {
    {"(W) ", "WPhone"}, {"(PM) ", "PMPhone"}, {"(WM) ", "BMPhone"},
    {"(F) ", "FPhone"}, {"(H) ", "PersonalEMail"}, {"(W) ", "BusinessEMail"}};

} // namespace

// ---- the directory

QString RptFamilyAndFriends::householdsQuery(const QString &sqlWhere)
{
    // The family name's section letter in the order's terms, so "de Vries" files under "D" and, in
    // German, "Äpfelbaum" under "A".
    return composeQuery(QStringLiteral("SELECT GroupIDs.GroupID, GroupIDs.Label, GroupIDs.Category, GroupIDs.HPhone, "
                                       "GuestNames.GLName, NameSection(GuestNames.GLName) AS NameChar "
                                       "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "),
                        sqlWhere, QStringLiteral("GuestNames.Type = 0 AND ") + Households::namedHouseholdSql(QStringLiteral("GroupIDs.GroupID")),
                        QStringLiteral("ORDER BY GuestNames.GLName COLLATE USERLOCALE, GuestNames.GFName COLLATE USERLOCALE"));
}

RptFamilyAndFriends::RptFamilyAndFriends()
    : ContractReport(QStringLiteral("rptFamilyAndFriends"), ReportDefinitions::properties(QStringLiteral("rptFamilyAndFriends")),
                     false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(reportHeader());

    pageHeader().height = 420;
    addHeading(pageHeader(), QStringLiteral("lblFrom"), QString(), 90, 0, 3690);
    addHeading(pageHeader(), QStringLiteral("lblTo"), QString(), 5940, 0, 3600, 1);
    pageHeader().add<Engine::Line>(QStringLiteral("Line1"))->set(0, 330, 10620, 330);

    const Group group = addGroup(QStringLiteral("ghNameChar"), QStringLiteral("gfNameChar"), QStringLiteral("NameChar"));
    group.header->height = 630;
    Field *key = addText(*group.header, QStringLiteral("txtNameChar"), QStringLiteral("NameChar"), 90, 90, 540);
    key->height = 450;
    key->font.size = 14;
    key->font.bold = true;
    group.footer->height = 0;

    detail().height = 1500;
    addText(detail(), QStringLiteral("txtLabel"), QStringLiteral("Label"), 90, 90, 4590)->font.bold = false;
    addCaption(detail(), QStringLiteral("lblPhone"), QStringLiteral("Home Phone:"), 90, 450, 1350);
    addText(detail(), QStringLiteral("txtPhone"), QStringLiteral("HPhone"), 1440, 450, 3240);
    auto *sub = detail().add<Engine::SubReport>(QStringLiteral("subReport"));
    sub->left = 90;
    sub->top = 810;
    sub->width = 4590;
    sub->height = 270;
    auto contacts = std::make_unique<SrptContact>();
    m_contacts = contacts.get();
    sub->setReport(std::move(contacts));
    addCaption(detail(), QStringLiteral("lblCategory"), QStringLiteral("Category:"), 90, 1080, 1350);
    addText(detail(), QStringLiteral("txtCategory"), QStringLiteral("Category"), 1440, 1080, 3240);
    Field *familyName = addText(detail(), QStringLiteral("txtGLName"), QStringLiteral("GLName"), 4800, 90, 1000);
    familyName->visible = false;
    detail().add<Engine::Line>(QStringLiteral("Line2"))->set(90, 1440, 4770, 1440);
    detail().onFormat = [this] { formatDetail(); };
    detail().onBeforePrint = [this] {
        control<Label>(QStringLiteral("lblTo"))->caption = fieldValue(QStringLiteral("GLName")).toString();
    };

    addStandardFooter();
    pageFooter().control<Engine::Line>(QStringLiteral("Line2"))->name = QStringLiteral("Line3");
}

void RptFamilyAndFriends::reportStart()
{
    standardStart();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset households = connection.query(householdsQuery(sqlWhere()));

    // The contacts of every listed household in one read, handed to the sub-report by household.
    QSet<qint64> listed;
    const int groupColumn = households.fieldIndex(QStringLiteral("GroupID"));
    for (const QVariantList &row : households.rows())
        listed.insert(row.at(groupColumn).toLongLong());
    QStringList keys;
    for (const qint64 id : listed)
        keys << QString::number(id);
    const Recordset contacts = connection.query(SrptContact::contactsQuery(
        QStringLiteral("GroupID IN (%1)").arg(keys.isEmpty() ? QStringLiteral("NULL") : keys.join(QLatin1Char(',')))));
    m_contactFields = contacts.fields();
    m_contactsOf.clear();
    QHash<qint64, QList<QVariantList>> rows;
    const int contactGroup = contacts.fieldIndex(QStringLiteral("GroupID"));
    for (const QVariantList &row : contacts.rows())
        rows[row.at(contactGroup).toLongLong()] << row;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        m_contactsOf.insert(it.key(), Recordset(m_contactFields, it.value()));
    [[maybe_unused]] const bool declared = m_contacts->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    dataControl().setRecordset(households);
}

void RptFamilyAndFriends::pageStart()
{
    if (hasRows())
        control<Label>(QStringLiteral("lblFrom"))->caption = fieldValue(QStringLiteral("GLName")).toString();
}

void RptFamilyAndFriends::formatDetail()
{
    if (!hasRows())
        return;
    const qint64 household = fieldValue(QStringLiteral("GroupID")).toLongLong();
    [[maybe_unused]] const bool declared = m_contacts->setProperty(QStringLiteral("GroupID"), household);
    m_contacts->useRows(m_contactsOf.value(household, Recordset(m_contactFields, {})));
}

// ---- the contacts

QString SrptContact::contactsQuery(const QString &groupCondition)
{
    QStringList branches;
    int order = 0;
    for (const FamilyContactChannel &channel : familyContactChannels) {
        const QString column = QString::fromLatin1(channel.column);
        // "||" passes Null on, as the names' "+" does: a Null first name or suffix gives no name.
        branches << QStringLiteral("SELECT GroupID, Type, trim(GFName || ' ' || GSuffix) AS Name, '%1' || GuestNames.%2 AS Contact, "
                                   "%3 AS Channel FROM GuestNames WHERE GuestNames.%2 <> '' AND %4")
                        .arg(QLatin1String(channel.prefix), column)
                        .arg(++order)
                        .arg(groupCondition);
    }
    return branches.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY GroupID, Type, Name COLLATE USERLOCALE, Channel");
}

SrptContact::SrptContact()
    : FedSubReport(QStringLiteral("srptContact"), {QStringLiteral("ConnectionString"), QStringLiteral("GroupID")}, false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    const Group person = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("Name"));
    person.header->height = 285;
    person.header->keepTogether = Engine::KeepTogether::None;
    addText(*person.header, QStringLiteral("txtName"), QStringLiteral("Name"), 90, 0, 1350);
    addText(*person.header, QStringLiteral("txtContact1"), QStringLiteral("Contact"), 1440, 0, 3420);
    person.header->onFormat = [this] { m_firstOfPerson = true; };
    person.footer->height = 0;
    detail().height = 285;
    addText(detail(), QStringLiteral("txtContact2"), QString(), 1440, 0, 3420);
    detail().onFormat = [this] {
        auto *contact = control<Field>(QStringLiteral("txtContact2"));
        // The first contact stands beside the name in the header.
        detail().visible = !m_firstOfPerson;
        contact->setText(m_firstOfPerson || !hasRows() ? QString() : fieldValue(QStringLiteral("Contact")).toString());
        m_firstOfPerson = false;
    };
}

Recordset SrptContact::ownRows(Connection &connection)
{
    const qint64 household = property(QStringLiteral("GroupID")).toLongLong();
    return connection.query(contactsQuery(QStringLiteral("GroupID = ?")), QVariantList(6, household));
}
