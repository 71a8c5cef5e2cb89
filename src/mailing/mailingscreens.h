#pragma once

#include <QString>

#include <functional>
#include <memory>

class IReportObject;

// Registers the envelopes screen (frmEnvelopes) and the labels screen (frmLabels) with the main
// window.
void registerMailingScreens();

// What the two screens reach outside themselves: the label report and the view options dialog.
namespace MailingScreens {

// Makes a report object by name. Unless one is installed, the reports library beside the program.
using ReportMaker = std::function<std::unique_ptr<IReportObject>(const QString &reportName)>;
void setReportMaker(ReportMaker maker); // an empty maker restores the library
// The report of that name; throws std::runtime_error with the reason when there is none.
std::unique_ptr<IReportObject> newReport(const QString &reportName);

// The view options dialog for a kind of list (1 holiday-card lists, 2 events): true when the user
// confirmed it (the options are then saved). Until one is installed, the Options link does nothing.
using ViewOptionsDialog = std::function<bool(qint32 kind)>;
void setViewOptionsDialog(ViewOptionsDialog dialog);
bool showViewOptions(qint32 kind);

} // namespace MailingScreens
