#pragma once

#include <QtGlobal>

#include <functional>

// Registers the envelopes screen (frmEnvelopes) and the labels screen (frmLabels) with the main
// window.
void registerMailingScreens();

// What the two screens reach outside themselves besides the report maker: the view options dialog.
namespace MailingScreens {

// The view options dialog for a kind of list (1 holiday-card lists, 2 events): true when the user
// confirmed it (the options are then saved). Until one is installed, the Options link does nothing.
using ViewOptionsDialog = std::function<bool(qint32 kind)>;
void setViewOptionsDialog(ViewOptionsDialog dialog);
bool showViewOptions(qint32 kind);

} // namespace MailingScreens
