#pragma once

#include "platform/modelapi.h"

#include <QLockFile>
#include <QObject>
#include <QString>

KELVORA_MODEL_API_BEGIN

class QLocalServer;
class QLocalSocket;

// Keeps the program to one running instance per user. The running instance holds a lock file and
// listens on a local socket; a later start finds the lock taken, asks the running
// instance over the socket to bring its main window to the front, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // folder: where the lock file and the socket live; name: what both are called after.
    explicit SingleInstance(const QString &folder = defaultFolder(), const QString &name = QStringLiteral("Kelvora"),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the instance lock (a lock left by a program that no longer runs is taken over). True
    // when this process is now the running instance; it then listens for activation requests.
    bool acquire();
    // Whether this process holds the instance lock. Only the holder may compact or replace the
    // database file.
    bool isPrimary() const { return m_primary; }
    // Asks the running instance to bring its main window to the front. True when it was reached.
    bool activateRunning(int timeoutMs = 1000);

    // The user's runtime folder (else the temporary folder).
    static QString defaultFolder();

signals:
    // Another start asked this instance to bring its main window to the front.
    void activationRequested();

private:
    bool takeOverHalfWrittenLock();
    void listen();
    void acceptPending();
    void readRequest(QLocalSocket *client);
    void closeServer();

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};

namespace Module1 {
// Called at start-up when another instance holds the lock: asks it to bring its main window to the
// front and ends this program. Returns only when that instance could not be reached (the start then
// goes on, without the instance lock), or when a test's ending handler returned (then true).
bool ActivatePrevInstance(SingleInstance &instance);
} // namespace Module1

KELVORA_MODEL_API_END
