/*
 * Checks the running program's context against a real database and settings store: ids found by
 * flag, label settings, stored values, the data folder and the format patterns that screens fall
 * back to. Tests build a TestDatabase first, then a CurrentContext, because the context reads the
 * store and database that the fixture puts in use. Changes are mostly made behind the context's
 * back, through run() or Settings, to tell kept values from those read anew. A second
 * CurrentContext in the same test stands for the next start of the program. The event picker is
 * tested here too, since its listing takes event type ids from the context.
 */
#include "app/model/currentcontext.h"
#include "app/model/eventpicker.h"
#include "app/formattedscreen.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/settings.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Opens its own connection to the database in use, so a TestDatabase must exist before the call.
// toInt() turns a NULL or non-numeric result into 0, which callers must tell apart from a real id.
qint32 scalarOf(const QString &sql)
{
    CDBConnection db;
    return db.DBConnection().scalar(sql).toInt();
}

// Writes through a separate short-lived connection, so the context under test is not told of the
// change.
void run(const QString &sql)
{
    CDBConnection db;
    db.DBConnection().execute(sql);
}

using LookUp = qint32 (CurrentContext::*)();

// A screen that reads the patterns it names from the running program while it holds none.
class FallingBackScreen : public FormattedScreen
{
public:
    // The patterns argument is a combination of the base class's pattern flags; 0 asks for no
    // fallback at all.
    explicit FallingBackScreen(int patterns) : FormattedScreen(QStringLiteral("frmFallingBack"))
    {
        fallBackToContext(patterns);
    }
    // These republish the base class's flags as plain ints, so that the data table can name them
    // without a screen object.
    static constexpr int date = DatePattern;
    static constexpr int gridTime = GridTimePattern;
    static constexpr int all = AllPatterns;
};

} // namespace

// Lets QTest store the member function pointer in a data column and QFETCH read it back. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(LookUp)

class ContextTest : public QObject
{
    Q_OBJECT
private slots:
    // An event picker lists the events of the tracking asked for (or the card lists), past ones
    // left out when asked, undated ones kept (first by date), in the order asked.
    void eventPickerEntries_data()
    {
        // Each row gives the filter settings and the names expected in exact order. The fixture's
        // own greeting card and family-and-friends parties appear in no row, so these expectations
        // also check that the picker leaves them out.
        QTest::addColumn<bool>("events");
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<int>("tracked");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("names");
        // By date: the undated event, then those 60 and 30 days ago, then the one 30 days ahead.
        // "Cards 2025" is missing because its type marks it as a card list.
        QTest::newRow("events by date") << true << false << int(EventPicker::Tracked::Any) << false
                                        << QStringList{"Undated", "Zoo Trip", "Gala", "Bar Mitzvah"};
        QTest::newRow("events by name") << true << false << int(EventPicker::Tracked::Any) << true
                                        << QStringList{"Bar Mitzvah", "Gala", "Undated", "Zoo Trip"};
        // With the limit at the fixture's present moment, Zoo Trip and Gala drop out. Undated has
        // no date to compare and stays.
        QTest::newRow("past hidden") << true << true << int(EventPicker::Tracked::Any) << false
                                     << QStringList{"Undated", "Bar Mitzvah"};
        QTest::newRow("tracking the budget") << true << false << int(EventPicker::Tracked::Budget) << false
                                             << QStringList{"Undated", "Gala"};
        QTest::newRow("tracking gifts") << true << false << int(EventPicker::Tracked::Gifts) << false << QStringList{"Bar Mitzvah"};
        // The card list is 400 days old and still appears, since this row does not hide the past.
        QTest::newRow("card lists") << false << false << int(EventPicker::Tracked::Any) << false << QStringList{"Cards 2025"};
    }
    void eventPickerEntries()
    {
        QFETCH(bool, events);
        QFETCH(bool, hidePast);
        QFETCH(int, tracked);
        QFETCH(bool, byName);
        QFETCH(QStringList, names);
        TestDatabase fixture;
        CurrentContext context;
        CDBConnection db;
        Connection &c = db.DBConnection();
        // Flags are stored as -1 for true, the value that the look-up queries in this class
        // compare with, not as 1.
        const auto add = [&c](qint32 type, const char *name, const QVariant &date, bool budget, bool gifts) {
            c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date], TrackBudget, TrackGifts) VALUES (?, ?, ?, ?, ?)"),
                      {type, QLatin1String(name), date, budget ? -1 : 0, gifts ? -1 : 0});
        };
        // Dates are counted from the fixture's clock, so which events are past does not depend on
        // the day the test runs.
        const QDateTime now = fixture.clock().now();
        add(1, "Bar Mitzvah", now.addDays(30), false, true);
        add(9, "Gala", now.addDays(-30), true, false);
        add(13, "Zoo Trip", now.addDays(-60), false, false);
        // An invalid QVariant leaves the event without a date, and its budget flag puts it in the
        // budget row's list as well.
        add(9, "Undated", QVariant(), true, false);
        add(context.HolidayCardEventTypeID(), "Cards 2025", now.addDays(-400), false, false);
        EventPicker::Listing listing;
        listing.events = events;
        listing.holidayCardType = context.HolidayCardEventTypeID();
        listing.familyAndFriendsType = context.FamilyAndFriendsEventTypeID();
        listing.greetingCardType = context.GreetingCardEventTypeID();
        // Without hidePast the listing keeps its default start, which sets no lower limit on the
        // dates.
        if (hidePast)
            listing.from = now;
        listing.tracked = EventPicker::Tracked(tracked);
        listing.byName = byName;
        QStringList listed;
        const Recordset rows = EventPicker::entries(c, listing);
        // Names are collected in row order and compared as a list, so a wrong sort fails just as a
        // missing event does.
        for (int row = 0; row < rows.recordCount(); ++row)
            listed << rows.at(row, QStringLiteral("PartyName")).toString();
        QCOMPARE(listed, names);
    }

    void lookUps_data()
    {
        // Each row pairs a getter with a query that finds the same id independently and a
        // statement that clears the flag the getter searches by.
        QTest::addColumn<LookUp>("lookUp");
        QTest::addColumn<QString>("expectedSql");
        QTest::addColumn<QString>("unflagSql");
        QTest::newRow("BudgetBusinessID") << &CurrentContext::BudgetBusinessID
                                          << "SELECT BusinessID FROM Businesses WHERE IsBudget = -1"
                                          << "UPDATE Businesses SET IsBudget = 0";
        QTest::newRow("ActualBusinessID") << &CurrentContext::ActualBusinessID
                                          << "SELECT BusinessID FROM Businesses WHERE IsActual = -1"
                                          << "UPDATE Businesses SET IsActual = 0";
        QTest::newRow("GreetingCardEventTypeID")
            << &CurrentContext::GreetingCardEventTypeID
            << "SELECT EventTypeID FROM EventTypes WHERE IsGreetingCard = -1"
            << "UPDATE EventTypes SET IsGreetingCard = 0";
        QTest::newRow("HolidayCardEventTypeID") << &CurrentContext::HolidayCardEventTypeID
                                                << "SELECT EventTypeID FROM EventTypes WHERE IsHolidayCard = -1"
                                                << "UPDATE EventTypes SET IsHolidayCard = 0";
        QTest::newRow("FamilyAndFriendsEventTypeID")
            << &CurrentContext::FamilyAndFriendsEventTypeID
            << "SELECT EventTypeID FROM EventTypes WHERE IsFamilyAndFriends = -1"
            << "UPDATE EventTypes SET IsFamilyAndFriends = 0";
        // The flag belongs to the event type, not to the party. Clearing it leaves the party row
        // in place, yet the party can no longer be found.
        QTest::newRow("GreetingCardPartyID")
            << &CurrentContext::GreetingCardPartyID
            << "SELECT PartyID FROM Parties p JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
               "WHERE t.IsGreetingCard = -1"
            << "UPDATE EventTypes SET IsGreetingCard = 0";
        QTest::newRow("FamilyAndFriendsPartyID")
            << &CurrentContext::FamilyAndFriendsPartyID
            << "SELECT PartyID FROM Parties p JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
               "WHERE t.IsFamilyAndFriends = -1"
            << "UPDATE EventTypes SET IsFamilyAndFriends = 0";
    }

    // Found by flag, then kept: a later change of the row does not change the id until the next
    // start. A flag that no row carries gives 0 and is looked for again at every request.
    void lookUps()
    {
        QFETCH(LookUp, lookUp);
        QFETCH(QString, expectedSql);
        QFETCH(QString, unflagSql);
        TestDatabase fixture;
        const qint32 expected = scalarOf(expectedSql);
        // Guards the test itself: if the fixture had no flagged row, both sides would be 0 and the
        // comparison below would prove nothing.
        QVERIFY(expected != 0);
        {
            CurrentContext context;
            QCOMPARE((context.*lookUp)(), expected);
            // From here on no row carries the flag, so the next call can return the id only if the
            // context kept it.
            run(unflagSql);
            QCOMPARE((context.*lookUp)(), expected);
        }
        // A new context has nothing kept, so it searches the changed database and finds no flagged
        // row.
        CurrentContext nextStart;
        QCOMPARE((nextStart.*lookUp)(), 0);
        QCOMPARE((nextStart.*lookUp)(), 0);
    }

    void missingRowIsLookedForAgain()
    {
        TestDatabase fixture;
        // The id has to be read before the flag is cleared, because this query finds nothing
        // afterwards.
        const qint32 budget = scalarOf(QStringLiteral("SELECT BusinessID FROM Businesses WHERE IsBudget = -1"));
        run(QStringLiteral("UPDATE Businesses SET IsBudget = 0"));
        CurrentContext context;
        QCOMPARE(context.BudgetBusinessID(), 0);
        run(QStringLiteral("UPDATE Businesses SET IsBudget = -1 WHERE BusinessID = %1").arg(budget));
        // The same context object answered 0 a moment ago, so this fails if a 0 is ever kept like
        // a found id.
        QCOMPARE(context.BudgetBusinessID(), budget);
    }

    void eventTypeOfAParty()
    {
        TestDatabase fixture;
        CurrentContext context;
        const qint32 party = context.FamilyAndFriendsPartyID();
        QCOMPARE(context.GetEventTypeIDForPartyID(party), context.FamilyAndFriendsEventTypeID());
        // Unlike the look-ups by flag, which answer 0 when nothing matches, asking for the type of
        // an unknown party throws.
        QVERIFY_THROWS_EXCEPTION(DbError, context.GetEventTypeIDForPartyID(987654));
    }

    // Read from DBInfo at every request, so changes show at once; no row is an error.
    void householdLabelSettings()
    {
        TestDatabase fixture;
        CurrentContext context;
        // The values a fresh fixture holds. Reading them first matters: a context that kept them
        // would fail after the update below.
        QCOMPARE(context.GroupLabelConfig(), 98804);
        QCOMPARE(context.GroupSeparator(), QStringLiteral("and"));
        QCOMPARE(context.GroupShowChildNameAs(), QStringLiteral("Family"));
        run(QStringLiteral("UPDATE DBInfo SET LabelConfig = 501, Separator = '&', ShowChildNamesAs = 'Kids'"));
        QCOMPARE(context.GroupLabelConfig(), 501);
        QCOMPARE(context.GroupSeparator(), QStringLiteral("&"));
        QCOMPARE(context.GroupShowChildNameAs(), QStringLiteral("Kids"));
        run(QStringLiteral("DELETE FROM DBInfo"));
        QVERIFY_THROWS_EXCEPTION(DbError, context.GroupLabelConfig());
        QVERIFY_THROWS_EXCEPTION(DbError, context.GroupSeparator());
        QVERIFY_THROWS_EXCEPTION(DbError, context.GroupShowChildNameAs());
    }

    void storedValues()
    {
        TestDatabase fixture;
        CurrentContext context;
        QCOMPARE(context.EventID(), 0);
        QCOMPARE(context.EventTypeEnum(), 0);
        context.setEventTypeID(4);
        context.setCurrentParty(QStringLiteral("Sam's Bar Mitzvah"));
        context.setEventID(17);
        QCOMPARE(context.EventID(), 17);
        QCOMPARE(context.CurrentParty(), QStringLiteral("Sam's Bar Mitzvah"));
        QCOMPARE(context.EventTypeID(), 4);
        // Set to something other than Events first, so that the reset by initialiseAtLoad is
        // visible.
        context.setEventTypeEnum(ListKind::HolidayCards);
        // The folder ends in a slash here, and the help file path below must not contain a doubled
        // one.
        context.initialiseAtLoad(QStringLiteral("/opt/kelvora/"));
        QCOMPARE(context.EventTypeEnum(), qint32(ListKind::Events));
        QCOMPARE(context.DBName(), QStringLiteral("KelvoraDB.MDB"));
        QCOMPARE(context.HelpFileName(), QStringLiteral("/opt/kelvora/Kelvora.chm"));
        // Loading resets the list kind but leaves the chosen event alone.
        QCOMPARE(context.EventID(), 17);
    }

    void appDataPath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QString() << "";
        QTest::newRow("trailing slash") << "/srv/Plans/" << "/srv/Plans";
        QTest::newRow("trailing backslash") << "D:\\Plans\\" << "D:\\Plans";
        // In memory this is D:\Plans followed by two backslashes. Only one separator is removed,
        // so the result still ends in a backslash.
        QTest::newRow("two trailing backslashes lose one") << "D:\\Plans\\\\" << "D:\\Plans\\";
        QTest::newRow("no trailing separator") << "/srv/Plans" << "/srv/Plans";
    }
    void appDataPath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TestDatabase fixture;
        Settings::setText(Settings::Keys::dataPath, stored);
        CurrentContext context;
        QCOMPARE(context.AppDataPath(), expected);
        // The second reading must not trim again: in the row with two backslashes that would
        // shorten the path to D:\Plans.
        QCOMPARE(context.AppDataPath(), expected);
    }

    // While the folder is empty the store is read again; a written folder keeps its separator.
    void appDataPathRereadAndWritten()
    {
        TestDatabase fixture;
        Settings::setText(Settings::Keys::dataPath, QString());
        CurrentContext context;
        QCOMPARE(context.AppDataPath(), QString());
        // The same context picks this up because its folder was still empty. The added slash shows
        // that a value read late is trimmed as well.
        Settings::setText(Settings::Keys::dataPath, fixture.folder() + QLatin1Char('/'));
        QCOMPARE(context.AppDataPath(), fixture.folder());
        context.setAppDataPath(QStringLiteral("D:\\Plans\\"));
        QCOMPARE(context.AppDataPath(), QStringLiteral("D:\\Plans\\"));
        // The setter also writes the store, separator included. Trimming belongs to reading the
        // store, so a new context would return this value as D:\Plans.
        QCOMPARE(Settings::text(Settings::Keys::dataPath, QString()), QStringLiteral("D:\\Plans\\"));
    }

    // Every connection opens the file in the context's folder; the path uses the file's own name,
    // whatever the case of DBName.
    void connectionsFollowTheDataFolder()
    {
        // The order of these two matters: the fixture built last provides the settings store, so
        // the context starts in its folder and other is merely the folder to move to.
        TestDatabase other;
        TestDatabase fixture; // the settings store in use is this one's
        CurrentContext context;
        context.initialiseAtLoad(QStringLiteral("/opt/kelvora"));
        QVERIFY(QFileInfo(context.databaseFilePath()).isFile());
        QCOMPARE(CDBConnection::databasePath(), fixture.databasePath());
        context.setAppDataPath(other.folder() + QLatin1Char('/'));
        // The static path follows the context at once, although no context is passed to it, and
        // the trailing slash given above leaves no doubled separator.
        QCOMPARE(CDBConnection::databasePath(), other.databasePath());
        QCOMPARE(context.databaseFilePath(), other.databasePath());
        // Opened after the change of folder, to show that a real connection goes where
        // databasePath() points.
        CDBConnection db;
        QCOMPARE(db.DBConnection().connectionString(), other.databasePath());
    }

    // A screen's own pattern always wins; an unset one is the running program's only where the
    // screen falls back to it, else it stays empty.
    void screenPatternsFallBack_data()
    {
        // A null ownDate means that the screen sets no pattern of its own. The time and grid time
        // patterns differ in text, so mixing them up would show.
        QTest::addColumn<int>("fallback");
        QTest::addColumn<QString>("ownDate");
        QTest::addColumn<QStringList>("expected"); // date, time, grid time
        QTest::newRow("none, nothing set") << 0 << QString() << QStringList{"", "", ""};
        QTest::newRow("all, nothing set") << FallingBackScreen::all << QString()
                                          << QStringList{"MM/dd/yyyy", "h:nn AP", "h:mm AMPM"};
        QTest::newRow("all, own date") << FallingBackScreen::all << "dd.MM.yyyy"
                                       << QStringList{"dd.MM.yyyy", "h:nn AP", "h:mm AMPM"};
        QTest::newRow("grid time only") << FallingBackScreen::gridTime << QString() << QStringList{"", "", "h:mm AMPM"};
        // The screen's own date wins although it may fall back for dates, and the other two stay
        // empty because their flags are not given.
        QTest::newRow("date only, own date") << FallingBackScreen::date << "yyyy-MM-dd" << QStringList{"yyyy-MM-dd", "", ""};
    }
    void screenPatternsFallBack()
    {
        QFETCH(int, fallback);
        QFETCH(QString, ownDate);
        QFETCH(QStringList, expected);
        TestDatabase fixture;
        CurrentContext context;
        // The patterns are set before the screen exists, and the context stays alive while the
        // screen's properties are read.
        context.setFormats({QStringLiteral("MM/dd/yyyy"), QStringLiteral("h:nn AP"), QStringLiteral("h:mm AMPM")});
        FallingBackScreen screen(fallback);
        // Tests for null rather than setting an empty text, so that the property is left untouched
        // in the rows without a date of their own.
        if (!ownDate.isNull())
            screen.setProperty("DateFormat", ownDate);
        // The outer parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several QCOMPARE arguments.
        QCOMPARE((QStringList{screen.property("DateFormat").toString(), screen.property("TimeFormat").toString(),
                              screen.property("GridTimeFormat").toString()}),
                 expected);
    }
};

// Lets code outside this source file create the test, whose class is defined only here. The object
// has no parent, so the caller must delete it.
QObject *createContextTest()
{
    return new ContextTest;
}

#include "tst_context.moc"
