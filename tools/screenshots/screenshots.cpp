// Makes the pictures of the screens for docs/: each scene fills a fresh database from the test
// fixtures, opens its screen as the user sees it and saves a picture of it.
//   kelvora_screenshots <folder> [picture.png ...]
// Run it on a real display (scripts/screenshots.sh runs it under a virtual X server).

#include "budget/budgetfixture.h"
#include "contacts/guestsfixture.h"
#include "events/screenfixture.h"
#include "gifts_cards/giftsfixture.h"
#include "home/overviewfixture.h"
#include "invitations/invitationsfixture.h"
#include "mailing/mailingfixture.h"
#include "page_setup/pagesetupfixture.h"
#include "report_ui/uifixtures.h"
#include "seating/tablesassignfixture.h"
#include "support/standinscreens.h"

#include "app/frmmdi.h"
#include "app/frmsplash.h"
#include "app/mainwindowtables.h"
#include "app/model/singleinstance.h"
#include "app/submain.h"
#include "contacts/contactsscreens.h"
#include "names/czeffunctions.h"
#include "budget/frmmasterbudget.h"
#include "budget/frmquote.h"
#include "events/frmassignments.h"
#include "gifts_cards/frmcards.h"
#include "mailing/mailingscreen.h"
#include "page_setup/frmpagesetup.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/module3.h"
#include "platform/settings.h"
#include "report_ui/frmpreview.h"
#include "report_ui/frmreports.h"
#include "report_ui/model/reportmaker.h"
#include "report_ui/reportviewer.h"
#include "report_ui/model/reportsstore.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "stationery/frmprintpreview.h"
#include "stationery/frmstationery.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/richtextcontrol.h"
#include "widgets/notices.h"
#include "widgets/toldonce.h"
#include <QBuffer>
#include <QPainter>
#include <QTextCursor>
#include <QTextTable>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// Lets the window finish its layout and painting before the picture is taken.
void settle()
{
    // qWait keeps handling events for the 300 ms, so queued layout and paint work is done
    // meanwhile; a plain sleep would hold it back. It waits a fixed time and tests no condition,
    // so a scene that depends on longer work must wait for that itself, as previewWindow does with
    // qWaitFor.
    QTest::qWait(300);
}

// Every picture of a screen shows the whole main window at the size of a small laptop's screen.
constexpr QSize screenPictureSize(1280, 720);

// The date and time patterns every scene shows, the same in every picture whatever the machine's
// locale: a scene puts them in place before its main window reads them.
class UsualDatePatterns
{
public:
    // Hands over a pointer to this object's own member, so the object must live as long as a
    // screen may still read the patterns. The scenes therefore keep it as a local of the whole
    // function, not as a temporary.
    UsualDatePatterns() { LocalePatterns::install(&m_patterns); }
    // Installs a null pointer, not the patterns that were in place before: main's watch does not
    // come back when a scene's object goes away. A date read in the rest of that scene is
    // therefore not noted by the watch.
    ~UsualDatePatterns() { LocalePatterns::install(nullptr); }
    // The installed pointer belongs to exactly one object. A copy would take the patterns out of
    // use in its destructor while the first object was still meant to supply them.
    UsualDatePatterns(const UsualDatePatterns &) = delete;
    UsualDatePatterns &operator=(const UsualDatePatterns &) = delete;

private:
    // The first list holds the short date patterns and the second the time patterns, one of each.
    // With M/d/yyyy neither month nor day is padded: 6 March 2027 reads 3/6/2027 wherever the
    // pattern is used as it stands.
    FixedLocalePatterns m_patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
};

// The machine's own patterns, in place while a scene runs: a scene that reads them left its dates
// to the machine, and its picture is refused.
class MachinePatternsWatch final : public LocalePatterns
{
public:
    // True from the first read of any of the patterns or names since reset(). main looks at it
    // after the scene has returned.
    bool asked() const { return m_asked; }
    void reset() { m_asked = false; }
    // Each override goes through ask(), so no read can pass without setting the flag. An override
    // added for a new member of LocalePatterns has to do the same, or scenes that read it would go
    // unnoticed.
    QStringList shortDatePatterns() const override { return ask().shortDatePatterns(); }
    QStringList timePatterns() const override { return ask().timePatterns(); }
    Qt::DayOfWeek firstDayOfWeek() const override { return ask().firstDayOfWeek(); }
    QStringList weekdayNames() const override { return ask().weekdayNames(); }
    QStringList monthNames() const override { return ask().monthNames(); }

private:
    // Notes the read, then still answers with the machine's real patterns. The scene can so run to
    // its end, and main refuses the picture afterwards with a message that says why.
    const LocalePatterns &ask() const
    {
        m_asked = true;
        return m_machine;
    }
    SystemLocalePatterns m_machine;
    // Mutable because the overrides are const in LocalePatterns, yet a read through them has to
    // leave its mark.
    mutable bool m_asked = false;
};

// The main window as the user sees it once the screen is open: the user opened it from its own
// group of the navigation bar, so that group is open with the screen's button pressed (the button
// named, where two buttons open the same screen).
bool mainWindowPicture(frmMDI &window, const QString &file, const char *pressed = nullptr)
{
    // Sized before it is shown, so the first layout is already made for the picture's 1280 by 720
    // and the wait below covers it.
    window.resize(screenPictureSize);
    window.show();
    settle();
    // Null when the window has no such tool box. The loop below then skips each row and the
    // picture is taken with the window as it stands.
    auto *pages = window.findChild<QToolBox *>(QStringLiteral("tbrSlider"));
    const QString screen = window.activeScreenName();
    for (const MainWindowTables::Navigation &row : MainWindowTables::navigation()) {
        // A row counts only if it leads to the screen now open and, when the caller names a
        // button, only if it is that button's row. qstrcmp gives 0 for equal names, hence the test
        // against 0. Without a name, the first row of the screen whose button is found decides.
        if (!pages || screen != QLatin1String(row.screen) || (pressed && qstrcmp(pressed, row.button) != 0))
            continue;
        for (int page = 0; page < pages->count(); ++page) {
            // The navigation row names the button but not the group it lies in, so each page of
            // the tool box is searched for it. If no page has it, the outer loop goes on with the
            // next row for the same screen.
            if (auto *button = pages->widget(page)->findChild<QAction *>(QLatin1String(row.button))) {
                // Only the tool box is silenced. The button keeps its signals, but setChecked on
                // an action emits toggled and not triggered, so this is not the same as a user's
                // click on it.
                const QSignalBlocker quiet(pages); // as the program shows a page: no screen opens
                pages->setCurrentIndex(page);
                button->setChecked(true);
                // A second wait, because the tool box has changed its page since the first one and
                // has to be laid out and painted anew before the grab.
                settle();
                return window.grab().save(file);
            }
        }
    }
    // Reached without a tool box, without a navigation row for the open screen, or with its button
    // in no group. The picture is still taken, with the navigation bar left as it was.
    return window.grab().save(file);
}

// Works in a fixed order: patterns, database rows, settings and registration of the screens come
// first, and only then is the main window built and the screen opened through the navigation bar,
// so that the window finds all of it in place.
bool familyAndFriends(const QString &file)
{
    const UsualDatePatterns patterns;
    GuestsDb db;
    // Adds one household with its address and its head as person type 0; the partner becomes type
    // 1 and takes the same last name. It returns the household's id so that the caller can add
    // more members, as is done for the child below.
    const auto add = [&](const QString &category, const QString &first, const QString &last, const QString &partner,
                         const QString &city) {
        const qint32 g = db.household(category);
        db.c.execute(QStringLiteral("UPDATE GroupIDs SET Address = '14 Cedar Road', City = ?, State = 'NY', PostalCode = '10001', "
                                    "HPhone = '555-0142' WHERE GroupID = ?"),
                     {city, g});
        db.person(g, 0, first, last, QString(), false, QStringLiteral("Mr."));
        // An empty partner means a single person: the third household added below gets one row in
        // GuestNames, the other three get two.
        if (!partner.isEmpty())
            db.person(g, 1, partner, last, QString(), false, QStringLiteral("Mrs."));
        return g;
    };
    const qint32 g = add(QStringLiteral("Family"), QStringLiteral("David"), QStringLiteral("Cohen"), QStringLiteral("Sarah"),
                         QStringLiteral("New York"));
    // A child, added as type 2 and without a title. The type matters for the birthday update
    // below, which stops short of it.
    db.person(g, 2, QStringLiteral("Noa"), QStringLiteral("Cohen"));
    add(QStringLiteral("Friends"), QStringLiteral("Adam"), QStringLiteral("Stone"), QStringLiteral("Eve"), QStringLiteral("Albany"));
    add(QStringLiteral("Work"), QStringLiteral("Ben"), QStringLiteral("Levi"), QString(), QStringLiteral("Buffalo"));
    add(QStringLiteral("Friends"), QStringLiteral("Jonah"), QStringLiteral("Katz"), QStringLiteral("Miriam"), QStringLiteral("Ithaca"));
    // Type < 2 takes in the heads (0) and partners (1) of all the households and leaves out the
    // child (2), whose calling name and birthday stay as the fixture wrote them.
    db.c.execute(QStringLiteral("UPDATE GuestNames SET GCName = GFName, Birthday = '1978-04-02 00:00:00' WHERE Type < 2"));
    // There is no WHERE, so this marks the households present at this moment. It has to stay after
    // the last call of add, or a later household would lack the anniversary and the note.
    db.c.execute(QStringLiteral("UPDATE GroupIDs SET Anniversary = '2004-06-13 00:00:00', Notes = 'Kosher meals'"));
    // The setting is written before MDIForm_Load runs further down, as start-up tips have no place
    // in the picture.
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    registerContactsScreens();
    bool saved = false;
    {
        const StandInScreens standIns{{QStringLiteral("frmOverview")}};
        frmMDI window;
        window.MDIForm_Load();
        window.ClickSlider(QStringLiteral("btnFamilyandFriends"));
        // The active screen is checked first: if the click opened something else, no picture is
        // written and the scene reports failure. The button is named because two of them lead to
        // this screen.
        saved = window.activeScreenName() == QLatin1String("frmGuests") && mainWindowPicture(window, file, "btnFamilyandFriends");
    }
    // The registered factories are shared by all scenes of a run, which main makes in one process.
    // Emptying this one keeps the real contacts screen out of the scenes that come later.
    ChildScreens::setFactory(QStringLiteral("frmGuests"), {});
    return saved;
}

// The events screen with grouped events, a Bar Mitzvah shown with its totals.
bool eventsScreen(const QString &file)
{
    ScreenDb f;
    const qint32 david = f.child(QStringLiteral("David"), QStringLiteral("M"));
    const qint32 rachel = f.child(QStringLiteral("Rachel"), QStringLiteral("F"));
    const qint32 jonas = f.child(QStringLiteral("Jonas"), QStringLiteral("M"));
    f.event(QStringLiteral("Spring Picnic"), QDate(2027, 5, 2));
    f.event(QStringLiteral("Grandma's 80th Birthday"), QDate(2027, 8, 14), 4);
    // The ceremony and the luncheon share the date 6 March 2027 and the same child, which gives
    // the grouping something to put together. This id is kept because the invitations and the
    // display below belong to this event alone.
    const qint32 bar = f.event(QStringLiteral("David's Bar Mitzvah"), QDate(2027, 3, 6), 1, {david});
    f.event(QStringLiteral("David's Kiddush Luncheon"), QDate(2027, 3, 6), 1, {david});
    f.event(QStringLiteral("Rachel's and Jonas' B'nai Mitzvah"), QDate(2029, 10, 20), 3, {rachel, jonas});
    // Times of day are stored as a full date and time on 1899-12-30, the zero day of this date
    // format, so 10:00 becomes '1899-12-30 10:00:00'. Yes/no columns hold -1 for yes.
    f.c.execute(QStringLiteral("UPDATE Parties SET GivenBy = 'Sarah and Daniel Levy', [Time] = '1899-12-30 10:00:00', "
                               "EndTime = '1899-12-30 15:30:00', Theme = 'Under the Sea', Address = 'Temple Beth Shalom', "
                               "City = 'Albany', State = 'NY', PostalCode = '12203', Country = 'USA', EstGuests = 150, "
                               "Style = 'Semi-Formal', Colors = 'Blue and silver', FoodService = 'Sit down', "
                               "TrackInvitations = -1, TrackBudget = -1, TrackGifts = -1, CandleLighting = -1, AddToTaskList = -1 "
                               "WHERE PartyID = ?"),
                {bar});
    // The list of flags runs parallel to the list of names and must have the same length. Over the
    // three households that makes six guests, four flagged true and two false, so the totals have
    // both kinds to count.
    f.invitedHousehold(bar, QStringLiteral("Family"), {"Ann", "Ben"}, true, {true, true});
    f.invitedHousehold(bar, QStringLiteral("Friends"), {"Cy", "Dina", "Eli"}, true, {true, false, true});
    f.invitedHousehold(bar, QStringLiteral("Friends"), {"Fay"}, false, {false});
    // Set before the event is displayed, so that the list built for the picture is already the
    // grouped one.
    Settings::setYesNo(Settings::Keys::groupEvents, true);
    frmEvents::DisplayEvent(bar);
    settle();
    return mainWindowPicture(*f.window, file);
}

// A Bar Mitzvah with its candle lighting: candles with their songs, lit by guests of two households.
qint32 candleLightingEvent(ScreenDb &f)
{
    const qint32 david = f.child(QStringLiteral("David"), QStringLiteral("M"));
    const qint32 bar = f.event(QStringLiteral("David's Bar Mitzvah"), QDate(2027, 3, 6), 1, {david});
    f.c.execute(QStringLiteral("UPDATE Parties SET CandleLighting = -1, TrackInvitations = -1, Address = 'Temple Beth Shalom', "
                               "City = 'Albany', State = 'NY' WHERE PartyID = ?"),
                {bar});
    // Adds a household and invites its members, in the order given. For the first name the id list
    // is still empty, so the person gets type 0, and after the append its size is 1, so invite
    // gets true. The second name gets type 1 and false.
    const auto guests = [&](const QString &last, const QStringList &firsts) {
        const qint32 group = f.household({}, QStringLiteral("Family"));
        QList<qint32> ids;
        for (const QString &first : firsts) {
            ids << f.person(group, ids.isEmpty() ? 0 : 1, QString(), first, last);
            f.invite(bar, ids.last(), ids.size() == 1);
        }
        return ids;
    };
    const QList<qint32> grandparents = guests(QStringLiteral("Rosen"), {"Miriam", "Saul"});
    const QList<qint32> aunt = guests(QStringLiteral("Katz"), {"Leah", "Jonah"});
    const QList<qint32> friends = guests(QStringLiteral("Stone"), {"Adam"});
    // These two households are invited but light no candle, so their ids are not kept. They leave
    // the event with guests who are still free to be assigned.
    guests(QStringLiteral("Cohen"), {"Ruth", "Eli"});
    guests(QStringLiteral("Abrams"), {"Dana", "Ari"});
    // One entry per candle. The last two have no lighters, so their empty relationship is never
    // written: the update loop below runs once per lighter and for them not at all.
    const struct
    {
        int number;
        const char *song;
        QList<qint32> lighters;
        const char *relationship;
    } candles[] = {{1, "Sunrise, Sunset", grandparents, "Grandparents"},
                   {2, "Dodi Li", aunt, "Aunt and uncle"},
                   {3, "Lean on Me", {friends.first()}, "Family friend"},
                   {4, "Hava Nagila", {}, ""},
                   {5, "Siman Tov", {}, ""}};
    for (const auto &candle : candles) {
        f.c.execute(QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo, Song, CandleNotes) VALUES (?, ?, ?, ?)"),
                    {bar, candle.number, QString::fromLatin1(candle.song),
                     candle.lighters.isEmpty() ? QString() : QStringLiteral("Walk up together")});
        // Read straight after the insert, before another statement can change it. The lighters are
        // tied to the candle by this id, not by its number.
        const qint64 candleId = f.c.lastInsertId();
        // The link is kept on the guest's Invitees row, so a candle can have several lighters.
        // Candle 1 updates two rows, candle 3 one. A guest has to be invited before this,
        // otherwise the UPDATE matches no row and the assignment is lost without an error.
        for (const qint32 guest : candle.lighters)
            f.c.execute(QStringLiteral("UPDATE Invitees SET CandleID = ?, Relationship = ? WHERE PartyID = ? AND GuestID = ?"),
                        {candleId, QString::fromLatin1(candle.relationship), bar, guest});
    }
    f.c.execute(QStringLiteral("UPDATE Invitees SET PhoneticSpelling = 'MEER-yahm' WHERE GuestID = ?"), {grandparents.first()});
    return bar;
}

// The events screen on the candle lighting list of a Bar Mitzvah.
bool candleLightingList(const QString &file)
{
    ScreenDb f;
    const qint32 bar = candleLightingEvent(f);
    frmEvents::DisplayEvent(bar);
    // The window gets its final size now because the splitter shares out the room it has. When
    // mainWindowPicture later asks for the same size, the split set below is not disturbed by a
    // resize.
    f.window->resize(screenPictureSize);
    // The details tabs are looked for in the active screen, which DisplayEvent must have opened.
    // If they are not found, the picture shows the screen on the tab it opened with.
    if (auto *tabs = f.window->activeScreen()->findChild<QTabWidget *>(QStringLiteral("tabDetails"))) {
        tabs->setCurrentIndex(3);
        // Works only while the tab widget is a direct child of the splitter; placed in another
        // container, the cast gives null and the sizes stay as they were.
        if (auto *splitter = qobject_cast<QSplitter *>(tabs->parentWidget()))
            splitter->setSizes({260, 340}); // room for the list below the details, which scroll
    }
    settle();
    return mainWindowPicture(*f.window, file);
}

// The invitation screen on the friends of a Bar Mitzvah, some of them invited.
bool invitationScreen(const QString &file)
{
    // The patterns come before the fixture because the fixture holds the main window. Locals are
    // destroyed in reverse order, so they also stay in place until that window is gone.
    const UsualDatePatterns patterns;
    InviteDb f;
    // First name, last name and partner's first name. No partner is written as an empty string and
    // not as a null pointer, because the loop looks at its first character.
    const char *const friends[][3] = {{"Jonah", "Katz", "Miriam"}, {"Adam", "Stone", "Eve"}, {"Ben", "Levi", ""}};
    for (const auto &names : friends) {
        const qint32 g = f.household({}, QStringLiteral("Friends"));
        const qint32 head = f.person(g, 0, QStringLiteral("Mr."), QString::fromLatin1(names[0]), QString::fromLatin1(names[1]));
        // Only the head of each household is invited. The partner added below gets no invitation,
        // so the list holds invited and uninvited people side by side.
        f.invite(f.tracked, head, true);
        if (*names[2])
            f.person(g, 1, QStringLiteral("Mrs."), QString::fromLatin1(names[2]), QString::fromLatin1(names[1]));
    }
    f.invite(f.tracked, f.david, true);
    f.invite(f.tracked, f.ruth);
    // open() hands back a reference to the screen inside the fixture's window, so the scene must
    // not delete it.
    frmInvite &screen = f.open();
    auto *show = screen.findChild<QComboBox *>(QStringLiteral("cboShow"));
    // findText gives -1 when the category is missing, and the combo box would then show nothing.
    // The households above put Friends into the list, and so they have to be added before the
    // screen opens.
    const int friendsIndex = show->findText(QStringLiteral("Friends"));
    show->setCurrentIndex(friendsIndex);
    // setCurrentIndex only moves the selection: Qt sends activated for a user's choice and not for
    // a call from code. It is sent by hand so that the screen filters its list as it would for the
    // user.
    Q_EMIT show->activated(friendsIndex);
    settle();
    return mainWindowPicture(*f.window, file);
}

// The RSVP screen: a household that answered chosen, its members' attendance and menu choices
// shown, the travel page filled in.
bool rsvpScreen(const QString &file)
{
    // The user's patterns in place before the main window reads them, as for the other screens.
    const UsualDatePatterns patterns;
    InviteDb f;
    // Marks the party as one whose guests choose a meal, before the screen is opened on it.
    f.c.execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = -1 WHERE PartyID = ?"), {f.tracked});
    qint32 menu[3] = {};
    const char *const items[3] = {"Chicken Marsala", "Grilled Salmon", "Vegetable Risotto"};
    for (int i = 0; i < 3; ++i) {
        f.c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, ?)"), {f.tracked, QString::fromLatin1(items[i])});
        // The ids are kept in the order of the item names, so menu[0] is the chicken, menu[1] the
        // salmon and menu[2] the risotto in the updates further down.
        menu[i] = qint32(f.c.lastInsertId());
    }
    const char *const friends[][3] = {{"Jonah", "Katz", "Miriam"}, {"Adam", "Stone", "Eve"}, {"Ben", "Levi", ""}};
    for (const auto &names : friends) {
        const qint32 g = f.household({}, QStringLiteral("Friends"));
        // Unlike in invitationScreen, both members of these households are invited. They get no
        // answer below, so they stand in the list beside the one household that did reply.
        f.invite(f.tracked, f.person(g, 0, QStringLiteral("Mr."), QString::fromLatin1(names[0]), QString::fromLatin1(names[1])), true);
        if (*names[2])
            f.invite(f.tracked, f.person(g, 1, QStringLiteral("Mrs."), QString::fromLatin1(names[2]), QString::fromLatin1(names[1])));
    }
    f.invite(f.tracked, f.david, true);
    f.invite(f.tracked, f.ruth);
    f.invite(f.tracked, f.sam);
    // Gives the id of the PartyDetails row that joins this party with this household. Answer and
    // travel plans are kept there once per household, while attendance and meals are kept per
    // guest in Invitees.
    const qint32 adlers = f.partyGroup(f.tracked, f.adler);
    f.c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = -1, ADate = '2027-05-14 00:00:00', ATime = '1899-12-30 15:40:00', "
                               "ALocation = 'Newark Airport', ACarrier = 'United', ACarrierNo = 'UA 1187', Pickup = -1, "
                               "DDate = '2027-05-16 00:00:00', DTime = '1899-12-30 11:15:00', DLocation = 'Newark Airport', "
                               "DCarrier = 'United', DCarrierNo = 'UA 1190' WHERE PartyGroupID = ?"),
                {adlers});
    // Each of the three members attends with a different dish, so the picture shows three
    // different menu choices. The rows exist already through the invitations above; an UPDATE for
    // an uninvited guest would change nothing.
    f.c.execute(QStringLiteral("UPDATE Invitees SET Attending = -1, MenuID = ? WHERE PartyID = ? AND GuestID = ?"), {menu[1], f.tracked, f.david});
    f.c.execute(QStringLiteral("UPDATE Invitees SET Attending = -1, MenuID = ? WHERE PartyID = ? AND GuestID = ?"), {menu[2], f.tracked, f.ruth});
    f.c.execute(QStringLiteral("UPDATE Invitees SET Attending = -1, MenuID = ? WHERE PartyID = ? AND GuestID = ?"), {menu[0], f.tracked, f.sam});
    // The screen is opened only now, when answers, travel details and menu choices are all in the
    // database for it to load.
    f.window->ClickSlider(QStringLiteral("btnRSVPs"));
    settle();
    const bool saved = mainWindowPicture(*f.window, file);
    return saved;
}

// The candle lighting assignments of the same Bar Mitzvah, its first candle chosen.
bool assignmentsDialog(const QString &file)
{
    ScreenDb f;
    const qint32 bar = candleLightingEvent(f);
    // Opens the assignments for candle number 1, which has two lighters. The main window is the
    // parent, and as the fixture is declared earlier it outlives the dialog.
    frmAssignments dialog(bar, Assignments::Candles, 1, f.window.get());
    // When the dialog cannot load its data the scene stops here, and main reports the picture as
    // not made instead of showing an empty dialog.
    if (!dialog.load())
        return false;
    dialog.show();
    settle();
    // The dialog alone is grabbed, so its table entry does not ask for the whole window's size.
    // The result is kept because the dialog is closed before the function returns.
    const bool saved = dialog.grab().save(file);
    dialog.reject();
    return saved;
}

// The fixture's households have a "Mr." at their head: a woman's name takes "Ms.".
void screenshotMs(MailingFixture &f, const QString &first)
{
    // Matches by first name over the whole table, so it must run after the household is added, and
    // each person with that first name would get the title. The scenes use it for a name they add
    // once.
    f.c().execute(QStringLiteral("UPDATE GuestNames SET GTitle = 'Ms.' WHERE GFName = ?"), {first});
}

// The labels screen with a sheet chosen.
bool labelsScreen(const QString &file)
{
    MailingFixture f;
    const qint32 partyId = f.party(QStringLiteral("Bat Mitzvah of Dana"), QDate(2027, 5, 15), 2);
    f.household(partyId, QStringLiteral("Aaron"), QStringLiteral("Abrams"), QStringLiteral("12 Willow Lane"), QStringLiteral("Albany"));
    f.household(partyId, QStringLiteral("Bella"), QStringLiteral("Brandt"), QStringLiteral("7 Harbor Road"), QStringLiteral("Buffalo"));
    screenshotMs(f, QStringLiteral("Bella"));
    f.household(partyId, QStringLiteral("Chaim"), QStringLiteral("Cohen"), QStringLiteral("300 Linden Avenue"), QStringLiteral("Ithaca"));
    f.labelSetup(partyId, 1, 2);
    // The event is set on the window before the screen is opened, so that the screen comes up on
    // this party's households.
    f.window->setEventID(partyId);
    f.open("btnLabels");
    f.window->show();
    settle();
    return mainWindowPicture(*f.window, file);
}

// The print preview of the labels screen in he_IL on an A4 sheet of 21: households written in
// Hebrew, one in Latin letters among them, printed by the reports library itself (the fixture's
// report only records what it is asked and makes no pages).
bool labelsPrintPreview(const QString &file)
{
    const QLocale hebrew(QLocale::Hebrew, QLocale::Israel);
    // A default-constructed QLocale is a copy of the current default, here the one main set. It
    // has to be taken before setDefault below, or the Hebrew locale would be put back in its own
    // place.
    const QLocale before;
    QLocale::setDefault(hebrew);
    // Restores the locale on each way out of the function. The scenes that follow in the same run
    // count on the English one from main.
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(before); });
    // Qt's date and time formats are written differently from the patterns the program reads, so
    // both are converted first. The object stands before the fixture and thus outlives the window
    // that reads from it.
    FixedLocalePatterns patterns{{Module3::fromQtFormat(hebrew.dateFormat(QLocale::ShortFormat))},
                                 {Module3::fromQtFormat(hebrew.timeFormat(QLocale::LongFormat))}};
    MailingFixture f;
    // Installed once the fixture is built, so that these patterns take the place of any the
    // fixture may have set. main installs a null pointer right after the scene, which ends their
    // use.
    LocalePatterns::install(&patterns);
    // Put in after the fixture for the same reason: it takes the place of the recording report,
    // and each report asked for by name now comes from the real library.
    ReportMaker::install([](const QString &name) { return Report().GetNewReport(name); });
    const qint32 partyId = f.party(QString::fromUtf8("בר המצווה של איתי"), QDate(2027, 3, 11), 2);
    const struct
    {
        const char *title, *first, *last, *street, *city, *state, *postalCode;
    } households[] = {
        {"מר", "אברהם", "ברגר", "רחוב עזה 20, כניסה ב'", "ירושלים", "", "9242320"},
        {"גב'", "בתיה", "כהן", "שדרות רוטשילד 45", "תל אביב-יפו", "", "6688312"},
        {"Mr.", "David", "Adler", "12 Beacon Street", "Boston", "MA", "02108"},
        {"ד\"ר", "יעקב", "לוי", "רחוב הרצל 7", "חיפה", "", "3303107"},
        {"", "משפחת", "פרץ", "רחוב הנביאים 3, דירה 12", "צפת", "", "1320001"},
    };
    for (const auto &h : households) {
        // The names, streets and cities hold Hebrew text and go through fromUtf8; read as Latin-1,
        // each letter would turn into two wrong characters. State and postal code are plain ASCII,
        // so fromLatin1 is enough for them below.
        const qint32 group = f.household(partyId, QString::fromUtf8(h.first), QString::fromUtf8(h.last), QString::fromUtf8(h.street),
                                         QString::fromUtf8(h.city));
        f.c().execute(QStringLiteral("UPDATE GroupIDs SET State = ?, PostalCode = ? WHERE GroupID = ?"),
                      {QString::fromLatin1(h.state), QString::fromLatin1(h.postalCode), group});
        // Overwrites the title the fixture gave. The last household has an empty one, which lets
        // the label be seen without any title before the name.
        f.c().execute(QStringLiteral("UPDATE GuestNames SET GTitle = ? WHERE GroupID = ?"), {QString::fromUtf8(h.title), group});
    }
    f.labelSetup(partyId, 1, 11); // L7160, 63.5 x 38.1 mm
    f.window->setEventID(partyId);
    f.open("btnLabels");
    f.window->show();
    settle();

    // The preview is modal: its picture is taken from inside it (the screen ran the report before).
    bool saved = false;
    {
        // In place before the click, because the click does not return while the preview is open.
        // The handler runs for each modal dialog; one that is not the preview is passed over,
        // which leaves saved false.
        ModalHandler previewing([&](QDialog &dialog) {
            auto *preview = qobject_cast<frmPreview *>(&dialog);
            if (!preview)
                return;
            // A maximised window keeps the size of the screen, so the window is first put back to
            // its normal state and only then given its size.
            preview->setWindowState(Qt::WindowNoState);
            preview->setGeometry(0, 0, 1280, 720);
            settle();
            saved = preview->grab().save(file);
        });
        // Runs as if the user had pressed the button and comes back only after the preview has
        // closed. By then the handler has taken the picture and set saved.
        f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
    }
    // A prompt means that the program had something to tell the user, so the labels may not be as
    // intended. Its text goes to stderr and the scene fails even if a picture was saved.
    if (!f.prompts.shown.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(f.prompts.texts().join(QLatin1Char('\n'))));
    return saved && f.prompts.shown.isEmpty();
}

// The page set-up dialog on its label page, a maker chosen.
bool pageSetupLabels(const QString &file)
{
    PageSetupDb t;
    CDocument doc = stationeryDocument(true);
    frmPageSetup form;
    // begin() and finish() stand round the dialog's work. In between it is an ordinary window that
    // the scene drives step by step, with no modal loop to get into.
    form.begin(doc.DocID(), 0, frmPageSetup::Stationery, &doc);
    showActive(form);
    auto *tabs = control<QTabWidget>(form, QStringLiteral("tabSetup"));
    auto *makers = control<QComboBox>(form, QStringLiteral("cboManufacturer"));
    const int generic = makers->findText(QStringLiteral("Generic"));
    // findText gives -1 for a maker that is not in the list. The scene then fails instead of
    // showing the page with no maker chosen.
    if (generic < 0)
        return false;
    makers->setCurrentIndex(generic);
    // Sent by hand, since setting the index from code does not count as the user's choice. Without
    // it the page would show the maker's name but not what the screen does on that choice.
    emit makers->activated(generic);
    tabs->setCurrentIndex(2);
    // Puts the focus in a known field, so the picture does not depend on which control happened to
    // have it.
    control<QWidget>(form, QStringLiteral("txtDescription"))->setFocus();
    settle();
    const bool saved = form.grab().save(file);
    // Pressed only after the grab, since the dialog is done with once it is clicked. finish() then
    // needs two variables to write its results to; the scene has no use for their values.
    control<QPushButton>(form, QStringLiteral("cmdButton(1)"))->click();
    qint32 paperId = 0;
    QString description;
    form.finish(paperId, description);
    return saved;
}

// The worksheet dialog on a vendor's quote with a few items.
bool worksheetDialog(const QString &file)
{
    BudgetFixture t;
    const qint32 flowers = t.category(QStringLiteral("Flowers"), true);
    // The second argument tells the kinds of worksheet apart: 0 here is the budget's own, 2
    // further down a vendor's quote. Both belong to the same category.
    const qint32 budget = t.worksheet(flowers, 0, 8.875);
    t.item(budget, QStringLiteral("Centrepieces"), QStringLiteral("0"), 12, true);
    const qint32 quote = t.worksheet(flowers, 2, 8.875, 15, t.business(QStringLiteral("Bloom & Petal")), true);
    // The first two items carry different flags from the delivery, so that the columns of the grid
    // do not all look alike. The budget's line of the same name has the price 0.
    t.item(quote, QStringLiteral("Centrepieces"), QStringLiteral("85"), 12, true, false, false, QStringLiteral("Roses and hydrangea"));
    t.item(quote, QStringLiteral("Bimah arrangement"), QStringLiteral("240"), 2, true, true, false, QStringLiteral("White lilies"));
    t.item(quote, QStringLiteral("Delivery"), QStringLiteral("75"), 1, false, true, false, QStringLiteral("Set-up included"));
    // Covers the items the quote has at this moment, so it must follow the last t.item call. The
    // budget worksheet has another id and is not touched.
    t.c.execute(QStringLiteral("UPDATE ExpenseItems SET PaidBy = 'Parents' WHERE BusinessAssignmentID = ?"), {quote});
    frmQuote dialog;
    // The quote's id picks the worksheet among those of the category. If the dialog refuses to
    // open, nothing is shown and the scene fails.
    if (!dialog.Open(t.partyId, QStringLiteral("Flowers"), flowers, true, QString(), quote))
        return false;
    dialog.resize(900, 520);
    dialog.show();
    settle();
    const bool saved = dialog.grab().save(file);
    // Ends the dialog through its own button after the picture is saved, then closes it, while the
    // fixture's database is still there.
    budgetControl<QPushButton>(dialog, QStringLiteral("cmdButtons(3)"))->click();
    dialog.Close();
    return saved;
}

// The master budget of an event with a few categories, opened through the navigation bar.
bool masterBudget(const QString &file)
{
    BudgetFixture t;
    // Here the patterns may come after the fixture, because this scene builds its own main window
    // further down; they only have to be in place before that one loads.
    const UsualDatePatterns patterns;
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    t.c.execute(QStringLiteral("UPDATE Parties SET Date = '2027-05-15 00:00:00' WHERE PartyID = ?"), {t.partyId});
    // The amounts cover the cases a budget can show: the caterer is over budget (19250 against
    // 18000), the invitations are under it and fully paid (845.60 of 900), and the photographer
    // has a budget but nothing spent yet.
    const struct
    {
        const char *name;
        bool vendor;
        const char *budget, *actual, *paid;
    } rows[] = {{"Caterer", true, "18000", "19250", "5000"},
                {"Flowers", true, "2500", "1791.37", "500"},
                {"Invitations", false, "900", "845.60", "845.60"},
                {"Music", true, "4000", "3600", "1200"},
                {"Photographer", true, "3500", "0", "0"}};
    for (const auto &row : rows) {
        const qint32 id = t.category(QString::fromLatin1(row.name), row.vendor);
        t.worksheet(id, 0);
        // Each category gets a worksheet of kind 0. Kind 1 is added just for a category without
        // vendors, here the invitations.
        if (!row.vendor)
            t.worksheet(id, 1);
        t.setAmounts(id, QString::fromLatin1(row.budget), QString::fromLatin1(row.actual), QString::fromLatin1(row.paid));
    }
    registerBudgetScreens();
    bool saved = false;
    {
        const StandInScreens standIns{{QStringLiteral("frmGuests"), QStringLiteral("frmOverview")}};
        frmMDI window;
        window.MDIForm_Load();
        window.ClickSlider(QStringLiteral("btnFinances"));
        window.show();
        settle();
        saved = mainWindowPicture(window, file);
    }
    // Done after the block, when the window with the open screen is already destroyed. Otherwise
    // the next scene that names this screen would get the real one.
    ChildScreens::setFactory(QStringLiteral("frmMasterBudget"), {});
    return saved;
}

// The business contacts: a florist with its contacts, journal and business categories.
bool businessesScreen(const QString &file)
{
    BudgetFixture t;
    const UsualDatePatterns patterns;
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    for (const char *name : {"Blooming Branches Florist", "Cedar Hall Caterers", "DJ Ari Sound", "Harbor View Manor", "Lens & Light Studio"})
        t.business(QString::fromLatin1(name));
    // The loop above drops the ids, so the florist's is looked up by name. The name has to match
    // the one in the list letter for letter; a miss would give 0 and the updates below would find
    // no business.
    const qint32 florist = t.c.scalar(QStringLiteral("SELECT BusinessID FROM Businesses WHERE BusinessName = 'Blooming Branches Florist'")).toInt();
    t.c.execute(QStringLiteral("UPDATE Businesses SET BusinessPhone = '(212) 555-0148', Fax = '(212) 555-0149', "
                               "Address = '210 West 18th Street', City = 'New York', State = 'NY', PostalCode = '10011', "
                               "Country = 'USA', WWW = 'www.bloomingbranches.example', "
                               "Notes = 'Centerpieces in white and blue; delivery by 4 pm.' WHERE BusinessID = ?"),
                {florist});
    // One statement inserts two rows, and each has its own placeholder for the business, which is
    // why the id is bound twice.
    t.c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, JobTitle, EMail, Phone) VALUES "
                               "(?, 'Dana Levin', 'Owner', 'dana@bloomingbranches.example', '(212) 555-0148'), "
                               "(?, 'Sam Ortiz', 'Designer', 'sam@bloomingbranches.example', '(212) 555-0150')"),
                {florist, florist});
    t.c.execute(QStringLiteral("INSERT INTO BusinessJournal (BusinessID, EntryDate, Subject, Entry) VALUES "
                               "(?, '2026-11-02 10:30:00', 'First call', 'Asked for a quote for 18 tables.'), "
                               "(?, '2026-11-20 15:05:00', 'Tasting of colors', 'Chose white hydrangeas.')"),
                {florist, florist});
    for (const char *category : {"Caterers", "Florists", "Music", "Photographers", "Reception Sites"})
        t.c.execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryName) VALUES (?)"), {QString::fromLatin1(category)});
    // Takes the category's id from the table by its name, so no id has to be kept from the loop
    // above. It must run after that loop: without a matching category the SELECT is empty and no
    // row is inserted.
    t.c.execute(QStringLiteral("INSERT INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) "
                               "SELECT ?, BusinessCategoryID FROM BusinessCategories WHERE BusinessCategoryName = 'Florists'"),
                {florist});
    registerBudgetScreens();
    bool saved = false;
    {
        const StandInScreens standIns{{QStringLiteral("frmGuests"), QStringLiteral("frmOverview")}};
        frmMDI window;
        window.MDIForm_Load();
        window.ClickSlider(QStringLiteral("btnBusinesses"));
        // Brings the first of the additional tabs to the front, whichever one the screen opened
        // with. The click above must have opened a screen, since activeScreen() is used without a
        // test.
        if (auto *tabs = window.activeScreen()->findChild<QTabWidget *>(QStringLiteral("tabAddInfo")))
            tabs->setCurrentIndex(0);
        window.show();
        settle();
        saved = mainWindowPicture(window, file);
    }
    ChildScreens::setFactory(QStringLiteral("frmBusinesses"), {});
    ChildScreens::setFactory(QStringLiteral("frmMasterBudget"), {});
    return saved;
}

// The party vendors of an event on the comparison of the florists' quotes.
bool partyVendorsScreen(const QString &file)
{
    BudgetFixture t;
    const UsualDatePatterns patterns;
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    t.c.execute(QStringLiteral("UPDATE Parties SET Date = '2027-05-15 00:00:00' WHERE PartyID = ?"), {t.partyId});
    const qint32 flowers = t.category(QStringLiteral("Flowers"), true);
    const qint32 music = t.category(QStringLiteral("Music"), true);
    // A category with no worksheet at all, so the list also holds one for which nobody has made an
    // offer.
    t.category(QStringLiteral("Photographer"), true);
    // prices has one place per florist, in the order of the florists array. A null pointer means
    // that this florist does not offer the item, which leaves a gap in the comparison.
    const struct
    {
        const char *item;
        const char *prices[3];
    } items[] = {{"Bridal bouquet", {"185", "160", nullptr}},
                 {"Centerpieces", {"85", "92.50", "78"}},
                 {"Chuppah flowers", {"650", nullptr, "720"}},
                 {"Delivery and setup", {"120", "95", "150"}}};
    const char *florists[3] = {"Blooming Branches Florist", "Garden Gate Flowers", "Petal & Stem"};
    for (int f = 0; f < 3; ++f) {
        // One quote per florist, with the second one chosen. Its lines are 160, 92.50 and 95: the
        // chuppah flowers are null for it, so its quote has three items while the table has four.
        const qint32 quote = t.worksheet(flowers, 2, 8.875, 0, t.business(QString::fromLatin1(florists[f])), f == 1);
        for (const auto &line : items)
            if (line.prices[f])
                t.item(quote, QString::fromLatin1(line.item), QString::fromLatin1(line.prices[f]), QString::fromLatin1(line.item).startsWith(QLatin1String("Center")) ? 18 : 1, true);
    }
    // A quote without items in another category. It must not turn up in the comparison of the
    // florists.
    t.worksheet(music, 2, 0, 0, t.business(QStringLiteral("DJ Ari Sound")));
    registerBudgetScreens();
    bool saved = false;
    {
        const StandInScreens standIns{{QStringLiteral("frmGuests"), QStringLiteral("frmOverview")}};
        frmMDI window;
        window.MDIForm_Load();
        // The event is set before the button is pressed, so the screen opens on the party filled
        // above.
        window.setEventID(t.partyId);
        window.ClickSlider(QStringLiteral("btnWeddingPros"));
        window.show();
        settle();
        saved = mainWindowPicture(window, file);
    }
    for (const char *screen : {"frmWedPros", "frmBusinesses", "frmMasterBudget"})
        ChildScreens::setFactory(QString::fromLatin1(screen), {});
    return saved;
}

// A clock that moves on a second at each reading and calls back at its first one: in start-up, the
// start of the splash wait, which lets no window messages run.
class SplashWaitClock final : public Clock
{
public:
    // Takes over the first time to hand out and the function to call. Nothing runs yet: the call
    // comes with the first reading of the clock.
    SplashWaitClock(QDateTime start, std::function<void()> atWait) : m_next(std::move(start)), m_atWait(std::move(atWait)) {}
    QDateTime now() const override
    {
        if (m_atWait) {
            // The function is moved out and the member cleared before the call. If the callback
            // itself reads the clock, it finds no function there and cannot call itself again. The
            // explicit null is needed because a moved-from std::function is in no defined state.
            const std::function<void()> atWait = std::move(m_atWait);
            m_atWait = nullptr;
            atWait();
        }
        // Returns the time and only then moves on: starting at 10:00:00 the readings are 10:00:00,
        // 10:00:01, 10:00:02. A loop that waits for a time to pass so ends after a few readings
        // and without real waiting.
        const QDateTime reading = m_next;
        m_next = m_next.addSecs(1);
        return reading;
    }

private:
    // Both members are mutable because now() is const in Clock, yet each reading changes the next
    // one.
    mutable QDateTime m_next;
    mutable std::function<void()> m_atWait;
};

// A main window that does nothing when loaded or shown. It lets SubMain::Main run through its
// start-up with the splash as the only window on the screen.
class SplashOnlyMainWindow final : public MainWindowHost
{
public:
    void load() override {}
    void show() override {}
};

// The splash during the start-up wait, as read back from the window system: painted, not black.
bool splashStartUp(const QString &file)
{
    TestDatabase db;
    QTemporaryDir lockFolder;
    // The lock lies in a folder made for this scene, so a copy of the program that is already
    // running does not get in the way. The folder is declared first and is deleted only after the
    // instance is gone.
    SingleInstance instance(lockFolder.path());
    QPixmap shot;
    // The lambda is called from inside SubMain::Main and fills shot by reference, so shot must be
    // declared before the clock. The splash has to exist at the first reading, since current() is
    // used without a test.
    const SplashWaitClock clock(db.clock().now(), [&] {
        const QRect area = frmSplash::current()->frameGeometry();
        // Reads the pixels from the screen itself. QWidget::grab would have the splash paint
        // itself anew and so show it filled even where the user would still see an unpainted
        // window.
        shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    });
    Clock::install(&clock);
    SplashOnlyMainWindow window;
    SubMain::Main(window, instance);
    // Puts the fixture's clock back before the local one is destroyed at the end of the function,
    // so no pointer to it is left installed.
    Clock::install(&db.clock());
    // The pixmap stays null if the clock was never read, and the scene then fails before it tries
    // to save.
    return !shot.isNull() && shot.save(file);
}

// A family with a Bar Mitzvah weekend, birthdays, anniversaries, tasks and holiday cards coming up.
void fillHomePage(OverviewDb &db)
{
    const QDate today = db.today();
    const qint32 family = db.household({}, QStringLiteral("Family"), true);
    const qint32 david = db.person(family, 2, QString(), QStringLiteral("David"), QStringLiteral("Levy"));
    db.c.execute(QStringLiteral("UPDATE GuestNames SET Gender = 'M' WHERE GuestID = ?"), {david});
    // The second entry is the number of days from today, kept as text so that both fit one array:
    // "20" becomes today plus 20 days. Two events fall on one day and the third on the day after.
    const char *events[][2] = {{"David's Bar Mitzvah", "20"}, {"David's Kiddush Luncheon", "20"}, {"David's Party", "21"}};
    for (const auto &event : events) {
        // HonorGuestIDs is a list in one text column, each id followed by a bar: a guest with id 7
        // is stored as "7|". The link table below gets the same guest, so both places agree.
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date], [Time], HonorGuestIDs) VALUES (1, ?, ?, ?, ?)"),
                     {QString::fromLatin1(event[0]), today.addDays(QByteArray(event[1]).toInt()), QTime(10, 0),
                      QString::number(david) + QLatin1Char('|')});
        db.c.execute(QStringLiteral("INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (?, ?)"), {db.c.lastInsertId(), david});
    }
    // Has no guest of honour and lies 45 days ahead, far from the weekend, so it stands apart from
    // the grouped events.
    db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Spring Picnic', ?)"), {today.addDays(45)});
    Settings::setYesNo(Settings::Keys::groupEvents, true);
    const struct
    {
        const char *first, *last;
        QDate born;
    } people[] = {{"Miriam", "Katz", QDate(1961, 12, 9)}, {"Adam", "Stone", QDate(1988, 12, 16)}, {"Noa", "Cohen", QDate(2014, 12, 30)},
                  {"Ben", "Levi", QDate(1979, 1, 4)}};
    for (const auto &p : people) {
        const qint32 guest = db.bornOn(p.born, QString::fromLatin1(p.first), QString::fromLatin1(p.last));
        // The days are compared within December, so this takes the fixture's today to lie in that
        // month. With today on the 12th, a birthday on the 9th gets its row for this year and
        // those on the 16th and 30th do not. The one in January fails the month test.
        if (p.born.month() == 12 && p.born.day() < today.day()) // this year's birthday, just past
            db.birthdayRow(guest, QDate(today.year(), 12, p.born.day()));
    }
    db.marriedOn(QDate(1995, 12, 19), QStringLiteral("Cohen, David and Sarah"));
    db.marriedOn(QDate(2010, 12, 8), QStringLiteral("Stone, Adam and Eve"));
    db.task(QStringLiteral("David's Bar Mitzvah"), today.addDays(3), false, QTime(11, 0), QStringLiteral("Order the flowers"));
    db.task(QStringLiteral("David's Bar Mitzvah"), today.addDays(6), false, QTime(15, 30), QStringLiteral("Confirm the band"));
    // Two days before today and not done, so the page has an overdue task to show. The empty
    // QVariant means a task without a time of day.
    db.task(QStringLiteral("Personal"), today.addDays(-2), false, QVariant(), QStringLiteral("Mail the RSVP cards"));
    const qint32 cards = db.occasion(QStringLiteral("Hanukkah Cards"), today.addDays(2));
    // Six households for the occasion: numbers 0 to 4 get the flag and number 5 does not; 0 to 2
    // have yesterday as mailing date and 3 to 5 have none. That leaves the occasion partly done.
    for (int i = 0; i < 6; ++i)
        db.cardHousehold(cards, i < 5, i < 3 ? QVariant(today.addDays(-1)) : QVariant());
    // Without a WHERE it marks the rows that birthdayRow has written so far, so it has to come
    // after the loop over the people.
    db.c.execute(QStringLiteral("UPDATE Birthdays SET Called = -1, GiftSent = -1, GiftDescription = 'Flowers'"));
}

// The home page with a family's birthdays, anniversaries, tasks, a holiday-card occasion and
// grouped events.
bool homePage(const QString &file)
{
    OverviewDb db;
    fillHomePage(db);
    // The page is loaded only after the database is filled, so that its lists are built from the
    // finished rows.
    db.load();
    settle();
    return mainWindowPicture(*db.window, file);
}

// The main window as the program opens it on the screen, on a filled home page.
bool mainWindow(const QString &file)
{
    // Goes through the same steps as homePage on a fresh database. A change to fillHomePage
    // therefore shows in both pictures.
    OverviewDb db;
    fillHomePage(db);
    db.load();
    settle();
    return mainWindowPicture(*db.window, file);
}

// The Tasks screen with an event's generated tasks, the family's own tasks and one done.
bool tasksScreen(const QString &file)
{
    OverviewDb db;
    const QDate today = db.today();
    const qint32 bar = db.party(QStringLiteral("David's Bar Mitzvah"));
    // days counts from today and may be negative; hour -1 means no time of day; ofEvent ties the
    // task to the party. The invitations task is four days old and done, the RSVP cards are two
    // days old and still open.
    const struct
    {
        const char *subject, *task, *assigned;
        int days;
        int hour;
        bool done, ofEvent;
    } tasks[] = {{"David's Bar Mitzvah", "Order the flowers", "Sarah", 3, 11, false, true},
                 {"David's Bar Mitzvah", "Confirm the band", "David", 6, 15, false, true},
                 {"David's Bar Mitzvah", "Send the invitations", "Sarah", -4, -1, true, true},
                 {"David's Bar Mitzvah", "Final head count to the caterer", "Sarah", 20, -1, false, true},
                 {"Personal", "Mail the RSVP cards", "Noa", -2, -1, false, false},
                 {"Personal", "Pick up the suit", "David", 12, 17, false, false},
                 {"", "Call Grandma", "", 0, -1, false, false}};
    for (const auto &t : tasks) {
        const qint32 id = db.task(QString::fromLatin1(t.subject), today.addDays(t.days), t.done,
                                  t.hour < 0 ? QVariant() : QVariant(QTime(t.hour, 0)), QString::fromLatin1(t.task));
        // The assignee and the party are added to the row afterwards through the id that task()
        // returns. A task of the family itself gets 0 as its party.
        db.c.execute(QStringLiteral("UPDATE TaskList SET AssignedTo = ?, PartyID = ? WHERE TaskID = ?"),
                     {QString::fromLatin1(t.assigned), t.ofEvent ? bar : 0, id});
    }
    db.load();
    db.window->abrMDI_ToolClick(QStringLiteral("btnCheckLists"));
    // Presses the option as a user would, so the screen's own handler changes the list. The button
    // is used without a test, so its name must match the one on the screen.
    db.window->findChild<QAbstractButton *>(QStringLiteral("optTaskDisplay(2)"))->click();
    settle();
    return mainWindowPicture(*db.window, file);
}

// The monthly calendar on a month with tasks, birthdays, an anniversary, a holiday-card occasion and
// events.
bool monthlyCalendar(const QString &file)
{
    OverviewDb db;
    const QDate today = db.today();
    // The first of the month is the base for the dates below, so addDays(n) falls on day n + 1:
    // addDays(13) is the 14th and addDays(21) the 22nd.
    const QDate month(today.year(), today.month(), 1);
    const qint32 family = db.household({}, QStringLiteral("Family"), true);
    // day is the day within the shown month and born the year of birth. Day 30 needs a month that
    // has one; in February the date would be invalid.
    const struct
    {
        const char *first, *last;
        int day, born;
    } people[] = {{"Miriam", "Katz", 9, 1961}, {"Adam", "Stone", 16, 1988}, {"Noa", "Cohen", 30, 2014}};
    for (const auto &p : people) {
        const qint32 guest = db.person(family, 2, QString(), QString::fromLatin1(p.first), QString::fromLatin1(p.last), QString(),
                                       QString(), false, QDate(p.born, month.month(), p.day));
        // The person carries the date of birth, while this row is the birthday in the year shown.
        // With a birth in 1961 and day 9 it is the 9th of this month in the current year.
        db.birthdayRow(guest, QDate(month.year(), month.month(), p.day));
    }
    const qint32 couple = db.marriedOn(QDate(1995, month.month(), 19), QStringLiteral("Cohen, David and Sarah"));
    // char(13) and char(10) make a line break inside the SQL text, so the stored label has two
    // lines: the names and the street.
    db.c.execute(QStringLiteral("UPDATE GroupIDs SET Label = 'David and Sarah Cohen' || char(13) || char(10) || '14 Cedar Road' "
                                "WHERE GroupID = ?"),
                 {couple});
    // As with the birthdays, the wedding date of 1995 stays with the household and this row holds
    // its return on the 19th of the month shown.
    db.anniversaryRow(couple, QDate(month.year(), month.month(), 19));
    db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, 'Spring Picnic Planning', ?)"),
                 {month.addDays(21)});
    db.occasion(QStringLiteral("Hanukkah"), month.addDays(13));
    db.task(QStringLiteral("David's Bar Mitzvah"), month.addDays(2), false, QTime(11, 0), QStringLiteral("Order the flowers"));
    db.task(QStringLiteral("David's Bar Mitzvah"), month.addDays(7), true, QVariant(), QStringLiteral("Send the invitations"));
    db.task(QStringLiteral("David's Bar Mitzvah"), month.addDays(17), false, QTime(15, 30), QStringLiteral("Confirm the band"));
    db.task(QStringLiteral("Personal"), month.addDays(24), false, QVariant(), QStringLiteral("Mail the RSVP cards"));
    db.load();
    db.window->abrMDI_ToolClick(QStringLiteral("btnCalendar"));
    settle();
    return mainWindowPicture(*db.window, file);
}

// A party's budget with vendor quotes, chosen vendors and their payment schedules, for the
// finance report pages.
void addFinanceParty(BudgetFixture &t)
{
    const qint32 cedar = t.business(QStringLiteral("Cedar Hall Caterers"));
    const qint32 harbor = t.business(QStringLiteral("Harbor View Manor"));
    const qint32 branches = t.business(QStringLiteral("Blooming Branches Florist"));
    const qint32 garden = t.business(QStringLiteral("Garden Gate Flowers"));
    const qint32 dj = t.business(QStringLiteral("DJ Ari Sound"));
    // Writes the payment schedule of one worksheet. The amounts come as text and go through
    // money() like other amounts of the fixture, and paid is stored as -1 or 0.
    const auto schedule = [&](qint32 worksheet, const char *deposit, const char *depositDue, bool paid, const char *balance,
                              const char *balanceDue) {
        t.c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = ?, DepositDue = ?, DepositPaid = ?, "
                                   "Balance = ?, BalanceDue = ? WHERE BusinessAssignmentID = ?"),
                    {BudgetFixture::money(deposit), QString::fromLatin1(depositDue), paid ? -1 : 0, BudgetFixture::money(balance),
                     QString::fromLatin1(balanceDue), worksheet});
    };
    const qint32 caterer = t.category(QStringLiteral("Caterer"), true);
    t.item(t.worksheet(caterer, 0, 8.875, 18), QStringLiteral("Dinner"), QStringLiteral("45"), 150, true, true);
    // w is used again for each quote, so the items and the schedule that follow belong to the
    // worksheet made last. Moving a line past the next assignment would put it on another vendor's
    // quote.
    qint32 w = t.worksheet(caterer, 2, 8.875, 18, cedar, true);
    t.item(w, QStringLiteral("Dinner"), QStringLiteral("48"), 150, true, true);
    t.item(w, QStringLiteral("Dessert table"), QStringLiteral("850"), 1, true, false);
    schedule(w, "2000", "2027-01-15 00:00:00", true, "6500", "2027-05-01 00:00:00");
    // The second caterer offers the same items but is not chosen and gets no schedule. It is there
    // for the quote comparison, which needs more than one offer.
    w = t.worksheet(caterer, 2, 8.875, 18, harbor, false);
    t.item(w, QStringLiteral("Dinner"), QStringLiteral("44.50"), 150, true, true);
    t.item(w, QStringLiteral("Dessert table"), QStringLiteral("975"), 1, true, false);
    const qint32 flowers = t.category(QStringLiteral("Flowers"), true);
    t.item(t.worksheet(flowers, 0, 8.875), QStringLiteral("Centerpieces"), QStringLiteral("80"), 15, true);
    w = t.worksheet(flowers, 2, 8.875, 0, branches, true);
    t.item(w, QStringLiteral("Centerpieces"), QStringLiteral("85"), 15, true);
    t.item(w, QStringLiteral("Bimah arrangement"), QStringLiteral("240"), 2, true);
    schedule(w, "500", "2027-02-01 00:00:00", false, "1050", "2027-05-10 00:00:00");
    w = t.worksheet(flowers, 2, 8.875, 0, garden, false);
    t.item(w, QStringLiteral("Centerpieces"), QStringLiteral("78"), 15, true);
    const qint32 invitations = t.category(QStringLiteral("Invitations"), false);
    t.item(t.worksheet(invitations, 0, 8.875), QStringLiteral("Cards"), QStringLiteral("4.25"), 120, true);
    // The invitations have no vendor, so what was really spent stands on a worksheet of kind 1 and
    // not on a quote.
    t.item(t.worksheet(invitations, 1, 8.875), QStringLiteral("Cards"), QStringLiteral("3.95"), 120, true, false, true);
    const qint32 music = t.category(QStringLiteral("Music"), true);
    t.item(t.worksheet(music, 0), QStringLiteral("Evening"), QStringLiteral("4000"), 1);
    w = t.worksheet(music, 2, 0, 0, dj, true);
    t.item(w, QStringLiteral("Evening"), QStringLiteral("3600"), 1);
    // The payments add up to the quote: 1200 deposit plus 2400 balance make the 3600 of its single
    // item.
    schedule(w, "1200", "2027-03-01 00:00:00", true, "2400", "2027-05-15 00:00:00");
}

// Page 1 of a report's document, written to PDF and drawn by pdftoppm.
bool reportFirstPage(const ReportDoc::Document &document, const QString &file)
{
    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("report.pdf"));
    // writePdf returns the text of the error, so an empty answer means that the file was written.
    if (!ReportDoc::writePdf(document, pdf).isEmpty())
        return false;
    // pdftoppm adds ".png" to the name it is given, so the ending is cut off first:
    // "docs/rsvp-report.png" becomes "docs/rsvp-report". The file name must therefore end in
    // exactly those four characters.
    QString prefix = file;
    prefix.chop(4); // ".png"
    // -singlefile keeps the page number out of the file name. At 80 dots an inch a Letter page of
    // 8.5 by 11 inches comes out at 680 by 880. execute() gives a negative number if the tool
    // cannot be started or crashes, so only 0 counts as success.
    return QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                          QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix})
           == 0;
}

// A report as the report catalogue hands it over: the user's formats, the database, the filter, no
// sort and the criteria line; null when the catalogue has no such report or it refuses a property.
std::unique_ptr<IReportObject> catalogueReport(const QString &reportName, const QString &databasePath, const QString &sqlWhere,
                                               const QString &criteria, const QString &dateFormat)
{
    Report factory;
    auto report = factory.GetNewReport(reportName);
    if (!report)
        return nullptr;
    // The first pair spells out its type, which lets the others be written as bare braces. The
    // first property that the report refuses ends the loop, and the caller gets null instead of a
    // report set up by halves.
    for (const auto &[name, value] :
         {std::pair<const char *, QVariant>{"TimeFormat", QStringLiteral("h:nn AP")}, {"DateFormat", dateFormat},
          {"ConnectionString", databasePath}, {"SQLWhere", sqlWhere}, {"SQLOrderBy", QString()},
          {"Criteria", criteria}, {"ReportName", reportName}})
        if (!report->setProperty(QString::fromLatin1(name), value))
            return nullptr;
    return report;
}

// An office printer on Letter paper, the printer the report pictures are laid out for.
void addOfficeLaser(FakePrinterBackend &printers)
{
    // The paper size is in twips, 1440 to the inch: 8.5 inches make 12240 and 11 inches make
    // 15840.
    printers.addPrinter({QStringLiteral("Office Laser"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
}

// Page 1 of a report run as the report catalogue hands it over, on a Letter printer.
bool catalogueReportPage(const QString &file, const QString &reportName, const QString &databasePath, const QString &sqlWhere,
                         const QString &criteria, const QString &dateFormat = QStringLiteral("MM/dd/yyyy"))
{
    const UsualDatePatterns patterns;
    // Declared before the report, so the printers are still there when the report is destroyed.
    FakePrinterBackend printers;
    addOfficeLaser(printers);
    const auto report = catalogueReport(reportName, databasePath, sqlWhere, criteria, dateFormat);
    if (!report)
        return false;
    // The printer is set before run(), because the pages are laid out for its paper. Only when
    // run() succeeds is there a document to draw.
    report->setPrinter(ReportPrinter(printers));
    return report->run() && reportFirstPage(report->document(), file);
}

// The criteria line the report screen writes for a party chosen alone: the party's entry of its
// list, "<event> - <date>".
QString partyCriteria(const QString &databasePath, qint64 partyId)
{
    CDBConnection db(databasePath);
    ReportsStore::PartyListOptions options;
    // The screen widens the user's short date (M/d/yyyy in these scenes) as it shows every date.
    options.shortDatePattern = Module3::widenDateFormat(QStringLiteral("M/d/yyyy"));
    // Looks through the same list the screen fills its box from and takes the entry with this
    // party's key. A party that is not in the list gives an empty criteria line, and the report is
    // still made.
    for (const ReportsStore::ListEntry &entry : ReportsStore::readList(db.DBConnection(), ReportsStore::partyListQuery(options)))
        if (entry.key == partyId)
            return entry.text;
    return QString();
}

// Page 1 of a finance report over that party, written to PDF and drawn by pdftoppm.
bool financeReportPage(const QString &file, const char *reportName, const QString &filter)
{
    BudgetFixture t;
    addFinanceParty(t);
    const UsualDatePatterns patterns;
    FakePrinterBackend printers;
    addOfficeLaser(printers);
    Report factory;
    const auto report = factory.GetNewReport(QString::fromLatin1(reportName));
    if (!report)
        return false;
    // Gathers the answers of all the properties, so one refusal is remembered while the loop goes
    // on.
    bool declared = true;
    for (const auto &[name, value] :
         {std::pair<const char *, QVariant>{"PartyID", t.partyId}, {"ConnectionString", t.files.databasePath()},
          {"SQLWhere", filter.arg(t.partyId)}, {"ReportName", QString::fromLatin1(reportName)},
          {"Criteria", partyCriteria(t.files.databasePath(), t.partyId)}}) {
        // PartyID is set only on the budget summary; the other reports are not offered it and so
        // cannot refuse it. setProperty stands before the && so that it is called even after an
        // earlier refusal.
        if (QLatin1String(name) != QLatin1String("PartyID") || report->definitionName() == QLatin1String("rptBudgetSummary"))
            declared = report->setProperty(QString::fromLatin1(name), value) && declared;
    }
    report->setPrinter(ReportPrinter(printers));
    // A report that refused a property is not run at all, since its page could show other data
    // than the scene meant.
    const bool ran = declared && report->run();
    if (!ran)
        return false;
    return reportFirstPage(report->document(), file);
}

// The filter is a whole clause with its own Where, and %1 is replaced by the party's id in
// financeReportPage. It names the table this report reads, which differs from the one in the two
// reports below.
bool budgetSummaryReport(const QString &file)
{
    return financeReportPage(file, "Party Finances - Budget Summary", QStringLiteral(" Where BUDGET_REPORT.PartyID = %1 "));
}

// Shows the deposits and balances that addFinanceParty writes for the chosen vendors of the
// caterer, flowers and music categories.
bool paymentScheduleReport(const QString &file)
{
    return financeReportPage(file, "Party Vendors - Payment Schedule", QStringLiteral(" Where ExpenseCategories.PartyID = %1 "));
}

// Narrowed to one category in addition to the party. The caterer category has two quotes with the
// same two items, so there is something to compare on the first page.
bool quoteComparisonReport(const QString &file)
{
    return financeReportPage(file, "Party Vendors - Quote Comparison",
                             QStringLiteral(" Where ExpenseCategories.PartyID = %1 and ExpenseCategories.Category = 'Caterer' "));
}

// The stationery designer in edit mode: a letter with a table, a list with a hanging indent, a
// picture in the text, one floating on the page and a name field.
bool stationeryDesigner(const QString &file)
{
    TestDatabase db;
    CDBConnection connection;
    Connection &c = connection.DBConnection();
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Bat Mitzvah of Dana')"));
    const qint32 partyId = qint32(c.lastInsertId());
    // The row is inserted without a document text, so the designer opens on an empty page and the
    // scene writes the whole content itself.
    c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, 1, 'Thank You Letter')"),
              {partyId});
    const qint32 id = qint32(c.lastInsertId());
    frmStationeryDesign designer;
    designer.open(id, 1, 0, QStringLiteral("Bat Mitzvah of Dana"), partyId);
    RichTextControl &editor = *designer.editor();
    // textCursor() returns a copy. What is typed through it goes into the document, but the
    // editor's own cursor stays behind until setTextCursor hands the copy back.
    QTextCursor cursor = editor.textCursor();
    QTextCharFormat title;
    title.setFontFamilies(QStringList{QStringLiteral("Arial")});
    title.setFontPointSize(20);
    title.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Thank You!"), title);
    QTextCharFormat body;
    body.setFontFamilies(QStringList{QStringLiteral("Times New Roman")});
    body.setFontPointSize(12);
    // The fresh block format ends the centring of the title; a block inserted without one would
    // take it over from the line before.
    cursor.insertBlock(QTextBlockFormat(), body);
    cursor.insertText(QStringLiteral("Dear "), body);
    // The command below puts the name field at the editor's own cursor, so that is first moved to
    // the end of "Dear ". Afterwards the cursor is fetched again to go on writing behind the
    // field.
    editor.setTextCursor(cursor);
    designer.runCommand(QStringLiteral("btnName"));
    cursor = editor.textCursor();
    cursor.insertText(QStringLiteral(",\nThank you for celebrating with us. The day went like this:"), body);
    QTextBlockFormat listed; // half an inch in, the bullets hanging a fifth of an inch before the text
    // Measured in twips, 1440 to the inch: 720 is the half inch and 288 the fifth. The negative
    // indent applies to the first line only, so the lines that wrap stay at the full margin.
    listed.setLeftMargin(720);
    listed.setTextIndent(-288);
    for (const QString &item : {QStringLiteral("Services in the morning, with Dana reading from the Torah and her grandparents "
                                               "saying the blessings"),
                                QStringLiteral("Lunch in the garden, and dancing until the evening")}) {
        cursor.insertBlock(listed, body);
        // The bullet is typed as an ordinary character with two spaces after it, so these are
        // indented paragraphs and not a list object of Qt.
        cursor.insertText(QStringLiteral("\u2022  ") + item, body);
    }
    cursor.insertBlock(QTextBlockFormat(), body);
    cursor.insertText(QStringLiteral("Here is the menu you chose:\n"), body);
    // insertTable also works at the editor's own cursor. Without this the table would land in the
    // middle of the text written so far.
    editor.setTextCursor(cursor);
    editor.insertTable(3, 2);
    const QStringList cells{QStringLiteral("Starter"), QStringLiteral("Melon soup"), QStringLiteral("Main"),
                            QStringLiteral("Brisket"), QStringLiteral("Dessert"), QStringLiteral("Babka")};
    // Relies on the editor's cursor standing inside the new table after insertTable. The result is
    // used without a test.
    QTextTable *table = RichTextDocument::tableAt(editor.textCursor());
    // Fills the cells row by row: i / 2 is the row and i % 2 the column, so number 3, "Brisket",
    // goes to row 1, column 1. The table made above has just the six cells needed.
    for (int i = 0; i < cells.size(); ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(cells.at(i), body);
    cursor = table->lastCursorPosition();
    // The last position of the table is still inside its last cell. One block further is the
    // paragraph below the table, where the picture and the closing lines belong.
    cursor.movePosition(QTextCursor::NextBlock);
    QImage picture(96, 64, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 180));
    QPainter painter(&picture);
    painter.setBrush(QColor(250, 210, 60));
    painter.drawEllipse(QRect(30, 14, 36, 36));
    // The painter has to be finished before the image is saved, since an image should not be read
    // while a painter is still at work on it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    editor.document().insertPicture(cursor, bytes);
    cursor.insertText(QStringLiteral("\nWith love,\nDana"), body);
    editor.setTextCursor(cursor);
    const ReportDoc::PageGeometry &page = editor.document().page();
    // The left edge lies 1440 twips, one inch, in from the right margin, and the top edge on the
    // upper margin. Taken from the page itself, the place stays right on another paper size.
    editor.document().insertFixedPicture(bytes, QPointF(page.width - page.right - 1440, page.top));
    // The text came from the scene and not from a user, so the designer is shown as if nothing had
    // been changed.
    designer.setModified(false);
    designer.resize(1280, 720);
    designer.show();
    settle();
    const bool saved = designer.grab().save(file);
    // Cleared once more before the designer is destroyed, so that it goes away with nothing left
    // to save.
    designer.setModified(false);
    return saved;
}

// The Reports screen over the shipped catalogue with the guest list chosen for an event.
bool reportsScreen(const QString &file)
{
    BudgetFixture t;
    const UsualDatePatterns patterns;
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    t.c.execute(QStringLiteral("UPDATE Parties SET Date = '2027-05-15 00:00:00' WHERE PartyID = ?"), {t.partyId});
    // A second event, so that the list of parties is a real choice and the entry has to be picked
    // by name below.
    t.party(QStringLiteral("Maya's Bat Mitzvah"));
    registerReportScreens();
    bool saved = false;
    {
        const StandInScreens standIns{{QStringLiteral("frmGuests"), QStringLiteral("frmOverview")}};
        frmMDI window;
        window.MDIForm_Load();
        window.ClickSlider(QStringLiteral("btnReports"));
        // Null if the click opened another screen. The choices are then skipped, and the test at
        // the end makes the scene fail.
        auto *screen = qobject_cast<frmReports *>(window.activeScreen());
        if (screen) {
            const QAbstractItemModel *grid = screen->vsfReports->model();
            // The report is found by its name in the first column and not by a row number, so a
            // new report in the catalogue does not shift the choice. Without a match no row is
            // selected.
            for (int row = 0; row < grid->rowCount(); ++row)
                if (grid->index(row, 0).data().toString() == QLatin1String("Guest List - with notes"))
                    screen->selectRow(row);
            // The entry goes on with the event's date, so only its beginning is compared. The " -
            // " at the end keeps an event with a longer name from matching.
            screen->cboParam[0]->setCurrentIndex(screen->cboParam[0]->findText(QStringLiteral("Ari's Bar Mitzvah - "), Qt::MatchStartsWith));
        }
        window.show();
        settle();
        saved = screen && mainWindowPicture(window, file);
    }
    ChildScreens::setFactory(QStringLiteral("frmReports"), {});
    return saved;
}

// The gifts received for a Bar Mitzvah: a household with its check, received and thanked for,
// and its gift items.
bool giftsReceived(const QString &file)
{
    const UsualDatePatterns patterns;
    GiftsDb f;
    const qint32 bar = f.giftsEvent(QStringLiteral("Ari's Bar Mitzvah"));
    const char *const families[][3] = {{"Jonah", "Katz", "Miriam"}, {"Adam", "Stone", "Eve"}, {"Ben", "Levi", ""}};
    // 0 means that no household has been kept yet. The loop fills it once, with the party row of
    // the first family, and both the check and the gift items below are put on that row.
    qint32 first = 0;
    for (const auto &names : families) {
        const qint32 g = f.household({}, QStringLiteral("Friends"));
        const qint32 head = f.person(g, 0, QStringLiteral("Mr."), QString::fromLatin1(names[0]), QString::fromLatin1(names[1]));
        f.invite(bar, head, true);
        if (*names[2])
            f.invite(bar, f.person(g, 1, QStringLiteral("Mrs."), QString::fromLatin1(names[2]), QString::fromLatin1(names[1])));
        if (!first)
            first = f.partyGroup(bar, g);
    }
    // GReceived and GThankYou are each set together with their date, so the picture shows a
    // household that is completely dealt with. The other two families keep empty gift fields.
    f.c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1, GDateReceived = '2026-11-02 00:00:00', GThankYou = -1, "
                               "GDateThankYou = '2026-11-20 00:00:00', MonetaryGift = 1800000, GNote = 'A lovely card from Jonah.' "
                               "WHERE PartyGroupID = ?"),
                {first});
    f.c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Manufacturer, Description, Qty, ReturnQty, Store) "
                               "VALUES (?, 'Kiddush cup', 'Hazorfim', 'sterling silver', 1, 0, 'Judaica House'), "
                               "(?, 'Tallit bag', NULL, 'embroidered', 1, 0, NULL)"),
                {first, first});
    // The event is made the current one before the screen opens, as the screen takes the event to
    // show from this shared context.
    CurrentContext::instance()->setEventID(bar);
    f.open<frmGifts>("btnGiftsReceived");
    settle();
    return mainWindowPicture(*f.window, file);
}

// The thank-you gifts of a Bar Mitzvah's honoured guests.
bool thankYouGifts(const QString &file)
{
    const UsualDatePatterns patterns;
    GiftsDb f;
    const qint32 bar = f.giftsEvent(QStringLiteral("Ari's Bar Mitzvah"));
    const char *const guests[][2] = {{"Miriam", "Katz"}, {"Adam", "Stone"}, {"Ben", "Levi"}};
    qint32 first = 0;
    for (const auto &names : guests) {
        const qint32 g = f.household({}, QStringLiteral("Family"));
        const qint32 guest = f.person(g, 0, QString(), QString::fromLatin1(names[0]), QString::fromLatin1(names[1]));
        f.partyGroup(bar, g);
        // Inserted directly and not through invite(), because the row needs its RoleID for this
        // screen.
        f.c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, RoleID) VALUES (?, ?, 1)"), {bar, guest});
        if (!first)
            first = guest;
    }
    // Both gifts go to the first guest, so party and guest are bound twice. The other two guests
    // are listed without a gift.
    f.c.execute(QStringLiteral("INSERT INTO ThankyouGifts (PartyID, GuestID, Item, Description, Manufacturer, Qty, UnitPrice) "
                               "VALUES (?, ?, 'Candlesticks', 'brass, pair', 'Hazorfim', 1, 450000), "
                               "(?, ?, 'Flowers', 'table arrangement', NULL, 2, 350000)"),
                {bar, first, bar, first});
    CurrentContext::instance()->setEventID(bar);
    f.open<frmGiftsGiven>("btnGiftsGiven");
    settle();
    return mainWindowPicture(*f.window, file);
}

// The table assignment screen of a spring party: four tables, guests seated and unseated, the
// friends highlighted.
bool tableAssignmentScreen(const QString &file)
{
    const UsualDatePatterns patterns;
    TablesAssignDb f;
    f.table(f.spring, 4, QStringLiteral("Grandparents"), 6);
    // Table and seat 0 stand for a household that has no place yet. The unused first names are
    // empty strings and not null, because the loop below ends at the first one that is empty.
    const struct
    {
        const char *last;
        const char *category;
        const char *first[3];
        int table;
        int seat;
    } households[] = {
        {"Katz", "Family", {"Miriam", "Jonah", "Talia"}, 4, 1},
        {"Stone", "Friends", {"Adam", "Eve", ""}, 2, 2},
        {"Levi", "Friends", {"Ben", "Noa", ""}, 0, 0},
        {"Shapiro", "Family", {"Hannah", "", ""}, 4, 5},
        {"Gold", "Neighbours", {"Avi", "Rina", "Tom"}, 0, 0},
    };
    for (const auto &h : households) {
        const qint32 group = f.household({}, QString::fromLatin1(h.category));
        // The members sit side by side from the given seat on: the first household takes seats 1,
        // 2 and 3 at table 4, and the fourth has seat 5 there, so no seat is given twice. A seat
        // of 0 stays 0 for each member instead of counting up.
        for (int i = 0; i < 3 && *h.first[i]; ++i)
            f.guest(f.spring, group, i, 50 - i * 10, QString::fromLatin1(h.first[i]), QString::fromLatin1(h.last), true,
                    h.table, h.seat == 0 ? 0 : h.seat + i);
    }
    frmTablesAssign &screen = f.open();
    auto *highlight = screen.findChild<QComboBox *>(QStringLiteral("cboHighlight"));
    const int friendsIndex = highlight->findText(QStringLiteral("Friends"));
    highlight->setCurrentIndex(friendsIndex);
    // Sent by hand, because the highlighting follows a user's choice and setCurrentIndex alone
    // does not count as one.
    Q_EMIT highlight->activated(friendsIndex);
    settle();
    return mainWindowPicture(*f.window, file);
}

// The holiday card occasions with Hanukkah's card, its picture and its history over three years.
bool cardsScreen(const QString &file)
{
    const UsualDatePatterns patterns;
    GiftsDb f;
    const auto occasion = [&](const QString &name, const char *date) {
        f.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, ?, ?)"), {name, QString::fromLatin1(date)});
        return qint32(f.c.lastInsertId());
    };
    occasion(QStringLiteral("Hanukkah"), "2024-12-25 00:00:00");
    occasion(QStringLiteral("Rosh Hashanah"), "2026-09-11 00:00:00");
    // Two occasions have the same name and different dates, which gives the card a history. Only
    // the id of the later one is kept, as the card's details and mailings belong to it.
    const qint32 shown = occasion(QStringLiteral("Hanukkah"), "2026-12-04 00:00:00");
    QImage card(360, 240, QImage::Format_RGB32);
    card.fill(QColor(24, 64, 140));
    {
        // The painter lives in its own block, so it is finished and off the image before the image
        // is encoded below.
        QPainter painter(&card);
        painter.setPen(QColor(250, 210, 80));
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 28, QFont::Bold));
        painter.drawText(card.rect(), Qt::AlignCenter, QStringLiteral("Happy\nHanukkah"));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    card.save(&buffer, "JPG");
    f.c.execute(QStringLiteral("UPDATE Parties SET CardDescription = 'Blue foil, gold menorah', Store = 'Paper Source', Qty = 60, "
                               "Cost = 899500, WEBSite = 'https://cards.example/hanukkah', Notes = 'Order by Thanksgiving.', "
                               "CardImage = ? WHERE PartyID = ?"),
                {bytes, shown});
    // Numbers 0 to 3 have a mailing date, and the even numbers 0, 2 and 4 have sent a card
    // themselves. That gives each combination: mailed and received, only mailed, only received,
    // and neither.
    for (int i = 0; i < 6; ++i) {
        const qint32 g = f.household({}, QStringLiteral("Friends"));
        f.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard) VALUES (?, ?, -1, ?, ?)"),
                    {shown, g, i < 4 ? QVariant(QStringLiteral("2026-11-28 00:00:00")) : QVariant(), i % 2 == 0 ? -1 : 0});
    }
    // Chooses the occasion before the screen is opened, so it comes up on this card and not on
    // another in the list.
    CurrentContext::instance()->setCurrentHolidayCardID(shown);
    f.window->ClickSlider(QStringLiteral("btnOccasions"));
    settle();
    return mainWindowPicture(*f.window, file);
}

// The holiday card manager on Hanukkah with last year's marks, a few cards mailed and received.
bool cardManagerScreen(const QString &file)
{
    const UsualDatePatterns patterns;
    GiftsDb f;
    const auto occasion = [&](const char *date) {
        f.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, 'Hanukkah', ?)"), {QString::fromLatin1(date)});
        return qint32(f.c.lastInsertId());
    };
    // The two occasions differ only in their date. Each household gets a row for both, so the
    // marks of the year before can stand beside this year's.
    const qint32 earlier = occasion("2025-12-14 00:00:00");
    const qint32 shown = occasion("2026-12-04 00:00:00");
    const char *const families[][2] = {{"Abrams", "Friends"}, {"Cohen", "Family"}, {"Katz", "Family"}, {"Levi", "Friends"},
                                       {"Rosen", "Family"}, {"Stone", "Friends"}};
    int i = 0;
    for (const auto &family : families) {
        f.c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp, Category) VALUES (?, ?)"),
                    {QString::fromLatin1(family[0]), QString::fromLatin1(family[1])});
        const qint64 g = f.c.lastInsertId();
        f.c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, GFName, GLName, Type, GuestOf) VALUES (?, 'Dana', ?, 0, 0)"),
                    {g, QString::fromLatin1(family[0])});
        // i % 3 != 2 leaves out numbers 2 and 5, so four of the six households were sent a card
        // that year. The even numbers 0, 2 and 4 sent one back, number 2 without having been sent
        // one.
        f.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, ReceivedCard) VALUES (?, ?, ?, ?)"),
                    {earlier, g, i % 3 != 2 ? -1 : 0, i % 2 == 0 ? -1 : 0});
        // The same four households are to get a card this year, but so far only numbers 0 and 1
        // have a mailing date, and only number 1 has answered.
        f.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard) VALUES (?, ?, ?, ?, ?)"),
                    {shown, g, i % 3 != 2 ? -1 : 0, i < 2 ? QVariant(QStringLiteral("2026-11-28 00:00:00")) : QVariant(), i == 1 ? -1 : 0});
        ++i;
    }
    f.c.execute(QStringLiteral("UPDATE Parties SET SendToSame = -1 WHERE PartyID = ?"), {shown});
    CurrentContext::instance()->setCurrentHolidayCardID(shown);
    f.window->ClickSlider(QStringLiteral("btnCardManagement"));
    settle();
    return mainWindowPicture(*f.window, file);
}

// Page 1 of a seating report of the spring party: most guests seated, one with a table but no seat.
bool seatingReportPage(const QString &file, const char *reportName)
{
    SeatingDb f;
    f.c.execute(QStringLiteral("UPDATE Parties SET GivenBy = 'Ruth and Sam Adler', [Date] = '2027-04-18 00:00:00', "
                               "[Time] = '1899-12-30 18:30:00', Address = '4 Main Street', City = 'Riverside', State = 'CA', "
                               "PostalCode = '92501' WHERE PartyID = ?"),
                {f.spring});
    f.c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, 'Chicken'), (?, 'Salmon'), (?, 'Pasta')"),
                {f.spring, f.spring, f.spring});
    // The id belongs to the last of the three rows, the pasta. The rows of one INSERT get
    // consecutive ids, so menu - 1 is the salmon and menu - 2 the chicken.
    const qint32 menu = qint32(f.c.lastInsertId());
    const struct
    {
        qint32 guest;
        qint32 table;
        qint32 seat;
        qint32 menu;
    } seating[] = {{f.ruth, 1, 3, menu - 2}, {f.sam, 1, 4, menu - 1}, {f.noam, 2, 2, menu - 2},
                   {f.dana, 2, 3, menu - 1}, {f.lia, 3, 1, menu}, {f.eli, 2, 1, menu - 2}};
    for (const auto &s : seating)
        f.c.execute(QStringLiteral("UPDATE Invitees SET TableID = ?, Seat = ?, MenuID = ? WHERE PartyID = ? AND GuestID = ?"),
                    {s.table, s.seat, s.menu, f.spring, s.guest});
    // Overrides the seat 3 at table 2 that the loop has just given this guest: now table 3 without
    // a seat. It must come after the loop; the meal from there is kept.
    f.c.execute(QStringLiteral("UPDATE Invitees SET TableID = 3, Seat = 0 WHERE PartyID = ? AND GuestID = ?"), {f.spring, f.dana});
    // A fourth table at which nobody is seated, so the reports also have an empty table to deal
    // with.
    f.table(f.spring, 4, QStringLiteral("Grandparents"), 6);
    return catalogueReportPage(file, QString::fromLatin1(reportName), f.fixture.databasePath(),
                               QStringLiteral(" Where Parties.PartyID = %1").arg(f.spring), partyCriteria(f.fixture.databasePath(), f.spring));
}

// Page 1 of the travel summary of a bat mitzvah: households arriving by plane and by train, one
// driving in, with their hotels, rooms and departures.
bool travelSummaryReport(const QString &file)
{
    TestDatabase db;
    CDBConnection connection;
    Connection &c = connection.DBConnection();
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, GivenBy, [Date], [Time], Address, City, State, PostalCode, Notes) "
                             "VALUES (13, 'Bat Mitzvah of Maya', 'Rachel and David Levin', '2027-06-12 00:00:00', '1899-12-30 18:00:00', "
                             "'200 Temple Road', 'Newton', 'MA', '02459', 'Black tie optional')"));
    const qint64 party = c.lastInsertId();
    // members is a flat list of first and last names in turn, so it must have an even length.
    // travel is a piece of SQL with several assignments, and an empty one means that nothing is
    // known of the journey.
    const struct
    {
        const char *label;
        const char *category;
        QList<const char *> members; // first name, last name; the first is the primary invitee
        bool answered;
        const char *note;
        const char *travel; // PartyDetails assignments
        QList<std::tuple<const char *, int, bool>> rooms;
    } households[] = {
        {"Mr. and Mrs. Daniel Abrams", "Friends", {"Daniel", "Abrams", "Leah", "Abrams"}, true, "So excited to celebrate with you!",
         "ADate = '2027-06-11 00:00:00', ATime = '1899-12-30 15:40:00', ALocation = 'Logan Airport', ACarrier = 'JetBlue', "
         "ACarrierNo = 'B6 418', Pickup = -1, Hotel = 'Newton Marriott', CheckInDate = '2027-06-11 00:00:00', "
         "CheckOutDate = '2027-06-14 00:00:00', AccNote = 'A room near the elevator, please', DDate = '2027-06-14 00:00:00', "
         "DTime = '1899-12-30 11:15:00', DLocation = 'Logan Airport', DCarrier = 'JetBlue', DCarrierNo = 'B6 419', DropOff = -1",
         {{"King", 3, true}}},
        {"The Cohen Family", "Family", {"Chaim", "Cohen", "Miriam", "Cohen", "Noa", "Cohen", "Eli", "Cohen"}, true, "",
         "ADate = '2027-06-12 00:00:00', ATime = '1899-12-30 09:30:00', ALocation = 'Route 128 Station', ACarrier = 'Amtrak', "
         "ACarrierNo = '2151', Hotel = 'Hotel Indigo', CheckInDate = '2027-06-12 00:00:00', CheckOutDate = '2027-06-13 00:00:00', "
         "DDate = '2027-06-13 00:00:00', DTime = '1899-12-30 16:05:00', DLocation = 'Route 128 Station', DCarrier = 'Amtrak', "
         "DCarrierNo = '2168'",
         {{"Queen", 1, true}, {"Queen", 1, false}}},
        {"Mrs. Ruth Katz", "Family", {"Ruth", "Katz"}, true, "Driving in from Albany",
         "Hotel = 'Newton Marriott', CheckInDate = '2027-06-10 00:00:00', CheckOutDate = '2027-06-15 00:00:00', "
         "AccNote = 'Ground floor'",
         {{"Suite", 5, true}}},
        {"Mr. and Mrs. Jacob Stern", "Friends", {"Jacob", "Stern", "Dina", "Stern"}, false, "", "", {}},
    };
    for (const auto &h : households) {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {QString::fromLatin1(h.category)});
        const qint64 group = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, RSVPd, RSVPNote, FormalLabel) VALUES (?, ?, ?, ?, ?)"),
                  {party, group, h.answered ? -1 : 0, QString::fromLatin1(h.note), QString::fromLatin1(h.label)});
        // Column names cannot be bound, so the assignments are put into the statement as text;
        // they come from the table above and nowhere else. The test is needed because an UPDATE
        // with nothing after SET is an error.
        if (*h.travel)
            c.execute(QStringLiteral("UPDATE PartyDetails SET %1 WHERE PartyID = ? AND GroupID = ?").arg(QString::fromLatin1(h.travel)),
                      {party, group});
        // Goes two entries at a time. Index 0 is the head (type 0), index 2 the partner (type 1)
        // and anything later a child (type 2), so a family of four gets the types 0, 1, 2 and 2.
        for (qsizetype i = 0; i + 1 < h.members.size(); i += 2) {
            c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName) VALUES (?, ?, ?, ?)"),
                      {group, i == 0 ? 0 : (i == 2 ? 1 : 2), QString::fromLatin1(h.members.at(i)), QString::fromLatin1(h.members.at(i + 1))});
            // lastInsertId() is read while the arguments are built, before this INSERT runs, so it
            // is still the id of the guest added just above.
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending) VALUES (?, ?, ?, ?)"),
                      {party, c.lastInsertId(), i == 0 ? -1 : 0, h.answered ? -1 : 0});
        }
        // The rooms hang on the PartyDetails row, whose id the SELECT finds from party and
        // household. One household has two rooms that differ only in the smoking flag; the one
        // that has not answered has none.
        for (const auto &[type, nights, nonSmoking] : h.rooms)
            c.execute(QStringLiteral("INSERT INTO HotelRooms (PartyGroupID, RoomType, NumNights, NonSmoking) "
                                     "SELECT PartyGroupID, ?, ?, ? FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                      {QString::fromLatin1(type), nights, nonSmoking ? -1 : 0, party, group});
    }
    // Filter and criteria line are empty, so the report runs over the parties and households in
    // the database without a choice.
    return catalogueReportPage(file, QStringLiteral("Guest Travel Summary"), db.databasePath(), QString(), QString());
}

// Page 1 of the party attendance report: guests of four categories ticked under the five parties
// of a Bat Mitzvah weekend they attend.
bool partyAttendanceReport(const QString &file)
{
    EventsDb f;
    const QStringList parties = {QStringLiteral("Friday Night Dinner"), QStringLiteral("Bat Mitzvah Service"),
                                 QStringLiteral("Kiddush Luncheon"), QStringLiteral("Evening Reception"), QStringLiteral("Sunday Brunch")};
    QList<qint32> partyIds;
    for (const QString &name : parties)
        partyIds << f.party(name);
    // attends has one character per party in the order of the list above and needs all five.
    // "01110" means the service, the luncheon and the reception, but neither the dinner nor the
    // brunch.
    const struct
    {
        const char *category;
        const char *last;
        QList<const char *> first;
        const char *attends; // per party: 1 attends
    } households[] = {{"Family", "Abrams", {"Ruth", "Sam"}, "11111"},   {"Family", "Berger", {"Dana", "Eli"}, "11110"},
                      {"Family", "Cohen", {"Lia"}, "01110"},            {"Friends", "Dayan", {"Noam", "Tamar"}, "01010"},
                      {"Friends", "Feld", {"Gil"}, "00110"},            {"Neighbours", "Katz", {"Miri"}, "01100"},
                      {"Neighbours", "Levin", {"Ari", "Yael"}, "00011"}, {"Work", "Mizrahi", {"Oren"}, "00010"},
                      {"Work", "Peretz", {"Hila"}, "01010"}};
    for (const auto &h : households) {
        const qint32 groupId = f.household({}, QString::fromLatin1(h.category));
        QList<qint32> people;
        for (const char *first : h.first)
            people << f.person(groupId, 0, QString(), QString::fromLatin1(first), QString::fromLatin1(h.last));
        // Each guest is invited to each party, and the digit only decides whether they attend. A 0
        // is thus a refusal and not a missing invitation, which fits the answer marked for the
        // household below.
        for (int p = 0; p < partyIds.size(); ++p) {
            const bool attends = h.attends[p] == '1';
            for (qint32 guestId : people) {
                f.invite(partyIds.at(p), guestId);
                f.c.execute(QStringLiteral("UPDATE Invitees SET Attending = ? WHERE PartyID = ? AND GuestID = ?"),
                            {attends ? -1 : 0, partyIds.at(p), guestId});
            }
            f.c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = -1 WHERE PartyID = ? AND GroupID = ?"), {partyIds.at(p), groupId});
        }
    }
    return catalogueReportPage(file, QStringLiteral("Guest Party Attendance"), f.fixture.databasePath(), QString(), QString());
}

// Draws on the same seating as the report by guest, so the two pictures show the same places in
// two arrangements.
bool tableAssignmentsByTable(const QString &file)
{
    return seatingReportPage(file, "Table Assignments By Table");
}

// Each call fills a new database, so this picture does not depend on whether the report by table
// was made before it.
bool tableAssignmentsByGuest(const QString &file)
{
    return seatingReportPage(file, "Table Assignments By Guest");
}

// Maya's Bat Mitzvah with seven invited households: answered and not, a declined household with a
// note, categories (one in other letter case, one missing), children and the guests' meals.
struct GuestReportScene : EventsDb
{
    // Hides the function of the same name in EventsDb, which is why the constructor has to call
    // that one with its class name.
    qint32 party = 0;
    QList<qint32> meals; // Chicken, Salmon, Pasta, the kids' meal

    // The base fixture has opened its database by the time this body runs. When the constructor is
    // done the scene is complete, so a report can be run on it at once.
    GuestReportScene()
    {
        party = EventsDb::party(QStringLiteral("Maya's Bat Mitzvah"), 500, 168, QStringLiteral("and"), 2);
        c.execute(QStringLiteral("UPDATE Parties SET GivenBy = 'Sharon and David Goldstein', [Date] = '2027-03-13 00:00:00', "
                                 "[Time] = '1899-12-30 19:00:00', Address = '305 West Northfield Road', City = 'Livingston', State = 'NJ', PostalCode = '07039', "
                                 "Style = 'Black Tie Optional', Theme = 'Broadway Lights', Colors = 'Navy and Gold', FoodService = 'Plated dinner', MenuSelectionRequired = -1, "
                                 "Notes = 'Confirm the final count with the caterer two weeks ahead.' WHERE PartyID = ?"),
                  {party});
        for (const char *item : {"Chicken Marsala", "Grilled Salmon", "Wild Mushroom Pasta", "Kids' Chicken Fingers"}) {
            c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, ?)"), {party, QString::fromLatin1(item)});
            meals << qint32(c.lastInsertId());
        }
        struct Member
        {
            int type;
            const char *title, *first, *last;
            bool attending;
            int meal; // index into meals, -1 none
        };
        const struct
        {
            const char *category; // nullptr: none
            bool answered;
            const char *note;
            QList<Member> members;
        } households[] = {
            {"Friends", true, "Sam joins after the ceremony",
             {{0, "Mr.", "Samuel", "Adler", true, 1}, {1, "Mrs.", "Ruth", "Adler", true, 0}}},
            {"Mom's Side", false, nullptr,
             {{0, "Mr.", "Noam", "Peretz", false, -1}, {1, "Mrs.", "Dana", "Peretz", false, -1}, {2, "", "Lia", "Peretz", false, -1}}},
            {nullptr, true, nullptr, {{0, "Dr.", "Eli", "Cohen", true, 0}, {1, "Mrs.", "Mira", "Cohen", false, -1}}},
            {"Neighbors", true, "Away that weekend", {{0, "Mr.", "Kevin", "O'Brien", false, -1}, {1, "Mrs.", "Maureen", "O'Brien", false, -1}}},
            {"Family", true, nullptr,
             {{0, "Rabbi", "David", "Goldberg", true, 2}, {1, "Mrs.", "Sharon", "Goldberg", true, 0}, {2, "", "Jacob", "Goldberg", true, 3},
              {2, "", "Ella", "Goldberg", true, 3}}},
            {"friends", true, "Vegetarian meals, please", {{0, "Ms.", "Tova", "Levi", true, 2}, {1, "Ms.", "Ilana", "Levi", true, 2}}},
            {"Dad's Side", false, nullptr, {{0, "Mr.", "Howard", "Katz", false, -1}}},
        };
        for (const auto &h : households) {
            const qint32 group = household({}, h.category ? QString::fromUtf8(h.category) : QString());
            // The household is first made with an empty category and then set to NULL, because SQL
            // treats an empty text and a missing value differently and the scene wants the missing
            // one.
            if (!h.category)
                c.execute(QStringLiteral("UPDATE GroupIDs SET Category = NULL WHERE GroupID = ?"), {group});
            partyGroup(party, group);
            // A null note is bound as an empty QVariant and so stored as no note at all. RSVPd
            // tells a household that declined from one that has not replied: for both, the members
            // have Attending 0.
            c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = ?, RSVPNote = ? WHERE PartyID = ? AND GroupID = ?"),
                      {h.answered ? -1 : 0, h.note ? QVariant(QString::fromUtf8(h.note)) : QVariant(), party, group});
            // Starts out true for each household and is cleared after its first member, so exactly
            // one member per household is the primary invitee.
            bool primary = true;
            for (const Member &m : h.members) {
                const qint32 guest = person(group, m.type, QString::fromLatin1(m.title), QString::fromUtf8(m.first),
                                            QString::fromUtf8(m.last));
                // meal is an index into meals and not an id: 2 becomes the id of the pasta. For -1
                // the list is not touched and no meal is stored, as with the guests who do not
                // come.
                c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending, MenuID) VALUES (?, ?, ?, ?, ?)"),
                          {party, guest, primary ? -1 : 0, m.attending ? -1 : 0, m.meal >= 0 ? QVariant(meals.at(m.meal)) : QVariant()});
                primary = false;
            }
        }
    }
};

// Page 1 of a guest report over that party, as the report catalogue hands it over.
bool guestReportPage(const QString &file, const char *reportName)
{
    // The scene must stay alive until the page is drawn, since the report reads from its database
    // by path.
    GuestReportScene f;
    return catalogueReportPage(file, QString::fromLatin1(reportName), f.fixture.databasePath(),
                               QStringLiteral(" Where Parties.PartyID = %1 ").arg(f.party),
                               partyCriteria(f.fixture.databasePath(), f.party), QStringLiteral("mm/dd/yyyy"));
}

// The preview window over the catalogue's guest list of a Bat Mitzvah, as the Reports screen opens it.
bool previewWindow(const QString &file)
{
    const UsualDatePatterns patterns;
    GuestReportScene f;
    // The households' formal and casual names for the party, as inviting them builds them.
    for (const PartyNameForm formalCasual : {PartyNameForm::Formal, PartyNameForm::Casual})
        CZefFunctions().GetMergeNames(f.party, formalCasual, NameOwner::Party, ListKind::Events);
    FakePrinterBackend printers;
    addOfficeLaser(printers);
    // Puts the Letter printer in use for the length of this scene, as the preview window picks its
    // printer itself and is not handed one like the report pages.
    UsePrinters use(printers);
    const auto report = catalogueReport(QStringLiteral("Guest List - with notes"), f.fixture.databasePath(),
                                        QStringLiteral(" Where Parties.PartyID = %1 ").arg(f.party),
                                        partyCriteria(f.fixture.databasePath(), f.party), QStringLiteral("mm/dd/yyyy"));
    if (!report)
        return false;
    frmPreview preview;
    // The preview works on the report by reference. The report is declared before it and so is
    // still there when the window is destroyed.
    preview.RunReport(*report);
    preview.resize(1100, 680);
    preview.show();
    // The report goes on running while events are handled, so the scene waits for it to finish, at
    // most 30 seconds. After that it fails instead of saving a half-empty preview.
    if (!QTest::qWaitFor([&] { return report->hasRun(); }, 30000))
        return false;
    // hasRun() only says that the report is finished; the window still needs a moment to paint its
    // first page.
    settle();
    return preview.grab().save(file);
}

// The mix of households that accepted, declined or have not replied, set up in GuestReportScene,
// is what gives this list its different kinds of line.
bool rsvpReport(const QString &file)
{
    return guestReportPage(file, "RSVPs - One-line");
}

// Counts over the same party as the RSVP list, built anew in a database of its own, so the figures
// of the two pictures belong together.
bool partyStatisticsReport(const QString &file)
{
    return guestReportPage(file, "Party Statistics");
}

// A thank-you letter with the guest-name field, as the stationery designer stores it.
QString screenshotLetterRtf()
{
    RichTextDocument document;
    QTextCursor cursor(document.body());
    QTextCharFormat format;
    format.setFont(QFont(QStringLiteral("Times New Roman"), 14));
    cursor.setCharFormat(format);
    cursor.insertText(QStringLiteral("Dear "));
    document.insertField(cursor, QStringLiteral("<Guest's Name Here>"));
    // Searches from position 0 and so finds the field just inserted, the only one in the letter.
    // The field's data gets the same text as the field shows.
    document.setFieldData(document.nextField(0), QStringLiteral("<Guest's Name Here>"));
    // Each line break in the text starts a new paragraph in the document, and two in a row leave
    // an empty one between them.
    cursor.insertText(QStringLiteral(",\n\nThank you for sharing Dana's Bat Mitzvah with us. Your warm wishes and your "
                                     "beautiful gift made the day even more special.\n\nWith love,\nThe Cohen Family"));
    return document.rtf();
}

// The stationery screen on a Bat Mitzvah with its letter; the print preview opened on it when asked.
struct StationeryScene
{
    MailingFixture f;
    // Belongs to the fixture's window and is not deleted here. It stays null when the click opened
    // some other screen, which the callers test first.
    frmStationery *screen = nullptr;
    // The callers compare it with the document chosen on the screen. They agree only when the
    // constructor has come through to its end.
    qint32 letterId = 0;

    // May stop early and then leaves the letter unchosen; it reports nothing itself. Whoever uses
    // the scene has to check the screen and the chosen document before going on.
    StationeryScene()
    {
        registerStationeryScreens();
        const qint32 partyId = f.party(QStringLiteral("Bat Mitzvah of Dana"), QDate(2027, 5, 15), 2);
        f.household(partyId, QStringLiteral("Aaron"), QStringLiteral("Abrams"), QStringLiteral("12 Willow Lane"), QStringLiteral("Albany"));
        f.household(partyId, QStringLiteral("Bella"), QStringLiteral("Brandt"), QStringLiteral("7 Harbor Road"), QStringLiteral("Buffalo"));
        screenshotMs(f, QStringLiteral("Bella"));
        f.household(partyId, QStringLiteral("Chaim"), QStringLiteral("Cohen"), QStringLiteral("300 Linden Avenue"), QStringLiteral("Ithaca"));
        f.c().execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, Document) VALUES (?, 6, ?, ?)"),
                      {partyId, QStringLiteral("Thank You Letter"), screenshotLetterRtf()});
        letterId = qint32(f.c().lastInsertId());
        // A second document, so that the list on the screen has more than the letter and the
        // letter has to be picked by name.
        f.c().execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, MultiplePerPage, LabelID) "
                                     "VALUES (?, 7, 'Place Cards', -1, 15)"),
                      {partyId});
        f.window->setEventID(partyId);
        f.window->ClickSlider(QStringLiteral("btnStationery"));
        screen = qobject_cast<frmStationery *>(f.window->activeScreen());
        if (!screen)
            return;
        auto *kinds = screen->findChild<QComboBox *>(QStringLiteral("cboEventTypes"));
        const int parties = kinds->findText(QStringLiteral("Parties"));
        kinds->setCurrentIndex(parties);
        // Sent by hand, so that the screen fills its list of documents for this kind. The search
        // for the letter below can only succeed after that.
        emit kinds->activated(parties);
        auto *documents = screen->findChild<QListWidget *>(QStringLiteral("lstStationery"));
        const QList<QListWidgetItem *> letters = documents->findItems(QStringLiteral("Thank You Letter"), Qt::MatchExactly);
        if (letters.isEmpty())
            return;
        documents->setCurrentItem(letters.first());
        // setCurrentItem moves the selection but does not send itemClicked, which Qt keeps for the
        // mouse. The screen takes the document as chosen on this signal.
        emit documents->itemClicked(letters.first());
    }
    // The body runs before the members are destroyed, so the window and its screen are still alive
    // when the factory is emptied. Only later scenes are affected, not the open screen.
    ~StationeryScene() { ChildScreens::setFactory(QStringLiteral("frmStationery"), {}); }
};

bool stationeryScreen(const QString &file)
{
    StationeryScene scene;
    // Both tests are needed: the first guards the pointer, the second makes sure that the letter
    // and no other document is in the picture.
    if (!scene.screen || scene.screen->chosenDocumentId() != scene.letterId)
        return false;
    scene.f.window->show();
    settle();
    return mainWindowPicture(*scene.f.window, file);
}

// The print preview of the letter merged with the three households, two pages side by side.
bool stationeryPrintPreview(const QString &file)
{
    StationeryScene scene;
    if (!scene.screen || scene.screen->chosenDocumentId() != scene.letterId)
        return false;
    // The names grid has to be filled first, since the next line marks the rows it finds there for
    // printing. On an empty grid it would mark nobody and the letter would have no one to be
    // merged with.
    scene.screen->FillNamesGrid();
    scene.screen->namesModel()->setAllPrinted(true);
    frmPrintPreview preview;
    if (!preview.open(scene.screen->previewDocument(), scene.letterId, true))
        return false;
    preview.resize(1100, 680);
    showActive(preview);
    // Switched after the window is shown and active, then left to settle, because the pages have
    // to be laid out again side by side.
    preview.toggleTwoPages();
    settle();
    return preview.grab().save(file);
}

// Ties a picture's file name to the function that makes it. The function gets the full path,
// writes the file itself and returns whether it did; it must also leave the shared settings of the
// process fit for the next scene.
struct Scene
{
    const char *file;
    bool (*make)(const QString &file);
    bool wholeWindow = false; // a screen, shown in the whole main window
};

// The scenes run in the order of this table, whatever the order of names on the command line. An
// entry without the third value is a dialog, a report page or the like, and its size is not
// checked.
const Scene scenes[] = {
    {"family-and-friends.png", familyAndFriends, true},
    {"events-screen.png", eventsScreen, true},
    {"invitation-screen.png", invitationScreen, true},
    {"gifts-received.png", giftsReceived, true},
    {"thank-you-gifts.png", thankYouGifts, true},
    {"holiday-card-occasions.png", cardsScreen, true},
    {"card-manager.png", cardManagerScreen, true},
    {"rsvp-screen.png", rsvpScreen, true},
    {"home-page.png", homePage, true},
    {"main-window.png", mainWindow, true},
    {"tasks-screen.png", tasksScreen, true},
    {"monthly-calendar.png", monthlyCalendar, true},
    {"candle-lighting-list.png", candleLightingList, true},
    {"assignments-dialog.png", assignmentsDialog},
    {"labels-screen.png", labelsScreen, true},
    {"labels-print-preview.png", labelsPrintPreview},
    {"page-setup-labels.png", pageSetupLabels},
    {"preview-window.png", previewWindow},
    {"worksheet-dialog.png", worksheetDialog},
    {"master-budget.png", masterBudget, true},
    {"businesses-screen.png", businessesScreen, true},
    {"party-vendors-screen.png", partyVendorsScreen, true},
    {"splash-start-up.png", splashStartUp},
    {"budget-summary-report.png", budgetSummaryReport},
    {"payment-schedule-report.png", paymentScheduleReport},
    {"quote-comparison-report.png", quoteComparisonReport},
    {"stationery-designer.png", stationeryDesigner},
    {"stationery-screen.png", stationeryScreen, true},
    {"stationery-print-preview.png", stationeryPrintPreview},
    {"reports-screen.png", reportsScreen, true},
    {"table-assignment-screen.png", tableAssignmentScreen, true},
    {"table-assignments-by-table-report.png", tableAssignmentsByTable},
    {"party-attendance-report.png", partyAttendanceReport},
    {"travel-summary-report.png", travelSummaryReport},
    {"table-assignments-by-guest-report.png", tableAssignmentsByGuest},
    {"rsvp-report.png", rsvpReport},
    {"party-statistics-report.png", partyStatisticsReport},
};

} // namespace

// Goes on after a picture that fails, so one run reports all the failures. The result is 0 when
// each wanted picture was made, 1 when at least one was refused and 2 when no folder was given.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Numbers and names of months then do not follow the machine's language. It is set before the
    // first scene, and it is the locale that labelsPrintPreview puts back after its own.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // QApplication has already taken out the options meant for Qt itself, such as -platform, so
    // what is left after the program's name is the folder and the picture names.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kelvora_screenshots <folder> [picture.png ...]\n");
        return 2;
    }
    const QDir folder(args.first());
    // An empty list means all the scenes; otherwise a name must match the file name in the table
    // exactly, with its ending.
    const QStringList wanted = args.mid(1);
    MachinePatternsWatch machinePatterns;
    int status = 0;
    for (const Scene &scene : scenes) {
        const QString name = QString::fromLatin1(scene.file);
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        const QString path = folder.filePath(name);
        // Clears what an earlier scene may have read, so that each picture answers only for its
        // own scene. A scene that sets patterns of its own replaces the watch installed next.
        machinePatterns.reset();
        LocalePatterns::install(&machinePatterns);
        const bool made = scene.make(path);
        // Takes the watch out before its flag is read, and with it any patterns that a scene has
        // left in place.
        LocalePatterns::install(nullptr);
        // The size is read back from the file and so checks what was really written. A file that
        // is missing or cannot be read gives 0 by 0.
        const QSize size = QImage(path).size();
        QString refusal;
        // The first reason that applies is the one reported. The size test also catches a display
        // with scaling: at a factor of 2 the grab of a window of 1280 by 720 has 2560 by 1440
        // pixels.
        if (!made)
            refusal = QStringLiteral("could not be made");
        else if (machinePatterns.asked())
            refusal = QStringLiteral("shows dates in the machine's own patterns: its scene sets none");
        else if (scene.wholeWindow && size != screenPictureSize)
            refusal = QStringLiteral("is %1x%2, not the whole window at %3x%4")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(screenPictureSize.width())
                          .arg(screenPictureSize.height());
        // Finished pictures are named on stdout and refusals on stderr, so a script can take the
        // list of good files as it is.
        if (refusal.isEmpty()) {
            std::printf("%s\n", qPrintable(path));
        } else {
            // A picture that was made but refused is deleted, so that it cannot end up in the docs
            // by mistake. When the scene itself failed, whatever lies at that path is left alone,
            // such as the picture of an earlier run.
            if (made)
                QFile::remove(path);
            std::fprintf(stderr, "%s %s\n", qPrintable(path), qPrintable(refusal));
            status = 1;
        }
    }
    return status;
}
