// The detail pages of the events screen: the lists, their merged cells, their cell writes and their
// buttons, offscreen in the loaded main window on a fixed clock (2026-12-12 10:00).

#include "editorsfixture.h"
#include "screenfixture.h"

#include "events/model/eventlists.h"
#include "events/model/eventsgridmodel.h"
#include "events/frmassignments.h"
#include "events/frmguestpicklist.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

using EventLists::List;

// A Bar Mitzvah honouring David with candle lighting, food volunteers and roles, and the Levy
// household (Ann, Ben, Cy) invited to it.
// The events grid's row of the event, under its heading if grouped.
QModelIndex detailEventRow(const QAbstractItemModel &model, qint32 partyId, const QModelIndex &parent = QModelIndex())
{
    // Searches depth first: each row is tested itself, then the rows beneath it, so the event is
    // found whether the grid is flat or grouped. Children are looked up under column 0.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex at = model.index(row, 0, parent);
        if (EventsGridModel::partyIdOf(at) == partyId)
            return at;
        // An invalid result from the deeper search only means the event is not under this row, so
        // the loop goes on to the next one.
        if (const QModelIndex below = detailEventRow(model, partyId, at); below.isValid())
            return below;
    }
    // An invalid index means no row shows the event; callers have to check for it before making
    // the row current.
    return QModelIndex();
}

// Seeds the database and then drives the screen. The members are initialised in declaration order
// and build on each other: the child must exist before the event that honours him, and the event
// before the household invited to it. Tests add their rows through the helpers, call show(), and
// only then use the accessors below it, which dereference the screen pointer that show() sets.
struct PagesDb : ScreenDb
{
    qint32 david = child(QStringLiteral("David"), QStringLiteral("M"));
    qint32 partyId = event(QStringLiteral("David's Bar Mitzvah"), QDate(2027, 3, 6), 1, {david});
    qint32 household = invitedHousehold(partyId, QStringLiteral("Family"), {"Ann", "Ben", "Cy"}, true, {true, true, true});
    frmEvents *screen = nullptr;

    PagesDb()
    {
        // Runs after the member initialisers, so the event row already exists when its three flags
        // are switched on; -1 stands for true.
        c.execute(QStringLiteral("UPDATE Parties SET CandleLighting = -1, TrackVolFood = -1, TrackHonors = -1 WHERE PartyID = ?"),
                  {partyId});
    }
    qint32 guest(const QString &first)
    {
        // The household limits the search, so the name has to be Ann, Ben or Cy; David and guests
        // of other households are not found here.
        return c.scalar(QStringLiteral("SELECT GuestID FROM GuestNames WHERE GFName = ? AND GroupID = ?"), {first, household}).toInt();
    }
    qint64 candle(int number, const QString &song, const QStringList &lighters = {})
    {
        // Every candle gets the same 'note', so neighbouring candles have equal notes, and a grid
        // that merged cells by text alone would join them.
        c.execute(QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo, Song, CandleNotes) VALUES (?, ?, ?, 'note')"),
                  {partyId, number, song});
        // The new key is needed twice, for linking the lighters and as the result. The link sits
        // in the guest's Invitees row, so a guest lights one candle at a time, and naming the
        // guest for a second candle moves the link.
        const qint64 id = c.lastInsertId();
        for (const QString &first : lighters)
            c.execute(QStringLiteral("UPDATE Invitees SET CandleID = ? WHERE GuestID = ?"), {id, guest(first)});
        return id;
    }
    qint64 aliyah(int number, const QString &text, const QStringList &called = {})
    {
        // One Aliyot row is written however many guests are called: number 3 with Ben and Cy gives
        // one aliyah and two Invitees rows pointing to it.
        c.execute(QStringLiteral("INSERT INTO Aliyot (PartyID, AliyahNo, Aliyah) VALUES (?, ?, ?)"), {partyId, number, text});
        const qint64 id = c.lastInsertId();
        for (const QString &first : called)
            c.execute(QStringLiteral("UPDATE Invitees SET AliyahID = ? WHERE GuestID = ?"), {id, guest(first)});
        return id;
    }
    void role(const QString &name, const QString &first)
    {
        // The role is created for event type 1, the type the fixture's event was made with. Each
        // call adds a new role, even under a name already used.
        c.execute(QStringLiteral("INSERT INTO EventTypeRoles (EventTypeID, RoleName) VALUES (1, ?)"), {name});
        // A braced list is evaluated from left to right, so the new role's key is read before
        // guest() runs its own query.
        c.execute(QStringLiteral("UPDATE Invitees SET RoleID = ? WHERE GuestID = ?"), {c.lastInsertId(), guest(first)});
    }
    qint64 food(const QString &first, const QString &item)
    {
        // Food has a table of its own, so a guest can bring several items, unlike candles, aliyot
        // and roles, where the Invitees row holds a single link.
        c.execute(QStringLiteral("INSERT INTO FoodVolunteers (PartyID, GuestID, FoodItem) VALUES (?, ?, ?)"),
                  {partyId, guest(first), item});
        return c.lastInsertId();
    }
    qint64 journal(const QString &date, const QString &subject)
    {
        // The date is given as the text to be stored, in the form 2026-12-01 09:00:00, and the
        // entry itself starts empty.
        c.execute(QStringLiteral("INSERT INTO Journal (PartyID, EntryDate, Subject, Entry) VALUES (?, ?, ?, '')"),
                  {partyId, date, subject});
        return c.lastInsertId();
    }

    // Opens the screen on the event and shows the page.
    void show(int page)
    {
        // The event is displayed before the page is chosen, so the page is entered with this event
        // current. Rows written after this point are not in the list until it is read again.
        screen = &open();
        frmEvents::DisplayEvent(partyId);
        tabs()->setCurrentIndex(page);
        editorsSettle();
    }
    QTabWidget *tabs() { return eventsControl<QTabWidget>(*screen, "tabDetails"); }
    EventGridView *grid(const char *name) { return eventsControl<EventGridView>(*screen, QString::fromLatin1(name)); }
    DetailListModel *list(int page) { return screen->detailList(page); }
    QModelIndex cell(int page, int row, const char *field)
    {
        // Looks the column up by field name in the list's own kind, so the tests do not depend on
        // the order of the columns.
        return list(page)->index(row, EventLists::column(list(page)->list(), field));
    }
    QStringList column(int page, const char *field)
    {
        // Collects the displayed text of one field from top to bottom, which checks the number of
        // rows, their order and their content in a single comparison.
        QStringList out;
        for (int row = 0; row < list(page)->rowCount(); ++row)
            out << cell(page, row, field).data().toString();
        return out;
    }
};

// Indexed by page number. Page 1 has no grid among these lists, so its entry is null and must not
// be passed to grid().
const char *const detailGridNames[6] = {"vsfJournal", nullptr, "vsfAliyot", "vsfCandleLights", "grdFood", "grdRoles"};

} // namespace

// Each test seeds a fresh PagesDb, shows a page, acts through the grid or a button, and then
// compares the list, the database and the prompts. The page numbers are 0 for the journal, 2 for
// aliyot, 3 for candles, 4 for food and 5 for roles.
class DetailListsTest : public QObject
{
    Q_OBJECT
private slots:
    // Every candle is listed, once per guest who lights it; the number, song and notes of one
    // candle show once over its guests, and two candles with the same song keep their own cells. A
    // candle nobody lights has empty guest columns that cannot be edited.
    void candles()
    {
        PagesDb f;
        f.candle(1, QStringLiteral("Siman Tov"), {"Ann", "Ben"});
        f.candle(2, QStringLiteral("Hava Nagila"), {"Cy"});
        f.candle(3, QStringLiteral("Hava Nagila"));
        f.show(3);
        // Two lighters give candle 1 two rows, and candle 3 keeps one row without a guest, so
        // three candles make four rows.
        QCOMPARE(f.column(3, "CandleNo"), (QStringList{"1", "1", "2", "3"}));
        QCOMPARE(f.column(3, "GuestName"), (QStringList{"Ann Levy", "Ben Levy", "Cy Levy", ""}));
        EventGridView *grid = f.grid("vsfCandleLights");
        for (const char *field : {"CandleNo", "Song", "CandleNotes"}) {
            const int column = EventLists::column(List::Candles, field);
            // Row 0 covers Ann's and Ben's rows. Rows 2 and 3 both read "Hava Nagila" but belong
            // to candles 2 and 3, so the merge has to go by candle and not by the shown text.
            QCOMPARE(grid->rowSpan(0, column), 2);
            QCOMPARE(grid->rowSpan(2, column), 1);
            QCOMPARE(grid->rowSpan(3, column), 1);
        }
        // The two keys stay in the model, where the rows can be told apart by them, but the user
        // does not see them.
        QVERIFY(grid->isColumnHidden(EventLists::column(List::Candles, "CandleID")));
        QVERIFY(grid->isColumnHidden(EventLists::column(List::Candles, "GuestID")));
        for (const char *field : {"PhoneticSpelling", "Relationship"}) {
            // Both fields are stored with the invited guest. Row 0 has Ann behind it, while row 3
            // has no guest and so nowhere to store the text.
            QVERIFY(f.cell(3, 0, field).flags() & Qt::ItemIsEditable);
            QVERIFY(!(f.cell(3, 3, field).flags() & Qt::ItemIsEditable));
        }
        QVERIFY(!(f.cell(3, 0, "GuestName").flags() & Qt::ItemIsEditable));
        QCOMPARE(f.list(3)->headerData(EventLists::column(List::Candles, "Relationship"), Qt::Horizontal).toString(),
                 QStringLiteral("Relation to David"));
        const QPalette palette = QGuiApplication::palette();
        // The colours tell the two kinds of column apart: the candle's own cells have the button
        // colour, the guest's editable cells the normal background.
        QCOMPARE(f.cell(3, 0, "Song").data(Qt::BackgroundRole).value<QBrush>().color(), palette.color(QPalette::Button));
        QCOMPARE(f.cell(3, 0, "PhoneticSpelling").data(Qt::BackgroundRole).value<QBrush>().color(), palette.color(QPalette::Base));
    }

    // The heading names the honoured children by first name, or says "Relationship" without any.
    void relationHeading()
    {
        PagesDb f;
        QCOMPARE(EventLists::relationHeading(f.c, f.partyId), QStringLiteral("Relation to David"));
        const qint32 miriam = f.child(QStringLiteral("Miriam"), QStringLiteral("F"));
        // Miriam is given a birthday in 2014 and David one in 2013, so he is the elder and the
        // heading is expected to name him first.
        f.c.execute(QStringLiteral("UPDATE GuestNames SET Birthday = '2014-01-01 00:00:00' WHERE GuestID = ?"), {miriam});
        f.c.execute(QStringLiteral("UPDATE GuestNames SET Birthday = '2013-01-01 00:00:00' WHERE GuestID = ?"), {f.david});
        f.c.execute(QStringLiteral("INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (?, ?)"), {f.partyId, miriam});
        QCOMPARE(EventLists::relationHeading(f.c, f.partyId), QStringLiteral("Relation to David and Miriam"));
        // This event is created without honoured children, which brings out the plain heading.
        const qint32 other = f.event(QStringLiteral("Picnic"));
        QCOMPARE(EventLists::relationHeading(f.c, other), QStringLiteral("Relationship"));
    }

    // Only aliyot with guests are listed; one aliyah's number, description and notes show once.
    void aliyot()
    {
        PagesDb f;
        // Aliyah 2 has nobody called and must not appear, whereas a candle without lighters does.
        // The remaining two give three rows, one for Ann and one each for Ben and Cy.
        f.aliyah(1, QStringLiteral("Kohen"), {"Ann"});
        f.aliyah(2, QStringLiteral("Levi"));
        f.aliyah(3, QStringLiteral("Shlishi"), {"Ben", "Cy"});
        f.show(2);
        QVERIFY(f.tabs()->isTabEnabled(2));
        QCOMPARE(f.column(2, "Aliyah"), (QStringList{"Kohen", "Shlishi", "Shlishi"}));
        EventGridView *grid = f.grid("vsfAliyot");
        // Row 1 is the first of the two "Shlishi" rows. The description belongs to the aliyah and
        // spans both; the sect belongs to the guest and keeps a cell per row.
        QCOMPARE(grid->rowSpan(1, EventLists::column(List::Aliyot, "Aliyah")), 2);
        QCOMPARE(grid->rowSpan(1, EventLists::column(List::Aliyot, "Sect")), 1);
        QVERIFY(!(f.cell(2, 0, "GuestName").flags() & Qt::ItemIsEditable));
    }

    // In the roles grid only the notes can be edited. A missing name part leaves the rest of the
    // name.
    void roles()
    {
        PagesDb f;
        f.role(QStringLiteral("Usher"), QStringLiteral("Ben"));
        // In SQL, joining text with NULL gives NULL, so a name put together without allowing for a
        // missing suffix would be lost altogether instead of reading "Levy, Ben".
        f.c.execute(QStringLiteral("UPDATE GuestNames SET GSuffix = NULL WHERE GFName = 'Ben'"));
        f.show(5);
        // Ann and Cy are invited but have no role, so Ben's is the only row.
        QCOMPARE(f.column(5, "GuestName"), QStringList{"Levy, Ben"});
        QCOMPARE(f.column(5, "RoleName"), QStringList{"Usher"});
        // Goes through every column, hidden ones included, so a column that became editable by
        // mistake would be noticed.
        for (int column = 0; column < f.list(5)->columnCount(); ++column)
            QCOMPARE(bool(f.list(5)->index(0, column).flags() & Qt::ItemIsEditable),
                     column == EventLists::column(List::Roles, "RoleNotes"));
    }

    // An edited cell lands in its own table by the key of the row behind it.
    void cellWrites_data()
    {
        // Each check query joins one column of all the relevant rows into a single text, so a
        // write that also hit a neighbouring row shows up. The inner query fixes the order, and
        // ifnull() prints a dash where group_concat() would skip an empty value.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        // Row 1 is Ben's, whose song cell lies under the merged cell starting at row 0. The edit
        // must still reach candle 1 and leave candle 2 alone, with the double quotes kept.
        QTest::newRow("candle song") << 3 << 1 << "Song" << "Sing \"Hava Nagila\" now"
                                     << "SELECT group_concat(Song, '/') FROM (SELECT Song FROM CandleLighting ORDER BY CandleNo)"
                                     << "Sing \"Hava Nagila\" now/Od Yishama";
        // Row 2 belongs to candle 2. The check sorts by key, because sorting by the edited number
        // could change the order being compared.
        QTest::newRow("candle number") << 3 << 2 << "CandleNo" << "7"
                                       << "SELECT group_concat(CandleNo, '/') FROM (SELECT CandleNo FROM CandleLighting ORDER BY CandleID)"
                                       << "1/7";
        QTest::newRow("phonetic spelling") << 3 << 1 << "PhoneticSpelling" << "Behn"
                                           << "SELECT group_concat(ifnull(PhoneticSpelling, '-'), '/') FROM (SELECT PhoneticSpelling "
                                              "FROM Invitees ORDER BY GuestID)"
                                           << "-/Behn/-";
        QTest::newRow("relationship") << 3 << 0 << "Relationship" << "Aunt"
                                      << "SELECT group_concat(ifnull(Relationship, '-'), '/') FROM (SELECT Relationship FROM Invitees "
                                         "ORDER BY GuestID)"
                                      << "Aunt/-/-";
        QTest::newRow("aliyah text") << 2 << 1 << "Aliyah" << "Revi'i"
                                     << "SELECT group_concat(Aliyah, '/') FROM (SELECT Aliyah FROM Aliyot ORDER BY AliyahNo)"
                                     << "Kohen/Revi'i";
        // Row 2 is Cy's. The sect is stored with the person in GuestNames, while the aliyah beside
        // it in the same row comes from Aliyot.
        QTest::newRow("sect") << 2 << 2 << "Sect" << "Levi"
                              << "SELECT group_concat(ifnull(Sect, '-'), '/') FROM (SELECT Sect FROM GuestNames WHERE GFName IN "
                                 "('Ann', 'Ben', 'Cy') ORDER BY GFName)"
                              << "-/-/Levi";
        // Both items are Ann's, so the guest does not identify the row; only the food item's own
        // key sends the quantity to the Challah and not to the Kugel.
        QTest::newRow("food quantity") << 4 << 1 << "FoodQty" << "2 trays"
                                       << "SELECT group_concat(ifnull(FoodQty, '-'), '/') FROM (SELECT FoodQty FROM FoodVolunteers "
                                          "ORDER BY FoodItemID)"
                                       << "-/2 trays";
        // Row 0 is Ben's, as only he has a role, yet he is second among the invitees. The note
        // must therefore land in the middle: -/Front door/-.
        QTest::newRow("role notes") << 5 << 0 << "RoleNotes" << "Front door"
                                    << "SELECT group_concat(ifnull(RoleNotes, '-'), '/') FROM (SELECT RoleNotes FROM Invitees "
                                       "ORDER BY GuestID)"
                                    << "-/Front door/-";
        // The list runs by date, so row 1 is the Caterer entry of December 1, although it was
        // inserted first. By key the result reads Florist/Band; using the row number as a key
        // would change the wrong entry.
        QTest::newRow("journal subject") << 0 << 1 << "Subject" << "Florist"
                                         << "SELECT group_concat(Subject, '/') FROM (SELECT Subject FROM Journal ORDER BY EntryID)"
                                         << "Florist/Band";
    }
    void cellWrites()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        // The same data is written whichever page is tested. The row numbers and expected texts of
        // the data rows depend on it, so a change here has to be carried over to them.
        PagesDb f;
        f.candle(1, QStringLiteral("Siman Tov"), {"Ann", "Ben"});
        f.candle(2, QStringLiteral("Od Yishama"), {"Cy"});
        f.aliyah(1, QStringLiteral("Kohen"), {"Ann"});
        f.aliyah(3, QStringLiteral("Shlishi"), {"Ben", "Cy"});
        f.food(QStringLiteral("Ann"), QStringLiteral("Kugel"));
        f.food(QStringLiteral("Ann"), QStringLiteral("Challah"));
        f.role(QStringLiteral("Usher"), QStringLiteral("Ben"));
        f.journal(QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("Caterer"));
        f.journal(QStringLiteral("2026-11-01 09:00:00"), QStringLiteral("Band"));
        f.show(page);
        const QByteArray name = field.toLatin1();
        editorsType(f.grid(detailGridNames[page]), f.cell(page, row, name.constData()), typed);
        QCOMPARE(f.text(check), expected);
        QVERIFY(f.prompts.shown.isEmpty());
        // The rows of the same candle or aliyah show the new value too.
        if (field == QLatin1String("Song"))
            QCOMPARE(f.cell(3, 0, "Song").data().toString(), typed);
    }

    // A new entry is stamped with the clock's now, and its "Journal Entry" cell is current.
    void addJournalEntry()
    {
        PagesDb f;
        // This entry is dated after the fixed clock, so the new one sorts before it and appears in
        // row 0 although it was inserted last.
        f.journal(QStringLiteral("2027-01-01 09:00:00"), QStringLiteral("Later"));
        f.show(0);
        eventsControl<QPushButton>(*f.screen, "cmdAdd(0)")->click();
        QCOMPARE(f.text(QStringLiteral("SELECT group_concat(EntryDate, '/') FROM (SELECT EntryDate FROM Journal ORDER BY EntryID)")),
                 QStringLiteral("2027-01-01 09:00:00/2026-12-12 10:00:00"));
        EventGridView *grid = f.grid("vsfJournal");
        QCOMPARE(grid->currentIndex(), f.cell(0, 0, "Entry"));
        QCOMPARE(f.cell(0, 0, "EntryDate").data().toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        QCOMPARE(f.list(0)->headerData(EventLists::column(List::Journal, "Entry"), Qt::Horizontal).toString(),
                 QStringLiteral("Journal Entry"));
    }

    // A journal date that is no date keeps the user on its cell by whatever road they leave it:
    // the journal's message, the cell open again with the text, nothing stored, the page or event kept.
    void journalDateKeptOnLeaving_data()
    {
        QTest::addColumn<int>("road"); // 0 another page, 1 another event, 2 closing the screen
        QTest::newRow("another page") << 0;
        QTest::newRow("another event") << 1;
        QTest::newRow("closing the screen") << 2;
    }
    void journalDateKeptOnLeaving()
    {
        QFETCH(int, road);
        PagesDb f;
        const qint32 other = f.event(QStringLiteral("Another Party"), QDate(2027, 5, 1));
        f.journal(QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("Caterer"));
        f.show(0);
        EventGridView *grid = f.grid("vsfJournal");
        const QModelIndex cell = f.cell(0, 0, "EntryDate");
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->openEditor());
        QVERIFY(editor);
        // The text is only placed in the editor. No key ends the edit, so leaving the cell is what
        // has to trigger the check.
        editor->setText(QStringLiteral("tomorrow"));
        auto *events = eventsControl<QTreeView>(*f.screen, "grdEvents");
        // Each road tries to leave in its own way, and the checks after the branches are the same
        // for all three.
        if (road == 1) {
            const QModelIndex row = detailEventRow(*events->model(), other);
            QVERIFY(row.isValid());
            events->setCurrentIndex(row);
        } else if (road == 2) {
            // close() returns false when the window declines to close, which is how the refusal
            // shows on this road.
            QVERIFY(!f.screen->close());
        } else {
            f.tabs()->setCurrentIndex(2);
        }
        editorsSettle();
        // Comparing the whole list also proves that the message came up just once, even where
        // leaving involves more than one change of focus.
        QCOMPARE(f.prompts.texts(), QStringList{"Invalid date/time format.  Please enter a valid date and time.\n"
                                                "Type a date and time such as 03/14/1978 6:30 PM."});
        QCOMPARE(f.tabs()->currentIndex(), 0);
        QCOMPARE(EventsGridModel::partyIdOf(events->currentIndex()), f.partyId);
        QVERIFY(grid->isEditing());
        QCOMPARE(qobject_cast<QLineEdit *>(grid->openEditor())->text(), QStringLiteral("tomorrow"));
        QCOMPARE(f.text(QStringLiteral("SELECT EntryDate FROM Journal")), QStringLiteral("2026-12-01 09:00:00"));
    }

    // The entry date takes a date and time, a date alone or a time alone; anything else is refused
    // with the journal's message and the cell stays in edit.
    void journalDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("date and time") << "12/25/2026 7:30 PM" << "2026-12-25 19:30:00" << false;
        QTest::newRow("a date alone") << "12/25/2026" << "2026-12-25 00:00:00" << false;
        // A time alone is stored on 1899-12-30, not on the day the entry had before.
        QTest::newRow("a time alone") << "7:30 PM" << "1899-12-30 19:30:00" << false;
        QTest::newRow("a word") << "tomorrow" << "2026-12-01 09:00:00" << true;
        // The date part could be read on its own, but the word after it makes the whole text
        // refused. The stored value expected here is the one the test seeded.
        QTest::newRow("a date and a word") << "12/25/2026 noon" << "2026-12-01 09:00:00" << true;
    }
    void journalDate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        PagesDb f;
        f.journal(QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("Caterer"));
        f.show(0);
        EventGridView *grid = f.grid("vsfJournal");
        // The list hands out a real date and time, not the stored text, so the delegate can format
        // it.
        QCOMPARE(f.cell(0, 0, "EntryDate").data(Qt::DisplayRole).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        editorsType(grid, f.cell(0, 0, "EntryDate"), typed);
        QCOMPARE(f.text(QStringLiteral("SELECT EntryDate FROM Journal")), stored);
        QCOMPARE(f.prompts.texts(), refused ? QStringList{"Invalid date/time format.  Please enter a valid date and time.\n"
                                                          "Type a date and time such as 03/14/1978 6:30 PM."}
                                            : QStringList());
        QCOMPARE(grid->isEditing(), refused);
        if (refused)
            QCOMPARE(qobject_cast<QLineEdit *>(grid->openEditor())->text(), typed);
    }

    // Delete asks nothing; a row leaves its grid only once its delete succeeded.
    void deleteRows_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("fails");
        QTest::newRow("journal") << 0 << "Journal" << false;
        QTest::newRow("journal, refused") << 0 << "Journal" << true;
        QTest::newRow("food") << 4 << "FoodVolunteers" << false;
        QTest::newRow("food, refused") << 4 << "FoodVolunteers" << true;
    }
    void deleteRows()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(bool, fails);
        PagesDb f;
        f.journal(QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("Caterer"));
        f.journal(QStringLiteral("2026-12-02 09:00:00"), QStringLiteral("Band"));
        f.food(QStringLiteral("Ann"), QStringLiteral("Kugel"));
        f.food(QStringLiteral("Cy"), QStringLiteral("Challah"));
        // The trigger makes SQLite itself reject the delete, so the failure takes the same path as
        // a real database error. A table name cannot be bound as a parameter, hence the arg().
        if (fails)
            f.c.execute(QStringLiteral("CREATE TEMP TRIGGER detail_refuses_delete BEFORE DELETE ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table));
        f.show(page);
        // Delete works on the current row, so one has to be chosen first.
        f.grid(detailGridNames[page])->setCurrentIndex(f.list(page)->index(0, 3));
        eventsControl<QPushButton>(*f.screen, QStringLiteral("cmdDelete(%1)").arg(page))->click();
        // Table and grid are counted separately: after a refused delete both must still have two
        // rows, after a successful one both must have one.
        QCOMPARE(f.count(QStringLiteral("SELECT Count(*) FROM %1").arg(table)), fails ? 2 : 1);
        QCOMPARE(f.list(page)->rowCount(), fails ? 2 : 1);
        QCOMPARE(f.prompts.shown.size(), fails ? 1 : 0);
        if (fails)
            QVERIFY(f.prompts.texts().at(0).startsWith(QLatin1String("Error: ")));
        f.c.execute(QStringLiteral("DROP TRIGGER IF EXISTS detail_refuses_delete"));
    }

    // A page's list is dropped when the page is left and read again when it is entered.
    void pageSwitch()
    {
        PagesDb f;
        f.food(QStringLiteral("Ann"), QStringLiteral("Kugel"));
        f.show(4);
        QCOMPARE(f.list(4)->rowCount(), 1);
        f.tabs()->setCurrentIndex(1);
        // The list is emptied as soon as the page is left, so the Challah written next can only
        // appear through a new reading.
        QCOMPARE(f.list(4)->rowCount(), 0);
        f.food(QStringLiteral("Ben"), QStringLiteral("Challah"));
        f.tabs()->setCurrentIndex(4);
        QCOMPARE(f.column(4, "FoodItem"), (QStringList{"Kugel", "Challah"}));
    }

    // Edit... opens the assignments dialog of the page's kind; the list is read again after Cancel.
    void editButtons_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("aliyot") << 2 << "Aliyah Assignments";
        QTest::newRow("candles") << 3 << "Candle Lighting Assignments";
        QTest::newRow("roles") << 5 << "Roles / Honors Assignments";
    }
    void editButtons()
    {
        QFETCH(int, page);
        QFETCH(QString, title);
        PagesDb f;
        f.show(page);
        // Ann, Ben and Cy are invited but nothing is assigned yet, so each of these pages starts
        // empty.
        QCOMPARE(f.list(page)->rowCount(), 0);
        // Written behind the screen's back: only a new reading shows it.
        f.candle(1, QStringLiteral("Siman Tov"), {"Ann"});
        f.aliyah(1, QStringLiteral("Kohen"), {"Ann"});
        f.role(QStringLiteral("Usher"), QStringLiteral("Ann"));
        QString shown;
        // Has to be queued before the click: the modal dialog runs its own event loop inside
        // click(), and that loop is where the timer fires and closes the dialog. If another window
        // or none is active, the title stays empty and the comparison below fails.
        QTimer::singleShot(0, [&shown] {
            auto *dialog = qobject_cast<frmAssignments *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->windowTitle();
            dialog->reject();
        });
        // The aliyot button is cmdAdd(1) although its page is 2; for candles and roles the button
        // and page numbers agree.
        eventsControl<QPushButton>(*f.screen, QStringLiteral("cmdAdd(%1)").arg(page == 2 ? 1 : page))->click();
        QCOMPARE(shown, title);
        QCOMPARE(f.list(page)->rowCount(), 1);
    }

    // Add on the food page picks guests; the first row of the returned guest becomes current.
    // Cancel reads nothing again.
    void addFoodVolunteers()
    {
        PagesDb f;
        f.food(QStringLiteral("Ann"), QStringLiteral("Kugel"));
        f.food(QStringLiteral("Cy"), QStringLiteral("Challah"));
        f.show(4);
        // The first round cancels the picker, and the two existing rows must remain as they were.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<frmGuestPicklist *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        eventsControl<QPushButton>(*f.screen, "cmdAdd(4)")->click();
        QCOMPARE(f.list(4)->rowCount(), 2);
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmGuestPicklist *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *guests = eventsControl<QListWidget>(*dialog, "lstGuests");
            // Sets the selection of every item, so guests selected beforehand are cleared and only
            // Cy is handed back.
            for (int i = 0; i < guests->count(); ++i)
                guests->item(i)->setSelected(guests->item(i)->text().contains(QLatin1String("Cy")));
            eventsControl<QPushButton>(*dialog, "cmdButtons(0)")->click();
        });
        eventsControl<QPushButton>(*f.screen, "cmdAdd(4)")->click();
        // Cy already brought Challah and gets a second row through the picker. His rows stand
        // together after Ann's, so the first of them is row 1.
        QCOMPARE(f.column(4, "GuestName"), (QStringList{"Levy, Ann", "Levy, Cy", "Levy, Cy"}));
        QCOMPARE(f.grid("grdFood")->currentIndex().row(), 1);
        QCOMPARE(f.grid("grdFood")->window()->focusWidget(), f.grid("grdFood")); // the food is typed next
    }
};

QObject *createDetailListsTest()
{
    return new DetailListsTest;
}

#include "tst_detaillists.moc"
