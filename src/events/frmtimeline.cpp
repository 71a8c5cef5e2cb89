/*
 * Runs the modal dialog in which the stages of one party's time line are added, deleted and edited
 * in a grid. Edit sets the two time patterns, load opens the editing session through beginEditing
 * and gives the grid its model, and only then does the modal loop start. Edits made in the cells
 * reach the TimeLineModel, whose signals come back here as a change mark or a reported failure.
 * The add, delete and OK handlers store an editor still open before they act, so that text still
 * being typed is offered to the model first.
 */
#include "events/frmtimeline.h"

#include "app/frmmdi.h"
#include "app/module1_web.h"
#include "events/model/eventerrors.h"
#include "events/eventgridview.h"
#include "events/linecelldelegate.h"
#include "events/model/timeline.h"
#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Picks the help page: helpClicked passes it to the main window or, when there is none, builds the
// file name 1014.html from it.
constexpr int timeLineHelpContext = 1014;

// Widths in twips of the columns after the row selector (PartyID hidden).
const int timeLineWidths[TimeLine::ColumnCount] = {960, 960, 960, 1785, 1905, 960, 960};

// The editors of the columns other than the time: an order takes a whole number, the texts at most
// what their column holds.
void setUpTimeLineTextEditor(QLineEdit *line, const QModelIndex &index)
{
    // The text columns of the time line as Music keeps them.
    const char *stored = index.column() == TimeLine::Description ? "Event"
                         : index.column() == TimeLine::Song     ? "Song"
                         : index.column() == TimeLine::SungBy   ? "SungBy"
                                                                : nullptr;
    // An order cell leaves stored null and gets no length limit here; its range is checked when
    // LineCellDelegate writes the text to the model.
    if (stored)
        TextLimits::limitToColumn(line, index.model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                                  QStringLiteral("Music"), QString::fromLatin1(stored));
}

// Tells LineCellDelegate which cells must hold a number; the others go to the model as typed.
bool timeLineWholeNumber(const QModelIndex &index)
{
    return index.column() == TimeLine::EventOrder;
}

} // namespace

frmTimeLine::frmTimeLine(QWidget *parent) : PartyGridDialog(parent)
{
    setObjectName(QStringLiteral("frmTimeLine"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    grdTimeLine = makeGrid(QStringLiteral("grdTimeLine"), int(Twips(330).pixels(Twips::screenDpi)));
    grdTimeLine->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdTimeLine->setAccessibleName(QStringLiteral("Time Line"));
    // A view does not take ownership of its delegate, so the grid is also passed as the parent,
    // which deletes the delegate with it.
    grdTimeLine->setItemDelegate(new LineCellDelegate(setUpTimeLineTextEditor, grdTimeLine, timeLineWholeNumber));
    m_timeCells = new TimeCellDelegate(grdTimeLine);
    // A delegate set for a column takes precedence over the grid's own, so time cells bypass the
    // LineCellDelegate.
    grdTimeLine->setItemDelegateForColumn(TimeLine::EventTime, m_timeCells);
    layout->addWidget(grdTimeLine, 1);

    // The position ties a caption to its handler in the connect calls below, and index 1 is also
    // how load and the row handlers reach Delete. Reordering the captions means changing all of
    // these together.
    const char *captions[5] = {"&Add", "&Delete", "&OK", "&Cancel", "&Help"};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 5; ++i) {
        cmdButtons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons(%1)").arg(i));
        cmdButtons[i]->setAutoDefault(false); // Enter in a cell ends the edit, never the dialog
        buttons->addWidget(cmdButtons[i]);
    }
    layout->addLayout(buttons);
    connect(cmdButtons[0], &QPushButton::clicked, this, [this] { addClicked(); });
    connect(cmdButtons[1], &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(cmdButtons[2], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButtons[3], &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdButtons[4], &QPushButton::clicked, this, [this] { helpClicked(); });
    resize(660, 340);
}

frmTimeLine::~frmTimeLine() = default;

void frmTimeLine::Edit(qint32 lngPartyID, const QString &strPartyName, Connection &cnnDB, const QString &timeFormat,
                       const QString &gridTimeFormat)
{
    frmTimeLine dialog(QApplication::activeWindow());
    // Both patterns are set before load, so that the time column is measured with its delegate
    // already holding the display pattern.
    dialog.setTimeFormat(timeFormat);
    dialog.setGridTimeFormat(gridTimeFormat);
    if (!dialog.load(lngPartyID, strPartyName, cnnDB))
        return;
    dialog.exec();
}

bool frmTimeLine::load(qint32 lngPartyID, const QString &strPartyName, Connection &cnnDB)
{
    BusyCursor busy;
    // Kept for readRowsAgain, which reads the same party's stages into the existing model.
    m_partyId = lngPartyID;
    const bool read = beginEditing(cnnDB, [this, &cnnDB, lngPartyID] {
        // The model is tied to the connection it was made with, so another load replaces it;
        // deleting the old one also drops its signal connections. On the first load the pointer is
        // null and the delete does nothing.
        delete m_model;
        m_model = new TimeLineModel(cnnDB, this);
        connect(m_model, &TimeLineModel::cellEdited, this, [this](int column) {
            if (column != TimeLine::EventTime) // a time alone is no change
                markChanged();
        });
        connect(m_model, &TimeLineModel::editFailed, this, [this](const DbError &error) { reportFailure(error); });
        m_model->load(lngPartyID);
    });
    if (!read)
        return false;
    grdTimeLine->setModel(m_model);
    grdTimeLine->setColumnHidden(TimeLine::PartyID, true);
    // Each column at least its own width, wider where its entries need it ("Welcome and Toasts"
    // whole rather than elided beside empty columns).
    for (int column = 0; column < TimeLine::ColumnCount; ++column) {
        const int least = int(Twips(timeLineWidths[column]).pixels(Twips::screenDpi));
        // The cast is needed because sizeHintForColumn is public in QAbstractItemView but
        // protected in Qt's table view; being virtual, it still runs the grid's own version. At 96
        // dpi 960 twips are 64 pixels, so a column whose entries need 80 asks for 80 and one whose
        // entries need 50 asks for 64.
        grdTimeLine->setColumnWidthForHeading(column, std::max(least, static_cast<QAbstractItemView *>(grdTimeLine)->sizeHintForColumn(column)));
    }
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
    if (m_model->rowCount() > 0)
        grdTimeLine->setCurrentIndex(m_model->index(0, TimeLine::EventOrder));
    setWindowTitle(QStringLiteral("Time Line for ") + strPartyName);
    return true;
}

void frmTimeLine::readRowsAgain()
{
    // Only the rows are read again: the model, its connections and the column widths stay as load
    // left them. Delete follows the new row count, which may be zero.
    m_model->load(m_partyId);
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
}

void frmTimeLine::setTimeFormat(const QString &pattern)
{
    m_timeFormat = pattern;
    m_timeCells->setEditFormat(pattern);
}

void frmTimeLine::setGridTimeFormat(const QString &pattern)
{
    m_gridTimeFormat = pattern;
    m_timeCells->setDisplayFormat(pattern);
    // The pattern belongs to the delegate and is no model data, so no dataChanged redraws the
    // cells; they are repainted here.
    grdTimeLine->viewport()->update();
}

void frmTimeLine::addClicked()
{
    // There is no model until load has run its beginEditing callback.
    if (!m_model)
        return;
    grdTimeLine->storeOpenEditor();
    int row = -1;
    try {
        row = m_model->addStage();
    } catch (const DbError &error) {
        // After a failure nothing below runs, so the current cell stays and the dialog is not
        // marked as changed.
        reportFailure(error);
        return;
    }
    grdTimeLine->setCurrentIndex(m_model->index(row, TimeLine::EventTime));
    // Focus goes from the button back to the grid, so the next key reaches the new stage's time
    // cell.
    grdTimeLine->setFocus();
    markChanged();
    cmdButtons[1]->setEnabled(true);
}

void frmTimeLine::deleteClicked()
{
    if (!m_model)
        return;
    grdTimeLine->storeOpenEditor();
    // Taken after the editor is stored, so that it is the current cell at the moment of the
    // deletion.
    const QModelIndex current = grdTimeLine->currentIndex();
    if (!current.isValid())
        return;
    int next = -1;
    try {
        next = m_model->removeStage(current.row());
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    markChanged();
    // The column is kept: deleting from a Song cell leads to the Song cell of the row that
    // removeStage names. The index is a copy holding plain numbers, so its column can still be
    // read though the row is gone. A negative row means there is none to go to, and the grid is
    // left without a current cell.
    if (next >= 0)
        grdTimeLine->setCurrentIndex(m_model->index(next, current.column()));
    else
        grdTimeLine->setCurrentIndex(QModelIndex());
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
}

void frmTimeLine::okClicked()
{
    if (!grdTimeLine->storeOpenEditor())
        return; // a refused time: its message, and the cell opens again with it
    commitAndClose();
}

void frmTimeLine::helpClicked()
{
    if (!Shell::current().canOpenWebPages()) {
        Module1::ReportNoBrowser();
        return;
    }
    const frmMDI *mdi = frmMDI::instance();
    // Without a main window the page is looked for in the help folder beside the program. Either
    // way the result is a file path, which fromLocalFile turns into a URL with the file scheme.
    const QString page = mdi ? mdi->helpPage(timeLineHelpContext)
                             : QCoreApplication::applicationDirPath() + QStringLiteral("/help/%1.html").arg(timeLineHelpContext);
    Shell::current().openUrl(QUrl::fromLocalFile(page));
}
