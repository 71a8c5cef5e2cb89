#pragma once

#include "app/childscreen.h"
#include "widgets/screensapi.h"

#include <QHash>

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class QKeyEvent;
class QTreeWidgetItem;
class SeatingController;
class SeatingTreeWidget;
class TablesGridModel;
class TablesGridDelegate;

// Supplies the table assignment screen to the main window (called by registerInvitationScreens).
void registerTablesAssignScreen();

// The table assignment screen: the chosen event's tables as a grid with totals, its unseated guests
// by household in one tree and its tables with their seats in another. Guests are seated, moved and
// unseated by dragging between the trees; names and seat counts are edited in the grid; the seating
// is saved when another event is chosen and when the screen closes. The seating controller holds the
// model and every rule; the screen shows its contents and turns widget events into its calls.
class frmTablesAssign : public ChildScreen
{
    Q_OBJECT
public:
    explicit frmTablesAssign(QWidget *parent = nullptr);
    ~frmTablesAssign() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    void AddTable();
    void DeleteTable();

    SeatingController &controller() const { return *m_controller; }
    QTreeWidget *tree(int index) const;
    QTableView *grid() const { return vsfTables; }
    // The tree's item of a node key, or nullptr.
    QTreeWidgetItem *treeItem(int index, const QString &key) const;

    // The widgets shown again from the controller (after each of its calls).
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SeatingTreeWidget;
    friend class TablesGridDelegate;

// Supplies the table assignment screen to the main window (called by registerInvitationScreens).
void registerTablesAssignScreen();

    void buildUi();
    void cboParties_Click();
    void cboHighlight_Click();
    void lblViewOptions_Click();
    void LoadParty(qint32 partyId);
    void showNoParty();
    void syncTree(int index);
    // Marks the drop target of a drag under way in the tree (the controller's drop highlight).
    void showDropHighlight(int index);
    void syncGrid();
    void syncHighlightList();
    void syncTotals();
    void selectPickerParty(qint32 partyId);
    void onGridRowChanged(int row);
    void onNodeClicked(int index, QTreeWidgetItem *item);
    // Seats, moves or unseats by the key pressed in the tree; false when the key is not one of these.
    bool seatByKey(int index, const QKeyEvent &key);
    // The unseated tree's households and guests in the order shown.
    QStringList guestsToSeat() const;
    // After a guest or household was seated by key, the focus on the next guest to seat (after it,
    // else before it), else on the seat just filled.
    void focusAfterSeating(const QStringList &guestsBefore, const QString &seated);
    // The open cell editor's text applied as an edit; false when refused (the editor stays).
    bool commitOpenEditor();
    // Applies an edited cell through the controller; on a refusal the editor opens again with the text.
    void applyCellEdit(int row, int column, const QString &text);

    QComboBox *cboParties = nullptr;
    QComboBox *cboHighlight = nullptr;
    QLabel *lblViewOptions = nullptr;
    QLineEdit *txtNumGuests = nullptr;
    QLineEdit *txtNumTables = nullptr;
    QLineEdit *txtNumSeats = nullptr;
    QLineEdit *txtNumAvailableSeats = nullptr;
    QTableView *vsfTables = nullptr;
    SeatingTreeWidget *tvwGuests[2] = {nullptr, nullptr};
    TablesGridModel *m_gridModel = nullptr;
    TablesGridDelegate *m_delegate = nullptr;
    QHash<QString, QTreeWidgetItem *> m_items[2];
    std::unique_ptr<CDBConnection> m_db;
    std::unique_ptr<SeatingController> m_controller;
    qint32 m_currentParty = 0;
    bool m_syncing = false;
    bool m_loaded = false;
};

KELVORA_SCREENS_API_END
