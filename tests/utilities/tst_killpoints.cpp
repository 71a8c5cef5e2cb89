// Every action that writes more than one row is whole: run in a child process over a copy of a small
// database and killed just before each of its file writes, syncs and truncates (an even spread of
// them for a long action), it leaves the copy sound and either as it was or as the whole action
// leaves it.

#include "events/eventsfixture.h"

#include "app/model/backuprestore.h"
#include "app/model/dataversion.h"
#include "budget/model/businessesstore.h"
#include "budget/model/budgetmodel.h"
#include "budget/frmquote.h"
#include "budget/model/quoteitemsmodel.h"
#include "budget/model/vendorsstore.h"
#include "contacts/model/nameimport.h"
#include "contacts/model/nameimportgrid.h"
#include "events/editorsfixture.h"
#include "events/model/eventediting.h"
#include "events/model/eventseeding.h"
#include "events/frmmenu.h"
#include "events/model/menuediting.h"
#include "invitations/model/invitationstore.h"
#include "invitations/model/seatingmodel.h"
#include "gifts_cards/model/giftsstore.h"
#include "names/czeffunctions.h"
#include "names/namescontext.h"
#include "platform/transaction.h"
#include "schema/schema.h"
#include "support/fulldisk.h"
#include "support/killpoints.h"
#include "widgets/notices.h"
#include "widgets/toldonce.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <limits>
#include <stdexcept>

namespace {

// One event of the shipped Bar Mitzvah kind, dated, on the task list with two tasks and its attend
// task; two households invited (the Adlers with a child whose name parts are all empty), two guests
// attending, one seated; three expense categories (Flowers and Music compare vendors, Bloom is the
// contract vendor of both, Petal quotes for Flowers; Cake has its budget and actual-costs
// worksheets), all rolled up; a stationery document; a business known only as Music's vendor.
struct KillFixture : EventsDb
{
    // The ids stay 0 until the constructor has stored the rows. The kill cases copy the ones they
    // need into their actions.
    qint32 event = 0;
    qint32 david = 0, ruth = 0, sara = 0;
    qint32 flowers = 0, music = 0, cake = 0;
    qint32 bloom = 0, petal = 0, harp = 0;
    qint32 flowersBloom = 0, flowersPetal = 0;
    qint32 stationery = 0;

    KillFixture()
    {
        // The context is installed before any row is stored. It belongs to this fixture, so the
        // destructor has to take it out again before the object goes.
        NamesContext::install(&context);
        event = party(QStringLiteral("Ari's Bar Mitzvah"), 501, 169, QStringLiteral("and"), 1);
        // True is stored as -1 and false as 0 in this database. The date and time set here are the
        // ones the attend task below is due at.
        c.execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1, TrackBudget = -1, AddToTaskList = -1, [Date] = ?, "
                                 "[Time] = ? WHERE PartyID = ?"),
                  {QDate(2027, 3, 6), QTime(10, 0), event});
        for (const char *task : {"Book the hall", "Order the cake"})
            c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate) VALUES (?, ?, ?, ?)"),
                      {event, QStringLiteral("Ari's Bar Mitzvah"), QString::fromLatin1(task), QDate(2027, 1, 10)});
        // Unlike the two tasks above, the attend task carries a time and falls on the event
        // itself, with a subject equal to the event's name.
        c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue) VALUES (?, ?, ?, ?, ?)"),
                  {event, QStringLiteral("Ari's Bar Mitzvah"), QStringLiteral("Attend Ari's Bar Mitzvah"), QDate(2027, 3, 6),
                   QTime(10, 0)});

        const qint32 adler = household({}, QStringLiteral("Friends"));
        david = person(adler, 0, QStringLiteral("Mr."), QStringLiteral("David"), QStringLiteral("Adler"));
        ruth = person(adler, 1, QStringLiteral("Mrs."), QStringLiteral("Ruth"), QStringLiteral("Adler"));
        const qint32 sam = person(adler, 2, QString(), QStringLiteral("Sam"), QStringLiteral("Adler"));
        const qint32 nameless = person(adler, 2, QString(), QString(), QString());
        const qint32 baker = household({}, QStringLiteral("Family"));
        sara = person(baker, 0, QStringLiteral("Ms."), QStringLiteral("Sara"), QStringLiteral("Baker"));
        person(baker, 2, QString(), QStringLiteral("Tom"), QStringLiteral("Baker"));
        invite(event, david, true);
        invite(event, ruth);
        invite(event, sam);
        invite(event, nameless);
        invite(event, sara, true);
        c.execute(QStringLiteral("UPDATE Invitees SET Attending = -1 WHERE GuestID IN (?, ?)"), {david, sara});
        c.execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName, NumSeats) VALUES (?, 1, 'Head', 4)"), {event});
        // David and Sara both attend, but only David gets a seat, so a seating change has one
        // guest to move and one to seat for the first time.
        c.execute(QStringLiteral("UPDATE Invitees SET TableID = 1, Seat = 1 WHERE GuestID = ?"), {david});

        bloom = business(QStringLiteral("Bloom"), true);
        petal = business(QStringLiteral("Petal"), true);
        harp = business(QStringLiteral("Harp"), false);
        flowers = category(QStringLiteral("Flowers"), true);
        // The price is in ten-thousandths, so 30000 is 3.00 and twelve roses come to 36.00.
        // Petal's quote below is 2.00 each, 24.00 in all, so changing the contract vendor really
        // changes the amount.
        flowersBloom = worksheet(flowers, 2, bloom, true, QStringLiteral("Roses"), 30000, 12);
        flowersPetal = worksheet(flowers, 2, petal, false, QStringLiteral("Roses"), 20000, 12);
        music = category(QStringLiteral("Music"), true);
        worksheet(music, 2, bloom, true, QStringLiteral("Band"), 5000000, 1);
        worksheet(music, 2, harp, false, QStringLiteral("Harp"), 2000000, 1);
        // The condition is on the category alone, so Music's budget worksheet gets the deposit
        // too, not just the quotes of Bloom and Harp.
        c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = 1000000, DepositPaid = -1 WHERE CategoryID = ?"),
                  {music});
        cake = category(QStringLiteral("Cake"), false);
        // Worksheet type 1 holds the actual costs. Type 0 is the budget worksheet that category()
        // adds, and type 2 is a vendor's quote.
        worksheet(cake, 1, 2, true, QStringLiteral("Cake"), 1500000, 1);
        // This must follow the last worksheet and the deposit, since the category totals are
        // posted from them. The final argument repeats each category's VendorRequired: true for
        // Flowers and Music, false for Cake.
        for (qint32 id : {flowers, music, cake}) {
            BudgetModel::rollUp(c, id, true, id != cake);
            BudgetModel::rollUp(c, id, false, id != cake);
        }

        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, 1, 'Invitation')"),
                  {event});
        // The id has to be read before any other insert on this connection, because lastInsertId()
        // knows only the latest one.
        stationery = qint32(c.lastInsertId());
        // Drops whatever was recorded during the setup, so that a test judges only the messages it
        // caused itself.
        prompts.shown.clear();
    }
    // The context is a member of the base, which is destroyed after this body, so the installed
    // pointer is cleared while it is still valid.
    ~KillFixture() { NamesContext::install(nullptr); }

    qint32 business(const QString &name, bool visible)
    {
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, ?)"), {name, visible ? -1 : 0});
        return qint32(c.lastInsertId());
    }
    // A category with its budget worksheet and one item on it.
    qint32 category(const QString &name, bool vendorRequired)
    {
        // The category has to be stored first, because its worksheet refers to it by id. The item
        // takes the category's name and costs 1000000 ten-thousandths, which is 100.00.
        c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, ?, ?)"),
                  {event, name, vendorRequired ? -1 : 0});
        const qint32 id = qint32(c.lastInsertId());
        worksheet(id, 0, 1, false, name, 1000000, 1);
        return id;
    }
    // A worksheet with one item (price in ten-thousandths).
    qint32 worksheet(qint32 categoryId, qint32 type, qint32 businessId, bool selected, const QString &item, qint64 price, qint64 qty)
    {
        // The assignment row comes first and its id is read at once, since the next insert, the
        // item, would replace it. The caller gets the worksheet's id, not the item's.
        c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected, Tax, Tip) "
                                 "VALUES (?, ?, ?, ?, 0, 0)"),
                  {categoryId, businessId, type, selected ? -1 : 0});
        const qint32 id = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty, Tax, Tip) VALUES (?, ?, ?, ?, 0, 0)"),
                  {id, item, price, qty});
        return id;
    }
};

// The program's own work on the data folder's database, as each command runs it.
struct ProgramDb
{
    // The order of the two members matters: c is bound to the connection inside db, and members
    // are initialized in the order they are declared.
    CDBConnection db;
    Connection &c = db.DBConnection();
};

// Drives the real dialog the way a user would: open the Cake budget worksheet, change the price of
// its one item, press the button and close. Each step that fails throws, so a run that saved
// nothing cannot pass for a finished action.
void saveTheWorksheetDialog(qint32 partyId, qint32 categoryId)
{
    frmQuote dialog;
    if (!dialog.Open(partyId, QStringLiteral("Cake"), categoryId, false, QStringLiteral("Budget"), 0))
        throw std::runtime_error("the worksheet did not open");
    QAbstractItemModel *items = dialog.findChild<QTableView *>(QStringLiteral("vsfItems"))->model();
    // The fixture stored this price as 100.00, so 175 is a real change and the save has something
    // to write and to post.
    if (!items->setData(items->index(0, QuoteItemsModel::UnitPrice), QStringLiteral("175"), Qt::EditRole))
        throw std::runtime_error("the price was refused");
    dialog.findChild<QPushButton *>(QStringLiteral("cmdButtons(2)"))->click();
    if (!dialog.Close())
        throw std::runtime_error("the worksheet was not saved");
}

// Builds the grid afresh for each run: three people with first and last names, of whom Noa and Gil
// have a partner and Dan has none. The import thus meets both a filled and an empty partner cell.
NameImportGrid killImportGrid()
{
    NameImportGrid grid;
    grid.load({{QStringLiteral("Noa"), QStringLiteral("Levi"), QStringLiteral("Eli")},
               {QStringLiteral("Dan"), QStringLiteral("Mor"), QString()},
               {QStringLiteral("Gil"), QStringLiteral("Oren"), QStringLiteral("Tal")}});
    const QStringList mapping{QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Significant Other First Name")};
    // Grid columns for the data start at 1, so mapping entry 0, the first name, goes into column 1
    // and the partner's name into column 3.
    for (int column = 0; column < mapping.size(); ++column)
        grid.setText(NameImportGrid::mappingRow, column + 1, mapping.at(column));
    return grid;
}

// The action that writes the backup and the check that looks for it both take the path from here,
// so they cannot disagree about the file.
QString backupFileIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("KelvoraDB.bak"));
}

// A backup, when there is one, is a sound and complete copy of the live database.
QString checkBackup(const QString &folder)
{
    const QString backup = backupFileIn(folder);
    // No file is a valid outcome, since the kill may have come before the backup existed. An empty
    // string means that nothing is wrong.
    if (!QFile::exists(backup))
        return QString();
    // Soundness is looked at before the contents, so a damaged file is reported with its own
    // problems and not just as a difference.
    const KillPoints::Inspection copy = KillPoints::inspect(backup);
    if (!copy.problems.isEmpty())
        return QStringLiteral("the backup: ") + copy.problems.join(QStringLiteral("; "));
    // The comparison is with the live database in the same folder, as the run left it, and not
    // with the fixture's original.
    if (copy.contents != KillPoints::inspect(QDir(folder).filePath(QString::fromLatin1(CDBConnection::databaseFileName))).contents)
        return QStringLiteral("the backup is not a copy of the database");
    return QString();
}

// A copy of the fixture with one more event, as a backup to restore.
QString makeRestoreSource(const QString &fixtureDatabase, const QString &folder)
{
    const QString source = QDir(folder).filePath(QStringLiteral("restore-source.bak"));
    // QFile::copy does not overwrite, so a source left from before has to go first or the copy
    // would fail.
    QFile::remove(source);
    QFile::copy(fixtureDatabase, source);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(source).constData(), &db);
    // The extra event makes the backup differ from the database it will replace. Without it the
    // states before and after the restore would be equal, and the test could not tell a restore
    // from none.
    sqlite3_exec(db, "INSERT INTO Parties (EventTypeID, PartyName) VALUES (13, 'Restored Picnic')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return source;
}

using MakeAction = std::function<KillPoints::Action(KillFixture &, const QString &work)>;

// One row of the test. make runs in the test itself, before the kill test starts, so whatever it
// changes in the fixture's database becomes the starting state. Only the function it returns
// inside the Action is the work that gets killed.
struct KillCase
{
    const char *name;
    MakeAction make;
};

// The list is built once and handed out by reference. The data function and the test both use
// positions in it, so an index names the same case in both.
const QList<KillCase> &killCases()
{
    static const QList<KillCase> cases = {
        {"worksheet dialog saved and posted",
         [](KillFixture &f, const QString &) {
             // The ids are copied into the action, and the work opens the database for itself
             // instead of using the fixture's connection, because it has to act on the copy. The
             // second, empty part is the extra check, which only the backup case fills.
             return KillPoints::Action{[party = f.event, cake = f.cake] { saveTheWorksheetDialog(party, cake); }, {}};
         }},
        {"contract vendor chosen",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[quote = f.flowersPetal, flowers = f.flowers] {
                                           // Flowers has Bloom selected and Petal not, so choosing
                                           // Petal's quote has to move the selection and with it
                                           // the category's amounts.
                                           ProgramDb p;
                                           VendorsStore::setContractVendor(p.c, quote, flowers);
                                       },
                                       {}};
         }},
        {"contract vendor's quote deleted",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[quote = f.flowersBloom] {
                                           // This is the selected quote, the harder case: Flowers
                                           // loses its contract vendor and not merely an
                                           // alternative.
                                           ProgramDb p;
                                           VendorsStore::deleteVendor(p.c, quote);
                                       },
                                       {}};
         }},
        {"business deleted",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[bloom = f.bloom] {
                                           // Bloom is the contract vendor of Flowers and of Music,
                                           // so the deletion reaches the worksheets and totals of
                                           // two categories.
                                           ProgramDb p;
                                           BusinessesStore::deleteBusiness(p.c, bloom);
                                       },
                                       {}};
         }},
        {"event given a new date",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[event = f.event] {
                                           ProgramDb p;
                                           // The name stays the same and only date and time
                                           // change: from March 6 at 10:00 to April 10 at 11:00,
                                           // which is 35 days later.
                                           const QString name = QStringLiteral("Ari's Bar Mitzvah");
                                           // the user answered Yes: recalculate the task list
                                           EventEditing::giveDate(p.c, event, 1, name, {name, QDate(2027, 4, 10), QTime(11, 0)}, true,
                                                                  Module1::TaskListsAnswer::Yes);
                                       },
                                       {}};
         }},
        {"new event seeded",
         [](KillFixture &, const QString &) {
             return KillPoints::Action{[] {
                                           ProgramDb p;
                                           EventSeeding::NewEvent event;
                                           // The business ids 1 and 2 are the same ones the
                                           // fixture's budget and actual-costs worksheets use.
                                           event.eventTypeId = 1;
                                           event.name = QStringLiteral("Second Simcha");
                                           event.budgetBusinessId = 1;
                                           event.actualBusinessId = 2;
                                           EventSeeding::seed(p.c, event);
                                       },
                                       {}};
         }},
        {"Invite all",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[event = f.event] {
                                           ProgramDb p;
                                           // The households are read inside the action, from the
                                           // copy being worked on. Of the people the fixture adds,
                                           // Tom Baker is the one not yet invited.
                                           auto rows = InvitationStore::households(p.c, event, InvitationStore::allCategories());
                                           InvitationStore::InviteAll(p.c, event, rows);
                                       },
                                       {}};
         }},
        {"Un-invite all",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[event = f.event] {
                                           ProgramDb p;
                                           auto rows = InvitationStore::households(p.c, event, InvitationStore::allCategories());
                                           InvitationStore::UnInviteAll(p.c, event, rows);
                                       },
                                       {}};
         }},
        {"seating plan saved",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[event = f.event] {
                                           ProgramDb p;
                                           CGuests guests;
                                           CTables tables;
                                           guests.Load(p.c, event);
                                           tables.Load(p.c, event);
                                           tables.Add(2, QStringLiteral("Family"), 6);
                                           int seat = 0;
                                           // Each loaded guest goes to the new table, with seats
                                           // counted from 1. David's old place at table 1 is
                                           // overwritten, so the save has to write a new table, a
                                           // changed seat and a first seat.
                                           for (CGuest *guest : guests) {
                                               guest->TableID = 2;
                                               guest->Seat = ++seat;
                                           }
                                           saveSeating(p.c, event, tables, guests);
                                       },
                                       {}};
         }},
        {"event deleted",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[event = f.event] {
                                           // The event has tasks, invitees, a table, worksheets
                                           // and a stationery document by now, so its rows lie in
                                           // many tables.
                                           ProgramDb p;
                                           EventEditing::deleteEvent(p.c, event);
                                       },
                                       {}};
         }},
        {"stationery names merged",
         [](KillFixture &f, const QString &) {
             return KillPoints::Action{[event = f.event, stationery = f.stationery, context = &f.context] {
                                           // No ProgramDb here: the call takes no connection, only
                                           // the context, which is passed as a pointer and stays
                                           // valid because the fixture outlives the kill test.
                                           CZefFunctions(*context).GetMergeNames(event, stationery, NameOwner::Stationery, ListKind::Events);
                                       },
                                       {}};
         }},
        {"household texts rebuilt on leaving it",
         [](KillFixture &f, const QString &) {
             // The family screen has just stored the Adlers' new last name; their label and names
             // still read Adler.
             const qint32 adlers = f.c.scalar(QStringLiteral("SELECT GroupID FROM GuestNames WHERE GuestID = ?"), {f.david}).toInt();
             // This runs while the case is being made, so the new last name is already part of the
             // state "as it was". It applies to the whole household, including the child without a
             // name.
             f.c.execute(QStringLiteral("UPDATE GuestNames SET GLName = 'Adler-Cohen' WHERE GroupID = ?"), {adlers});
             const NameConfiguration labels{f.context.GroupLabelConfig(), f.context.GroupSeparator(), f.context.GroupShowChildNameAs()};
             return KillPoints::Action{[adlers, labels, context = &f.context] {
                                           ProgramDb p;
                                           CZefFunctions(*context).UpdateHouseholdTexts(adlers, labels, true, true, p.c);
                                       },
                                       {}};
         }},
        {"names imported",
         [](KillFixture &, const QString &) {
             return KillPoints::Action{[] {
                                           // An import that writes nothing would leave the data as
                                           // it was and look like a valid outcome, so it is turned
                                           // into an error.
                                           if (!NameImport::importGrid(killImportGrid(), false, false).written)
                                               throw std::runtime_error("nothing was imported");
                                       },
                                       {}};
         }},
        {"data of an earlier version brought up to date",
         [](KillFixture &f, const QString &) {
             // As the earlier version left it: no data version, amounts a cent off what the roll-up posts.
             f.c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = Budget + 100, Actual = Actual - 100"));
             // The version lives in SQLite's user_version, which is 0 in a database where nobody
             // has set it.
             f.c.execute(QStringLiteral("PRAGMA user_version = 0"));
             return KillPoints::Action{[] {
                                           ProgramDb p;
                                           DataVersion::bringUpToDate(p.c);
                                           // The version is read back so that an update that
                                           // quietly did nothing fails instead of counting as
                                           // complete.
                                           if (DataVersion::of(p.c) != Schema::dataVersion)
                                               throw std::runtime_error("the data version was not written");
                                       },
                                       {}};
         }},
        {"backup written",
         [](KillFixture &, const QString &) {
             // The folder is asked for when the action runs, not when it is made, so the backup
             // lands beside the copy in use. The database itself does not show whether the backup
             // is whole, hence checkBackup.
             return KillPoints::Action{[] { BackupRestore::writeBackup(backupFileIn(CDBConnection::dataFolder())); }, checkBackup};
         }},
        {"backup restored",
         [](KillFixture &f, const QString &work) {
             // The source is made once, in a side folder away from the database copies, and each
             // run restores from that same file.
             const QString source = makeRestoreSource(f.fixture.databasePath(), work);
             return KillPoints::Action{[source] { BackupRestore::restoreFrom(source); }, {}};
         }},
    };
    return cases;
}

// A disk with room for everything until fill(); it watches the database and its journal.
struct RoomyDisk : FullDisk
{
    // Both tests declare the disk before the fixture, so it exists when the database is opened and
    // is destroyed only after the fixture is gone.
    RoomyDisk() : FullDisk(QString::fromLatin1(CDBConnection::databaseFileName), std::numeric_limits<qint64>::max()) {}
};

// What the user sees, read from the grid's model. storedMenuItems() below reads the same list from
// the database, so the two can be held against the same expected texts.
QStringList shownMenuItems(const QAbstractItemModel &model)
{
    QStringList items;
    for (int row = 0; row < model.rowCount(); ++row)
        items << model.index(row, MenuItemsModel::MenuItem).data().toString();
    return items;
}

QStringList storedMenuItems(Connection &c, qint32 partyId)
{
    QStringList items;
    for (const MenuEditing::Item &item : MenuEditing::items(c, partyId))
        items << item.text;
    return items;
}

// The messages shown: exactly one says that the changes were not saved and why, and none speaks
// of a transaction left open. Returns what is wrong.
QString fullDiskMessagesWrong(const QStringList &texts)
{
    // The filter matches part of a text, and the count must be exactly one: silence and telling it
    // twice are both wrong.
    const QStringList notSaved = texts.filter(QStringLiteral("Your changes were not saved."));
    if (notSaved.size() != 1 || !notSaved.first().contains(QStringLiteral("The disk is full.")))
        return QStringLiteral("not told once that the changes were lost: ") + texts.join(QStringLiteral(" / "));
    if (!texts.filter(QStringLiteral("transaction"), Qt::CaseInsensitive).isEmpty())
        return QStringLiteral("told of a transaction: ") + texts.join(QStringLiteral(" / "));
    return QString();
}

// The class is declared in a .cpp file, so its Q_OBJECT code comes from the .moc file included at
// the very end.
class KillPointsTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeOrNothing_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < killCases().size(); ++i)
            QTest::newRow(killCases().at(i).name) << i;
    }
    void wholeOrNothing()
    {
        QFETCH(int, index);
        // Each case gets a fresh fixture, so none sees the changes of another. The side folder
        // must live until killTest() returns, since the restore case keeps its source there.
        KillFixture f;
        QTemporaryDir side;
        const KillPoints::Action action = killCases().at(index).make(f, side.path());
        const QStringList failures = KillPoints::killTest(f.fixture.databasePath(), action);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // The disk fills up during the menu editor: the edit that met it and those before it are gone
    // (one message says so, and the grid shows what is stored), but the dialog's transaction goes
    // on once the disk has room: Cancel leaves the data as before the dialog, OK stores what the
    // grid shows.
    void fullDiskInADialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }
    void fullDiskInADialog()
    {
        QFETCH(bool, ok);
        RoomyDisk disk;
        KillFixture f;
        // Enough items that the first and the last lie on different pages of the file.
        QStringList items;
        // Each text has 54 characters, so 150 of them make 8100 bytes, more than one page of
        // SQLite's usual 4096. Padding the number to three digits keeps the order by text equal to
        // the order of insertion.
        for (int i = 1; i <= 150; ++i) {
            items << QStringLiteral("Course %1 of the festive dinner, served at the tables").arg(i, 3, 10, QLatin1Char('0'));
            f.c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, ?, 0)"),
                        {f.event, items.last()});
        }
        // Taken after the items are stored and before the dialog opens, so this is exactly what
        // Cancel has to bring back.
        const QMap<QString, QByteArray> before = KillPoints::inspect(f.fixture.databasePath()).contents;

        frmMenu dialog;
        QVERIFY(dialog.load(QStringLiteral("Ari's Bar Mitzvah"), f.event, f.c));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        editorsSettle();
        auto *grid = eventsControl<EventGridView>(dialog, QStringLiteral("vsfMenu"));
        const QAbstractItemModel &shown = *grid->model();
        // This edit succeeds while there is room. It is there to be lost: items is deliberately
        // not updated for it.
        editorsType(grid, shown.index(0, MenuItemsModel::MenuItem), QStringLiteral("Salmon"));
        // The disk must fill only after the first edit and before the last row's, so that the
        // failing edit has an earlier one in the same dialog to take with it.
        disk.fill();
        editorsType(grid, shown.index(int(items.size()) - 1, MenuItemsModel::MenuItem), QStringLiteral("Steak"));
        // Shows that a write really was turned down. Without this the test could pass with no full
        // disk ever met.
        QVERIFY(disk.refused());
        editorsSettle();
        // The list still holds the original texts, so both Salmon and Steak must have vanished
        // from the grid.
        QCOMPARE(shownMenuItems(shown), items);
        disk.makeRoom();
        // An edit after the failure has to work as usual. From here on items differs from the
        // stored start in this one row.
        editorsType(grid, shown.index(1, MenuItemsModel::MenuItem), QStringLiteral("Latkes"));
        items[1] = QStringLiteral("Latkes");
        QCOMPARE(shownMenuItems(shown), items);

        // The answer is queued before the click because the question is asked while the click is
        // being handled.
        f.prompts.answers = {Prompts::Answer::Yes}; // Cancel: lose the changes
        QTest::mouseClick(editorsButton(dialog, ok ? 2 : 3), Qt::LeftButton);
        editorsSettle();
        QVERIFY(!dialog.isVisible());
        // Whichever button was pressed, the dialog must have ended its transaction on the shared
        // connection.
        QCOMPARE(f.c.transactionDepth(), 0);
        if (ok)
            QCOMPARE(storedMenuItems(f.c, f.event), items);
        else
            QVERIFY(KillPoints::inspect(f.fixture.databasePath()).contents == before);
        // The messages are judged only now, so one shown while the dialog closes counts as well.
        const QString wrong = fullDiskMessagesWrong(f.prompts.texts());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A screen's save that meets a full disk (the gifts screen adding another gift) leaves the data
    // as it was and nothing open: another part of the program saves at once, and the same save
    // works once the disk has room.
    void fullDiskInAScreensSave()
    {
        RoomyDisk disk;
        KillFixture f;
        // Any existing group will do for the gift, and the lowest id gives the same choice each
        // time.
        const qint64 partyGroup = f.c.scalar(QStringLiteral("SELECT min(PartyGroupID) FROM PartyDetails")).toLongLong();
        const QMap<QString, QByteArray> before = KillPoints::inspect(f.fixture.databasePath()).contents;
        disk.fill();
        QStringList messages;
        try {
            GiftsStore::addOtherGift(f.c, partyGroup);
        } catch (const DbError &error) {
            // Collected as text so that the error can go through the same check as the messages of
            // the dialog.
            messages << error.description();
        }
        QVERIFY(disk.refused());
        disk.makeRoom();
        QCOMPARE(f.c.transactionDepth(), 0);
        QVERIFY(KillPoints::inspect(f.fixture.databasePath()).contents == before);
        try {
            ProgramDb other;
            // This is a second connection. A write transaction left open on f.c would hold
            // SQLite's lock and make this update fail, and the commit has to come before f.c
            // writes again for the same reason.
            Transaction transaction(other.c);
            other.c.execute(QStringLiteral("UPDATE Parties SET Notes = 'kept' WHERE PartyID = ?"), {f.event});
            transaction.commit();
            // The same call as the refused one. If this block fails, either a second message is
            // collected or the rows checked below are missing.
            GiftsStore::addOtherGift(f.c, partyGroup);
        } catch (const DbError &error) {
            messages << error.description();
        }
        const QString wrong = fullDiskMessagesWrong(messages);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The gift was attempted twice but must be there once: the refused attempt may leave
        // nothing behind.
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT count(*) FROM OtherGifts WHERE PartyGroupID = ?"), {partyGroup}).toInt(), 1);
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT Notes FROM Parties WHERE PartyID = ?"), {f.event}).toString(),
                 QStringLiteral("kept"));
    }

    // The layer counts and kills as it says: an even spread keeps the first and the last point.
    void spreadsTheKillPoints_data()
    {
        QTest::addColumn<int>("operations");
        QTest::addColumn<QList<int>>("points");
        QTest::newRow("short: every one") << 3 << QList<int>{1, 2, 3};
        // With at most four points over 100 operations the step is (100 - 1) / 3 = 33, which gives
        // 1, 34, 67 and 100. The row above has fewer operations than the limit, so each is a
        // point.
        QTest::newRow("long: an even spread") << 100 << QList<int>{1, 34, 67, 100};
    }
    void spreadsTheKillPoints()
    {
        QFETCH(int, operations);
        QFETCH(QList<int>, points);
        QCOMPARE(KillPoints::spread(operations, 4), points);
    }
};

} // namespace

// The test class is hidden in the unnamed namespace, so other source files get the test through
// this function. The object has no parent, which leaves its deletion to the caller.
QObject *createKillPointsTest()
{
    return new KillPointsTest;
}

#include "tst_killpoints.moc"
