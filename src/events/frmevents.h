#pragma once

#include "app/formattedscreen.h"
#include "events/attendancetotals.h"
#include "widgets/screensapi.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class DateField;
class DateTimeCellDelegate;
class DetailListModel;
class EventGridView;
class EventsGridModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class Recordset;
class SaveOnLeaving;
class TimeField;
namespace EventEditing {
enum class Tracking;
}
namespace EventPrinting {
enum class List;
}
namespace Module1 {
enum class TaskListsAnswer;
}

// Registers the events screen (frmEvents) with the main window.
void registerEventsScreens();

// The events screen: the family's events on the left (filtered by the show list, ordered and
// grouped as the view options say), the details of the chosen event on the right, its lists on
// the tabs below, and the invitation and attendance totals.
class frmEvents : public FormattedScreen
{
    Q_OBJECT
public:
    explicit frmEvents(QWidget *parent = nullptr);
    ~frmEvents() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // Makes the event current: on the open screen at once, else when the screen opens.
    // HonorGuestID has no effect.
    void Display(qint32 PartyID = 0, qint32 HonorGuestID = 0);
    // Shows the event on the events screen, opening the screen when it is not open.
    static void DisplayEvent(qint32 PartyID);

    // Rebuilds the show filter and selects "All Events", which reloads the list.
    void FillShowList(qint32 previous);
    // Reads the list again and shows the current event (or the first one).
    void LoadEvents();
    // Shows the event of the grid's current row (a heading row: the first event below it).
    void ShowEvent();
    void ShowAttendanceTotals(const QList<qint32> &counts);

    // Tool bar members.
    void Add();
    void Delete();
    void MenuSelections();
    void TimeLine();
    // Before the print band opens: its Aliyot, Candle Lighting, Food Volunteers and Roles tools
    // shown exactly while their pages are available for the event.
    void HideMenus();
    // Print members: one list of the shown event, previewed.
    void PrintEventJournal();
    void PrintEventNotes();
    void PrintEventAliyot();
    void PrintEventCandlelightingList();
    void PrintEventFoodVolunteers();
    void PrintEventRoles();
    // Brings the attend task in line with the name, date and start time shown.
    void UpdateEventTask();

    // The detail lists' page buttons.
    void cmdAdd_Click(int Index);
    void cmdDelete_Click(int Index);
    // Adds a journal entry dated now, its "Journal Entry" cell current.
    void AddJournalEntry();
    // Delete the current journal entry or food volunteer, without a question.
    void DeleteJournal();
    void DeleteFoodItem();
    // The list of a page (0 journal, 2 aliyot, 3 candles, 4 food volunteers, 5 roles); null for 1.
    DetailListModel *detailList(int page) const { return page >= 0 && page < 6 ? m_lists[page] : nullptr; }

    // The event shown (0 while none).
    qint32 currentEventId() const { return m_currentEventId; }
    EventsGridModel &gridModel() const { return *m_gridModel; }
    SaveOnLeaving &saving() const { return *m_save; }

protected:
    void dateFormatChanged() override;
    void timeFormatChanged() override;
    void gridTimeFormatChanged() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A caption whose mnemonic moves the focus to buddy.
    static QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent);
    void buildUi();
    bool showTrackingBoxes();
    QWidget *buildList();
    void addPrintBand();
    void removePrintBand();
    void showEmpty();
    void setDetailsEnabled(bool enabled);
    void reportError(const std::exception &error, bool numbered);
    void printList(EventPrinting::List list);
    void lblViewOptions_Click();
    bool flushFocused();
    qint32 actionableEventId() const;

    // The event's details (frmeventsdetails.cpp): shown from the list's row, each field saved as it
    // is left.
    QWidget *buildDetails();
    void fillPlacePickers();
    void showRow(int row);
    void showTypeFlags(qint32 eventTypeId);
    void watchEditors();
    bool saveName();
    bool saveDate();
    Module1::TaskListsAnswer askAboutTaskLists(const QDate &date);
    bool giveDate(const QDate &date, Module1::TaskListsAnswer taskLists);
    void showCountdown(const QDate &date);
    void reportTaskListsFailure(const std::exception &error);
    bool saveTime(int index);
    bool saveEditor(const std::function<void()> &save);
    void trackingClicked(EventEditing::Tracking column, bool on);
    QCheckBox *trackBox(EventEditing::Tracking column) const { return chkTrack[int(column)]; }
    void candleClicked(bool on);
    void addTaskClicked(bool on);
    void restoreBox(QCheckBox *box, bool checked);

    // The detail lists' pages (frmeventslists.cpp).
    QTabWidget *buildTabs();
    QWidget *buildListPage(int page, QWidget *parent);
    void createLists();
    void tabDetails_Switch(int OldPage, int NewPage);
    // Stores the open cell of the shown detail page; false when the cell refused its text.
    bool storeDetailCell();
    void loadJournal();
    void loadPageList(int page);
    // The merged cells and, on entering a page, the candle list's heading and widths.
    void arrangePageList(int page, bool entering);
    void editAssignments(int page, qint32 assignWhat);
    void addFoodVolunteers();
    void deleteListRow(int page, const char *keyField);

    std::unique_ptr<CDBConnection> m_db;
    std::unique_ptr<Recordset> m_events;
    SaveOnLeaving *m_save = nullptr;
    EventsGridModel *m_gridModel = nullptr;
    int m_shownPage = 0;
    DetailListModel *m_lists[6] = {};
    EventGridView *m_listGrids[6] = {};
    DateTimeCellDelegate *m_journalDates = nullptr;
    QPushButton *cmdAdd[6] = {};
    QPushButton *cmdDelete[6] = {};
    qint32 m_currentEventId = 0;
    QString m_shownName; // the name the event's tasks carry
    QString m_storedName;
    QDate m_storedDate;
    qint32 m_eventTypeId = 0;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_bandAdded = false;
    bool m_movingRow = false;
    AttendanceTotals m_totals;

    QLabel *lblHeader = nullptr;
    QLabel *lblViewOptions = nullptr;
    QComboBox *cboShow = nullptr;
    QTreeView *grdEvents = nullptr;
    QWidget *szrDetails = nullptr;
    QLineEdit *txtParty = nullptr;
    QLineEdit *txtPInfo[6] = {};
    QPlainTextEdit *txtLocation = nullptr; // txtPInfo(2)
    QPlainTextEdit *txtNotes = nullptr;    // txtPInfo(6)
    DateField *dtmEventDate = nullptr;
    TimeField *dtmEventTime[2] = {};
    QComboBox *cboPInfo[4] = {};
    QLineEdit *lngEstNumGuests = nullptr;
    QCheckBox *chkAddTask = nullptr;
    QCheckBox *chkTrack[5] = {}; // by EventEditing::Tracking
    QCheckBox *chkCandleLighting = nullptr;
    QTabWidget *tabDetails = nullptr;
};

KELVORA_SCREENS_API_END
