#include "home/frmchecklists.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "home/frmaddtask.h"
#include "home/model/checklistsgridmodel.h"
#include "home/model/homegridmodel.h"
#include "home/model/reminders.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "report_ui/reportpreview.h"
#include "version.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString checkListsAddTool = QStringLiteral("btnAdd");
const QString checkListsDeleteTool = QStringLiteral("btnDelete");

} // namespace

frmCheckLists::frmCheckLists(QWidget *parent) : FormattedScreen(QStringLiteral("frmCheckLists"), parent)
{
    takeContextPatterns();
    buildUi();
}

frmCheckLists::~frmCheckLists() = default;

void frmCheckLists::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    lblHeader = addHeader(layout, this, QStringLiteral("Tasks"));
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    m_model = new CheckListsGridModel(this);
    vsfChecklist = new QTableView(this);
    vsfChecklist->setObjectName(QStringLiteral("vsfChecklist"));
    vsfChecklist->setAccessibleName(QStringLiteral("Tasks"));
    vsfChecklist->setModel(m_model);
    vsfChecklist->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsfChecklist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vsfChecklist->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                  | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    vsfChecklist->setColumnHidden(m_model->columnOf(QStringLiteral("TaskID")), true);
    QHeaderView *headings = vsfChecklist->horizontalHeader();
    headings->setSectionsClickable(true);
    headings->setSortIndicatorShown(true);
    headings->setSortIndicator(-1, Qt::AscendingOrder);
    connect(headings, &QHeaderView::sortIndicatorChanged, this, &frmCheckLists::sortRequested);
    body->addWidget(vsfChecklist, 1);

    dtmDate = new DateCellDelegate(vsfChecklist);
    dtmDate->setObjectName(QStringLiteral("dtmDate"));
    dtmDate->setRefusesInvalidText(true);
    vsfChecklist->setItemDelegateForColumn(m_model->columnOf(QStringLiteral("DueDate")), dtmDate);
    dtmTime = new TimeCellDelegate(vsfChecklist);
    dtmTime->setObjectName(QStringLiteral("dtmTime"));
    vsfChecklist->setItemDelegateForColumn(m_model->columnOf(QStringLiteral("TimeDue")), dtmTime);
    for (const char *name : {"TaskSubject", "Task", "AssignedTo"}) {
        const int column = m_model->columnOf(QString::fromLatin1(name));
        TextLimits::limitColumn(vsfChecklist, column, m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                QStringLiteral("TaskList"), QString::fromLatin1(name));
    }

    m_model->setWriter([this](int row, const QString &field, const QVariant &value) {
        return Reminders::saveTask(m_db->DBConnection(), m_model->value(row, QStringLiteral("TaskID")).toInt(), field, value);
    });
    connect(m_model, &HomeGridModel::editFailed, this, [this](const DbError &error) { reportFailure(error); });

    auto *side = new QVBoxLayout;
    body->addLayout(side);
    auto *displayBox = new QGroupBox(this);
    displayBox->setObjectName(QStringLiteral("fraCheckList(2)"));
    auto *displayLayout = new QVBoxLayout(displayBox);
    const char *displayCaptions[3] = {"Not Completed", "Completed", "All"};
    for (int i = 0; i < 3; ++i) {
        optTaskDisplay[i] = new QRadioButton(QString::fromLatin1(displayCaptions[i]), displayBox);
        optTaskDisplay[i]->setObjectName(QStringLiteral("optTaskDisplay(%1)").arg(i));
        displayLayout->addWidget(optTaskDisplay[i]);
        connect(optTaskDisplay[i], &QRadioButton::clicked, this, [this] { RefreshCheckList(-1, 1); });
    }
    optTaskDisplay[0]->setChecked(true);
    side->addWidget(displayBox);

    auto *dateBox = new QGroupBox(this);
    dateBox->setObjectName(QStringLiteral("fraCheckList(1)"));
    auto *dateLayout = new QVBoxLayout(dateBox);
    const char *dateCaptions[2] = {"None", "Date Range:"};
    for (int i = 0; i < 2; ++i) {
        optTFrame[i] = new QRadioButton(QString::fromLatin1(dateCaptions[i]), dateBox);
        optTFrame[i]->setObjectName(QStringLiteral("optTFrame(%1)").arg(i));
        dateLayout->addWidget(optTFrame[i]);
        connect(optTFrame[i], &QRadioButton::clicked, this, &frmCheckLists::dateOptionClicked);
    }
    optTFrame[0]->setChecked(true);
    const char *rangeCaptions[2] = {"From:", "To:"};
    for (int i = 0; i < 2; ++i) {
        lblLTaskRange[i] = new QLabel(QString::fromLatin1(rangeCaptions[i]), dateBox);
        lblLTaskRange[i]->setObjectName(QStringLiteral("lblLTaskRange(%1)").arg(i));
        dtmTimeFrame[i] = new DateField(dateBox);
        dtmTimeFrame[i]->setObjectName(QStringLiteral("dtmTimeFrame(%1)").arg(i));
        dtmTimeFrame[i]->setRefusesInvalidText(true);
        dtmTimeFrame[i]->setEnabled(false);
        lblLTaskRange[i]->setBuddy(dtmTimeFrame[i]);
        dateLayout->addWidget(lblLTaskRange[i]);
        dateLayout->addWidget(dtmTimeFrame[i]);
        DateField *field = dtmTimeFrame[i];
        connect(field, &DateField::dateStored, this, [this, field] { rangeFieldEntered(field); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { rangeFieldEntered(field); });
    }
    side->addWidget(dateBox);
    side->addStretch();
}

void frmCheckLists::Form_Load()
{
    try {
        m_db = std::make_unique<CDBConnection>();
        if (CurrentContext *context = CurrentContext::instance()) {
            setGridTimeFormat(context->GridTimeFormat());
            setTimeFormat(context->TimeFormat());
        }
        dtmDate->setDisplayFormat(dateFormat());
        dtmTime->setDisplayFormat(gridTimeFormat());
        dtmTime->setEditFormat(timeFormat());
        const QString today = DateField::format(Clock::current().today(), dateFormat());
        const QString saved[2] = {AppSettings::tasksDateFrom(today), AppSettings::tasksDateTo()};
        for (int i = 0; i < 2; ++i) {
            dtmTimeFrame[i]->setDisplayFormat(dateFormat());
            dtmTimeFrame[i]->setDate(DateField::parse(saved[i], dateFormat()));
        }
        m_model->setDateFormat(dateFormat());
        m_model->setTimeFormat(gridTimeFormat());
        setTool(checkListsAddTool, true);
    } catch (const std::exception &error) {
        showUnexpected(error, QStringLiteral("Source: Form_Load"));
        return;
    }
    RefreshCheckList(-1, 1);
}

void frmCheckLists::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::PrintTasks: PrintTasks(false); break;
    default: break;
    }
}

TaskListQuery::Display frmCheckLists::display() const
{
    if (optTaskDisplay[1]->isChecked())
        return TaskListQuery::Display::Completed;
    if (optTaskDisplay[2]->isChecked())
        return TaskListQuery::Display::All;
    return TaskListQuery::Display::NotCompleted;
}

TaskListQuery::Range frmCheckLists::checkedRange()
{
    TaskListQuery::Range range;
    range.on = optTFrame[1]->isChecked();
    if (!range.on)
        return range;
    if (TaskListQuery::rangeRefused(dtmTimeFrame[0]->date(), dtmTimeFrame[1]->date())) {
        Notices::inform(QStringLiteral("The \"From:\" date cannot be later than the \"To:\" date."), Prompts::Icon::Warning,
                        Version::productNameText());
        dtmTimeFrame[0]->setDate(DateField::parse(AppSettings::tasksDateFrom(QString()), dateFormat()));
        dtmTimeFrame[1]->setDate(DateField::parse(AppSettings::tasksDateTo(), dateFormat()));
    }
    Notices::showAny(Settings::setTexts({{Settings::Keys::tasksDateFrom, dtmTimeFrame[0]->text()},
                                         {Settings::Keys::tasksDateTo, dtmTimeFrame[1]->text()}})
                         .failure);
    range.from = dtmTimeFrame[0]->date();
    range.to = dtmTimeFrame[1]->date();
    return range;
}

void frmCheckLists::RefreshCheckList(int SortColumn, int SortDirection)
{
    const BusyCursor hourglass;
    try {
        commitOpenEditor();
        m_db = std::make_unique<CDBConnection>();
        const TaskListQuery::Range range = checkedRange();
        for (int i = 0; i < 2; ++i)
            m_usedRange[i] = dtmTimeFrame[i]->text();
        const QString orderKey = SortColumn < 0 ? QString() : m_model->column(SortColumn).field;
        m_list = TaskListQuery::statement(display(), range, orderKey, SortDirection);
        const Recordset rows = m_list.rows(m_db->DBConnection());
        vsfChecklist->setUpdatesEnabled(false);
        m_model->setRows(rows);
        if (SortColumn < 0) {
            const QSignalBlocker quiet(vsfChecklist->horizontalHeader());
            vsfChecklist->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        }
        layOutGrid();
        vsfChecklist->setUpdatesEnabled(true);
        updateDeleteTool();
    } catch (const std::exception &error) {
        vsfChecklist->setUpdatesEnabled(true);
        showUnexpected(error, QStringLiteral("Source: RefreshCheckList:"));
    }
}

void frmCheckLists::layOutGrid()
{
    auto *model = static_cast<CheckListsGridModel *>(m_model);
    const int icons = m_model->columnOf(QStringLiteral("ImageIco"));
    QList<QIcon> images;
    if (frmMDI *mdi = frmMDI::instance())
        images = mdi->imlTaskType();
    const bool usable = images.size() == 2 && !images[0].isNull() && !images[1].isNull();
    model->setImages(usable ? images : QList<QIcon>());
    vsfChecklist->setColumnHidden(icons, !usable);
    vsfChecklist->resizeColumnsToContents();
}

bool frmCheckLists::iconsShown() const
{
    return !vsfChecklist->isColumnHidden(m_model->columnOf(QStringLiteral("ImageIco")));
}

void frmCheckLists::updateDeleteTool()
{
    setTool(checkListsDeleteTool, m_model->rowCount() > 0);
}

void frmCheckLists::dateOptionClicked()
{
    const BusyCursor hourglass;
    const bool range = optTFrame[1]->isChecked();
    for (DateField *field : dtmTimeFrame)
        field->setEnabled(range);
    RefreshCheckList(-1, 1);
}

void frmCheckLists::rangeFieldEntered(DateField *field)
{
    const int i = field == dtmTimeFrame[0] ? 0 : 1;
    if (!field->hasValidText()) {
        // a text that is no date is kept for correcting, never dropped in silence
        Notices::inform(field->refusalMessage(), Prompts::Icon::Warning);
        field->setFocus();
        return;
    }
    if (field->text() == m_usedRange[i])
        return;
    RefreshCheckList(-1, 1);
}

void frmCheckLists::sortRequested(int column, Qt::SortOrder order)
{
    if (column < 0)
        return;
    RefreshCheckList(column, order == Qt::AscendingOrder ? 1 : 2);
}

void frmCheckLists::commitOpenEditor()
{
    const QModelIndex current = vsfChecklist->currentIndex();
    if (QWidget *editor = vsfChecklist->indexWidget(current)) {
        QMetaObject::invokeMethod(vsfChecklist, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(vsfChecklist, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

QString frmCheckLists::Add()
{
    try {
        const qint32 taskId = frmAddTask::Add();
        if (taskId <= 0)
            return QString();
        RefreshCheckList(-1, 1);
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->value(row, QStringLiteral("TaskID")).toInt() == taskId) {
                vsfChecklist->setCurrentIndex(m_model->index(row, m_model->columnOf(QStringLiteral("Task"))));
                vsfChecklist->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    return QString();
}

qint32 frmCheckLists::Delete()
{
    if (!Notices::askYesNo(QStringLiteral("Are you sure that you want to delete the selected tasks?")))
        return 0;
    commitOpenEditor();
    QList<int> rows;
    for (const QModelIndex &index : vsfChecklist->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<qint32> taskIds;
    for (const int row : rows)
        taskIds << m_model->value(row, QStringLiteral("TaskID")).toInt();
    try {
        TaskListQuery::deleteTasks(m_db->DBConnection(), taskIds);
    } catch (const std::exception &error) {
        reportFailure(error);
        return 0;
    }
    for (const int row : rows)
        m_model->removeRow(row);
    return 0;
}

void frmCheckLists::PrintTasks(bool IncludeHistory)
{
    Q_UNUSED(IncludeHistory);
    commitOpenEditor();
    try {
        const bool range = optTFrame[1]->isChecked();
        const QString criteria = TaskListQuery::criteriaText(display(), range, dtmTimeFrame[0]->text(), dtmTimeFrame[1]->text());
        const QString reportName = QStringLiteral("Tasks - Tabular");
        ReportPreview::Properties properties{
            {QStringLiteral("Criteria"), criteria},
            {QStringLiteral("TimeFormat"), timeFormat()},
            {QStringLiteral("DateFormat"), dateFormat()},
            {QStringLiteral("ConnectionString"), m_db->DBConnection().connectionString()}};
        properties.append(m_list.reportSource());
        properties.append({QStringLiteral("ReportName"), QStringLiteral("Tasks")});
        ReportPreview::show(reportName, properties, window());
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmCheckLists::showUnexpected(const std::exception &error, const QString &source)
{
    Notices::tellFailure(QStringLiteral("An unexpected error has occurred:\n") + DbError::numberedTextOf(error)
                             + QLatin1Char('\n') + source,
                         Prompts::Icon::Warning, Version::productNameText());
}

void frmCheckLists::reportFailure(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Critical, Version::productNameText());
}

void frmCheckLists::closeEvent(QCloseEvent *event)
{
    commitOpenEditor();
    m_db.reset();
    event->accept();
}
