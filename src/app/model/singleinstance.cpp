#include "app/model/singleinstance.h"

#include "app/model/programend.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");

// The socket address of a path; false when the path is too long for one.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Reads what one client sent, waiting a moment for it.
QByteArray readRequest(int fd)
{
    QByteArray received;
    char buffer[64];
    QDeadlineTimer deadline(500);
    while (received.size() < 256 && !deadline.hasExpired()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
        if (received.contains('\n'))
            break;
    }
    return received;
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, const QString &name, QObject *parent)
    : QObject(parent), m_socketPath(QDir(folder).filePath(name + QStringLiteral(".socket"))),
      m_lock(QDir(folder).filePath(name + QStringLiteral(".lock")))
{
    // A running instance keeps its lock however long it runs; only a lock whose program has
    // ended is stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    closeServer();
    if (m_primary)
        m_lock.unlock();
}

QString SingleInstance::defaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

bool SingleInstance::acquire()
{
    if (m_primary)
        return true;
    if (!m_lock.tryLock(0) && !takeOverHalfWrittenLock())
        return false;
    m_primary = true;
    listen();
    return true;
}

// A start killed between creating its lock file and writing its process id into it leaves a file
// whose owner cannot be read, and such a file never counts as stale: every later start would find
// the program "running". A running holder keeps a native lock on the file, so the file is removed
// only when no process holds it.
bool SingleInstance::takeOverHalfWrittenLock()
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.error() != QLockFile::LockFailedError || m_lock.getLockInfo(&pid, &host, &application))
        return false;
    return m_lock.removeStaleLockFile() && m_lock.tryLock(0);
}

void SingleInstance::listen()
{
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address)) {
        qWarning("Kelvora: the path %s is too long for a socket", qPrintable(m_socketPath));
        return;
    }
    // A socket left by an instance that did not end cleanly is ours to replace: we hold the lock.
    ::unlink(address.sun_path);
    m_serverFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_serverFd < 0
        || ::bind(m_serverFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(m_serverFd, 8) != 0) {
        qWarning("Kelvora: cannot listen for other starts at %s: %s", qPrintable(m_socketPath), std::strerror(errno));
        closeServer();
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(m_serverFd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
}

void SingleInstance::acceptPending()
{
    for (;;) {
        const int client = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const QByteArray request = readRequest(client);
        ::close(client);
        if (request.contains(activateRequest.trimmed()))
            emit activationRequested();
    }
}

void SingleInstance::closeServer()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_serverFd >= 0) {
        ::close(m_serverFd);
        m_serverFd = -1;
        QFile::remove(m_socketPath);
    }
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address))
        return false;
    // The running instance may hold the lock a moment before it listens: try until the deadline.
    QDeadlineTimer deadline(timeoutMs);
    do {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        bool sent = false;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            sent = ::send(fd, activateRequest.constData(), size_t(activateRequest.size()), MSG_NOSIGNAL)
                   == ssize_t(activateRequest.size());
        ::close(fd);
        if (sent)
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

namespace Module1 {

bool ActivatePrevInstance(SingleInstance &instance)
{
    if (!instance.activateRunning())
        return false;
    ProgramEnd::now(0);
    return true;
}

} // namespace Module1
