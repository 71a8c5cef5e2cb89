#pragma once

#include "app/formattedscreen.h"
#include "events/attendancetotals.h"
#include "invitations/rsvptravelfields.h"
#include "widgets/screensapi.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class RsvpGuestModel;
class RsvpRoomsModel;
class SaveOnLeaving;
class TimeField;

// The RSVP screen: for the event and category picked, the invited households; for the one chosen,
// whether it answered, who of its members attend and what they chose from the menu, its travel,
// hotel and note details and its rooms; the event's attendance totals for the category.
class frmRSVPs : public FormattedScreen
{
    Q_OBJECT
public:
    explicit frmRSVPs(QWidget *parent = nullptr);
    ~frmRSVPs() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // Tool bar members: the event's menu editor (then the menu column follows its flag and items,
    // the rows stay) and its time line editor.
    void MenuSelections();
    void TimeLine();

    // Lists the party's households of the chosen category and selects the first.
    void LoadInviteeList(qint32 party);
    void ShowAttendanceTotals(const QList<qint32> &counts);
    // Removes the grid's current room and makes the row the removal rule chooses current.
    void DeleteGridRow(QTableView *grid);

    // Attendance of the guest row toggled as a click on its box does; false when not written.
    bool toggleAttending(int row);

    qint32 shownParty() const { return m_party; }
    qint32 householdKey() const { return m_householdKey; }
    RsvpGuestModel &guestModel() const { return *m_guests; }
    RsvpRoomsModel &roomsModel() const { return *m_rooms; }
    SaveOnLeaving &saving() const { return *m_save; }

protected:
    void dateFormatChanged() override;
    void timeFormatChanged() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildHotelPage();
    void watchEditors();
    void cboParties_Click();
    void cboShowCtgry_Click();
    void lstInvitees_Click();
    void chkRSVP_Click(bool answered);
    void lblViewOptions_Click();
    void cmdRooms_Click(int index);
    bool moveHousehold(int step);
    void showNoEvent();
    void setControlsEnabled(bool enabled);
    void showDetails();
    void loadMenuColumn();
    void recomputeTotals();
    static quint64 nextScreenSerial();
    QString chosenCategory() const;
    qint32 pickedParty() const;
    void reportFailure(const std::exception &error);
    bool writeAttending(int row, bool attending);
    bool writeMenu(int row, const QVariant &menuId);
    bool saveField(const std::function<void(qint32 partyGroupId)> &save);
    bool saveTravelCombo(int index);
    bool saveDateField(DateField *field, int column);
    bool saveTimeField(TimeField *field, int column);

    std::unique_ptr<CDBConnection> m_db;
    SaveOnLeaving *m_save = nullptr;
    RsvpGuestModel *m_guests = nullptr;
    RsvpRoomsModel *m_rooms = nullptr;
    qint32 m_party = 0;
    qint32 m_householdKey = 0;
    int m_shownRow = -1;
    int m_partyIndex = -1;    // the picker entries last loaded, put back when a field refuses to be left
    int m_categoryIndex = -1;
    bool m_fillingList = false;
    bool m_loaded = false;
    QHash<QString, QList<qint32>> m_knownTotals; // the totals computed, by their marks' keys
    const quint64 m_screenSerial = nextScreenSerial();

    QLabel *lblHeader = nullptr;
    QComboBox *cboParties = nullptr;
    QLabel *lblViewOptions = nullptr;
    QComboBox *cboShowCtgry = nullptr;
    QListWidget *lstInvitees = nullptr;
    QLabel *lblInvitees = nullptr;
    QCheckBox *chkRSVP = nullptr;
    QTableView *vsfRSVPDetail = nullptr;
    QWidget *fraRSVPTotals = nullptr;
    QWidget *szrInviteeSummary = nullptr;
    QLabel *lblSummary[2] = {};
    QTabWidget *tabRSVPInfo = nullptr;
    RsvpTravelFields m_travel;
    AttendanceTotals m_totals;
    QTableView *vsfRooms = nullptr;
    QPushButton *cmdRooms[2] = {};
};

KELVORA_SCREENS_API_END
