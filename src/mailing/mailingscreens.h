#pragma once

#include "widgets/screensapi.h"

#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>

KELVORA_SCREENS_API_BEGIN

class CurrentContext;

// Registers the envelopes screen (frmEnvelopes) and the labels screen (frmLabels) with the main
// window.
void registerMailingScreens();

// What the envelopes, labels and stationery screens reach outside themselves besides the report
// maker: the running program's context, the main window's tools and the message of an error.
namespace MailingScreens {

// The running program's context; throws when the main window is not loaded.
CurrentContext &context();
// Enables or disables a tool of the main window's tool bar (nothing without a main window).
void setTool(const char *tool, bool enabled);
// Tells the user of an error that a command met.
void reportUnexpected(const std::exception &error, const QString &prefix = QStringLiteral("An unexpected error has occurred: "));
// Runs the handler of a user's choice; a failure is reported and the screen stays usable.
void guarded(const std::function<void()> &handler);

} // namespace MailingScreens

KELVORA_SCREENS_API_END
