#include "reports_lib/rptpartyattendance.h"

#include "platform/connection.h"
#include "platform/pivot.h"
#include "platform/prompts.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/reportcontrols.h"

#include <QHash>

using Engine::Label;

RptPartyAttendance::RptPartyAttendance()
    : ContractReport(QStringLiteral("rptPartyAttendance"), ReportDefinitions::properties(QStringLiteral("rptPartyAttendance")),
                     false)
{
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(pageHeader());
    pageHeader().height = 2715;
    Label *note = addHeading(pageHeader(), QStringLiteral("lblNote"), QStringLiteral("Note: Parties with no attendees are not included."),
                             90, 1170, 2070);
    note->height = 1080;
    note->font.bold = false;
    note->font.italic = true;
    Label *count = addHeading(pageHeader(), QStringLiteral("lblNumParties"), QStringLiteral("# of Parties Attending"), 2340, 1260, 630, 2);
    count->height = 1350;
    count->verticalAlignment = 2;
    count->font.bold = false;
    count->font.size = 7;
    addHeading(pageHeader(), QStringLiteral("lblGuest"), QStringLiteral("Guest"), 0, 2340, 2340);

    detail().height = 360;
    addText(detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 90, 90, 2250);
    addText(detail(), QStringLiteral("txtTotalAttending"), QStringLiteral("TotalOfAttending"), 2430, 90, 450)->alignment = 2;

    addStandardFooter(10710, 7380, 3330);
    pageFooter().height = 930;
    pageFooter().control<Engine::Image>(QStringLiteral("Image1"))->name = QStringLiteral("imgLogo");
    pageFooter().onBeforePrint = [this] { placeLogoInLandscape(); };
}

QString RptPartyAttendance::statement(const QString &sqlWhere)
{
    return composeQuery(QStringLiteral("SELECT GuestPartyAttendance.Category, GuestPartyAttendance.Name, GuestPartyAttendance.GuestID, "
                                       "GuestPartyAttendance.PartyName, GuestPartyAttendance.Attending "
                                       "From GuestPartyAttendance "),
                        sqlWhere, QString(),
                        QStringLiteral("ORDER BY GuestPartyAttendance.Category COLLATE NOCASE, GuestPartyAttendance.Name COLLATE USERLOCALE, "
                                       "GuestPartyAttendance.GuestID"));
}

Recordset RptPartyAttendance::crosstab(const Recordset &attendance)
{
    const QString guestId = QStringLiteral("GuestID");
    Recordset table = pivot(attendance, {{QStringLiteral("Category"), QStringLiteral("Name"), guestId},
                                         QStringLiteral("PartyName"), QStringLiteral("Attending"),
                                         [](const QVariant &, const QVariant &) { return QVariant(1); }, maxColumns + 1});
    // The parties each guest attends (pivot() required both columns).
    QHash<qint64, qint64> attending;
    const int guestColumn = attendance.fieldIndex(guestId);
    const int attendingColumn = attendance.fieldIndex(QStringLiteral("Attending"));
    for (const QVariantList &row : attendance.rows()) {
        if (!row.at(attendingColumn).isNull())
            ++attending[row.at(guestColumn).toLongLong()];
    }
    QStringList fields = {QStringLiteral("Category"), QStringLiteral("Name"), QStringLiteral("TotalOfAttending")};
    fields += table.fields().mid(3);
    // Each crosstab row's guest (its third column) gives way to the guest's count.
    QList<QVariantList> rows = std::move(table).rows();
    for (QVariantList &row : rows)
        row[2] = attending.value(row.at(2).toLongLong());
    return Recordset(std::move(fields), std::move(rows));
}

const QString &RptPartyAttendance::tooManyColumnsMessage()
{
    static const QString text =
        QStringLiteral("You have more parties than can be displyed on the report.  Some parties will not be shown.");
    return text;
}

void RptPartyAttendance::reportStart()
{
    standardStart();
    Connection connection(dataControl().connectionString);
    FinanceReports::requireOpen(connection);
    const Recordset table = crosstab(connection.query(statement(sqlWhere())));
    dataControl().setRecordset(table);

    const QStringList columnNames = table.fields().mid(3);
    const int n = int(columnNames.size());
    if (n <= 0)
        return;
    if (n >= 10) {
        if (n > maxColumns)
            note({tooManyColumnsMessage(), NoticeIcon::Information, QStringLiteral("Kelvora Reports")});
        printerObject().setOrientation(2);
        control<Label>(QStringLiteral("lblReportName"))->width = 14400;
        control<Label>(QStringLiteral("lblCriteria"))->width = 14400;
    } else {
        printerObject().setOrientation(1);
    }
    addColumns(columnNames);
}

void RptPartyAttendance::addColumns(const QStringList &columnNames)
{
    // A first column of guests without a party name is not laid out; the columns then count from 1.
    const int first = columnNames.first() == QLatin1String("<>") ? 1 : 0;
    double edge = firstColumnLeft;
    for (int i = first; i < int(columnNames.size()) && i < maxColumns; ++i) {
        ReportControls::addTurnedCaption(pageHeader(), QStringLiteral("lblPartyName%1").arg(i), columnNames.at(i), edge, 1170, 540,
                                         1530);
        auto *box = static_cast<Engine::CheckBox *>(detail().controls.add(QStringLiteral("DDActiveReports2.CheckBox")));
        box->name = QStringLiteral("chkAttendance%1").arg(i);
        box->value = 0;
        box->left = edge + boxOffset;
        box->caption = QString();
        box->dataField = columnNames.at(i);
        edge = box->left + columnStep;
    }
}
