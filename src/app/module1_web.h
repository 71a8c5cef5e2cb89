#pragma once

#include "widgets/screensapi.h"

#include <QString>

KELVORA_SCREENS_API_BEGIN

namespace Module1 {

// Opens the web address, exactly as typed, in the desktop's browser. Reports "Could not find
// associated Browser" when the desktop has none and "Web Page not Opened" when it failed.
void OpenWebPage(const QString &address);
// The "Could not find associated Browser" message (title "Browser Not Found").
void ReportNoBrowser();

} // namespace Module1

KELVORA_SCREENS_API_END
