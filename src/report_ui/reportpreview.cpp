/*
 * Makes a report by name, sets its properties and holds it while a modal preview window shows it.
 */
#include "report_ui/reportpreview.h"

#include "report_ui/frmpreview.h"
#include "report_ui/model/reportmaker.h"
#include "reportdoc/reportinterface.h"

#include <stdexcept>

namespace ReportPreview {

void show(const QString &reportName, const Properties &properties, QWidget *parent)
{
    std::unique_ptr<IReportObject> report = ReportMaker::newReport(reportName);
    for (const auto &property : properties) {
        if (!report->setProperty(property.first, property.second))
            throw std::runtime_error(
                QStringLiteral("The report %1 has no property %2.").arg(reportName, property.first).toStdString());
    }
    // Declared after report, so the window is destroyed before the report that it was given to
    // run.
    frmPreview preview(parent);
    preview.RunReport(*report, 0);
    preview.exec();
}

} // namespace ReportPreview
