/*
 * Gets report objects by name, from the installed maker if there is one, otherwise from a library
 * factory created anew for that call. Both ways end in the same null check, so a returned report
 * is never null.
 */
#include "report_ui/model/reportmaker.h"

#include "reportdoc/reportinterface.h"
#include "reportdoc/reportslibrary.h"

#include <stdexcept>

namespace {

ReportMaker::Maker &installedReportMaker()
{
    // Built on first use, so install works even during another file's static initialisation.
    static ReportMaker::Maker maker;
    return maker;
}

} // namespace

namespace ReportMaker {

void install(Maker maker)
{
    installedReportMaker() = std::move(maker);
}

std::unique_ptr<IReportObject> newReport(const QString &reportName)
{
    std::unique_ptr<IReportObject> report;
    if (installedReportMaker()) {
        report = installedReportMaker()(reportName);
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

} // namespace ReportMaker
