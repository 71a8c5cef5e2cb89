#pragma once

#include "platform/dialogtransaction.h"
#include "widgets/screensapi.h"

#include <QDialog>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class DbError;
class EventGridView;

// A dialog of the events screen that edits one party's rows in a grid, inside a transaction on the
// caller's connection. OK commits it; Cancel, Esc and the close box roll it back, asking first when
// the rows were changed. A failure is reported and leaves the dialog as it was.
class PartyGridDialog : public QDialog
{
    Q_OBJECT
public:
    ~PartyGridDialog() override;

    bool isChanged() const { return m_changed; }

    // Cancel (also Esc and the close box).
    void reject() override;

protected:
    explicit PartyGridDialog(QWidget *parent);

    // The dialog's grid, named and set up for editing one cell at a time; rowSelector is the width of
    // its row headers.
    EventGridView *makeGrid(const QString &objectName, int rowSelector);
    EventGridView *grid() const { return m_grid; }
    Connection &connection() const { return *m_connection; }

    // Begins the transaction on the connection and reads the rows inside it; false when either
    // failed (reported, nothing is left open).
    bool beginEditing(Connection &connection, const std::function<void()> &readRows);
    void markChanged() { m_changed = true; }
    // Commits and closes the dialog; a failed commit is reported and the dialog stays open.
    void commitAndClose();
    // Reports a failure of the dialog's work. One that ended the transaction undid the changes made
    // so far: the rows are read again, once the failed edit has unwound, so that the grid shows
    // what OK would store.
    void reportFailure(const DbError &error);
    // Reads the grid's rows again inside the transaction.
    virtual void readRowsAgain() = 0;

private:
    // Ends the transaction; false when that failed (reported, the transaction stays open).
    bool finishTransaction(bool commit);

    Connection *m_connection = nullptr;
    EventGridView *m_grid = nullptr;
    DialogTransaction m_transaction;
    bool m_changed = false;
};

KELVORA_SCREENS_API_END
