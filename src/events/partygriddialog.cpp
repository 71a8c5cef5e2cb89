/*
 * Runs the life of a grid dialog around one database transaction. beginEditing() opens it and has
 * the rows read inside it, the derived dialog marks changes as they happen, and commitAndClose()
 * or reject() ends it. The dialog closes only when the transaction has really ended; otherwise the
 * failure is shown and it stays open.
 */
#include "events/partygriddialog.h"

#include "events/model/eventerrors.h"
#include "events/eventgridview.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"

#include <QHeaderView>
#include <QTimer>

PartyGridDialog::PartyGridDialog(QWidget *parent) : QDialog(parent)
{
}

PartyGridDialog::~PartyGridDialog()
{
    // An open cell editor would store its text while the dialog's children go, after the rollback
    // of the dialog's transaction and with the dialog's own members gone: it is closed unstored first.
    if (m_grid)
        m_grid->discardOpenEditor();
}

EventGridView *PartyGridDialog::makeGrid(const QString &objectName, int rowSelector)
{
    // The dialog is the parent and so deletes the grid. The pointer stays null until this is
    // called, which is why other methods test it.
    m_grid = new EventGridView(this);
    m_grid->setObjectName(objectName);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->verticalHeader()->setFixedWidth(rowSelector);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return m_grid;
}

bool PartyGridDialog::beginEditing(Connection &connection, const std::function<void()> &readRows)
{
    m_connection = &connection;
    m_changed = false;
    // Two separate try blocks: when begin fails there is nothing to roll back, whereas a failed
    // read leaves a transaction open that must be ended here.
    try {
        m_transaction.begin(connection);
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::notice(error));
        return false;
    }
    try {
        readRows();
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::notice(error));
        finishTransaction(false);
        return false;
    }
    return true;
}

void PartyGridDialog::commitAndClose()
{
    if (finishTransaction(true))
        done(Accepted);
}

void PartyGridDialog::reject()
{
    // Storing the open editor comes first, since that edit may be the one that sets m_changed;
    // asked earlier, the question could be skipped and the typed text lost silently.
    if (m_grid)
        m_grid->storeOpenEditor();
    if (m_changed
        && !Notices::askYesNo(QStringLiteral("You have made changes.  Are you sure that you want to cancel and "
                                             "lose the changes that you have made?")))
        return; // the dialog stays open with its transaction
    if (finishTransaction(false))
        done(Rejected);
}

bool PartyGridDialog::finishTransaction(bool commit)
{
    try {
        if (commit)
            m_transaction.commit();
        else
            m_transaction.rollback();
    } catch (const DbError &error) {
        reportFailure(error);
        return false;
    }
    return true;
}

void PartyGridDialog::reportFailure(const DbError &error)
{
    Notices::tellFailure(EventErrors::notice(error));
    // A failure that left the transaction alive undid no earlier edits, so the rows shown are
    // still right.
    if (!error.endedTransaction())
        return;
    // A delay of 0 runs this from the event loop, after the current call has returned. With the
    // dialog as context it is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_grid)
            m_grid->discardOpenEditor();
        // Caught here because an exception must not escape into Qt's event loop. A second failure
        // is only shown, not retried.
        try {
            readRowsAgain();
        } catch (const DbError &again) {
            Notices::tellFailure(EventErrors::notice(again));
        }
    });
}
