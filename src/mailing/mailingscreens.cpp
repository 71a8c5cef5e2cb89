#include "mailing/mailingscreens.h"

#include "app/childscreen.h"
#include "mailing/frmenvelopes.h"
#include "mailing/frmlabels.h"
#include "reportdoc/reportinterface.h"
#include "reportdoc/reportslibrary.h"

#include <stdexcept>

namespace {

MailingScreens::ReportMaker &installedMaker()
{
    static MailingScreens::ReportMaker maker;
    return maker;
}

MailingScreens::ViewOptionsDialog &installedViewOptions()
{
    static MailingScreens::ViewOptionsDialog dialog;
    return dialog;
}

} // namespace

void registerMailingScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmEnvelopes"), [] { return new frmEnvelopes; });
    ChildScreens::setFactory(QStringLiteral("frmLabels"), [] { return new frmLabels; });
}

namespace MailingScreens {

void setReportMaker(ReportMaker maker)
{
    installedMaker() = std::move(maker);
}

std::unique_ptr<IReportObject> newReport(const QString &reportName)
{
    std::unique_ptr<IReportObject> report;
    if (installedMaker()) {
        report = installedMaker()(reportName);
    } else {
        QString error;
        std::unique_ptr<IReportFactory> factory = ReportsLibrary::createReport(QString(), &error);
        if (!factory)
            throw std::runtime_error(error.toStdString());
        report = factory->GetNewReport(reportName);
    }
    if (!report)
        throw std::runtime_error(QStringLiteral("The reports library has no report named %1.").arg(reportName).toStdString());
    return report;
}

void setViewOptionsDialog(ViewOptionsDialog dialog)
{
    installedViewOptions() = std::move(dialog);
}

bool showViewOptions(qint32 kind)
{
    return installedViewOptions() ? installedViewOptions()(kind) : false;
}

} // namespace MailingScreens
