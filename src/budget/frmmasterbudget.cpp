/*
 * Shows one event's expense categories in a grid and lets the user add, delete, rename and tick
 * them or open their worksheets. The chosen event is held in mlngPartyID and the category to
 * return to in mlngCategoryID. An edit is written to the database first; then the category is
 * remembered and RefreshBudget reads the rows again, sizes the columns and restores the current
 * cell. Edits made inside a cell arrive through the model's callbacks and queue that reload, while
 * adding, deleting and worksheets reload directly. Mouse, key and resize events reach the screen
 * through eventFilter.
 */
#include "budget/frmmasterbudget.h"

#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "budget/model/budgetmodel.h"
#include "budget/businessgrids.h"
#include "budget/frmbusinesses.h"
#include "budget/frmeditcategories.h"
#include "budget/frmquote.h"
#include "budget/frmwedpros.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmviewoptions.h"
#include "widgets/gridcolumns.h"
#include "widgets/notices.h"

#include <QStyle>
#include <QScrollBar>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The room the widest cell of a money column needs: its figure, and the "..." button beside it on
// a category's line in the columns that have one (the totals line has none).
int masterBudgetWidestFigure(const QTableView &grid, int column)
{
    // The cast relies on buildUi having given the grid a MasterBudgetModel; another model, or a
    // proxy in between, would break it.
    const auto *model = static_cast<const MasterBudgetModel *>(grid.model());
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const bool button = MasterBudgetModel::hasButton(column) && !model->isTotalsRow(row);
        widest = std::max(widest, grid.sizeHintForIndex(model->index(row, column)).width() + (button ? CellButtonDelegate::buttonWidth : 0));
    }
    // The grid line is drawn inside the column's width, so one pixel is added for it; without it
    // the widest figure could be cut short.
    return widest + (grid.showGrid() ? 1 : 0);
}

// The widest line of a heading, as the model breaks it.
int masterBudgetHeadingWidth(const QFontMetrics &font, const QString &heading)
{
    int widest = 0;
    for (const QString &line : heading.split(QLatin1Char('\n')))
        widest = std::max(widest, font.horizontalAdvance(line));
    return widest;
}

} // namespace

frmMasterBudget::frmMasterBudget(QWidget *parent) : BudgetScreen(QStringLiteral("frmMasterBudget"), parent)
{
    buildUi();
}

frmMasterBudget::~frmMasterBudget() = default;

int frmMasterBudget::buttonWidth()
{
    return CellButtonDelegate::buttonWidth;
}

void frmMasterBudget::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The title band runs across the screen with the event picker on it and "Options" at its end.
    QLabel *title = ChildScreen::addHeader(root, this, QStringLiteral("Finances for:"));
    title->setObjectName(QStringLiteral("lblHeader(0)"));
    cboParties = new ElidingComboBox(this);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setMinimumContentsLength(30);
    QHBoxLayout *band = ChildScreen::addHeaderPicker(title, cboParties);
    band->addStretch(1);
    lblViewOptions = ViewOptions::newLink(title, ViewOptions::LinkPlace::Band);
    lblViewOptions->installEventFilter(this);
    band->addWidget(lblViewOptions);

    vsfBudget = new QTableView(this);
    vsfBudget->setObjectName(QStringLiteral("vsfBudget"));
    vsfBudget->setAccessibleName(QStringLiteral("Event Finances"));
    m_model = new MasterBudgetModel(this);
    // Both callbacks return whether the change was stored, so the model learns the outcome of the
    // edit from the screen.
    m_model->onTick = [this](int row, bool value) { return switchVendorRequired(row, value); };
    m_model->onRename = [this](int row, const QString &name) { return renameCategory(row, name); };
    vsfBudget->setModel(m_model);
    GridColumns::widenForFigures(vsfBudget);
    // The delegate asks this for each cell. The totals line is excluded because it has no category
    // whose worksheet could be opened; toolTipAt and openWorksheetByKey apply the same test.
    auto *cells = new CellButtonDelegate(
        [model = m_model](const QModelIndex &index) { return MasterBudgetModel::hasButton(index.column()) && !model->isTotalsRow(index.row()); },
        vsfBudget);
    cells->limitColumn(MasterBudgetModel::Category, QStringLiteral("Category"), QStringLiteral("ExpenseCategories"), QStringLiteral("Category"));
    vsfBudget->setItemDelegate(cells);
    vsfBudget->setColumnHidden(MasterBudgetModel::CategoryID, true);
    vsfBudget->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfBudget->setSelectionBehavior(QAbstractItemView::SelectItems);
    vsfBudget->verticalHeader()->hide();
    // Without tracking, move events come only while a mouse button is held, and the tool tip and
    // hand cursor would not follow the pointer.
    vsfBudget->setMouseTracking(true);
    // Two filters are needed: mouse and resize events go to the viewport, key presses to the grid
    // itself.
    vsfBudget->viewport()->installEventFilter(this);
    vsfBudget->installEventFilter(this);
    vsfBudget->horizontalHeader()->setMinimumHeight(2 * vsfBudget->horizontalHeader()->fontMetrics().height() + 8);
    root->addWidget(vsfBudget, 1);

    connect(cboParties, &QComboBox::activated, this, [this](int index) { partyChosen(index); });
}

void frmMasterBudget::Form_Load()
{
    Module1::FillEventCombo(cboParties, ListKind::Events, Module1::EventTracking::Budget);
    pickerFilled();
    if (cboParties->count() == 0)
        Notices::inform(QStringLiteral("You do not have any events that you have indicated that you want to track a budget."),
                        Prompts::Icon::Information);
}

void frmMasterBudget::pickerFilled()
{
    // With events to choose from, only Add is switched on here; Delete depends on the categories
    // and is set by RefreshBudget.
    if (cboParties->count() > 0) {
        setTool(QStringLiteral("btnAdd"), true);
        return;
    }
    // No events: id 0 stands for none, so later calls do not work on the event shown before.
    mlngPartyID = 0;
    RefreshBudget(0);
    setTool(QStringLiteral("btnAdd"), false);
    setTool(QStringLiteral("btnDelete"), false);
}

void frmMasterBudget::partyChosen(int index)
{
    // Set before the reload because adding, renaming and the queued reload read the member.
    // mlngCategoryID may still name a category of the previous event; RefreshBudget then falls
    // back to the first row.
    mlngPartyID = cboParties->itemData(index).toInt();
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventID(mlngPartyID);
    RefreshBudget(mlngPartyID);
}

void frmMasterBudget::optionsClicked()
{
    if (!changeViewOptions(cboParties, [](const DbError &error) {
            Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::None);
        }))
        return;
    pickerFilled();
}

void frmMasterBudget::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    default: break;
    }
}

void frmMasterBudget::RefreshBudget(qint32 PartyID)
{
    // Stays empty when reading fails, so after the message the grid is cleared instead of showing
    // another event's rows.
    QList<MasterBudgetModel::Row> rows;
    try {
        BusyCursor busy;
        CDBConnection db;
        rows = MasterBudgetModel::readCategories(db.DBConnection(), PartyID);
    } catch (const DbError &error) {
        Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::None);
    }
    // Painting is held back while rows, widths and current cell change. Any return added before it
    // is switched on again would leave the grid frozen.
    vsfBudget->setUpdatesEnabled(false);
    m_model->setRows(rows);
    formatGrid();
    setTool(QStringLiteral("btnDelete"), m_model->categoryCount() > 0);
    // The remembered category wins if it is still among the rows, else the first row does. With 7
    // remembered and rows 3 and 5, category 3 becomes current; with no rows, 0 makes makeCurrent
    // clear the current cell.
    qint32 current = 0;
    for (const MasterBudgetModel::Row &row : rows)
        if (row.categoryId == mlngCategoryID)
            current = row.categoryId;
    if (current == 0 && !rows.isEmpty())
        current = rows.first().categoryId;
    makeCurrent(current);
    vsfBudget->setUpdatesEnabled(true);
}

void frmMasterBudget::formatGrid()
{
    vsfBudget->setColumnWidth(MasterBudgetModel::Blank, 12);
    vsfBudget->resizeColumnToContents(MasterBudgetModel::VendorRequired);
    vsfBudget->resizeColumnToContents(MasterBudgetModel::Category);
    // Kept apart from the column's actual width, which fitCategoryColumn may enlarge; measuring
    // from that width would add the spare room again at each resize.
    m_categoryNamesWidth = vsfBudget->columnWidth(MasterBudgetModel::Category);
    // Each money column as wide as its own widest figure (the totals' bold ones among them) and the
    // widest line of its heading; a column of "..." buttons that much wider. One width shared by all
    // five made the grid wider than the window where the figures are wide (seven-digit rials, dinars
    // with three decimals).
    QHeaderView *header = vsfBudget->horizontalHeader();
    const QFontMetrics headerFont(header->font());
    // The style's margin applies on both sides of the heading, hence twice.
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = MasterBudgetModel::Budget; column <= MasterBudgetModel::OverUnder; ++column) {
        const QString heading = m_model->headerData(column, Qt::Horizontal).toString();
        vsfBudget->setColumnWidth(column, std::max(masterBudgetWidestFigure(*vsfBudget, column),
                                                   masterBudgetHeadingWidth(headerFont, heading) + headerMargin));
    }
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    header->setMinimumHeight(2 * headerFont.lineSpacing() + headerMargin);
    // Has to follow the money columns, since the spare room is what their final widths leave.
    fitCategoryColumn();
    // shown from its start, the category's name first
    vsfBudget->horizontalScrollBar()->setValue(vsfBudget->horizontalScrollBar()->minimum());
}

// The category names whole, with some room to spare where the window has it: the spare room is
// never taken from the money columns' place in view.
void frmMasterBudget::fitCategoryColumn()
{
    int others = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (column != MasterBudgetModel::Category && !vsfBudget->isColumnHidden(column))
            others += vsfBudget->columnWidth(column);
    }
    // With a viewport of 800, other columns of 600 and names of 150, 50 is spare and 20 of it is
    // used, giving 170. With 8 spare the width is 158; with a negative result it stays 150 and the
    // grid scrolls.
    const int spare = vsfBudget->viewport()->width() - others - m_categoryNamesWidth;
    vsfBudget->setColumnWidth(MasterBudgetModel::Category, m_categoryNamesWidth + std::clamp(spare, 0, 20));
}

void frmMasterBudget::makeCurrent(qint32 categoryId)
{
    for (int row = 0; row < m_model->categoryCount(); ++row) {
        if (m_model->categories().at(row).categoryId == categoryId) {
            vsfBudget->setCurrentIndex(m_model->index(row, MasterBudgetModel::Category));
            return;
        }
    }
    // Reached for 0 or an id that is not listed; no cell is current then, and Delete does nothing.
    vsfBudget->setCurrentIndex(QModelIndex());
}

qint32 frmMasterBudget::currentCategoryId() const
{
    const QModelIndex current = vsfBudget->currentIndex();
    // The totals line lies at or beyond categoryCount(), so it has no entry in categories() and
    // yields 0, as does having no current cell.
    if (!current.isValid() || current.row() >= m_model->categoryCount())
        return 0;
    return m_model->categories().at(current.row()).categoryId;
}

void frmMasterBudget::Add()
{
    qint32 id = 0;
    try {
        // False means the dialog was cancelled: nothing was written, so the grid needs no reload.
        if (!frmEditCategories::Add(mlngPartyID, id))
            return;
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("The expense category could not be added.  ") + BudgetModel::errorDescription(error),
                             Prompts::Icon::Warning);
        return;
    }
    // Remembered before the reload, which then makes the new category current.
    mlngCategoryID = id;
    RefreshBudget(mlngPartyID);
}

void frmMasterBudget::Delete()
{
    const QModelIndex current = vsfBudget->currentIndex();
    if (!current.isValid() || current.row() >= m_model->categoryCount())
        return; // only a category row can be deleted
    const QString name = m_model->categories().at(current.row()).category;
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete the ") + name + QStringLiteral("?")))
        return;
    RemoveCategoryRow();
    // Takes the id from the grid as it now stands: the neighbour after a successful deletion, or
    // the same category after a failed one.
    mlngCategoryID = currentCategoryId();
}

void frmMasterBudget::RemoveCategoryRow()
{
    const int count = m_model->categoryCount();
    // Relies on Delete having checked that a category row is current; there is no range check
    // here.
    const int row = vsfBudget->currentIndex().row();
    const qint32 categoryId = m_model->categories().at(row).categoryId;
    // the category to make current afterwards: the next one, or the one above the last
    qint32 next = 0;
    // Worked out before the reload, while the deleted row still has neighbours. For ids 4, 7 and
    // 9, deleting 7 gives 9, deleting 9 gives 7; a sole category leaves 0.
    if (count > 1)
        next = m_model->categories().at(row == count - 1 ? row - 1 : row + 1).categoryId;
    try {
        CDBConnection db;
        MasterBudgetModel::deleteCategory(db.DBConnection(), categoryId);
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("The expense category could not be deleted.  ")
                                 + BudgetModel::errorDescription(error),
                             Prompts::Icon::Warning);
        return;
    }
    mlngCategoryID = next;
    RefreshBudget(mlngPartyID);
}

bool frmMasterBudget::switchVendorRequired(int row, bool vendorRequired)
{
    // Taken before the write because reloadAfterEdit needs it to return to this category.
    const qint32 categoryId = m_model->categories().at(row).categoryId;
    try {
        BusyCursor busy;
        CDBConnection db;
        BudgetModel::setVendorRequired(db.DBConnection(), categoryId, vendorRequired);
    } catch (const DbError &error) {
        Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::Warning);
        return false;
    }
    reloadAfterEdit(categoryId);
    return true;
}

// The callbacks run while the model is still handling the edit, and replacing its rows at that
// point would pull them from under it. The queued call reads mlngPartyID when it runs, so it loads
// the event chosen by then, and Qt drops it if the screen is destroyed first.
void frmMasterBudget::reloadAfterEdit(qint32 categoryId)
{
    mlngCategoryID = categoryId;
    // the grid reloads once the edit has returned
    QMetaObject::invokeMethod(this, [this] { RefreshBudget(mlngPartyID); }, Qt::QueuedConnection);
}

bool frmMasterBudget::renameCategory(int row, const QString &typed)
{
    const MasterBudgetModel::Row &category = m_model->categories().at(row);
    const QString name = typed.trimmed();
    // An unchanged name, or one differing only in outer spaces, is accepted without a write or
    // reload. The comparison heeds letter case, so "music" to "Music" goes on as a real change.
    if (name == category.category)
        return true;
    if (name.isEmpty()) {
        Notices::inform(QStringLiteral("An expense category may not be blank.  Please enter a name for it."),
                        Prompts::Icon::Warning);
        return false;
    }
    const qint32 categoryId = category.categoryId;
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Check and write share one connection; a name already taken is refused before anything is
        // written.
        if (BudgetModel::categoriesNamed(c, mlngPartyID, name, categoryId) > 0) {
            Notices::inform(QStringLiteral("You already have an expense category named ") + name + QStringLiteral(". "),
                            Prompts::Icon::Warning);
            return false;
        }
        BudgetModel::renameCategory(c, categoryId, name);
    } catch (const DbError &error) {
        Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::Warning);
        return false;
    }
    reloadAfterEdit(categoryId);
    return true;
}

QString frmMasterBudget::toolTipAt(const QPoint &viewportPoint, bool *onButton) const
{
    // Cleared before the early returns, so the caller gets a definite answer for points off the
    // grid or on plain cells.
    if (onButton)
        *onButton = false;
    const QModelIndex index = vsfBudget->indexAt(viewportPoint);
    if (!index.isValid() || !MasterBudgetModel::hasButton(index.column()) || m_model->isTotalsRow(index.row()))
        return QString();
    const QRect cell = vsfBudget->visualRect(index);
    // Measured from the cell's right edge, where the button sits. If buttonWidth were 20 and the
    // edge at 299, x = 279 would count and 278 would not.
    if (cell.right() - viewportPoint.x() > CellButtonDelegate::buttonWidth)
        return QString();
    if (onButton)
        *onButton = true;
    const QString &name = m_model->categories().at(index.row()).category;
    switch (index.column()) {
    case MasterBudgetModel::Budget: return QStringLiteral("Budget details for ") + name;
    case MasterBudgetModel::Actual: return QStringLiteral("Actual details for ") + name;
    default: return QStringLiteral("Payments for ") + name;
    }
}

void frmMasterBudget::openWorksheet(const QModelIndex &index)
{
    vsfBudget->setCurrentIndex(index);
    // A copy, because the model's rows can be replaced, for instance by a reload still queued from
    // an edit, while these values are in use. Callers pass only cells that have a button, so the
    // row is a category's.
    const MasterBudgetModel::Row category = m_model->categories().at(index.row());
    if (frmQuote::Edit(mlngPartyID, category.category, category.categoryId, category.vendorRequired,
                       MasterBudgetModel::columnKey(index.column()), 0)) {
        mlngCategoryID = category.categoryId;
        RefreshBudget(mlngPartyID);
    }
}

// Return or Space on a cell with a button opens its worksheet, as a click on the button does.
bool frmMasterBudget::openWorksheetByKey(const QKeyEvent &key)
{
    const bool presses = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
    const QModelIndex current = vsfBudget->currentIndex();
    // The keypad's Enter carries KeypadModifier, so that one is ignored; with Ctrl, Shift or Alt
    // held the key is left to the grid.
    if (!presses || (key.modifiers() & ~Qt::KeypadModifier) || !current.isValid()
        || !MasterBudgetModel::hasButton(current.column()) || m_model->isTotalsRow(current.row()))
        return false;
    openWorksheet(current);
    return true;
}

bool frmMasterBudget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblViewOptions && event->type() == QEvent::MouseButtonRelease) {
        optionsClicked();
        return true;
    }
    if (watched == vsfBudget && event->type() == QEvent::KeyPress && openWorksheetByKey(*static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == vsfBudget->viewport()) {
        if (event->type() == QEvent::Resize) {
            // Resizing is not consumed: the column is refitted and the viewport still handles the
            // event below.
            fitCategoryColumn();
        } else if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            bool onButton = false;
            const QString tip = toolTipAt(mouse->position().toPoint(), &onButton);
            vsfBudget->viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
            vsfBudget->viewport()->setToolTip(tip);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            bool onButton = false;
            // Only the flag is wanted here; the same hit test as for the tool tip keeps the
            // clickable area and the hand cursor in step.
            toolTipAt(mouse->position().toPoint(), &onButton);
            if (mouse->button() == Qt::LeftButton && onButton) {
                openWorksheet(vsfBudget->indexAt(mouse->position().toPoint()));
                // The press is consumed, so the grid does not also handle it as a click on the
                // cell; openWorksheet has already made that cell current.
                return true;
            }
        }
    }
    return BudgetScreen::eventFilter(watched, event);
}

void registerBudgetScreens()
{
    // Stores a function rather than a screen: each call builds a new one without a parent, and
    // nothing is created at registration.
    ChildScreens::setFactory(QStringLiteral("frmMasterBudget"), [] { return new frmMasterBudget; });
    ChildScreens::setFactory(QStringLiteral("frmBusinesses"), [] { return new frmBusinesses; });
    ChildScreens::setFactory(QStringLiteral("frmWedPros"), [] { return new frmWedPros; });
}
