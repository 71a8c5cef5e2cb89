#pragma once

#include "app/childscreen.h"
#include "home/model/calendarmonth.h"
#include "widgets/screensapi.h"

#include <QTableView>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class CalendarMonthModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The month grid of the calendar: never edited; starting an edit asks for the day pop-up instead.
class CalendarGridView : public QTableView
{
    Q_OBJECT
public:
    explicit CalendarGridView(QWidget *parent = nullptr);

    // The lines a day cell shows at its present size: as many as fit, the last of them the mark that
    // the day holds more when not all do.
    QStringList dayLines(const QModelIndex &index) const;

signals:
    void editRequested(const QModelIndex &index);
    void resized();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// The monthly calendar: one month as a grid of weeks from the user's first day of the week, each day
// with its tasks and, by the include options, its birthdays, anniversaries, holiday-card occasions and
// events. The user picks the month, the year and which tasks to show; Print prints the month.
class frmMonthlyCalendar : public ChildScreen
{
    Q_OBJECT
public:
    explicit frmMonthlyCalendar(QWidget *parent = nullptr);
    ~frmMonthlyCalendar() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // Prints the month on one landscape page after the print dialog; a failure is told.
    void PrintCalendar();
    // The printed month: the document PrintCalendar prints.
    ReportDoc::Document printDocument() const;
    // " Calendar of Events: " + the month's name + " " + the year.
    QString printTitle() const;

    const CalendarMonthModel &month() const { return *m_model; }

    // Tests of the callers script the include dialog; an empty function restores it.
    using IncludeFunction = std::function<void()>;
    static void setIncludeFunction(IncludeFunction function);

private:
    void buildUi();
    // Refills the month with the show filter, the month field's month (or the one given) and the year.
    void refill(int monthNumber = 0);
    void FillCalendar(const QDate &month, int filter);
    void sizeCells();
    void showDay(const QModelIndex &index);
    void includeClicked();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString m_gridTimeFormat;
    CalendarMonthModel *m_model = nullptr;
    QLabel *lblHeader = nullptr;
    QComboBox *dtmMonth = nullptr;
    QLineEdit *lngYear = nullptr;
    QComboBox *cboShow = nullptr;
    QPushButton *cmdInclude = nullptr;
    CalendarGridView *vsfCalendar = nullptr;
    QPlainTextEdit *txtTasks = nullptr;
    bool m_loading = false;
};

KELVORA_SCREENS_API_END
