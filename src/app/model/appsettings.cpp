/*
 * Turns stored settings into typed values by passing a key and a default to the Settings readers,
 * keeping nothing between calls.
 */
#include "app/model/appsettings.h"

namespace AppSettings {

using namespace Settings;

QString withoutTrailingSeparator(const QString &folder)
{
    // An empty text ends with neither sign, so an unset data path stays empty.
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder.left(folder.size() - 1);
    return folder;
}

QString dataFolder()
{
    return withoutTrailingSeparator(text(Keys::dataPath, QString()));
}

qint32 showTipsAtStartup()
{
    return wholeNumber(Keys::showTipsAtStartup, 1);
}

qint32 promptForBackup()
{
    return wholeNumber(Keys::promptForBackup, 1);
}

bool hidePastEvents()
{
    return yesNo(Keys::hidePastEvents, false);
}

qint32 sortEvents()
{
    return wholeNumber(Keys::sortEvents, 0);
}

bool groupEvents()
{
    return yesNo(Keys::groupEvents, false);
}

// Shares its key with groupEvents() and differs in the default alone: until the key is stored,
// this gives true and the event lists get false.
bool groupEventsInDialog()
{
    return yesNo(Keys::groupEvents, true);
}

bool hidePastHolidays()
{
    return yesNo(Keys::hidePastHolidays, false);
}

qint32 sortHolidays()
{
    return wholeNumber(Keys::sortHolidays, 0);
}

QString lastBackup(const QString &defaultPath)
{
    return text(Keys::lastBackup, defaultPath);
}

QString tasksDateFrom(const QString &defaultText)
{
    return text(Keys::tasksDateFrom, defaultText);
}

QString tasksDateTo()
{
    return text(Keys::tasksDateTo, QString());
}

} // namespace AppSettings
