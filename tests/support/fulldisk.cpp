/*
 * Puts a wrapper round SQLite's default file layer that counts the bytes written to files whose
 * path contains a given part, and answers SQLITE_FULL once a write would pass the room allowed.
 * The constructor registers the wrapper as the default, so handles opened from then on go through
 * it, and the destructor makes the real layer the default again. The file methods and the members
 * of FullDisk share one state for the whole process. Each change of the room is also passed to
 * FileSwap, which has its own limit for files SQLite does not write.
 */
#include "support/fulldisk.h"

#include "platform/fileswap.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace {

struct FullDiskState
{
    sqlite3_vfs *real = nullptr;
    sqlite3_vfs vfs{};
    QByteArray pathPart;
    // One room for all watched files together, not one for each.
    qint64 room = 0;
    // Bytes sent, not file sizes: a page written twice counts twice.
    qint64 written = 0;
    bool refused = false;
};

FullDiskState &fullDisk()
{
    static FullDiskState state;
    return state;
}

// Our file: the real one follows it in the same allocation.
struct FullDiskFile
{
    // Must stay the first member: SQLite knows the file by a pointer to this base, and
    // fullDiskFile() casts it back.
    sqlite3_file base;
    bool watched;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

FullDiskFile *fullDiskFile(sqlite3_file *file)
{
    return reinterpret_cast<FullDiskFile *>(file);
}

int fullDiskClose(sqlite3_file *f)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xClose(real);
}
int fullDiskRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int fullDiskWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    FullDiskFile *file = fullDiskFile(f);
    if (file->watched) {
        FullDiskState &state = fullDisk();
        // With a room of 8192 and 4096 written, another 4096 still fits, and after that a single
        // byte is refused. A refused write adds nothing to the count, so a smaller one may still
        // go through.
        if (state.written + amount > state.room) {
            state.refused = true;
            return SQLITE_FULL;
        }
        state.written += amount;
    }
    return file->real()->pMethods->xWrite(file->real(), buffer, amount, offset);
}
int fullDiskTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xTruncate(real, size);
}
int fullDiskSync(sqlite3_file *f, int flags)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xSync(real, flags);
}
int fullDiskFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xFileSize(real, size);
}
int fullDiskLock(sqlite3_file *f, int level)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xLock(real, level);
}
int fullDiskUnlock(sqlite3_file *f, int level)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xUnlock(real, level);
}
int fullDiskCheckReservedLock(sqlite3_file *f, int *result)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xCheckReservedLock(real, result);
}
int fullDiskFileControl(sqlite3_file *f, int op, void *argument)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xFileControl(real, op, argument);
}
int fullDiskSectorSize(sqlite3_file *f)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xSectorSize(real);
}
int fullDiskDeviceCharacteristics(sqlite3_file *f)
{
    sqlite3_file *real = fullDiskFile(f)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1 of the file methods: no shared memory or memory mapping, which the rollback journal
// the program uses does not need.
const sqlite3_io_methods fullDiskMethods = {
    1,
    fullDiskClose,
    fullDiskRead,
    fullDiskWrite,
    fullDiskTruncate,
    fullDiskSync,
    fullDiskFileSize,
    fullDiskLock,
    fullDiskUnlock,
    fullDiskCheckReservedLock,
    fullDiskFileControl,
    fullDiskSectorSize,
    fullDiskDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int fullDiskOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    FullDiskState &state = fullDisk();
    FullDiskFile *file = fullDiskFile(f);
    file->base.pMethods = nullptr;
    // Decided once, at the opening. SQLite passes a null name for temporary files, which are
    // therefore not watched.
    file->watched = name && std::strstr(name, state.pathPart.constData()) != nullptr;
    const int code = state.real->xOpen(state.real, name, file->real(), flags, outFlags);
    // SQLite calls xClose whenever the methods are set, even after a failed open, so they are set
    // here exactly when the real file has its own to forward to.
    if (file->real()->pMethods)
        file->base.pMethods = &fullDiskMethods;
    return code;
}

} // namespace

FullDisk::FullDisk(const QString &pathPart, qint64 roomBytes)
{
    FullDiskState &state = fullDisk();
    // Objects must not overlap in time: a second one would find the wrapper here instead of the
    // real layer.
    state.real = sqlite3_vfs_find(nullptr);
    state.vfs = *state.real;
    state.vfs.zName = "kelvora-test-full-disk";
    // SQLite allocates this many bytes for each file, enough for our part and the real file behind
    // it.
    state.vfs.szOsFile = int(sizeof(FullDiskFile)) + state.real->szOsFile;
    state.vfs.xOpen = fullDiskOpen;
    state.vfs.pNext = nullptr;
    state.pathPart = pathPart.toUtf8();
    state.room = roomBytes;
    state.written = 0;
    state.refused = false;
    sqlite3_vfs_register(&state.vfs, 1);
    FileSwap::limitRoomForTesting(state.pathPart, roomBytes);
}

FullDisk::~FullDisk()
{
    FullDiskState &state = fullDisk();
    sqlite3_vfs_unregister(&state.vfs);
    // Registering a layer that is already known only makes it the default.
    sqlite3_vfs_register(state.real, 1);
    FileSwap::limitRoomForTesting({}, 0);
}

bool FullDisk::refused() const
{
    return fullDisk().refused;
}

void FullDisk::fill(qint64 roomLeft)
{
    // The count is not reset, so the room is set relative to it: with 5000 written, fill(1000)
    // gives a room of 6000. A refusal noted before stays noted.
    fullDisk().room = fullDisk().written + roomLeft;
    FileSwap::limitRoomForTesting(fullDisk().pathPart, roomLeft);
}

void FullDisk::makeRoom()
{
    fullDisk().room = std::numeric_limits<qint64>::max();
    FileSwap::limitRoomForTesting(fullDisk().pathPart, std::numeric_limits<qint64>::max());
}
