// The events screen's print band: which lists it offers, and what each print command hands the
// report it gets through the report maker.

#include "screenfixture.h"

#include "report_ui/frmpreview.h"
#include "report_ui/model/reportmaker.h"
#include "support/recordingreport.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

using EventPrintingLog = QList<QPair<QString, QVariant>>;

// The screen fixture with the report maker recording what it is asked for.
struct PrintingDb : ScreenDb
{
    // The maker installed below and the reports it hands out both append here, so one list holds
    // the request and the property settings in the order they happened. The reports keep a pointer
    // to it, so it has to outlive them.
    EventPrintingLog log;
    // Object names of the previews that print() closed, oldest first. An empty list means no
    // preview was found.
    QStringList previews;
    // Read at the moment a report is requested, not when the maker is installed, so a test can
    // clear it after building the fixture.
    bool giveReports = true;

    // The installed maker captures this object's address, so the fixture must stay where it was
    // built for as long as the maker is in place.
    PrintingDb()
    {
        ReportMaker::install([this](const QString &name) -> std::unique_ptr<IReportObject> {
            // Logged before the refusal below, so a request that gets no report still leaves its
            // entry.
            log.append({QStringLiteral("report"), name});
            if (!giveReports)
                return nullptr;
            return std::make_unique<RecordingReport>(&log, name);
        });
    }
    // Replaces the maker with an empty one, because the lambda would otherwise keep pointing at a
    // destroyed fixture when a later test asks for a report.
    ~PrintingDb() { ReportMaker::install({}); }

    // Opens the print band the way the window does, then reads the state of its actions, in band
    // order. A visible but disabled tool adds a second entry, for example "btnRoles" followed by
    // "disabled btnRoles", so an exact comparison with a plain list of names fails on it.
    QStringList shownTools()
    {
        // Has to come before the loop: the tools are read as they stand after the band's open
        // handler has run.
        window->abrMDI_BandOpen(QStringLiteral("subBandPrint"));
        QStringList shown;
        for (QAction *tool : window->band(QStringLiteral("subBandPrint"))->actions()) {
            if (tool->isVisible())
                shown << tool->objectName();
            if (tool->isVisible() && !tool->isEnabled()) // a hidden action reads as disabled
                shown << QStringLiteral("disabled ") + tool->objectName();
        }
        return shown;
    }
    // Clicks the band's tool; the preview that opens is closed and its title recorded.
    void print(const char *tool)
    {
        // Queued before the click because a modal preview blocks the click until it is closed. The
        // timer then fires inside the preview's own event loop. If the active modal widget is
        // something else, or there is none, the cast gives null and nothing is recorded.
        QTimer::singleShot(0, [this] {
            if (auto *preview = qobject_cast<frmPreview *>(QApplication::activeModalWidget())) {
                previews << preview->objectName();
                // Ends the modal loop, which lets the tool click below return to the test.
                preview->reject();
            }
        });
        window->abrMDI_ToolClick(QLatin1String(tool));
    }
};

} // namespace

// Each test builds its own PrintingDb, so the database, the log and the installed maker start
// afresh for every data row.
class EventPrintingTest : public QObject
{
    Q_OBJECT
private slots:
    // The type column is an event type ID, and flags is the SET part of an UPDATE on Parties,
    // empty when the row stays as created. The shown lists are in band order, since they are
    // compared exactly.
    void bandOffersTheEventsLists_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("shown");
        const QStringList always{"btnEventJournal", "btnEventNotes"};
        QTest::newRow("other event without lists") << 13 << "" << always;
        // Type 1 brings btnAliyot with no flag set, while the other optional lists each depend on
        // a column of the event's own row.
        QTest::newRow("bar mitzvah without lists") << 1 << "" << always + QStringList{"btnAliyot"};
        QTest::newRow("bar mitzvah with every list")
            << 1 << "CandleLighting = -1, TrackVolFood = -1, TrackHonors = -1"
            << always + QStringList{"btnAliyot", "btnCandleLighting", "btnFoodVolunteers", "btnRoles"};
        QTest::newRow("wedding with roles") << 9 << "TrackHonors = -1" << always + QStringList{"btnRoles"};
        QTest::newRow("other event with food") << 13 << "TrackVolFood = -1" << always + QStringList{"btnFoodVolunteers"};
    }
    void bandOffersTheEventsLists()
    {
        QFETCH(int, type);
        QFETCH(QString, flags);
        QFETCH(QStringList, shown);
        PrintingDb f;
        const qint32 partyId = f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1), type);
        // Column names cannot be bound as parameters, so the fragment is pasted into the
        // statement. It is skipped when empty, because "SET WHERE" would be a syntax error.
        if (!flags.isEmpty())
            f.c.execute(QStringLiteral("UPDATE Parties SET %1 WHERE PartyID = ?").arg(flags), {partyId});
        // Opened after the update so that the screen starts from the flags already stored.
        f.open();
        QCOMPARE(f.shownTools(), shown);
    }

    // Here the flag changes while the screen is open. Each shownTools() call opens the band again,
    // so the second one shows whether the tick is taken into account without reopening the screen.
    void tickingFoodVolunteersOffersItsList()
    {
        PrintingDb f;
        f.event(QStringLiteral("Picnic"), QDate(2027, 6, 1));
        frmEvents &s = f.open();
        QVERIFY(!f.shownTools().contains(QStringLiteral("btnFoodVolunteers")));
        eventsControl<QCheckBox>(s, "chkTrackVolFood")->click();
        QVERIFY(f.shownTools().contains(QStringLiteral("btnFoodVolunteers")));
    }

    // Queries are compared as exact text, spaces included. The event ID never appears in them: the
    // question mark stays in the query and the ID travels separately as SQLParameters.
    void printCommandsConfigureTheirReports_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("queryProperty");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::newRow("journal") << "btnEventJournal" << "rptJournal" << "SQL"
                                 << "SELECT PartyID, EntryID, EntryDate, Subject, Entry FROM Journal WHERE Journal.PartyID = ? "
                                    "ORDER BY EntryDate"
                                 << "Event Journal";
        QTest::newRow("notes") << "btnEventNotes" << "rptEventNotes" << "SQL" << "SELECT Parties.Notes FROM Parties WHERE PartyID = ?"
                               << "Notes";
        // This report receives a bare condition under SQLWhere where the others receive a whole
        // SELECT under SQL. The leading space is part of the expected value.
        QTest::newRow("roles") << "btnRoles" << "Guests with Roles" << "SQLWhere" << " WHERE Invitees.PartyID = ?" << "Roles / Honors";
        QTest::newRow("candles") << "btnCandleLighting" << "CandleLighting" << "SQL"
                                 << "SELECT CandleLighting.PartyID, CandleLighting.CandleID, CandleLighting.CandleNo, GuestNames.GFName, "
                                    "Invitees.PhoneticSpelling, Invitees.Relationship, CandleLighting.Song, CandleLighting.CandleNotes "
                                    "FROM CandleLighting INNER JOIN Invitees ON CandleLighting.CandleID = Invitees.CandleID "
                                    "INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID "
                                    "INNER JOIN GroupIDs ON GroupIDs.GroupID = GuestNames.GroupID "
                                    "WHERE CandleLighting.PartyID = ? ORDER BY CandleLighting.CandleNo, CandleLighting.CandleID"
                                 << "Candle Lighting List";
        QTest::newRow("food volunteers") << "btnFoodVolunteers" << "rptFoodVolunteers" << "SQL"
                                         << "SELECT FoodItemID, PartyID, FoodVolunteers.GuestID, "
                                            "trim(GLName || ', ' || GFName || ' ' || GSuffix) AS GuestName, FoodItem, FoodQty, FoodNotes "
                                            "FROM FoodVolunteers INNER JOIN GuestNames ON FoodVolunteers.GuestID = GuestNames.GuestID "
                                            "WHERE PartyID = ? ORDER BY GLName COLLATE USERLOCALE, GFName COLLATE USERLOCALE, GSuffix COLLATE USERLOCALE"
                                         << "Food Volunteers";
        QTest::newRow("aliyot") << "btnAliyot" << "rptAliyot" << "SQL"
                                << "SELECT Aliyot.PartyID, Aliyot.AliyahID, Aliyot.AliyahNo, Aliyot.Aliyah, GuestNames.Sect, "
                                   "GuestNames.GFName, GuestNames.HebrewName, Aliyot.AliyahNote "
                                   "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                                   "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
                                   "INNER JOIN Aliyot ON Invitees.AliyahID = Aliyot.AliyahID WHERE Aliyot.PartyID = ? "
                                   "ORDER BY Aliyot.AliyahNo, Aliyot.AliyahID"
                                << "Aliyot";
    }
    // Runs one print command from a screen with an unsaved edit, then checks the saved field, the
    // full conversation with the report, and that one preview opened without any prompt.
    void printCommandsConfigureTheirReports()
    {
        QFETCH(QString, tool);
        QFETCH(QString, report);
        QFETCH(QString, queryProperty);
        QFETCH(QString, query);
        QFETCH(QString, title);
        PrintingDb f;
        // A second event with another ID and name. A command that took the wrong event would show
        // up in both SQLParameters and Criteria.
        f.event(QStringLiteral("Another Day"), QDate(2027, 1, 1), 1);
        const qint32 partyId = f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1), 1);
        // Together with type 1 this meets the conditions of every list, so each tool in the table
        // is one the band would offer.
        f.c.execute(QStringLiteral("UPDATE Parties SET CandleLighting = -1, TrackVolFood = -1, TrackHonors = -1 WHERE PartyID = ?"),
                    {partyId});
        frmEvents &s = f.open();
        // Brings the screen to Big Day explicitly, so the test does not depend on which of the two
        // events it opens on.
        frmEvents::DisplayEvent(partyId);
        eventsControl<QLineEdit>(s, "txtPInfo(0)")->setFocus(); // a field in edit is saved first
        eventsControl<QLineEdit>(s, "txtPInfo(0)")->setText(QStringLiteral("The Levys"));
        f.print(tool.toLatin1().constData());
        // Nothing in the test saves the field itself, so the new text can reach the table only
        // through the print command.
        QCOMPARE(f.text(QStringLiteral("SELECT GivenBy FROM Parties WHERE PartyID = ?"), {partyId}), QStringLiteral("The Levys"));
        // The comparison covers order and completeness: the report request comes first, ReportName
        // last, and an extra, missing or swapped property fails the test.
        const EventPrintingLog expected{{QStringLiteral("report"), report},
                                        {QStringLiteral("TimeFormat"), s.timeFormat()},
                                        {QStringLiteral("DateFormat"), s.dateFormat()},
                                        {QStringLiteral("ConnectionString"), f.c.connectionString()},
                                        {queryProperty, query},
                                        {QStringLiteral("SQLParameters"), QVariantList{partyId}},
                                        {QStringLiteral("Criteria"), QStringLiteral("Big Day")},
                                        {QStringLiteral("ReportName"), title}};
        QCOMPARE(f.log, expected);
        QCOMPARE(f.previews, QStringList{QStringLiteral("frmPreview")});
        // The expected formats were read from the same screen, so two empty strings would have
        // matched above. This rules that out.
        QVERIFY(!s.timeFormat().isEmpty() && !s.dateFormat().isEmpty());
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void aMissingReportIsToldAndTheScreenStaysUsable()
    {
        PrintingDb f;
        // The maker now answers null, although the request itself is still logged.
        f.giveReports = false;
        f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1));
        f.open();
        f.print("btnEventJournal");
        QCOMPARE(f.previews, QStringList{});
        // Exactly one message is expected, and it names the report, rptJournal, rather than the
        // tool that was clicked.
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown.first().text, QStringLiteral("The reports library has no report named rptJournal."));
        QVERIFY(f.toolEnabled("btnPrint"));
    }
};

// Lets the test be created without its class being visible elsewhere. The object has no parent, so
// the caller has to dispose of it.
QObject *createEventPrintingTest()
{
    return new EventPrintingTest;
}

#include "tst_eventprinting.moc"
