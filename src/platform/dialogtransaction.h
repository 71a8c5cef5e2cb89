#pragma once

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/modelapi.h"

KELVORA_MODEL_API_BEGIN

// A transaction as long as a dialog: begun on the caller's connection when the dialog opens,
// committed by OK, rolled back by Cancel, and rolled back when the dialog goes without either.
// A commit or rollback that fails throws and leaves the transaction open, so that the user may try
// again; begin starts a new one once the last has ended, and is refused while one is open.
//
//     m_transaction.begin(connection);       // the dialog opens
//     ...                                     // the user's edits, on the same connection
//     m_transaction.commit();                 // OK (Cancel: rollback)
class DialogTransaction
{
public:
    DialogTransaction() = default;
    ~DialogTransaction() { abandon(); }
    DialogTransaction(const DialogTransaction &) = delete;
    DialogTransaction &operator=(const DialogTransaction &) = delete;

    void begin(Connection &connection)
    {
        if (m_connection)
            throw DbError(DbError::Kind::General,
                          QStringLiteral("This window's changes are already being kept for OK or Cancel; "
                                         "close it and open it again."));
        connection.beginTrans();
        m_connection = &connection;
    }

    void commit() { end(true); }
    void rollback() { end(false); }

    // Rolls back what is still open, a failure unreported, and lets go of the connection: for a
    // dialog that goes, or that closes its own connection next (which rolls back what is left).
    void abandon() noexcept
    {
        if (!m_connection)
            return;
        try {
            m_connection->rollbackTrans();
        } catch (const DbError &) {
            // the connection rolls back what is left when it closes
        }
        m_connection = nullptr;
    }

    bool isOpen() const { return m_connection != nullptr; }

private:
    void end(bool commit)
    {
        if (!m_connection)
            return;
        if (commit)
            m_connection->commitTrans();
        else
            m_connection->rollbackTrans();
        m_connection = nullptr;
    }

    Connection *m_connection = nullptr;
};

KELVORA_MODEL_API_END
