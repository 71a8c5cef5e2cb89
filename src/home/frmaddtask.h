#pragma once

#include "widgets/screensapi.h"

#include <QDialog>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class DateField;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TimeField;

// The modal dialog "Add a Task": one task for an event, when its subject is taken from the subjects
// in use, or for no event, when the user types a subject of their own.
class frmAddTask : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddTask(QWidget *parent = nullptr);
    ~frmAddTask() override;

    // Shows the dialog modally; the new task's TaskID after OK, 0 after Cancel or the close box.
    static qint32 Add();

    // Tests of the callers script the answer; an empty function restores the dialog.
    using Function = std::function<qint32()>;
    static void setFunction(Function function);

    // Add's work before the modal loop: the formats, the connection and the two lists.
    void load();
    qint32 result() const { return m_result; }

private:
    void taskChanged();
    void okClicked();
    qint32 selectedPartyId() const;

    QComboBox *cboSubject;
    QPlainTextEdit *txtTask;
    DateField *dtmDate;
    TimeField *dtmTime;
    QComboBox *cboAssignedTo;
    QPushButton *cmdButton[2];
    std::unique_ptr<CDBConnection> m_db;
    qint32 m_result = 0;
};

KELVORA_SCREENS_API_END
