/*
 * Reads the report catalogue and each report's criteria and sort choices, fills the criteria
 * lists, and turns what was picked into condition text, sort text and the runs to make. The query
 * builders only pair SQL with its bound values; readList executes such a pair. The condition text
 * that buildConditions leaves has the form plannedRuns can extend with one more condition. No
 * state is kept between calls, so whatever a step needs is passed in. Rebuilding the household
 * labels stands apart from this path and is the one operation here that opens a transaction.
 */
#include "report_ui/model/reportsstore.h"

#include "names/czeffunctions.h"
#include "names/nameconfig.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/sqltext.h"
#include "platform/transaction.h"
#include "version.h"

#include <algorithm>

namespace ReportsStore {

namespace {

// A zero in the row data marks a heading; other values mark a report. The row must already be in
// range, which rowToLoad checks before each call.
bool reportsStoreIsHeading(const QList<qint64> &rowData, int row)
{
    return rowData.at(row) == 0;
}

// Goes by the type of the value, not its look: an integer 12 is a key, the text "12" is not.
bool reportsStoreIsKey(const QVariant &value)
{
    const int type = value.metaType().id();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong
           || type == QMetaType::UInt;
}

// The literal a list's text becomes in a condition of kind 131: the number, or quoted text.
QString reportsStoreNumberLiteral(const QString &text)
{
    bool isNumber = false;
    const QString trimmed = text.trimmed();
    trimmed.toDouble(&isNumber);
    if (isNumber && !trimmed.isEmpty() && !trimmed.contains(QLatin1Char(',')))
        return trimmed;
    // Quotes the text as given, not the trimmed copy. A comma also leads here, so "1,200" stays
    // one quoted value, while " 12.5 " has already been returned as 12.5.
    return SqlText::text(text);
}

} // namespace

// Gives the row whose report should be loaded after a move, or nothing when there is none. With
// row data 0, 5, 6, 0, 7, moving from row 2 to 3 gives 4, and moving from 4 to 3 gives 2. Row 0
// never loads anything.
std::optional<int> rowToLoad(const QList<qint64> &rowData, int oldRow, int newRow)
{
    const int count = int(rowData.size());
    if (newRow <= 0 || newRow >= count)
        return std::nullopt;
    if (!reportsStoreIsHeading(rowData, newRow))
        return newRow;
    // A heading: moving up lands on the report before it, otherwise on the one after it.
    const int target = newRow < oldRow ? newRow - 1 : newRow + 1;
    // Only one step is taken past a heading, so two headings in a row, or a heading at the end,
    // load nothing.
    if (target <= 0 || target >= count || reportsStoreIsHeading(rowData, target))
        return std::nullopt;
    return target;
}

// Narrows a list's SQL by the choices made in earlier lists. The field name carries its own
// comparison, so "PartyID =" with item data 7 adds "PartyID = ?" and binds 7. Conditions and
// values are appended together in the same order, which keeps each placeholder with its value.
BoundQuery dependentListQuery(const QString &valueSql, const QList<ListChoice> &earlierNearestFirst)
{
    // Upper case lets the later search for WHERE find the word however the stored SQL spells it.
    BoundQuery query{valueSql.toUpper(), {}};
    QStringList conditions;
    for (const ListChoice &choice : earlierNearestFirst) {
        if (choice.text == QLatin1String("*"))
            continue;
        conditions << choice.fieldName + QStringLiteral(" ?");
        // Yes and No are tested before the field name, so they bind -1 or 0 even for a field
        // containing "ID". Other texts bind the item data for such a field and the text itself for
        // the rest.
        if (choice.text == QLatin1String("Yes") || choice.text == QLatin1String("No"))
            query.values << (choice.text == QLatin1String("Yes") ? -1 : 0);
        else if (choice.fieldName.contains(QLatin1String("ID")))
            query.values << choice.itemData;
        else
            query.values << choice.text;
    }
    if (!conditions.isEmpty())
        query.sql += (query.sql.contains(QLatin1String("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
                     + conditions.join(QStringLiteral(" and "));
    return query;
}

BoundQuery partyListQuery(const PartyListOptions &options)
{
    BoundQuery query;
    query.sql = QStringLiteral("SELECT PartyID, PartyName || ' - ' || IIF([Date] IS NULL, '(No Date)', LocaleDigits(Format([Date], ?))) "
                               "AS EventName, PartyName, Date FROM Parties "
                               "WHERE Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? AND Parties.EventTypeID <> ? ");
    // The values follow the placeholders from left to right: the date pattern comes first because
    // its placeholder stands in the column list, ahead of the three type ids. The optional date
    // limit must come after them.
    query.values << options.shortDatePattern << options.holidayCardTypeId << options.familyAndFriendsTypeId
                 << options.greetingCardTypeId;
    if (options.hidePast) {
        query.sql += QStringLiteral("AND Date >= ? ");
        query.values << Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    query.sql += options.sortEvents == 0 ? QStringLiteral("ORDER BY Date ASC, PartyName ASC")
                                         : QStringLiteral("ORDER BY PartyName ASC, Date ASC");
    return query;
}

// With two or more columns and an integer in the first, the second column is shown and the first
// kept as key. Otherwise the first column is shown with key 0. Rows whose first column is null or
// empty are dropped.
QList<ListEntry> readList(Connection &connection, const BoundQuery &query)
{
    const Recordset rows = connection.query(query.sql, query.values);
    const bool keyed = rows.fields().size() >= 2;
    QList<ListEntry> entries;
    for (const QVariantList &row : rows.rows()) {
        const QVariant first = row.value(0);
        if (first.isNull() || first.toString().isEmpty())
            continue;
        if (keyed && reportsStoreIsKey(first))
            entries.append({row.value(1).toString(), first.toLongLong()});
        else
            entries.append({first.toString(), 0});
    }
    // This replaces the query's own order, which survives only between texts that are equal when
    // case is ignored.
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry &a, const ListEntry &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

// Tries the narrowed query, then the stored SQL without bound values, and ends with an empty list
// if that fails too. Only a DbError leads to the second try; a narrowed query that succeeds with
// no rows is returned as it is.
QList<ListEntry> readListWithFallback(Connection &connection, const BoundQuery &filtered, const QString &storedValueSql)
{
    try {
        return readList(connection, filtered);
    } catch (const DbError &) {
    }
    if (storedValueSql.trimmed().isEmpty())
        return {};
    try {
        return readList(connection, BoundQuery{storedValueSql, {}});
    } catch (const DbError &) {
        return {};
    }
}

// The inner join leaves out categories without reports. SortOrder is selected only for ordering,
// so the fields are taken from column 1 on.
QList<CatalogueRow> readCatalogue(Connection &connection)
{
    const Recordset rows = connection.query(
        QStringLiteral("SELECT ReportCategories.SortOrder, ReportCategories.ReportCategoryID, ReportCategories.ReportCategory, "
                       "ReportForms.FormID, ReportForms.FormName "
                       "FROM ReportCategories INNER JOIN ReportForms ON ReportCategories.ReportCategoryID = ReportForms.ReportCategoryID "
                       "ORDER BY ReportCategories.SortOrder, ReportForms.FormName"));
    QList<CatalogueRow> catalogue;
    for (const QVariantList &row : rows.rows())
        catalogue.append({row.value(1).toLongLong(), row.value(2).toString(), row.value(3).toLongLong(), row.value(4).toString()});
    return catalogue;
}

ReportEntry readReport(Connection &connection, qint64 formId)
{
    ReportEntry entry;
    entry.description = connection.scalar(QStringLiteral("SELECT Description FROM ReportForms WHERE FormID = ?"), {formId}).toString();
    const Recordset params = connection.query(
        QStringLiteral("SELECT LabelName, ReportFieldName, UsePrevValue, ValueSQL, DataType, AddWildCard "
                       "FROM ReportParams WHERE FormID = ? ORDER BY SortOrder, ReportParamID"),
        {formId});
    for (const QVariantList &row : params.rows())
        entry.params.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toInt(), row.value(3).toString(),
                             row.value(4).toInt(), row.value(5).toInt() != 0});
    const Recordset sorts = connection.query(
        QStringLiteral("SELECT SortName, SortField, DefaultOrder FROM ReportSort WHERE FormID = ? ORDER BY ReportSortID"), {formId});
    // A null default order becomes -1, which keeps it apart from a stored 0.
    for (const QVariantList &row : sorts.rows())
        entry.sorts.append({row.value(0).toString(), row.value(1).toString(), row.value(2).isNull() ? -1 : row.value(2).toInt()});
    return entry;
}

// Builds the condition text and the readable criteria in one pass over the rows. Both are assigned
// only at the end, so a BuildError leaves the caller's texts unchanged.
void buildConditions(const QList<CriterionRow> &rows, ReportTexts &texts)
{
    QStringList conditions;
    QString criteria;
    for (const CriterionRow &row : rows) {
        // A "*" in a list sets no restriction; such a row still goes on to the date test below.
        if (row.listVisible && row.listText != QLatin1String("*")) {
            if (!criteria.isEmpty())
                criteria += QLatin1Char(' ');
            // The party name stands alone, while other captions lose their last character first:
            // "Category:" with "Food" reads "Category Food". An empty caption is chopped by 0,
            // since chopping more than its length is undefined.
            if (row.caption == QLatin1String("Party Name:"))
                criteria += row.listText;
            else
                criteria += row.caption.chopped(row.caption.isEmpty() ? 0 : 1) + QLatin1Char(' ') + row.listText;
            QString value;
            switch (row.dataType) {
            case KindNumber: value = reportsStoreNumberLiteral(row.listText); break;
            case KindYesNo: value = SqlText::yesNo(row.listText == QLatin1String("Yes")); break;
            // Without a selection the key is 0, whatever the item data holds.
            case KindId: value = QString::number(row.hasSelection ? row.itemData : 0); break;
            case KindText: value = SqlText::text(row.listText); break;
            default:
                throw BuildError(QStringLiteral("The criterion \"%1\" is of a kind that cannot be used to filter a report.")
                                     .arg(row.caption.chopped(row.caption.isEmpty() ? 0 : 1))
                                     .toStdString());
            }
            conditions << row.fieldName + QLatin1Char(' ') + value;
        } else if (row.dateVisible && !row.dateText.isEmpty()) {
            // An empty date text sets no restriction, but a text without a valid date stops the
            // build.
            if (!row.date.isValid())
                throw BuildError(QStringLiteral("\"%1\" is not a date.").arg(row.dateText).toStdString());
            criteria += QLatin1Char(' ') + row.caption.chopped(row.caption.isEmpty() ? 0 : 1) + QLatin1Char(' ') + row.dateText;
            conditions << row.fieldName + QLatin1Char(' ') + SqlText::date(row.date);
        }
    }
    // Two conditions give " Where A = 1 and B = 2 ", with a space at each end; none give an empty
    // text, which plannedRuns tests for.
    texts.where = conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" and ")) + QLatin1Char(' ');
    texts.criteria = criteria;
}

// The outer loop runs over the list texts, so the first list gives the leading sort field. Empty
// or unknown texts add nothing.
QString buildOrderBy(const QList<ReportSortChoice> &choices, const QStringList &sortListTexts)
{
    QStringList fields;
    for (const QString &listText : sortListTexts)
        for (const ReportSortChoice &choice : choices)
            if (!listText.isEmpty() && choice.name == listText)
                fields << choice.field;
    return fields.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + fields.join(QStringLiteral(", "));
}

// Here -1 is the stored yes, as in the value dependentListQuery binds for "Yes". Neither count is
// limited to one party.
WorksheetCounts readWorksheetCounts(Connection &connection)
{
    WorksheetCounts counts;
    counts.withVendor = connection
                            .scalar(QStringLiteral("SELECT Count(1) AS NumRecs FROM Parties INNER JOIN ExpenseCategories "
                                                   "ON Parties.PartyID = ExpenseCategories.PartyID WHERE VendorRequired = -1"))
                            .toLongLong();
    counts.withoutVendor =
        connection.scalar(QStringLiteral("SELECT Count(1) AS NumRecs FROM ExpenseCategories WHERE VendorRequired = 0")).toLongLong();
    return counts;
}

// Chooses the reports to run and which of them receive the party key. The two budget summaries
// take it in different members, and other names run once without it. Only the actual worksheets
// look at the counts: 3 with and 2 without a vendor give two runs, worksheets first.
QList<ReportRun> plannedRuns(const QString &catalogueName, qint32 partyKey, const QString &where, const WorksheetCounts &counts)
{
    if (catalogueName == QLatin1String("Party Finances - Budget Summary"))
        return {ReportRun{catalogueName, partyKey, std::nullopt, std::nullopt, where}};
    if (catalogueName == QLatin1String("Master Budget Summary"))
        return {ReportRun{catalogueName, std::nullopt, std::nullopt, partyKey, where}};
    if (catalogueName != QLatin1String(actualWorksheetsName))
        return {ReportRun{catalogueName, std::nullopt, std::nullopt, std::nullopt, where}};

    const QString worksheets = QStringLiteral("Party Finances - Budget Worksheets");
    const QString estimates = QStringLiteral("Party Vendors - Estimates");
    // The estimates show only the vendor chosen for each category.
    const QString chosenVendors =
        where.isEmpty() ? QStringLiteral(" Where Selected = -1 ") : where + QStringLiteral(" and Selected = -1");
    const bool vendors = counts.withVendor > 0;
    const bool others = counts.withoutVendor > 0;
    if (vendors && others)
        return {ReportRun{worksheets, partyKey, WorksheetType::ActualCosts, std::nullopt, where}, ReportRun{estimates, partyKey, std::nullopt, std::nullopt, chosenVendors}};
    if (vendors)
        return {ReportRun{estimates, partyKey, std::nullopt, std::nullopt, chosenVendors}};
    if (others)
        return {ReportRun{worksheets, std::nullopt, WorksheetType::ActualCosts, std::nullopt, where}};
    // With both counts at zero there is still one run, with key 0 and the conditions unextended,
    // so the returned list is never empty.
    return {ReportRun{estimates, 0, std::nullopt, std::nullopt, where}};
}

// Describes the case in which plannedRuns returns two runs.
QString twoReportsMessage()
{
    return QStringLiteral("Since you have some expense categories that require wedding professionals and others that do not, ")
           + Version::productNameText() + QStringLiteral(" has to generate two different reports.  they will be run one after the other.");
}

void rebuildAllHouseholdLabels(Connection &connection, const NameConfiguration &configuration)
{
    // Opened before the ids are read, so reading them and writing the labels belong to one
    // transaction. An exception on the way skips the commit.
    Transaction transaction(connection);
    QList<qint32> households;
    const Recordset rows = connection.query(QStringLiteral("SELECT GroupID FROM GroupIDs ORDER BY GroupID"));
    for (const QVariantList &row : rows.rows())
        households << row.value(0).toInt();
    CZefFunctions().CreateLabelsForGroups(households, configuration, connection);
    transaction.commit();
}

} // namespace ReportsStore
