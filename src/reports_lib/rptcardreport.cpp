/*
 * Prints one line per household with four check boxes, and a closing line that counts the ticks in
 * each column. A single table of columns drives the headings, the boxes and the totals, so the
 * three stay aligned. At start the filtered statement is run and its rows become the report's
 * data; when the closing footer is formatted, the engine's sums are turned into counts.
 */
#include "reports_lib/rptcardreport.h"

#include "platform/connection.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

namespace {

// The four columns of marks with their heading, box and total positions.
struct CardMarkColumn
{
    const char *column;
    const char *heading;
    double headingLeft;
    double headingWidth;
    double boxLeft;
    const char *totalName;
    double totalLeft;
};

// Each column name must match a column that statement selects, as the boxes and totals are bound
// to it; it also forms the control names, such as lblSendCard and chkSendCard. The gap between the
// first two entries holds the Date Mailed column, from 4950 to 6480.
const CardMarkColumn cardMarkColumns[] = {
    {"SendCard", "Send Card", 4050, 810, 4320, "SendCardTotal", 3960},
    {"ReceivedCard", "Received Card", 6480, 990, 6840, "RcvdCardTotal", 6480},
    {"SentCardLastYear", "Sent Card Last Year", 7650, 1080, 8010, "SentCardLastYearTotal", 7740},
    {"ReceivedCardLastYear", "Received Card Last Year", 8820, 1620, 9360, "RcvdCardLastYearTotal", 9090},
};

// The report's headings stand a line and a half high.
Label *cardLabel(Section &section, const QString &name, const QString &caption, double left, double top, double width)
{
    Label *label = ReportControls::addHeading(section, name, caption, left, top, width);
    label->height = 405;
    return label;
}

} // namespace

RptCardReport::RptCardReport(const QStringList &declared) : ContractReport(QStringLiteral("rptCardReport"), declared)
{
    // Set before the mark headings are made, because they take their height from it: 1710 - 1080 =
    // 630.
    pageHeader().height = 1710;
    addTitles(pageHeader(), 10620);
    cardLabel(pageHeader(), QStringLiteral("lblName"), QStringLiteral("Name"), 180, 1260, 3780);
    cardLabel(pageHeader(), QStringLiteral("lblDateMailed"), QStringLiteral("Date Mailed"), 4950, 1260, 1530);
    for (const CardMarkColumn &mark : cardMarkColumns) {
        Label *heading = cardLabel(pageHeader(), QStringLiteral("lbl%1").arg(QLatin1String(mark.column)),
                                   QString::fromLatin1(mark.heading), mark.headingLeft, 1080, mark.headingWidth);
        heading->alignment = 2;
        // Two lines, down to the column headings' foot: "Sent Card" over "Last Year".
        heading->height = pageHeader().height - heading->top;
    }
    addStandardFooter();

    // One group over the whole report: its footer prints once, after the last line.
    const Group all = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    all.header->height = 30;
    all.footer->height = 450;

    detail().height = 360;
    ReportControls::addText(detail(), QStringLiteral("txtLookUp"), QStringLiteral("LookUp"), 180, 45, 3780);
    ReportControls::addText(detail(), QStringLiteral("txtDateMailed"), QStringLiteral("DateMailed"), 4950, 45, 1530);
    for (const CardMarkColumn &mark : cardMarkColumns) {
        ReportControls::addCheckBox(detail(), QStringLiteral("chk%1").arg(QLatin1String(mark.column)), QString::fromLatin1(mark.column),
                                    mark.boxLeft, 45, 360);
    }

    auto *totals = cardLabel(*all.footer, QStringLiteral("lblTotals"), QStringLiteral("Totals:"), 2520, 90, 1260);
    totals->height = 270;
    for (const CardMarkColumn &mark : cardMarkColumns) {
        Field *total = ReportControls::addText(*all.footer, QString::fromLatin1(mark.totalName), QString::fromLatin1(mark.column), mark.totalLeft, 45, 900);
        total->top = 90;
        // Sums the column over the whole report; countTicks then corrects the sign.
        total->summaryType = Engine::SummaryType::GrandTotal;
        total->summaryRunning = Engine::SummaryRunning::None;
        total->alignment = 2;
    }
    all.footer->onFormat = [this] { countTicks(); };
}

// The filter is inserted as SQL text and brings its own WHERE; the spaces around it keep the
// statement valid when it is empty. The inner join leaves out a household that has no PartyDetails
// row.
QString RptCardReport::statement(const QString &sqlWhere)
{
    return QStringLiteral("SELECT GroupIDs.LookUp, PartyDetails.SendCard, PartyDetails.DateMailed, PartyDetails.ReceivedCard, "
                          "PartyDetails.SentCardLastYear, PartyDetails.ReceivedCardLastYear "
                          "FROM GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID ")
           + sqlWhere + QStringLiteral(" ORDER BY GroupIDs.LookUp COLLATE USERNAMES");
}

void RptCardReport::reportStart()
{
    standardStart();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    dataControl().setRecordset(connection.query(statement(sqlWhere())));
}

// A yes is stored as -1: the sums turn into counts of ticked boxes.
void RptCardReport::countTicks()
{
    for (const CardMarkColumn &mark : cardMarkColumns) {
        Field *total = control<Field>(QString::fromLatin1(mark.totalName));
        // Three ticked boxes add up to -3 and show as 3; a null sum becomes 0. The result replaces
        // the sum in the field, so negating it again would bring back -3.
        total->setValue(-total->value().toLongLong());
    }
}
