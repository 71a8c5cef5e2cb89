#pragma once

#include "events/partygriddialog.h"
#include "widgets/screensapi.h"

#include <QString>

#include <utility>

KELVORA_SCREENS_API_BEGIN

class Connection;
class EventGridView;
class MenuItemsModel;
class QCheckBox;
class QToolButton;

// "Edit Menu for " + the party's name: the party's menu items and whether its guests must choose
// from them, edited inside a transaction on the caller's connection. OK stores the flag with the
// special rows and clears vanished choices, then commits, all or nothing; Cancel, Esc and the close
// box roll back, asking first when items were added, deleted or renamed.
class frmMenu : public PartyGridDialog
{
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);
    ~frmMenu() override;

    // Opens a fresh dialog modally; returns once it has closed. Reports nothing back: the callers
    // read again what they show.
    static void EditSelections(const QString &Party, qint32 PartyID, Connection &cnnDB);

    // EditSelections' work before the modal loop: reads the flag, begins the transaction and reads
    // the items. False when that failed (reported, nothing left open).
    bool load(const QString &Party, qint32 PartyID, Connection &cnnDB);

    MenuItemsModel &model() const { return *m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    void readRowsAgain() override;

private:
    void addClicked();
    void deleteClicked();
    void okClicked();
    void editorTyped(const QString &text);
    void openItemEditor(const QModelIndex &current);
    // Makes the row's item cell current with its editor open.
    void makeCurrent(int row);
    // The text of the open item editor, else of the current cell.
    QString editText() const;

    qint32 m_partyId = 0;
    bool m_changingRows = false; // the grid's current row moves with the rows: no editor opens
    std::pair<bool, bool> m_buttonsBeforeEdit{true, true}; // Add and OK when the open edit began
    MenuItemsModel *m_model = nullptr;
    QCheckBox *chkSelectionRequired = nullptr;
    EventGridView *vsfMenu = nullptr;
    QToolButton *cmdButtons[4] = {};
};

KELVORA_SCREENS_API_END
