/*
 * Loads a delimited text file into m_grid, lets the user give each column a name in a mapping row,
 * and then imports the rows or writes them to a file. m_model puts the grid before two row
 * filters, one for the frozen rows and one for the data rows, each with its own view, and linked
 * signals make the two views act as one. Edits come back from the model to vsfImport_AfterEdit,
 * which may split columns. The grid counts its rows and columns from 1 and the model from 0. After
 * a change to m_grid, refreshGrid must run before cells are selected or columns sized.
 */
#include "contacts/frmimport.h"

#include "contacts/model/delimitedtext.h"
#include "contacts/model/importgridmodel.h"
#include "contacts/model/nameimport.h"
#include "platform/busycursor.h"
#include "platform/localetext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "version.h"
#include "widgets/notices.h"
#include "widgets/progresswindow.h"
#include "widgets/readernames.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

void importScreenExclaim(const QString &text)
{
    Notices::inform(text, Prompts::Icon::Warning, Version::productNameText());
}

// The order of the entries matters to saveGrid, which takes filter index 2 to be the CSV entry
// when it adds a suffix.
const QString fileFilter = QStringLiteral("Text File (*.txt);;CSV (Comma delimited) (*.csv);;All Files (*.*)");

QString fileCannotBeShown(const QString &path, const QString &why)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" cannot be loaded in the grid.  ") + why;
}

QString notATextFile(const QString &path)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" is not a text file.");
}

QString importHoldsNoRows(const QString &path)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" holds no rows.");
}

// Mapping cells edit with a drop-down list of the names still free; the pick is taken at once.
class MappingDelegate final : public QStyledItemDelegate
{
public:
    // Each view gets a delegate of its own, because the indexes a view hands over belong to its
    // filter and must be mapped through that same filter. The screen is the parent, since a view
    // does not take ownership of its delegate.
    MappingDelegate(frmImport *screen, QAbstractProxyModel *rows)
        : QStyledItemDelegate(screen), m_screen(screen), m_rows(rows)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QModelIndex source = m_rows->mapToSource(index);
        // The screen speaks in grid positions, so the model's 0-based row and column each go up by
        // one: model row 0, column 2 asks about grid row 1, column 3. An empty answer means the
        // cell has no list and gets the ordinary text editor.
        const QStringList list = m_screen->vsfImport_BeforeEdit(source.row() + 1, source.column() + 1);
        if (list.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->addItems(list);
        // The view, whose cell keeps the focus when the list closes (the list, not the box, had it).
        QPointer<QWidget> view = parent->parentWidget();
        connect(combo, &QComboBox::activated, combo, [this, combo, view](int picked) {
            if (combo->view()->isVisible()) {
                // A letter typed while the list is open finds its entry; Return or a click takes it.
                combo->view()->setCurrentIndex(combo->model()->index(picked, combo->modelColumn()));
                // The pick is not committed here, because the list is still open and the user is
                // still searching; it is committed when activated comes again with the list
                // closed.
                return;
            }
            // createEditor is const but the two signals are not, hence the cast. The data is
            // committed before the editor is closed, since closing disposes of the box that holds
            // the pick.
            auto *self = const_cast<MappingDelegate *>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
            if (view)
                view->setFocus(Qt::OtherFocusReason);
        });
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // findText gives -1 for a text that is not in the list, and max turns that into entry
            // 0, so the box opens on its first entry. Setting the index from code does not emit
            // activated, so filling the box does not commit it.
            combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::EditRole).toString())));
            combo->showPopup();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // The model here is the view's filter, which passes the text on to the shared grid
            // model.
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Neither pointer is owned. The screen's destructor deletes the filters while the delegates,
    // as children of the screen, still exist, so a delegate must not touch m_rows while it is
    // being destroyed.
    frmImport *m_screen;
    QAbstractProxyModel *m_rows;
};

// Alt+Down on a cell opens its list, as on a drop-down box.
class MappingListKey final : public QObject
{
public:
    explicit MappingListKey(QTableView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The modifiers must be exactly Alt, so Shift+Alt+Down goes on to the view as usual.
            // Returning true keeps the view from also moving its cursor one row down.
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier && m_view->currentIndex().isValid()) {
                m_view->edit(m_view->currentIndex());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_view;
};

} // namespace

// The build steps depend on their order: buildFileChoices makes the four buttons that
// buildRowTools later places, and linking the views, setting the tab order and the first
// refreshGrid all need the finished widgets.
frmImport::frmImport(QWidget *parent) : ChildScreen(QStringLiteral("frmImport"), parent)
{
    auto *layout = new QVBoxLayout(this);
    addHeader(layout, this, QStringLiteral(" Import"));
    layout->addLayout(buildFileChoices());
    auto *lblInstructions = new QLabel(QStringLiteral("Instructions: After selecting your file to import, and the grid is loaded, "
                                                      "on the first row, select the appropriate name for each column."),
                                       this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    layout->addWidget(lblInstructions);
    layout->addLayout(buildRowTools());
    layout->addLayout(buildGrid(), 1);
    linkGridViews();
    followTheScreenByTab();

    // Queued, so that the handler runs after the delegate has finished writing and the editor has
    // been dealt with. The handler may ask questions and reset the model, which would otherwise
    // happen in the middle of the view's own commit.
    connect(m_model, &ImportGridModel::edited, this, [this](int row, int col) { vsfImport_AfterEdit(row, col); },
            Qt::QueuedConnection);
    connect(txtFile, &QLineEdit::textChanged, this, [this] { txtFile_Change(); });
    connect(txtDelimiter, &QLineEdit::textChanged, this, [this] { txtDelimiter_Change(); });
    refreshGrid();
}

// Tab goes as the screen reads, top to bottom and each row left to right: the file and Browse, the
// delimiter and Load File in Grid, the import choice and the column names' tick, the row tools with
// Import File and Save Grid to File, then the grid (the buttons are made before the rows they stand in).
void frmImport::followTheScreenByTab()
{
    // setTabOrder links neighbouring pairs, so a new control has to be put in this list at the
    // place where it should be reached.
    const QList<QWidget *> order{txtFile,      cmdButton[0], optDelimiter[0], optDelimiter[1], optDelimiter[2], optDelimiter[3],
                                 txtDelimiter, cmdButton[1], optImport[0],    optImport[1],    chkFirstRow,     cmdDelete[0],
                                 cmdDelete[1], cmdButton[2], cmdButton[3],    vsfImportFrozen, vsfImport};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The file, its delimiter, whether the import adds to the list or replaces it, whether its first
// row names the columns, and the progress.
QGridLayout *frmImport::buildFileChoices()
{
    auto *top = new QGridLayout;
    auto *lblFile = new QLabel(QStringLiteral("&File to Import:"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    lblFile->setBuddy(txtFile);
    // The position in this list is the Index that cmdButton_Click switches on: 0 browses, 1 loads,
    // 2 imports and 3 saves. Captions and cases must be kept in step.
    const char *buttonCaptions[4] = {"&Browse...", "&Load File in Grid", "&Import File", "&Save Grid to File"};
    for (int i = 0; i < 4; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    // Loading waits for a usable file or delimiter choice, and importing and saving wait until
    // loadFileInGrid has put rows in the grid.
    cmdButton[1]->setEnabled(false);
    cmdButton[2]->setEnabled(false);
    cmdButton[3]->setEnabled(false);
    top->addWidget(lblFile, 0, 0);
    top->addWidget(txtFile, 0, 1, 1, 4);
    top->addWidget(cmdButton[0], 0, 5);

    auto *lblDelimiter = new QLabel(QStringLiteral("Please select the delimiter that is used to separate each column:"), this);
    lblDelimiter->setObjectName(QStringLiteral("lblDelimiter_0"));
    top->addWidget(lblDelimiter, 1, 0, 1, 6);
    // buildDelimiterChoices puts cmdButton[1] in its row, so it can be called only once the loop
    // above has made the buttons.
    top->addLayout(buildDelimiterChoices(), 2, 0, 1, 6);
    top->addLayout(buildImportChoices(), 3, 0, 1, 6);

    chkFirstRow = new QCheckBox(QStringLiteral("First &row in file are the  column names"), this);
    chkFirstRow->setObjectName(QStringLiteral("chkFirstRow"));
    // clicked comes from the user's action and not from setChecked, so code that sets the tick
    // must refresh the grid itself, as browse and cmdDelete_Click do.
    connect(chkFirstRow, &QCheckBox::clicked, this, [this] { chkFirstRow_Click(); });
    top->addWidget(chkFirstRow, 4, 0, 1, 3);
    szrStatus = new QProgressBar(this);
    szrStatus->setObjectName(QStringLiteral("szrStatus"));
    szrStatus->setRange(0, 100);
    szrStatus->setValue(0);
    top->addWidget(szrStatus, 4, 3, 1, 3);
    return top;
}

QHBoxLayout *frmImport::buildDelimiterChoices()
{
    auto *delimiters = new QHBoxLayout;
    const char *delimiterCaptions[4] = {"Tab", "Comma", "Semicolon", "Custom:"};
    // Both sets of radio buttons have the screen as their parent, and Qt makes such siblings
    // exclusive of one another. The separate groups keep a choice of import mode from clearing the
    // chosen delimiter.
    auto *delimiterGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optDelimiter[i] = new QRadioButton(QString::fromLatin1(delimiterCaptions[i]), this);
        optDelimiter[i]->setObjectName(QStringLiteral("optDelimiter_%1").arg(i));
        connect(optDelimiter[i], &QRadioButton::clicked, this, [this, i] { optDelimiter_Click(i); });
        delimiterGroup->addButton(optDelimiter[i], i);
        delimiters->addWidget(optDelimiter[i]);
    }
    // Checking from code does not run optDelimiter_Click, so the custom box is disabled by hand
    // below to match the Tab option.
    optDelimiter[0]->setChecked(true);
    txtDelimiter = new QLineEdit(this);
    txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
    txtDelimiter->setEnabled(false);
    txtDelimiter->setMaximumWidth(60);
    txtDelimiter->setAccessibleName(ReaderNames::captionWords(optDelimiter[3]->text())); // the option it goes with
    delimiters->addWidget(txtDelimiter);
    delimiters->addWidget(cmdButton[1]);
    delimiters->addStretch();
    return delimiters;
}

QHBoxLayout *frmImport::buildImportChoices()
{
    auto *imports = new QHBoxLayout;
    optImport[0] = new QRadioButton(QStringLiteral("Add to list of Family and Friends"), this);
    optImport[1] = new QRadioButton(QStringLiteral("Delete existing Family and Friends before importing"), this);
    // A group of its own, for the same reason as the delimiter options; index 1 is the mode that
    // replaces the existing list.
    auto *importGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        importGroup->addButton(optImport[i], i);
        optImport[i]->setObjectName(QStringLiteral("optImport_%1").arg(i));
        imports->addWidget(optImport[i]);
    }
    optImport[0]->setChecked(true);
    imports->addStretch();
    return imports;
}

// The row count, Delete Row and Delete Column, Import File and Save Grid to File.
QHBoxLayout *frmImport::buildRowTools()
{
    auto *tools = new QHBoxLayout;
    lblRowCount[0] = new QLabel(QStringLiteral("# Rows:"), this);
    lblRowCount[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRowCount[1] = new QLabel(QStringLiteral("0"), this);
    // The position is the Index given to cmdDelete_Click, where 0 deletes rows and anything else
    // deletes columns.
    const char *deleteCaptions[2] = {"Delete &Row", "Delete &Column"};
    for (int i = 0; i < 2; ++i) {
        lblRowCount[i]->setObjectName(QStringLiteral("lblRowCount_%1").arg(i));
        cmdDelete[i] = new QPushButton(QString::fromLatin1(deleteCaptions[i]), this);
        cmdDelete[i]->setObjectName(QStringLiteral("cmdDelete_%1").arg(i));
        cmdDelete[i]->setEnabled(false);
        connect(cmdDelete[i], &QPushButton::clicked, this, [this, i] { cmdDelete_Click(i); });
    }
    tools->addWidget(lblRowCount[0]);
    tools->addWidget(lblRowCount[1]);
    tools->addStretch();
    tools->addWidget(cmdDelete[0]);
    tools->addWidget(cmdDelete[1]);
    tools->addWidget(cmdButton[2]);
    tools->addWidget(cmdButton[3]);
    return tools;
}

QVBoxLayout *frmImport::buildGrid()
{
    // The grid: the frozen rows (mapping row, column names) in a view of their own above the data
    // rows, both on one model, scrolled and sized together.
    m_model = new ImportGridModel(m_grid, this);
    // The flag picks the side of the split: true shows the frozen rows and false the rest.
    // refreshGrid gives both filters the same count, so that no row is shown twice or left out.
    m_frozenRows = new ImportRowsFilter(true, this);
    m_frozenRows->setSourceModel(m_model);
    m_dataRows = new ImportRowsFilter(false, this);
    m_dataRows->setSourceModel(m_model);
    vsfImportFrozen = new QTableView(this);
    vsfImportFrozen->setObjectName(QStringLiteral("vsfImportFrozen"));
    vsfImportFrozen->setAccessibleName(QStringLiteral("Columns to Import"));
    vsfImportFrozen->setModel(m_frozenRows);
    vsfImportFrozen->setSelectionMode(QAbstractItemView::SingleSelection); // never the whole mapping row
    vsfImportFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfImportFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfImportFrozen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    vsfImportFrozen->setItemDelegate(new MappingDelegate(this, m_frozenRows));
    // The arrows move along the mapping row; F2, Alt+Down, typing or a click opens a cell's list.
    vsfImportFrozen->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                     | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    vsfImportFrozen->installEventFilter(new MappingListKey(vsfImportFrozen));
    // A single click opens the list in the mapping row alone. The column names, when they are
    // frozen too, keep to the edit triggers set above, so a click there can simply place the
    // cursor.
    connect(vsfImportFrozen, &QAbstractItemView::clicked, vsfImportFrozen, [this](const QModelIndex &index) {
        if (m_frozenRows->mapToSource(index).row() + 1 == NameImportGrid::mappingRow)
            vsfImportFrozen->edit(index);
    });
    vsfImport = new QTableView(this);
    vsfImport->setObjectName(QStringLiteral("vsfImport"));
    vsfImport->setAccessibleName(QStringLiteral("File to Import"));
    vsfImport->setModel(m_dataRows);
    // The frozen view above carries the headings for both. The hidden header still holds the
    // column widths and reports their changes, which linkGridViews relies on.
    vsfImport->horizontalHeader()->hide();
    vsfImport->setItemDelegate(new MappingDelegate(this, m_dataRows));
    auto *grid = new QVBoxLayout;
    grid->setSpacing(0);
    // The mapping rows stop where the rows below stop, beside their vertical scroll bar, so that
    // both scroll right as far and their columns stay in line.
    auto *frozenRow = new QHBoxLayout;
    frozenRow->setSpacing(0);
    frozenRow->addWidget(vsfImportFrozen, 1);
    // Starts with no width and is widened below when the data rows get a vertical scroll bar.
    auto *scrollBarGap = new QWidget(this);
    scrollBarGap->setObjectName(QStringLiteral("frozenScrollBarGap"));
    scrollBarGap->setFixedWidth(0);
    frozenRow->addWidget(scrollBarGap);
    grid->addLayout(frozenRow);
    grid->addWidget(vsfImport, 1);
    // Scrolled by pixels, one scroll position puts both views' columns in one place.
    vsfImport->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    vsfImportFrozen->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A scroll bar cuts a value down to its current maximum, so a position copied before this
    // view's range has grown would be lost. Copying it again on each change of range brings the
    // columns back in line.
    connect(vsfImportFrozen->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { vsfImportFrozen->horizontalScrollBar()->setValue(vsfImport->horizontalScrollBar()->value()); });
    // A range with maximum above minimum means there are rows to scroll to, and so a bar to leave
    // room for. With a range of 0 to 0 the gap closes again.
    connect(vsfImport->verticalScrollBar(), &QScrollBar::rangeChanged, scrollBarGap, [this, scrollBarGap](int minimum, int maximum) {
        scrollBarGap->setFixedWidth(maximum > minimum ? vsfImport->verticalScrollBar()->sizeHint().width() : 0);
    });
    return grid;
}

void frmImport::linkGridViews()
{
    // Either view scrolls the other: a partly hidden mapping cell that takes the cursor scrolls the
    // mapping rows into view, and the data rows follow them.
    connect(vsfImport->horizontalScrollBar(), &QScrollBar::valueChanged, vsfImportFrozen->horizontalScrollBar(),
            &QScrollBar::setValue);
    // The two connections do not chase each other, because a scroll bar emits valueChanged only
    // when its value really changes: the second setValue finds the value already there and the
    // exchange ends.
    connect(vsfImportFrozen->horizontalScrollBar(), &QScrollBar::valueChanged, vsfImport->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(vsfImport->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { vsfImportFrozen->setColumnWidth(section, size); });
    // The width is compared first, so a change that came from the data view in the first place is
    // not sent back to it.
    connect(vsfImportFrozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (vsfImport->columnWidth(section) != size)
            vsfImport->setColumnWidth(section, size);
    });
    // The two views are one grid with one cursor: the view that takes it clears the other's, so
    // Delete Row and Delete Column act where the user last put the cursor.
    for (QTableView *view : {vsfImport, vsfImportFrozen}) {
        QTableView *other = view == vsfImport ? vsfImportFrozen : vsfImport;
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [other](const QModelIndex &current) {
            // Clearing the other view makes it report a change to an invalid index, and this test
            // ends the exchange there. Without it each view would answer the other's clearing by
            // clearing in turn, and the cursor just placed would be lost.
            if (!current.isValid() || !other->currentIndex().isValid())
                return;
            other->selectionModel()->clear();
        });
    }
}

frmImport::~frmImport()
{
    // Hiding ends an open cell edit and moves the focus, both of which read and write the grid;
    // QWidget's destructor would do it after the grid is gone. The views and their models go
    // before the grid too.
    hide();
    // The views go first, then the filters they show, and last the model the filters read, so that
    // nothing is left pointing at a deleted model. Deleting a child also takes it off the screen's
    // list, so QObject does not delete it a second time.
    delete vsfImport;
    delete vsfImportFrozen;
    delete m_dataRows;
    delete m_frozenRows;
    delete m_model;
}

void frmImport::Form_Load()
{
    // Resets this one flag; loadFileInGrid puts all of m_flags back to their defaults for each
    // file.
    m_flags.coupleSplit = false;
}

bool frmImport::firstRowHasNames() const
{
    return chkFirstRow->isChecked();
}

// ---------------------------------------------------------------------------------------------
// Control events

void frmImport::cmdButton_Click(int Index)
{
    // An exception must not leave a Qt slot, so the work of all four buttons is guarded here.
    // browse and loadFileInGrid count on it: they throw for a file that is not text, and the
    // message is shown below.
    try {
        switch (Index) {
        case 0: browse(); break;
        case 1: loadFileInGrid(); break;
        case 2: importFile(); break;
        case 3: saveGrid(); break;
        default: break;
        }
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::Warning, Version::productNameText());
    }
}

void frmImport::cmdDelete_Click(int Index)
{
    int row = 0;
    int col = 0;
    int endRow = 0;
    int endCol = 0;
    // With no current cell in either view there is nothing to delete. The answers are grid
    // positions, with the ends included.
    if (!cursor(row, col, endRow, endCol))
        return;
    if (Index == 0) {
        // deleteRows can change this local copy, for instance when the deletion affects the row of
        // names, and the tick is then brought into line with it. setChecked does not run
        // chkFirstRow_Click, but the refresh that follows does the same work.
        bool names = firstRowHasNames();
        const NameImportEdit::RowsDeleted deleted = NameImportEdit::deleteRows(m_grid, row, endRow, names);
        for (const Notice &refusal : deleted.refusals)
            Notices::show(refusal);
        const int next = deleted.nextRow;
        if (names != firstRowHasNames())
            chkFirstRow->setChecked(names);
        refreshGrid();
        numberRows();
        // Selecting comes last, because refreshGrid and numberRows both reset the model, and
        // because selectCells needs the new frozen count to find the right view.
        selectCells(next, col, next, col);
    } else {
        NameImportEdit::deleteColumns(m_grid, col, endCol);
        refreshGrid();
        // The cursor stays at the same column number, which now holds the next column, or moves
        // back to the last one. If the last of five columns is deleted, cols() falls to 5 and
        // min(5, 4) gives column 4. When no column is left the result is 0 and nothing is
        // selected.
        const int next = std::min(col, m_grid.cols() - 1);
        if (next >= 1)
            selectCells(row, next, row, next);
    }
}

void frmImport::chkFirstRow_Click()
{
    // The tick decides both how many rows are frozen and which rows are counted, so the views and
    // the count are both brought up to date.
    refreshGrid();
    numberRows();
}

void frmImport::optDelimiter_Click(int Index)
{
    // A click has already checked the option, but browse calls this directly and needs it checked
    // here.
    optDelimiter[Index]->setChecked(true);
    txtDelimiter->setEnabled(Index == 3);
    cmdButton[1]->setEnabled(Index != 3);
    // For a custom delimiter the load button was just disabled, and it comes back if the box
    // already holds something other than blanks.
    if (Index == 3)
        txtDelimiter_Change();
}

void frmImport::txtDelimiter_Change()
{
    // Typing matters only while Custom is chosen. Blanks alone count as no delimiter, the same
    // test that loadFileInGrid makes before it uses the text.
    if (optDelimiter[3]->isChecked())
        cmdButton[1]->setEnabled(!txtDelimiter->text().trimmed().isEmpty());
}

void frmImport::txtFile_Change()
{
    // isFile is false for an empty box, a folder and a path that does not exist, so each of these
    // disables loading.
    cmdButton[1]->setEnabled(QFileInfo(txtFile->text()).isFile());
}

QStringList frmImport::vsfImport_BeforeEdit(int Row, int Col) const
{
    // The empty list is the delegate's sign to open a plain text editor, so the file's own rows
    // stay free text while the mapping row offers names.
    if (Row != NameImportGrid::mappingRow)
        return {};
    return m_grid.dropDownList(Col);
}

void frmImport::vsfImport_AfterEdit(int Row, int Col)
{
    // The columns keep their widths while the user maps them, so that the next column does not
    // move under the mouse; columns that a split added are sized to their contents.
    QList<int> kept;
    for (int c = 0; c < m_model->columnCount(); ++c)
        kept << vsfImport->columnWidth(c);
    // The grid is rebuilt under the user's cursor: the edited cell stays the current one and keeps
    // the focus it had.
    const QWidget *focused = QApplication::focusWidget();
    // An open editor is a descendant of its view and so counts as the grid having the focus, and
    // so does no focus at all. Focus on some other control is left where the user put it.
    const bool gridFocused = !focused || focused == vsfImportFrozen || focused == vsfImport
                             || vsfImportFrozen->isAncestorOf(focused) || vsfImport->isAncestorOf(focused);
    if (offerSplits(Row, Col)) {
        refreshGrid();
        // All columns are fitted first, and the loop then puts the old widths back by position. If
        // there were five columns and a split makes seven, columns 0 to 4 get their kept widths
        // and 5 and 6 stay fitted.
        sizeColumns(40);
        for (int c = 0; c < int(kept.size()) && c < m_model->columnCount(); ++c) {
            vsfImport->setColumnWidth(c, kept.at(c));
            vsfImportFrozen->setColumnWidth(c, kept.at(c));
        }
        const QModelIndex edited = m_model->index(Row - 1, Col - 1);
        // A row belongs to just one of the filters, so an invalid index from the frozen one means
        // that the cell is among the data rows.
        const QModelIndex frozenCell = m_frozenRows->mapFromSource(edited);
        QTableView *view = frozenCell.isValid() ? vsfImportFrozen : vsfImport;
        const QModelIndex cell = frozenCell.isValid() ? frozenCell : m_dataRows->mapFromSource(edited);
        if (cell.isValid()) {
            view->setCurrentIndex(cell);
            if (gridFocused && isVisible())
                view->setFocus(Qt::OtherFocusReason);
        }
    }
    // The column just mapped widens where the name chosen needs more room: a name is never cut.
    if (const int c = Col - 1; Row == NameImportGrid::mappingRow && c >= 0 && c < m_model->columnCount()) {
        // QTableView makes sizeHintForColumn protected while QAbstractItemView has it public,
        // hence the cast; being virtual, the table's own version still runs. The column is only
        // ever widened here, so a short name leaves the width alone.
        const int needed = static_cast<QAbstractItemView *>(vsfImportFrozen)->sizeHintForColumn(c);
        if (needed > vsfImportFrozen->columnWidth(c)) {
            vsfImport->setColumnWidth(c, needed);
            vsfImportFrozen->setColumnWidth(c, needed);
        }
    }
}

// The splits an edit offers, each asked before it changes the grid; whether the grid changed.
bool frmImport::offerSplits(int Row, int Col)
{
    const bool names = firstRowHasNames();
    // The couples question is worked out and answered before afterEdit, which takes the answer as
    // an argument. When there is no question the && stops early, nobody is asked and the answer
    // counts as no.
    const std::optional<Question> couples = NameImportSplits::coupleSplitQuestion(m_grid, Row, Col, names);
    const bool splitCouples = couples && Notices::ask(*couples) == Prompts::Answer::Yes;
    bool changed = NameImportSplits::afterEdit(m_grid, Row, Col, names, m_flags, splitCouples);
    // Asked only after afterEdit has run, since the question depends on the grid and the flags as
    // that call leaves them.
    if (const std::optional<Question> split = NameImportSplits::nameSplitQuestion(m_grid, names, m_flags);
        split && Notices::ask(*split) == Prompts::Answer::Yes) {
        NameImportSplits::splitNames(m_grid, names, m_flags);
        changed = true;
    }
    return changed;
}

void frmImport::editCell(int Row, int Col, const QString &text)
{
    // Row 0 and column 0 are outside the cells that can be edited, and rows() and cols() count
    // them, so a grid with rows() of 4 takes rows 1 to 3. Anything else is ignored.
    if (Row < 1 || Row >= m_grid.rows() || Col < 1 || Col >= m_grid.cols())
        return;
    m_grid.setText(Row, Col, text);
    // Called directly rather than through the model's queued signal, so any split questions are
    // asked before editCell returns.
    vsfImport_AfterEdit(Row, Col);
}

// ---------------------------------------------------------------------------------------------
// The buttons' work

void frmImport::browse()
{
    Prompts &prompts = Prompts::current();
    // An empty path means that no file was chosen, and the screen then stays as it was.
    const QString path = prompts.openFile(Version::productNameText() + QStringLiteral(" Import"), txtFile->text(), fileFilter);
    if (path.isEmpty())
        return;
    // This fires txtFile_Change, which sets the load button, and it is from this box that
    // loadFileInGrid later takes the path.
    txtFile->setText(path);

    // Declared outside the block so that it outlives the busy cursor, whose scope must end before
    // the questions below are asked.
    DelimitedText::Detection found;
    {
        const BusyCursor hourglass;
        const DelimitedText::FileText file = DelimitedText::readFile(path);
        if (!file.found) {
            Notices::inform(QStringLiteral("The file ") + path + QStringLiteral(" was not found."));
            return;
        }
        if (const QString tooLarge = DelimitedText::tooLargeToShow(file); !tooLarge.isEmpty()) {
            Notices::inform(fileCannotBeShown(path, tooLarge));
            return;
        }
        // Told as Load File in Grid tells it, with the delimiter option left as it is.
        if (!file.isText)
            throw std::runtime_error(notATextFile(path).toStdString());
        // This reading serves only to work out the delimiter and the header; loadFileInGrid reads
        // the file again once the options are settled.
        found = DelimitedText::detectInText(file.text);
        if (found.blank) {
            Notices::inform(importHoldsNoRows(path));
            return;
        }
    }

    const QString product = Version::productNameText();
    // Asks nothing when the option is already set. After a No the option stays as it is, and the
    // file is still loaded with the delimiter the user had chosen.
    const auto offer = [&](int index, const QString &kind, const QString &option) {
        if (optDelimiter[index]->isChecked())
            return;
        if (Notices::askYesNo(product + QStringLiteral(" has determined that your file is ") + kind
                              + QStringLiteral(" delimited. ") + QStringLiteral("Would you like ") + product
                              + QStringLiteral(" to set the delimiter option to ") + option + QStringLiteral("?")))
            optDelimiter_Click(index);
    };
    bool load = true;
    if (found.delimiter == QLatin1String("\t")) {
        offer(0, QStringLiteral("Tab"), QStringLiteral("Tab"));
    } else if (found.delimiter == QLatin1String(",")) {
        offer(1, QStringLiteral("comma"), QStringLiteral("comma"));
    } else if (found.delimiter == QLatin1String(";")) {
        offer(2, QStringLiteral("semicolon"), QStringLiteral("semicolon"));
    } else if (!optDelimiter[3]->isChecked()) {
        Notices::inform(
            product + QStringLiteral(" cannot determined the delimiter in your file. ")
            + QStringLiteral("Please set the delimeter option to the proper character and then select Load File in Grid."));
        // Custom is chosen for the user, but the character still has to be typed, so loading is
        // left to the button. If Custom was already chosen this branch is skipped and the file is
        // loaded with the delimiter in the box.
        optDelimiter_Click(3);
        load = false;
    }

    if (found.suspectHeader && !chkFirstRow->isChecked()) {
        if (Notices::askYesNo(product + QStringLiteral(" suspects that the first row in your file contains the column names. ")
                              + QStringLiteral("Would you like ") + product + QStringLiteral(" to set the ")
                              + QStringLiteral("\"First row in file are the column names\"") + QStringLiteral(" option?"))) {
            // The tick set from code sends no clicked signal, so its handler is called by hand.
            chkFirstRow->setChecked(true);
            chkFirstRow_Click();
        }
    }
    if (load)
        loadFileInGrid();
}

// Loads the file's text in the grid. A long text is read with its progress shown and can be
// cancelled (the grid is then left empty); false when it was cancelled or a record is too wide.
bool frmImport::loadRecords(QByteArray text, const QString &separator, qsizetype *wideRecord, qsizetype *dropped)
{
    // About half a second's reading on an ordinary machine; a shorter text is read under the busy
    // cursor alone.
    constexpr qsizetype textReadWithProgress = 4 * 1024 * 1024;
    // No value means that loading did not finish. The caller tells the two reasons apart by
    // wideRecord, which stays 0 when the user cancelled.
    std::optional<qsizetype> loaded;
    // The limit is 4,194,304 bytes; a text of exactly that size already gets the progress window.
    // The window takes the size as its full length before the text is moved into loadText, because
    // the size cannot be relied on afterwards.
    if (text.size() < textReadWithProgress) {
        loaded = m_grid.loadText(std::move(text), separator, DelimitedText::maxFields, wideRecord);
    } else {
        ProgressWindow progress(this, Version::productNameText() + QStringLiteral(" Import"),
                                QStringLiteral("Loading ") + QFileInfo(txtFile->text()).fileName() + QStringLiteral(" in the grid..."),
                                text.size());
        loaded = m_grid.loadText(std::move(text), separator, DelimitedText::maxFields, wideRecord,
                                 [&progress](qsizetype read) { return progress.advance(read); });
    }
    *dropped = loaded.value_or(0);
    return loaded.has_value();
}

void frmImport::loadFileInGrid()
{
    // Cleared before anything can fail, so that a missing file, a file that is not text or one too
    // large to show does not leave the previous file's rows on the screen.
    m_flags = {};
    m_grid.clear();

    QString separator;
    if (optDelimiter[0]->isChecked())
        separator = QStringLiteral("\t");
    else if (optDelimiter[1]->isChecked())
        separator = QStringLiteral(",");
    else if (optDelimiter[2]->isChecked())
        separator = QStringLiteral(";");
    else if (!txtDelimiter->text().trimmed().isEmpty())
        separator = txtDelimiter->text();

    qsizetype dropped = 0;
    QString undecoded;
    // With Custom chosen and nothing typed there is no separator, so no file is read and the
    // emptied grid is shown by the lines at the end.
    if (!separator.isEmpty()) {
        const QString path = txtFile->text();
        const BusyCursor hourglass;
        DelimitedText::FileText file = DelimitedText::readFile(path);
        if (!file.found) {
            refreshGrid();
            numberRows();
            Notices::inform(QStringLiteral("The file ") + path + QStringLiteral(" was not found."));
            return;
        }
        if (!file.isText) {
            // The views are refreshed before the throw, because it skips the rest of this method
            // and they would otherwise still show what was there before the grid was cleared.
            refreshGrid();
            numberRows();
            throw std::runtime_error(notATextFile(path).toStdString());
        }
        if (!optDelimiter[0]->isChecked() && !optDelimiter[1]->isChecked())
            m_saveSeparator = separator;
        QString tooLarge = DelimitedText::tooLargeToShow(file);
        qsizetype wideRecord = 0;
        // A text that is too large is not loaded at all, since the && stops at its first test. A
        // false result with wideRecord still 0 is a cancel and passes without a message, while a
        // wideRecord of, say, 12 goes on to be reported as record 12 having too many fields.
        if (tooLarge.isEmpty() && !loadRecords(std::move(file.text), separator, &wideRecord, &dropped) && wideRecord == 0) {
            refreshGrid(); // cancelled
            numberRows();
            return;
        }
        if (wideRecord > 0)
            tooLarge = DelimitedText::tooManyFields(wideRecord);
        if (!tooLarge.isEmpty()) {
            refreshGrid();
            numberRows();
            Notices::inform(fileCannotBeShown(path, tooLarge));
            return;
        }
        undecoded = DelimitedText::undecodedLinesNotice(path, file.undecoded);
        if (m_grid.numberRows(firstRowHasNames()) == 0) {
            refreshGrid();
            sizeColumns(100);
            numberRows();
            Notices::inform(importHoldsNoRows(path));
            return;
        }
        // rows() counts row 0 and the mapping row, so a value of 3 is the first that includes a
        // row from the file.
        if (m_grid.rows() > 2) {
            for (QPushButton *button : {cmdButton[2], cmdButton[3], cmdDelete[0], cmdDelete[1]})
                button->setEnabled(true);
        } else {
            cmdButton[2]->setEnabled(false);
        }
    }
    // The grid is shown, sized and counted before the notices, so the user reads them with the
    // loaded rows in view.
    refreshGrid();
    sizeColumns(100);
    numberRows();
    if (!undecoded.isEmpty())
        importScreenExclaim(undecoded);
    if (dropped > 0)
        Notices::inform(dropped == 1 ? QStringLiteral("A control character of the file (such as an escape or a bell) was left out of the grid.")
                                     : QStringLiteral("%1 control characters of the file (such as an escape or a bell) were left out of the grid.")
                                           .arg(LocaleText::number(dropped)));
}

void frmImport::importFile()
{
    // Replacing the list cannot be taken back from this screen, so it is confirmed first, and a No
    // returns before importGrid is called.
    if (optImport[1]->isChecked()) {
        const QString question = QStringLiteral("You have indicated that you want to delete all existing family and friends ")
                                 + QStringLiteral("before importing your data.  All information about the family and friends that you ")
                                 + QStringLiteral("have entered into ") + Version::productNameText()
                                 + QStringLiteral(" will be lost.  Do you want to continue?");
        if (!Notices::askYesNo(question))
            return;
    }
    // The panel is repainted when its percentage moves, not for each of thousands of rows.
    const NameImport::Result imported = NameImport::importGrid(m_grid, firstRowHasNames(), optImport[1]->isChecked(), [this](int value) {
        if (value == szrStatus->value())
            return;
        szrStatus->setValue(value);
        // Painted at once, because the import runs inside the button's click and the event loop
        // may not get to a waiting paint until it is over.
        szrStatus->repaint();
    });
    Notices::show(imported.notice);
}

void frmImport::saveGrid()
{
    const QList<QStringList> records = m_grid.savedRecords(firstRowHasNames());
    // Checked before the file dialog opens, so the user does not pick a name for a grid that
    // cannot be written with this separator.
    if (!DelimitedText::canWrite(records, m_saveSeparator)) {
        importScreenExclaim(QStringLiteral("A cell of the grid holds a line break or the separator ") + m_saveSeparator
                            + QStringLiteral(", which a file separated by it cannot keep. Change the cell, or load the file with ")
                            + QStringLiteral("another separator, and save the grid again."));
        return;
    }
    Prompts::FileDialogState dialog;
    // The dialog's state is collected for its filter index, which decides the suffix below:
    // "friends" becomes "friends.csv" with the second filter and "friends.txt" with any other,
    // while "friends.dat" stays as typed.
    QString path = Prompts::current().saveFile(Version::productNameText() + QStringLiteral(" Import"), QString(), fileFilter, false, &dialog);
    if (path.isEmpty())
        return;
    // A name given without a suffix gets the one of the type chosen, as the filter promises.
    if (QFileInfo(path).suffix().isEmpty())
        path += dialog.filterIndex == 2 ? QStringLiteral(".csv") : QStringLiteral(".txt");
    const BusyCursor hourglass;
    // QSaveFile writes to a temporary file and puts it in place of the target on commit, so a
    // failed save leaves an existing file as it was. It also remembers a failed write and makes
    // commit return false, which is why the result of write is not looked at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        importScreenExclaim(file.errorString());
        return;
    }
    file.write(DelimitedText::write(records, m_saveSeparator).toUtf8());
    if (!file.commit())
        importScreenExclaim(file.errorString());
}

// ---------------------------------------------------------------------------------------------
// The grid's views

void frmImport::numberRows()
{
    lblRowCount[1]->setText(LocaleText::number(m_grid.numberRows(firstRowHasNames())));
    m_model->reset();
}

void frmImport::refreshGrid()
{
    m_model->reset();
    // Both filters depend on this count. A grid with rows() of 1 freezes nothing, one of 2 freezes
    // the mapping row, and one of 5 freezes two rows if the first holds names and otherwise one.
    // The names are frozen only when there is a row below the mapping row to hold them.
    const int frozen = m_grid.rows() > 1 ? (firstRowHasNames() && m_grid.rows() > 2 ? 2 : 1) : 0;
    m_frozenRows->setFrozenCount(frozen);
    m_dataRows->setFrozenCount(frozen);
    // The frozen view is as tall as its rows and the headings.
    int height = vsfImportFrozen->horizontalHeader()->sizeHint().height() + 2 * vsfImportFrozen->frameWidth();
    // The filters must have their new count by now, since it is their rows that are added up. The
    // height has to be exact because this view shows no vertical scroll bar.
    for (int r = 0; r < m_frozenRows->rowCount(); ++r)
        height += vsfImportFrozen->rowHeight(r);
    vsfImportFrozen->setFixedHeight(height);
    // Both row-number columns as wide as the wider one, so the columns line up.
    const int numbers = std::max(vsfImport->verticalHeader()->sizeHint().width(),
                                 std::max(vsfImportFrozen->verticalHeader()->sizeHint().width(),
                                          vsfImportFrozen->fontMetrics().horizontalAdvance(QStringLiteral("Column Name:")) + 12));
    vsfImport->verticalHeader()->setFixedWidth(numbers);
    vsfImportFrozen->verticalHeader()->setFixedWidth(numbers);
}

void frmImport::sizeColumns(int extraTwips)
{
    // A twip is 1/1440 inch, so the space added depends on the screen's resolution: 100 twips come
    // to a little under 7 pixels at 96 dots per inch.
    const int extra = int(Twips(extraTwips).pixels(logicalDpiX()));
    QList<int> widths;
    vsfImport->resizeColumnsToContents();
    // The fitted widths are copied before the frozen view is fitted, because that resizing is
    // passed on to the data view. If a column needs 150 pixels for its data and 120 for its name,
    // the data view would by then say 120 and the larger need would be lost.
    for (int c = 0; c < m_model->columnCount(); ++c)
        widths << vsfImport->columnWidth(c);
    vsfImportFrozen->resizeColumnsToContents();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int width = std::max(widths.at(c), vsfImportFrozen->columnWidth(c)) + extra;
        vsfImport->setColumnWidth(c, width);
        vsfImportFrozen->setColumnWidth(c, width);
    }
}

bool frmImport::cursor(int &row, int &col, int &endRow, int &endCol) const
{
    // Clicking a button moves the focus out of both views, so focus alone cannot decide. The
    // frozen view is used when it has the focus or the data view has no current cell, provided it
    // has a current cell itself; otherwise the data view is used.
    const bool frozenFirst = vsfImportFrozen->hasFocus() || !vsfImport->currentIndex().isValid();
    const QTableView *view = frozenFirst && vsfImportFrozen->currentIndex().isValid() ? vsfImportFrozen : vsfImport;
    const auto *rows = static_cast<const QAbstractProxyModel *>(view->model());
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return false;
    int top = current.row();
    int bottom = current.row();
    int left = current.column();
    int right = current.column();
    // The block of selected cells around the current cell is what counts. Other blocks are
    // ignored, and a current cell outside the selection stands for itself alone.
    for (const QItemSelectionRange &range : view->selectionModel()->selection()) {
        if (range.contains(current)) {
            top = range.top();
            bottom = range.bottom();
            left = range.left();
            right = range.right();
            break;
        }
    }
    // Rows go through the filter and columns do not, since the filters hide rows only. With two
    // rows frozen, row 4 of the data view is model row 6 and so grid row 7, while column 4 is
    // simply grid column 5.
    row = rows->mapToSource(rows->index(top, 0)).row() + 1;
    endRow = rows->mapToSource(rows->index(bottom, 0)).row() + 1;
    col = left + 1;
    endCol = right + 1;
    return true;
}

void frmImport::selectCells(int Row, int Col, int EndRow, int EndCol)
{
    // A start outside the grid is ignored, as when a deletion has left no row to go to; an end
    // that lies too far is cut back to the last row or column.
    if (Row < 1 || Row >= m_grid.rows() || Col < 1 || Col >= m_grid.cols())
        return;
    const QModelIndex source = m_model->index(Row - 1, Col - 1);
    const QModelIndex sourceEnd = m_model->index(std::min(EndRow, m_grid.rows() - 1) - 1, std::min(EndCol, m_grid.cols() - 1) - 1);
    QTableView *view = m_frozenRows->mapFromSource(source).isValid() ? vsfImportFrozen : vsfImport;
    QTableView *otherView = view == vsfImport ? vsfImportFrozen : vsfImport;
    auto *rows = static_cast<QAbstractProxyModel *>(view->model());
    // The other view gives up its selection and current cell first, so that cursor finds one place
    // and not two.
    otherView->selectionModel()->clear();
    otherView->setCurrentIndex(QModelIndex());
    const QModelIndex from = rows->mapFromSource(source);
    QModelIndex to = rows->mapFromSource(sourceEnd);
    // A block cannot reach across the two views. If it starts in the mapping row and ends among
    // the data rows, the end has no place in this filter and only the first cell is selected.
    if (!to.isValid())
        to = from;
    // NoUpdate moves the current cell without touching the selection, and the next line then
    // replaces the selection with the whole block. The current cell thus lies inside it, which
    // cursor needs to find the block again.
    view->selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
    view->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    view->setFocus();
}

