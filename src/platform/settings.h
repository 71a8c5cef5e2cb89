#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

KELVORA_MODEL_API_BEGIN

// The per-user settings store of the program (application "Kelvora"): text values by section and
// key. Values are kept as text; the typed readers convert what they read and fail on a value that
// is not a number instead of reading it as 0.
namespace Settings {

// A section and key of the store.
struct Key
{
    const char *section;
    const char *name;
};

// Every key the program reads or writes.
namespace Keys {
inline constexpr Key dataPath{"Options", "DataPath"};
inline constexpr Key showTipsAtStartup{"Options", "Show Tips at Startup"};
inline constexpr Key promptForBackup{"Options", "Prompt for Backup"};
inline constexpr Key hidePastEvents{"Options", "HidePastEvents"};
inline constexpr Key sortEvents{"Options", "SortEvents"};
inline constexpr Key groupEvents{"Options", "GroupEvents"};
inline constexpr Key hidePastHolidays{"Options", "HidePastHolidays"};
inline constexpr Key sortHolidays{"Options", "SortHolidays"};
inline constexpr Key lastBackup{"Backup and Restore", "Last Backup"};
inline constexpr Key tasksDateFrom{"Tasks", "DateFrom"};
inline constexpr Key tasksDateTo{"Tasks", "DateTo"};
inline constexpr Key mainWindowPlace{"Main Window", "Place"};
inline constexpr Key mainWindowMaximized{"Main Window", "Maximized"};
} // namespace Keys

// A stored value that the reader cannot convert (the text is not a number, or the number does not
// fit a 32-bit whole number).
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {
    }
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

// What a save came to: stored, or the notice that says why not (the store then stays as it was).
struct Saved
{
    std::optional<Notice> failure;
    explicit operator bool() const { return !failure; }
};

// Every write is one complete save of the store: written beside it, forced to the disk, then put in
// its place. When that fails (a full disk, a read-only folder) the store stays as it was and the
// writer returns why; the caller shows it.
QString text(const QString &section, const QString &key, const QString &defaultValue);
Saved setText(const QString &section, const QString &key, const QString &value);

QString text(Key key, const QString &defaultValue);
Saved setText(Key key, const QString &value);
// Several values in one save: all are stored or none.
Saved setTexts(std::initializer_list<std::pair<Key, QString>> values);

// A whole number: the stored text (or the default when the key has no value) converted to a
// 32-bit whole number; a fraction rounds half to even. Throws ConversionError.
qint32 wholeNumber(Key key, qint32 defaultValue);
// Yes/no: "0" is no, any other number yes. Throws ConversionError.
bool yesNo(Key key, bool defaultValue);
// Written as "-1" or "0".
Saved setYesNo(Key key, bool value);
Saved setWholeNumber(Key key, qint32 value);
QString yesNoText(bool value);

// The conversions themselves, for values read elsewhere.
qint32 toWholeNumber(const QString &text);
bool toYesNo(const QString &text);

// Removes the files that saves broken off (the program killed while it wrote) left beside the
// store; each save does so too. Nothing is removed while another save runs.
void removeLeftOverSaves();

// Tests keep their settings in a file of their own; an empty path restores the user's store.
void useStoreFile(const QString &iniFile);

} // namespace Settings

KELVORA_MODEL_API_END
