/*
 * Prints expense items against businesses as a crosstab, with a total under each column. At start
 * the filtered items go into a work table, are read back in order, merged into cells by itemLines
 * and pivoted into the report's records. The businesses are known only then, so addColumns creates
 * their controls at that point and shareColumns afterwards fits them to the page. During printing
 * addRowToTotals sums the quotes and printTotals writes the sums into the footer. The steps find
 * each other's controls by name and column number, counted from 1, while m_totals counts from 0.
 */
#include "reports_lib/rptvendorsummary.h"

#include "platform/connection.h"
#include "platform/pivot.h"
#include "platform/prompts.h"
#include "reports_lib/columnshare.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

#include <QHash>

#include <algorithm>

using Engine::Field;
using Engine::Label;

namespace {

// Column i starts at 2970 + (i - 1) * 1400, so the third starts at 5770. Controls are 1200 wide,
// which leaves a gap of 200 before the next column.
constexpr double vendorSummaryFirstLeft = 2970;
constexpr double vendorSummaryPitch = 1400;

} // namespace

// NOCASE on the two name columns also governs the sorting in itemsQuery, since an ORDER BY on a
// column uses the collation it was declared with.
const QString &RptVendorSummary::workTableColumns()
{
    static const QString columns = QStringLiteral(
        "CategoryID INTEGER, BusinessID INTEGER, Selected INTEGER, WorksheetType INTEGER, "
        "BusinessName TEXT COLLATE NOCASE, Item TEXT COLLATE NOCASE, Amount INTEGER, TaxRate REAL, TipRate REAL, "
        "TotalTax INTEGER, TotalTip INTEGER, GrandTotal INTEGER");
    return columns;
}

// Gives the part of an insert that follows the table name: the column list, then the SELECT. The
// filter is appended as it stands right after the FROM clause, so it has to bring its own WHERE
// keyword.
QString RptVendorSummary::workTableFill(const QString &sqlWhere)
{
    return QStringLiteral(
               "(CategoryID, BusinessID, Selected, WorksheetType, BusinessName, Item, Amount, TaxRate, TipRate, TotalTax, "
               "TotalTip, GrandTotal) "
               "SELECT ExpenseCategories.CategoryID, BusinessPartyAssignments.BusinessID, BusinessPartyAssignments.Selected, "
               "BusinessPartyAssignments.WorksheetType, Businesses.BusinessName, ExpenseItems.Item, "
               "ItemTotal(ExpenseItems.Price, ExpenseItems.Qty), BusinessPartyAssignments.Tax, BusinessPartyAssignments.Tip, "
               "ItemRateAmount(ExpenseItems.Price, ExpenseItems.Qty, ExpenseItems.Tax, BusinessPartyAssignments.Tax), "
               "ItemRateAmount(ExpenseItems.Price, ExpenseItems.Qty, ExpenseItems.Tip, BusinessPartyAssignments.Tip), "
               "ItemGrandTotal(ExpenseItems.Price, ExpenseItems.Qty, ExpenseItems.Tax, ExpenseItems.Tip, "
               "BusinessPartyAssignments.Tax, BusinessPartyAssignments.Tip) "
               "FROM ExpenseCategories INNER JOIN ((Businesses INNER JOIN BusinessPartyAssignments ON "
               "Businesses.BusinessID = BusinessPartyAssignments.BusinessID) INNER JOIN ExpenseItems ON "
               "BusinessPartyAssignments.BusinessAssignmentID = ExpenseItems.BusinessAssignmentID) "
               "ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID ")
           + sqlWhere
           + QStringLiteral(" ORDER BY BusinessPartyAssignments.WorksheetType DESC, Businesses.BusinessName, ExpenseItems.Item");
}

// The type in front of the name keeps one business apart when it occurs under two worksheet types.
// The sort brings repeats of an item under one vendor together, which itemLines relies on because
// it compares a line with just the last row it wrote.
const QString &RptVendorSummary::itemsQuery()
{
    static const QString sql = QStringLiteral(
        "SELECT VENDOR_SUMMARY.Item AS Item, VENDOR_SUMMARY.WorksheetType || '-' || VENDOR_SUMMARY.BusinessName AS Vendor, "
        "VENDOR_SUMMARY.Amount, VENDOR_SUMMARY.TotalTax, VENDOR_SUMMARY.TotalTip FROM temp.VENDOR_SUMMARY "
        "ORDER BY VENDOR_SUMMARY.Item, VENDOR_SUMMARY.WorksheetType, VENDOR_SUMMARY.BusinessName");
    return sql;
}

Recordset RptVendorSummary::itemLines(const Recordset &items)
{
    // Running figures per vendor; operator[] creates an empty set the first time a vendor appears.
    // Each line's amount comes from its own vendor's set, so lines of different vendors may
    // alternate. When an item repeats, its amounts are added up: lines of 100 and 50 leave one row
    // of 150.
    QHash<QString, WorksheetFigures> columns;
    QList<QVariantList> rows;
    for (const QVariantList &item : items.rows()) {
        const QString vendor = item.at(1).toString();
        const Money line = columns[vendor].addLine(FinanceReports::amountOf(item.at(2)), FinanceReports::amountOf(item.at(3)),
                                                   FinanceReports::amountOf(item.at(4)));
        // an item twice under one vendor (two of its worksheets) is one cell
        if (!rows.isEmpty() && rows.last().at(0) == item.at(0) && rows.last().at(1).toString() == vendor)
            rows.last()[2] = FinanceReports::fieldAmount(FinanceReports::amountOf(rows.last().at(2)) + line);
        else
            rows << QVariantList{item.at(0), vendor, FinanceReports::fieldAmount(line)};
    }
    return Recordset({QStringLiteral("Item"), QStringLiteral("Vendor"), QStringLiteral("TheValue")}, rows);
}

// Each distinct Vendor text becomes a field name after Item. addColumns later uses the same text
// as the data field, so it must not be shortened before then.
Recordset RptVendorSummary::crosstab(const Recordset &sums)
{
    return pivot(sums, {{QStringLiteral("Item")}, QStringLiteral("Vendor"), QStringLiteral("TheValue"), {}});
}

// Cuts at the first dash only, so a dash within the business name survives: "2-Bake-Shop" becomes
// "Bake-Shop". A name without a dash is returned unchanged.
QString RptVendorSummary::columnHeading(const QString &columnName)
{
    const qsizetype dash = columnName.indexOf(QLatin1Char('-'));
    return dash < 0 ? columnName : columnName.mid(dash + 1);
}

const QString &RptVendorSummary::tooManyColumnsMessage()
{
    static const QString text = QStringLiteral("You have more wedding proffesionals than can be displyed on the report.  "
                                               "Some wedding proffesionals will not be shown.");
    return text;
}

RptVendorSummary::RptVendorSummary()
    : ContractReport(QStringLiteral("rptVendorSummary"), ReportDefinitions::properties(QStringLiteral("rptVendorSummary")),
                     false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(pageHeader());
    pageHeader().height = 825;

    // The group has no data field, so it encloses all rows: its header carries the vendor captions
    // and its footer the totals.
    const Group all = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    all.header->height = 1725;
    addHeading(*all.header, QStringLiteral("lblGuest"), QStringLiteral("Item"), 90, 1350, 2610);

    detail().height = 330;
    addText(detail(), QStringLiteral("fldItem"), QStringLiteral("Item"), 90, 90, 2520);
    detail().onBeforePrint = [this] { addRowToTotals(); };

    all.footer->height = 360;
    addHeading(*all.footer, QStringLiteral("lblTotal"), QStringLiteral("Total:"), 900, 90, 1620);
    all.footer->onBeforePrint = [this] { printTotals(); };

    addStandardFooter(10710, 7380, 3330);
    pageFooter().control<Engine::Image>(QStringLiteral("Image1"))->name = QStringLiteral("imgLogo");
    pageFooter().onBeforePrint = [this] { placeLogoInLandscape(); };
}

void RptVendorSummary::reportStart()
{
    standardStart();
    // Both are reset before anything can return early; with m_columns at 0 the two printing
    // handlers loop over nothing.
    m_totals.clear();
    m_columns = 0;
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    // The table lives in the temp schema, which belongs to one connection, so the rebuild and the
    // query after it must share this one.
    FinanceReports::rebuildWorkTable(connection, QStringLiteral("VENDOR_SUMMARY"), workTableColumns(),
                                     workTableFill(sqlWhere()), {});
    const Recordset table = crosstab(itemLines(connection.query(itemsQuery())));
    dataControl().setRecordset(table);

    // Field 0 is Item; the remaining fields are the vendors.
    const QStringList columnNames = table.fields().mid(1);
    const int n = int(columnNames.size());
    if (n == 0)
        return;
    if (n > maxColumns)
        note({tooManyColumnsMessage(), NoticeIcon::Information, QStringLiteral("Kelvora Reports")});
    // Five columns end at 2970 + 5 * 1400 = 9970, within the portrait reach of 10710 used in
    // shareColumns; six would end at 11370, so from six on the page is turned.
    if (n < 6) {
        printerObject().setOrientation(1);
    } else {
        turnToLandscape();
    }
    // Keeps the first eight columns in the pivot's order. The controls must exist before
    // shareColumns looks them up by name.
    addColumns(columnNames.mid(0, maxColumns));
    shareColumns(table);
}

// The vendors' columns take the width their quotes and totals need, from the room right of them
// and then from the items' names; quotes too wide for a portrait page even at the smallest size
// turn the page.
void RptVendorSummary::shareColumns(const Recordset &table)
{
    using ColumnShare::BandKind;
    QList<ColumnShare::Band> bands{{90, BandKind::Words, 1440}};
    QList<ColumnShare::Demand> demands;
    for (int i = 1; i <= m_columns; ++i) {
        // One column's quotes yield two demands, since its total can be wider than any single
        // quote.
        const QList<qint64> quotes = ColumnShare::amountsOf(table, table.fields().at(i));
        bands.append({vendorSummaryFirstLeft + (i - 1) * vendorSummaryPitch, BandKind::Figures});
        demands.append({control<Field>(QStringLiteral("txtQuote%1").arg(i)), ColumnShare::amountTexts(quotes)});
        demands.append({control<Field>(QStringLiteral("txtTotal%1").arg(i)), ColumnShare::totalTexts(quotes)});
    }
    const double right = vendorSummaryFirstLeft + m_columns * vendorSummaryPitch;
    const bool landscape = printer().orientation() == 2;
    // The reach never falls short of the last column's end: eight columns end at 14170, and that
    // wins if the page edge lies further left.
    double reach = std::max(right, landscape ? landscapeWidth + 90 : 10710.0);
    // Tested in portrait only, as turning the page is the one way to gain room; the reach is then
    // taken again from the wider page.
    if (!landscape && ColumnShare::shortfall(bands, right, reach, demands) > 0) {
        turnToLandscape();
        reach = landscapeWidth + 90;
    }
    ColumnShare::share({section(QStringLiteral("ghDetail")), &detail(), section(QStringLiteral("gfDetail"))}, bands, right, reach,
                       demands);
}

void RptVendorSummary::addColumns(const QStringList &columnNames)
{
    m_columns = int(columnNames.size());
    // Sized together with m_columns, because the printing handlers index it up to that count.
    m_totals.assign(size_t(m_columns), Money());
    double left = vendorSummaryFirstLeft;
    for (int i = 1; i <= m_columns; ++i) {
        const QString column = columnNames.at(i - 1);
        Label *heading = ReportControls::addTurnedCaption(*section(QStringLiteral("ghDetail")), QStringLiteral("lblVendor%1").arg(i),
                                                          columnHeading(column), left, 10, 1200, 1620);
        heading->borderBottom.style = 6;
        heading->font.bold = true;

        // The controls are created by class name, and the cast depends on that name being the one
        // for a Field.
        auto *quote = static_cast<Field *>(detail().controls.add(QStringLiteral("DDActiveReports2.Field")));
        quote->name = QStringLiteral("txtQuote%1").arg(i);
        quote->left = left;
        quote->top = 90;
        quote->width = 1200;
        quote->alignment = 1;
        quote->dataField = column;
        quote->outputFormat = QStringLiteral("Currency");

        auto *total = static_cast<Field *>(section(QStringLiteral("gfDetail"))->controls.add(QStringLiteral("DDActiveReports2.Field")));
        total->name = QStringLiteral("txtTotal%1").arg(i);
        total->left = left;
        total->top = 90;
        total->width = 1200;
        total->summaryGroup = QStringLiteral("ghDetail");
        total->summaryRunning = Engine::SummaryRunning::Group;
        total->dataField = column;
        total->borderTop.style = 6;
        total->alignment = 1;
        total->outputFormat = QStringLiteral("Currency");
        total->font.bold = true;
        left = total->left + vendorSummaryPitch;
    }
}

// Rounds each quote before adding, so that the total agrees with the figures printed above it.
// With two decimals, 10.004 twice adds up to 20.00; summed unrounded it would be 20.008 and print
// as 20.01.
void RptVendorSummary::addRowToTotals()
{
    for (int i = 1; i <= m_columns; ++i)
        m_totals[size_t(i - 1)] += FinanceReports::amountOf(control<Field>(QStringLiteral("txtQuote%1").arg(i))->value()).roundedToMinorUnit();
}

// Puts the sums gathered row by row into the total fields just before the footer prints, replacing
// the value each field holds by then.
void RptVendorSummary::printTotals()
{
    for (int i = 1; i <= m_columns; ++i)
        control<Field>(QStringLiteral("txtTotal%1").arg(i))->setValue(FinanceReports::fieldAmount(m_totals[size_t(i - 1)]));
}
