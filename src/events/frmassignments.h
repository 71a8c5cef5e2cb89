#pragma once

#include "events/guestlists.h"
#include "platform/dialogtransaction.h"
#include "widgets/screensapi.h"

#include <QDialog>

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Candle Lighting Assignments", "Aliyah Assignments" or "Roles / Honors Assignments": the honour
// list of a party and the guests who hold each entry. Everything one opening writes lies in one
// transaction on the dialog's own connection: OK commits it, Cancel, Esc and the close box roll it
// back. A failed action is undone alone, reported, and the dialog stays open.
class frmAssignments : public QDialog
{
    Q_OBJECT
public:
    frmAssignments(qint32 partyId, Assignments::Mode mode, qint32 eventTypeId, QWidget *parent = nullptr);
    ~frmAssignments() override;

    // Shows a fresh dialog modally for the party (AssignWhat 1 candles, 2 aliyot, 4 roles of the
    // current event type); True when it closes, after OK and Cancel alike.
    static bool Display(qint32 PartyID, qint32 AssignWhat);

    // Display's work before the modal loop: the transaction, the filter kinds, the captions and the
    // lists. False when the dialog cannot open (the failure has been reported).
    bool load();

    qint32 currentItem() const { return m_currentItem; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void makeCompact();
    void fillItems();
    void loadGuestLists();
    void fillList(QListWidget *list, const QList<Assignments::Entry> &entries);
    void updateButtons();
    bool flushTexts();
    // Reports a failure of the dialog's work. One that ended the transaction undid the changes
    // made so far: the lists are then read again, once the failed step has unwound.
    void reportFailure(const DbError &error);
    void itemChosen(int index);
    void filterKindChosen();
    void filterValueChosen();
    void addItem();
    void deleteItem();
    void assignGuest();
    void removeGuest();
    void moveEntry(QListWidget *from, QListWidget *to);
    // The GuestIDs of the list's rows, row for row.
    QList<qint32> &idsOf(QListWidget *list);

    qint32 m_partyId;
    Assignments::Mode m_mode;
    qint32 m_eventTypeId;
    qint32 m_currentItem = 0;
    bool m_loading = false;
    bool m_songChanged = false;
    bool m_notesChanged = false;
    bool m_settingTexts = false;
    std::unique_ptr<CDBConnection> m_db;
    std::unique_ptr<Assignments::Assigner> m_assigner; // on m_db, gone before it
    DialogTransaction m_transaction;                    // on m_db, gone before it

    GuestFilter m_filter;
    QLabel *lblItemNo;
    QComboBox *cboAssignTo;
    QPushButton *cmdItem[2];
    QLabel *lblAssigned;
    QListWidget *lstNotAssigned;
    QPushButton *cmdAssign[2];
    QLabel *lblItemInfo;
    QLineEdit *txtSong;
    QLabel *lblGuestsAssigned;
    QListWidget *lstAssigned;
    QList<qint32> m_notAssignedIds;
    QList<qint32> m_assignedIds;
    QLabel *lblNotes;
    QPlainTextEdit *txtNotes;
    QPushButton *cmdButtons[2];
};

KELVORA_SCREENS_API_END
