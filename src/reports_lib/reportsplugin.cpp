/*
 * Each call hands its caller a fresh Report to own.
 */
#include "reports_lib/reportsplugin.h"

#include "reports_lib/report.h"

std::unique_ptr<IReportFactory> KelvoraReportsPlugin::createReport()
{
    return std::make_unique<Report>();
}
