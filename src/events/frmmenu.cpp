/*
 * Edits the menu items of a party in a grid, together with the flag that guests must select from
 * them. EditSelections loads the dialog on the caller's connection and runs it modally. load
 * starts the editing through beginEditing and builds the model; from then on a change of the
 * current cell opens the item editor, and typing enables or disables Add and OK. Changes to rows
 * run with m_changingRows set, which keeps editors shut while the grid is in between. OK writes
 * the flag on the same connection and ends with commitAndClose.
 */
#include "events/frmmenu.h"

#include "events/model/eventerrors.h"
#include "events/eventgridview.h"
#include "events/linecelldelegate.h"
#include "events/model/menuediting.h"
#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


frmMenu::frmMenu(QWidget *parent) : PartyGridDialog(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    chkSelectionRequired = new QCheckBox(QStringLiteral("&Guests are required to select from the list below"), this);
    chkSelectionRequired->setObjectName(QStringLiteral("chkSelectionRequired"));
    layout->addWidget(chkSelectionRequired);

    auto *body = new QHBoxLayout;
    vsfMenu = makeGrid(QStringLiteral("vsfMenu"), 16);
    vsfMenu->setMinimumSize(300, 220);
    vsfMenu->setAccessibleName(QStringLiteral("Menu Items")); // the list the box above speaks of
    // The item editor: at most what the column holds, and each keystroke told to the dialog.
    const auto setUpItemEditor = [this](QLineEdit *line, const QModelIndex &) {
        line->setObjectName(QStringLiteral("menuItemEditor"));
        // Taken as the editor opens, before typing can change the buttons; the closeEditor handler
        // below puts these two states back.
        m_buttonsBeforeEdit = {cmdButtons[0]->isEnabled(), cmdButtons[2]->isEnabled()};
        TextLimits::limitToColumn(line, QStringLiteral("Menu Item"), QStringLiteral("Menu"), QStringLiteral("MenuItem"));
        // With the line as context, the connection ends with the editor. textEdited reports typing
        // only, not the text that is filled in when the editor opens.
        connect(line, &QLineEdit::textEdited, line, [this](const QString &text) { editorTyped(text); });
    };
    auto *itemDelegate = new LineCellDelegate(setUpItemEditor, vsfMenu);
    vsfMenu->setItemDelegateForColumn(MenuItemsModel::MenuItem, itemDelegate);
    // An edit given up with Escape leaves Add and OK as they were before it began.
    connect(itemDelegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
        if (hint != QAbstractItemDelegate::RevertModelCache)
            return;
        cmdButtons[0]->setEnabled(m_buttonsBeforeEdit.first);
        cmdButtons[2]->setEnabled(m_buttonsBeforeEdit.second);
    });
    body->addWidget(vsfMenu, 1);

    auto *buttons = new QVBoxLayout;
    // The positions are used as numbers all through the class: 0 adds, 1 deletes, 2 is OK and 3 is
    // Cancel.
    const char *captions[4] = {"&Add", "&Delete", "&OK", "&Cancel"};
    const QStyle::StandardPixmap pictures[4] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon,
                                                QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton};
    for (int i = 0; i < 4; ++i) {
        cmdButtons[i] = new QToolButton(this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons(%1)").arg(i));
        cmdButtons[i]->setText(QString::fromLatin1(captions[i]));
        cmdButtons[i]->setIcon(style()->standardIcon(pictures[i]));
        cmdButtons[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        cmdButtons[i]->setMinimumWidth(72);
        buttons->addWidget(cmdButtons[i]);
    }
    buttons->addStretch(1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    connect(cmdButtons[0], &QToolButton::clicked, this, [this] { addClicked(); });
    connect(cmdButtons[1], &QToolButton::clicked, this, [this] { deleteClicked(); });
    connect(cmdButtons[2], &QToolButton::clicked, this, [this] { okClicked(); });
    connect(cmdButtons[3], &QToolButton::clicked, this, [this] { reject(); });
}

frmMenu::~frmMenu() = default;

// Returns when the dialog has closed, or at once when loading failed. The connection must stay
// open for that long, as the model works on it.
void frmMenu::EditSelections(const QString &Party, qint32 PartyID, Connection &cnnDB)
{
    frmMenu dialog(QApplication::activeWindow());
    if (!dialog.load(Party, PartyID, cnnDB))
        return;
    dialog.exec();
}

bool frmMenu::load(const QString &Party, qint32 PartyID, Connection &cnnDB)
{
    BusyCursor busy;
    m_partyId = PartyID;
    bool required = false;
    // Read before beginEditing, so a failure here returns with no editing begun.
    try {
        required = MenuEditing::selectionRequired(cnnDB, PartyID);
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::notice(error));
        return false;
    }
    const bool read = beginEditing(cnnDB, [this, &cnnDB, PartyID] {
        // Removing the former model first lets this run again without leaving two models behind.
        delete m_model;
        m_model = new MenuItemsModel(cnnDB, this);
        connect(m_model, &MenuItemsModel::textEdited, this, [this] { markChanged(); });
        connect(m_model, &MenuItemsModel::editFailed, this, [this](const DbError &error) { reportFailure(error); });
        m_model->load(PartyID);
    });
    if (!read)
        return false;
    chkSelectionRequired->setChecked(required);
    vsfMenu->setModel(m_model);
    vsfMenu->setColumnHidden(MenuItemsModel::PartyID, true);
    vsfMenu->setColumnHidden(MenuItemsModel::MenuID, true);
    // Connected after setModel, which gives the grid a new selection model; a connection made
    // earlier would belong to the old one.
    connect(vsfMenu->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { openItemEditor(current); });
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
    setWindowTitle(QStringLiteral("Edit Menu for ") + Party);
    return true;
}

// Reads the rows into the existing model, so the grid and its connections stay valid. Delete
// depends on the number of rows and is set again.
void frmMenu::readRowsAgain()
{
    m_model->load(m_partyId);
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
}

void frmMenu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a model there is no row to choose, as when the dialog is shown without load.
    if (!m_model)
        return;
    vsfMenu->setFocus();
    // The first item chosen, not in editing: a mistyped key must not type over it.
    if (m_model->rowCount() > 0) {
        // Setting the current cell emits currentChanged, which would open the editor; the flag
        // makes openItemEditor return, and is restored at the end of the block.
        const QScopedValueRollback<bool> changingRows(m_changingRows, true);
        vsfMenu->setCurrentIndex(m_model->index(0, MenuItemsModel::MenuItem));
    }
}

// Moves to the item of a row and opens its editor. The move does so through currentChanged, but no
// signal comes if the cell was current already, so a second attempt follows from the event loop.
void frmMenu::makeCurrent(int row)
{
    const QModelIndex cell = m_model->index(row, MenuItemsModel::MenuItem);
    vsfMenu->setCurrentIndex(cell);
    // Also when the row was current already; once the grid has settled after a change of its rows.
    QTimer::singleShot(0, this, [this, kept = QPersistentModelIndex(cell)] {
        if (kept.isValid() && vsfMenu->currentIndex() == kept)
            openItemEditor(kept);
    });
}

// Called from both the selection change and the timer of makeCurrent; the isEditing test keeps the
// second call from opening an editor twice.
void frmMenu::openItemEditor(const QModelIndex &current)
{
    if (!m_changingRows && current.isValid() && current.column() == MenuItemsModel::MenuItem && !vsfMenu->isEditing())
        vsfMenu->edit(current);
}

// Blanks count as empty: "  " disables Add and OK, while " a" enables them.
void frmMenu::editorTyped(const QString &text)
{
    const bool filled = !text.trimmed().isEmpty();
    cmdButtons[0]->setEnabled(filled);
    cmdButtons[2]->setEnabled(filled);
}

// Text being typed is not in the model yet, so an open editor is asked first. Without one the
// stored text of the current row is taken, which is empty when no row is current.
QString frmMenu::editText() const
{
    if (auto *editor = qobject_cast<QLineEdit *>(vsfMenu->openEditor()))
        return editor->text();
    return vsfMenu->currentIndex().siblingAtColumn(MenuItemsModel::MenuItem).data().toString();
}

void frmMenu::addClicked()
{
    const int rows = m_model->rowCount();
    // Keeps blank rows from piling up. With three rows, a blank last one and a blank current text,
    // Add goes to row 2 instead of adding a fourth.
    if (rows > 0 && editText().trimmed().isEmpty()
        && m_model->items().last().text.trimmed().isEmpty()) {
        makeCurrent(rows - 1);
        return;
    }
    vsfMenu->storeOpenEditor();
    int row = -1;
    try {
        // The flag falls back at the end of the try block, before makeCurrent, which could not
        // open the editor otherwise.
        const QScopedValueRollback<bool> changingRows(m_changingRows, true);
        row = m_model->addItem();
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    // The new row is blank, so Add and OK wait for text. They are set before makeCurrent because
    // opening the editor records their state for Escape.
    cmdButtons[1]->setEnabled(true);
    cmdButtons[0]->setEnabled(false);
    cmdButtons[2]->setEnabled(false);
    vsfMenu->setFocus();
    makeCurrent(row);
    markChanged();
}

void frmMenu::deleteClicked()
{
    vsfMenu->storeOpenEditor();
    const QModelIndex current = vsfMenu->currentIndex();
    if (!current.isValid())
        return;
    const MenuEditing::Item item = m_model->items().at(current.row());
    int next = -1;
    try {
        // The question is asked only if someone has chosen the item; an item without choosers goes
        // at once. A No leaves the row as it was.
        if (MenuEditing::choosers(connection(), item.menuId) > 0 && !Notices::askYesNo(MenuEditing::deleteQuestion(item.text)))
            return;
        const QScopedValueRollback<bool> changingRows(m_changingRows, true);
        next = m_model->removeItem(current.row());
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    // removeItem names the row to go to next; a negative number means there is none.
    if (next >= 0)
        makeCurrent(next);
    cmdButtons[0]->setEnabled(true);
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
    markChanged();
}

void frmMenu::okClicked()
{
    vsfMenu->storeOpenEditor();
    // With no current cell the grid has nothing to edit, and openItemEditor ignores the invalid
    // index that this change reports.
    vsfMenu->setCurrentIndex(QModelIndex());
    try {
        // The flag is written here for the first time; ticking the box changes nothing in the
        // database. It has to come before commitAndClose to be part of what is committed.
        MenuEditing::applySelectionRequired(connection(), m_partyId, chkSelectionRequired->isChecked());
    } catch (const DbError &error) {
        reportFailure(error); // its steps are undone; the dialog stays open
        return;
    }
    commitAndClose();
}
