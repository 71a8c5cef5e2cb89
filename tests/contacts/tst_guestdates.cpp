// Birthdays and anniversaries on the family-and-friends screen, and its E-Mail tool. Today is the
// fixture's 12 December 2026.

#include "guestsfixture.h"
#include "support/localetyping.h"

#include "contacts/model/childrenmodel.h"
#include "contacts/model/emailgridmodel.h"
#include "contacts/frmemail.h"
#include "platform/module3.h"
#include "widgets/dateeditors.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTableView>

namespace {

// Flattens a result set into one string per row, with the fields joined by "|", so a test can
// compare whole rows against a QStringList and a mismatch prints readably. The parameters are
// bound to the placeholders in order.
QStringList rowsOf(Connection &c, const QString &sql, const QVariantList &params)
{
    QStringList out;
    const Recordset rs = c.query(sql, params);
    for (const QVariantList &row : rs.rows()) {
        QStringList fields;
        // A NULL is spelled out as "null"; otherwise it would read the same as an empty string and
        // a wrongly blanked value would pass.
        for (const QVariant &v : row)
            fields << (v.isNull() ? QStringLiteral("null") : v.toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The occurrence rows of a person, oldest first, as "date|Called".
QStringList birthdayRows(GuestsDb &db, qint32 guestId)
{
    // The first ten characters of the stored value are its yyyy-MM-dd part, so "2026-03-15
    // 00:00:00" compares as "2026-03-15". ISO order is also date order, which makes the ORDER BY
    // put the oldest row first.
    return rowsOf(db.c, QStringLiteral("SELECT substr(Birthday, 1, 10), Called FROM Birthdays WHERE GuestID = ? ORDER BY Birthday"),
                  {guestId});
}

QStringList anniversaryRows(GuestsDb &db, qint32 groupId)
{
    // Anniversaries belong to the household, so the rows are keyed by GroupID where birthdays are
    // keyed by GuestID.
    return rowsOf(db.c,
                  QStringLiteral("SELECT substr(Anniversary, 1, 10), Called FROM Anniversaries WHERE GroupID = ? ORDER BY Anniversary"),
                  {groupId});
}

// Reads one date value for one key as yyyy-MM-dd, or "null" when it is NULL. The statement must
// have exactly one placeholder, which takes the key.
QString storedDate(GuestsDb &db, const QString &sql, qint32 key)
{
    const QVariant v = db.value(sql, {key});
    return v.isNull() ? QStringLiteral("null") : v.toString().left(10);
}

// Types into the children grid's Birthday cell of the first child through its cell editor.
void typeChildBirthday(frmGuests &screen, const QString &text)
{
    auto *grid = child<QTableView>(screen, QStringLiteral("vsfChildren"));
    // The model names its columns, so the cell is found by column name and stays right if the
    // columns are reordered. Row 0 is the first child.
    const QModelIndex cell = screen.children().index(0, ChildrenModel::column(QStringLiteral("Birthday")));
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(cell);
    // The editor exists only once the cell is being edited, so the grid must be focused, the cell
    // made current and edit() called before the editor is looked up.
    grid->edit(cell);
    auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("dateCellEditor"));
    // QVERIFY returns from this helper only. The failure is recorded, but the calling test carries
    // on with its next statement.
    QVERIFY(editor);
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
    // Typing an empty string would send no key at all, so emptying the cell is done with Delete on
    // the selected text. The caller still has to move the focus away for the text to be taken.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}

} // namespace

// Each test builds its own GuestsDb, puts the people and dates in it and only then opens the
// screen, so the screen loads prepared data. Fields are typed into with key events and take their
// text when the focus leaves or another household is picked. The checks then compare three things:
// the prompts shown, the rows in the database and the text on screen. A slot ending in _data
// supplies the rows for the slot of the same name.
class GuestDatesTest : public QObject
{
    Q_OBJECT

private slots:
    // A birthday typed with real keys in the locale's short date, in its own digits or in 0-9, is
    // stored; the date the field then shows, changed in its last digit, reads back.
    void birthdayTypedInLocales_data()
    {
        LocaleTyping::addRows(false);
    }
    void birthdayTypedInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(int, form);
        // Declared before the database and the screen, so it is destroyed after them and both live
        // entirely under the tested locale.
        const DefaultLocale inLocale(locale);
        GuestsDb db;
        const qint32 guestId = db.person(db.household(), 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        auto screen = openGuests();
        auto *field = child<DateField>(*screen, QStringLiteral("dtmBirthday(0)"));
        // the display pattern the main window derives from the locale
        const SystemLocalePatterns patterns{QLocale()};
        const QString pattern = Module3::widenDateFormat(patterns.shortDatePatterns().constLast());
        field->setDisplayFormat(pattern);
        const QDate birthday(1978, 3, 14);
        const QString shortDate = LocaleText::plainSymbol(QLocale().toString(birthday, QLocale::ShortFormat));
        // Checks that keys meant for the field really go to it before any are typed; otherwise a
        // later date mismatch would be hard to trace.
        QVERIFY(keyTarget(*field) == field);
        field->selectAll();
        typeKeys(*field, LocaleTyping::Form(form) == LocaleTyping::Form::Latin ? LocaleText::latinDigits(shortDate) : shortDate);
        // Tab takes the focus away, which is what makes the field read its text and store the
        // date.
        QTest::keyClick(field, Qt::Key_Tab);
        const QString sql = QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?");
        QCOMPARE(storedDate(db, sql, guestId), QStringLiteral("1978-03-14"));
        // Edits the text the field formatted itself, so this proves that what is displayed can be
        // parsed again. The digit 5 differs from both possible last digits, the 8 of 1978 and the
        // 4 of the 14th, so the date changes under either kind of pattern.
        LocaleTyping::replaceLastDigit(*field, 5);
        QTest::keyClick(field, Qt::Key_Tab);
        // the last digit is the year's or the day's, as the pattern ends
        const bool yearLast = pattern.lastIndexOf(QLatin1Char('y')) > pattern.lastIndexOf(QLatin1Char('d'));
        // A pattern ending in the year turns 1978 into 1975 and leaves 14 March alone; one ending
        // in the day turns the 14th into the 15th and leaves the year alone.
        QCOMPARE(storedDate(db, sql, guestId), yearLast ? QStringLiteral("1975-03-14") : QStringLiteral("1978-03-15"));
        QVERIFY2(db.prompts.shown.isEmpty(), qPrintable(db.prompts.texts().join(QLatin1Char('|'))));
    }

    // Where the locale writes the Buddhist era (th_TH), a birthday is typed and shown in its years and
    // stored as the Gregorian date: 20/12/2518 is 20 December 1975, the age 50 on 12 December 2026.
    void birthdayInTheBuddhistEra_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four digits") << "20/12/2518" << "20/12/2518";
        // The short year 18 has to be completed within the Buddhist era, to 2518. The field then
        // shows all four digits.
        QTest::newRow("two digits") << "20/12/18" << "20/12/2518";
        // 2519 is not divisible by four, but 2519 - 543 = 1976 is a leap year. The date is
        // therefore valid only if the year is converted before the day is checked.
        QTest::newRow("29 February of a leap year") << "29/2/2519" << "29/02/2519";
    }
    void birthdayInTheBuddhistEra()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const DefaultLocale inLocale(QStringLiteral("th_TH"));
        GuestsDb db;
        const qint32 guestId = db.person(db.household(), 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        auto screen = openGuests();
        auto *field = child<DateField>(*screen, QStringLiteral("dtmBirthday(0)"));
        const SystemLocalePatterns patterns{QLocale()};
        // The pattern is set before typing because the field's text is expected back in this form,
        // with two-digit days and months and a four-digit year.
        field->setDisplayFormat(Module3::widenDateFormat(patterns.shortDatePatterns().constLast()));
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        typeKeys(*field, typed);
        leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
        QVERIFY2(db.prompts.shown.isEmpty(), qPrintable(db.prompts.texts().join(QLatin1Char('|'))));
        const QString sql = QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?");
        QCOMPARE(storedDate(db, sql, guestId), shown.endsWith(QLatin1String("2519")) ? QStringLiteral("1976-02-29")
                                                                                     : QStringLiteral("1975-12-20"));
        QCOMPARE(field->text(), shown);
        // One expected age serves all rows: someone born on 20 December 1975 turns 51 eight days
        // after the fixture's today, and someone born on 29 February 1976 turned 50 earlier that
        // year.
        QCOMPARE(child<QLineEdit>(*screen, QStringLiteral("lngAge(0)"))->text(), QStringLiteral("50"));
    }

    // A birthday or an anniversary later than today is refused in words; nothing is stored and the
    // text stays in its field for the user to mend.
    void futureDateRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("head's birthday") << "dtmBirthday(0)" << "A birthday cannot be later than today.  Please re-enter the birthday.";
        QTest::newRow("partner's birthday") << "dtmBirthday(1)"
                                            << "A birthday cannot be later than today.  Please re-enter the birthday.";
        QTest::newRow("anniversary") << "dtmAnniversary"
                                     << "An anniversary cannot be later than today.  Please re-enter the anniversary.";
        // The empty field name marks the child, whose birthday is a grid cell and not a named
        // field, so the test takes its other branch.
        QTest::newRow("child's birthday") << "" << "A birthday cannot be later than today.  Please re-enter the birthday.";
    }
    void futureDateRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        db.person(g, 1, QStringLiteral("Eve"), QStringLiteral("Stone"));
        db.person(g, 2, QStringLiteral("Seth"), QStringLiteral("Stone"));
        auto screen = openGuests();
        const QString tomorrow = QStringLiteral("12/13/2026"); // the fixed clock's today is 12 December 2026
        if (field.isEmpty()) {
            // The children grid must be on the visible tab page before the helper can give it the
            // focus and open its editor.
            child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"))->setCurrentIndex(1);
            typeChildBirthday(*screen, tomorrow);
            leaveTo(child<QWidget>(*screen, QStringLiteral("txtGName(0)")));
        } else {
            auto *box = child<QLineEdit>(*screen, field);
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            QTest::keyClicks(box, tomorrow);
            leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
            QCOMPARE(box->text(), tomorrow);
            // The focus may come back only after pending events have run, so this polls until it
            // does instead of checking once.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        }
        QCOMPARE(db.prompts.texts(), QStringList{message});
        // Nobody in this database was given a birthday or an anniversary, so counting over the
        // whole tables also catches a date stored on the wrong person or household.
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM GuestNames WHERE Birthday IS NOT NULL")).toInt(), 0);
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM GroupIDs WHERE Anniversary IS NOT NULL")).toInt(), 0);
    }

    // A birthday typed into the head's, the partner's or a child's field and left: the person's date,
    // the age on screen and the coming occurrence. A changed or emptied birthday replaces the coming
    // row and keeps this year's past one with its tracking.
    void birthdayLeft_data()
    {
        QTest::addColumn<int>("who"); // 0 head, 1 significant other, 2 child
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QStringList>("rows");
        // The occurrence of 15 March 2026 with its tracking value -1. It is expected in every row,
        // even where the birthday moves to another day or is emptied.
        const QString past = QStringLiteral("2026-03-15|-1");
        // 15 March has passed by 12 December 2026, so the coming occurrence falls in 2027, and the
        // age is the full 2026 - 1980 = 46.
        QTest::newRow("head, set, next year") << 0 << "" << "3/15/1980" << "1980-03-15" << "46"
                                              << QStringList{past, QStringLiteral("2027-03-15|0")};
        // A birthday that falls today still counts as coming, so its row is in 2026, while the age
        // already includes it: 2026 - 1990 = 36.
        QTest::newRow("partner, set, today") << 1 << "" << "12/12/1990" << "1990-12-12" << "36"
                                             << QStringList{past, QStringLiteral("2026-12-12|0")};
        // The birthday is one day away, so the year difference of 16 is not yet reached and the
        // age is 15.
        QTest::newRow("child, set, tomorrow") << 2 << "" << "12/13/2010" << "2010-12-13" << "15"
                                              << QStringList{past, QStringLiteral("2026-12-13|0")};
        // 2027 has no 29 February, so the coming occurrence moves to 1 March. The age is 2026 -
        // 2016 = 10.
        QTest::newRow("head, 29 February") << 0 << "" << "02/29/2016" << "2016-02-29" << "10"
                                           << QStringList{past, QStringLiteral("2027-03-01|0")};
        // 31 December is still ahead, so the new row falls in 2026 and the age is 46 - 1 = 45. The
        // earlier coming row of 2027-03-15 must be gone.
        QTest::newRow("head, changed") << 0 << "1980-03-15" << "12/31/1980" << "1980-12-31" << "45"
                                       << QStringList{past, QStringLiteral("2026-12-31|0")};
        QTest::newRow("partner, emptied") << 1 << "1980-03-15" << "" << "null" << "" << QStringList{past};
        QTest::newRow("child, emptied") << 2 << "2010-03-15" << "" << "null" << "" << QStringList{past};
        // 2 January 2026 has passed, so the next occurrence is in 2027 and the age is 2026 - 2011
        // = 15.
        QTest::newRow("child, changed") << 2 << "2010-03-15" << "1/2/2011" << "2011-01-02" << "15"
                                        << QStringList{past, QStringLiteral("2027-01-02|0")};
    }
    void birthdayLeft()
    {
        QFETCH(int, who);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, age);
        QFETCH(QStringList, rows);
        GuestsDb db;
        const qint32 g = db.household();
        // The array is in the same order as "who", which also picks the field names below: index 0
        // is the head, 1 the partner and 2 the child.
        const qint32 ids[3] = {db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone")),
                               db.person(g, 1, QStringLiteral("Eve"), QStringLiteral("Stone")),
                               db.person(g, 2, QStringLiteral("Seth"), QStringLiteral("Stone"))};
        const qint32 guestId = ids[who];
        // This year's occurrence has passed and carries its tracking; a coming one is on the stored date.
        db.c.execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday, Called) VALUES (?, '2026-03-15 00:00:00', -1)"),
                     {guestId});
        if (!before.isEmpty()) {
            db.c.execute(QStringLiteral("UPDATE GuestNames SET Birthday = ? WHERE GuestID = ?"), {QDate::fromString(before, Qt::ISODate), guestId});
            // Moves the earlier birthday into 2027 to make the coming row: 1980-03-15 plus 47
            // years is 2027-03-15. That row appears in none of the expected lists for a changed or
            // emptied birthday, so leaving it behind fails the test.
            db.c.execute(QStringLiteral("INSERT INTO Birthdays (GuestID, Birthday) VALUES (?, ?)"),
                         {guestId, QDate::fromString(before, Qt::ISODate).addYears(2027 - QDate::fromString(before, Qt::ISODate).year())});
        }
        auto screen = openGuests();
        auto *phone = child<QWidget>(*screen, QStringLiteral("txtHPhone"));
        QString shownAge;
        if (who < 2) {
            auto *field = child<QLineEdit>(*screen, QStringLiteral("dtmBirthday(%1)").arg(who));
            QVERIFY(field->isEnabled());
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(field, Qt::Key_Delete);
            else
                QTest::keyClicks(field, typed);
            leaveTo(phone);
            shownAge = child<QLineEdit>(*screen, QStringLiteral("lngAge(%1)").arg(who))->text();
            // Typed forms such as 3/15/1980 are rewritten as 03/15/1980 after leaving. An emptied
            // field has no date to format and is left out here.
            if (!typed.isEmpty())
                QCOMPARE(field->text(), QDate::fromString(stored, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy")));
        } else {
            child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"))->setCurrentIndex(1);
            typeChildBirthday(*screen, typed);
            leaveTo(child<QWidget>(*screen, QStringLiteral("txtGName(0)")));
            // The age is read from the model after the focus has left the grid, because the typed
            // birthday is still only editor text until then.
            const QModelIndex ageCell = screen->children().index(0, ChildrenModel::column(QStringLiteral("Age")));
            shownAge = screen->children().data(ageCell).toString();
        }
        QVERIFY2(db.prompts.shown.isEmpty(), qPrintable(db.prompts.texts().join(QLatin1Char('|'))));
        QCOMPARE(storedDate(db, QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), guestId), stored);
        QCOMPARE(shownAge, age);
        QCOMPARE(birthdayRows(db, guestId), rows);
        // Nobody else's dates moved.
        for (const qint32 other : ids) {
            // Only the edited person was ever given a birthday, so the other two must still have
            // NULL.
            if (other != guestId)
                QVERIFY(db.value(QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), {other}).isNull());
        }

        // Shown again, the screen finds what it stored.
        screen->close();
        auto again = openGuests();
        if (who < 2) {
            QCOMPARE(child<QLineEdit>(*again, QStringLiteral("lngAge(%1)").arg(who))->text(), age);
        }
    }

    // The anniversary field: only a different date is stored; leaving it unchanged, or with the same
    // date written otherwise, writes nothing and keeps the coming row's tracking.
    void anniversaryLeft_data()
    {
        // The marker is needed because an empty string already means that the user empties the
        // field.
        QTest::addColumn<QString>("typed"); // "-" leaves the text as it is
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        // The coming row carries -1 as well, which makes a rewrite visible: a row deleted and
        // inserted again would come back with 0, as in the "changed" case.
        const QStringList untouched{QStringLiteral("2026-06-13|-1"), QStringLiteral("2027-06-13|-1")};
        QTest::newRow("unchanged") << "-" << "06/13/2004" << "2004-06-13" << untouched;
        QTest::newRow("same date, other form") << "6/13/04" << "06/13/2004" << "2004-06-13" << untouched;
        QTest::newRow("ISO date, same") << "2004-06-13" << "06/13/2004" << "2004-06-13" << untouched;
        // 20 December 2026 is still to come, so the new row falls in 2026 and replaces the one of
        // 2027-06-13. The row of 13 June 2026 has passed and stays.
        QTest::newRow("changed") << "12/20/2004" << "12/20/2004" << "2004-12-20"
                                 << QStringList{QStringLiteral("2026-06-13|-1"), QStringLiteral("2026-12-20|0")};
        QTest::newRow("emptied") << "" << "" << "null" << QStringList{QStringLiteral("2026-06-13|-1")};
    }
    void anniversaryLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        db.c.execute(QStringLiteral("UPDATE GroupIDs SET Anniversary = '2004-06-13 00:00:00' WHERE GroupID = ?"), {g});
        // One date lies before the fixture's today and one after it, so the test can tell the kept
        // past row from the replaceable coming one.
        for (const char *date : {"2026-06-13 00:00:00", "2027-06-13 00:00:00"})
            db.c.execute(QStringLiteral("INSERT INTO Anniversaries (GroupID, Anniversary, Called) VALUES (?, ?, -1)"),
                         {g, QString::fromLatin1(date)});
        auto screen = openGuests();
        auto *field = child<QLineEdit>(*screen, QStringLiteral("dtmAnniversary"));
        // Confirms the starting text, without which the "unchanged" case would prove nothing.
        QCOMPARE(field->text(), QStringLiteral("06/13/2004"));
        field->setFocus(Qt::OtherFocusReason);
        if (typed != QLatin1String("-")) {
            field->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(field, Qt::Key_Delete);
            else
                QTest::keyClicks(field, typed);
        }
        leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
        QVERIFY(db.prompts.shown.isEmpty());
        QCOMPARE(field->text(), shown);
        QCOMPARE(storedDate(db, QStringLiteral("SELECT Anniversary FROM GroupIDs WHERE GroupID = ?"), g), stored);
        QCOMPARE(anniversaryRows(db, g), rows);
    }

    // A text that names no date gives the message and stays in the field, which keeps the focus;
    // nothing is stored and the household switch it set off does not happen.
    void invalidDateIsKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("birthday") << "dtmBirthday(0)";
        QTest::newRow("anniversary") << "dtmAnniversary";
    }
    void invalidDateIsKept()
    {
        QFETCH(QString, field);
        GuestsDb db;
        const qint32 a = db.household();
        const qint32 head = db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Bea"), QStringLiteral("Birch"));
        auto screen = openGuests();
        auto *box = child<QLineEdit>(*screen, field);
        box->setFocus(Qt::OtherFocusReason);
        // Neither 14 nor 31 can be a month, so the text is no date whether it is read month first
        // or day first.
        QTest::keyClicks(box, QStringLiteral("14/31/1978"));
        leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
        QCOMPARE(db.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        QCOMPARE(box->text(), QStringLiteral("14/31/1978"));
        QTRY_COMPARE(QApplication::focusWidget(), box);
        // With the bad text still in the field, picking the second household makes the screen try
        // to leave the field again. The refusal must hold the screen on the first household.
        pickHousehold(*screen, 1);
        QCOMPARE(screen->currentGroupId(), a);
        QCOMPARE(box->text(), QStringLiteral("14/31/1978"));
        QVERIFY(db.value(QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), {head}).isNull());
        QVERIFY(db.value(QStringLiteral("SELECT Anniversary FROM GroupIDs WHERE GroupID = ?"), {a}).isNull());

        // Mended, it is stored and the switch goes ahead.
        box->selectAll();
        // The ISO form is accepted besides the form named in the message. The household is picked
        // straight after typing, with no other field visited, so the switch itself has to store
        // the date before it moves on.
        QTest::keyClicks(box, QStringLiteral("1978-03-14"));
        pickHousehold(*screen, 1);
        QCOMPARE(screen->currentGroupId(), b);
        // The two fields write to different tables: the anniversary to the household's row, the
        // birthday to the head's own row.
        const QString stored = field == QLatin1String("dtmAnniversary")
                                   ? storedDate(db, QStringLiteral("SELECT Anniversary FROM GroupIDs WHERE GroupID = ?"), a)
                                   : storedDate(db, QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), head);
        QCOMPARE(stored, QStringLiteral("1978-03-14"));
    }

    // The "Guest Of" placeholder has no birthday to edit; naming the significant other makes the field
    // editable, and blanking the names again empties and disables it.
    void placeholderHasNoBirthday()
    {
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        const qint32 guest = db.person(g, 1, QStringLiteral("Guest Of Adam"), QStringLiteral("Stone"), QString(), true);
        auto screen = openGuests();
        auto *field = child<QLineEdit>(*screen, QStringLiteral("dtmBirthday(1)"));
        auto *first = child<QLineEdit>(*screen, QStringLiteral("txtAGName(0)"));
        auto *last = child<QLineEdit>(*screen, QStringLiteral("txtAGName(1)"));
        auto *phone = child<QWidget>(*screen, QStringLiteral("txtHPhone"));
        QVERIFY(!field->isEnabled());
        QVERIFY(field->text().isEmpty());

        first->setFocus(Qt::OtherFocusReason);
        // Leaving the name field is what turns the placeholder into a named person, so the
        // birthday field is checked only after the focus has moved to the phone field.
        QTest::keyClicks(first, QStringLiteral("Eve"));
        leaveTo(phone);
        QVERIFY(field->isEnabled());
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, QStringLiteral("5/1/1982"));
        leaveTo(phone);
        // The date is looked up under the placeholder's original GuestID, so naming the partner
        // must keep that row and not create another person.
        QCOMPARE(storedDate(db, QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), guest),
                 QStringLiteral("1982-05-01"));
        // 1 May has passed by 12 December, so the age is the full 2026 - 1982 = 44.
        QCOMPARE(child<QLineEdit>(*screen, QStringLiteral("lngAge(1)"))->text(), QStringLiteral("44"));

        // The last name is blanked first and the focus then put on the first name, so both are
        // empty at the moment the first name is left.
        last->clear();
        first->setFocus(Qt::OtherFocusReason);
        first->clear();
        leaveTo(phone);
        QVERIFY(!field->isEnabled());
        QVERIFY(field->text().isEmpty());
        QVERIFY(child<QLineEdit>(*screen, QStringLiteral("lngAge(1)"))->text().isEmpty());
        QVERIFY(db.prompts.shown.isEmpty());
    }

    // When the store fails nothing is written, the message is shown, the field keeps the focus and
    // the household switch that leaving it set off does not happen.
    void failedStoreKeepsFocus()
    {
        GuestsDb db;
        const qint32 a = db.household();
        const qint32 head = db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Bea"), QStringLiteral("Birch"));
        // The refusal comes from the occurrence table and not from the person's own row. The check
        // below that the stored birthday is still NULL therefore shows that the two writes succeed
        // or fail together.
        db.c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Birthdays BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        auto screen = openGuests();
        QCOMPARE(screen->currentGroupId(), a);
        auto *field = child<QLineEdit>(*screen, QStringLiteral("dtmBirthday(0)"));
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, QStringLiteral("3/15/1980"));
        // The typed date has not been stored yet; picking a household makes the field store it,
        // and the failure must cancel the switch.
        pickHousehold(*screen, 1);
        QCOMPARE(db.prompts.shown.size(), 1);
        // Reported in plain words; the engine's refusal stays out of the message.
        QVERIFY2(db.prompts.texts().value(0).contains(QStringLiteral("A value could not be saved because it is missing, too long or not allowed.")), qPrintable(db.prompts.texts().value(0)));
        QVERIFY(!db.prompts.texts().value(0).contains(QStringLiteral("disk full")));
        QCOMPARE(screen->currentGroupId(), a);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(db.value(QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), {head}).isNull());
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Birthdays")), 0);
        QVERIFY(child<QLineEdit>(*screen, QStringLiteral("lngAge(0)"))->text().isEmpty());

        // With the trigger gone, the same text is stored on the next attempt without being typed
        // again, so the failed store must have left it in the field.
        db.c.execute(QStringLiteral("DROP TRIGGER refuse"));
        pickHousehold(*screen, 1);
        QCOMPARE(screen->currentGroupId(), b);
        // Only the coming occurrence is created. 15 March 2026 has already passed, and no row is
        // added for it.
        QCOMPARE(birthdayRows(db, head), QStringList{QStringLiteral("2027-03-15|0")});
    }

    // The E-Mail tool opens "Create an E-Mail" on its family-and-friends page.
    void emailToolOpensDialog()
    {
        GuestsDb db;
        const qint32 g = db.household();
        const qint32 head = db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        db.c.execute(QStringLiteral("UPDATE GuestNames SET PersonalEMail = 'adam@example.org' WHERE GuestID = ?"), {head});
        auto screen = openGuests();
        QStringList seen;
        int page = -1;
        QStringList addresses;
        QTimer closer;
        // The lambda fills the locals by reference. They stay valid because the timer is stopped
        // in the same function, before the results are compared.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<frmEMail *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Title, page and addresses are collected before the dialog is rejected. Once
                // rejected it is no longer visible, so a later tick skips it and nothing is
                // recorded twice.
                seen << dialog->windowTitle();
                page = dialog->findChild<QTabWidget *>(QStringLiteral("tabEMail"))->currentIndex();
                for (int r = 0; r < dialog->grid(0)->rowCount(); ++r)
                    addresses << dialog->grid(0)->cell(r, QStringLiteral("EMail")).toString();
                dialog->reject();
            }
        });
        // The timer must be running before the tool is called: it fires from the event loop that
        // runs while the dialog is open, and closes the dialog so that the call can return.
        closer.start(0);
        screen->callMember(ScreenMember::email);
        closer.stop();
        // Comparing the whole list checks the title and also that a dialog was seen exactly once;
        // with none opened, the list would be empty.
        QCOMPARE(seen, QStringList{QStringLiteral("Create an E-Mail")});
        QCOMPARE(page, 0);
        QCOMPARE(addresses, QStringList{QStringLiteral("adam@example.org")});
    }
};

// The class is defined in this source file, so this function is how the test runner gets an
// instance. The object has no parent and belongs to the caller.
QObject *createGuestDatesTest() { return new GuestDatesTest; }

#include "tst_guestdates.moc"
