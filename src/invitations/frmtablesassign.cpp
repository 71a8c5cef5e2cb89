/*
 * Lets the user seat an event's guests at tables through two trees, unseated and seated, and an
 * editable grid of tables. The seating itself lives in the SeatingController: clicks, drags, keys
 * and cell edits become calls on it, and refresh() then copies its trees, grid, totals and
 * selection back into the widgets. While that copying runs, m_syncing keeps the grid's row signal
 * from being taken for a choice of the user. Loading another party, adding or deleting a table and
 * closing first go through commitOpenEditor(), so text still being typed is validated or holds the
 * action back. The grid model must let go of the controller before the controller is destroyed.
 */
#include "invitations/frmtablesassign.h"

#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "events/model/eventerrors.h"
#include "invitations/model/seatingcontroller.h"
#include "invitations/model/tablesgridmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmviewoptions.h"
#include "widgets/gridreader.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Marks a drag as one begun in these trees; the drag handlers ignore data of other types. The drop
// takes its source from what press() and move() told the controller, not from the bytes carried
// under this type.
const QString tablesAssignMime = QStringLiteral("application/x-kelvora-seating-node");

// The four node pictures: 1 household, 2 table, 3 seat, 4 guest.
QIcon tablesAssignIcon(int image)
{
    // Pictures are drawn once and kept. The array has five places because images count from 1, so
    // place 0 stays unused and the range check below keeps an unknown number from indexing outside
    // it.
    static QIcon icons[5];
    if (image < 1 || image > 4)
        return {};
    if (!icons[image].isNull())
        return icons[image];
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    switch (image) {
    // The braces give the roof path a scope of its own; without them the later case labels would
    // jump past its initialization, which C++ does not allow.
    case SeatingTree::HouseholdImage: {
        QPainterPath roof;
        roof.moveTo(1.5, 8);
        roof.lineTo(8, 1.5);
        roof.lineTo(14.5, 8);
        roof.closeSubpath();
        p.setBrush(QColor(190, 60, 50));
        p.drawPath(roof);
        p.setBrush(QColor(235, 215, 160));
        p.drawRect(QRectF(3.5, 8, 9, 6.5));
        p.setBrush(QColor(120, 80, 40));
        p.drawRect(QRectF(7, 10.5, 2.5, 4));
        break;
    }
    case SeatingTree::TableImage:
        p.setBrush(QColor(160, 110, 60));
        p.drawEllipse(QRectF(1.5, 3.5, 13, 7));
        p.drawLine(QPointF(8, 10.5), QPointF(8, 15));
        break;
    case SeatingTree::SeatImage:
        p.setBrush(QColor(70, 120, 190));
        p.drawRect(QRectF(4.5, 1.5, 2, 8));
        p.drawRect(QRectF(4.5, 8.5, 8, 2.5));
        p.drawLine(QPointF(5.5, 11), QPointF(5.5, 15));
        p.drawLine(QPointF(11.5, 11), QPointF(11.5, 15));
        break;
    case SeatingTree::GuestImage:
        p.setBrush(QColor(80, 150, 90));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6.5), 3, 3);
        break;
    default:
        break;
    }
    // Painting ends before the pixmap is put into the icon, so the icon takes a finished picture
    // that no painter still holds.
    p.end();
    icons[image] = QIcon(pixmap);
    return icons[image];
}

} // namespace

// The grid's cell editors: the length limits and the seat count's key filter of the controller; an
// edit is applied (or refused, the editor opening again with the text) through the screen.
class TablesGridDelegate final : public QStyledItemDelegate
{
public:
    explicit TablesGridDelegate(frmTablesAssign *screen) : QStyledItemDelegate(screen), m_screen(screen) {}

    // The open cell editor and its cell, kept so that commitOpenEditor() can finish an edit from
    // outside the view. The guarded pointer turns null when the widget is deleted, and the
    // persistent index follows its row when rows are inserted or removed.
    QPointer<QLineEdit> editor;
    QPersistentModelIndex editorIndex;
    // The refused text the next editor starts with.
    QString pendingText;
    // Kept apart from the text because the refused text may itself be empty: the flag tells "start
    // with an empty line" from "start with the cell's value".
    bool hasPending = false;

    // The controller decides whether the cell may be edited. It counts rows from 1, so view row 0
    // is asked for as row 1. A negative limit, which is also the answer without a controller,
    // means no editor; zero means an editor without a length limit; a positive number is the
    // greatest length.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const auto column = TablesGridModel::controllerColumn(index.column());
        const int limit = m_screen->m_controller ? m_screen->m_controller->beginEdit(index.row() + 1, column) : -1;
        if (limit < 0 || column == SeatingController::NoColumn)
            return nullptr;
        auto *line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("vsfTablesEditor"));
        if (limit > 0)
            TextLimits::limit(line, limit, index.model()->headerData(index.column(), Qt::Horizontal).toString());
        // Qt declares these editor functions const, yet the open editor has to be remembered here
        // for the key filter and commitOpenEditor().
        auto *self = const_cast<TablesGridDelegate *>(this);
        self->editor = line;
        self->editorIndex = index;
        return line;
    }

    // Fills the new editor with the refused text if there is one, and with the cell's value
    // otherwise. The flag is cleared on use, so the refused text appears once and does not turn up
    // in the next cell edited.
    void setEditorData(QWidget *widget, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(widget);
        if (!line)
            return;
        auto *self = const_cast<TablesGridDelegate *>(this);
        if (hasPending) {
            line->setText(pendingText);
            self->hasPending = false;
        } else {
            line->setText(index.data(Qt::EditRole).toString());
        }
    }

    // The model passed in is left alone: the text goes to applyCellEdit(), where the controller
    // validates it, and the grid shows the outcome on the following refresh.
    void setModelData(QWidget *widget, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            m_screen->applyCellEdit(index.row() + 1, index.column(), line->text());
    }

    // The record is cleared just when the widget going is the one recorded. An older editor that
    // is destroyed after a new one was opened must not wipe out the new one's entry.
    void destroyEditor(QWidget *widget, const QModelIndex &index) const override
    {
        auto *self = const_cast<TablesGridDelegate *>(this);
        if (widget == editor) {
            self->editor = nullptr;
            self->editorIndex = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(widget, index);
    }

protected:
    // Puts typed characters to the controller before the line edit sees them; returning true
    // swallows a refused one. Tab, Backtab and Delete may carry text too and are let past unasked.
    // Backspace and Enter also carry text and do reach acceptKey(), so it has to accept them for
    // the editor to stay usable.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && object == editor && m_screen->m_controller) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool character = !key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab
                                   && key->key() != Qt::Key_Delete;
            if (character && !m_screen->m_controller->acceptKey(TablesGridModel::controllerColumn(editorIndex.column()), key->text().at(0)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    frmTablesAssign *m_screen;
};

// The seated tree's rows: a seat's row reads in the window's direction, its number first, also
// when the guest's name is Hebrew.
class SeatRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Puts an invisible direction mark, right-to-left or left-to-right after the window, before
    // the text that is painted. Without it the first strong letter, such as a Hebrew one, could
    // set the row's direction and move the number. A seat is known by a key that starts with TBL
    // and has SET at characters 5 to 7 counted from 0. The item's stored caption stays unmarked,
    // so syncTree() can still compare it with the node's text.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString key = index.data(Qt::UserRole).toString();
        if (key.startsWith(QLatin1String("TBL")) && key.mid(5, 3) == QLatin1String("SET"))
            option->text.prepend(option->direction == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E));
    }
};

// One of the two trees: presses, moves with a button held, drags over and drops become the
// controller's calls; the drag's picture is the pressed item's.
// Keys do what a drop does: Enter seats the unseated tree's chosen guest or household at the seated
// tree's chosen table or seat; Ctrl+Up and Ctrl+Down move a seated guest to the table before or
// after; Delete unseats one.
class SeatingTreeWidget final : public QTreeWidget
{
public:
    // Qt's own item dragging is switched off, since it would move tree items without the
    // controller knowing; the mouse and drop handlers below take its place.
    SeatingTreeWidget(frmTablesAssign *screen, int index) : QTreeWidget(screen), m_screen(screen), m_index(index)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        setAcceptDrops(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragDropMode(QAbstractItemView::NoDragDrop);
        // Has to follow the drag mode: setting NoDragDrop turns off accepting drops on the view,
        // and it is the viewport that the drag events arrive at.
        viewport()->setAcceptDrops(true);
        if (index == SeatingController::SeatedTree)
            setItemDelegate(new SeatRowDelegate(this));
    }

    // As wide as the root's caption whole with a count of up to three digits: on a narrow screen
    // the table summary beside the trees gives way first.
    QSize minimumSizeHint() const override
    {
        const QString widest = (m_index == SeatingController::SeatedTree ? QStringLiteral("Seated Guests") : QStringLiteral("Un-Seated Guests"))
                               + QStringLiteral(" (000)");
        const int textMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        const int width = fontMetrics().horizontalAdvance(widest) + textMargins + indentation() + 2 * frameWidth()
                          + verticalScrollBar()->sizeHint().width();
        // The base size keeps its height; its width grows when the caption needs more and is never
        // made smaller.
        return QTreeWidget::minimumSizeHint().expandedTo(QSize(width, 0));
    }

    // The position is in viewport coordinates, as mouse and drop events give it. Blank space below
    // the rows gives an empty key, which the callers pass on to the controller as it is.
    QString keyAt(const QPoint &position) const
    {
        const QTreeWidgetItem *item = itemAt(position);
        return item ? item->data(0, Qt::UserRole).toString() : QString();
    }

protected:
    // The screen is asked first, because the tree would otherwise use Ctrl+Up and Ctrl+Down for
    // its own navigation. Keys it does not take keep their usual effect.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_screen->seatByKey(m_index, *event)) {
            event->accept();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }

    // The controller learns of the pressed node before the base class changes the current item.
    // Each press also rearms the single drag attempt that mouseMoveEvent() makes.
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressPosition = event->position().toPoint();
        m_moveTried = false;
        if (SeatingController *controller = m_screen->m_controller.get())
            controller->press(m_index, keyAt(m_pressPosition));
        QTreeWidget::mousePressEvent(event);
    }

    // Moves with a button held are kept from the base class, so they do not change the selection.
    // A drag is tried once per press, after the pointer has gone far enough: with a start distance
    // of 10, a move of 6 across and 3 down counts 9 and waits, while 6 and 4 counts 10 and starts.
    // If the controller refuses the move, it is not asked again until the next press.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        SeatingController *controller = m_screen->m_controller.get();
        if (event->buttons() == Qt::NoButton || !controller) {
            QTreeWidget::mouseMoveEvent(event);
            return;
        }
        if (m_moveTried
            || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        m_moveTried = true;
        if (!controller->move(m_index, event->buttons()))
            return;
        startSeatingDrag();
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasFormat(tablesAssignMime))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    // The controller works out which node the drop would go to, and the highlight follows it. The
    // move is accepted over the whole tree, also where no node lies; what a drop there does is
    // left to drop().
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (!event->mimeData()->hasFormat(tablesAssignMime) || !m_screen->m_controller) {
            event->ignore();
            return;
        }
        m_screen->m_controller->dragOver(m_index, keyAt(event->position().toPoint()));
        m_screen->showDropHighlight(m_index);
        event->acceptProposedAction();
    }

    // An empty key tells the controller that the pointer is over no node here, which lets the
    // highlight go when the drag moves to the other tree or out of the window.
    void dragLeaveEvent(QDragLeaveEvent *event) override
    {
        if (m_screen->m_controller) {
            m_screen->m_controller->dragOver(m_index, QString());
            m_screen->showDropHighlight(m_index);
        }
        event->accept();
    }

    // Runs while the source tree is still inside exec() in startSeatingDrag(). The drop comes
    // first and the highlight is ended after it, so the refresh draws the new seating without a
    // marked target.
    void dropEvent(QDropEvent *event) override
    {
        if (!event->mimeData()->hasFormat(tablesAssignMime) || !m_screen->m_controller) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        m_screen->m_controller->drop(m_index, keyAt(event->position().toPoint()));
        m_screen->m_controller->dragOver(m_index, QString());
        m_screen->refresh();
    }

private:
    // Starts the drag and stays in exec(), which runs its own event loop, until the button is let
    // go. The controller is therefore fetched afresh afterwards instead of being kept from before.
    // Qt takes ownership of the drag object and, through it, of the mime data.
    void startSeatingDrag()
    {
        QTreeWidgetItem *item = currentItem();
        auto *mime = new QMimeData;
        mime->setData(tablesAssignMime, item ? item->data(0, Qt::UserRole).toString().toUtf8() : QByteArray());
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        if (item) {
            const QRect rect = visualItemRect(item);
            drag->setPixmap(viewport()->grab(rect));
            // Keeps the picture under the pointer at the spot where it was pressed: a press at
            // (40, 25) on a row whose corner is at (20, 18) gives the hot spot (20, 7).
            drag->setHotSpot(m_pressPosition - rect.topLeft());
        }
        drag->exec(Qt::MoveAction);
        // A drag let go outside both trees ends without a drop.
        if (SeatingController *controller = m_screen->m_controller.get(); controller && controller->dragging()) {
            // An empty target ends the controller's drag state. The highlight is cleared in both
            // trees because the pointer may have left either of them last.
            controller->drop(m_index, QString());
            controller->dragOver(SeatingController::UnseatedTree, QString());
            controller->dragOver(SeatingController::SeatedTree, QString());
        }
        m_screen->refresh();
    }

    frmTablesAssign *m_screen;
    int m_index;
    QPoint m_pressPosition;
    bool m_moveTried = false;
};

void registerTablesAssignScreen()
{
    ChildScreens::setFactory(QStringLiteral("frmTablesAssign"), [] { return new frmTablesAssign; });
}

frmTablesAssign::frmTablesAssign(QWidget *parent) : ChildScreen(QStringLiteral("frmTablesAssign"), parent)
{
    setWindowTitle(QStringLiteral("Table Assignments"));
    buildUi();
}

// The order matters. The application object outlives the screen and may report focus changes while
// the child widgets are destroyed, when the lambda's members are already gone, so it is
// disconnected first. The grid model is deleted later still, with the grid that owns it, and must
// not be left pointing at a destroyed controller.
frmTablesAssign::~frmTablesAssign()
{
    disconnect(qApp, nullptr, this, nullptr);
    m_gridModel->setController(nullptr);
    m_controller.reset();
}

QTreeWidget *frmTablesAssign::tree(int index) const
{
    return tvwGuests[index == SeatingController::SeatedTree ? 1 : 0];
}

// Gives null for a key without an item, so callers test the result before they select or scroll to
// it.
QTreeWidgetItem *frmTablesAssign::treeItem(int index, const QString &key) const
{
    return m_items[index == SeatingController::SeatedTree ? 1 : 0].value(key, nullptr);
}

namespace {

QLineEdit *tablesAssignTotalBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    return box;
}

} // namespace

void frmTablesAssign::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    QLabel *band = addHeader(layout, this, QStringLiteral("Table Assignments for:"));

    auto *top = new QHBoxLayout;
    cboParties = new ElidingComboBox(this);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setSizeAdjustPolicy(QComboBox::AdjustToContents); // an event name and its date show whole
    cboParties->setMinimumContentsLength(28);
    QHBoxLayout *bandRow = addHeaderPicker(band, cboParties);
    bandRow->addStretch(1);
    top->addStretch(1);
    auto *lblHighlight = new QLabel(QStringLiteral("Highlight:"), this);
    lblHighlight->setObjectName(QStringLiteral("lblHighlight"));
    cboHighlight = new QComboBox(this);
    cboHighlight->setObjectName(QStringLiteral("cboHighlight"));
    cboHighlight->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboHighlight->setMinimumContentsLength(16);
    lblHighlight->setBuddy(cboHighlight);
    top->addWidget(lblHighlight);
    top->addWidget(cboHighlight, 1);
    lblViewOptions = ViewOptions::newLink(band, ViewOptions::LinkPlace::Band);
    bandRow->addWidget(lblViewOptions);
    layout->addLayout(top);

    auto *guests = new QHBoxLayout;
    auto *lblNumGuests = new QLabel(QStringLiteral("Total Number of Guests:"), this);
    lblNumGuests->setObjectName(QStringLiteral("lblNumGuests"));
    txtNumGuests = tablesAssignTotalBox(this, "txtNumGuests");
    guests->addWidget(lblNumGuests);
    guests->addWidget(txtNumGuests);
    guests->addStretch(1);
    layout->addLayout(guests);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("szrBackground"));
    auto *summary = new QGroupBox(QStringLiteral("Table Summary"), splitter);
    summary->setObjectName(QStringLiteral("vseTableSummary"));
    auto *summaryLayout = new QVBoxLayout(summary);
    auto *totals = new QGridLayout;
    const char *captions[3] = {"# of Tables:", "# of Seats:", "# Available Seats:"};
    txtNumTables = tablesAssignTotalBox(summary, "txtNumTables");
    txtNumSeats = tablesAssignTotalBox(summary, "txtNumSeats");
    txtNumAvailableSeats = tablesAssignTotalBox(summary, "txtNumAvailableSeats");
    QLineEdit *boxes[3] = {txtNumTables, txtNumSeats, txtNumAvailableSeats};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(captions[i]), summary);
        caption->setObjectName(QStringLiteral("lblTableSummary%1").arg(i));
        totals->addWidget(caption, 0, i);
        totals->addWidget(boxes[i], 1, i);
    }
    summaryLayout->addLayout(totals);

    vsfTables = new QTableView(summary);
    vsfTables->setObjectName(QStringLiteral("vsfTables"));
    m_gridModel = new TablesGridModel(vsfTables);
    // Must precede the connection to the selection model further down, since setting a model gives
    // the view a new selection model.
    vsfTables->setModel(m_gridModel);
    m_delegate = new TablesGridDelegate(this);
    vsfTables->setItemDelegate(m_delegate);
    vsfTables->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfTables->setSelectionBehavior(QAbstractItemView::SelectItems);
    vsfTables->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    vsfTables->verticalHeader()->hide();
    vsfTables->setColumnHidden(SeatingController::TableIdColumn, true);
    vsfTables->setColumnWidth(SeatingController::NameColumn, 150);
    vsfTables->horizontalHeader()->setStretchLastSection(false);
    summaryLayout->addWidget(vsfTables, 1);

    // The positions 0 and 1 have to equal the controller's UnseatedTree and SeatedTree, because
    // syncTree() and focusAfterSeating() use those constants directly as indexes here.
    for (int index = 0; index < 2; ++index) {
        tvwGuests[index] = new SeatingTreeWidget(this, index);
        tvwGuests[index]->setObjectName(QStringLiteral("tvwGuests%1").arg(index));
        tvwGuests[index]->setAccessibleName(index == 0 ? QStringLiteral("Un-Seated Guests") : QStringLiteral("Seated Guests"));
        splitter->addWidget(tvwGuests[index]);
        connect(tvwGuests[index], &QTreeWidget::itemClicked, this,
                [this, index](QTreeWidgetItem *item) { onNodeClicked(index, item); });
    }
    tvwGuests[0]->setToolTip(QStringLiteral("Enter seats the chosen guest or household at the table chosen on the right"));
    tvwGuests[1]->setToolTip(QStringLiteral("Ctrl+Up or Ctrl+Down moves the chosen guest to the table above or below; "
                                            "Delete unseats the guest"));
    // Positions follow the order of insertion: the summary, created with the splitter as its
    // parent, is 0, the unseated tree 1 and the seated tree 2. A tree's position here is thus one
    // more than its own index.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter, 1);

    // The activated signal comes from a choice by the user and not from setCurrentIndex(). That
    // lets selectPickerParty() and syncHighlightList() set the pickers without starting a load or
    // a new highlight.
    connect(cboParties, &QComboBox::activated, this, [this] { cboParties_Click(); });
    connect(cboHighlight, &QComboBox::activated, this, [this] { cboHighlight_Click(); });
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
    connect(vsfTables->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onGridRowChanged(current.row()); });
    // A cell editor is a descendant of the grid, so typing in a cell still counts as the grid
    // having the focus. When the application loses the focus, the new widget is null and the
    // controller is told false.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_controller)
            m_controller->setGridFocus(now && (now == vsfTables || vsfTables->isAncestorOf(now)));
    });
}

// Builds from the bottom up: the controller needs the connection, and showNoParty() needs the
// controller in place with the grid model attached. A database failure while the event list is
// filled is reported and leaves the screen open.
void frmTablesAssign::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    m_controller = std::make_unique<SeatingController>(m_db->DBConnection());
    connect(m_controller.get(), &SeatingController::warned, this, [](const Notice &notice) { Notices::show(notice); });
    m_gridModel->setController(m_controller.get());
    showNoParty();
    try {
        Module1::FillEventCombo(cboParties, ListKind::Events, Module1::EventTracking::Invitations);
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::message(error), Prompts::Icon::Critical);
    }
    // Delete starts disabled whatever the first load set; a table added or a later load enables it.
    setTool("btnAdd", cboParties->count() > 0);
    setTool("btnDelete", false);
    vsfTables->setColumnWidth(0, vsfTables->horizontalHeader()->height());
    vsfTables->resizeColumnToContents(SeatingController::NumSeatsColumn);
    vsfTables->resizeColumnToContents(SeatingController::SeatsAvailableColumn);
    // From here on closeEvent() saves before it lets the screen go; until then closing is accepted
    // at once.
    m_loaded = true;
}

void frmTablesAssign::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::AddTable: AddTable(); break;
    case ScreenMember::DeleteTable: DeleteTable(); break;
    default: break;
    }
}

// The application's current event is changed before the load. If LoadParty() then has to stay with
// the old party, selectPickerParty() sets both the picker and that context back. An entry whose
// data is 0 changes the context but loads nothing.
void frmTablesAssign::cboParties_Click()
{
    if (!m_controller)
        return;
    if (cboParties->currentIndex() < 0) {
        m_currentParty = 0;
        showNoParty();
        return;
    }
    const qint32 party = cboParties->currentData().toInt();
    if (CurrentContext *context = CurrentContext::instance()) {
        context->setEventID(party);
        context->setCurrentParty(cboParties->currentText());
    }
    if (party != 0)
        LoadParty(party);
}

// Shows a party in the picker and the shared context without loading it. A party that is not in
// the list leaves both as they are, so they cannot end up naming different events.
void frmTablesAssign::selectPickerParty(qint32 partyId)
{
    const int index = cboParties->findData(partyId);
    if (index >= 0)
        cboParties->setCurrentIndex(index);
    if (CurrentContext *context = CurrentContext::instance(); context && index >= 0) {
        context->setEventID(partyId);
        context->setCurrentParty(cboParties->itemText(index));
    }
}

// Saves the party being left and loads the other, with three outcomes. Going from 7 to 9: on
// success 9 is shown; if 7 could not be saved, loadedParty() is still 7 and the picker returns to
// it; if the load failed and loadedParty() is 0, the trees are emptied, what the controller holds
// is shown and adding tables is disabled.
void frmTablesAssign::LoadParty(qint32 partyId)
{
    if (!commitOpenEditor()) {
        selectPickerParty(m_controller->loadedParty());
        return;
    }
    BusyCursor busy;
    const qint32 before = m_controller->loadedParty();
    m_currentParty = partyId;
    const bool loaded = m_controller->loadParty(partyId);
    if (!loaded && m_controller->loadedParty() != 0) {
        // The party left could not be saved: it stays shown, with its model, to be tried again.
        m_currentParty = before;
        selectPickerParty(before);
        return;
    }
    // clear() deletes the tree items, so the key lookup has to be emptied with it or it would hold
    // dangling pointers. Starting from nothing also keeps the old party's expanded rows from
    // carrying over to nodes with the same key.
    for (int index = 0; index < 2; ++index) {
        tvwGuests[index]->clear();
        m_items[index].clear();
    }
    refresh();
    syncHighlightList();
    setTool("btnDelete", m_controller->deleteEnabled());
    if (!loaded)
        setTool("btnAdd", false);
}

// Empties the controller's seating and both trees, then lets the usual refresh show zero state. It
// uses the controller without a test, so callers make sure there is one.
void frmTablesAssign::showNoParty()
{
    m_controller->showNothing();
    for (int index = 0; index < 2; ++index) {
        tvwGuests[index]->clear();
        m_items[index].clear();
    }
    refresh();
    syncHighlightList();
}

// Reloads the event picker under changed view options. While events remain, the party shown stays
// as it is; with an empty picker there is nothing to work on, so both tools are disabled and the
// screen is cleared.
void frmTablesAssign::lblViewOptions_Click()
{
    if (!m_controller || !commitOpenEditor())
        return;
    const bool kept = Module1::ChangeEventViewOptions(cboParties, Module1::EventTracking::AnyEvent, [](const std::exception &error) {
        // The bare throw below passes on the exception being handled, so this callback has to be
        // called from inside a catch block; outside one it would end the program.
        const auto *db = dynamic_cast<const DbError *>(&error);
        if (!db)
            throw; // only a database failure is shown here
        Notices::tellFailure(EventErrors::message(*db), Prompts::Icon::Critical);
    });
    if (!kept)
        return;
    if (cboParties->count() > 0) {
        setTool("btnAdd", true);
        return;
    }
    setTool("btnAdd", false);
    setTool("btnDelete", false);
    showNoParty();
}

void frmTablesAssign::cboHighlight_Click()
{
    if (!m_controller || cboHighlight->currentIndex() < 0)
        return;
    m_controller->chooseHighlight(cboHighlight->currentIndex());
    refresh();
}

// The controller may refuse to add a table, which shows in an unchanged row count: 4 rows before
// and 4 after stops here, 5 goes on. The new row is the controller's current one, counted from 1,
// so current row 5 is model row 4.
void frmTablesAssign::AddTable()
{
    if (!m_controller || !commitOpenEditor())
        return;
    const int before = m_controller->gridRowCount();
    m_controller->addTable();
    refresh();
    if (m_controller->gridRowCount() == before)
        return;
    setTool("btnDelete", m_controller->deleteEnabled());
    // The new table's name is what the user types next.
    vsfTables->setCurrentIndex(m_gridModel->index(m_controller->currentRow() - 1, SeatingController::NameColumn));
    vsfTables->setFocus(Qt::OtherFocusReason);
    // Scrolls to the new table's last seat, which brings its seats into view as far as they fit; a
    // table without seats is scrolled to itself. The key is built from the table id in the grid's
    // hidden column.
    const QString tableKey = SeatingKeys::table(m_controller->gridText(m_controller->currentRow(),
                                                                       SeatingController::TableIdColumn).toInt());
    const QStringList seats = m_controller->tree(SeatingController::SeatedTree).children(tableKey);
    if (QTreeWidgetItem *last = treeItem(SeatingController::SeatedTree, seats.isEmpty() ? tableKey : seats.last()))
        tvwGuests[1]->scrollToItem(last);
}

void frmTablesAssign::DeleteTable()
{
    if (!m_controller || !commitOpenEditor())
        return;
    m_controller->deleteTable();
    refresh();
    setTool("btnDelete", m_controller->deleteEnabled());
}

// Shows the controller's whole state after a change to it. The earlier value of m_syncing is put
// back instead of false, so a refresh inside another one does not lift the guard while the outer
// one is still working.
void frmTablesAssign::refresh()
{
    if (!m_controller)
        return;
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    syncTree(SeatingController::UnseatedTree);
    syncTree(SeatingController::SeatedTree);
    syncGrid();
    syncTotals();
    m_syncing = wasSyncing;
}

// Brings a tree in line with the controller's nodes by changing the items that differ, not by
// rebuilding it, so expanded rows and the current item survive. It first removes items that no
// longer fit, then places nodes from the root down, and last selects the controller's chosen node.
void frmTablesAssign::syncTree(int index)
{
    const SeatingTree &nodes = m_controller->tree(index);
    QTreeWidget *view = tvwGuests[index];
    QHash<QString, QTreeWidgetItem *> &items = m_items[index];

    // The item the focus leaves (a guest moved to another table) is let go before its caption
    // changes: a reader tells the new caption of the item that has the focus, which is not where
    // the guest went.
    if (QTreeWidgetItem *chosen = items.value(m_controller->selectedKey(index), nullptr);
        chosen && view->hasFocus() && view->currentItem() && view->currentItem() != chosen)
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);

    // Items whose node went, or now hangs elsewhere, go with their children.
    QStringList stale;
    // Keys are collected first and removed afterwards, because taking entries out during the walk
    // would upset the iteration. The root's item has no parent and yields an empty parent key,
    // which has to match the parent its node names.
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const SeatingTree::Node *node = nodes.node(it.key());
        const QTreeWidgetItem *parent = it.value()->parent();
        const QString parentKey = parent ? parent->data(0, Qt::UserRole).toString() : QString();
        if (!node || node->parent != parentKey)
            stale << it.key();
    }
    for (const QString &key : stale) {
        // A stale key may already have gone together with its parent: if a household and its guest
        // are both stale and the household comes first, the guest is not found here and is
        // skipped.
        QTreeWidgetItem *item = items.value(key, nullptr);
        if (!item)
            continue;
        // The list grows while it is walked, so it reaches the whole branch: a household with two
        // guests goes from one entry to three. The keys must leave the lookup before the delete,
        // which destroys the children along with the item.
        QList<QTreeWidgetItem *> gone{item};
        for (qsizetype i = 0; i < gone.size(); ++i) {
            items.remove(gone[i]->data(0, Qt::UserRole).toString());
            for (int child = 0; child < gone[i]->childCount(); ++child)
                gone.append(gone[i]->child(child));
        }
        delete item;
    }

    QFont normal = view->font();
    QFont bold = normal;
    bold.setBold(true);
    const QString highlighted = m_controller->dropHighlightKey(index);

    // Places the node at its position under its parent item (none: the top level) with its children.
    std::function<void(const QString &, QTreeWidgetItem *, int)> place = [&](const QString &key, QTreeWidgetItem *parent,
                                                                               int position) {
        // The node is used without a test, because the keys come from the tree's own root and
        // child lists. The root must therefore exist even when no party is shown.
        const SeatingTree::Node *node = nodes.node(key);
        QTreeWidgetItem *item = items.value(key, nullptr);
        const bool created = !item;
        if (created) {
            item = new QTreeWidgetItem;
            item->setData(0, Qt::UserRole, key);
            item->setIcon(0, tablesAssignIcon(node->image));
            items.insert(key, item);
        }
        if (parent) {
            // Siblings are placed from position 0 upwards, so an insertion never lies beyond the
            // end. With B, A on screen and A, B wanted, A is taken from 1 and put at 0; B then
            // stands at 1 already and is left alone.
            if (item->parent() != parent || parent->indexOfChild(item) != position) {
                // Taking an item out of the view loses its expanded state, so that is noted before
                // the move and restored after it.
                const bool expanded = !created && item->isExpanded();
                if (item->parent())
                    item->parent()->removeChild(item);
                parent->insertChild(position, item);
                if (expanded)
                    item->setExpanded(true);
            }
        } else if (view->indexOfTopLevelItem(item) != 0) {
            view->insertTopLevelItem(0, item);
        }
        if (item->text(0) != node->text)
            item->setText(0, node->text);
        if (item->font(0).bold() != node->bold)
            item->setFont(0, node->bold ? bold : normal);
        const bool dropTarget = !highlighted.isEmpty() && key == highlighted;
        // An empty brush has no style and leaves the colours to the view. showDropHighlight()
        // relies on this to recognise the items that are painted as drop targets.
        item->setBackground(0, dropTarget ? view->palette().highlight() : QBrush());
        item->setForeground(0, dropTarget ? view->palette().highlightedText() : QBrush());
        const QStringList children = nodes.children(key);
        for (int i = 0; i < children.size(); ++i)
            place(children[i], item, i);
        // A new item is opened after its children are in place, and a new root even without any.
        // Items that were there before keep the state the user gave them.
        if (created && (!children.isEmpty() || !parent))
            item->setExpanded(true);
    };
    place(SeatingTree::rootKey, nullptr, 0);

    const QString selected = m_controller->selectedKey(index);
    // Making an item current does not raise itemClicked, so this does not come back as a click
    // through onNodeClicked(). With no chosen key the tree keeps its own current item.
    if (QTreeWidgetItem *item = selected.isEmpty() ? nullptr : items.value(selected, nullptr);
        item && view->currentItem() != item)
        view->setCurrentItem(item);
}

// Repaints the target alone while a drag moves, instead of going through refresh() for each
// pointer movement. Items that are neither the target nor still painted are passed over, so going
// from one table to another touches two items.
void frmTablesAssign::showDropHighlight(int index)
{
    const QString key = m_controller->dropHighlightKey(index);
    const QPalette palette = tvwGuests[index]->palette();
    for (QTreeWidgetItem *item : std::as_const(m_items[index])) {
        const bool target = !key.isEmpty() && item->data(0, Qt::UserRole).toString() == key;
        if (target || item->background(0).style() != Qt::NoBrush) {
            item->setBackground(0, target ? palette.highlight() : QBrush());
            item->setForeground(0, target ? palette.highlightedText() : QBrush());
        }
    }
}

// Moves the grid's current cell to the controller's row and keeps the column the user was in. For
// controller row 3 with the cell at row 0, column 2, the new cell is row 2, column 2; without a
// usable column the name column is taken. A row outside the grid, such as 0, leaves the cell where
// it is.
void frmTablesAssign::syncGrid()
{
    m_gridModel->refresh();
    const int row = m_controller->currentRow();
    if (row >= 1 && row <= m_gridModel->rowCount()) {
        const QModelIndex current = vsfTables->currentIndex();
        if (current.row() != row - 1) {
            const int column = current.isValid() && current.column() > 0 ? current.column()
                                                                           : int(SeatingController::NameColumn);
            vsfTables->setCurrentIndex(m_gridModel->index(row - 1, column));
        }
    }
}

void frmTablesAssign::syncTotals()
{
    txtNumGuests->setText(m_controller->numGuestsText());
    txtNumTables->setText(m_controller->numTablesText());
    txtNumSeats->setText(m_controller->numSeatsText());
    txtNumAvailableSeats->setText(m_controller->numAvailableSeatsText());
}

// Fills the list from the controller's entries and marks the last one with data 1, the others with
// 0: of three entries, the third carries 1. Setting the index here does not count as a choice by
// the user.
void frmTablesAssign::syncHighlightList()
{
    cboHighlight->clear();
    const QStringList entries = m_controller->highlightEntries();
    for (int i = 0; i < entries.size(); ++i)
        cboHighlight->addItem(entries[i], i == entries.size() - 1 ? 1 : 0);
    cboHighlight->setCurrentIndex(m_controller->highlightChoice());
}

// Passes on row changes the user made. Those that syncGrid() causes arrive while m_syncing is set
// and are dropped, or they would start another refresh from within the first. A negative row means
// the grid has no current cell.
void frmTablesAssign::onGridRowChanged(int row)
{
    if (m_syncing || !m_controller || row < 0)
        return;
    m_controller->rowChange(row + 1);
    refresh();
}

// Carries out the tree's seating keys and answers true when the key was used up, so that the tree
// does not act on it too. Without a loaded party the keys are left to the tree.
bool frmTablesAssign::seatByKey(int index, const QKeyEvent &key)
{
    if (!m_controller || m_controller->loadedParty() == 0)
        return false;
    const auto nodeOf = [](const QTreeWidgetItem *item) { return item ? item->data(0, Qt::UserRole).toString() : QString(); };
    const QString node = nodeOf(tvwGuests[index]->currentItem());
    // The keypad flag is taken out so that Enter on the number pad, and arrow keys that carry the
    // flag, match the plain combinations tested below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool upOrDown = key.key() == Qt::Key_Up || key.key() == Qt::Key_Down;
    if (index == SeatingController::UnseatedTree && enter && modifiers == Qt::NoModifier) {
        const QString target = nodeOf(tvwGuests[1]->currentItem());
        // Listed before the move, since a guest who has been seated no longer has a place in the
        // tree from which a neighbour could be found.
        const QStringList guestsBefore = guestsToSeat();
        // Told once where the focus lands, not the items it passes as the rows seated go.
        const GridReader::SettlingFocus settling(window());
        m_controller->moveByKey(index, node, SeatingController::SeatedTree, target.isEmpty() ? SeatingTree::rootKey : target);
        refresh();
        // The node having left the unseated tree shows that it was seated. If it is still there,
        // the move was refused or left part of the household, and the focus stays put.
        if (!m_controller->tree(index).contains(node))
            focusAfterSeating(guestsBefore, node);
        return true;
    } else if (index == SeatingController::SeatedTree && key.key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        m_controller->moveByKey(index, node, SeatingController::UnseatedTree, SeatingTree::rootKey);
    } else if (index == SeatingController::SeatedTree && upOrDown && modifiers == Qt::ControlModifier) {
        // An empty key means there is no table to go to in that direction. The guest stays, but
        // the key still counts as used, so the tree's selection does not wander off.
        const QString table = m_controller->neighbourTable(node, key.key() == Qt::Key_Up ? -1 : 1);
        if (!table.isEmpty())
            m_controller->moveByKey(index, node, SeatingController::SeatedTree, table);
    } else {
        return false;
    }
    refresh();
    return true;
}

// Gives the unseated tree in reading order as a flat list. Household H1 with guests G1 and G2,
// then H2 with G3, becomes H1, G1, G2, H2, G3.
QStringList frmTablesAssign::guestsToSeat() const
{
    const SeatingTree &nodes = m_controller->tree(SeatingController::UnseatedTree);
    QStringList guests;
    for (const QString &household : nodes.children(SeatingTree::rootKey)) {
        guests << household; // where a household was chosen, the guests after it are next
        guests << nodes.children(household);
    }
    return guests;
}

// Chooses who is seated next: the nearest guest still unseated after the one just seated, or else
// the nearest before. In the list H1, G1, G2, H2, G3, seating G1 leads to G2, seating all of H1
// leads to G3, and seating G3 leads back to G2. A key absent from the list gives -1, so the
// forward search starts at the first entry and the backward one does not run.
void frmTablesAssign::focusAfterSeating(const QStringList &guestsBefore, const QString &seated)
{
    const SeatingTree &unseated = m_controller->tree(SeatingController::UnseatedTree);
    const auto isGuestToSeat = [&unseated](const QString &key) {
        // Households that still have guests below them are passed over, because the focus is meant
        // for a single person; the root is excluded by name as it may be without children too.
        return unseated.contains(key) && key != SeatingTree::rootKey && unseated.children(key).isEmpty();
    };
    const qsizetype at = guestsBefore.indexOf(seated);
    QString next;
    for (qsizetype i = at + 1; i < guestsBefore.size() && next.isEmpty(); ++i) {
        if (isGuestToSeat(guestsBefore[i]))
            next = guestsBefore[i];
    }
    for (qsizetype i = at - 1; i >= 0 && next.isEmpty(); --i) {
        if (isGuestToSeat(guestsBefore[i]))
            next = guestsBefore[i];
    }
    if (QTreeWidgetItem *item = next.isEmpty() ? nullptr : treeItem(SeatingController::UnseatedTree, next)) {
        tvwGuests[SeatingController::UnseatedTree]->setCurrentItem(item);
        return;
    }
    // No one left to seat: the seat just filled, where the seated guests are.
    tvwGuests[SeatingController::SeatedTree]->setFocus(Qt::OtherFocusReason);
}

void frmTablesAssign::onNodeClicked(int index, QTreeWidgetItem *item)
{
    if (!m_controller || !item)
        return;
    m_controller->nodeClick(index, item->data(0, Qt::UserRole).toString());
    refresh();
}

// Takes the text of a finished cell edit, with the row counted from 1 as the controller does.
// Accepted text is completed by afterEdit(), and the whole screen is refreshed because names and
// seat counts show in the trees and totals as well.
void frmTablesAssign::applyCellEdit(int row, int column, const QString &text)
{
    if (!m_controller)
        return;
    if (!m_controller->validateEdit(row, TablesGridModel::controllerColumn(column), text)) {
        // Refused: the editor opens again on the cell with what was typed.
        m_delegate->pendingText = text;
        m_delegate->hasPending = true;
        // Queued because this runs while the view is still committing the old editor and is about
        // to close it; an editor opened now would be caught up in that. Should the screen be
        // destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(this, [this, row, column] {
            const QModelIndex cell = m_gridModel->index(row - 1, column);
            // The cell is looked up again when the call runs, since the grid may have changed
            // meanwhile. If it is gone, the refused text is discarded so that it does not appear
            // in some other cell's editor.
            if (!cell.isValid()) {
                m_delegate->hasPending = false;
                return;
            }
            vsfTables->setCurrentIndex(cell);
            vsfTables->edit(cell);
            if (m_delegate->editor)
                m_delegate->editor->setFocus();
        }, Qt::QueuedConnection);
        return;
    }
    m_controller->afterEdit();
    refresh();
}

// Finishes an edit still open before an action that would change or leave the grid. True means the
// action may go on, either because nothing was open or because the text was accepted; false leaves
// the editor open with the focus and its text.
bool frmTablesAssign::commitOpenEditor()
{
    QLineEdit *editor = m_delegate->editor;
    if (!editor || !m_controller)
        return true;
    const int row = m_delegate->editorIndex.row() + 1;
    const int column = m_delegate->editorIndex.column();
    // Validated directly and not through the delegate's commit signal, which would run
    // applyCellEdit() and, on a refusal, queue a second editor while this one is still open.
    if (!m_controller->validateEdit(row, TablesGridModel::controllerColumn(column), editor->text())) {
        editor->setFocus();
        return false;
    }
    // Tells the view to close the editor without opening a neighbouring one. It goes before the
    // refresh, so the grid is read anew with no editor left over the cell.
    Q_EMIT m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_controller->afterEdit();
    refresh();
    return true;
}

// Lets the screen close after the open edit has been accepted and the seating saved; a refusal of
// either ignores the event, which keeps the window. A screen that was not loaded, or has already
// let its controller go, closes straight away.
void frmTablesAssign::closeEvent(QCloseEvent *event)
{
    if (!m_loaded || !m_controller) {
        event->accept();
        return;
    }
    if (!commitOpenEditor()) {
        event->ignore();
        return;
    }
    BusyCursor busy;
    // A failed save is reported and keeps the screen with its seating, so nothing is lost.
    if (!m_controller->close()) {
        event->ignore();
        return;
    }
    // Taken down in the reverse order of Form_Load(): the grid model lets go of the controller,
    // then the controller goes, and last the connection it was built on. Later calls find no
    // controller and return early.
    m_gridModel->setController(nullptr);
    m_controller.reset();
    m_db.reset();
    m_loaded = false;
    event->accept();
}
