#include "events/frmtimeline.h"

#include "app/frmmdi.h"
#include "app/module1_shell.h"
#include "events/eventerrors.h"
#include "events/eventgridview.h"
#include "events/timeline.h"
#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/textlimits.h"
#include "widgets/dateeditors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int timeLineHelpContext = 1014;
constexpr int timeLineTextLength = 255;

// Widths in twips of the columns after the row selector (PartyID hidden).
const int timeLineWidths[TimeLine::ColumnCount] = {960, 960, 960, 1785, 1905, 960, 960};

// The editors of the columns other than the time: an order takes a whole number, the texts at most
// what their column holds.
class TimeLineTextDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        if (index.column() == TimeLine::EventOrder)
            line->setValidator(new QIntValidator(-999999999, 999999999, line));
        else if (index.column() != TimeLine::TimelineNotes)
            TextLimits::limit(line, timeLineTextLength);
        return line;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }
};

void timeLineReport(const DbError &error)
{
    Prompts::current().message(EventErrors::message(error), Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

} // namespace

frmTimeLine::frmTimeLine(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTimeLine"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    grdTimeLine = new EventGridView(this);
    grdTimeLine->setObjectName(QStringLiteral("grdTimeLine"));
    grdTimeLine->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTimeLine->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdTimeLine->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grdTimeLine->setItemDelegate(new TimeLineTextDelegate(grdTimeLine));
    m_timeCells = new TimeCellDelegate(grdTimeLine);
    grdTimeLine->setItemDelegateForColumn(TimeLine::EventTime, m_timeCells);
    grdTimeLine->verticalHeader()->setFixedWidth(330 / 15);
    grdTimeLine->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdTimeLine->horizontalHeader()->setStretchLastSection(true);
    grdTimeLine->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(grdTimeLine, 1);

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

frmTimeLine::~frmTimeLine()
{
    // An open cell editor would store its text while the dialog's children go, after the rollback
    // below and with the dialog's own members gone: it is closed unstored first.
    grdTimeLine->discardOpenEditor();
    if (m_transactionOpen && m_connection) {
        try {
            m_connection->rollbackTrans();
        } catch (const DbError &) {
            // closing the connection rolls back what is left
        }
    }
}

void frmTimeLine::Edit(qint32 lngPartyID, const QString &strPartyName, Connection &cnnDB, const QString &timeFormat,
                       const QString &gridTimeFormat)
{
    frmTimeLine dialog(QApplication::activeWindow());
    dialog.setTimeFormat(timeFormat);
    dialog.setGridTimeFormat(gridTimeFormat);
    if (!dialog.load(lngPartyID, strPartyName, cnnDB))
        return;
    dialog.exec();
}

bool frmTimeLine::load(qint32 lngPartyID, const QString &strPartyName, Connection &cnnDB)
{
    BusyCursor busy;
    m_connection = &cnnDB;
    m_changed = false;
    try {
        cnnDB.beginTrans();
    } catch (const DbError &error) {
        timeLineReport(error);
        return false;
    }
    m_transactionOpen = true;
    delete m_model;
    m_model = new TimeLineModel(cnnDB, this);
    m_model->onCellChanged = [this](int column) {
        if (column != TimeLine::EventTime) // a time alone is no change
            m_changed = true;
    };
    m_model->onFailure = [](const DbError &error) { timeLineReport(error); };
    try {
        m_model->load(lngPartyID);
    } catch (const DbError &error) {
        timeLineReport(error);
        finishTransaction(false);
        return false;
    }
    grdTimeLine->setModel(m_model);
    grdTimeLine->setColumnHidden(TimeLine::PartyID, true);
    for (int column = 0; column < TimeLine::ColumnCount; ++column)
        grdTimeLine->setColumnWidthForHeading(column, timeLineWidths[column] / 15);
    cmdButtons[1]->setEnabled(m_model->rowCount() > 0);
    if (m_model->rowCount() > 0)
        grdTimeLine->setCurrentIndex(m_model->index(0, TimeLine::EventOrder));
    setWindowTitle(QStringLiteral("Time Line for ") + strPartyName);
    return true;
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
    grdTimeLine->viewport()->update();
}

void frmTimeLine::addClicked()
{
    if (!m_model)
        return;
    grdTimeLine->storeOpenEditor();
    int row = -1;
    try {
        row = m_model->addStage();
    } catch (const DbError &error) {
        timeLineReport(error);
        return;
    }
    grdTimeLine->setCurrentIndex(m_model->index(row, TimeLine::EventTime));
    grdTimeLine->setFocus();
    m_changed = true;
    cmdButtons[1]->setEnabled(true);
}

void frmTimeLine::deleteClicked()
{
    if (!m_model)
        return;
    grdTimeLine->storeOpenEditor();
    const QModelIndex current = grdTimeLine->currentIndex();
    if (!current.isValid())
        return;
    int next = -1;
    try {
        next = m_model->removeStage(current.row());
    } catch (const DbError &error) {
        timeLineReport(error);
        return;
    }
    m_changed = true;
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
    if (finishTransaction(true))
        done(Accepted);
}

void frmTimeLine::reject()
{
    grdTimeLine->storeOpenEditor();
    if (m_changed
        && !Prompts::current().askYesNo(QStringLiteral("You have made changes.  Are you sure that you want to cancel and "
                                                       "lose the changes that you have made?")))
        return; // the dialog stays open with its transaction
    if (finishTransaction(false))
        done(Rejected);
}

void frmTimeLine::helpClicked()
{
    if (!Shell::current().canOpenWebPages()) {
        Module1::ReportNoBrowser();
        return;
    }
    const frmMDI *mdi = frmMDI::instance();
    const QString page = mdi ? mdi->helpPage(timeLineHelpContext)
                             : QCoreApplication::applicationDirPath() + QStringLiteral("/help/%1.html").arg(timeLineHelpContext);
    Shell::current().openUrl(QUrl::fromLocalFile(page));
}

bool frmTimeLine::finishTransaction(bool commit)
{
    if (!m_transactionOpen || !m_connection)
        return true;
    try {
        if (commit)
            m_connection->commitTrans();
        else
            m_connection->rollbackTrans();
    } catch (const DbError &error) {
        timeLineReport(error);
        return false;
    }
    m_transactionOpen = false;
    return true;
}
