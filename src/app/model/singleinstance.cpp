#include "app/model/singleinstance.h"

#include "app/model/programend.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");
// What the running instance looks for, the line's end not needed.
const QByteArray activateWord = activateRequest.trimmed();

// More than a request ever holds: a client that sends this much without one is not a start of ours.
constexpr qint64 longestRequest = 256;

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
    // A socket left by an instance that did not end cleanly is ours to replace: we hold the lock.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // Only this user may reach the socket; Qt makes it with these permissions before it is named.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qWarning("Kelvora: cannot listen for other starts at %s: %s", qPrintable(m_socketPath),
                 qPrintable(m_server->errorString()));
        closeServer();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPending);
}

// Each client is read as its bytes arrive, so a slow or silent one never holds up the window.
void SingleInstance::acceptPending()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readRequest(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        readRequest(client);
    }
}

// Acts on a client's request once it is whole and lets the client go; one that sends more than a
// request without making one is let go unanswered.
void SingleInstance::readRequest(QLocalSocket *client)
{
    const QByteArray received = client->peek(longestRequest);
    if (received.contains(activateWord)) {
        client->disconnect(this);
        client->abort();
        emit activationRequested();
    } else if (received.size() >= longestRequest) {
        client->disconnect(this);
        client->abort();
    }
}

void SingleInstance::closeServer()
{
    // Closing removes the socket file.
    delete m_server;
    m_server = nullptr;
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    // The running instance may hold the lock a moment before it listens: try until the deadline.
    // This start has no window yet, so waiting here holds up nothing the user sees.
    QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath, QIODevice::WriteOnly);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))
            && socket.write(activateRequest) == activateRequest.size()
            && socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.disconnectFromServer();
            return true;
        }
        socket.abort();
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
