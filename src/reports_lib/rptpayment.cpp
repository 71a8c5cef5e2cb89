#include "reports_lib/rptpayment.h"

#include "platform/connection.h"
#include "platform/sqltext.h"
#include "reports_lib/columnshare.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

#include <QRegularExpression>

using Engine::Field;

QString RptPayment::rewrittenFilter(const QString &sqlWhere, const QString &prefix)
{
    static const QRegularExpression paid(QStringLiteral("\\bPaid\\b"));
    static const QRegularExpression due(QStringLiteral("\\b(From|To)\\b"));
    QList<SqlText::Piece> pieces = SqlText::splitAtLiterals(sqlWhere);
    for (SqlText::Piece &piece : pieces) {
        if (piece.literal)
            continue;
        piece.text.replace(paid, prefix + QStringLiteral("Paid"));
        piece.text.replace(due, prefix + QStringLiteral("Due"));
    }
    return SqlText::joinPieces(pieces);
}

QString RptPayment::branchFilter(const QString &sqlWhere, const QString &prefix)
{
    return SqlText::conditions(rewrittenFilter(sqlWhere, prefix));
}

QString RptPayment::scheduleQuery(const QString &sqlWhere)
{
    const struct
    {
        const char *type;
        const char *prefix;
    } branches[] = {{"Deposit", "Deposit"}, {"Payment 1", "Pay1"}, {"Payment 2", "Pay2"}, {"Balance Due", "Balance"}};
    QStringList selects;
    int order = 0;
    for (const auto &b : branches) {
        const QString prefix = QString::fromLatin1(b.prefix);
        const QString amount = QStringLiteral("BusinessPartyAssignments.") + prefix;
        QString select =
            QStringLiteral("SELECT Businesses.BusinessName, %1 AS PaymentType, %2 AS Payment, %2Due AS Due, %2Paid AS Paid, "
                           "%3 AS BranchOrder "
                           "FROM ExpenseCategories INNER JOIN (Businesses INNER JOIN BusinessPartyAssignments ON "
                           "Businesses.BusinessID = BusinessPartyAssignments.BusinessID) ON "
                           "ExpenseCategories.CategoryID = BusinessPartyAssignments.CategoryID "
                           "WHERE %2 IS NOT NULL AND BusinessPartyAssignments.Selected = -1 AND %2 > 0 ")
                .arg(SqlText::text(QString::fromLatin1(b.type)), amount)
                .arg(++order);
        if (!sqlWhere.isEmpty())
            select += QStringLiteral(" and ") + branchFilter(sqlWhere, prefix);
        selects << select;
    }
    // One line per worksheet instalment: equal lines of two worksheets both count.
    return QStringLiteral("SELECT BusinessName, PaymentType, Payment, Due, Paid FROM (")
           + selects.join(QStringLiteral(" UNION ALL "))
           + QStringLiteral(") ORDER BY Due IS NULL, Due, BusinessName, BranchOrder");
}

RptPayment::RptPayment()
    : ContractReport(QStringLiteral("rptPayment"), ReportDefinitions::properties(QStringLiteral("rptPayment")), false)
{
    using namespace FinanceReports;
    using namespace ReportControls;
    addTitles(pageHeader());
    pageHeader().height = 1260;
    addHeadingRow(pageHeader(), 900,
                  {{"lblCompanyName", "Party Vendor", 90, 2790},
                   {"lblPaymentType", "Payment Type", 4590, 1530},
                   {"lblPaymentAmount", "Amount", 6750, 1080, 1},
                   {"lblDueDate", "Due Date", 8100, 1080},
                   {"lblPaid", "Paid", 9540, 1080}});
    pageHeader().add<Engine::Line>(QStringLiteral("Line1"))->set(90, 1200, 10620, 1200);

    const Group all = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    all.header->height = 0;

    detail().height = 300;
    // The vendor's name starts under its heading and the rule, clear of the payment type.
    addText(detail(), QStringLiteral("txtCompanyName"), QStringLiteral("BusinessName"), 90, 0, 4320);
    addText(detail(), QStringLiteral("txtPaymentType"), QStringLiteral("PaymentType"), 4590, 0, 1530);
    addAmount(detail(), QStringLiteral("txtPaymentAmount"), QStringLiteral("Payment"), 6390, 0, 1440);
    addText(detail(), QStringLiteral("txtDate"), QStringLiteral("Due"), 8100, 0, 1710)->outputFormat =
        QStringLiteral("General Date");
    addCheckBox(detail(), QStringLiteral("chkPaid"), QStringLiteral("Paid"), 9900, 30, 195, 195);
    detail().onFormat = [this] {
        if (hasRows())
            m_shownTotal += FinanceReports::amountOf(fieldValue(QStringLiteral("Payment"))).roundedToMinorUnit();
    };

    all.footer->height = 480;
    all.footer->add<Engine::Line>(QStringLiteral("Line3"))->set(6390, 60, 7830, 60);
    addHeading(*all.footer, QStringLiteral("lblTtl"), QStringLiteral("Grand Total:"), 4860, 150, 1440);
    // the grand total adds the instalments as printed
    Field *total = addAmount(*all.footer, QStringLiteral("txtTotal"), QString(), 6390, 150, 1440);
    total->font.bold = true;
    all.footer->onBeforePrint = [this] {
        control<Field>(QStringLiteral("txtTotal"))->setValue(FinanceReports::fieldAmount(m_shownTotal));
    };

    addStandardFooter();
}

void RptPayment::reportStart()
{
    m_shownTotal = Money();
    standardStart();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset rows = connection.query(scheduleQuery(sqlWhere()));
    // the amounts take the width their lines and total need from the vendors' names
    const QList<qint64> payments = ColumnShare::amountsOf(rows, QStringLiteral("Payment"));
    using ColumnShare::BandKind;
    ColumnShare::share({&pageHeader(), &detail(), groups().front().footer},
                       {{90, BandKind::Words, 1440}, {4590, BandKind::Fixed}, {6390, BandKind::Figures}, {7830, BandKind::Fixed}},
                       10620, 10620,
                       {{control<Field>(QStringLiteral("txtPaymentAmount")), ColumnShare::amountTexts(payments)},
                        {control<Field>(QStringLiteral("txtTotal")), ColumnShare::totalTexts(payments)}});
    dataControl().setRecordset(rows);
}
