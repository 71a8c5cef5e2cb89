// The holiday card occasions screen and its add dialog: the list as the view options order and
// filter it, the fields saved when left with their refusals, the history, deleting, the Internet
// tool, and the occasion the dialog makes with its set-ups.

#include "giftsfixture.h"

#include "gifts_cards/frmcards.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "support/scriptedprompts.h"
#include "widgets/dateeditors.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The EventTypeID that marks a row of Parties as a holiday card occasion. The tests insert and
// count occasions by it, so it has to agree with the number the screen selects by.
constexpr qint32 cardsHolidayType = 6;

// Fixture for the screen and dialog tests. A test writes its occasions and view options first and
// opens the screen afterwards, then reads the controls through the static helpers and the tables
// through the inherited connection.
struct CardsDb : GiftsDb
{
    // The base is built before this body runs. Both options are written as 0, so a test starts
    // with past occasions shown and the newest first; a test that wants otherwise has to set its
    // options after this constructor.
    CardsDb()
    {
        Settings::setText(Settings::Keys::hidePastHolidays, QStringLiteral("0"));
        Settings::setText(Settings::Keys::sortHolidays, QStringLiteral("0"));
    }
    // The store hook is static and would outlive the test that set it. Clearing it here also
    // covers a test that ends early on a failed compare, since the fixture is a local and is still
    // destroyed.
    ~CardsDb()
    {
        frmCards::setStoreHook({});
    }

    // Writes the row straight into Parties, so the add dialog's own checks do not run. The key
    // returned has to be read before another insert replaces it.
    qint32 occasion(const QString &name, const QDate &date)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"),
                  {cardsHolidayType, name, DbValue::dateText(date)});
        return qint32(c.lastInsertId());
    }

    frmCards &openCards() { return open<frmCards>("btnOccasions"); }

    static QListWidget *list(frmCards &screen) { return eventsControl<QListWidget>(screen, QStringLiteral("lstOccasions")); }
    // Collects the entries from top to bottom, each as "name - date", so one comparison checks
    // wording, order and number together.
    static QStringList entries(frmCards &screen)
    {
        QStringList out;
        for (int row = 0; row < list(screen)->count(); ++row)
            out << list(screen)->item(row)->text();
        return out;
    }
    // Serves the date box as well, because a DateField is a QLineEdit. The result is the text as
    // shown, not the stored value.
    static QString field(frmCards &screen, const char *name)
    {
        return eventsControl<QLineEdit>(screen, QString::fromLatin1(name))->text();
    }
    // "date|total|sent|received" per history line.
    static QStringList history(frmCards &screen)
    {
        // Relies on an item being present in the first four cells of a row, since a missing one
        // would be a null pointer below.
        auto *grid = eventsControl<QTableWidget>(screen, QStringLiteral("grdHistory"));
        QStringList out;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << grid->item(row, column)->text();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Replaces a field's text with key events and leaves it with Tab, because the screen checks and
// stores a field when it is left. Calling setText would not do: Qt does not report it as an edit
// by the user.
void cardsTypeAndLeave(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QApplication::processEvents();
    field->selectAll();
    // Typing an empty string sends no key at all and would leave the selected text standing, so
    // Delete removes it instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    // Lets events posted while the field was left run before the caller looks at prompts and
    // tables.
    QApplication::processEvents();
}

// Arranges for a step to run inside the add dialog. Call it before the dialog is opened, because
// opening blocks until the dialog closes: the zero timer fires once the dialog's own event loop
// runs. The step has to end in a click that closes the dialog, or the opening call would not
// return.
void onCardDialog(const std::function<void(frmAddCard &)> &step)
{
    // The step is captured by value, as the caller's temporary function object is gone by the time
    // the timer fires.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<frmAddCard *>(QApplication::activeModalWidget());
        // Ends the run at once. Without the dialog in front the step cannot be carried out, and a
        // dialog opened later would wait for a click that does not come.
        if (!dialog)
            qFatal("The add dialog is not shown");
        step(*dialog);
    });
}

} // namespace

// Qt Test runs the private slots as tests and feeds a test from the slot of the same name ending
// in _data. Each test builds its own CardsDb, so occasions are set up afresh for every data row.
class CardsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a default locale changed by an earlier test does
    // not carry over.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void withoutOccasionsTheScreenIsEmpty()
    {
        CardsDb f;
        auto &screen = f.openCards();
        QCOMPARE(CardsDb::list(screen)->count(), 0);
        QVERIFY(CardsDb::list(screen)->isEnabled()); // within the keyboard's reach, saying it is empty
        QVERIFY(CardsDb::field(screen, "txtOccasion").isEmpty());
        // The number boxes show 0 rather than nothing when no occasion is shown, unlike the name
        // box.
        QCOMPARE(CardsDb::field(screen, "lngQty"), QStringLiteral("0"));
        QCOMPARE(CardsDb::field(screen, "cncCost"), QStringLiteral("0"));
        QVERIFY(!eventsControl<QWidget>(screen, QStringLiteral("txtOccasion"))->isEnabled());
        // The view options stay usable while the fields are off: an empty list can also mean that
        // past occasions are hidden, and this is the way to bring them back.
        QVERIFY(eventsControl<QLabel>(screen, QStringLiteral("lblViewOptions"))->isEnabled());
        QCOMPARE(eventsControl<QTableWidget>(screen, QStringLiteral("grdHistory"))->rowCount(), 0);
        QVERIFY(f.toolEnabled("btnAdd"));
        QVERIFY(!f.toolEnabled("btnDelete"));
    }

    // The expected texts keep the pattern's order and separators but pad the day and widen the
    // year. Under M/d/yyyy, December 4, 2026 is 12/04/2026 and not 12/4/2026; under dd.MM.yy it is
    // 04.12.2026 and not 04.12.26.
    void occasionListAndDateBoxAgree_data()
    {
        QTest::addColumn<QString>("shortDate"); // the user's short-date pattern
        QTest::addColumn<QString>("shown");     // the occasion's date in the list and in its box
        QTest::newRow("en_US") << "M/d/yyyy" << "12/04/2026";
        QTest::newRow("de_DE, two-digit years") << "dd.MM.yy" << "04.12.2026";
        QTest::newRow("month name") << "d MMM yyyy" << "04 Dec 2026";
    }
    // One style on the screen: the list writes an occasion's date as its date box does, with a
    // four-digit year.
    void occasionListAndDateBoxAgree()
    {
        QFETCH(QString, shortDate);
        QFETCH(QString, shown);
        const LocalePatterns &running = LocalePatterns::current();
        // The patterns are installed by pointer, so this object is declared outside the inner
        // block and outlives the screen work done there.
        FixedLocalePatterns patterns({shortDate}, {QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(&patterns);
        {
            // The inner block builds the fixture after the test patterns are installed and
            // destroys it before the former ones return.
            CardsDb f;
            f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 4));
            auto &screen = f.openCards();
            QCOMPARE(CardsDb::entries(screen), QStringList{QStringLiteral("Hanukkah - ") + shown});
            QCOMPARE(CardsDb::field(screen, "dtmOccasionDate"), shown);
        }
        LocalePatterns::install(&running);
    }

    // The sort column holds the stored option: 0 orders by date, 1 by name. Two occasions share
    // 12/12/2026, so the rows also fix the order within one date, where Hanukkah stands before
    // Rosh Hashanah.
    void occasionsFollowTheViewOptions_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<QStringList>("expected");
        // The clock stands at 12/12/2026 10:00.
        QTest::newRow("newest first") << 0 << false
                                      << QStringList{"Hanukkah - 12/12/2026", "Rosh Hashanah - 12/12/2026", "Hanukkah - 12/25/2024"};
        // Within one name the newer date comes first, so Hanukkah of 2026 stands before Hanukkah
        // of 2024.
        QTest::newRow("by name") << 1 << false
                                 << QStringList{"Hanukkah - 12/12/2026", "Hanukkah - 12/25/2024", "Rosh Hashanah - 12/12/2026"};
        // Dated today: hidden once the day has begun.
        QTest::newRow("past hidden") << 0 << true << QStringList{"Purim - 12/13/2026"};
    }
    void occasionsFollowTheViewOptions()
    {
        QFETCH(int, sort);
        QFETCH(bool, hidePast);
        QFETCH(QStringList, expected);
        CardsDb f;
        f.occasion(QStringLiteral("Hanukkah"), QDate(2024, 12, 25));
        f.occasion(QStringLiteral("Rosh Hashanah"), QDate(2026, 12, 12));
        f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 12));
        // Purim is dated the day after the fixture's clock. It gives the filtered list one entry
        // to keep, so the row can tell a working filter from a list that failed to load.
        if (hidePast)
            f.occasion(QStringLiteral("Purim"), QDate(2026, 12, 13));
        // The options are written after the fixture, whose constructor sets both to 0, and before
        // the screen opens and reads them. A switched-on option is stored as -1.
        Settings::setText(Settings::Keys::sortHolidays, QString::number(sort));
        Settings::setText(Settings::Keys::hidePastHolidays, hidePast ? QStringLiteral("-1") : QStringLiteral("0"));
        auto &screen = f.openCards();
        QCOMPARE(CardsDb::entries(screen), expected);
    }

    void anUnlistedCurrentOccasionShowsTheFirst()
    {
        CardsDb f;
        const qint32 newest = f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 12));
        f.occasion(QStringLiteral("Hanukkah"), QDate(2025, 12, 12));
        // No occasion has this key, so the screen cannot find the current one and falls back to
        // row 0, here the newest.
        CurrentContext::instance()->setCurrentHolidayCardID(9999);
        auto &screen = f.openCards();
        QCOMPARE(CardsDb::list(screen)->currentRow(), 0);
        QCOMPARE(screen.shownOccasion(), newest);
        // The fallback is also written back to the shared context, so that what counts as current
        // is the occasion on the screen and no longer 9999.
        QCOMPARE(CurrentContext::instance()->CurrentHolidayCardID(), newest);
        QVERIFY(f.toolEnabled("btnDelete"));
    }

    // Name and date together have to be unique. Both occasions carry the same date, so the new
    // name alone causes the clash, and the refusal must leave box and table as they were.
    void renamingOntoAnotherOccasionOfTheSameDateIsRefused()
    {
        CardsDb f;
        f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 12));
        const qint32 other = f.occasion(QStringLiteral("Chanukah"), QDate(2026, 12, 12));
        // Makes the screen open on the occasion to be renamed, whatever its place in the list.
        CurrentContext::instance()->setCurrentHolidayCardID(other);
        auto &screen = f.openCards();
        auto *name = eventsControl<QLineEdit>(screen, QStringLiteral("txtOccasion"));
        cardsTypeAndLeave(name, QStringLiteral("Hanukkah"));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You already have a Holiday Card occasion with the same name and date.  ")});
        QCOMPARE(name->text(), QStringLiteral("Chanukah"));
        // The Tab has already moved the focus on. The macro keeps the event loop running until the
        // focus is back, as it need not return within the same call.
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(f.text(QStringLiteral("SELECT PartyName FROM Parties WHERE PartyID = ?"), {other}), QStringLiteral("Chanukah"));
    }

    // The history gathers the occasions that share a name. The rename is accepted because the
    // dates differ, and it brings the line of 2025 under the occasion of 2026.
    void renamingOntoAnotherDateJoinsItsHistory()
    {
        CardsDb f;
        const qint32 older = f.occasion(QStringLiteral("Hanukkah"), QDate(2025, 12, 14));
        const qint32 shown = f.occasion(QStringLiteral("Chanukah"), QDate(2026, 12, 4));
        // Two families of the older occasion: one to send, mailed and answered; one not.
        for (const bool marked : {true, false}) {
            insertFamily(f, older, marked);
        }
        CurrentContext::instance()->setCurrentHolidayCardID(shown);
        auto &screen = f.openCards();
        QCOMPARE(CardsDb::history(screen), QStringList{QStringLiteral("12/04/2026|0|0|0")});
        // The blanks around the name are trimmed before it is stored; otherwise it would not match
        // the older "Hanukkah".
        cardsTypeAndLeave(eventsControl<QLineEdit>(screen, QStringLiteral("txtOccasion")), QStringLiteral(" Hanukkah "));
        QVERIFY(f.prompts.shown.isEmpty());
        QCOMPARE(f.text(QStringLiteral("SELECT PartyName FROM Parties WHERE PartyID = ?"), {shown}), QStringLiteral("Hanukkah"));
        QCOMPARE(screen.shownOccasion(), shown);
        // The newest line comes first. The older occasion has two families but a total of 1,
        // because the one without SendCard is not counted.
        QCOMPARE(CardsDb::history(screen), (QStringList{QStringLiteral("12/04/2026|0|0|0"), QStringLiteral("12/14/2025|1|1|1")}));
    }

    void anEmptiedOrUnreadableDateIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // A null text makes the helper press Delete, which empties the box.
        QTest::newRow("emptied") << QString();
        // No order of day, month and year makes a date of this, as 31 cannot be a month.
        QTest::newRow("no date") << "31/31/31";
    }
    void anEmptiedOrUnreadableDateIsRefused()
    {
        QFETCH(QString, typed);
        CardsDb f;
        const qint32 id = f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 4));
        auto &screen = f.openCards();
        auto *date = eventsControl<DateField>(screen, QStringLiteral("dtmOccasionDate"));
        cardsTypeAndLeave(date, typed);
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        // On this screen a refused date gives way to the stored one, whereas the add dialog keeps
        // what was typed.
        QCOMPARE(date->text(), QStringLiteral("12/04/2026"));
        QTRY_VERIFY(date->hasFocus());
        // Dates are stored as text with a time of midnight, and the refused edit leaves that text
        // alone.
        QCOMPARE(f.text(QStringLiteral("SELECT [Date] FROM Parties WHERE PartyID = ?"), {id}), QStringLiteral("2026-12-04 00:00:00"));
    }

    void aFailedStoreIsShownWithTheStoredValue()
    {
        CardsDb f;
        const qint32 id = f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 4));
        // The old store is written before the screen opens, so the screen has a value to return to
        // when storing fails.
        f.c.execute(QStringLiteral("UPDATE Parties SET Store = 'Target' WHERE PartyID = ?"), {id});
        auto &screen = f.openCards();
        // Installed after the screen has opened, so the error strikes the edit below and not the
        // opening. The exception has to end in a prompt carrying its own text.
        frmCards::setStoreHook([] { throw DbError(DbError::Kind::General, QStringLiteral("The disk is full.")); });
        auto *store = eventsControl<QComboBox>(screen, QStringLiteral("cboStore"));
        cardsTypeAndLeave(store->lineEdit(), QStringLiteral("Macy's"));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("The disk is full.")});
        QCOMPARE(f.prompts.shown.first().buttons, Prompts::Buttons::Ok);
        // The typed store is taken back, so the box does not show something the table lacks.
        QCOMPARE(store->currentText(), QStringLiteral("Target"));
        QCOMPARE(f.text(QStringLiteral("SELECT Store FROM Parties WHERE PartyID = ?"), {id}), QStringLiteral("Target"));
    }

    // Deleting the entry at a position shows the entry the rule picks.
    void deleteShowsTheNextOccasion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shownAfter"); // empty: none
        // Deleting the first entry, C, shows the entry that moves up into its place. Deleting A at
        // position 2 shows the one before it. Both lead to B.
        QTest::newRow("first") << 3 << 0 << "B - 12/02/2026";
        QTest::newRow("later") << 3 << 2 << "B - 12/02/2026";
        QTest::newRow("only") << 1 << 0 << "";
    }
    void deleteShowsTheNextOccasion()
    {
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(QString, shownAfter);
        CardsDb f;
        // Newest first: C 12/03, B 12/02, A 12/01.
        const char *names[3] = {"A", "B", "C"};
        for (int i = 0; i < count; ++i)
            f.occasion(QString::fromLatin1(names[i]), QDate(2026, 12, 1 + i));
        auto &screen = f.openCards();
        CardsDb::list(screen)->setCurrentRow(position);
        // The text is read before the deletion, because the item no longer exists afterwards.
        const QString deleted = CardsDb::list(screen)->currentItem()->text();
        // The answer has to be waiting before the click, as the question is asked while the click
        // is being handled.
        f.prompts.answers << Prompts::Answer::Yes;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        // Takes the part before the separator: "C - 12/03/2026" gives "C", the name the question
        // repeats.
        const QString name = deleted.section(QStringLiteral(" - "), 0, 0);
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("Are you sure that you want to delete Holiday Card Occasion named %1?  Doing so will also "
                                            "permanently delete all information  about the %1.")
                                 .arg(name)});
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Parties WHERE PartyName = ?"), {name}), 0);
        QVERIFY(!CardsDb::entries(screen).contains(deleted));
        if (shownAfter.isEmpty()) {
            QCOMPARE(CardsDb::list(screen)->count(), 0);
            QVERIFY(CardsDb::list(screen)->isEnabled());
            QVERIFY(CardsDb::field(screen, "txtOccasion").isEmpty());
            QVERIFY(!f.toolEnabled("btnDelete"));
            // With the last occasion gone there is no web address to open either, so this tool
            // goes off together with Delete.
            QVERIFY(!f.toolEnabled("btnInternet"));
        } else {
            QCOMPARE(CardsDb::list(screen)->currentItem()->text(), shownAfter);
            QCOMPARE(CardsDb::field(screen, "txtOccasion"), shownAfter.section(QStringLiteral(" - "), 0, 0));
        }
    }

    // The tool follows the trimmed web text at once, without the screen being opened again. It
    // starts enabled through a stored address, so the change can be seen.
    void aWebTextOfBlanksDisablesTheInternetTool()
    {
        CardsDb f;
        const qint32 id = f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 4));
        f.c.execute(QStringLiteral("UPDATE Parties SET WEBSite = 'https://cards.example/' WHERE PartyID = ?"), {id});
        auto &screen = f.openCards();
        QVERIFY(f.toolEnabled("btnInternet"));
        cardsTypeAndLeave(eventsControl<QComboBox>(screen, QStringLiteral("cboWEBSite"))->lineEdit(), QStringLiteral("   "));
        QVERIFY(!f.toolEnabled("btnInternet"));
        QCOMPARE(f.text(QStringLiteral("SELECT WEBSite FROM Parties WHERE PartyID = ?"), {id}), QString());
    }

    void closingMakesHolidayCardListsCurrent()
    {
        CardsDb f;
        f.occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 4));
        // Starts from another list kind, so the check at the end cannot pass on a value left
        // standing from before.
        CurrentContext::instance()->setEventTypeEnum(ListKind::Events);
        f.openCards();
        // Going to another screen is what closes this one.
        f.window->ClickSlider(QStringLiteral("btnGiftsReceived"));
        QCOMPARE(CurrentContext::instance()->EventTypeEnum(), qint32(ListKind::HolidayCards));
    }

    // Add dialog.

    void okNeedsANameAndADate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << "Purim" << "03/03/2027" << true;
        QTest::newRow("name of blanks") << "   " << "03/03/2027" << false;
        // Typing the empty text sends no key, so the date box stays as the dialog loaded it.
        QTest::newRow("no date") << "Purim" << "" << false;
    }
    // The dialog is loaded but not shown. The keys are delivered straight to its boxes, and OK is
    // expected to follow the text without either box being left.
    void okNeedsANameAndADate()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(bool, enabled);
        CardsDb f;
        frmAddCard dialog;
        dialog.load(nullptr);
        QTest::keyClicks(dialog.nameBox()->lineEdit(), name);
        QTest::keyClicks(dialog.dateField(), date);
        QCOMPARE(dialog.okButton()->isEnabled(), enabled);
    }

    void noteNamesTheProgram()
    {
        CardsDb f;
        frmAddCard dialog;
        dialog.load(nullptr);
        // The note is compared letter for letter, double blanks included, so a change to its
        // wording has to be made here as well.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblMsg"))->text(),
                 QStringLiteral("Note:  It is reccomended that you use just the name of the holiday and not include the year.  "
                                "This will allow Kelvora to show yearly history about the holiday card."));
    }

    void unreadableDateIsKeptAndTold()
    {
        CardsDb f;
        frmAddCard dialog;
        dialog.load(nullptr);
        QTest::keyClicks(dialog.nameBox()->lineEdit(), QStringLiteral("Purim"));
        QTest::keyClicks(dialog.dateField(), QStringLiteral("31/31/2027"));
        // The dialog is not on screen, so no real change of focus takes place. The event is handed
        // to the box directly to run what happens when it is left.
        QFocusEvent leaving(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(dialog.dateField(), &leaving);
        QCOMPARE(dialog.dateField()->text(), QStringLiteral("31/31/2027"));
        // OK is enabled by the presence of a text, even one that is no date. The date is therefore
        // judged on the click, which prompts and inserts nothing.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Parties WHERE EventTypeID = ?"), {cardsHolidayType}), 0);
        QCOMPARE(dialog.dateField()->text(), QStringLiteral("31/31/2027"));
    }

    void addMakesTheOccasionWithItsDefaultSetups_data()
    {
        QTest::addColumn<QList<int>>("envelopes");
        QTest::addColumn<QList<int>>("labels");
        QTest::newRow("two envelope types, one label type") << QList<int>{1, 4} << QList<int>{5};
        QTest::newRow("none flagged") << QList<int>{} << QList<int>{};
    }
    // Follows one addition from the tool button through the dialog to the tables. The new occasion
    // must get one envelope set-up and one label set-up for each type flagged as a default for
    // cards, and none when nothing is flagged.
    void addMakesTheOccasionWithItsDefaultSetups()
    {
        QFETCH(QList<int>, envelopes);
        QFETCH(QList<int>, labels);
        CardsDb f;
        // Clears the flags the database comes with, so that just the types named in the row count
        // as defaults.
        f.c.execute(QStringLiteral("UPDATE EnvelopeTypes SET DefaultCards = 0"));
        f.c.execute(QStringLiteral("UPDATE LabelTypes SET DefaultCards = 0"));
        for (int type : envelopes)
            f.c.execute(QStringLiteral("UPDATE EnvelopeTypes SET DefaultCards = -1 WHERE EnvelopeTypeID = ?"), {type});
        for (int type : labels)
            f.c.execute(QStringLiteral("UPDATE LabelTypes SET DefaultCards = -1 WHERE LabelTypeID = ?"), {type});
        f.occasion(QStringLiteral("Hanukkah"), QDate(2025, 12, 14));
        auto &screen = f.openCards();
        // The step is queued before the click on Add, which does not return until the dialog has
        // closed.
        onCardDialog([](frmAddCard &dialog) {
            QTest::keyClicks(dialog.nameBox()->lineEdit(), QStringLiteral("Purim"));
            QTest::keyClicks(dialog.dateField(), QStringLiteral("03/03/2027"));
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        const qint32 id = f.c.scalar(QStringLiteral("SELECT PartyID FROM Parties WHERE PartyName = 'Purim' AND EventTypeID = ?"),
                                     {cardsHolidayType})
                              .toInt();
        // A missing row reads as 0, so this separates "not made" from the set-up checks that
        // follow.
        QVERIFY(id != 0);
        QList<int> madeEnvelopes, madeLabels;
        // Sorted by its single column, so the result can be compared with the row's ascending
        // list.
        const Recordset e = f.c.query(QStringLiteral("SELECT EnvelopeTypeID FROM EnvelopeSetup WHERE PartyID = ? ORDER BY 1"), {id});
        for (const QVariantList &row : e.rows())
            madeEnvelopes << row.at(0).toInt();
        const Recordset l = f.c.query(QStringLiteral("SELECT LabelTypeID FROM LabelSetup WHERE PartyID = ? ORDER BY 1"), {id});
        for (const QVariantList &row : l.rows())
            madeLabels << row.at(0).toInt();
        QCOMPARE(madeEnvelopes, envelopes);
        QCOMPARE(madeLabels, labels);
        // The new entry stands last and is shown.
        QCOMPARE(CardsDb::entries(screen).last(), QStringLiteral("Purim - 03/03/2027"));
        // The older Hanukkah stays above although the list is otherwise newest first: the new
        // entry is appended, not sorted in, and becomes the one shown.
        QCOMPARE(screen.shownOccasion(), id);
        QCOMPARE(CardsDb::field(screen, "txtOccasion"), QStringLiteral("Purim"));
    }

    void anExistingNameAndDateChangesNothing()
    {
        CardsDb f;
        f.occasion(QStringLiteral("Hanukkah"), QDate(2024, 12, 25));
        auto &screen = f.openCards();
        // Both counts are taken after opening and before the dialog, so a difference later can
        // come from the dialog alone.
        const int parties = f.count(QStringLiteral("SELECT COUNT(*) FROM Parties"));
        const int setups = f.count(QStringLiteral("SELECT COUNT(*) FROM EnvelopeSetup"));
        qint32 result = -1;
        onCardDialog([](frmAddCard &dialog) {
            QTest::keyClicks(dialog.nameBox()->lineEdit(), QStringLiteral("Hanukkah"));
            QTest::keyClicks(dialog.dateField(), QStringLiteral("12/25/2024"));
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        // Called directly rather than through the tool, because the return value matters here: 0
        // says that no occasion was made. Starting from -1 keeps an unset result from passing.
        result = frmAddCard::Add(CardsDb::list(screen));
        QCOMPARE(result, 0);
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Hanukkah - 12/25/2024 already exists.")});
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Parties")), parties);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM EnvelopeSetup")), setups);
        QCOMPARE(CardsDb::list(screen)->count(), 1);
    }

    // Name and date are both filled in, so OK would have made this occasion; the button with index
    // 1 has to discard it.
    void cancelReturnsZero()
    {
        CardsDb f;
        auto &screen = f.openCards();
        onCardDialog([](frmAddCard &dialog) {
            QTest::keyClicks(dialog.nameBox()->lineEdit(), QStringLiteral("Purim"));
            QTest::keyClicks(dialog.dateField(), QStringLiteral("03/03/2027"));
            QTest::mouseClick(eventsControl<QPushButton>(dialog, QStringLiteral("cmdButton(1)")), Qt::LeftButton);
        });
        QCOMPARE(frmAddCard::Add(CardsDb::list(screen)), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Parties WHERE EventTypeID = ?"), {cardsHolidayType}), 0);
        QCOMPARE(CardsDb::list(screen)->count(), 0);
    }

private:
    // Attaches a new household to an occasion. A marked one is to be sent a card, has a mailing
    // date and has answered; an unmarked one has both flags off and a Null date, so it adds
    // nothing to the history's counts.
    static void insertFamily(CardsDb &f, qint32 occasion, bool marked)
    {
        const qint32 groupId = f.household();
        f.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard) VALUES (?, ?, ?, ?, ?)"),
                    {occasion, groupId, marked, marked ? QVariant(QStringLiteral("2025-12-01 00:00:00")) : QVariant(), marked});
    }
};

// The class is local to this source file, so a runner gets its test object from here as a plain
// QObject. The caller owns it.
QObject *createCardsScreenTest()
{
    return new CardsScreenTest;
}

#include "tst_frmcards.moc"
