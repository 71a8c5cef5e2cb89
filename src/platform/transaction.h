#pragma once

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/modelapi.h"

KELVORA_MODEL_API_BEGIN

// A transaction on a connection that rolls back unless committed: work that throws half-way leaves
// nothing behind.
//
//     Transaction transaction(c);
//     c.execute(...);
//     c.execute(...);
//     transaction.commit();
class Transaction
{
public:
    explicit Transaction(Connection &connection) : m_connection(connection) { m_connection.beginTrans(); }
    ~Transaction()
    {
        if (m_done)
            return;
        try {
            m_connection.rollbackTrans();
        } catch (const DbError &) {
            // the failure that stopped the work is the one to report; closing the connection rolls
            // back what is left
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_connection.commitTrans();
        m_done = true;
    }

private:
    Connection &m_connection;
    bool m_done = false;
};

KELVORA_MODEL_API_END
