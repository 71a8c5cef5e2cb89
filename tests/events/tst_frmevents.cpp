// The events screen offscreen in the loaded main window, on a fixed clock (2026-12-12 10:00) and a
// temporary settings store.

#include "screenfixture.h"

#include "events/model/eventslist.h"
#include "events/frmaddevent.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Returns the item texts in index order, so one comparison checks a combo box's entries, their
// order and their number. An empty box gives an empty list.
QStringList comboEntries(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Reads the labels lblValue(0) to lblValue(6) in index order. They are returned as text, not
// numbers, so the tests also see digits and thousands separators.
QStringList totals(frmEvents &screen)
{
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << eventsControl<QLabel>(screen, QStringLiteral("lblValue(%1)").arg(i))->text();
    return out;
}

} // namespace

// Qt Test runs the private slots, and a slot named X_data supplies the rows that X reads back with
// QFETCH. Apart from headingText, each test builds its own ScreenDb, so no events carry over
// between rows. Events and settings go in before the screen opens, because the checks that follow
// rely on what its first fill shows.
class EventsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // Special types are never listed; the four orders; hiding past events hides today's event (its
    // date lies before now) and keeps undated ones.
    void listing_data()
    {
        // QFETCH looks columns up by name and type, so a renamed or retyped column must be changed
        // in listing() too.
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("rows");
        // Sort 0 is by date with undated events in front: Gamma has no date, then come Delta on 1
        // November, Beta on 12 December and Alpha on 5 January. Sort 1 is by name.
        QTest::newRow("by date") << false << 0 << QStringList{"Gamma", "Delta", "Beta", "Alpha"};
        QTest::newRow("by name") << false << 1 << QStringList{"Alpha", "Beta", "Delta", "Gamma"};
        QTest::newRow("by date, past hidden") << true << 0 << QStringList{"Gamma", "Alpha"};
        QTest::newRow("by name, past hidden") << true << 1 << QStringList{"Alpha", "Gamma"};
    }
    void listing()
    {
        QFETCH(bool, hidePast);
        QFETCH(int, sort);
        QFETCH(QStringList, rows);
        ScreenDb f;
        f.event(QStringLiteral("Alpha"), QDate(2027, 1, 5));
        f.event(QStringLiteral("Beta"), QDate(2026, 12, 12));
        f.event(QStringLiteral("Gamma"));
        f.event(QStringLiteral("Delta"), QDate(2026, 11, 1));
        // Its date lies ahead of the fixed clock, so hiding past events would not drop it. Type 6
        // is what keeps it out of all four expected lists.
        f.event(QStringLiteral("Chanukah Cards"), QDate(2026, 12, 20), 6);
        Settings::setYesNo(Settings::Keys::hidePastEvents, hidePast);
        Settings::setWholeNumber(Settings::Keys::sortEvents, sort);
        frmEvents &s = f.open();
        QCOMPARE(gridRows(s.gridModel()), rows);
        // Alpha is found by its id because its row moves with the settings: it is row 3 by date,
        // row 0 by name and row 1 by date with past events hidden.
        const QModelIndex alpha = s.gridModel().indexOfParty(f.count(QStringLiteral("SELECT PartyID FROM Parties WHERE PartyName = 'Alpha'")));
        QCOMPARE(alpha.siblingAtColumn(s.gridModel().columnOfKey(QStringLiteral("EventDate"))).data().toString(),
                 QStringLiteral("01/05/2027"));
        // From 12 December 2026 there are 19 days to the end of the month and 5 more to 5 January,
        // which makes 24.
        QCOMPARE(alpha.siblingAtColumn(s.gridModel().columnOfKey(QStringLiteral("DaysUntil"))).data().toString(), QStringLiteral("24"));
    }

    void headingText_data()
    {
        // Each child takes three entries in one flat list, so a row's list length must be a
        // multiple of three. Empty strings hold the place of a missing suffix or gender.
        QTest::addColumn<QStringList>("children"); // first name, suffix, gender, ...
        QTest::addColumn<QString>("heading");
        QTest::newRow("one boy") << QStringList{"David", "", "M"} << "David's Bar Mitzvah Events ";
        // A boy among two children makes the heading B'nai Mitzvah, and a name ending in a small s
        // takes a bare apostrophe. Every expected heading ends in a space, which belongs to the
        // text.
        QTest::newRow("a girl and a boy") << QStringList{"Rachel", "", "F", "Jonas", "", "M"}
                                          << "Rachel's and Jonas' B'nai Mitzvah Events ";
        // The bare apostrophe is for a small s; a name in capitals ending in S still gets the full
        // 's.
        QTest::newRow("capital S") << QStringList{"JAMES", "", "M"} << "JAMES's Bar Mitzvah Events ";
        QTest::newRow("suffix") << QStringList{"Jonas", "Jr.", "M"} << "Jonas Jr.' Bar Mitzvah Events ";
        // Two children alone do not make it B'nai: with girls only, the heading stays Bat Mitzvah.
        QTest::newRow("two girls") << QStringList{"Leah", "", "F", "Ruth", "", "F"} << "Leah's and Ruth's Bat Mitzvah Events ";
        QTest::newRow("no gender is not male") << QStringList{"Sam", "", ""} << "Sam's Bat Mitzvah Events ";
    }
    void headingText()
    {
        QFETCH(QStringList, children);
        QFETCH(QString, heading);
        QList<Module1::HonoureeName> names;
        // Takes the list three entries at a time. Six entries give passes at 0 and 3, and the
        // bound i + 2 keeps an incomplete last group from being read past the end.
        for (int i = 0; i + 2 < children.size(); i += 3)
            names.append({children[i], children[i + 1], children[i + 2]});
        QCOMPARE(Module1::honoreeHeading(names), heading);
    }

    // A child whose gender was never entered takes the kind of the event's type; an entered gender
    // keeps its rule.
    void aChildWithoutGenderTakesTheEventsKind_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<int>("eventType");
        QTest::addColumn<QString>("heading");
        // With no gender, type 1 gives Bar and type 2 gives Bat. Type 3 names no single kind, so
        // one child falls back to Bat, as in the "no gender is not male" row of headingText.
        QTest::newRow("none, Bar Mitzvah") << "" << 1 << "Sam's Bar Mitzvah Events ";
        QTest::newRow("none, Bat Mitzvah") << "" << 2 << "Sam's Bat Mitzvah Events ";
        QTest::newRow("none, B'nai Mitzvah") << "" << 3 << "Sam's Bat Mitzvah Events ";
        // The last two rows set gender against event type on purpose, to show that an entered
        // gender wins.
        QTest::newRow("female, Bar Mitzvah") << "F" << 1 << "Sam's Bat Mitzvah Events ";
        QTest::newRow("male, Bat Mitzvah") << "M" << 2 << "Sam's Bar Mitzvah Events ";
    }
    void aChildWithoutGenderTakesTheEventsKind()
    {
        QFETCH(QString, gender);
        QFETCH(int, eventType);
        QFETCH(QString, heading);
        ScreenDb f;
        const qint32 sam = f.child(QStringLiteral("Sam"), gender);
        const qint32 event = f.event(QStringLiteral("Sam's day"), QDate(2027, 3, 1), eventType, {sam});
        // The heading is checked twice: here straight from the function, and below as the grid
        // shows it, so a grid that built its text another way would fail.
        QCOMPARE(Module1::GetHonoreeHeading(event, f.c), heading);
        Settings::setYesNo(Settings::Keys::groupEvents, true);
        frmEvents &s = f.open();
        // Heading rows appear in square brackets in the gridRows list, which tells them apart from
        // event rows.
        QCOMPARE(gridRows(s.gridModel()), (QStringList{QLatin1Char('[') + heading + QLatin1Char(']'), "Sam's day"}));
    }

    // Grouped: events without honoured children first, then a collapsed heading per run of the
    // same children, the heading above the shown event expanded; the same children after other
    // events get a heading again.
    void grouping()
    {
        ScreenDb f;
        const qint32 david = f.child(QStringLiteral("David"), QStringLiteral("M"));
        const qint32 rachel = f.child(QStringLiteral("Rachel"), QStringLiteral("F"));
        const qint32 jonas = f.child(QStringLiteral("Jonas"), QStringLiteral("M"));
        // Picnic falls in May, after both of David's March events, yet is expected first. That
        // shows events without honoured children go ahead of the groups whatever their date.
        f.event(QStringLiteral("Picnic"), QDate(2027, 5, 1));
        const qint32 bar = f.event(QStringLiteral("David's Bar Mitzvah"), QDate(2027, 3, 1), 1, {david});
        f.event(QStringLiteral("David's Party"), QDate(2027, 3, 2), 1, {david});
        const qint32 bnai = f.event(QStringLiteral("B'nai"), QDate(2028, 1, 1), 3, {rachel, jonas});
        Settings::setYesNo(Settings::Keys::groupEvents, true);
        frmEvents &s = f.open();
        QCOMPARE(gridRows(s.gridModel()),
                 (QStringList{"Picnic", "[David's Bar Mitzvah Events ]", "David's Bar Mitzvah", "David's Party",
                              "[Rachel's and Jonas' B'nai Mitzvah Events ]", "B'nai"}));
        auto *grid = eventsControl<QTreeView>(s, "grdEvents");
        // Nothing has been selected yet, so the screen is on the first row. Picnic has no heading
        // above it, which is why David's heading is still collapsed in the next check.
        QCOMPARE(s.currentEventId(), f.count(QStringLiteral("SELECT PartyID FROM Parties WHERE PartyName = 'Picnic'")));
        QVERIFY(!grid->isExpanded(s.gridModel().indexOfParty(bar).parent()));
        // B'nai sits under a collapsed heading, so Display has to open that heading as well as
        // select the row. David's heading must stay closed.
        s.Display(bnai);
        QCOMPARE(s.currentEventId(), bnai);
        QVERIFY(grid->isExpanded(s.gridModel().indexOfParty(bnai).parent()));
        QVERIFY(!grid->isExpanded(s.gridModel().indexOfParty(bar).parent()));
        // A heading row made current shows the first event below it.
        grid->setCurrentIndex(s.gridModel().indexOfParty(bar).parent());
        QCOMPARE(s.currentEventId(), bar);
        QCOMPARE(eventsControl<QLineEdit>(s, "txtParty")->text(), QStringLiteral("David's Bar Mitzvah"));

        // The same children after other events, in an order of the caller's.
        const QStringList fields{"PartyID", "PartyName", "Date", "DaysUntil", "Time", "EndTime"};
        // Values match the field names by position, six to a row. Putting B'nai between David's
        // two events breaks his run, which the screen's own date order would not do with this
        // data.
        const Recordset order(fields, {{bar, "David's Bar Mitzvah", QVariant(), QVariant(), QVariant(), QVariant()},
                                       {bnai, "B'nai", QVariant(), QVariant(), QVariant(), QVariant()},
                                       {f.count(QStringLiteral("SELECT PartyID FROM Parties WHERE PartyName = 'David''s Party'")),
                                        "David's Party", QVariant(), QVariant(), QVariant(), QVariant()}});
        // Refills the screen's own grid directly, so gridRows on the same model sees the result.
        // Row indexes taken before this call should not be reused.
        Module1::FillEventsGrid(grid, order, f.c, 0, QStringLiteral("MM/dd/yyyy"), QStringLiteral("h:nn AMPM"));
        // Two sets of children give three headings: a new one starts whenever the children differ
        // from those of the event before, even if the same set was seen earlier.
        QCOMPARE(gridRows(s.gridModel()),
                 (QStringList{"[David's Bar Mitzvah Events ]", "David's Bar Mitzvah", "[Rachel's and Jonas' B'nai Mitzvah Events ]",
                              "B'nai", "[David's Bar Mitzvah Events ]", "David's Party"}));
    }

    // The show filter's entries and what each lists; a child honoured twice is named once.
    void showFilter_data()
    {
        // The entry is the index in cboShow: 0 and 1 are the two fixed entries, and the honoured
        // children follow from 2.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("All Events") << 0 << QStringList{"Picnic", "Bar", "Bar Party", "Brunch"};
        QTest::newRow("Other Events") << 1 << QStringList{"Picnic", "Brunch"};
        QTest::newRow("honoured children") << 2 << QStringList{"Bar", "Bar Party"};
    }
    void showFilter()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, rows);
        ScreenDb f;
        const qint32 david = f.child(QStringLiteral("David"), QStringLiteral("M"));
        f.event(QStringLiteral("Picnic"), QDate(2027, 1, 1));
        f.event(QStringLiteral("Bar"), QDate(2027, 2, 1), 1, {david});
        f.event(QStringLiteral("Bar Party"), QDate(2027, 2, 2), 1, {david});
        const qint32 brunch = f.event(QStringLiteral("Brunch"), QDate(2027, 3, 1));
        // Brunch gets a NULL in HonorGuestIDs while Picnic keeps what the fixture wrote. Both must
        // be listed under Other Events, so a NULL has to count as no honoured children.
        f.c.execute(QStringLiteral("UPDATE Parties SET HonorGuestIDs = NULL WHERE PartyID = ?"), {brunch});
        frmEvents &s = f.open();
        auto *show = eventsControl<QComboBox>(s, "cboShow");
        QCOMPARE(comboEntries(show), (QStringList{"All Events", "Other Events", "David's Bar Mitzvah Events "}));
        show->setCurrentIndex(entry);
        // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the test
        // sends the signal itself to make the filter run.
        emit show->activated(entry);
        QCOMPARE(gridRows(s.gridModel()), rows);
    }

    // With no honoured children in the data, the box holds just its two fixed entries.
    void showFilterWithoutHonours()
    {
        ScreenDb f;
        f.event(QStringLiteral("Picnic"));
        frmEvents &s = f.open();
        QCOMPARE(comboEntries(eventsControl<QComboBox>(s, "cboShow")), (QStringList{"All Events", "Other Events"}));
    }

    // Display with an id not listed shows the first event; Display while the screen is closed
    // opens it on that event. The print band lives as long as the screen.
    void displayAndBand()
    {
        ScreenDb f;
        const qint32 first = f.event(QStringLiteral("Alpha"), QDate(2027, 1, 1));
        const qint32 second = f.event(QStringLiteral("Beta"), QDate(2027, 2, 1));
        // No f.open() comes first, so this call has to create the screen itself. Beta is the
        // second event by date, so landing on it cannot be mistaken for the default first row.
        frmEvents::DisplayEvent(second);
        auto *s = qobject_cast<frmEvents *>(f.window->activeScreen());
        QVERIFY(s);
        QCOMPARE(s->currentEventId(), second);
        QMenu *band = f.window->band(QStringLiteral("subBandPrint"));
        QVERIFY(band);
        QStringList entries;
        for (QAction *action : band->actions())
            entries << action->objectName() + QLatin1Char('=') + action->text();
        // Object name and caption are joined so that one comparison covers both, along with the
        // order of the menu.
        QCOMPARE(entries, (QStringList{"btnEventJournal=Event Journal", "btnEventNotes=Event Notes", "btnAliyot=Aliyot List",
                                       "btnCandleLighting=Candle Lighting List", "btnFoodVolunteers=Food Volunteers",
                                       "btnRoles=Roles / Honors List"}));
        QCOMPARE(f.window->ToolDropDown(QStringLiteral("btnPrint")), QStringLiteral("subBandPrint"));
        s->Display(9999);
        QCOMPARE(s->currentEventId(), first);
        // The line above left the screen on Alpha, so seeing Beta again proves that this call
        // moved it.
        frmEvents::DisplayEvent(second);
        QCOMPARE(f.window->activeScreen(), s); // the open screen shows it
        QCOMPARE(s->currentEventId(), second);
        // Switching to another screen must remove the band and also clear the drop-down of
        // btnPrint, or the button would point to a menu that is gone. The pointer s is not used
        // after this.
        f.window->ClickSlider(QStringLiteral("btnFamilyandFriends"));
        QVERIFY(!f.window->band(QStringLiteral("subBandPrint")));
        QCOMPARE(f.window->ToolDropDown(QStringLiteral("btnPrint")), QString());
    }

    // What showing an event hands to the context and switches by the event's type and options.
    // Tab goes through the event's fields as they stand on the screen, row by row, left to right.
    void tabOrderFollowsTheLayout_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        // The order is written once and each neighbouring pair becomes a test row, so 22 names
        // give 21 rows. To add a field, insert its name at its place on the screen.
        const char *order[] = {"txtParty",            "txtPInfo(0)",    "dtmEventDate",   "chkAddTask",
                               "dtmEventTime(0)",     "dtmEventTime(1)", "chkTrackInvitations", "chkTrackHonors",
                               "chkTrackBudget",      "chkTrackVolFood", "chkTrackGifts",  "chkCandleLighting",
                               "txtPInfo(1)",         "txtPInfo(2)",    "cboPInfo(0)",    "cboPInfo(1)",
                               "txtPInfo(3)",         "txtPInfo(4)",    "txtPInfo(5)",    "cboPInfo(2)",
                               "cboPInfo(3)",         "lngEstNumGuests"};
        for (std::size_t i = 0; i + 1 < std::size(order); ++i)
            QTest::addRow("%s", order[i]) << QString::fromLatin1(order[i]) << QString::fromLatin1(order[i + 1]);
    }
    void tabOrderFollowsTheLayout()
    {
        QFETCH(QString, field);
        QFETCH(QString, next);
        ScreenDb f;
        // Type 1 matters here: the candle lighting box is hidden for some types, as showing()
        // checks, and Tab skips hidden widgets.
        f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1), 1);
        frmEvents &s = f.open();
        // Keyboard focus needs an active window; without this wait, focusWidget() could still be
        // null when the key is sent.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto *from = eventsControl<QWidget>(s, field);
        from->setFocus(Qt::TabFocusReason);
        // A compound control may pass the focus to a widget inside it, so a focused descendant
        // counts as well. The check after Tab allows the same.
        QVERIFY(from->hasFocus() || from->isAncestorOf(QApplication::focusWidget()));
        // The key goes to the widget that really holds the focus, which may be a child of the
        // named field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        auto *expected = eventsControl<QWidget>(s, next);
        QVERIFY2(focused == expected || expected->isAncestorOf(focused),
                 qPrintable(QStringLiteral("the focus went to %1").arg(focused->objectName())));
    }

    // The same stored values are shown under two event types, so the differences in the aliyot tab
    // and the candle box come from the type alone.
    void showing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("aliyot");
        QTest::addColumn<bool>("candleBox");
        QTest::newRow("Bar Mitzvah") << 1 << true << true;
        QTest::newRow("Wedding") << 9 << false << false;
    }
    void showing()
    {
        QFETCH(int, type);
        QFETCH(bool, aliyot);
        QFETCH(bool, candleBox);
        ScreenDb f;
        const qint32 partyId = f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1), type);
        // The time is stored with a base date of 1899-12-30, of which the field must show just
        // 2:30 PM. The values are written before the screen opens, so its first display picks them
        // up.
        f.c.execute(QStringLiteral("UPDATE Parties SET GivenBy = 'Us', [Time] = '1899-12-30 14:30:00', AddToTaskList = 1, "
                                   "TrackVolFood = -1, CandleLighting = -1, City = 'Albany', Notes = 'Bring chairs' "
                                   "WHERE PartyID = ?"),
                    {partyId});
        frmEvents &s = f.open();
        // The window's context must follow the event shown on opening, with no click or Display
        // call from the test.
        QCOMPARE(f.window->EventID(), partyId);
        QCOMPARE(f.window->CurrentParty(), QStringLiteral("Big Day"));
        QCOMPARE(f.window->EventTypeID(), type);
        auto *tabs = eventsControl<QTabWidget>(s, "tabDetails");
        // Tab 2 is the one that varies with the type; tabs 3 and 4 are expected on and tab 5 off
        // in both rows.
        QCOMPARE(tabs->isTabEnabled(2), aliyot);
        QVERIFY(tabs->isTabEnabled(3));
        QVERIFY(tabs->isTabEnabled(4));
        QVERIFY(!tabs->isTabEnabled(5));
        QCOMPARE(tabs->currentIndex(), 0);
        // isHidden() tells whether the box itself was hidden, whatever its parents' state, so the
        // result does not depend on which tab page is in front. For the wedding it is hidden
        // although CandleLighting is stored as -1.
        QCOMPARE(!eventsControl<QCheckBox>(s, "chkCandleLighting")->isHidden(), candleBox);
        QVERIFY(eventsControl<QCheckBox>(s, "chkAddTask")->isChecked());
        QCOMPARE(eventsControl<QLineEdit>(s, "txtPInfo(0)")->text(), QStringLiteral("Us"));
        QCOMPARE(eventsControl<QLineEdit>(s, "dtmEventDate")->text(), QStringLiteral("06/01/2027"));
        QCOMPARE(eventsControl<QLineEdit>(s, "dtmEventTime(0)")->text(), QStringLiteral("2:30 PM"));
        // No end time was stored, so the field must stay empty and not show midnight. The guest
        // estimate below does show a 0.
        QCOMPARE(eventsControl<QLineEdit>(s, "dtmEventTime(1)")->text(), QString());
        QCOMPARE(eventsControl<QComboBox>(s, "cboPInfo(0)")->currentText(), QStringLiteral("Albany"));
        QCOMPARE(eventsControl<QLineEdit>(s, "lngEstNumGuests")->text(), QStringLiteral("0"));
        // Read through the Qt property, so the test does not depend on the class of the notes
        // editor.
        QCOMPARE(eventsControl<QWidget>(s, "txtPInfo(6)")->property("plainText").toString(), QStringLiteral("Bring chairs"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CandleLighting")), 0); // showing writes nothing
    }

    // The seven totals of the shown event, formatted with thousands separators.
    void totalsShown()
    {
        ScreenDb f;
        const qint32 partyId = f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1));
        // Two households with three people between them account for the 2 in the first label and
        // the 3 in the fourth.
        f.invitedHousehold(partyId, QStringLiteral("Friends"), {"Ann", "Ben"}, true, {true, false});
        f.invitedHousehold(partyId, QStringLiteral("Family"), {"Cy"}, false, {false});
        frmEvents &s = f.open();
        QCOMPARE(totals(s), (QStringList{"2", "1", "1", "3", "1", "1", "1"}));
        // Eight figures go in but seven labels are read, so the final 9 must not turn up in the
        // result.
        s.ShowAttendanceTotals({1234, 1000000, 0, 5, 6, 7, 8, 9});
        QCOMPARE(totals(s), (QStringList{"1,234", "1,000,000", "0", "5", "6", "7", "8"}));
    }

    // The totals in the locale's digits and grouping, as every other figure of the screen.
    void totalsInTheLocalesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("shown");
        // Marathi groups by two digits above the first thousand, so a million has three
        // separators, while Persian has its own digits and separator. Spanish leaves a four-digit
        // number ungrouped but splits a million.
        QTest::newRow("mr_IN") << "mr_IN" << QStringList{"१,२३४", "१०,००,०००", "०", "५", "६", "७", "८"};
        QTest::newRow("fa_IR") << "fa_IR" << QStringList{"۱٬۲۳۴", "۱٬۰۰۰٬۰۰۰", "۰", "۵", "۶", "۷", "۸"};
        QTest::newRow("es_ES") << "es_ES" << QStringList{"1234", "1.000.000", "0", "5", "6", "7", "8"};
    }
    void totalsInTheLocalesDigits()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, shown);
        // Declared before the fixture so that it is in force when the screen is built and, as
        // locals are destroyed in reverse order, outlasts the window.
        const DefaultLocale inLocale(locale);
        ScreenDb f;
        f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1));
        frmEvents &s = f.open();
        s.ShowAttendanceTotals({1234, 1000000, 0, 5, 6, 7, 8, 9});
        QCOMPARE(totals(s), shown);
    }

    // The totals and their captions are all in view in a low window and in a tall one.
    void totalsInView_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 by 720") << QSize(1280, 720);
        QTest::newRow("1280 by 860") << QSize(1280, 860);
    }
    void totalsInView()
    {
        QFETCH(QSize, window);
        ScreenDb f;
        f.event(QStringLiteral("Big Day"), QDate(2027, 6, 1));
        // The size is set before the screen opens, so the screen is laid out at the height under
        // test.
        f.window->resize(window);
        frmEvents &s = f.open();
        // Lets pending resize and layout events run; the label geometry measured below could
        // otherwise be out of date.
        QCoreApplication::processEvents();
        QStringList hidden;
        int values = 0;
        for (const char *panel : {"fraRSVPTotals", "szrInviteeSummary"}) {
            for (QLabel *label : eventsControl<QWidget>(s, QString::fromLatin1(panel))->findChildren<QLabel *>()) {
                values += label->objectName().startsWith(QLatin1String("lblValue(")) ? 1 : 0;
                // visibleRegion() is clipped by the parent widgets, so it equals the label's full
                // rectangle only when no edge is cut off. Cut labels are collected, so a failure
                // names them all.
                if (label->visibleRegion().boundingRect() != label->rect())
                    hidden << label->text();
            }
        }
        // Guards the loop above: if the labels were renamed or moved to other panels, the list of
        // hidden ones would be empty and the test would pass without checking them.
        QCOMPARE(values, 7);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QLatin1String(", "))));
    }

    // No event: the fields empty and disabled, Options usable, totals 0, Add alone enabled; Add
    // brings the screen back with the new event shown.
    void emptyScreenAndAdd()
    {
        ScreenDb f;
        frmEvents &s = f.open();
        QCOMPARE(s.currentEventId(), 0);
        QVERIFY(!eventsControl<QLineEdit>(s, "txtParty")->isEnabled());
        QVERIFY(!eventsControl<QComboBox>(s, "cboShow")->isEnabled());
        QVERIFY(eventsControl<QLabel>(s, "lblViewOptions")->isEnabled());
        // With no event, each total must read 0 and not be blank.
        QCOMPARE(totals(s), QStringList(7, QStringLiteral("0")));
        QVERIFY(f.toolEnabled("btnAdd"));
        for (const char *tool : {"btnDelete", "btnMenu", "btnTimeLine", "btnPrint"})
            QVERIFY2(!f.toolEnabled(tool), tool);

        // Queued before the tool click because the add dialog is modal and holds that call until
        // it closes. The timer fires inside the dialog's event loop and fills it in from there.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmAddEvent *>(QApplication::activeModalWidget());
            // If another widget or none is modal, the step is skipped; the grid check after the
            // click then fails for want of the new event.
            if (!dialog)
                return;
            auto *picker = eventsControl<QComboBox>(*dialog, "cboEventType(1)");
            picker->setCurrentIndex(picker->findText(QStringLiteral("Wedding")));
            emit picker->activated(picker->currentIndex());
            eventsControl<QLineEdit>(*dialog, "txtPartyName(1)")->setText(QStringLiteral("Our Wedding"));
            eventsControl<QPushButton>(*dialog, "cmdButton(0)")->click();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        // The reference s from before the click is used again, so the test also relies on the same
        // screen object surviving the Add.
        QCOMPARE(gridRows(s.gridModel()), QStringList{"Our Wedding"});
        QCOMPARE(eventsControl<QLineEdit>(s, "txtParty")->text(), QStringLiteral("Our Wedding"));
        QVERIFY(eventsControl<QLineEdit>(s, "txtParty")->isEnabled());
        for (const char *tool : {"btnAdd", "btnDelete", "btnMenu", "btnTimeLine", "btnPrint"})
            QVERIFY2(f.toolEnabled(tool), tool);
    }

    // Options opens the view options for events and reloads on OK only.
    void viewOptions()
    {
        ScreenDb f;
        f.event(QStringLiteral("Alpha"), QDate(2027, 1, 1));
        f.event(QStringLiteral("Beta"), QDate(2026, 1, 1));
        frmEvents &s = f.open();
        QList<qint32> asked;
        bool confirm = false;
        // Stands in for the dialog. It writes the setting even when it returns false, so a reload
        // after a cancelled dialog would show up as Beta missing from the grid.
        frmViewOptions::setFunction([&](qint32 kind) {
            asked << kind;
            Settings::setYesNo(Settings::Keys::hidePastEvents, true);
            return confirm;
        });
        auto *link = eventsControl<QLabel>(s, "lblViewOptions");
        emit link->linkActivated(QStringLiteral("#"));
        // Beta is in the past and the setting already says to hide it, yet it is still listed: the
        // refusal left the grid as it was.
        QCOMPARE(gridRows(s.gridModel()), (QStringList{"Beta", "Alpha"}));
        confirm = true;
        emit link->linkActivated(QStringLiteral("#"));
        // The function captures local variables by reference, so it has to be removed before they
        // go out of scope; a later call would reach dead variables.
        frmViewOptions::setFunction({});
        // Both clicks must have asked, each with kind 2, so the unchanged grid after the first was
        // not due to a link that did nothing.
        QCOMPARE(asked, (QList<qint32>{2, 2}));
        QCOMPARE(gridRows(s.gridModel()), QStringList{"Alpha"});
    }
};

// The class is defined in this source file and not in a header, so a test runner elsewhere gets it
// through this function. The object has no parent, so the caller must delete it.
QObject *createEventsScreenTest()
{
    return new EventsScreenTest;
}

#include "tst_frmevents.moc"
