#pragma once

#include "platform/modelapi.h"

#include <QString>
#include <QStringList>

KELVORA_MODEL_API_BEGIN

// The user's documents folder, made when missing; the home folder when there is none. Exports
// propose their files there.
QString documentsFolder();

// A file name as a save dialog gives it, with the extension added unless the name ends with it or
// with one of the other extensions of its kind, letter case aside ("guest-list" and "list.v2"
// become "guest-list.pdf" and "list.v2.pdf"; "a.PDF" stays); an empty name (Cancel) stays empty.
QString withExtension(const QString &path, const QString &extension, const QStringList &alsoTaken = {});

KELVORA_MODEL_API_END
