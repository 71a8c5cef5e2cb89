/*
 * Builds, fills and totals a report that prints one block per vendor worksheet, followed by that
 * worksheet's items and their sums. The constructor lays out the sections and hooks the format and
 * print callbacks. reportStart then reads all worksheet rows and all contact lines, fits the
 * column widths to the figures and hands the rows to the report. From there formatBlock starts
 * each worksheet by clearing the running figures and setting its rates, formatItem adds one item
 * at a time, and printTotals writes the result, so the three share m_figures and depend on that
 * order. The contact lines go to a sub-report whose rows are looked up by business.
 */
#include "reports_lib/rptwpdetail.h"

#include "platform/connection.h"
#include "platform/worksheettype.h"
#include "reports_lib/columnshare.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"
#include "reports_lib/reportformat.h"
#include "reports_lib/rptbudgetdetail.h"

#include <cmath>

using Engine::Field;
using Engine::Label;

namespace {

// Returns the label so that the caller can go on to change what the parameters leave out, such as
// its height or alignment.
Engine::Label *wpCaption(Engine::Section &section, const char *name, const char *caption, double left, double top,
                         double width, bool bold = false)
{
    Label *label = ReportControls::addHeading(section, QString::fromLatin1(name), QString::fromLatin1(caption), left, top, width);
    label->font.bold = bold;
    return label;
}

// Binds a text control to a column of the report's rows. Only the exact format "Currency" also
// sets alignment 1; a figure without that format, such as the quantity, needs its alignment set by
// the caller.
Engine::Field *wpField(Engine::Section &section, const char *name, const char *column, double left, double top,
                       double width, const char *format = "")
{
    Field *field = ReportControls::addText(section, QString::fromLatin1(name), QString::fromLatin1(column), left, top, width);
    field->outputFormat = QString::fromLatin1(format);
    if (field->outputFormat == QLatin1String("Currency"))
        field->alignment = 1;
    return field;
}

// The payment schedule's amounts take the width they need from the free space left of the schedule
// and from its Paid column; the items' prices, quantities and amounts take theirs from the item
// and the description.
void shareWorksheetColumns(RptWPDetail &report, const Recordset &rows)
{
    using ColumnShare::BandKind;
    using ColumnShare::Demand;
    // The query repeats a worksheet's four payments on each of its item rows, so the same schedule
    // can be collected several times. That only repeats figures already in the list and cannot
    // change which schedule is the largest.
    QList<qint64> payments;
    QList<qint64> largestSchedule;
    // Starting below zero lets the first row win even when all its payments are 0, so
    // largestSchedule is empty only when there are no rows.
    double largestSize = -1;
    for (int row = 0; row < rows.recordCount(); ++row) {
        QList<qint64> schedule;
        double size = 0;
        for (const char *column : {"Deposit", "Pay1", "Pay2", "Balance"}) {
            schedule << rows.at(row, QString::fromLatin1(column)).toLongLong();
            // Absolute values keep a negative payment from hiding a wide schedule: 500 and -200
            // count as 700, not 300. A Null payment converts to 0.
            size += std::abs(double(schedule.last()));
        }
        payments += schedule;
        if (size > largestSize) {
            largestSize = size;
            largestSchedule = schedule;
        }
    }
    // The total has no column to read from, so its width is judged from the largest schedule,
    // while the four amount controls are judged from the payments of all rows.
    QList<Demand> scheduleDemands{{report.control<Field>(QStringLiteral("txtPayTtl")), ColumnShare::totalTexts(largestSchedule)}};
    for (const char *column : {"Deposit", "Pay1", "Pay2", "Balance"})
        scheduleDemands.append({report.control<Field>(QStringLiteral("txt%1").arg(QLatin1String(column))), ColumnShare::amountTexts(payments)});
    // Groups are found by position: the constructor adds the vendor block first and the items
    // second. Swapping the addGroup calls would make both width steps work on the wrong sections.
    const Engine::Report::Group &block = report.groups().at(0);
    // The band positions repeat the constructor's layout: 5760 payment type, 7020 amount, 8460 due
    // date, 9630 paid, and 4770 is the right edge of the delivery column (540 + 4230). A control
    // moved there has to be moved here too.
    ColumnShare::share({block.header},
                       {{540, BandKind::Fixed},
                        {4770, BandKind::Words, 270},
                        {5760, BandKind::Fixed},
                        {7020, BandKind::Figures},
                        {8460, BandKind::Fixed},
                        {9630, BandKind::Words, 540}},
                       10620, 10620, scheduleDemands);

    // The tax and tip rates are looked up separately over all rows, so they may come from
    // different worksheets. Their sum is then at least as high as that of a single worksheet,
    // which errs towards wider totals.
    const double rates = ColumnShare::largestRate(rows, QStringLiteral("WorksheetTax")) + ColumnShare::largestRate(rows, QStringLiteral("WorksheetTip"));
    const QList<qint64> amounts = ColumnShare::amountsOf(rows, QStringLiteral("Amount"));
    const QStringList totals =
        ColumnShare::totalTexts(ColumnShare::largestGroupAmounts(rows, QStringLiteral("BusinessAssignmentID"), QStringLiteral("Amount")), rates);
    QList<Demand> itemDemands{{report.control<Field>(QStringLiteral("txtAPrice")), ColumnShare::amountTexts(ColumnShare::amountsOf(rows, QStringLiteral("Price")))},
                              {report.control<Field>(QStringLiteral("txtAQty")), ColumnShare::countTexts(rows, QStringLiteral("Qty"))},
                              {report.control<Field>(QStringLiteral("txtAAmount")), ColumnShare::amountTexts(amounts)}};
    // All four totals ask for the same texts, so the sub total, tax, tip and grand total have
    // equal demands and can stay lined up under the amounts.
    for (const char *total : {"txtSubTtl", "txtTaxTtl", "txtTipTtl", "txtGrandTtl"})
        itemDemands.append({report.control<Field>(QString::fromLatin1(total)), totals});
    const Engine::Report::Group &items = report.groups().at(1);
    // 9450 is the left edge of the Paid By column and 10800 its right edge (9450 + 1350), as
    // placed in the constructor.
    RptBudgetDetail::shareItemColumns({items.header, &report.detail(), items.footer}, 9450, 10800, itemDemands);
}

} // namespace

// A filter that is not empty must bring its own WHERE keyword, because the vendor condition is
// appended to it with AND; an empty one gets the keyword here. The inner joins drop worksheets
// whose category or business does not exist, while the left join keeps those without items.
QString RptWPDetail::worksheetsQuery(const QString &sqlWhere)
{
    const QString vendorsOnly = QStringLiteral("Businesses.IsActual=0 AND Businesses.IsBudget = 0");
    // Worksheets and items both have Tax and Tip columns, hence the aliases: the worksheet's are
    // percent rates, the item's are flags. The CASE leaves Amount Null on the row of a worksheet
    // without items. BusinessAssignmentID comes before Item in the sort so that a worksheet's rows
    // stay together, which the grouping on that column needs, even when one business has several
    // worksheets in a category.
    return QStringLiteral(
               "SELECT Businesses.BusinessID, Businesses.BusinessName, Businesses.Address, Businesses.City, "
               "Businesses.State, Businesses.PostalCode, Businesses.Country, Businesses.BusinessPhone, Businesses.WWW, "
               "Businesses.Fax, BusinessPartyAssignments.BusinessAssignmentID, BusinessPartyAssignments.DeliveryDate, "
               "BusinessPartyAssignments.DeliveryTime, BusinessPartyAssignments.Tax AS WorksheetTax, "
               "BusinessPartyAssignments.Tip AS WorksheetTip, BusinessPartyAssignments.DeliveryAddress, "
               "BusinessPartyAssignments.CancellationPolicy, BusinessPartyAssignments.Notes, "
               "BusinessPartyAssignments.Deposit, BusinessPartyAssignments.DepositDue, BusinessPartyAssignments.DepositPaid, "
               "BusinessPartyAssignments.Pay1, BusinessPartyAssignments.Pay1Due, BusinessPartyAssignments.Pay1Paid, "
               "BusinessPartyAssignments.Pay2, BusinessPartyAssignments.Pay2Due, BusinessPartyAssignments.Pay2Paid, "
               "BusinessPartyAssignments.Balance, BusinessPartyAssignments.BalanceDue, BusinessPartyAssignments.BalancePaid, "
               "ExpenseCategories.Category, ExpenseItems.Item, ExpenseItems.Tax AS ItemTax, ExpenseItems.Tip AS ItemTip, "
               "ExpenseItems.Description, ExpenseItems.Qty, ExpenseItems.Price, "
               "CASE WHEN ExpenseItems.Item IS NULL THEN NULL ELSE ItemTotal(ExpenseItems.Price, ExpenseItems.Qty) END AS Amount, "
               "ExpenseItems.PaidBy, ExpenseItems.Purchased "
               "FROM Businesses INNER JOIN (ExpenseCategories INNER JOIN (BusinessPartyAssignments "
               "LEFT JOIN ExpenseItems ON BusinessPartyAssignments.BusinessAssignmentID = ExpenseItems.BusinessAssignmentID) "
               "ON ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID) ON "
               "Businesses.BusinessID = BusinessPartyAssignments.BusinessID ")
           + (sqlWhere.isEmpty() ? QStringLiteral("WHERE ") + vendorsOnly : sqlWhere + QStringLiteral(" AND ") + vendorsOnly)
           + QStringLiteral(" Order By ExpenseCategories.Category, Businesses.BusinessName, "
                            "BusinessPartyAssignments.BusinessAssignmentID, ExpenseItems.Item");
}

QString RptWPDetail::addressText(const QVariant &address, const QVariant &city, const QVariant &state,
                                 const QVariant &postalCode)
{
    // the second line as a party's location has it: a missing part takes its separator with it
    QString lines = PartyBlock::location(address, city, state, postalCode);
    // Only CR LF pairs are turned into a plain line feed, including pairs inside the stored street
    // address.
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Creates the sections and controls once; no data is read here. Other methods find the controls by
// the names given here, so a renamed control must be renamed in those lookups as well.
RptWPDetail::RptWPDetail()
    : ContractReport(QStringLiteral("rptWPDetail"), ReportDefinitions::properties(QStringLiteral("rptWPDetail")), false)
{
    addTitles(pageHeader());
    pageHeader().height = 825;

    // The vendor block, once per worksheet, kept on one page with its items where they fit.
    const Group block = addGroup(QStringLiteral("ghCompanyInfo"), QStringLiteral("gfCompanyInfo"),
                                 QStringLiteral("BusinessAssignmentID"));
    Engine::Section &info = *block.header;
    info.height = 4110;
    info.keepTogether = Engine::KeepTogether::WholeGroup;
    wpCaption(info, "lblProf", "Party Vendor Information", 90, 90, 1710, true)->height = 810;
    wpField(info, "txtProf", "BusinessName", 1890, 90, 3780)->font.bold = true;
    // The bound column is only the street. formatBlock replaces the text with the full address,
    // and the extra height makes room for its further line.
    wpField(info, "txtAddress", "Address", 1890, 360, 3780)->height = 540;
    wpCaption(info, "Label4", "WWW:", 5760, 90, 720);
    wpField(info, "Field10", "WWW", 6510, 90, 3795);
    wpCaption(info, "Label5", "Phone:", 5760, 405, 720);
    wpField(info, "Field11", "BusinessPhone", 6510, 405, 3795);
    wpCaption(info, "Label6", "Fax:", 5760, 660, 720);
    wpField(info, "Field12", "Fax", 6510, 660, 3795);
    auto *sub = info.add<Engine::SubReport>(QStringLiteral("subReport"));
    sub->left = 240;
    sub->top = 1005;
    sub->width = 10380;
    sub->height = 285;
    // The sub-report control takes over ownership, so the plain pointer is fetched before the
    // move. m_contacts does not own the object and must not be deleted or used after the control
    // is gone.
    auto contacts = std::make_unique<SrptOneLineBusContacts>();
    m_contacts = contacts.get();
    sub->setReport(std::move(contacts));
    wpCaption(info, "lblDellivery", "Delivery Information", 540, 1365, 4230, true);
    wpCaption(info, "lblDelliveryDate", "Date:", 540, 1725, 540);
    wpField(info, "txtDeliveryDate", "DeliveryDate", 1080, 1725, 1620, "General Date");
    wpCaption(info, "lblDeliveryTime", "Time:", 2790, 1725, 720);
    wpField(info, "txtDeliveryTime", "DeliveryTime", 3510, 1725, 1260);
    wpCaption(info, "lblDeliveryLocation", "Location:", 540, 1995, 1980);
    wpField(info, "txtDeliveryLocation", "DeliveryAddress", 540, 2265, 4230)->height = 720;
    wpCaption(info, "lblPayment", "Payment Information:", 5760, 1365, 2070, true);
    wpCaption(info, "Label1", "Payment Type", 5760, 1635, 1260, true);
    wpCaption(info, "lblPaymentAmount", "Amount", 7020, 1635, 1350, true)->alignment = 1;
    wpCaption(info, "lblDueDate", "Due Date", 8460, 1635, 1170, true);
    wpCaption(info, "lblPaid", "Paid", 9630, 1635, 900, true);
    // The column name also forms the control names: "Pay1" gives txtPay1, txtPay1Due and
    // txtPay1Paid, bound to Pay1, Pay1Due and Pay1Paid. shareWorksheetColumns and formatBlock
    // build or list the same names.
    const struct
    {
        const char *label;
        const char *caption;
        const char *column;
        double top;
    } payments[] = {{"lblDeposit", "Deposit", "Deposit", 1905},
                    {"lblPayment1", "Payment 1", "Pay1", 2175},
                    {"lblPayment2", "Payment 2", "Pay2", 2445},
                    {"lblBalance", "Balance", "Balance", 2715}};
    for (const auto &p : payments) {
        const QString column = QString::fromLatin1(p.column);
        wpCaption(info, p.label, p.caption, 5760, p.top, 1260);
        FinanceReports::addAmount(info, QStringLiteral("txt") + column, column, 7020, p.top, 1350);
        ReportControls::addText(info, QStringLiteral("txt%1Due").arg(column), column + QStringLiteral("Due"), 8460, p.top, 1170);
        ReportControls::addText(info, QStringLiteral("txt%1Paid").arg(column), column + QStringLiteral("Paid"), 9630, p.top, 900)
            ->outputFormat = QStringLiteral("Yes/No");
    }
    wpCaption(info, "lblPayTotal", "Total:", 6210, 3075, 720, true);
    // Bound to no column; formatBlock computes the sum and sets it.
    FinanceReports::addAmount(info, QStringLiteral("txtPayTtl"), QString(), 7020, 2985, 1350)->font.bold = true;
    wpCaption(info, "lblCancellation", "Cancellation Policy:", 540, 3435, 2880, true);
    wpField(info, "txtCancellationPolicy", "CancellationPolicy", 540, 3795, 4950);
    wpCaption(info, "Label3", "Notes:", 5760, 3435, 2430, true);
    wpField(info, "txtNotes", "Notes", 5760, 3795, 4860);
    info.onFormat = [this] { formatBlock(); };

    block.footer->height = 240;
    block.footer->add<Engine::Line>(QStringLiteral("lingfCompanyInfo"))->set(135, 105, 10890, 105);
    block.footer->visible = false;

    // Must be added after the vendor block, since the width sharing takes it as the group at index
    // 1.
    const Group items = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    items.header->height = 345;
    // The left edges and widths from Item to Paid By match those of the detail controls below, so
    // that each caption stands over its column. Change them in pairs.
    ReportControls::addHeadingRow(*items.header, 0,
                                  {{"lblTax", "Tax", 90, 345, 2},          {"lblTip", "Tip", 450, 345, 2},
                                   {"lblitem", "Item", 810, 2700},         {"lblDescription", "Description", 3510, 3060},
                                   {"lblPrice", "Price", 6570, 1080, 1},   {"lblQty", "Qty.", 7650, 630, 1},
                                   {"lblAmount", "Amount", 8280, 1080, 1}, {"lblPaidBy", "Paid By", 9450, 1350}});

    detail().height = 300;
    FinanceReports::addTaxAndTipBoxes(detail(), QStringLiteral("ItemTax"), QStringLiteral("ItemTip"));
    wpField(detail(), "txtItem", "Item", 810, 0, 2700);
    wpField(detail(), "txtDescription", "Description", 3510, 0, 3060);
    wpField(detail(), "txtAPrice", "Price", 6570, 0, 1080, "Currency");
    wpField(detail(), "txtAQty", "Qty", 7650, 0, 630)->alignment = 1;
    wpField(detail(), "txtAAmount", "Amount", 8280, 0, 1080, "Currency");
    wpField(detail(), "txtPaidBy", "PaidBy", 9450, 0, 1350);
    detail().onFormat = [this] { formatItem(); };

    Engine::Section &totals = *items.footer;
    totals.height = 1395;
    totals.add<Engine::Line>(QStringLiteral("Line4"))->set(90, 90, 10800, 90);
    // The row at top 1080 is recognised as the grand total by that number, which makes its caption
    // and amount bold. Moving the row means changing both comparisons below. The amounts are bound
    // to no column and are filled by printTotals.
    const struct
    {
        const char *label;
        const char *caption;
        const char *field;
        double top;
    } lines[] = {{"lblSubTtl", "Sub Total:", "txtSubTtl", 180},
                 {"lblTaxTtl", "Tax:", "txtTaxTtl", 450},
                 {"lblTipTtl", "Tip:", "txtTipTtl", 720},
                 {"lblTotal", "Grand Total:", "txtGrandTtl", 1080}};
    for (const auto &l : lines) {
        wpCaption(totals, l.label, l.caption, 6480, l.top, 1620, l.top == 1080)->alignment = 1;
        Field *amount = FinanceReports::addAmount(totals, QString::fromLatin1(l.field), QString(), 8100, l.top, 1350);
        amount->font.bold = l.top == 1080;
    }
    // Filled just before printing rather than from a column, because the sums exist only once
    // formatItem has gone through the worksheet's items.
    totals.onBeforePrint = [this] { printTotals(); };

    addStandardFooter(10710, 7200, 3330);
    // addStandardFooter has to run first, as it creates the image that is renamed here. Later
    // lookups must use the new name.
    pageFooter().control<Engine::Image>(QStringLiteral("Image1"))->name = QStringLiteral("imgLogo");
}

// Loads everything the callbacks need before the report receives its rows: formatBlock expects
// m_contactsOf and the sub-report's connection string to be in place. The connection must be open
// before the first query, which requireOpen sees to.
void RptWPDetail::reportStart()
{
    standardStart(2);
    [[maybe_unused]] const bool declared = setProperty(QStringLiteral("WorkSheetType"), QVariant::fromValue(qint16(WorksheetType::VendorQuote)));
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset rows = connection.query(worksheetsQuery(sqlWhere()));
    // Every listed business's contacts in one read, handed to the sub-report block by block.
    m_contactsOf.clear();
    // The condition repeats the vendor test of worksheetsQuery but not the report's filter. Lines
    // may therefore be read for businesses that get no block; their entries are just not looked
    // up.
    const Recordset lines = SrptOneLineBusContacts::contactLines(
        connection, QStringLiteral("BusinessID IN (SELECT BusinessID FROM Businesses WHERE IsActual = 0 AND IsBudget = 0)"), {});
    // Lines are appended in the order read, so each business keeps its contacts sorted by name.
    // The hash's own order does not matter, because entries are fetched by key.
    QHash<qint64, QList<QVariantList>> byBusiness;
    for (const QVariantList &line : lines.rows())
        byBusiness[line.at(0).toLongLong()] << line;
    for (auto it = byBusiness.cbegin(); it != byBusiness.cend(); ++it)
        m_contactsOf.insert(it.key(), Recordset(lines.fields(), it.value()));
    // An empty record set with the same columns, kept under -1 as the fallback for businesses
    // without contacts. The key must not be a real BusinessID.
    m_contactsOf.insert(-1, Recordset(lines.fields(), {}));
    [[maybe_unused]] const bool given =
        m_contacts->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    // The widths are worked out from the complete set of rows, so they are the same for all
    // worksheets.
    shareWorksheetColumns(*this, rows);
    dataControl().setRecordset(rows);
}

// Prepares one worksheet: clears the figures, reads its rates, and fills the texts and the payment
// total that no single column supplies. Without rows there are no field values to read, so it
// leaves at once.
void RptWPDetail::formatBlock()
{
    if (!hasRows())
        return;
    // Without this reset, the items of the worksheet before would be counted in this one's totals.
    m_figures = WorksheetFigures();
    control<Field>(QStringLiteral("txtAddress"))
        ->setText(addressText(fieldValue(QStringLiteral("Address")), fieldValue(QStringLiteral("City")),
                              fieldValue(QStringLiteral("State")), fieldValue(QStringLiteral("PostalCode"))));
    const QVariant tax = fieldValue(QStringLiteral("WorksheetTax"));
    const QVariant tip = fieldValue(QStringLiteral("WorksheetTip"));
    // A missing rate becomes a default PercentRate. The rates are stored as percent figures, so a
    // Tax of 7 means 7 percent; formatItem uses both for the items that follow.
    m_taxRate = tax.isNull() ? PercentRate() : PercentRate::fromPercent(tax.toDouble());
    m_tipRate = tip.isNull() ? PercentRate() : PercentRate::fromPercent(tip.toDouble());
    // Each payment is rounded before it is added so that the total agrees with the figures above
    // it. With cents as the minor unit, two payments of 10.004 print as 10.00 each and total
    // 20.00; rounding only the sum would give 20.01.
    Money paymentTotal;
    for (const char *column : {"Deposit", "Pay1", "Pay2", "Balance"})
        paymentTotal += FinanceReports::amountOf(fieldValue(QString::fromLatin1(column))).roundedToMinorUnit(); // as printed
    control<Field>(QStringLiteral("txtPayTtl"))->setValue(FinanceReports::fieldAmount(paymentTotal));
    // Dates and times without a format print in the user's patterns.
    for (const char *name : {"txtDeliveryTime", "txtDepositDue", "txtPay1Due", "txtPay2Due", "txtBalanceDue"}) {
        Field *field = control<Field>(QString::fromLatin1(name));
        field->setText(ReportFormat::defaultText(field->value()));
    }
    // A business with several worksheets gets the same contact rows in each block. One without an
    // entry gets the empty set stored under -1, so the contacts of the block before are not shown
    // again.
    const qint64 business = fieldValue(QStringLiteral("BusinessID")).toLongLong();
    [[maybe_unused]] const bool declared = m_contacts->setProperty(QStringLiteral("BusinessID"), business);
    m_contacts->useRows(m_contactsOf.value(business, m_contactsOf.value(-1)));
}

// Adds the current row to the running figures, so one row must mean one call. The quantity passed
// is 1: for a price of 25 and a quantity of 4, Amount is already 100, and passing 4 would count
// 400. A Null tax or tip flag converts to 0, which leaves the item out of that charge.
void RptWPDetail::formatItem()
{
    // the item's amount is its price times its quantity already
    m_figures.add(itemTotal(FinanceReports::amountOf(fieldValue(QStringLiteral("Amount"))), 1,
                            fieldValue(QStringLiteral("ItemTax")).toLongLong() != 0,
                            fieldValue(QStringLiteral("ItemTip")).toLongLong() != 0, m_taxRate, m_tipRate));
    // The captions stand in the items' footer but depend on the rates formatBlock read for this
    // worksheet. Setting them again on each item is harmless, as the rates do not change within a
    // block.
    RptBudgetDetail::showRateCaption(*control<Label>(QStringLiteral("lblTaxTtl")), QStringLiteral("Tax"), m_taxRate);
    RptBudgetDetail::showRateCaption(*control<Label>(QStringLiteral("lblTipTtl")), QStringLiteral("Tip"), m_tipRate);
}

// Reads the sums without clearing them; they last until formatBlock starts the next worksheet.
void RptWPDetail::printTotals()
{
    using FinanceReports::fieldAmount;
    control<Field>(QStringLiteral("txtSubTtl"))->setValue(fieldAmount(m_figures.subTotal()));
    control<Field>(QStringLiteral("txtTaxTtl"))->setValue(fieldAmount(m_figures.tax()));
    control<Field>(QStringLiteral("txtTipTtl"))->setValue(fieldAmount(m_figures.tip()));
    control<Field>(QStringLiteral("txtGrandTtl"))->setValue(fieldAmount(m_figures.total()));
}

// ---- the one-line contacts

QString SrptOneLineBusContacts::oneLineContact(const QString &name, const QString &jobTitle, const QString &phone,
                                               const QString &mobile, const QString &pager, const QString &fax,
                                               const QString &email)
{
    // The trimmed text only decides whether a part appears; the value itself is added with its
    // spaces. Title "Manager", phone "12" and a blank mobile give the name followed by "
    // (Manager)   (W) 12".
    QString line = name;
    if (!jobTitle.trimmed().isEmpty())
        line += QStringLiteral("   (") + jobTitle + QLatin1Char(')');
    // The order here is the order on the line. The pairs point at the parameters instead of
    // copying them, so they are valid only during this call.
    const std::pair<const char *, const QString *> channels[] = {
        {"   (W) ", &phone}, {"   (M) ", &mobile}, {"   (P) ", &pager}, {"   (F) ", &fax}, {"   (E) ", &email}};
    for (const auto &[mark, value] : channels) {
        if (!value->trimmed().isEmpty())
            line += QLatin1String(mark) + *value;
    }
    return line;
}

// The condition is put into the SQL text as it stands, so it must be a valid expression on
// BusinessContacts, with values passed through params for its placeholders. reportStart selects
// many businesses with a subquery and no parameters, ownRows a single one by its id.
Recordset SrptOneLineBusContacts::contactLines(Connection &connection, const QString &businessCondition,
                                               const QVariantList &params)
{
    const Recordset contacts = connection.query(
        QStringLiteral("SELECT BusinessID, ContactName, JobTitle, Phone, Mobile, Pager, Fax, EMail FROM BusinessContacts "
                       "WHERE %1 ORDER BY BusinessID, ContactName COLLATE USERLOCALE")
            .arg(businessCondition),
        params);
    QList<QVariantList> lines;
    lines.reserve(contacts.recordCount());
    // Columns are taken by position, so the SELECT list and these indexes must change together. A
    // Null becomes an empty string, which oneLineContact leaves out.
    for (const QVariantList &c : contacts.rows())
        lines << QVariantList{c.at(0), oneLineContact(c.at(1).toString(), c.at(2).toString(), c.at(3).toString(),
                                                      c.at(4).toString(), c.at(5).toString(), c.at(6).toString(),
                                                      c.at(7).toString())};
    // The names and order matter to the users of this set: reportStart reads the business from
    // position 0, and the sub-report's text control is bound to "Contact".
    return Recordset({QStringLiteral("BusinessID"), QStringLiteral("Contact")}, lines);
}

// Declares the two properties that RptWPDetail sets: the connection string once at the start, the
// business for each block.
SrptOneLineBusContacts::SrptOneLineBusContacts()
    : FedSubReport(QStringLiteral("srptOneLineBusContacts"),
                     {QStringLiteral("ConnectionString"), QStringLiteral("BusinessID")}, false)
{
    reportHeader().height = 360;
    ReportControls::addHeading(reportHeader(), QStringLiteral("lblContacts"), QStringLiteral("Business Contacts:"), 90, 90,
                               3240);
    detail().height = 300;
    ReportControls::addText(detail(), QStringLiteral("txtContact"), QStringLiteral("Contact"), 90, 0, 9720);
}

// Reads the lines of the one business named by the BusinessID property, through the same query and
// formatting as the bulk read, so both ways give the same columns and text.
Recordset SrptOneLineBusContacts::ownRows(Connection &connection)
{
    return contactLines(connection, QStringLiteral("BusinessID = ?"), {property(QStringLiteral("BusinessID")).toLongLong()});
}
