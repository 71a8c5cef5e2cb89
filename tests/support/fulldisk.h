#pragma once

#include <QString>

// A disk that fills up: while an object lives, SQLite writes to files whose path contains a given
// part (".part": the work files of backups and restores) fail as on a full disk once a few
// kilobytes have been written to them. Every handle opened meanwhile is affected, the program's
// own and those of the code under test. Whole files written beside another and put in its place
// (the settings store) run out of room the same way.
class FullDisk
{
public:
    explicit FullDisk(const QString &pathPart = QStringLiteral(".part"), qint64 roomBytes = 8192);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Whether a write was refused.
    bool refused() const;
    // From now on the watched files take roomLeft more bytes; every write beyond fails, until
    // makeRoom().
    void fill(qint64 roomLeft = 0);
    // From now on every write fits.
    void makeRoom();
};
