/*
 * Test doubles for what a utilities test would otherwise take from the machine: free disk space,
 * the program's end, prompts and number formats. Building a UtilitiesFixture installs its disk and
 * end recorder through static calls, and destroying it uninstalls them, so two fixtures must not
 * overlap. A test sets the fakes first, runs the code, then reads what they recorded.
 */
#pragma once

#include "app/model/module1_shell.h"
#include "app/model/programend.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/shell.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <optional>

// A disk whose free space the test sets (nullopt: it cannot be read).
class FakeDiskSpace final : public DiskSpaceSource
{
public:
    FakeDiskSpace() { DiskSpaceSource::install(this); }
    ~FakeDiskSpace() override { DiskSpaceSource::install(nullptr); }
    std::optional<qint64> freeBytes(const QString &path) override
    {
        asked << path;
        return bytes;
    }
    QString diskName(const QString &) override { return QStringLiteral("/media/backup"); }
    // Cast before the shift, since a 32-bit int cannot be shifted by 40 places.
    std::optional<qint64> bytes = qint64(1) << 40; // a terabyte
    QStringList asked;
};

// Records requests to end the program.
struct EndRecorder
{
    EndRecorder()
    {
        // The handler holds this pointer, so the recorder must not be copied or moved while
        // installed.
        ProgramEnd::install([this](int code) { codes << code; });
    }
    ~EndRecorder() { ProgramEnd::install({}); }
    QList<int> codes;
};

// A fresh database, settings and clock, scripted prompts, a fake disk, US number formats.
struct UtilitiesFixture
{
    UtilitiesFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UtilitiesFixture() { QLocale::setDefault(QLocale::system()); }

    QString path(const QString &name) const { return database.folder() + QLatin1Char('/') + name; }

    TestDatabase database;
    ScriptedPrompts prompts;
    FakeDiskSpace disk;
    EndRecorder end;
};

// A file that cannot be opened gives an empty array, an empty file a 32-byte digest, so two
// missing files compare equal.
inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A file that cannot be opened reads the same as an empty one.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
