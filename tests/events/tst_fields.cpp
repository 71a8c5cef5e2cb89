// The date and time fields under SaveOnLeaving with a save step, as a screen uses them.

#include "app/saveonleaving.h"
#include "support/scriptedprompts.h"
#include "widgets/dateeditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A form with one field, a plain box after it and a save step that stores the field's value (a
// null QVariant for an empty text) or refuses a text that is no value with the screen's message.
struct FieldForm
{
    // Members are built in this order and destroyed in reverse: the form comes first because
    // saving is given its address, and it outlives saving.
    QWidget form;
    // Owned by the form, as next is, since both get it as parent. It points to a TimeField or a
    // DateField, and only isTime tells which.
    PatternValueField *field = nullptr;
    QLineEdit *next = nullptr;
    SaveOnLeaving saving{&form};
    QStringList seen; // the texts the step saw
    // Starts as a marker text, so a step that never stored anything can be told from one that
    // stored the null QVariant of an empty field.
    QVariant stored = QStringLiteral("<untouched>");

    // Builds the field with a known starting value, then the box after it, then the watch. The
    // starting values, 9:30 AM and 06/01/2030, are what the tests expect to see again when a field
    // drops a typed text.
    explicit FieldForm(bool isTime, bool refuses)
    {
        auto *layout = new QVBoxLayout(&form);
        if (isTime) {
            auto *time = new TimeField(&form);
            time->setDisplayFormat(QStringLiteral("h:nn AP"));
            time->setTime(QTime(9, 30));
            field = time;
        } else {
            auto *date = new DateField(&form);
            date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            date->setDate(QDate(2030, 6, 1));
            field = date;
        }
        field->setRefusesInvalidText(refuses);
        // Created after the field, so it follows the field in Qt's default tab order and is where
        // Tab leads when the field lets go.
        next = new QLineEdit(&form);
        layout->addWidget(field);
        layout->addWidget(next);
        // The step captures this, so the FieldForm has to stay where it was built for as long as
        // the field is watched.
        saving.watch(field, [this, isTime] {
            // Recorded before the check, so refused texts are listed too.
            seen << field->text();
            // An empty text has to pass this check to reach the null value below: the emptied rows
            // of leaving_data expect no message for it.
            if (!field->hasValidText()) {
                Prompts::current().inform(isTime ? QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.")
                                                 : QStringLiteral("You did not enter a valid date.  Please re-enter a valid date."));
                // False is the refusal: nothing is stored, and the tests then expect the focus
                // back in the field.
                return false;
            }
            // Emptiness is asked first, so that an emptied field stores a null QVariant and not a
            // QVariant holding a null date or time. The casts below rely on isTime being the same
            // flag that chose the type in the constructor.
            if (field->isEmptyValue())
                stored = QVariant();
            else if (isTime)
                stored = static_cast<TimeField *>(field)->time();
            else
                stored = static_cast<DateField *>(field)->date();
            return true;
        });
        // The form has to be shown and active before a test sets the focus, because
        // QApplication::focusWidget() reports only a widget of the active window.
        form.show();
        QApplication::setActiveWindow(&form);
    }
};

} // namespace

// The parse and refusal tests call static functions and need no widget, while leaving and
// escapeAfterRefusal drive a FieldForm with real key events. Each function ending in _data fills
// the table for the test of the same name. Because the class is declared in a .cpp file, the moc
// output has to be included after it, at the end.
class FieldsTest : public QObject
{
    Q_OBJECT
private slots:
    void timeParse_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");
        // In each row a null QTime() as the expected value means that the text is refused.
        QTest::newRow("display pattern") << "h:nn AP" << "2:05 PM" << QTime(14, 5);
        QTest::newRow("leading zero hour") << "hh:nn AP" << "2:05 AM" << QTime(2, 5);
        // The pattern is not the only form read: a 24-hour text is taken under a 12-hour pattern,
        // and the rows further down show the reverse.
        QTest::newRow("24-hour text") << "h:nn AP" << "14:05" << QTime(14, 5);
        QTest::newRow("24-hour pattern") << "HH:nn" << "07:45" << QTime(7, 45);
        QTest::newRow("no such minute") << "h:nn AP" << "2:75 PM" << QTime();
        QTest::newRow("not a time") << "h:nn AP" << "noon" << QTime();
        // The mark moves the hour: 6 PM is 6 + 12 = 18.
        QTest::newRow("12-hour text, 24-hour pattern") << "HH:nn" << "6:00 PM" << QTime(18, 0);
        QTest::newRow("12-hour, lower case, no blank") << "HH:nn" << "6:30pm" << QTime(18, 30);
        QTest::newRow("12-hour, hour alone") << "HH:nn" << "6 PM" << QTime(18, 0);
        QTest::newRow("12-hour, dotted") << "HH:nn" << "9:15 a.m." << QTime(9, 15);
        // Twelve is the exception to adding 12: 12:00 PM stays 12:00, and 12:10 AM becomes 0:10.
        QTest::newRow("12 noon") << "HH:nn" << "12:00 PM" << QTime(12, 0);
        QTest::newRow("12 midnight") << "HH:nn" << "12:10 AM" << QTime(0, 10);
        QTest::newRow("12-hour with seconds") << "HH:nn" << "11:59:30 PM" << QTime(23, 59, 30);
        // With an AM or PM mark the hour runs from 1 to 12, so 13 PM and 0 AM are refused and not
        // read as 13:00 and 0:30.
        QTest::newRow("no 13 PM") << "HH:nn" << "13:00 PM" << QTime();
        QTest::newRow("no 0 AM") << "HH:nn" << "0:30 AM" << QTime();
        QTest::newRow("doubled PM") << "HH:nn" << "6:00 PMPM" << QTime();
    }
    void timeParse()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        QCOMPARE(TimeField::parse(text, pattern), expected);
    }

    // The refusal names the forms a time is typed in: the pattern's own first.
    void timeRefusalNamesTheForm_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("forms");
        QTest::newRow("24-hour pattern") << "HH:nn" << "18:30 or 6:30 PM";
        QTest::newRow("12-hour pattern") << "h:nn AP" << "6:30 PM or 18:30";
    }
    void timeRefusalNamesTheForm()
    {
        // The expected text is the plain message the screens use, a line break, and the two
        // example forms closed by a full stop.
        QFETCH(QString, pattern);
        QFETCH(QString, forms);
        QCOMPARE(TimeField::refusalMessage(pattern),
                 QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.\nType a time such as ") + forms
                     + QLatin1Char('.'));
    }

    // A date box that refuses a text names the forms it takes, the pattern's own first, and each
    // form named is one the box reads.
    void dateRefusalNamesTheForms_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("forms");
        QTest::newRow("month first (en_US)") << "MM/dd/yyyy" << "03/14/1978 or 3/14/78";
        QTest::newRow("day first (C, fr_FR)") << "dd/MM/yyyy" << "14/03/1978 or 14/3/78";
        QTest::newRow("day first with dots (de_DE)") << "dd.MM.yyyy" << "14.03.1978 or 14.3.78";
        QTest::newRow("year first") << "yyyy-MM-dd" << "1978-03-14 or 78-3-14";
        // The short form keeps the pattern's order of day and month, but uses digits and slashes
        // even where the pattern has a month name and blanks.
        QTest::newRow("month name") << "dd MMM yyyy" << "14 Mar 1978 or 14/3/78";
    }
    void dateRefusalNamesTheForms()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, forms);
        QCOMPARE(DateField::refusalMessage(pattern),
                 QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\nType a date such as ") + forms
                     + QLatin1Char('.'));
        // Feeds both named forms back through parse. Day 14 cannot be a month, so a swapped order
        // would not give 14 March, and the short form also shows that year 78 is read as 1978.
        for (const QString &form : forms.split(QStringLiteral(" or ")))
            QCOMPARE(DateField::parse(form, pattern), QDate(1978, 3, 14));
    }

    // Typing and leaving with Tab, or pressing Escape, in each kind of field and mode.
    void leaving_data()
    {
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("focusBack");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("stored");
        // These have to match the messages in FieldForm's step word for word.
        const QString badDate = QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.");
        const QString badTime = QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.");
        // The same marker FieldForm starts with: a row expecting it says that the step stored
        // nothing.
        const QVariant untouched = QStringLiteral("<untouched>");
        // 31 is no month, so this is no date in whatever order it is read. The refused text stays
        // in the box for the user to correct.
        QTest::newRow("refusing date, no date") << false << true << "31/31/31" << int(Qt::Key_Tab) << QStringList{"31/31/31"}
                                                << QStringList{badDate} << true << "31/31/31" << untouched;
        QTest::newRow("refusing date, emptied") << false << true << "" << int(Qt::Key_Tab) << QStringList{""} << QStringList{}
                                                << false << "" << QVariant();
        // An accepted text is left as typed: the box shows 7/4/2031, not 07/04/2031.
        QTest::newRow("refusing date, a date") << false << true << "7/4/2031" << int(Qt::Key_Tab) << QStringList{"7/4/2031"}
                                               << QStringList{} << false << "7/4/2031" << QVariant(QDate(2031, 7, 4));
        // Escape puts the starting value back and keeps the focus, so the step does not run at
        // all.
        QTest::newRow("refusing date, Escape") << false << true << "31/31/31" << int(Qt::Key_Escape) << QStringList{}
                                               << QStringList{} << true << "06/01/2030" << untouched;
        QTest::newRow("refusing time, no time") << true << true << "25:99" << int(Qt::Key_Tab) << QStringList{"25:99"}
                                                << QStringList{badTime} << true << "25:99" << untouched;
        // A single blank counts as empty for a time: it is stored as null without a message and
        // stays in the box.
        QTest::newRow("refusing time, emptied") << true << true << " " << int(Qt::Key_Tab) << QStringList{" "} << QStringList{}
                                                << false << " " << QVariant();
        QTest::newRow("refusing time, a time") << true << true << "2:15 PM" << int(Qt::Key_Tab) << QStringList{"2:15 PM"}
                                               << QStringList{} << false << "2:15 PM" << QVariant(QTime(14, 15));
        QTest::newRow("refusing time, Escape") << true << true << "later" << int(Qt::Key_Escape) << QStringList{}
                                               << QStringList{} << true << "9:30 AM" << untouched;
        // Without refusing, the field drops the bad text before the step runs. The step therefore
        // sees 06/01/2030, stores that date and lets the focus move on.
        QTest::newRow("default date puts the stored text back")
            << false << false << "31/31/31" << int(Qt::Key_Tab) << QStringList{"06/01/2030"} << QStringList{} << false
            << "06/01/2030" << QVariant(QDate(2030, 6, 1));
    }
    void leaving()
    {
        QFETCH(bool, isTime);
        QFETCH(bool, refuses);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, messages);
        QFETCH(bool, focusBack);
        QFETCH(QString, shown);
        QFETCH(QVariant, stored);
        // Collects what the step passes to Prompts::current(), so it is created before the form
        // and outlives it.
        ScriptedPrompts prompts;
        FieldForm f(isTime, refuses);
        f.field->setFocus();
        // With everything selected, the first key typed replaces the starting value.
        f.field->selectAll();
        // Typing an empty string would send no key and leave the old value, so the selection is
        // deleted instead.
        if (typed.isEmpty())
            QTest::keyClick(f.field, Qt::Key_Delete);
        else
            QTest::keyClicks(f.field, typed);
        QTest::keyClick(f.field, Qt::Key(key));
        QCoreApplication::processEvents(); // a refused field takes the focus back once the move is over
        QCOMPARE(f.seen, seen);
        QCOMPARE(prompts.texts(), messages);
        // Both branches are cast to QWidget so that the conditional has one type and the
        // comparison is between equal pointer types.
        QCOMPARE(QApplication::focusWidget(), focusBack ? static_cast<QWidget *>(f.field) : static_cast<QWidget *>(f.next));
        QCOMPARE(f.field->text(), shown);
        QCOMPARE(f.stored, stored);
    }

    // A refused text that has the focus back is not what Escape restores: Escape brings back the
    // stored value, which then leaves without a message.
    void escapeAfterRefusal()
    {
        ScriptedPrompts prompts;
        FieldForm f(false, true);
        f.field->setFocus();
        f.field->selectAll();
        // No form of a date, so leaving with Tab is refused and gives the one message counted at
        // the end.
        QTest::keyClicks(f.field, QStringLiteral("soon"));
        QTest::keyClick(f.field, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f.field);
        QTest::keyClick(f.field, Qt::Key_Escape);
        QCOMPARE(f.field->text(), QStringLiteral("06/01/2030"));
        QTest::keyClick(f.field, Qt::Key_Tab);
        // Lets a focus return take place if there is one, so the check below would notice a second
        // refusal.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f.next);
        // Still one: leaving with the restored date added no second message.
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(f.stored, QVariant(QDate(2030, 6, 1)));
    }
};

// The object has no parent, so the caller takes it over.
QObject *createFieldsTest()
{
    return new FieldsTest;
}

#include "tst_fields.moc"
