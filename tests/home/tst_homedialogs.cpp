/*
 * Drives the reminder options dialog and the history dialog against a HomeDb test database and
 * compares what they show with what they leave stored. A dialog opened by Update() is handled in a
 * callback passed to whenModalShows beforehand, because Update() returns its answer only after the
 * dialog has closed. The other dialogs are built on the stack, filled with load() and read
 * directly. In both dialogs kind 1 means holiday cards, 4 anniversaries and 8 birthdays; kind 16,
 * tasks, has options but no history.
 */
#include "homefixture.h"

#include "home/frmhistory.h"
#include "home/frmoverviewoptions.h"
#include "home/model/homegridmodel.h"
#include "home/model/reminders.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace {

// Ok is the one way out that stores the values. The other three have to leave the database as it
// was, which is why they share one data-driven test.
enum class HomeClose { Ok, Cancel, Escape, Frame };

// Has to be called while the dialog is open, so the modal tests call it last in their
// whenModalShows callback. Index 0 of cmdButtons confirms and index 1 cancels.
void closeHomeDialog(QWidget &dialog, HomeClose how)
{
    switch (how) {
    case HomeClose::Ok: homeControl<QPushButton>(dialog, QStringLiteral("cmdButtons(0)"))->click(); break;
    case HomeClose::Cancel: homeControl<QPushButton>(dialog, QStringLiteral("cmdButtons(1)"))->click(); break;
    case HomeClose::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
    case HomeClose::Frame: dialog.close(); break;
    }
}

} // namespace

class HomeDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void reminderOptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("word");
        QTest::newRow("holiday cards") << 1 << "GCard" << "Holiday Card Occasions";
        QTest::newRow("anniversaries") << 4 << "Anniv" << "Anniversaries";
        QTest::newRow("birthdays") << 8 << "BDays" << "Birthdays";
        QTest::newRow("tasks") << 16 << "Tasks" << "Tasks";
    }
    void reminderOptions()
    {
        QFETCH(int, kind);
        QFETCH(QString, prefix);
        QFETCH(QString, word);
        HomeDb db;
        // The arguments are the upcoming number and unit, then the past number and unit. Unit 0
        // shows as "Day(s)" and unit 4 as "Year(s)", so both ends of the unit list are covered
        // here.
        db.setWindow(prefix.toLatin1().constData(), 3, 0, 2, 4);
        QString captions[2];
        QString units[2];
        int numbers[2] = {};
        // The texts and numbers are copied out while the dialog is open and compared after
        // Update() has returned. The callback therefore only reads, edits and closes.
        whenModalShows([&](QWidget &dialog) {
            for (int i = 0; i < 2; ++i) {
                captions[i] = homeControl<QLabel>(dialog, QStringLiteral("lblOptions(%1)").arg(i))->text();
                units[i] = homeControl<QComboBox>(dialog, QStringLiteral("cboInterval(%1)").arg(i))->currentText();
                numbers[i] = homeControl<QSpinBox>(dialog, QStringLiteral("lngNumber(%1)").arg(i))->value();
            }
            // The smallest int is written as a difference because 2147483648 does not fit an int
            // before the minus sign applies. It shows that the spin box neither clamps nor rejects
            // the lowest value a stored number can have.
            homeControl<QSpinBox>(dialog, QStringLiteral("lngNumber(1)"))->setValue(-2147483647 - 1);
            homeControl<QComboBox>(dialog, QStringLiteral("cboInterval(1)"))->setCurrentIndex(1);
            closeHomeDialog(dialog, HomeClose::Ok);
        });
        QVERIFY(frmOverviewOptions::Update(kind));
        QCOMPARE(captions[0], QStringLiteral("Show ") + word + QStringLiteral(" that are upcoming in:"));
        QCOMPARE(captions[1], QStringLiteral("Show ") + word + QStringLiteral(" that have occurred within:"));
        QCOMPARE(units[0], QStringLiteral("Day(s)"));
        QCOMPARE(units[1], QStringLiteral("Year(s)"));
        QCOMPARE(numbers[0], 3);
        QCOMPARE(numbers[1], 2);
        // The stored unit is the combo index plus one: index 1 chosen above comes back as 2, and
        // the untouched "Day(s)" at index 0 comes back as 1.
        const Reminders::Window w = *Reminders::readWindow(db.c, kind);
        QCOMPARE(w.upcomingNumber, 3);
        QCOMPARE(w.upcomingInterval, 1); // a stored 0 is written as days
        QCOMPARE(w.pastNumber, -2147483647 - 1);
        QCOMPARE(w.pastInterval, 2);
    }

    void reminderOptionsWithoutOkWriteNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << int(HomeClose::Cancel);
        QTest::newRow("Esc") << int(HomeClose::Escape);
        QTest::newRow("close box") << int(HomeClose::Frame);
    }
    void reminderOptionsWithoutOkWriteNothing()
    {
        QFETCH(int, how);
        HomeDb db;
        // The stored unit is 0 on purpose. Confirming would turn it into 1, so finding 0
        // afterwards shows that not even this silent conversion was written, besides the edits to
        // 9 and index 2.
        db.setWindow("BDays", 5, 0, 7, 1);
        whenModalShows([&](QWidget &dialog) {
            homeControl<QSpinBox>(dialog, QStringLiteral("lngNumber(0)"))->setValue(9);
            homeControl<QComboBox>(dialog, QStringLiteral("cboInterval(0)"))->setCurrentIndex(2);
            closeHomeDialog(dialog, HomeClose(how));
        });
        QVERIFY(!frmOverviewOptions::Update(8));
        const Reminders::Window w = *Reminders::readWindow(db.c, 8);
        QCOMPARE(w.upcomingNumber, 5);
        QCOMPARE(w.upcomingInterval, 0);
    }

    void aUnitListWithoutSelectionKeepsItsColumn()
    {
        HomeDb db;
        // Unit 3 has no entry in the combo, so its index is -1. Saving that as index plus one
        // would store 0; the test expects the column to keep its 3 while the number beside it
        // changes from 5 to 6.
        db.setWindow("Anniv", 5, 3, 7, 1);
        frmOverviewOptions dialog;
        QVERIFY(dialog.load(4));
        QCOMPARE(homeControl<QComboBox>(dialog, QStringLiteral("cboInterval(0)"))->currentIndex(), -1);
        homeControl<QSpinBox>(dialog, QStringLiteral("lngNumber(0)"))->setValue(6);
        homeControl<QPushButton>(dialog, QStringLiteral("cmdButtons(0)"))->click();
        QVERIFY(dialog.result());
        const Reminders::Window w = *Reminders::readWindow(db.c, 4);
        QCOMPARE(w.upcomingNumber, 6);
        QCOMPARE(w.upcomingInterval, 3);
    }

    void birthdayHistory()
    {
        HomeDb db;
        const qint32 guest = db.bornOn(QDate(1970, 5, 3));
        const qint32 other = db.bornOn(QDate(1990, 1, 1), QStringLiteral("Ben"));
        db.birthdayRow(other, QDate(2026, 1, 1));
        // The years go in out of order, and another guest has a row too. The grid must list three
        // rows for this guest alone, newest first: 2026, 2025, 2024.
        for (int year : {2024, 2026, 2025})
            db.birthdayRow(guest, QDate(year, 5, 3));
        frmHistory dialog;
        QVERIFY(dialog.load(8, guest, QStringLiteral("Ann Adler")));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bithday History for Ann Adler"));
        HomeGridModel &m = *dialog.model();
        QCOMPARE(m.rowCount(), 3);
        QStringList headings;
        for (int c = 0; c < m.columnCount(); ++c)
            headings << m.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"GuestID", "Birthday", "Age", "Called", "Gift Sent", "Date Sent", "Gift Description"}));
        QCOMPARE(m.value(0, QStringLiteral("Birthday")).toDate(), QDate(2026, 5, 3));
        // The age belongs to the row's year, not to today: 2026 - 1970 = 56 in the first row and
        // 2024 - 1970 = 54 in the last.
        QCOMPARE(m.value(0, QStringLiteral("Age")).toInt(), 56);
        QCOMPARE(m.value(2, QStringLiteral("Birthday")).toDate(), QDate(2024, 5, 3));
        QCOMPARE(m.value(2, QStringLiteral("Age")).toInt(), 54);
        QVERIFY(homeControl<QTableView>(dialog, QStringLiteral("grdHistory"))->isColumnHidden(0));
        for (int c = 0; c < 3; ++c)
            QVERIFY(!(m.flags(m.index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
        // Last year's row only.
        QVERIFY(m.setData(m.index(1, 3), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(m.setData(m.index(1, 5), QDate(2025, 5, 1), Qt::EditRole));
        // The trailing blank is part of the check: the text has to reach the table untrimmed. The
        // tick in the same row is stored as -1, while the rows of 2024 and 2026 keep 0 and null.
        QVERIFY(m.setData(m.index(1, 6), QStringLiteral("Flowers "), Qt::EditRole));
        QCOMPARE(db.column(QStringLiteral("SELECT Birthday, Called, DateGiftSent, GiftDescription FROM Birthdays WHERE GuestID = ? "
                                          "ORDER BY Birthday"),
                           {guest}),
                 (QStringList{"2024-05-03 00:00:00|0|<null>|<null>", "2025-05-03 00:00:00|-1|2025-05-01 00:00:00|Flowers ",
                              "2026-05-03 00:00:00|0|<null>|<null>"}));
        // An invalid QVariant clears the date, and the column must then hold Null rather than an
        // empty text.
        QVERIFY(m.setData(m.index(1, 5), QVariant(), Qt::EditRole));
        QCOMPARE(db.text(QStringLiteral("SELECT DateGiftSent FROM Birthdays WHERE GuestID = ? AND Birthday = ?"),
                         {guest, QDate(2025, 5, 3)}),
                 QStringLiteral("<null>"));
    }

    void anniversaryHistory()
    {
        HomeDb db;
        const qint32 couple = db.marriedOn(QDate(2000, 6, 1));
        db.anniversaryRow(couple, QDate(2025, 6, 1));
        db.anniversaryRow(couple, QDate(2026, 6, 1));
        frmHistory dialog;
        QVERIFY(dialog.load(4, couple, QStringLiteral("The Adlers")));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Anniversary History for The Adlers"));
        HomeGridModel &m = *dialog.model();
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Anniversary #"));
        QCOMPARE(m.value(0, QStringLiteral("Anniversary #")).toInt(), 26);
        QCOMPARE(m.value(1, QStringLiteral("Anniversary #")).toInt(), 25);
        QVERIFY(m.setData(m.index(0, 4), Qt::Checked, Qt::CheckStateRole));
        // The query sorts oldest first while the grid sorts newest first. Grid row 0, the one
        // ticked, is 2026 and so comes second here, giving 0 and then -1.
        QCOMPARE(db.column(QStringLiteral("SELECT GiftSent FROM Anniversaries ORDER BY Anniversary")), (QStringList{"0", "-1"}));
    }

    void holidayCardHistoryOfANameWithQuotes()
    {
        HomeDb db;
        const QString name = QStringLiteral("Hanukkah \"Family\" Cards");
        const qint32 last = db.occasion(name, QDate(2025, 12, 14));
        // The second argument ticks the card as sent and the last one as received. The three
        // households of 2025 thus give 2 sent (first, second) and 2 received (first, third).
        db.cardHousehold(last, true, QVariant(), true);
        db.cardHousehold(last, true);
        db.cardHousehold(last, false, QVariant(), true);
        const qint32 now = db.occasion(name, QDate(2026, 12, 4));
        db.cardHousehold(now, true);
        // An occasion of another name must stay out of the list. Together with the one lacking
        // households, this leaves two rows of the four occasions.
        const qint32 other = db.occasion(QStringLiteral("New Year"), QDate(2026, 12, 31));
        db.cardHousehold(other, true);
        db.occasion(name, QDate(2027, 12, 24)); // no households: not listed
        frmHistory dialog;
        QVERIFY(dialog.load(1, 0, name));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Holiday Card History for ") + name);
        HomeGridModel &m = *dialog.model();
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.value(0, QStringLiteral("Date")).toDate(), QDate(2026, 12, 4));
        QCOMPARE(m.value(0, QStringLiteral("Cards Sent")).toInt(), 1);
        QCOMPARE(m.value(0, QStringLiteral("Cards Received")).toInt(), 0);
        QCOMPARE(m.value(1, QStringLiteral("Cards Sent")).toInt(), 2);
        QCOMPARE(m.value(1, QStringLiteral("Cards Received")).toInt(), 2);
        for (int c = 0; c < m.columnCount(); ++c)
            QVERIFY(!(m.flags(m.index(0, c)) & Qt::ItemIsEditable));
        // The holiday card grid has no ID to hide in its first column, unlike the birthday grid,
        // where column 0 holds GuestID.
        QVERIFY(!homeControl<QTableView>(dialog, QStringLiteral("grdHistory"))->isColumnHidden(0));
    }

    void anotherHistoryTypeOpensNothing()
    {
        HomeDb db;
        frmHistory dialog;
        // Kind 2 has no history, so load() answers false. Display() below is called with no
        // callback waiting, so a dialog opened there would have nothing to close it.
        QVERIFY(!dialog.load(2, 1, QStringLiteral("x")));
        frmHistory::Display(16, 1, QStringLiteral("x")); // returns at once, no dialog
    }
};

// The object has no parent, so whoever calls this takes ownership of it.
QObject *createHomeDialogsTest() { return new HomeDialogsTest; }

#include "tst_homedialogs.moc"
