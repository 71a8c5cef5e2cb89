// The candle, aliyah and role assignments dialog through its objects, with scripted prompts.

#include "eventsfixture.h"

#include "app/model/currentcontext.h"
#include "contacts/model/guestsstore.h"
#include "events/model/assignments.h"
#include "events/frmassignments.h"
#include "events/model/guestpicker.h"
#include "support/languageorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

namespace {

// Used for the current context, for the role rows and for the dialog, which have to agree or the
// roles inserted here would not be the ones listed.
constexpr qint32 assignmentsTestEventType = 13;

// A party with helpers that insert its candles, aliyot, roles and holders directly. Rows are
// inserted before a dialog is opened, since the dialog reads its lists when it loads.
struct AssignmentsDb : EventsDb
{
    CurrentContext current;
    // Can call party() here because the EventsDb base is complete before the members are
    // initialised.
    qint32 partyId = party(QStringLiteral("David's Bar Mitzvah"));

    AssignmentsDb() { current.setEventTypeID(assignmentsTestEventType); }

    // Inserts one candle per number and returns the row ids in the same order, so after
    // candles({1, 2, 3, 4, 5}) the id of candle 3 is ids[2].
    QList<qint32> candles(const QList<int> &numbers)
    {
        QList<qint32> ids;
        for (const int number : numbers) {
            c.execute(QStringLiteral("INSERT INTO CandleLighting (PartyID, CandleNo) VALUES (?, ?)"), {partyId, number});
            // Read directly after its own insert, before another insert can replace it.
            ids << qint32(c.lastInsertId());
        }
        return ids;
    }
    qint32 aliyah(int number)
    {
        c.execute(QStringLiteral("INSERT INTO Aliyot (PartyID, AliyahNo) VALUES (?, ?)"), {partyId, number});
        return qint32(c.lastInsertId());
    }
    qint32 role(const QString &name)
    {
        c.execute(QStringLiteral("INSERT INTO EventTypeRoles (EventTypeID, RoleName) VALUES (?, ?)"), {assignmentsTestEventType, name});
        return qint32(c.lastInsertId());
    }
    // The guest invited to the party holding the item in the column.
    void holds(qint32 guestId, const char *column, qint32 itemId)
    {
        // The UPDATE below changes an existing Invitees row, so the guest has to be invited first
        // or nothing would be written.
        invite(partyId, guestId);
        // A column name cannot be bound as a parameter and is put into the text instead. The
        // callers pass fixed literals.
        c.execute(QStringLiteral("UPDATE Invitees SET %1 = ? WHERE PartyID = ? AND GuestID = ?").arg(QLatin1String(column)),
                  {itemId, partyId, guestId});
    }
    // Every row of the tables the dialog can touch, as text.
    QStringList dump()
    {
        QStringList lines;
        for (const char *table : {"CandleLighting", "Aliyot", "EventTypeRoles", "Invitees", "PartyDetails"}) {
            // Sorted by the first two columns, so two dumps of the same rows are equal as lists.
            const Recordset rows = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
            for (const QVariantList &row : rows.rows()) {
                QStringList values;
                for (const QVariant &value : row)
                    values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
                lines << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return lines;
    }
};

// Opens the dialog on the fixture's party in one of three modes and works it through its named
// controls. cmdItem(0) adds an item and cmdItem(1) deletes one, cmdAssign(0) assigns a guest and
// cmdAssign(1) takes one back, cmdButtons(0) is OK and cmdButtons(1) is Cancel.
struct AssignmentsDialog
{
    frmAssignments dialog;
    bool loaded;

    // The dialog is declared first, so it is built before load() is called on it. It is shown only
    // after loading.
    AssignmentsDialog(AssignmentsDb &f, Assignments::Mode mode)
        : dialog(f.partyId, mode, assignmentsTestEventType), loaded(dialog.load())
    {
        dialog.show();
    }
    QComboBox *items() { return eventsControl<QComboBox>(dialog, "cboAssignTo"); }
    QListWidget *notAssigned() { return eventsControl<QListWidget>(dialog, "lstNotAssigned"); }
    QListWidget *assigned() { return eventsControl<QListWidget>(dialog, "lstAssigned"); }
    QLineEdit *song() { return eventsControl<QLineEdit>(dialog, "txtSong"); }
    QPushButton *button(const char *name) { return eventsControl<QPushButton>(dialog, QLatin1String(name)); }
    QStringList itemTexts()
    {
        QStringList texts;
        for (int i = 0; i < items()->count(); ++i)
            texts << items()->itemText(i);
        return texts;
    }
    static QStringList texts(QListWidget *list)
    {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out << list->item(row)->text();
        return out;
    }
    void chooseItem(const QString &text)
    {
        const int index = items()->findText(text);
        // A failure here ends only this helper; the test goes on with the item chosen before.
        QVERIFY2(index >= 0, qPrintable(text));
        items()->setCurrentIndex(index);
        // setCurrentIndex alone does not send activated, the signal of a user's choice, so it is
        // sent here. Choosing the item that is already current therefore still counts as a choice.
        emit items()->activated(index);
    }
    void chooseGuest(QListWidget *list, const QString &text)
    {
        // Matches the whole shown text, "Last, First". Of several rows with the same text the
        // first is taken.
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        list->setCurrentItem(found.first());
    }
    // Types into the song box and leaves it, as the user does.
    void typeSong(const QString &text)
    {
        song()->setFocus();
        song()->setText(text);
        emit song()->editingFinished();
        // The event is sent directly and not posted, so whatever the dialog does on leaving the
        // box is done when this function returns.
        QEvent leaving(QEvent::FocusOut);
        QApplication::sendEvent(song(), &leaving);
    }
};

} // namespace

// The tests come in data and test pairs where several cases share one course. Many of them open a
// dialog, act through its buttons and then compare both the lists on screen and the rows in the
// database, because the dialog writes as it goes and only OK makes it last.
class AssignmentsTest : public QObject
{
    Q_OBJECT
private slots:
    void plusAddsTheLowestFreeNumber_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("position");
        // The position is the index in the item box: with 1, 2 and 4 present the new 3 lands at
        // index 2, between 2 and 4, not at the end.
        QTest::newRow("a gap at 3") << QList<int>{1, 2, 4} << 3 << 2;
        // With no gap the next number follows the highest, so 14 candles give 15 at index 14.
        QTest::newRow("1 to 14") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << 15 << 14;
        QTest::newRow("none") << QList<int>{} << 1 << 0;
        // The search begins at 1, not at the lowest number present.
        QTest::newRow("a gap at 1") << QList<int>{2, 3} << 1 << 0;
    }
    void plusAddsTheLowestFreeNumber()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, added);
        QFETCH(int, position);
        AssignmentsDb f;
        f.candles(existing);
        AssignmentsDialog d(f, Assignments::Candles);
        QVERIFY(d.loaded);
        d.button("cmdItem(0)")->click();
        QCOMPARE(d.items()->count(), existing.size() + 1);
        QCOMPARE(d.items()->itemText(position), QString::number(added));
        QCOMPARE(d.items()->currentIndex(), position);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CandleLighting WHERE PartyID = ? AND CandleNo = ?"), {f.partyId, added}), 1);
        // currentItem() is the row's CandleID, not the number printed on the candle.
        QCOMPARE(d.dialog.currentItem(),
                 f.count(QStringLiteral("SELECT CandleID FROM CandleLighting WHERE PartyID = ? AND CandleNo = ?"), {f.partyId, added}));
        // The new candle is now the chosen one, so the holders and the song of the candle shown
        // before must be gone.
        QVERIFY(d.assigned()->count() == 0 && d.song()->text().isEmpty());
    }

    void minusDeletesACandleAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void minusDeletesACandleAfterTheQuestion()
    {
        QFETCH(bool, yes);
        AssignmentsDb f;
        const QList<qint32> ids = f.candles({1, 2, 3, 4, 5});
        const qint32 household = f.household();
        const qint32 sarah = f.person(household, 0, QString(), QStringLiteral("Sarah"), QStringLiteral("Cohen"));
        const qint32 adam = f.person(household, 1, QString(), QStringLiteral("Adam"), QStringLiteral("Cohen"));
        // Both guests hold candle 3, so the deletion has two rows to release.
        f.holds(sarah, "CandleID", ids[2]);
        f.holds(adam, "CandleID", ids[2]);
        AssignmentsDialog d(f, Assignments::Candles);
        d.chooseItem(QStringLiteral("3"));
        QCOMPARE(d.assigned()->count(), 2);
        // The answer is queued before the click because the question is asked, and has to be
        // answered, while click() runs.
        f.prompts.answers << (yes ? Prompts::Answer::Yes : Prompts::Answer::No);
        d.button("cmdItem(1)")->click();
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Are you sure that you want to delete candle number 3?")});
        QCOMPARE(f.prompts.shown.first().buttons, Prompts::Buttons::YesNo);
        // After yes the other candles keep their numbers: 4 and 5 do not move down to fill the
        // gap.
        const QStringList expected = yes ? QStringList{"1", "2", "4", "5"} : QStringList{"1", "2", "3", "4", "5"};
        QCOMPARE(d.itemTexts(), expected);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CandleLighting WHERE PartyID = ?"), {f.partyId}), expected.size());
        // No invitee may keep the id of a deleted candle.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE CandleID = ?"), {ids[2]}), yes ? 0 : 2);
        // The holders are released by setting CandleID to 0; their invitations stay, which is why
        // two rows are found.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE CandleID = 0")), yes ? 2 : 0);
        // With the chosen item gone, the first one left is chosen.
        if (yes)
            QCOMPARE(d.items()->currentIndex(), 0);
    }

    void deletingTheLastCandleDisablesAssign()
    {
        AssignmentsDb f;
        f.candles({1});
        // A guest to assign is present, so the disabled buttons below can only come from there
        // being no candle.
        f.person(f.household(), 0, QString(), QStringLiteral("Sarah"), QStringLiteral("Cohen"));
        AssignmentsDialog d(f, Assignments::Candles);
        // Typed and not yet left when the candle is deleted: the text has to go with the candle.
        d.song()->setText(QStringLiteral("typed"));
        f.prompts.answers << Prompts::Answer::Yes;
        d.button("cmdItem(1)")->click();
        QCOMPARE(d.items()->count(), 0);
        // 0 stands for no item.
        QCOMPARE(d.dialog.currentItem(), 0);
        QVERIFY(d.song()->text().isEmpty());
        QVERIFY(!d.button("cmdAssign(0)")->isEnabled());
        QVERIFY(!d.button("cmdAssign(1)")->isEnabled());
    }

    void assignInvitesAnUninvitedGuest()
    {
        AssignmentsDb f;
        const qint32 aliyah = f.aliyah(1);
        const qint32 household = f.household();
        // Neither Ruth nor her household is invited, so assigning has to create both the
        // PartyDetails row of the household and her Invitees row.
        const qint32 ruth = f.person(household, 0, QString(), QStringLiteral("Ruth"), QStringLiteral("Adler"));
        AssignmentsDialog d(f, Assignments::Aliyot);
        d.chooseGuest(d.notAssigned(), QStringLiteral("Adler, Ruth"));
        d.button("cmdAssign(0)")->click();
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {f.partyId, household}), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT AliyahID FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {f.partyId, ruth}), aliyah);
        // A yes in this column is stored as -1. Ruth is the only invitee of her household and so
        // becomes its primary one.
        QCOMPARE(f.count(QStringLiteral("SELECT [Primary] FROM Invitees WHERE PartyID = ? AND GuestID = ?"), {f.partyId, ruth}), -1);
        QCOMPARE(AssignmentsDialog::texts(d.assigned()), QStringList{QStringLiteral("Adler, Ruth")});
        // The guest just moved is the selected one in the new list, which is what enables taking
        // her back at once.
        QCOMPARE(d.assigned()->currentRow(), 0);
        // She was the only guest on offer, so there is nobody left to assign.
        QVERIFY(!d.button("cmdAssign(0)")->isEnabled());
        QVERIFY(d.button("cmdAssign(1)")->isEnabled());
    }

    // Guests go back and forth between the lists; each row keeps its own guest, so the rows written
    // are the named guests' whatever the order of the moves.
    void movedRowsKeepTheirGuests_data()
    {
        QTest::addColumn<QStringList>("moves");   // "+name" assigns, "-name" removes
        QTest::addColumn<QString>("holders");     // first names holding the aliyah at the end
        // Assigned in the order Zev, Ruth, Avi, the reverse of nothing and the same as no list
        // order, so rows and guests would be mixed up if they were matched by position.
        QTest::newRow("assigned out of list order") << QStringList{"+Cohen, Zev", "+Adler, Ruth", "+Baron, Avi"} << "Avi Ruth Zev";
        QTest::newRow("removed and assigned again")
            << QStringList{"+Baron, Avi", "+Cohen, Zev", "-Baron, Avi", "+Adler, Ruth"} << "Ruth Zev";
        // All of the first three are assigned, Avi and Ruth are taken back, then Avi and Eva are
        // assigned. That leaves Avi, Eva and Zev.
        QTest::newRow("removed from the middle")
            << QStringList{"+Adler, Ruth", "+Baron, Avi", "+Cohen, Zev", "-Baron, Avi", "-Adler, Ruth", "+Baron, Avi", "+Dahl, Eva"}
            << "Avi Eva Zev";
    }
    void movedRowsKeepTheirGuests()
    {
        QFETCH(QStringList, moves);
        QFETCH(QString, holders);
        AssignmentsDb f;
        const qint32 aliyah = f.aliyah(1);
        // Each person gets a household of their own, so the moves of one cannot change another
        // through a shared invitation.
        for (const QString &person : QStringList{"Ruth Adler", "Avi Baron", "Zev Cohen", "Eva Dahl"})
            f.person(f.household(), 0, QString(), person.section(QLatin1Char(' '), 0, 0), person.section(QLatin1Char(' '), 1));
        AssignmentsDialog d(f, Assignments::Aliyot);
        for (const QString &move : moves) {
            const bool assigning = move.startsWith(QLatin1Char('+'));
            // The sign chooses the list to pick from and the button to press; the rest of the move
            // is the shown name.
            d.chooseGuest(assigning ? d.notAssigned() : d.assigned(), move.mid(1));
            d.button(assigning ? "cmdAssign(0)" : "cmdAssign(1)")->click();
        }
        // The inner query sorts by first name, so the holders column lists them alphabetically
        // whatever order they were assigned in.
        QCOMPARE(f.text(QStringLiteral("SELECT group_concat(GFName, ' ') FROM (SELECT GFName FROM GuestNames INNER JOIN Invitees "
                                       "ON GuestNames.GuestID = Invitees.GuestID WHERE Invitees.PartyID = ? AND AliyahID = ? "
                                       "ORDER BY GFName)"),
                        {f.partyId, aliyah}),
                 holders);
    }

    // Members: first name, type, birthday, invited before; then who is assigned and who must be
    // the household's primary invitee.
    void assignElectsThePrimaryInvitee_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("invited");
        QTest::addColumn<QStringList>("assigned");
        QTest::addColumn<QString>("primary");
        // Avi is already invited and stays primary. Noa's assignment must not take that over.
        QTest::newRow("head invited") << QStringList{"Avi:0:1970-01-01", "Dina:1:1968-01-01", "Noa:2:2010-01-01"}
                                      << QStringList{"Avi"} << QStringList{"Noa"} << "Avi";
        // Noa is assigned first, yet Dina ends as primary: a significant other, type 1, goes
        // before a child, type 2. Avi, the head, is not considered because he is not invited.
        QTest::newRow("significant other and a child") << QStringList{"Avi:0:1970-01-01", "Dina:1:1975-01-01", "Noa:2:2010-01-01"}
                                                       << QStringList{} << QStringList{"Noa", "Dina"} << "Dina";
        // Between two children the one with no birthday goes first, so Tal wins over Ari, who was
        // born in 2008.
        QTest::newRow("children, one without a birthday") << QStringList{"Avi:0:1970-01-01", "Ari:2:2008-01-01", "Tal:2:"}
                                                          << QStringList{} << QStringList{"Ari", "Tal"} << "Tal";
        // With both birthdays known the elder child goes first: Zev, born in 2008, before Ari,
        // born in 2012, although Ari was assigned earlier.
        QTest::newRow("children by birthday") << QStringList{"Avi:0:1970-01-01", "Ari:2:2012-01-01", "Zev:2:2008-01-01"}
                                              << QStringList{} << QStringList{"Ari", "Zev"} << "Zev";
    }
    void assignElectsThePrimaryInvitee()
    {
        QFETCH(QStringList, members);
        QFETCH(QStringList, invited);
        QFETCH(QStringList, assigned);
        QFETCH(QString, primary);
        AssignmentsDb f;
        const qint32 candle = f.candles({1}).first();
        const qint32 household = f.household();
        QHash<QString, qint32> ids;
        for (const QString &member : members) {
            // "Tal:2:" still splits into three parts, the last one empty, and an empty text gives
            // a null QDate: that is the child without a birthday.
            const QStringList parts = member.split(QLatin1Char(':'));
            ids[parts[0]] = f.person(household, parts[1].toInt(), QString(), parts[0], QStringLiteral("Baron"), QString(), QString(),
                                     false, QDate::fromString(parts[2], Qt::ISODate));
        }
        for (const QString &name : invited)
            f.invite(f.partyId, ids[name], true);
        // Calls the model directly, one guest after the other, because the choice of the primary
        // invitee has to come out right after a later assignment as well.
        for (const QString &name : assigned)
            Assignments::assign(f.c, Assignments::Candles, f.partyId, ids[name], candle);
        QCOMPARE(f.count(QStringLiteral("SELECT GuestID FROM Invitees WHERE PartyID = ? AND [Primary] = -1"), {f.partyId}), ids[primary]);
        // Exactly one: whoever was primary before has to lose the mark when another takes it.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE PartyID = ? AND [Primary] = -1"), {f.partyId}), 1);
    }

    void aCandleHolderIsOfferedForOtherHonours_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("offered");
        // A candle holder is left out only where candles are given. One guest may hold a candle,
        // an aliyah and a role together.
        QTest::newRow("candles") << int(Assignments::Candles) << false;
        QTest::newRow("aliyot") << int(Assignments::Aliyot) << true;
        QTest::newRow("roles") << int(Assignments::Roles) << true;
    }
    void aCandleHolderIsOfferedForOtherHonours()
    {
        QFETCH(int, mode);
        QFETCH(bool, offered);
        AssignmentsDb f;
        const qint32 candle = f.candles({1}).first();
        // Each mode gets an item of its own, so an empty guest list cannot be blamed on an empty
        // item box.
        f.aliyah(1);
        f.role(QStringLiteral("Usher"));
        const qint32 household = f.household();
        const qint32 sarah = f.person(household, 0, QString(), QStringLiteral("Sarah"), QStringLiteral("Cohen"));
        // The last argument makes this person a placeholder for an unnamed guest. It is offered in
        // none of the modes, which is why the expected list has Sarah at most.
        f.person(household, 0, QString(), QStringLiteral("Guest Of Sarah"), QStringLiteral("Cohen"), QString(), QString(), true);
        f.holds(sarah, "CandleID", candle);
        AssignmentsDialog d(f, Assignments::Mode(mode));
        const QStringList expected = offered ? QStringList{QStringLiteral("Cohen, Sarah")} : QStringList{};
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), expected);
    }

    void namesInTheLanguagesOrder_data()
    {
        addLanguageOrderRows("lastNames");
    }
    // The people offered for an honour and by the guest picker, as the user's language sorts names.
    void namesInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        // Set before the fixture and the dialog, so that all sorting in this test happens under
        // the row's language.
        const DefaultLocale language(locale);
        AssignmentsDb f;
        f.role(QStringLiteral("Usher"));
        QStringList expected;
        // People are added from last to first, so a list left in the order of insertion would not
        // pass where there are two names or more.
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            f.person(f.household(), 0, QString(), QStringLiteral("Ann"), *name);
        for (const QString &name : std::as_const(lastNames))
            expected << name + QStringLiteral(", Ann");
        AssignmentsDialog d(f, Assignments::Roles);
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), expected);
        QStringList picked;
        // The guest picker builds its list apart from the dialog, so it is compared with the same
        // expected order.
        for (const Assignments::Entry &entry : GuestPicker::guests(f.c, Assignments::FilterKind::NotFiltered, QString(), true))
            picked << entry.text;
        QCOMPARE(picked, expected);
    }

    // The user's own family before anyone in it is named is nobody's guest: neither the roles
    // dialog nor the guest picker offers its blank member or its placeholder.
    void anUnnamedFamilyIsOfferedNowhere()
    {
        AssignmentsDb f;
        f.role(QStringLiteral("Usher"));
        const qint32 mine = GuestsStore::ensureMyFamily(f.c);
        // A placeholder without any name, added to the user's own family in the state
        // ensureMyFamily leaves it.
        f.person(mine, 1, QString(), QString(), QString(), QString(), QString(), true);
        // A named guest of another household shows that the lists do work, and are not just empty.
        f.person(f.household(), 0, QString(), QStringLiteral("Sarah"), QStringLiteral("Cohen"));
        AssignmentsDialog d(f, Assignments::Roles);
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), QStringList{QStringLiteral("Cohen, Sarah")});
        QStringList picked;
        for (const Assignments::Entry &entry : GuestPicker::guests(f.c, Assignments::FilterKind::NotFiltered, QString(), true))
            picked << entry.text;
        QCOMPARE(picked, QStringList{QStringLiteral("Cohen, Sarah")});
    }

    // The role box shows a long role whole.
    void longRoleShowsWhole()
    {
        AssignmentsDb f;
        const QString longest = QStringLiteral("Chuppah Pole Holder");
        f.role(QStringLiteral("Usher"));
        f.role(longest);
        AssignmentsDialog d(f, Assignments::Roles);
        d.chooseItem(longest);
        QComboBox *box = d.items();
        QStyleOptionComboBox option;
        // Takes over the box's size, font and state, from which the style works out the parts of
        // the box.
        option.initFrom(box);
        // The part of the box left for the text, without the frame and the arrow.
        const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        // Measured in the box's own font. When it fails, both widths are printed, the room first
        // and the need after it.
        QVERIFY2(text.width() >= box->fontMetrics().horizontalAdvance(longest),
                 qPrintable(QStringLiteral("%1 < %2").arg(text.width()).arg(box->fontMetrics().horizontalAdvance(longest))));
    }

    void guestListsIgnoreLetterCase()
    {
        AssignmentsDb f;
        f.candles({1});
        const qint32 household = f.household();
        // Comparing character codes would put the capitals first: Adler, Zamir, ben David, de
        // Vries. The expected order ignores case.
        for (const char *last : {"de Vries", "Adler", "Zamir", "ben David"})
            f.person(household, 0, QString(), QStringLiteral("Eli"), QLatin1String(last));
        AssignmentsDialog d(f, Assignments::Candles);
        const QStringList sorted{"Adler, Eli", "ben David, Eli", "de Vries, Eli", "Zamir, Eli"};
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), sorted);
        // Assigned from Z back to A, so the right-hand list has to sort each guest in and not
        // append.
        for (const QString &name : {QStringLiteral("Zamir, Eli"), QStringLiteral("ben David, Eli"), QStringLiteral("Adler, Eli")}) {
            d.chooseGuest(d.notAssigned(), name);
            d.button("cmdAssign(0)")->click();
        }
        // The list stands in extra parentheses because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(AssignmentsDialog::texts(d.assigned()), (QStringList{"Adler, Eli", "ben David, Eli", "Zamir, Eli"}));
        d.chooseGuest(d.assigned(), QStringLiteral("ben David, Eli"));
        d.button("cmdAssign(1)")->click();
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), (QStringList{"ben David, Eli", "de Vries, Eli"}));
        // The guest taken back is selected where it arrives. In the list it left, the selection
        // goes to the row that moved up into its place, here Zamir.
        QCOMPARE(d.notAssigned()->currentItem()->text(), QStringLiteral("ben David, Eli"));
        QCOMPARE(d.assigned()->currentItem()->text(), QStringLiteral("Zamir, Eli"));
    }

    // Both lists order the guests by shown name as the user's language sorts them, letter case
    // aside; guests whose names are equal so keep the order they were added in.
    void listsOrderAsTheLanguageSorts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("lastNames"); // added in this order, each with the first name Eli
        QTest::addColumn<QList<int>>("order");      // the positions in lastNames, as listed
        // Read by position this is Adler, Álvarez, cohen, Cohen, COHEN, Zamir. The three Cohens
        // count as equal, so they stay in the order 0, 2, 4 in which they were added, and Á sorts
        // with A.
        QTest::newRow("English, equal but for letter case")
            << QLocale(QLocale::English, QLocale::UnitedStates)
            << QStringList{"cohen", "Zamir", "Cohen", "\u00C1lvarez", "COHEN", "Adler"} << QList<int>{5, 3, 0, 2, 4, 1};
        // In German an umlaut sorts next to its plain letter: Apfel, Äpfel, Bäcker.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringList{"B\u00E4cker", "\u00C4pfel", "Apfel"} << QList<int>{2, 1, 0};
        // In Swedish Ö is a letter of its own after Z: Adler, Zorn, Ödman.
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden) << QStringList{"\u00D6dman", "Zorn", "Adler"}
                                 << QList<int>{2, 1, 0};
    }
    void listsOrderAsTheLanguageSorts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, lastNames);
        QFETCH(QList<int>, order);
        // A default-constructed QLocale is a copy of the current default, kept here to be put back
        // at the end.
        const QLocale before;
        QLocale::setDefault(locale);
        AssignmentsDb f;
        const qint32 candle = f.candles({1}).first();
        const qint32 household = f.household();
        QList<qint32> ids;
        for (const QString &last : lastNames)
            ids << f.person(household, 0, QString(), QStringLiteral("Eli"), last);
        QList<qint32> expectedIds;
        QStringList expectedTexts;
        // Turns the positions into ids and shown texts. With the order 2, 1, 0 the third person
        // added is expected first.
        for (const int at : order) {
            expectedIds << ids.at(at);
            expectedTexts << lastNames.at(at) + QStringLiteral(", Eli");
        }
        // A failed comparison returns from this lambda only, so the test still reaches the line
        // that restores the locale.
        const auto check = [&](const QList<Assignments::Entry> &entries) {
            QList<qint32> listedIds;
            QStringList listedTexts;
            for (const Assignments::Entry &entry : entries) {
                listedIds << entry.id;
                listedTexts << entry.text;
            }
            QCOMPARE(listedTexts, expectedTexts);
            QCOMPARE(listedIds, expectedIds);
        };
        // First while nobody holds the candle and all are on offer, then again below with everyone
        // assigned to it: the two lists come from different functions and have to agree on the
        // order.
        check(Assignments::notAssigned(f.c, Assignments::Candles, f.partyId, Assignments::FilterKind::NotFiltered, QString()));
        for (const qint32 id : ids)
            f.holds(id, "CandleID", candle);
        check(Assignments::assigned(f.c, Assignments::Candles, f.partyId, candle));
        QLocale::setDefault(before);
    }

    void theSongStaysWithTheCandleItWasTypedFor()
    {
        AssignmentsDb f;
        const QList<qint32> ids = f.candles({1, 2, 3, 4, 5});
        // Gives candle 5 a song of its own, so a text written to the wrong candle would be seen in
        // either direction.
        f.c.execute(QStringLiteral("UPDATE CandleLighting SET Song = 'Erev Shel Shoshanim' WHERE CandleID = ?"), {ids[4]});
        AssignmentsDialog d(f, Assignments::Candles);
        d.chooseItem(QStringLiteral("2"));
        d.song()->setText(QStringLiteral("Sing \"Hava Nagila\" now")); // typed, the box not yet left
        // The typed song has to be stored for candle 2 before the box is filled with the song of
        // candle 5.
        d.chooseItem(QStringLiteral("5"));
        QCOMPARE(f.text(QStringLiteral("SELECT Song FROM CandleLighting WHERE CandleID = ?"), {ids[1]}),
                 QStringLiteral("Sing \"Hava Nagila\" now"));
        QCOMPARE(f.text(QStringLiteral("SELECT Song FROM CandleLighting WHERE CandleID = ?"), {ids[4]}),
                 QStringLiteral("Erev Shel Shoshanim"));
        // The box shows the stored song of the new candle, not the text typed for the old one.
        QCOMPARE(d.song()->text(), QStringLiteral("Erev Shel Shoshanim"));
    }

    void notesAreWrittenWhenTheBoxIsLeft()
    {
        AssignmentsDb f;
        const qint32 aliyah = f.aliyah(1);
        AssignmentsDialog d(f, Assignments::Aliyot);
        auto *notes = eventsControl<QPlainTextEdit>(d.dialog, "txtNotes");
        // The quotation marks have to come back unchanged from the table.
        notes->setPlainText(QStringLiteral("Rishon, then \"Sheni\""));
        QEvent leaving(QEvent::FocusOut);
        // Leaving the box is enough: no other item is chosen and OK is not pressed before the row
        // is read.
        QApplication::sendEvent(notes, &leaving);
        QCOMPARE(f.text(QStringLiteral("SELECT AliyahNote FROM Aliyot WHERE AliyahID = ?"), {aliyah}),
                 QStringLiteral("Rishon, then \"Sheni\""));
    }

    void aNewRoleEndsTheListAndSortsAtTheNextOpening()
    {
        AssignmentsDb f;
        f.role(QStringLiteral("Greeter"));
        f.role(QStringLiteral("Usher"));
        {
            AssignmentsDialog d(f, Assignments::Roles);
            // Roles can be added here but not deleted, so the button stays disabled even with two
            // roles in the list.
            QVERIFY(!d.button("cmdItem(1)")->isEnabled());
            // isHidden() asks whether the box itself was hidden; isVisible() would also be false
            // for a parent that is not shown.
            QVERIFY(d.song()->isHidden());
            // Queued before the click, because the name is asked for while click() runs.
            f.prompts.inputs << QStringLiteral("Aron's \"Opener\"");
            d.button("cmdItem(0)")->click();
            QCOMPARE(f.prompts.dialogTitles, QStringList{QStringLiteral("Add a Role")});
            // The new role is put at the end although it sorts first, so the list does not change
            // under the user's eyes while the dialog is open.
            QCOMPARE(d.itemTexts(), (QStringList{"Greeter", "Usher", "Aron's \"Opener\""}));
            QCOMPARE(d.items()->currentIndex(), 2);
            f.prompts.inputs << QString(); // cancelled: nothing added
            d.button("cmdItem(0)")->click();
            QCOMPARE(d.items()->count(), 3);
            // Confirms, so that the role is kept for the second dialog. The block around this one
            // also destroys it before the next is opened.
            d.button("cmdButtons(0)")->click();
        }
        AssignmentsDialog again(f, Assignments::Roles);
        // Read afresh the roles are sorted by name, so the new one comes first.
        QCOMPARE(again.itemTexts(), (QStringList{"Aron's \"Opener\"", "Greeter", "Usher"}));
    }

    void filtersCompareTheValueAsTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("listed");
        // The kind is the index in cboFilterBy: 1 compares the category of the household, 2 the
        // last name. The values hold quotation marks that would break an SQL text they were pasted
        // into.
        QTest::newRow("last name with an apostrophe") << 2 << "O'Neil" << QStringList{"O'Neil, Kate"};
        QTest::newRow("category with a double quote") << 1 << "The \"Shul\"" << QStringList{"Baum, Lev"};
        QTest::newRow("no match") << 2 << "Nobody" << QStringList{};
    }
    void filtersCompareTheValueAsTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QStringList, listed);
        AssignmentsDb f;
        f.candles({1});
        f.person(f.household({}, QStringLiteral("Friends")), 0, QString(), QStringLiteral("Kate"), QStringLiteral("O'Neil"));
        f.person(f.household({}, QStringLiteral("The \"Shul\"")), 0, QString(), QStringLiteral("Lev"), QStringLiteral("Baum"));
        AssignmentsDialog d(f, Assignments::Candles);
        auto *by = eventsControl<QComboBox>(d.dialog, "cboFilterBy");
        auto *values = eventsControl<QComboBox>(d.dialog, "cboFilterValue");
        // There is nothing to choose a value for until a kind of filter is chosen.
        QVERIFY(!values->isEnabled());
        by->setCurrentIndex(kind);
        emit by->activated(kind);
        QVERIFY(values->isEnabled());
        // The list as it stands once the kind is chosen, kept to show that typing alone does not
        // change it.
        const QStringList firstValue = AssignmentsDialog::texts(d.notAssigned());
        values->setEditText(value); // typed: takes effect at the next reload
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), firstValue);
        // Candle 1 is already the current item, but choosing it again reloads the lists, and the
        // reload takes in the typed value.
        d.chooseItem(QStringLiteral("1"));
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), listed);
    }

    void cancelLeavesEveryTableAsBefore_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc") << "escape";
    }
    void cancelLeavesEveryTableAsBefore()
    {
        QFETCH(QString, how);
        AssignmentsDb f;
        const QList<qint32> candles = f.candles({1, 2});
        const qint32 aliyah = f.aliyah(1);
        f.role(QStringLiteral("Usher"));
        const qint32 household = f.household();
        const qint32 sarah = f.person(household, 0, QString(), QStringLiteral("Sarah"), QStringLiteral("Cohen"));
        f.person(household, 1, QString(), QStringLiteral("Adam"), QStringLiteral("Cohen"));
        f.person(f.household(), 0, QString(), QStringLiteral("Miri"), QStringLiteral("Adler"));
        // Sarah holds the aliyah that is deleted below, so Cancel also has to give her back to it.
        f.holds(sarah, "AliyahID", aliyah);
        const QStringList before = f.dump();
        // The three modes share one database. Each cancelled dialog has to leave it exactly as it
        // was, or the next round would start from other rows.
        for (const Assignments::Mode mode : {Assignments::Candles, Assignments::Aliyot, Assignments::Roles}) {
            AssignmentsDialog d(f, mode);
            QVERIFY(d.loaded);
            if (mode == Assignments::Candles) {
                // Touches as much as one dialog can: a new candle, its song, Miri from a household
                // not yet invited, and Adam from one where Sarah is invited already.
                d.button("cmdItem(0)")->click();
                d.typeSong(QStringLiteral("Siman Tov"));
                d.chooseGuest(d.notAssigned(), QStringLiteral("Adler, Miri"));
                d.button("cmdAssign(0)")->click();
                d.chooseGuest(d.notAssigned(), QStringLiteral("Cohen, Adam"));
                d.button("cmdAssign(0)")->click();
            } else if (mode == Assignments::Aliyot) {
                // Deletes the only aliyah, which releases its holder as well.
                f.prompts.answers << Prompts::Answer::Yes;
                d.button("cmdItem(1)")->click();
                QCOMPARE(d.items()->count(), 0);
            } else {
                f.prompts.inputs << QStringLiteral("Photographer");
                d.button("cmdItem(0)")->click();
                d.chooseGuest(d.notAssigned(), QStringLiteral("Adler, Miri"));
                d.button("cmdAssign(0)")->click();
            }
            // Makes sure that the actions really wrote something; otherwise the comparison after
            // cancelling would prove nothing. The writes can be seen here because they are made at
            // once and not held back until OK.
            QVERIFY(f.dump() != before);
            // All three ways out count as Cancel: the button, the window's close box and the
            // Escape key.
            if (how == QLatin1String("cancel"))
                d.button("cmdButtons(1)")->click();
            else if (how == QLatin1String("close"))
                d.dialog.close();
            else
                QTest::keyClick(&d.dialog, Qt::Key_Escape);
            QVERIFY(!d.dialog.isVisible());
            QCOMPARE(f.dump(), before);
        }
        // Only the rows are needed, not their ids.
        Q_UNUSED(candles);
        QVERIFY(f.prompts.texts().size() == 1); // the delete question alone
    }

    void okCommits()
    {
        AssignmentsDb f;
        f.candles({1});
        f.person(f.household(), 0, QString(), QStringLiteral("Miri"), QStringLiteral("Adler"));
        {
            AssignmentsDialog d(f, Assignments::Candles);
            // No guest is chosen first, so the test relies on the dialog having selected one when
            // it loaded.
            d.button("cmdAssign(0)")->click();
            // The box is not left before OK is pressed, so OK itself has to pick up the pending
            // song.
            d.song()->setText(QStringLiteral("Od Yishama"));
            d.button("cmdButtons(0)")->click();
            QVERIFY(!d.dialog.isVisible());
        }
        // Depth 0 means that the dialog's transaction has been closed, and the rows read next are
        // there after it.
        QCOMPARE(f.c.transactionDepth(), 0);
        // A null CandleID is not counted either, since comparing null with 0 is never true in SQL.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Invitees WHERE CandleID <> 0")), 1);
        QCOMPARE(f.text(QStringLiteral("SELECT Song FROM CandleLighting")), QStringLiteral("Od Yishama"));
    }

    void aFailedActionIsUndoneAndTheDialogStaysOpen()
    {
        AssignmentsDb f;
        f.candles({1});
        const qint32 household = f.household();
        f.person(household, 0, QString(), QStringLiteral("Miri"), QStringLiteral("Adler"));
        // Lets the household's invitation begin but refuses the guest's row, so the assignment
        // fails part of the way through.
        f.c.execute(QStringLiteral("CREATE TEMP TRIGGER assignments_fail BEFORE INSERT ON Invitees "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        AssignmentsDialog d(f, Assignments::Candles);
        d.button("cmdItem(0)")->click(); // candle 2: kept in the dialog's transaction
        // Back to a candle that existed before, so that the failing assignment and the new candle
        // have nothing in common.
        d.chooseItem(QStringLiteral("1"));
        d.button("cmdAssign(0)")->click();
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY(f.prompts.shown.first().text.startsWith(QStringLiteral("Error: ")));
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Critical);
        // The household must not stay invited when its guest could not be: the failed action is
        // undone as a whole.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE GroupID = ?"), {household}), 0);
        QCOMPARE(AssignmentsDialog::texts(d.notAssigned()), QStringList{QStringLiteral("Adler, Miri")});
        // Candle 2 survives, so only the failed action was taken back and not all the work done in
        // the dialog.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CandleLighting")), 2);
        d.button("cmdButtons(0)")->click();
        // OK still works after the failure and keeps the candle added before it.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CandleLighting")), 2);
        f.c.execute(QStringLiteral("DROP TRIGGER assignments_fail"));
    }

    void displayReturnsTrue_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void displayReturnsTrue()
    {
        QFETCH(bool, ok);
        AssignmentsDb f;
        f.role(QStringLiteral("Usher"));
        QString caption;
        // Queued before Display, which blocks until the dialog is closed; the timer runs inside
        // that time. caption can be captured by reference because it lives longer than the call.
        QTimer::singleShot(0, [ok, &caption] {
            auto *dialog = qobject_cast<frmAssignments *>(QApplication::activeModalWidget());
            // Without the dialog the caption stays empty, and the comparison below fails.
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            eventsControl<QPushButton>(*dialog, ok ? "cmdButtons(0)" : "cmdButtons(1)")->click();
        });
        // True for Cancel as well, so the result does not tell a caller whether anything was
        // saved.
        QVERIFY(frmAssignments::Display(f.partyId, Assignments::Roles));
        QCOMPARE(caption, QStringLiteral("Roles / Honors Assignments"));
        // Both ways out have to close the transaction the dialog works in, or later writes would
        // fall into it.
        QCOMPARE(f.c.transactionDepth(), 0);
    }
};

// The object has no parent, so the caller takes it over.
QObject *createAssignmentsTest()
{
    return new AssignmentsTest;
}

#include "tst_frmassignments.moc"
