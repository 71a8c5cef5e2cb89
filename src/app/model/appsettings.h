#pragma once

#include "platform/modelapi.h"
#include "platform/settings.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// The program's readers of the settings store, each with the default it passes and the conversion
// it applies. The number readers throw Settings::ConversionError on a value that is not a number.
namespace AppSettings {

// Drops one trailing "\" or "/" (only one) from a folder text.
QString withoutTrailingSeparator(const QString &folder);

// "Options/DataPath" as start-up and the data-folder property read it: empty when unset, one
// trailing separator dropped.
QString dataFolder();

// "Options/Show Tips at Startup", default 1: greater than 0 shows the tip of the day.
qint32 showTipsAtStartup();
// "Options/Prompt for Backup", default 1: 1 or more offers a backup when the program closes.
qint32 promptForBackup();
// "Options/HidePastEvents", default no (event lists, pickers and the view options dialog).
bool hidePastEvents();
// "Options/SortEvents", default 0: non-zero sorts events by name first.
qint32 sortEvents();
// "Options/GroupEvents" as the event lists read it: default no.
bool groupEvents();
// "Options/GroupEvents" as the view options dialog reads it: default yes.
bool groupEventsInDialog();
// "Options/HidePastHolidays", default no.
bool hidePastHolidays();
// "Options/SortHolidays", default 0.
qint32 sortHolidays();
// "Backup and Restore/Last Backup" with the default the caller passes.
QString lastBackup(const QString &defaultPath);
// "Tasks/DateFrom" with the default the caller passes; "Tasks/DateTo", default empty.
QString tasksDateFrom(const QString &defaultText);
QString tasksDateTo();

} // namespace AppSettings

KELVORA_MODEL_API_END
