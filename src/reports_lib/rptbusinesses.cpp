/*
 * Prints a directory of businesses, each with the contact lines of a nested report under it. At
 * start the report name picks one of two layouts, which decides the query, the grouping column and
 * the page key. Businesses and contacts are then read in one query each, and the contacts are
 * split into one recordset per business. As each detail is formatted, its texts are composed and
 * its contacts handed to the nested report. The layout flag must be set before the queries run.
 */
#include "reports_lib/rptbusinesses.h"

#include "reportdoc/textmetrics.h"

#include "platform/connection.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;

bool RptBusinesses::isNameLayout(const QString &reportName)
{
    return reportName == QLatin1String("Businesses by Business Name");
}

// In the category layout a business linked to two categories comes back twice, once under each,
// and the LEFT JOIN keeps a business without a category as a row with a null category name. The
// sort starts with the category because the group header breaks on it.
QString RptBusinesses::directoryQuery(bool nameLayout)
{
    const QString columns = QStringLiteral(
        "Businesses.BusinessID, Businesses.BusinessName, Businesses.Address, Businesses.City, Businesses.State, "
        "Businesses.PostalCode, Businesses.Country, Businesses.BusinessPhone, Businesses.Fax, Businesses.WWW, "
        "upper(substr(Businesses.BusinessName, 1, 1)) AS NameChar ");
    // reportStart repeats these three conditions in its contacts query; change both together, or a
    // listed business could lose its contacts.
    const QString listed = QStringLiteral("WHERE Businesses.IsVisible = -1 AND Businesses.IsBudget = 0 AND Businesses.IsActual = 0 ");
    if (nameLayout)
        return QStringLiteral("SELECT ") + columns + QStringLiteral("FROM Businesses ") + listed
               + QStringLiteral("ORDER BY Businesses.BusinessName");
    return QStringLiteral("SELECT BusinessCategories.BusinessCategoryName, ") + columns
           + QStringLiteral("FROM Businesses LEFT JOIN (CategoriesToBusinesses INNER JOIN BusinessCategories ON "
                            "BusinessCategories.BusinessCategoryID = CategoriesToBusinesses.BusinessCategoryID) ON "
                            "Businesses.BusinessID = CategoriesToBusinesses.BusinessID ")
           + listed + QStringLiteral("ORDER BY BusinessCategories.BusinessCategoryName, Businesses.BusinessName");
}

QString RptBusinesses::addressBlock(const QString &name, const QString &address, const QString &city,
                                    const QString &state, const QString &postalCode, const QString &country)
{
    const QString street = address.trimmed();
    QString cityLine;
    if (!city.trimmed().isEmpty() || !state.trimmed().isEmpty() || !postalCode.trimmed().isEmpty()) {
        const QString cityPart = city.trimmed().isEmpty() ? QString() : city.trimmed() + QStringLiteral(", ");
        // The outer trim removes the separating spaces where a neighbour is missing: a postal code
        // alone gives "12180", a city alone gives "Troy," and loses its comma next.
        cityLine = (cityPart + state.trimmed() + QStringLiteral("  ") + postalCode.trimmed()).trimmed();
        if (cityLine.endsWith(QLatin1Char(','))) // a city alone: no comma after it
            cityLine.chop(1);
    }
    if (!country.trimmed().isEmpty())
        cityLine = cityLine.isEmpty() ? country : cityLine + QLatin1Char('\n') + country;
    QString block;
    if (!street.isEmpty())
        block = cityLine.isEmpty() ? street : street + QLatin1Char('\n') + cityLine;
    else
        block = cityLine;
    return block.isEmpty() ? name : name + QLatin1Char('\n') + block;
}

QString RptBusinesses::phoneText(const QString &phone, const QString &fax)
{
    return fax.trimmed().isEmpty() ? phone : phone + QStringLiteral("  (Fax) ") + fax;
}

RptBusinesses::RptBusinesses()
    : ContractReport(QStringLiteral("rptBusinesses"), ReportDefinitions::properties(QStringLiteral("rptBusinesses")), false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(reportHeader());

    pageHeader().height = 420;
    addHeading(pageHeader(), QStringLiteral("lblFrom"), QString(), 0, 0, 3690);
    addHeading(pageHeader(), QStringLiteral("lblTo"), QString(), 5940, 0, 3600, 1);
    pageHeader().add<Engine::Line>(QStringLiteral("Line1"))->set(0, 330, 10620, 330);

    // The break column depends on the layout, so reportStart sets it on the header.
    const Group group = addGroup(QStringLiteral("ghNameChar"), QStringLiteral("gfNameChar"));
    group.header->height = 630;
    group.header->repeatOnNewPage = true;
    Field *key = addText(*group.header, QStringLiteral("txtNameChar"), QString(), 90, 90, 540);
    key->height = 450;
    key->font.size = 14;
    // A business without a category arrives with an empty key. The replacement also goes into the
    // page heading, which pageStart fills from the same empty column.
    group.header->onBeforePrint = [this] {
        auto *shown = control<Field>(QStringLiteral("txtNameChar"));
        if (shown->text().isEmpty()) {
            shown->setText(QStringLiteral("(No Category)"));
            control<Label>(QStringLiteral("lblFrom"))->caption = QStringLiteral("(No Category)");
        }
    };
    group.footer->height = 0;

    detail().height = 1170;
    Field *label = addText(detail(), QStringLiteral("txtLabel"), QString(), 90, 90, 4590);
    label->font.bold = false;
    addCaption(detail(), QStringLiteral("lblPhone"), QStringLiteral("Phone:"), 90, 450, 810);
    addText(detail(), QStringLiteral("txtPhone"), QString(), 900, 450, 3780);
    auto *sub = detail().add<Engine::SubReport>(QStringLiteral("subReport"));
    sub->left = 90;
    sub->top = 810;
    sub->width = 4590;
    sub->height = 270;
    auto contacts = std::make_unique<SrptBusContacts>();
    // Taken before the move, which passes ownership to the sub-report control; reportStart and
    // formatDetail use this pointer but must not delete it.
    m_contacts = contacts.get();
    sub->setReport(std::move(contacts));
    Field *pageKeyField = addText(detail(), QStringLiteral("txtPageHeader"), QString(), 4800, 90, 1000);
    pageKeyField->visible = false;
    detail().add<Engine::Line>(QStringLiteral("Line2"))->set(90, 1140, 4770, 1140);
    detail().onFormat = [this] { formatDetail(); };
    // Each detail overwrites this page heading as it prints, so the key that remains is that of
    // the last entry on the page.
    detail().onBeforePrint = [this] { control<Label>(QStringLiteral("lblTo"))->caption = pageKey(); };

    addStandardFooter();
    // The detail band already has a "Line2", so the footer's line gets another name; it can be
    // found only after addStandardFooter has run.
    pageFooter().control<Engine::Line>(QStringLiteral("Line2"))->name = QStringLiteral("Line3");
}

QString RptBusinesses::pageKey() const
{
    return fieldValue(m_nameLayout ? QStringLiteral("BusinessName") : QStringLiteral("BusinessCategoryName")).toString();
}

// Chooses the layout and binds the controls to its columns before loading any data. The recordset
// is set last, when the contacts that formatDetail looks up are already in place.
void RptBusinesses::reportStart()
{
    standardStart();
    m_nameLayout = isNameLayout(property(QStringLiteral("ReportName")).toString());
    Engine::Section *header = section(QStringLiteral("ghNameChar"));
    auto *key = control<Field>(QStringLiteral("txtNameChar"));
    if (m_nameLayout) {
        header->dataField = QStringLiteral("NameChar");
        key->dataField = QStringLiteral("NameChar");
        key->width = 540;
        key->font.bold = true;
    } else {
        header->dataField = QStringLiteral("BusinessCategoryName");
        key->dataField = QStringLiteral("BusinessCategoryName");
        key->width = 4590;
        key->font.bold = false;
    }
    control<Field>(QStringLiteral("txtPageHeader"))->dataField =
        m_nameLayout ? QStringLiteral("BusinessName") : QStringLiteral("BusinessCategoryName");

    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset businesses = connection.query(directoryQuery(m_nameLayout));
    // Every listed business's contacts in one read, handed to the sub-report business by business.
    const Recordset contacts = connection.query(SrptBusContacts::contactsQuery(
        QStringLiteral("BusinessID IN (SELECT BusinessID FROM Businesses WHERE IsVisible = -1 AND IsBudget = 0 "
                       "AND IsActual = 0)")));
    m_contactsOf.clear();
    m_contactFields = contacts.fields();
    QHash<qint64, QList<QVariantList>> rows;
    const int businessColumn = contacts.fieldIndex(QStringLiteral("BusinessID"));
    // Appending in query order keeps each business's rows sorted by contact name and channel, as
    // the nested report needs: rows for businesses 7, 7 and 9 become a list of two and a list of
    // one.
    for (const QVariantList &row : contacts.rows())
        rows[row.at(businessColumn).toLongLong()] << row;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        m_contactsOf.insert(it.key(), Recordset(contacts.fields(), it.value()));
    [[maybe_unused]] const bool declared =
        m_contacts->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    dataControl().setRecordset(businesses);
}

void RptBusinesses::pageStart()
{
    if (hasRows())
        control<Label>(QStringLiteral("lblFrom"))->caption = pageKey();
}

void RptBusinesses::formatDetail()
{
    if (!hasRows())
        return;
    auto text = [this](const char *column) { return fieldValue(QString::fromLatin1(column)).toString(); };
    control<Field>(QStringLiteral("txtLabel"))
        ->setText(addressBlock(text("BusinessName"), text("Address"), text("City"), text("State"), text("PostalCode"),
                               text("Country")));
    control<Field>(QStringLiteral("txtPhone"))->setText(phoneText(text("BusinessPhone"), text("Fax")));
    const qint64 business = fieldValue(QStringLiteral("BusinessID")).toLongLong();
    [[maybe_unused]] const bool declared = m_contacts->setProperty(QStringLiteral("BusinessID"), business);
    // A business without contacts gets an empty recordset with the right columns. The lookup
    // leaves the map unchanged, so a business listed under two categories shows its contacts both
    // times.
    m_contacts->useRows(m_contactsOf.value(business, Recordset(m_contactFields, {})));
}

// ---- the contacts

QString SrptBusContacts::contactsQuery(const QString &businessCondition)
{
    const struct
    {
        const char *prefix;
        const char *column;
    } channels[] = {{"(W) ", "Phone"}, {"(M) ", "Mobile"}, {"(P) ", "Pager"}, {"(F) ", "Fax"}, {"(E) ", "EMail"}};
    QStringList selects;
    int order = 0;
    for (const auto &channel : channels) {
        const QString column = QString::fromLatin1(channel.column);
        // The first entry yields '(W) ' || Phone AS Contact, 1 AS Channel, filtered by Phone <>
        // ''. That filter drops empty and null values alike, since a comparison with null is not
        // true. The condition goes into each SELECT as SQL text, so a placeholder in it occurs
        // five times.
        selects << QStringLiteral("SELECT BusinessID, ContactName, JobTitle, %1 || %2 AS Contact, %3 AS Channel "
                                  "FROM BusinessContacts WHERE %2 <> '' AND %4")
                       .arg(QStringLiteral("'%1'").arg(QLatin1String(channel.prefix)), column)
                       .arg(++order)
                       .arg(businessCondition);
    }
    // UNION also merges identical rows. Channel is the entry's position in the table above, so a
    // contact's phone comes first and the e-mail last, not in alphabetical order.
    return selects.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY BusinessID, ContactName COLLATE USERLOCALE, Channel");
}

SrptBusContacts::SrptBusContacts()
    : FedSubReport(QStringLiteral("srptBusContacts"), {QStringLiteral("ConnectionString"), QStringLiteral("BusinessID")},
                     false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    const Group contact = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("ContactName"));
    contact.header->height = 270;
    addText(*contact.header, QStringLiteral("txtName"), QStringLiteral("ContactName"), 0, 0, 2250)->font.bold = true;
    addText(*contact.header, QStringLiteral("txtJobTitle"), QStringLiteral("JobTitle"), 2250, 0, 1800);
    contact.footer->height = 0;
    detail().height = 270;
    Field *line = addText(detail(), QStringLiteral("txtContact1"), QStringLiteral("Contact"), 270, 0, 4320);
    line->canGrow = true;
    detail().onFormat = [line] { fitContactLine(*line); };
}

// A long line (an e-mail address, most often) takes a smaller type, down to 7 points, to stay on one
// line; what is longer still wraps with its channel mark, the "(E)" never on a line alone.
void SrptBusContacts::fitContactLine(Field &line)
{
    constexpr double usualSize = 10.0;
    constexpr double smallestSize = 7.0;
    const QString text = line.text();
    // One field serves all the lines, so a size reduced for an earlier line has to be undone
    // first.
    line.font.size = usualSize;
    // Halves are exact in binary floating point, so the size reaches 7.0 precisely, after at most
    // six steps from 10.0.
    while (line.font.size > smallestSize && ReportDoc::textWidth(text, line.font) > line.width)
        line.font.size -= 0.5;
    if (ReportDoc::textWidth(text, line.font) <= line.width)
        return;
    const qsizetype mark = text.indexOf(QLatin1String(") "));
    if (text.startsWith(QLatin1Char('(')) && mark > 0 && mark < 4)
        line.setText(text.left(mark + 1) + QChar(0x00A0) + text.mid(mark + 2));
}

// The business is bound five times because contactsQuery repeats its condition in each of the five
// channel SELECTs; adding or removing a channel there means changing this count.
Recordset SrptBusContacts::ownRows(Connection &connection)
{
    return connection.query(contactsQuery(QStringLiteral("BusinessID = ?")),
                            QVariantList(5, property(QStringLiteral("BusinessID")).toLongLong()));
}
