#pragma once

#include <QString>

// The per-user settings store of the program (application "Kelvora"): text values by section and key.
namespace Settings {

QString text(const QString &section, const QString &key, const QString &defaultValue);
void setText(const QString &section, const QString &key, const QString &value);

// Tests keep their settings in a file of their own; an empty path restores the user's store.
void useStoreFile(const QString &iniFile);

} // namespace Settings
