// Editing the shown event's details and the Delete command on the events screen.

#include "screenfixture.h"
#include "support/localetyping.h"

#include "app/saveonleaving.h"
#include "events/model/eventediting.h"
#include "platform/dberror.h"
#include "tasks/createtasklists.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// An event "Spring Picnic" on 2030-06-01 at 2:00 PM and another named "Other Party".
struct EditingDb : ScreenDb
{
    // Both rows are inserted by member initialisers, which run in this order after the base
    // fixture is built and before the constructor body. The constructor therefore already has the
    // id in picnic, and picnic's row comes before other's.
    qint32 picnic = event(QStringLiteral("Spring Picnic"), QDate(2030, 6, 1), 1);
    qint32 other = event(QStringLiteral("Other Party"), QDate(2031, 1, 1));
    frmEvents *screen = nullptr;

    EditingDb()
    {
        // The start time is written before open(), so the screen already shows 2:00 PM when a test
        // begins. A time without a date is stored as a date-time on 1899-12-30, the form the
        // expected values below use too.
        c.execute(QStringLiteral("UPDATE Parties SET [Time] = '1899-12-30 14:00:00' WHERE PartyID = ?"), {picnic});
        screen = &open();
    }

    // Finds a control of the open screen by name. Without a template argument the result is a
    // plain QWidget, which is enough for focus checks; name the real type to read its text or
    // state.
    template <typename T = QWidget>
    T *control(const QString &name) { return eventsControl<T>(*screen, name); }

    // Puts the text into the control as the user would and leaves it; whether the save took it.
    bool enter(const QString &name, const QString &text)
    {
        QWidget *field = control(name);
        // The focus goes in before the text so that tests can check afterwards whether a refused
        // value kept it there.
        field->setFocus();
        // The three kinds are tried in turn. A widget of another kind would keep its content and
        // only be flushed, so the names passed in must belong to a line edit, a plain text edit or
        // a combo box.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->setPlainText(text);
        else if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->setEditText(text);
        // The save is asked for directly instead of by moving the focus, and its answer is kept
        // before pending events run. Work queued by the save is then done before the caller looks
        // at the screen or the database.
        const bool saved = screen->saving().flush();
        QCoreApplication::processEvents();
        return saved;
    }

    // Reads one value of an event as text, with 0 standing for picnic. The name is placed into the
    // SQL itself because a column cannot be bound, so callers may also pass a bracketed name such
    // as [Time] or an expression over several columns.
    QString column(const QString &name, qint32 partyId = 0)
    {
        return text(QStringLiteral("SELECT %1 FROM Parties WHERE PartyID = ?").arg(name), {partyId ? partyId : picnic});
    }

    // Gives picnic's task rows in the order of their ids, each as subject/task/due date/time due.
    // A row reads, for example, "Spring Picnic/Attend Spring Picnic/2030-06-01 00:00:00/1899-12-30
    // 14:00:00", so one string comparison checks all four columns.
    QStringList tasks()
    {
        QStringList out;
        const Recordset rows = c.query(QStringLiteral("SELECT TaskSubject, Task, DueDate, TimeDue FROM TaskList "
                                                      "WHERE PartyID = ? ORDER BY TaskID"),
                                       {picnic});
        for (const QVariantList &row : rows.rows()) {
            QStringList cells;
            // Null gets its own mark, otherwise it would look the same as an empty string in the
            // joined row.
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

    // The countdown is read from the main window's status area, not from the events screen, so it
    // shows what the screen passed on to the window.
    QString countdown() const { return window->statusTool(QStringLiteral("lblDaysLeft"))->text(); }
};

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus _data. Each test builds its own fixture, so rows, scripted answers and triggers do not
// carry over from one run to the next. QFETCH names and types must match the addColumn calls.
class EventEditingTest : public QObject
{
    Q_OBJECT
private slots:
    // Alt+Up and Alt+Down in a detail field save it, also where the details scroll.
    void altArrowSavesTheField_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("column");
        QTest::newRow("given by, Alt+Up") << "txtPInfo(0)" << int(Qt::Key_Up) << "GivenBy";
        QTest::newRow("theme, Alt+Down") << "txtPInfo(1)" << int(Qt::Key_Down) << "Theme";
        QTest::newRow("notes, Alt+Up") << "txtPInfo(6)" << int(Qt::Key_Up) << "Notes";
    }
    void altArrowSavesTheField()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, column);
        EditingDb f;
        f.window->resize(1280, 720);
        QWidget *field = f.control(control);
        field->setFocus();
        // The rows name controls of two kinds. Whatever is not a line edit is taken to be a plain
        // text edit without a check, so a row for a combo box would dereference a null pointer
        // here.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(QStringLiteral("Typed here"));
        else
            qobject_cast<QPlainTextEdit *>(field)->setPlainText(QStringLiteral("Typed here"));
        // Neither flush() nor Tab follows, so the column can hold the new text only if this key
        // press itself caused the save.
        QTest::keyClick(field, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(f.column(column), QStringLiteral("Typed here"));
    }

    // Each field's column, with its trim and Null rules.
    void fields_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("given by, trimmed") << "txtPInfo(0)" << "  Us  " << "GivenBy" << "Us";
        // An emptied text field is stored as an empty string. The emptied date and start time
        // further down become Null instead, and the emptied guest count becomes 0.
        QTest::newRow("given by, emptied") << "txtPInfo(0)" << "" << "GivenBy" << "";
        QTest::newRow("theme") << "txtPInfo(1)" << "Garden " << "Theme" << "Garden";
        // Only the blanks at both ends go. The line break and the tab between the two lines are
        // part of the value and must come through unchanged.
        QTest::newRow("location keeps inner lines") << "txtPInfo(2)" << " 1 Elm St\n\tBack yard " << "Address" << "1 Elm St\n\tBack yard";
        QTest::newRow("postal code") << "txtPInfo(3)" << "12345" << "PostalCode" << "12345";
        QTest::newRow("country") << "txtPInfo(4)" << "USA" << "Country" << "USA";
        QTest::newRow("colors") << "txtPInfo(5)" << "Blue" << "Colors" << "Blue";
        QTest::newRow("notes") << "txtPInfo(6)" << "Bring chairs " << "Notes" << "Bring chairs";
        QTest::newRow("city") << "cboPInfo(0)" << "Albany " << "City" << "Albany";
        QTest::newRow("state") << "cboPInfo(1)" << "NY" << "State" << "NY";
        QTest::newRow("style") << "cboPInfo(2)" << "Casual" << "Style" << "Casual";
        QTest::newRow("food service, typed") << "cboPInfo(3)" << "Picnic baskets" << "FoodService" << "Picnic baskets";
        QTest::newRow("guests") << "lngEstNumGuests" << "120" << "EstGuests" << "120";
        QTest::newRow("guests emptied") << "lngEstNumGuests" << "" << "EstGuests" << "0";
        // The typed 12-hour time comes back in 24-hour form on the date 1899-12-30: 9:15 AM gives
        // 09:15:00, and 11:45 PM below gives 23:45:00.
        QTest::newRow("start time") << "dtmEventTime(0)" << "9:15 AM" << "[Time]" << "1899-12-30 09:15:00";
        QTest::newRow("start time emptied") << "dtmEventTime(0)" << "" << "[Time]" << "<null>";
        QTest::newRow("end time") << "dtmEventTime(1)" << "11:45 PM" << "EndTime" << "1899-12-30 23:45:00";
        QTest::newRow("date emptied") << "dtmEventDate" << "" << "[Date]" << "<null>";
    }
    void fields()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        EditingDb f;
        QVERIFY(f.enter(control, typed));
        QCOMPARE(f.column(column), stored);
        // An accepted value must be stored without a message, even where it was trimmed or turned
        // into Null or 0.
        QVERIFY(f.prompts.texts().isEmpty());
        // A combo box must also show the stored text: after "Albany " it reads "Albany", without
        // the trailing blank.
        if (control.startsWith(QLatin1String("cboPInfo"))) {
            auto *combo = f.control<QComboBox>(control);
            QCOMPARE(combo->currentText(), stored);
            // The default exact search and the case-sensitive string search must agree, either on
            // the same entry or on there being none.
            QCOMPARE(combo->findText(stored), combo->findText(stored, Qt::MatchFixedString | Qt::MatchCaseSensitive));
            // The same value is entered a second time to show that saving it again does not add
            // another entry to the list.
            const int entries = combo->count();
            QVERIFY(f.enter(control, stored));
            QCOMPARE(combo->count(), entries);
        }
    }

    // Estimated guests and a start time typed with real keys as a family in each locale types them
    // are stored; the text each field then shows, changed in its last digit, reads back.
    void figuresTypedInLocales_data()
    {
        LocaleTyping::addRows(false);
    }
    void figuresTypedInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(int, form);
        // The locale is set before the fixture is made, so the screen is built and filled under
        // it. Locals are destroyed in reverse order, so it also outlives the screen.
        const DefaultLocale inLocale(locale);
        EditingDb f;
        f.window->resize(1280, 720);
        // Each entry gives the text to type, the value expected in the column, the digit that then
        // replaces the last one, and the value expected after that. For guests, 150 with its last
        // digit changed to 5 becomes 155; for the time, 20:15 with 0 becomes 20:10.
        const struct
        {
            const char *control;
            const char *typed;
            const char *column;
            QString stored;
            int lastDigit;
            QString edited;
        } fields[] = {{"lngEstNumGuests", "150", "EstGuests", QStringLiteral("150"), 5, QStringLiteral("155")},
                      {"dtmEventTime(0)", "20:15", "[Time]", QStringLiteral("1899-12-30 20:15:00"), 0,
                       QStringLiteral("1899-12-30 20:10:00")}};
        for (const auto &field : fields) {
            auto *line = f.control<QLineEdit>(QString::fromLatin1(field.control));
            // The keys must reach the line edit itself. If another widget took them, the later
            // comparisons would fail without showing why.
            QVERIFY(keyTarget(*line) == line);
            // The time field already holds the event's start time, so everything is selected for
            // the first key to replace it.
            line->selectAll();
            // The table holds one plain spelling of each figure; it is turned into what this row's
            // locale and form would have the user type.
            typeKeys(*line, LocaleTyping::typed(QString::fromLatin1(field.typed), LocaleTyping::Form(form)));
            // Tab leaves the field as a user would, and the value must be in the column straight
            // after it.
            QTest::keyClick(line, Qt::Key_Tab);
            QCOMPARE(f.column(QString::fromLatin1(field.column)), field.stored);
            // This edits the text the field shows after the save, not the text typed before. It
            // succeeds only if the field can read back its own formatting in this locale.
            LocaleTyping::replaceLastDigit(*line, field.lastDigit);
            QTest::keyClick(line, Qt::Key_Tab);
            QCOMPARE(f.column(QString::fromLatin1(field.column)), field.edited);
        }
        QVERIFY2(f.prompts.texts().isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // 31 cannot be a month, so this entry has no reading as month, day and year.
        QTest::newRow("date") << "dtmEventDate" << "31/31/31" << "You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.";
        // Start and end time share one message. The two rows below reach it differently: 25:99
        // looks like a time but is out of range, while "soon" has no figures at all.
        const QString badTime = QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.\n"
                                               "Type a time such as 6:30 PM or 18:30.");
        QTest::newRow("start time") << "dtmEventTime(0)" << "25:99" << badTime;
        QTest::newRow("end time") << "dtmEventTime(1)" << "soon" << badTime;
    }
    void refused()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        EditingDb f;
        QVERIFY(!f.enter(control, typed));
        // Comparing the whole list also proves that the message came once and that nothing else
        // was shown.
        QCOMPARE(f.prompts.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), f.control(control));
        // Date and time are read in one go and joined without a separator, so the expected text is
        // 2030-06-01 00:00:00 followed directly by 1899-12-30 14:00:00. Both must still be the
        // values the fixture stored.
        QCOMPARE(f.column(QStringLiteral("[Date] || [Time]")), QStringLiteral("2030-06-01 00:00:001899-12-30 14:00:00"));
    }

    // A 12-hour time is taken where the user's pattern counts 24 hours.
    void twelveHourTimeInA24HourPattern()
    {
        EditingDb f;
        f.screen->setProperty("TimeFormat", QStringLiteral("HH:nn"));
        QVERIFY(f.enter(QStringLiteral("dtmEventTime(0)"), QStringLiteral("6:00 PM")));
        QCOMPARE(f.column(QStringLiteral("[Time]")), QStringLiteral("1899-12-30 18:00:00"));
        QVERIFY(f.prompts.texts().isEmpty());
    }

    // Renames with the attend task, names that need no escaping, a taken name, an emptied name and a
    // failure inside the rename.
    void renaming()
    {
        EditingDb f;
        // The steps of this test build on each other. Ticking the box stores -1 for yes and
        // creates the attend task, whose name the later renames must carry along.
        f.control<QCheckBox>(QStringLiteral("chkAddTask"))->click();
        QCOMPARE(f.column(QStringLiteral("AddToTaskList")), QStringLiteral("-1"));
        QCOMPARE(f.tasks(), QStringList{"Spring Picnic/Attend Spring Picnic/2030-06-01 00:00:00/1899-12-30 14:00:00"});
        // The blanks around the name are dropped before it is stored, and the trimmed name must
        // appear in the event row, in both task columns and in the grid.
        QVERIFY(f.enter(QStringLiteral("txtParty"), QStringLiteral(" Summer Picnic ")));
        QCOMPARE(f.column(QStringLiteral("PartyName")), QStringLiteral("Summer Picnic"));
        QCOMPARE(f.tasks(), QStringList{"Summer Picnic/Attend Summer Picnic/2030-06-01 00:00:00/1899-12-30 14:00:00"});
        QCOMPARE(gridRows(f.screen->gridModel()).first(), QStringLiteral("Summer Picnic"));

        // The other event is stored as "Other Party", so this shows that names are compared
        // without regard to case. The field goes back to the stored name and keeps the focus.
        QVERIFY(!f.enter(QStringLiteral("txtParty"), QStringLiteral("other party")));
        QCOMPARE(f.prompts.texts(),
                 QStringList{"You already have a party with this name.  You cannot have two parties with the same name."});
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtParty"))->text(), QStringLiteral("Summer Picnic"));
        QCOMPARE(QApplication::focusWidget(), f.control(QStringLiteral("txtParty")));

        // Messages pile up over the whole test, so they are cleared here for the next checks to
        // see only new ones.
        f.prompts.shown.clear();
        // A name of blanks alone is refused without any message; the stored name simply comes back
        // into the field.
        QVERIFY(!f.enter(QStringLiteral("txtParty"), QStringLiteral("   ")));
        QVERIFY(f.prompts.texts().isEmpty());
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtParty"))->text(), QStringLiteral("Summer Picnic"));

        // The name holds both an apostrophe and double quotes, so it would break a statement that
        // had the name pasted into its text.
        const QString quoted = QStringLiteral("Dan's \"Big\" Day");
        QVERIFY(f.enter(QStringLiteral("txtParty"), quoted));
        QCOMPARE(f.column(QStringLiteral("PartyName")), quoted);
        QCOMPARE(f.tasks(), QStringList{quoted + QStringLiteral("/Attend ") + quoted + QStringLiteral("/2030-06-01 00:00:00/1899-12-30 14:00:00")});

        // From here on every update of a task row fails. The rename touches the event and its
        // tasks, so the failure must undo the event's new name too, and the field must return to
        // the old one.
        f.c.execute(QStringLiteral("CREATE TRIGGER editing_test_fails BEFORE UPDATE ON TaskList BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY(!f.enter(QStringLiteral("txtParty"), QStringLiteral("Fall Picnic")));
        // One message is expected because the list was cleared earlier and neither the blank name
        // nor the quoted name added one.
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.prompts.texts().first().startsWith(QLatin1String("Error: ")));
        QCOMPARE(f.column(QStringLiteral("PartyName")), quoted);
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtParty"))->text(), quoted);
        QCOMPARE(f.tasks().first().section(QLatin1Char('/'), 0, 0), quoted);
    }

    // The date goes through the task-list generation; its answer decides what is stored, and the
    // countdown shows the date the event keeps.
    // Per case: the answer to the task list's question (none: the event has no tasks, nothing is
    // asked), the date typed, then what is stored, the countdown and whether the field keeps the focus.
    void date_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<bool>("focusKept");
        // A value below zero means that no question is expected; date() tests for answer >= 0 and
        // otherwise scripts nothing.
        const int notAsked = -1;
        // The countdown figures depend on the day the fixture takes as today, 2026-12-12. That
        // date gives 0 days, 12/31/2026 gives 19, and the stored 2030-06-01 gives 1267.
        QTest::newRow("nothing asked, today") << notAsked << "12/12/2026" << "2026-12-12 00:00:00" << "0 days left until the Spring Picnic" << false;
        QTest::newRow("yes") << int(Prompts::Answer::Yes) << "12/31/2026" << "2026-12-31 00:00:00" << "19 days left until the Spring Picnic" << false;
        // No still stores the new date, just as Yes does. Cancel alone keeps the old one.
        QTest::newRow("no") << int(Prompts::Answer::No) << "12/31/2026" << "2026-12-31 00:00:00" << "19 days left until the Spring Picnic" << false;
        QTest::newRow("cancel keeps the stored date and the typed text") << int(Prompts::Answer::Cancel) << "12/31/2026" << "2030-06-01 00:00:00"
                                                      << "1267 days left until the Spring Picnic" << true;
        QTest::newRow("emptied") << notAsked << "" << "<null>" << "No date selected for the Spring Picnic" << false;
        QTest::newRow("emptied, cancelled") << int(Prompts::Answer::Cancel) << "" << "2030-06-01 00:00:00" << "1267 days left until the Spring Picnic" << true;
    }
    void date()
    {
        QFETCH(int, answer);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, countdown);
        QFETCH(bool, focusKept);
        EditingDb f;
        const bool asked = answer >= 0;
        // The question about the task list comes up only for an event that has tasks, so a row is
        // added before the date is entered and the answer is queued with it.
        if (asked) {
            f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task) VALUES (?, 'Spring Picnic', 'Book tent')"), {f.picnic});
            f.prompts.answers << Prompts::Answer(answer);
        }
        const bool saved = f.enter(QStringLiteral("dtmEventDate"), typed);
        // A refused save and a kept focus go together, so one flag in the row covers both.
        QCOMPARE(saved, !focusKept);
        QCOMPARE(f.prompts.texts().size(), asked ? 1 : 0);
        QCOMPARE(f.column(QStringLiteral("[Date]")), stored);
        QCOMPARE(f.countdown(), countdown);
        if (focusKept) {
            // After Cancel the field and the column differ on purpose: the field still shows what
            // was typed while the database and the countdown keep the old date.
            QCOMPARE(f.control<QLineEdit>(QStringLiteral("dtmEventDate"))->text(), typed);
            QCOMPARE(QApplication::focusWidget(), f.control(QStringLiteral("dtmEventDate")));
        }
        // Leaving it again unchanged asks nothing more.
        if (!focusKept) {
            // The text the field now shows is entered again. The number of messages must stay the
            // same, so an unchanged date does not raise the question a second time.
            QVERIFY(f.enter(QStringLiteral("dtmEventDate"), f.control<QLineEdit>(QStringLiteral("dtmEventDate"))->text()));
            QCOMPARE(f.prompts.texts().size(), asked ? 1 : 0);
        }
    }

    // Without a scripted answer the screen runs the real generation: a date on an event whose type
    // ships check lists makes its list, a new date asks before recalculating, and a date already
    // gone by is refused and put back.
    void generatedTaskList()
    {
        EditingDb f;
        QVERIFY(f.enter(QStringLiteral("dtmEventDate"), QStringLiteral("6/1/2028")));
        // The number of rows is kept to show at the end that neither the cancelled date nor the
        // refused one changed the list.
        const int generated = f.tasks().size();
        QVERIFY(generated > 10);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID = ? AND Task IS NULL"), {f.picnic}), 2);
        QVERIFY(f.prompts.texts().isEmpty());
        QCOMPARE(f.column(QStringLiteral("[Date]")), QStringLiteral("2028-06-01 00:00:00"));

        // The event now has tasks, so a new date raises the question. Cancel leaves the stored
        // 2028-06-01 and the rows alone.
        f.prompts.answers << Prompts::Answer::Cancel;
        QVERIFY(!f.enter(QStringLiteral("dtmEventDate"), QStringLiteral("7/1/2028")));
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.prompts.texts().first().startsWith(QLatin1String("You have changed the date of your event.  Kelvora can")));
        QCOMPARE(f.column(QStringLiteral("[Date]")), QStringLiteral("2028-06-01 00:00:00"));
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("dtmEventDate"))->text(), QStringLiteral("7/1/2028")); // kept as typed

        f.prompts.shown.clear();
        // The event still has its tasks, yet the only message is the one about the passed date;
        // the question about recalculating is not shown first.
        QVERIFY(!f.enter(QStringLiteral("dtmEventDate"), QStringLiteral("1/1/2026")));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Kelvora cannot create your checklists because the date you have "
                                                               "indicated as your event date has already passed!")});
        QCOMPARE(f.column(QStringLiteral("[Date]")), QStringLiteral("2028-06-01 00:00:00"));
        // The column keeps the last good date, while the field goes on showing the refused text.
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("dtmEventDate"))->text(), QStringLiteral("1/1/2026"));
        QCOMPARE(f.tasks().size(), generated);
    }

    // No box waits for the user while giving the event a date holds a transaction open: the task
    // list's question, the message of a date gone by and a failure's message all come outside it.
    void noBoxInsideTheDateTransaction_data()
    {
        QTest::addColumn<bool>("tasks");   // the event has a task list already
        QTest::addColumn<QString>("typed"); // empty: the date cleared
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("failing"); // writing the task list fails
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("stored");
        const QString given = QStringLiteral("2028-07-01 00:00:00");
        const QString kept = QStringLiteral("2030-06-01 00:00:00");
        QTest::newRow("recalculated") << true << "7/1/2028" << int(Prompts::Answer::Yes) << false << 1 << given;
        QTest::newRow("kept") << true << "7/1/2028" << int(Prompts::Answer::No) << false << 1 << given;
        QTest::newRow("cancelled") << true << "7/1/2028" << int(Prompts::Answer::Cancel) << false << 1 << kept;
        QTest::newRow("cleared, removed") << true << "" << int(Prompts::Answer::Yes) << false << 1 << "<null>";
        QTest::newRow("gone by") << false << "1/1/2026" << int(Prompts::Answer::Ok) << false << 1 << kept;
        // Without tasks there is no question, so the only box is the failure message. In the next
        // row the question comes first and the failure message second, which makes two.
        QTest::newRow("generation fails") << false << "7/1/2028" << int(Prompts::Answer::Ok) << true << 1 << kept;
        QTest::newRow("recalculation fails") << true << "7/1/2028" << int(Prompts::Answer::Yes) << true << 2 << kept;
    }
    void noBoxInsideTheDateTransaction()
    {
        QFETCH(bool, tasks);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, failing);
        QFETCH(int, boxes);
        QFETCH(QString, stored);
        EditingDb f;
        if (tasks)
            f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task) VALUES (?, 'Spring Picnic', 'Book tent')"), {f.picnic});
        // The trigger refuses new task rows, so the failure strikes while the list is being
        // written. The old date must then still be stored.
        if (failing)
            f.c.execute(QStringLiteral("CREATE TRIGGER taskListFails BEFORE INSERT ON TaskList "
                                       "BEGIN SELECT RAISE(ABORT, 'The task list could not be written'); END"));
        // The check must be in place before the date is typed. It lets the fixture note each box
        // shown while a transaction is open on this connection.
        f.prompts.transactionOpen = [&f] { return transactionOpenOn(f.c); };
        f.prompts.answers << Prompts::Answer(answer);
        auto *field = f.control<QLineEdit>(QStringLiteral("dtmEventDate"));
        // The keys go to the widget that really receives them for this field, which need not be
        // the field itself.
        QWidget *focused = keyTarget(*field);
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text would press no key and leave the old date selected, so the cleared
        // case needs a Delete of its own.
        if (typed.isEmpty())
            QTest::keyClick(focused, Qt::Key_Delete);
        else
            typeKeys(*field, typed);
        QTest::keyClick(focused, Qt::Key_Tab);
        QCOMPARE(f.prompts.texts().size(), boxes);
        // This is the point of the test: not one box, whether question or failure message, may
        // have come up during a transaction.
        QCOMPARE(f.prompts.shownInTransaction, QStringList{});
        // The last box is compared because a question may precede it. The user sees the general
        // wording, not the text raised by the trigger.
        if (failing) // told in the task list's own words
            QCOMPARE(f.prompts.texts().last(), QStringLiteral("A value could not be saved because it is missing, too long or not allowed.  "
                                                              "Check the entries and try again."));
        QCOMPARE(f.column(QStringLiteral("[Date]")), stored);
    }

    // The attend task follows date and start time while the event is on the task list; clearing
    // the box removes every task row of the event.
    void attendTask()
    {
        EditingDb f;
        // The other event's task carries the subject "Spring Picnic" as well. It must survive at
        // the end, which shows that the rows are removed by event and not by subject.
        f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task) VALUES (?, 'Spring Picnic', 'Book tent')"), {f.other});
        auto *box = f.control<QCheckBox>(QStringLiteral("chkAddTask"));
        box->click();
        QVERIFY(f.enter(QStringLiteral("dtmEventTime(0)"), QStringLiteral("6:00 PM")));
        QVERIFY(f.enter(QStringLiteral("dtmEventDate"), QStringLiteral("1/2/2027")));
        // There is still exactly one row after both edits, with the new date and the new time, so
        // no outdated attend task stays beside it.
        QCOMPARE(f.tasks(), QStringList{"Spring Picnic/Attend Spring Picnic/2027-01-02 00:00:00/1899-12-30 18:00:00"});
        box->click();
        QCOMPARE(f.tasks(), QStringList{});
        QCOMPARE(f.column(QStringLiteral("AddToTaskList")), QStringLiteral("0"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID = ?"), {f.other}), 1);
    }

    // The candle box: 14 candles, clearing without and with holders, Yes and No.
    void candles_data()
    {
        QTest::addColumn<bool>("holder");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("no holder") << false << int(Prompts::Answer::No) << true;
        QTest::newRow("holder, Yes") << true << int(Prompts::Answer::Yes) << true;
        QTest::newRow("holder, No") << true << int(Prompts::Answer::No) << false;
    }
    void candles()
    {
        QFETCH(bool, holder);
        QFETCH(int, answer);
        QFETCH(bool, removed);
        EditingDb f;
        auto *box = f.control<QCheckBox>(QStringLiteral("chkCandleLighting"));
        auto *tabs = f.control<QTabWidget>(QStringLiteral("tabDetails"));
        box->click();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CandleLighting WHERE PartyID = ?"), {f.picnic}), 14);
        // The inner query sorts the candles first so that the joined list comes out in number
        // order. It shows that the numbers run from 1 to 14 without gaps or repeats.
        QCOMPARE(f.text(QStringLiteral("SELECT group_concat(CandleNo, ',') FROM (SELECT CandleNo FROM CandleLighting "
                                       "WHERE PartyID = ? ORDER BY CandleNo)"),
                        {f.picnic}),
                 QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14"));
        // Ticking the box also brings the candle tab, index 3, to the front.
        QCOMPARE(tabs->currentIndex(), 3);
        if (holder) {
            // A holder is an invitee whose CandleID points to one of the event's candles, so a
            // guest is invited and linked to the candle with the lowest id.
            const qint32 candle = f.count(QStringLiteral("SELECT MIN(CandleID) FROM CandleLighting WHERE PartyID = ?"), {f.picnic});
            const qint32 group = f.invitedHousehold(f.picnic, QStringLiteral("Family"), {"Ann"}, true, {true});
            f.c.execute(QStringLiteral("UPDATE Invitees SET CandleID = ? WHERE PartyID = ?"), {candle, f.picnic});
            Q_UNUSED(group);
        }
        // The answer is queued in every row, but without a holder the candles go unasked and it
        // stays unused. That is why this row can say No and still expect the removal.
        f.prompts.answers << Prompts::Answer(answer);
        box->click();
        QCOMPARE(f.prompts.texts().size(), holder ? 1 : 0);
        if (holder)
            QCOMPARE(f.prompts.texts().first(), QStringLiteral("Are you sure you want to remove the candle lighting list from this "
                                                               "event?  You will lose any changes you have made to the candle "
                                                               "lighting list."));
        // The click has already cleared the box when the question comes, so after No it must be
        // ticked again.
        QCOMPARE(box->isChecked(), !removed);
        QCOMPARE(f.column(QStringLiteral("CandleLighting")), removed ? QStringLiteral("0") : QStringLiteral("-1"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CandleLighting WHERE PartyID = ?"), {f.picnic}), removed ? 0 : 14);
        // Removing the candles must also set the holder's CandleID back to 0, or the invitee would
        // point to a candle that no longer exists.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Invitees WHERE CandleID <> 0")), holder && !removed ? 1 : 0);
        QCOMPARE(tabs->isTabEnabled(3), !removed);
        // The candle tab cannot stay in front once it is disabled, so the details move to tab 1.
        if (removed)
            QCOMPARE(tabs->currentIndex(), 1);
        // A tick on an event that still has its candles adds no second set.
        if (!removed) {
            // The flag is cleared directly in the table and the event shown again, which leaves an
            // unticked box on an event that still has 14 candles. Ticking it must set the flag and
            // keep the count at 14, not raise it to 28.
            f.c.execute(QStringLiteral("UPDATE Parties SET CandleLighting = 0 WHERE PartyID = ?"), {f.picnic});
            f.screen->Display(f.picnic);
            QVERIFY(!box->isChecked());
            box->click();
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CandleLighting WHERE PartyID = ?"), {f.picnic}), 14);
            QCOMPARE(f.column(QStringLiteral("CandleLighting")), QStringLiteral("-1"));
        }
    }

    // Delete: the question, its No, a failure before the commit, Yes, and the last event.
    // Giving an event a date is one change: when the date cannot be stored, the task list stays as
    // it was too.
    void dateAndTaskListTogether()
    {
        // No screen is opened here; giveDate is called directly so that its exception reaches the
        // test.
        EventsDb f;
        const qint32 party = f.party(QStringLiteral("Spring Picnic"), 500, 168, QStringLiteral("and"), 1);
        f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task) VALUES (?, 'Spring Picnic', 'Book tent')"), {party});
        // The trigger fires only when an update sets the Date column, so writes to TaskList still
        // succeed and have to be undone.
        f.c.execute(QStringLiteral("CREATE TRIGGER refuse_date BEFORE UPDATE OF [Date] ON Parties BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString name = QStringLiteral("Spring Picnic");
        // The answer Yes asks for the list to be recalculated, so a surviving "Book tent" as the
        // only task shows that this work was rolled back with the date.
        QVERIFY_THROWS_EXCEPTION(DbError, EventEditing::giveDate(f.c, party, 1, name, {name, QDate(2030, 6, 1), QTime()}, true,
                                                                 Module1::TaskListsAnswer::Yes));
        QCOMPARE(f.text(QStringLiteral("SELECT group_concat(Task, ',') FROM TaskList WHERE PartyID = ?"), {party}), QStringLiteral("Book tent"));
        // The exception must not leave a transaction open, or later work on this connection would
        // run inside it.
        QCOMPARE(f.c.transactionDepth(), 0);
    }

    // The City, State, Style, Food Service and Location boxes take no more than their columns hold.
    void boxesHoldWhatTheirColumnsHold()
    {
        EditingDb f;
        const QString long300(300, QLatin1Char('x'));
        // The four boxes are checked on the widget itself: of 300 characters inserted, 255 may
        // remain. The old text is selected first so that it does not count towards the 255.
        for (int i = 0; i < 4; ++i) {
            QLineEdit *box = f.control<QComboBox>(QStringLiteral("cboPInfo(%1)").arg(i))->lineEdit();
            box->setFocus();
            box->selectAll();
            box->insert(long300);
            QCOMPARE(box->text().size(), 255);
        }
        // The Location text goes through a full save instead, and its length is checked in the
        // column. It is cut to 255 without a message.
        QVERIFY(f.enter(QStringLiteral("txtPInfo(2)"), long300));
        QCOMPARE(f.column(QStringLiteral("Address")).size(), 255);
        QCOMPARE(f.prompts.shown.size(), 0);
    }

    // Deleting an event takes the businesses added only as its vendors with it; a business contact,
    // or a vendor that also quotes for another event, stays.
    void deletingTakesItsOwnVendors()
    {
        EventsDb f;
        const qint32 picnic = f.party(QStringLiteral("Spring Picnic"));
        const qint32 other = f.party(QStringLiteral("Other Party"));
        // Adds a business and returns its id. IsVisible is -1 for a business contact and 0 for one
        // that exists only as a vendor.
        const auto business = [&](const char *name, bool visible) {
            f.c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, ?)"),
                        {QString::fromLatin1(name), visible ? -1 : 0});
            return qint32(f.c.lastInsertId());
        };
        // Links a business to an event through a new expense category. The category's id is read
        // while the arguments of the second statement are built, before that insert can replace it
        // as the last id.
        const auto quote = [&](qint32 partyId, qint32 businessId) {
            f.c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Music', -1)"),
                        {partyId});
            f.c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType) VALUES (?, ?, 2)"),
                        {f.c.lastInsertId(), businessId});
        };
        // Harp is hidden and quotes only for the deleted event, so it goes. Lute is hidden too but
        // also quotes for the other event, and Acme is visible, so both stay, giving "Acme,Lute"
        // in name order.
        quote(picnic, business("Harp", false));
        const qint32 lute = business("Lute", false);
        quote(picnic, lute);
        quote(other, lute);
        quote(picnic, business("Acme", true));
        EventEditing::deleteEvent(f.c, picnic);
        QCOMPARE(f.text(QStringLiteral("SELECT group_concat(BusinessName, ',') FROM (SELECT BusinessName FROM Businesses "
                                       "WHERE BusinessName IN ('Harp', 'Lute', 'Acme') ORDER BY 1)")),
                 QStringLiteral("Acme,Lute"));
    }

    void deleting()
    {
        EditingDb f;
        const qint32 group = f.invitedHousehold(f.picnic, QStringLiteral("Friends"), {"Ann"}, true, {true});
        f.c.execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task) VALUES (?, 'Spring Picnic', 'Book tent')"), {f.picnic});
        const QString question = QStringLiteral("Are you sure that you want to delete Event \\ Party named Spring Picnic?  Doing so will "
                                                "also permanently delete all information (i.e. invited guests, gifts received, task "
                                                "lists)  about the Spring Picnic.");
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete")); // unscripted: No
        QCOMPARE(f.prompts.texts(), QStringList{question});
        QCOMPARE(gridRows(f.screen->gridModel()), (QStringList{"Spring Picnic", "Other Party"}));

        // With this trigger the event's own row cannot be deleted. Any part of the event already
        // removed by then must come back, which the grid and the remaining task row show.
        f.c.execute(QStringLiteral("CREATE TRIGGER delete_test_fails BEFORE DELETE ON Parties BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        f.prompts.answers << Prompts::Answer::Yes;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        // The messages are not cleared in this test, so the three are the first question, the
        // second question and the message about the failure.
        QCOMPARE(f.prompts.texts().size(), 3);
        QCOMPARE(gridRows(f.screen->gridModel()), (QStringList{"Spring Picnic", "Other Party"}));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM TaskList WHERE PartyID = ?"), {f.picnic}), 1);
        // The trigger must go before the next attempt, or that deletion would fail as well.
        f.c.execute(QStringLiteral("DROP TRIGGER delete_test_fails"));

        f.prompts.answers << Prompts::Answer::Yes;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        QCOMPARE(gridRows(f.screen->gridModel()), QStringList{"Other Party"});
        // After the deletion the screen moves on to the remaining event and shows its details.
        QCOMPARE(f.screen->currentEventId(), f.other);
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtParty"))->text(), QStringLiteral("Other Party"));
        for (const char *table : {"Parties", "PartyDetails", "Invitees", "TaskList", "Music", "ExpenseCategories"})
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PartyID = ?").arg(QLatin1String(table)), {f.picnic}), 0);
        // The household and its guest belong to no single event. Deleting the event removes the
        // invitation but leaves both of these rows.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM GroupIDs WHERE GroupID = ?"), {group}), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM GuestNames WHERE GroupID = ?"), {group}), 1);

        // Deleting the last event leaves nothing to show: the name field is disabled, the guest
        // count reads 0, and adding is offered while deleting is not.
        f.prompts.answers << Prompts::Answer::Yes;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        QCOMPARE(gridRows(f.screen->gridModel()), QStringList{});
        QVERIFY(!f.control<QLineEdit>(QStringLiteral("txtParty"))->isEnabled());
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("lngEstNumGuests"))->text(), QStringLiteral("0"));
        QVERIFY(!f.toolEnabled("btnDelete"));
        QVERIFY(f.toolEnabled("btnAdd"));
    }

    // The City and State pickers offer the values the events have, each once, in order, Null left out.
    void placePickers_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("column");
        QTest::newRow("city") << "cboPInfo(0)" << "City";
        QTest::newRow("state") << "cboPInfo(1)" << "State";
    }
    void placePickers()
    {
        QFETCH(QString, picker);
        QFETCH(QString, column);
        // The plain screen fixture is used because the events must be in place before open() fills
        // the pickers, whereas EditingDb opens the screen in its constructor.
        ScreenDb f;
        // The values are out of order, with "Troy" twice and an empty QVariant that is stored as
        // Null. Two entries, Albany and Troy, must remain.
        const QVariant values[4] = {QStringLiteral("Troy"), QStringLiteral("Albany"), QVariant(), QStringLiteral("Troy")};
        for (int i = 0; i < 4; ++i) {
            const qint32 party = f.event(QStringLiteral("Party %1").arg(i), QDate(2030, 1, i + 1));
            f.c.execute(QStringLiteral("UPDATE Parties SET %1 = ? WHERE PartyID = ?").arg(column), {values[i], party});
        }
        auto *box = eventsControl<QComboBox>(f.open(), picker);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        QCOMPARE(entries, (QStringList{"Albany", "Troy"}));
    }
};

// The class is declared only in this source file, so other code gets the test through this
// function. The object has no parent, so the caller must delete it.
QObject *createEventEditingTest()
{
    return new EventEditingTest;
}

#include "tst_eventediting.moc"
