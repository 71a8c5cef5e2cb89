/*
 * Shows a dialog that collects one task and stores it through TaskStore. Add is the way in: it
 * runs an installed function if there is one, else it builds the dialog, loads it and runs it.
 * Loading opens the connection that OK later writes with, so it must come before exec. The OK
 * button follows the task text, and the dialog closes through OK once the dates are valid and the
 * write has succeeded.
 */
#include "home/frmaddtask.h"

#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "home/model/taskstore.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/dateeditors.h"
#include "widgets/dialogprompts.h"
#include "widgets/notices.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Counted in QChar units, as QString::size does, so a character outside the basic plane takes two.
constexpr int addTaskTextLimit = 255;

// The function-local static is made on first use, so setFunction may be called at any time, even
// during static initialisation.
frmAddTask::Function &installedAddTaskFunction()
{
    static frmAddTask::Function function;
    return function;
}

// An editable box of the dialog holding what its column of TaskList takes (field: its name to the user).
QComboBox *addTaskCombo(QWidget *parent, const QString &name, const QString &field, const QString &column)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // The box must be editable before lineEdit() is used below; until then it returns null.
    box->setEditable(true);
    // Without NoInsert, pressing Return would add the typed text to the list as an entry of its
    // own.
    box->setInsertPolicy(QComboBox::NoInsert);
    TextLimits::limitToColumn(box->lineEdit(), field, QStringLiteral("TaskList"), column);
    return box;
}

QLabel *addTaskLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmAddTask::frmAddTask(QWidget *parent) : QDialog(parent)
{
    QVBoxLayout *root = SmallDialog::setUp(this, QStringLiteral("frmAddTask"));
    setWindowTitle(QStringLiteral("Add a Task"));

    cboSubject = addTaskCombo(this, QStringLiteral("cboSubject"), QStringLiteral("Subject"), QStringLiteral("TaskSubject"));
    Module1::AutoCompleteWhileTyping(cboSubject);
    txtTask = new QPlainTextEdit(this);
    txtTask->setObjectName(QStringLiteral("txtTask"));
    txtTask->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the date field instead of entering a tab character in the task.
    txtTask->setTabChangesFocus(true);
    txtTask->setFixedHeight(txtTask->fontMetrics().lineSpacing() * 4 + 12);
    TextLimits::limitToColumn(txtTask, QStringLiteral("Task"), QStringLiteral("TaskList"), QStringLiteral("Task"));
    dtmDate = new DateField(this);
    dtmDate->setObjectName(QStringLiteral("dtmDate"));
    dtmDate->setRefusesInvalidText(true);
    dtmTime = new TimeField(this);
    dtmTime->setObjectName(QStringLiteral("dtmTime"));
    dtmTime->setRefusesInvalidText(true);
    cboAssignedTo = addTaskCombo(this, QStringLiteral("cboAssignedTo"), QStringLiteral("Assigned to"), QStringLiteral("AssignedTo"));
    Module1::AutoCompleteWhileTyping(cboAssignedTo);

    auto *grid = new QGridLayout;
    grid->addWidget(addTaskLabel(QStringLiteral("Subject:"), cboSubject, this), 0, 0);
    grid->addWidget(cboSubject, 0, 1, 1, 3);
    grid->addWidget(addTaskLabel(QStringLiteral("Task:"), txtTask, this), 1, 0, Qt::AlignTop);
    grid->addWidget(txtTask, 1, 1, 1, 3);
    grid->addWidget(addTaskLabel(QStringLiteral("Date:"), dtmDate, this), 2, 0);
    grid->addWidget(dtmDate, 2, 1);
    grid->addWidget(addTaskLabel(QStringLiteral("Time:"), dtmTime, this), 2, 2);
    grid->addWidget(dtmTime, 2, 3);
    grid->addWidget(addTaskLabel(QStringLiteral("Assigned to:"), cboAssignedTo, this), 3, 0);
    grid->addWidget(cboAssignedTo, 3, 1, 1, 3);
    grid->setColumnMinimumWidth(1, 110);
    grid->setColumnMinimumWidth(3, 110);
    root->addLayout(grid);
    SmallDialog::addOkCancel(this, root, cmdButton, SmallDialog::RowAlignment::Right);
    // A new dialog has no task text, and textChanged has not fired yet, so the button starts
    // disabled by hand.
    cmdButton[0]->setEnabled(false);
    cboSubject->setMinimumWidth(300);

    connect(txtTask, &QPlainTextEdit::textChanged, this, &frmAddTask::taskChanged);
    connect(cmdButton[0], &QPushButton::clicked, this, &frmAddTask::okClicked);
}

frmAddTask::~frmAddTask() = default;

qint32 frmAddTask::Add()
{
    // The installed function replaces the dialog completely: no widget is made and no connection
    // opened.
    if (installedAddTaskFunction())
        return installedAddTaskFunction()();
    frmAddTask dialog(DialogPrompts::dialogParent());
    dialog.load();
    dialog.exec();
    return dialog.result();
}

// Passing an empty function brings the dialog back, since Add tests whether one is set.
void frmAddTask::setFunction(Function function)
{
    installedAddTaskFunction() = std::move(function);
}

void frmAddTask::load()
{
    m_result = 0;
    if (const CurrentContext *context = CurrentContext::instance()) {
        dtmDate->setDisplayFormat(context->DateFormat());
        dtmTime->setDisplayFormat(context->TimeFormat());
    }
    // The connection is kept as a member because okClicked writes through it after this method has
    // returned.
    m_db = std::make_unique<CDBConnection>();
    try {
        Connection &c = m_db->DBConnection();
        cboAssignedTo->addItems(TaskStore::assignees(c));
        // Each subject carries its PartyID as item data, which selectedPartyId reads back. If a
        // read fails, the boxes hold whatever was added before, and the dialog can still be used
        // with typed text.
        for (const TaskStore::Subject &subject : TaskStore::subjects(c, Clock::current().today()))
            cboSubject->addItem(subject.text, subject.partyId);
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("The following error was encountered: ") + error.description(),
                             Prompts::Icon::Critical);
    }
    // Adding entries to an empty combo box selects the first one. Clearing index and text keeps an
    // untouched dialog from storing the first subject or assignee.
    cboSubject->setCurrentIndex(-1);
    cboSubject->setEditText(QString());
    cboAssignedTo->setCurrentIndex(-1);
    cboAssignedTo->setEditText(QString());
}

// Handles typing and pasting alike. A text of 300 is cut to 255, and setPlainText then fires
// textChanged again; that nested call finds 255 and sets the button, so the outer call can return
// at once.
void frmAddTask::taskChanged()
{
    if (txtTask->toPlainText().size() > addTaskTextLimit) {
        QString text = txtTask->toPlainText();
        text.truncate(addTaskTextLimit);
        txtTask->setPlainText(text);
        // setPlainText puts the cursor at the start; moving it to the end lets the user go on
        // typing.
        txtTask->moveCursor(QTextCursor::End);
        return;
    }
    cmdButton[0]->setEnabled(!txtTask->toPlainText().trimmed().isEmpty());
}

// The entry chosen, or completed to by the type-ahead, while its text stands in the box; a typed
// subject belongs to no event.
qint32 frmAddTask::selectedPartyId() const
{
    const int index = cboSubject->currentIndex();
    // Choosing an entry and then changing its text can leave the index in place. Picking "Smith
    // Wedding" and adding " 2" therefore gives 0, not that event's PartyID.
    if (index < 0 || cboSubject->itemText(index) != cboSubject->currentText())
        return 0;
    return cboSubject->itemData(index).toInt();
}

// The checks run in the order of the fields, and the first bad one gets the message and the focus.
// Nothing is written until both pass.
void frmAddTask::okClicked()
{
    if (!dtmDate->hasValidText()) {
        Notices::inform(dtmDate->refusalMessage(), Prompts::Icon::Warning);
        dtmDate->setFocus();
        return;
    }
    if (!dtmTime->hasValidText()) {
        Notices::inform(dtmTime->refusalMessage(), Prompts::Icon::Warning);
        dtmTime->setFocus();
        return;
    }
    TaskStore::NewTask task;
    task.partyId = selectedPartyId();
    task.subject = cboSubject->currentText();
    task.task = txtTask->toPlainText();
    task.dueDate = dtmDate->date();
    task.timeDue = dtmTime->time();
    task.assignedTo = cboAssignedTo->currentText();
    try {
        m_result = TaskStore::add(m_db->DBConnection(), task);
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("The following error was encountered: ") + error.description(),
                             Prompts::Icon::Critical);
        // The dialog stays open with its entries and its connection, so the user can press OK
        // again.
        return;
    }
    // The connection is released only after a successful add, as a second try would need it.
    m_db.reset();
    accept();
}
