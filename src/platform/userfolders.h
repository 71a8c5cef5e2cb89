#pragma once

#include <QString>

// The user's documents folder, made when missing; the home folder when there is none. Exports
// propose their files there.
QString documentsFolder();

// A file name as a save dialog gives it, with the extension added when the name has none
// ("guest-list" becomes "guest-list.pdf"); an empty name (Cancel) stays empty.
QString withExtension(const QString &path, const QString &extension);
