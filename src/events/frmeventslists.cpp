/*
 * Builds the six tab pages of an event and keeps their lists in step with the database. buildTabs
 * creates the pages and grids; createLists then gives five of the grids a DetailListModel on the
 * screen's connection, so it needs both the grids and m_db. The page number indexes m_listGrids
 * and m_lists alike, and page 1, the notes, has neither. loadJournal fills page 0, whose rows
 * survive a change of tab, while pages 2 to 5 are loaded on entering and cleared on leaving. The
 * button handlers store an open cell editor first, change the database directly or through a
 * dialog, then update the list.
 */
#include "events/frmevents.h"

#include "events/eventgridview.h"
#include "events/model/eventlists.h"
#include "events/model/eventprinting.h"
#include "events/model/eventslist.h"
#include "events/frmassignments.h"
#include "events/frmguestpicklist.h"
#include "events/linecelldelegate.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/twips.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"
#include "widgets/textlimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Indexed by page number like the two arrays below, so a change of tab order has to be made in all
// three and in the page numbers used as literals further down.
const char *const eventsTabCaptions[6] = {"Journal", "Notes", "Aliyot", "Candle Lighting List", "Food Volunteers",
                                          "Roles / Honors"};

// The lists of the pages, by page (the notes page has none).
const EventLists::List eventsPageLists[6] = {EventLists::List::Journal, EventLists::List::Journal, EventLists::List::Aliyot,
                                             EventLists::List::Candles, EventLists::List::Food,    EventLists::List::Roles};
// The notes page has no grid and does not go through buildListPage, so its null name is not read.
const char *const eventsListGridNames[6] = {"vsfJournal", nullptr, "vsfAliyot", "vsfCandleLights", "grdFood", "grdRoles"};

// The editors of a list's text and number cells: at most what the column holds, whole numbers only
// where a number belongs.
LineCellDelegate *eventsListCellDelegate(EventLists::List list, QObject *parent)
{
    // The lambdas hold the list by value, because they run whenever a cell editor opens, long
    // after this function has returned.
    return new LineCellDelegate(
        [list](QLineEdit *line, const QModelIndex &index) {
            const EventLists::Column &column = EventLists::columns(list).at(index.column());
            // A column without a table or table column has no database width to look up, so its
            // editor gets no limit here. Number cells are left out too, and are picked out by the
            // last lambda instead.
            if (column.cell != EventLists::Cell::Number && column.table && column.tableColumn)
                TextLimits::limitToColumn(line, QString::fromLatin1(column.heading), QString::fromLatin1(column.table),
                                          QString::fromLatin1(column.tableColumn));
        },
        parent,
        [list](const QModelIndex &index) { return EventLists::columns(list).at(index.column()).cell == EventLists::Cell::Number; });
}

} // namespace

// Adds the pages in ascending order, so that tab index, page number and array index are the same
// number. Page 1 is filled here with the notes box; the others come complete from buildListPage.
QTabWidget *frmEvents::buildTabs()
{
    tabDetails = new QTabWidget(this);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    for (int i = 0; i < 6; ++i) {
        QWidget *page = i == 1 ? new QWidget(tabDetails) : buildListPage(i, tabDetails);
        page->setObjectName(QStringLiteral("tabPage(%1)").arg(i));
        tabDetails->addTab(page, QString::fromLatin1(eventsTabCaptions[i]));
        if (i == 1) {
            auto *layout = new QVBoxLayout(page);
            // Narrow above and below, as the list pages, the caption close to the notes: the tabs'
            // least height leaves the details above their room on a low screen.
            const QMargins around = layout->contentsMargins();
            layout->setContentsMargins(around.left(), std::min(around.top(), 4), around.right(), std::min(around.bottom(), 4));
            layout->setSpacing(2);
            txtNotes = new QPlainTextEdit(page);
            txtNotes->setObjectName(QStringLiteral("txtPInfo(6)"));
            // Tab moves on to the next control instead of putting a tab character into the notes.
            txtNotes->setTabChangesFocus(true);
            layout->addWidget(captionFor(QStringLiteral("Notes:"), txtNotes, page));
            layout->addWidget(txtNotes);
        }
    }
    // Connected after the pages are added, because adding the first one already emits
    // currentChanged.
    connect(tabDetails, &QTabWidget::currentChanged, this, [this](int page) {
        // m_shownPage still names the page being left, although the tab widget has already moved
        // on. Going back to a page after a refused cell emits this signal again, with page equal
        // to m_shownPage, and ends at the test below.
        const int left = m_shownPage;
        if (left == page)
            return;
        if (!storeDetailCell()) {
            // a refused cell keeps the user on it, on its page
            tabDetails->setCurrentIndex(left);
            return;
        }
        // Set before the switch, so that storeDetailCell looks at the new page from here on.
        m_shownPage = page;
        tabDetails_Switch(left, page);
    });
    return tabDetails;
}

// A detail page: its buttons above its grid.
QWidget *frmEvents::buildListPage(int page, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    const QMargins around = layout->contentsMargins(); // narrow above and below, for a low window
    layout->setContentsMargins(around.left(), std::min(around.top(), 4), around.right(), std::min(around.bottom(), 4));
    auto *buttons = new QHBoxLayout;
    // The aliyot page's button is cmdAdd(1); the others carry their page's number.
    const int index = page == 2 ? 1 : page;
    // The slot is taken by reference, so the new button lands in the cmdAdd or cmdDelete member
    // itself. For page 2 the index is 1: the button is stored in cmdAdd[1], named "cmdAdd(1)", and
    // its click passes 1.
    const auto button = [&](QPushButton *&slot, const char *name, const char *caption) {
        slot = new QPushButton(QString::fromLatin1(caption), widget);
        slot->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        slot->setAutoDefault(false);
        buttons->addWidget(slot);
    };
    // The journal and food pages add and delete rows from here; the other lists are changed in a
    // dialog, so they get an Edit button and no cmdDelete entry.
    const bool addsRows = page == 0 || page == 4;
    button(cmdAdd[index], "cmdAdd", addsRows ? "Add" : page == 5 ? "&Edit..." : "Edit...");
    connect(cmdAdd[index], &QPushButton::clicked, this, [this, index] { cmdAdd_Click(index); });
    if (addsRows) {
        button(cmdDelete[index], "cmdDelete", "Delete");
        connect(cmdDelete[index], &QPushButton::clicked, this, [this, index] { cmdDelete_Click(index); });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    const EventLists::List list = eventsPageLists[page];
    auto *grid = new EventGridView(widget);
    grid->setObjectName(QString::fromLatin1(eventsListGridNames[page]));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setItemDelegate(eventsListCellDelegate(list, grid));
    // A column's own delegate takes precedence over the grid's, so the entry date gets a date
    // editor while the other journal columns keep the line editor.
    if (list == EventLists::List::Journal) {
        m_journalDates = new DateTimeCellDelegate(grid);
        grid->setItemDelegateForColumn(EventLists::column(list, "EntryDate"), m_journalDates);
    }
    // List widths are kept in twips, 1440 to the inch. At 96 dpi 15 twips make one pixel, so 300
    // twips would give 20 pixels.
    grid->verticalHeader()->setFixedWidth(int(Twips(EventLists::selectorWidth(list)).pixels(Twips::screenDpi)));
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The user can drag the column borders of the aliyot list; the other lists keep the widths set
    // by the program. The last column takes up the remaining width in both cases.
    grid->horizontalHeader()->setSectionResizeMode(list == EventLists::List::Aliyot ? QHeaderView::Interactive
                                                                                    : QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid, 1);
    m_listGrids[page] = grid;
    return widget;
}

// The lists live on the screen's connection.
void frmEvents::createLists()
{
    // Page 1 is left out: its entry in eventsPageLists is a filler, and it has no grid to give a
    // model to.
    for (int page : {0, 2, 3, 4, 5}) {
        const EventLists::List list = eventsPageLists[page];
        m_lists[page] = new DetailListModel(m_db->DBConnection(), list, this);
        connect(m_lists[page], &DetailListModel::editFailed, this, [this](const DbError &error) { reportError(error, true); });
        EventGridView *grid = m_listGrids[page];
        // The model has to be set before the columns are arranged, since the header has no
        // sections without one.
        grid->setModel(m_lists[page]);
        const QList<EventLists::Column> &columns = EventLists::columns(list);
        for (int column = 0; column < columns.size(); ++column) {
            // A hidden column stays in the model, so its values can still be read by column, as
            // deleteListRow does with a key.
            grid->setColumnHidden(column, columns.at(column).cell == EventLists::Cell::Hidden);
            grid->setColumnWidthForHeading(column, int(Twips(columns.at(column).width).pixels(Twips::screenDpi)));
        }
    }
}

// True when the page may be left: nothing was open, the page has no grid, or the open cell was
// stored. False stops the change of tab.
bool frmEvents::storeDetailCell()
{
    if (m_shownPage < 0 || m_shownPage >= 6 || !m_listGrids[m_shownPage])
        return true;
    return m_listGrids[m_shownPage]->storeOpenEditor();
}

// Leaving one of pages 2 to 5 empties its list, and entering one reads it anew. From 0 to 3 the
// journal stays and the candle list is loaded; from 3 to 1 the candle list is cleared and nothing
// is loaded.
void frmEvents::tabDetails_Switch(int OldPage, int NewPage)
{
    if (OldPage >= 0 && OldPage < 6 && m_listGrids[OldPage])
        m_listGrids[OldPage]->storeOpenEditor();
    if (OldPage >= 2 && OldPage <= 5 && m_lists[OldPage])
        m_lists[OldPage]->clear();
    if (NewPage >= 2 && NewPage <= 5)
        loadPageList(NewPage);
}

// Reads the journal of the current event. A failed read empties the list, so that rows of an event
// shown earlier do not remain under the current one.
void frmEvents::loadJournal()
{
    if (!m_lists[0])
        return;
    try {
        m_lists[0]->load(m_currentEventId);
    } catch (const DbError &error) {
        m_lists[0]->clear();
        reportError(error, true);
    }
}

// Reads the list of one of pages 2 to 5 and arranges its grid. An event id of 0 stands for no
// event, and nothing is read then.
void frmEvents::loadPageList(int page)
{
    if (!m_lists[page] || !m_db || m_currentEventId == 0)
        return;
    BusyCursor busy;
    try {
        m_lists[page]->load(m_currentEventId);
        // The heading of this column depends on the event, so it is fetched with the rows. It
        // queries the database too and therefore stands inside the try.
        if (page == 3)
            m_lists[page]->setHeading(EventLists::column(EventLists::List::Candles, "Relationship"),
                                      EventLists::relationHeading(m_db->DBConnection(), m_currentEventId));
    } catch (const DbError &error) {
        m_lists[page]->clear();
        reportError(error, true);
        return;
    }
    arrangePageList(page, true);
}

// Merges cells to match the rows now in the model, so it has to run again after the rows were
// reloaded. The entering flag is true on a change of tab and false after the assignments dialog.
void frmEvents::arrangePageList(int page, bool entering)
{
    EventGridView *grid = m_listGrids[page];
    const EventLists::List list = eventsPageLists[page];
    // Spans are tied to row numbers, so those of the former rows would cover the wrong cells.
    grid->clearSpans();
    const int key = EventLists::mergeKey(list);
    const QList<EventLists::Column> &columns = EventLists::columns(list);
    // A negative key means that the list merges nothing; the loop then ends before its first
    // column.
    for (int column = 0; key >= 0 && column < columns.size(); ++column) {
        if (!columns.at(column).merged || columns.at(column).cell == EventLists::Cell::Hidden)
            continue;
        // A run with first 2 and count 3 becomes one tall cell over rows 2 to 4.
        for (const EventLists::Run &run : EventLists::mergedRuns(m_lists[page]->rows(), key, column))
            grid->setSpan(run.first, column, run.count, 1);
    }
    // Done on entering alone, so that the columns do not change width when the dialog closes.
    if (entering && list == EventLists::List::Candles) {
        for (int column = 0; column < columns.size(); ++column) {
            if (columns.at(column).cell != EventLists::Cell::Hidden)
                grid->resizeColumnToContents(column);
        }
    }
}

// Index is the number of the button, not of the page: 1 belongs to the aliyot on page 2. Nothing
// opens if flushFocused refuses or there is no event.
void frmEvents::cmdAdd_Click(int Index)
{
    if (!flushFocused() || !m_db || m_currentEventId == 0)
        return;
    switch (Index) {
    case 0: AddJournalEntry(); break;
    case 1: editAssignments(2, 2); break;
    case 3: editAssignments(3, 1); break;
    case 4: addFoodVolunteers(); break;
    case 5: editAssignments(5, 4); break;
    default: break;
    }
}

void frmEvents::cmdDelete_Click(int Index)
{
    if (Index == 0)
        DeleteJournal();
    else if (Index == 4)
        DeleteFoodItem();
}

// The dialog works on a connection of its own and commits or rolls back by itself; the list is read
// again after OK and Cancel alike.
void frmEvents::editAssignments(int page, qint32 assignWhat)
{
    // Stored before the dialog opens, because the reload afterwards replaces the rows that the
    // editor belongs to.
    m_listGrids[page]->storeOpenEditor();
    frmAssignments::Display(m_currentEventId, assignWhat);
    try {
        m_lists[page]->reload();
    } catch (const DbError &error) {
        m_lists[page]->clear();
        reportError(error, true);
        return;
    }
    // The dialog may have changed the rows, so the spans are worked out again.
    arrangePageList(page, false);
}

void frmEvents::addFoodVolunteers()
{
    m_listGrids[4]->storeOpenEditor();
    const qint32 guestId = frmGuestPicklist::Display(m_currentEventId);
    // 0 means that no volunteer was added, so the list needs no reload.
    if (guestId == 0)
        return;
    DetailListModel *food = m_lists[4];
    try {
        food->reload();
    } catch (const DbError &error) {
        food->clear();
        reportError(error, true);
        return;
    }
    int row = food->findRow("GuestID", guestId);
    // If the guest is not among the rows read back, the first row is chosen, so that the focus
    // still has a cell to go to.
    if (row < 0 && food->rowCount() > 0)
        row = 0;
    if (row >= 0) {
        m_listGrids[4]->setCurrentIndex(food->index(row, EventLists::column(EventLists::List::Food, "FoodItem")));
        m_listGrids[4]->setFocus(Qt::OtherFocusReason);
    }
}

// Writes the entry to the database first, then reads the list again and finds the new row by its
// EntryID, since its place depends on the order of the list. The Entry cell becomes current, ready
// for typing.
void frmEvents::AddJournalEntry()
{
    if (!m_db || m_currentEventId == 0 || !m_lists[0])
        return;
    EventGridView *grid = m_listGrids[0];
    grid->storeOpenEditor();
    DetailListModel *journal = m_lists[0];
    try {
        const qint64 entryId = EventLists::addJournalEntry(m_db->DBConnection(), m_currentEventId, Clock::current().now());
        journal->reload();
        const int row = journal->findRow("EntryID", entryId);
        grid->setFocus();
        if (row >= 0)
            grid->setCurrentIndex(journal->index(row, EventLists::column(EventLists::List::Journal, "Entry")));
    } catch (const DbError &error) {
        reportError(error, true);
    }
}

// The key column must fit the page, because deleteListRow picks the delete call by page number.
void frmEvents::DeleteJournal()
{
    deleteListRow(0, "EntryID");
}

void frmEvents::DeleteFoodItem()
{
    deleteListRow(4, "FoodItemID");
}

// Deletes the row of the grid's current row; it leaves the grid once its database row is gone.
void frmEvents::deleteListRow(int page, const char *keyField)
{
    DetailListModel *list = m_lists[page];
    if (!m_db || !list || list->rowCount() == 0)
        return;
    EventGridView *grid = m_listGrids[page];
    // Stored before the current row is looked up, so that no editor is open on the row when it
    // goes.
    grid->storeOpenEditor();
    const int row = grid->currentIndex().row();
    // The row is -1 when the grid has no current cell.
    if (row < 0 || row >= list->rowCount())
        return;
    const qint64 key = list->rows().at(row).value(EventLists::column(list->list(), keyField)).toLongLong();
    try {
        // Any page other than 0 is taken for the food list; a further list with deletable rows
        // needs a branch of its own.
        if (page == 0)
            EventLists::deleteJournalEntry(m_db->DBConnection(), key);
        else
            EventLists::deleteFoodItem(m_db->DBConnection(), key);
    } catch (const DbError &error) {
        reportError(error, true);
        return;
    }
    list->removeListRow(row);
}
