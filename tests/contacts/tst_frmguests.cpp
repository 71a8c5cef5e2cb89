/*
 * Exercises the household screen frmGuests, its Add dialog, its children grid and the GuestsStore
 * queries beneath them, against a database made afresh for each test. A test puts its rows into a
 * GuestsDb, opens the screen on them, works it through focus, keys, clicks and signals, and then
 * compares the list's texts, the stored rows and the prompts that were recorded. A box stores its
 * value when it is left, so an edit has to be ended by moving the focus, changing household or
 * closing before the database is queried. The small helpers at the top find widgets by object name
 * and imitate what a user's action would emit.
 */
#include "guestsfixture.h"

#include "app/saveonleaving.h"
#include "contacts/model/guestsstore.h"
#include "contacts/model/childrenmodel.h"
#include "support/drawntexts.h"
#include "support/languageorder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

namespace {

// Reads the entries from the model behind the list view, in row order, so a comparison covers the
// texts, their order and their number at once. An empty list gives an empty QStringList.
QStringList listTexts(frmGuests &screen)
{
    QStringList out;
    const QAbstractItemModel *model = householdList(screen)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

// With no current row the index is invalid and its data converts to an empty string, so a
// comparison with a real entry fails instead of crashing.
QString selectedText(frmGuests &screen)
{
    return householdList(screen)->currentIndex().data().toString();
}

// Chooses a category as a user would. The function returns nothing because QVERIFY2 leaves the
// function it stands in by a plain return.
void choosePicker(frmGuests &screen, const QString &text)
{
    auto *picker = child<QComboBox>(screen, QStringLiteral("cboShowCtgry"));
    // The match is on the whole text and its letter case, so a category that merely contains the
    // text is not picked by mistake. findText gives -1 for a text that is not listed.
    const int index = picker->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    picker->setCurrentIndex(index);
    // setCurrentIndex by itself does not emit activated, which QComboBox keeps for a choice made
    // by the user, so the signal is sent by hand after the index has changed.
    emit picker->activated(index);
}

// The labels act as links. Emitting linkActivated runs what is connected to it without having to
// hit the link's pixels with the mouse, and so works wherever the label stands.
void linkClick(frmGuests &screen, const QString &name)
{
    emit child<QLabel>(screen, name)->linkActivated(QString());
}

// Types the text key by key into the focused widget, each key pressed with its character and
// released, as a keyboard of the text's script sends them.
void typeIntoFocus(const QString &text)
{
    for (const QChar c : text) {
        // The focus widget is looked up again for each character, because handling one key may
        // move the focus and the next key has to go where a keyboard would send it.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Qt numbers its letter keys by the capital's character code: "o" gives 0x4F, which is
        // Qt::Key_O, and "ö" gives 0xD6, which is Qt::Key_Odiaeresis. The letter case typed is
        // carried by the event's text, not by the key.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, focus, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, focus, key, QString(c), Qt::NoModifier);
    }
}

// Shows the page of each tab widget that holds the widget, so that it can take the focus.
void bringIntoView(QWidget *widget)
{
    // Climbs from the widget to its window and stops at the widget that has no parent. Tab widgets
    // nested in each other are each switched on the way, the innermost first.
    for (QWidget *page = widget; page && page->parentWidget(); page = page->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent, not its parent. Near the window there may be no grandparent; qobject_cast
        // then gives null and the step is skipped. indexOf makes sure that the widget reached is a
        // page and not some other part of the tab widget.
        if (auto *stack = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()); stack && stack->indexOf(page) >= 0)
            stack->setCurrentWidget(page);
    }
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data, once per row. In the tables used here a person's Type is 0 for the head, 1 for
// the partner or placeholder and 2 for a child, and a yes is stored as -1. Where a test opens a
// screen, the database is declared first: locals are destroyed in reverse order, so the screen
// goes while its database still exists.
class GuestsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // A placeholder made a real person takes the names given and is no placeholder any more; the
    // household's other people keep theirs.
    void placeholderMadeReal()
    {
        GuestsDb t;
        const qint32 g = t.household();
        const qint32 head = t.person(g, 0, QStringLiteral("Dan"), QStringLiteral("Levy"));
        // The last argument marks the row as a "Guest Of" placeholder, so GuestOf has to change
        // from set to 0 for the test to pass.
        const qint32 guest = t.person(g, 1, QStringLiteral("Guest Of"), QStringLiteral("Dan"), QString(), true);
        Households::Person p;
        p.GuestID = guest;
        p.GFName = QStringLiteral("Ruth");
        p.GLName = QStringLiteral("Levy");
        p.GCName = QStringLiteral("Ruthie");
        GuestsStore::makePlaceholderReal(t.c, p);
        // Joins the four columns into one text so that a single comparison covers them. GCName
        // goes through ifnull because in SQL joining a Null with || makes the whole result Null.
        const auto names = [&t](qint32 id) {
            return t.c.scalar(QStringLiteral("SELECT GFName || '|' || GLName || '|' || ifnull(GCName, '') || '|' || GuestOf FROM GuestNames "
                                             "WHERE GuestID = ?"),
                              {id})
                .toString();
        };
        QCOMPARE(names(guest), QStringLiteral("Ruth|Levy|Ruthie|0"));
        // Sections 0 to 1 are the first and last name. The head belongs to the same household, so
        // an update keyed by household instead of by person would show here.
        QCOMPARE(names(head).section(QLatin1Char('|'), 0, 1), QStringLiteral("Dan|Levy"));
    }

    // The screen's city and state lists, read in one pass, are the lists of their own statements:
    // one entry for spellings that differ in letter case only, the Null and the empty one, in order.
    void placesAsTheirOwnStatementsGiveThem_data()
    {
        // Both lists of a row need the same length, since city i and state i are written to the
        // same household.
        QTest::addColumn<QStringList>("cities");
        QTest::addColumn<QStringList>("states");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{"Springfield"} << QStringList{"IL"};
        // Holds both QString(), stored as Null, and "", stored as empty text, besides three
        // spellings of Boston and two of Albany. The spellings of one name are not next to each
        // other, so merging neighbours as the rows were entered would not be enough.
        QTest::newRow("letter case, repeats, Null and empty")
            << QStringList{"boston", "Albany", QString(), "BOSTON", "", "albany", "Zurich", "Boston"}
            << QStringList{"ny", "NY", "MA", QString(), "ma", "", "Ontario", "ny"};
        // Pairs a capital and a small É, and sets accented and Hebrew names among plain ones.
        // SQLite's own NOCASE folds the 26 ASCII letters only, so the one-pass reading has to
        // treat these letters exactly as the separate statements do.
        QTest::newRow("letters beyond ASCII") << QStringList{"\u00C9vian", "\u00E9vian", "Eilat", "\u05D0\u05D9\u05DC\u05EA"}
                                              << QStringList{"\u00CEle", "ile", "Ile", "Zug"};
    }
    void placesAsTheirOwnStatementsGiveThem()
    {
        QFETCH(QStringList, cities);
        QFETCH(QStringList, states);
        GuestsDb db;
        for (qsizetype i = 0; i < cities.size(); ++i) {
            const qint32 h = db.household();
            // A null QString is bound as a null QVariant so that the column gets a real Null. This
            // is what makes the Null and the empty entry two different cases.
            db.c.execute(QStringLiteral("UPDATE GroupIDs SET City = ?, State = ? WHERE GroupID = ?"),
                         {cities[i].isNull() ? QVariant() : QVariant(cities[i]), states[i].isNull() ? QVariant() : QVariant(states[i]), h});
        }
        const GuestsStore::Places places = GuestsStore::places(db.c);
        // Each pair holds the list from the single pass and the list from its own statement. No
        // expected values are written out: the two ways of reading are the check on each other.
        const QList<std::pair<QStringList, QStringList>> lists{{places.cities, GuestsStore::cities(db.c)},
                                                               {places.states, GuestsStore::states(db.c)}};
        for (const auto &[read, own] : lists) {
            // QCOMPARE on the lists fails when their lengths differ, so indexing the second list
            // by the first one's positions below stays in range.
            QCOMPARE(read, own);
            // QString compares a null string equal to an empty one, so the comparison above would
            // pass with the two swapped. The null state is therefore compared entry by entry.
            for (qsizetype i = 0; i < read.size(); ++i)
                QCOMPARE(read[i].isNull(), own[i].isNull()); // Null stays apart from the empty text
        }
    }

    // The lists are kept between openings: any change of a household's city or state, an added or a
    // deleted household, shows at the next reading.
    void placesFollowChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("cities");
        QTest::addColumn<QStringList>("states");
        QTest::newRow("city changed") << "UPDATE GroupIDs SET City = 'Haifa' WHERE City = 'Albany'"
                                      << QStringList{"Boston", "Haifa"} << QStringList{"MA", "NY"};
        // Only the letter case differs, so a check that compares the old and new state without
        // regard to case would take the kept list for current and go on giving "NY".
        QTest::newRow("letter case changed") << "UPDATE GroupIDs SET State = 'Ny' WHERE State = 'NY'"
                                             << QStringList{"Albany", "Boston"} << QStringList{"MA", "Ny"};
        // The added household has a city and no state: the cities grow by Eilat, and the states
        // gain a Null entry that comes before "MA".
        QTest::newRow("household added") << "INSERT INTO GroupIDs (City, State) VALUES ('Eilat', NULL)"
                                         << QStringList{"Albany", "Boston", "Eilat"}
                                         << QStringList{QString(), "MA", "NY"};
        QTest::newRow("household deleted") << "DELETE FROM GroupIDs WHERE City = 'Boston'" << QStringList{"Albany"}
                                           << QStringList{"NY"};
        // A change to a column that neither list reads has to leave both as they were.
        QTest::newRow("other column") << "UPDATE GroupIDs SET HPhone = '555'" << QStringList{"Albany", "Boston"}
                                      << QStringList{"MA", "NY"};
    }
    void placesFollowChanges()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, cities);
        QFETCH(QStringList, states);
        GuestsDb db;
        for (const auto &[city, state] : {std::pair{"Albany", "NY"}, std::pair{"Boston", "MA"}}) {
            const qint32 h = db.household();
            db.c.execute(QStringLiteral("UPDATE GroupIDs SET City = ?, State = ? WHERE GroupID = ?"),
                         {QString::fromLatin1(city), QString::fromLatin1(state), h});
        }
        // The result is dropped on purpose. This reading fills the kept lists, and without it the
        // reading after the change would be the first one and could not be out of date.
        GuestsStore::places(db.c);
        // Another handle of the file writes, as another screen does.
        CDBConnection other;
        other.DBConnection().execute(change);
        const GuestsStore::Places places = GuestsStore::places(db.c);
        QCOMPARE(places.cities, cities);
        QCOMPARE(places.states, states);
    }

    // The list's entries: last name, suffix, first name, and a real partner's first name, with the
    // partner's last name when it differs.
    void displayText_data()
    {
        QTest::addColumn<QString>("suffix");
        // In the rows with 0 the household is stored without a partner.
        QTest::addColumn<int>("partner"); // 0 none, 1 real, 2 placeholder
        QTest::addColumn<QString>("partnerLast");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single head with suffix") << "Jr." << 0 << "" << "Stone Jr., Adam";
        QTest::newRow("partner, same last name") << "Jr." << 1 << "Stone" << "Stone Jr., Adam and Eve";
        // The suffix belongs to the head and stands after the head's last name. The partner's last
        // name is added here because Miller differs from Stone; in the row before, the two agree
        // and it is left out.
        QTest::newRow("partner, other last name") << "Jr." << 1 << "Miller" << "Stone Jr., Adam and Eve Miller";
        QTest::newRow("partner, no suffix") << "" << 1 << "Stone" << "Stone, Adam and Eve";
        // The placeholder has the first name "Guest Of Adam", yet the entry stays "Stone, Adam",
        // the same as for a person living alone.
        QTest::newRow("placeholder adds nothing") << "" << 2 << "Stone" << "Stone, Adam";
    }
    void displayText()
    {
        QFETCH(QString, suffix);
        QFETCH(int, partner);
        QFETCH(QString, partnerLast);
        QFETCH(QString, expected);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"), suffix);
        if (partner == 1)
            db.person(g, 1, QStringLiteral("Eve"), partnerLast);
        else if (partner == 2)
            db.person(g, 1, QStringLiteral("Guest Of Adam"), QStringLiteral("Stone"), QString(), true);
        auto screen = openGuests();
        QCOMPARE(listTexts(*screen), QStringList{expected});
        // The household's id confirms that the one entry is also the one loaded into the editors.
        QCOMPARE(screen->currentGroupId(), g);
    }

    // A household's phone number shows whole, from its area code on, in My Family and in Family and
    // Friends, also in a narrow window.
    void homePhoneShowsWhole_data()
    {
        QTest::addColumn<bool>("myFamily");
        QTest::newRow("My Family") << true;
        QTest::newRow("Family and Friends") << false;
    }
    void homePhoneShowsWhole()
    {
        QFETCH(bool, myFamily);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Yosef"), QStringLiteral("Katz"), QString(), false, QStringLiteral("Mr."));
        // The number is put in before the screen opens, and MyFamily decides which of the two
        // forms of the screen will show this household.
        db.c.execute(QStringLiteral("UPDATE GroupIDs SET HPhone = '(973) 555-0142', MyFamily = ? WHERE GroupID = ?"),
                     {myFamily ? -1 : 0, g});
        auto screen = openGuests(myFamily);
        screen->resize(900, 600);
        // Resizing only schedules the new layout. The pending events have to run before the box's
        // width is worth measuring.
        QCoreApplication::processEvents();
        auto *phone = child<QLineEdit>(*screen, QStringLiteral("txtHPhone"));
        QCOMPARE(phone->text(), QStringLiteral("(973) 555-0142"));
        // The text's width is taken in the box's own font, and 8 pixels are added so that the text
        // may not just fill the box from edge to edge. The failure message gives both widths.
        const int needed = phone->fontMetrics().horizontalAdvance(phone->text()) + 8;
        QVERIFY2(needed <= phone->width(), qPrintable(QStringLiteral("%1 of %2").arg(needed).arg(phone->width())));
    }

    // Showing a household without a significant other gives it one "Guest Of" placeholder, once.
    void placeholderMadeOnce()
    {
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("Jr."), false, QStringLiteral("Mr."));
        // The screen is opened and closed twice on the same database. The count of one afterwards
        // shows that the second opening found the placeholder of the first and did not add
        // another.
        for (int open = 0; open < 2; ++open) {
            auto screen = openGuests();
            screen->close();
        }
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames WHERE Type = 1")), 1);
        const Recordset rs = db.c.query(QStringLiteral("SELECT GFName, GLName, GSuffix, GCName, GuestOf FROM GuestNames WHERE Type = 1"));
        // The placeholder's name is made from the head's: title and first name follow "Guest Of",
        // and the last name takes the suffix in, "Smith" and "Jr." giving "Smith Jr.". Its own
        // GSuffix therefore has to be empty, or the suffix would be named twice.
        QCOMPARE(rs.at(0, QStringLiteral("GFName")).toString(), QStringLiteral("Guest Of Mr. John"));
        QCOMPARE(rs.at(0, QStringLiteral("GLName")).toString(), QStringLiteral("Smith Jr."));
        QCOMPARE(rs.at(0, QStringLiteral("GSuffix")).toString(), QString());
        QCOMPARE(rs.at(0, QStringLiteral("GCName")).toString(), QStringLiteral("Guest"));
        // -1 marks the row as a placeholder; a real partner has 0 here.
        QCOMPARE(rs.at(0, QStringLiteral("GuestOf")).toInt(), -1);
        // Leaving the screen labelled the household.
        QVERIFY(!db.value(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {g}).isNull());
    }

    // The placeholder's names follow the head's title, last name and suffix as they are left; its own
    // suffix stays empty, so the household's label carries the head's suffix once.
    void placeholderFollowsHead_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("guestFirst");
        QTest::addColumn<QString>("guestLast");
        // With the title cleared, its place closes up: "Guest Of Mr. Adam" becomes "Guest Of Adam"
        // with a single blank.
        QTest::newRow("title cleared") << "cboTitle(0)" << "" << "Guest Of Adam" << "Stone Jr.";
        QTest::newRow("title left unchanged") << "cboTitle(0)" << "Mr." << "Guest Of Mr. Adam" << "Stone Jr.";
        // The blanks around the suffix do not reach the placeholder: " Sr. " after "Stone" gives
        // "Stone Sr.".
        QTest::newRow("suffix changed") << "cboSuffix(0)" << " Sr. " << "Guest Of Mr. Adam" << "Stone Sr.";
        QTest::newRow("last name changed") << "txtGName(1)" << "Rock" << "Guest Of Mr. Adam" << "Rock Jr.";
        // A changed first name is not carried over. The head becomes Ada while the placeholder
        // stays "Guest Of Mr. Adam", so this row marks the limit of what follows the head.
        QTest::newRow("first name changed") << "txtGName(0)" << "Ada" << "Guest Of Mr. Adam" << "Stone Jr.";
    }
    void placeholderFollowsHead()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, guestFirst);
        QFETCH(QString, guestLast);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"), QStringLiteral("Jr."), false, QStringLiteral("Mr."));
        auto screen = openGuests();
        QWidget *editor = child<QWidget>(*screen, box);
        editor->setFocus();
        // Title and suffix are editable combo boxes and the names are line edits. The box comes
        // from the row by name, so its kind is found out at run time; whatever is no combo box is
        // taken for a line edit.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setEditText(text);
        else
            static_cast<QLineEdit *>(editor)->setText(text);
        // The names are written when the box is left, so without this move the query below would
        // still find the old placeholder.
        leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
        const Recordset guest = db.c.query(QStringLiteral("SELECT GFName, GLName, GSuffix, GuestOf FROM GuestNames "
                                                          "WHERE GroupID = ? AND Type = 1"), {g});
        // Comparing the whole row list also checks that there is exactly one Type 1 row, so an
        // update that added a second placeholder would fail.
        QCOMPARE(guest.rows(), (QList<QVariantList>{{guestFirst, guestLast, "", -1}}));
        screen->close();
        const QString label = db.value(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {g}).toString();
        // Cuts off everything up to the first blank: "Stone Jr." gives "Jr.". The label is built
        // from the head and the placeholder together, so a suffix stored with both would be
        // counted twice.
        const QString suffix = guestLast.section(QLatin1Char(' '), 1);
        QCOMPARE(label.count(suffix), 1);
    }

    // Adding a household through the dialog, with a partner or with the placeholder for a single head.
    void addHousehold_data()
    {
        QTest::addColumn<QString>("partnerFirst");
        QTest::addColumn<QString>("partnerLast");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("type1First");
        QTest::addColumn<QString>("type1Last");
        QTest::addColumn<int>("guestOf");
        QTest::newRow("partner") << "Eve" << "Stone" << "Stone Jr., Adam and Eve" << "Eve" << "Stone" << 0;
        QTest::newRow("partner, other last name") << "Eve" << "Miller" << "Stone Jr., Adam and Eve Miller" << "Eve"
                                                  << "Miller" << 0;
        // With no partner named, the entry shows the head alone, and the Type 1 row stored is the
        // placeholder built from the head's title, first name, last name and suffix.
        QTest::newRow("placeholder") << "" << "" << "Stone Jr., Adam" << "Guest Of Mr. Adam" << "Stone Jr." << -1;
    }
    void addHousehold()
    {
        QFETCH(QString, partnerFirst);
        QFETCH(QString, partnerLast);
        QFETCH(QString, entry);
        QFETCH(QString, type1First);
        QFETCH(QString, type1Last);
        QFETCH(int, guestOf);
        GuestsDb db;
        // A household in another category is there beforehand, so the test can see that the new
        // one is sorted in before Young and becomes the current one.
        const qint32 other = db.household(QStringLiteral("Work"));
        db.person(other, 0, QStringLiteral("Zed"), QStringLiteral("Young"));
        auto screen = openGuests();
        addThroughDialog(*screen, [&](frmAddGuest &d) {
            // The blanks are typed on purpose: the entry and the stored last name are expected as
            // plain "Stone".
            child<QComboBox>(d, QStringLiteral("cboGLName"))->setEditText(QStringLiteral(" Stone "));
            child<QLineEdit>(d, QStringLiteral("txtGFName"))->setText(QStringLiteral("Adam"));
            child<QComboBox>(d, QStringLiteral("cboSuffix(0)"))->setEditText(QStringLiteral("Jr."));
            child<QComboBox>(d, QStringLiteral("cboCategory"))->setEditText(QStringLiteral("Family"));
            // The partner's title is filled in for each row, also where no partner is named. A
            // title without a name must not make a real partner, as the placeholder row shows.
            child<QComboBox>(d, QStringLiteral("cboTitle(1)"))->setEditText(QStringLiteral("Mrs."));
            child<QLineEdit>(d, QStringLiteral("txtSOName(0)"))->setText(partnerFirst);
            child<QLineEdit>(d, QStringLiteral("txtSOName(1)"))->setText(partnerLast);
        });
        QCOMPARE(listTexts(*screen), (QStringList{entry, QStringLiteral("Young, Zed")}));
        QCOMPARE(selectedText(*screen), entry);
        const qint32 g = screen->currentGroupId();
        QVERIFY(g != other);
        // A new household changes the formal and the casual names, so both marks have to be set.
        QVERIFY(screen->formalNamesDirty() && screen->casualNamesDirty());
        QCOMPARE(db.value(QStringLiteral("SELECT Category FROM GroupIDs WHERE GroupID = ?"), {g}).toString(),
                 QStringLiteral("Family"));
        const Recordset head = db.c.query(QStringLiteral("SELECT GTitle, GFName, GLName, GSuffix, GCName FROM GuestNames "
                                                         "WHERE GroupID = ? AND Type = 0"), {g});
        // The callback sets neither the title nor the casual name. "Mr." is expected as the title
        // already there, and the casual name is expected to be the first name.
        QCOMPARE(head.rows().value(0), (QVariantList{"Mr.", "Adam", "Stone", "Jr.", "Adam"}));
        const Recordset partner = db.c.query(QStringLiteral("SELECT GFName, GLName, GSuffix, GuestOf FROM GuestNames "
                                                            "WHERE GroupID = ? AND Type = 1"), {g});
        QCOMPARE(partner.recordCount(), 1);
        QCOMPARE(partner.at(0, QStringLiteral("GFName")).toString(), type1First);
        QCOMPARE(partner.at(0, QStringLiteral("GLName")).toString(), type1Last);
        QCOMPARE(partner.at(0, QStringLiteral("GSuffix")).toString(), QString());
        QCOMPARE(partner.at(0, QStringLiteral("GuestOf")).toInt(), guestOf);
        // Leaving the new household puts it on the family-and-friends list.
        screen->close();
        // The row comes into being when the household is left, which is why the screen is closed
        // first. A count of exactly 1 also rules out a double entry.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = 2 AND GroupID = ?"), {g}), 1);
    }

    // When the last row of a new household cannot be written, nothing of it stays behind: no
    // household without its people, no own family without its primary person.
    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<bool>("myFamily");
        QTest::addColumn<int>("failingType"); // the person row whose insert fails
        // Type 1 is refused, so the household and its head are already written when the partner's
        // row fails. They have to be taken back.
        QTest::newRow("household added, partner fails") << false << 1;
        // For the user's own family it is the head's row, Type 0, that is refused.
        QTest::newRow("own family, primary person fails") << true << 0;
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(bool, myFamily);
        QFETCH(int, failingType);
        GuestsDb db;
        // The trigger makes SQLite refuse the insert of one kind of person. RAISE(ABORT) undoes
        // just the failing statement; rows written by earlier statements stay unless the whole
        // transaction is rolled back, and that is what the counts at the end test. Being TEMP, the
        // trigger is kept out of the database file's own schema and works for the connection that
        // made it.
        db.c.execute(QStringLiteral("CREATE TEMP TRIGGER refusePerson BEFORE INSERT ON main.GuestNames "
                                    "WHEN NEW.Type = %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(failingType));
        // In the My Family form, opening the screen is itself what creates the household, so the
        // failure happens here and no dialog is needed.
        auto screen = openGuests(myFamily);
        if (!myFamily) {
            addThroughDialog(*screen, [](frmAddGuest &d) {
                child<QLineEdit>(d, QStringLiteral("txtGFName"))->setText(QStringLiteral("Adam"));
            });
            QVERIFY(listTexts(*screen).isEmpty());
        }
        // One message for one failure: the error must not be reported again by a caller further
        // up.
        QCOMPARE(db.prompts.shown.size(), 1);
        // Reported in plain words; the engine's refusal stays out of the message.
        QVERIFY2(db.prompts.texts().value(0).contains(QStringLiteral("A value could not be saved because it is missing, too long or not allowed.")), qPrintable(db.prompts.texts().value(0)));
        QVERIFY(!db.prompts.texts().value(0).contains(QStringLiteral("disk full")));
        db.c.execute(QStringLiteral("DROP TRIGGER temp.refusePerson"));
        // Both tables are counted, since a rollback that covers only the people would leave an
        // empty household behind.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GroupIDs")), 0);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames")), 0);
    }

    // Cancelling the dialog adds nothing.
    void addCancelled()
    {
        GuestsDb db;
        auto screen = openGuests();
        // The callback fills in a name, so there is something that could be stored; the final
        // false ends the dialog by cancelling.
        addThroughDialog(*screen, [](frmAddGuest &d) {
            child<QLineEdit>(d, QStringLiteral("txtGFName"))->setText(QStringLiteral("Adam"));
        }, false);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GroupIDs")), 0);
        QVERIFY(listTexts(*screen).isEmpty());
    }

    // An empty database shows nothing to edit; its first household enables the editors and tools.
    void firstHouseholdEnablesEditors()
    {
        GuestsDb db;
        auto screen = openGuests();
        auto *first = child<QLineEdit>(*screen, QStringLiteral("txtGName(0)"));
        // Samples of the screen's areas: the head's name, the partner's group, the tabs, single
        // boxes and the list itself. Each is found before the household is added, and the same
        // widgets are checked again afterwards.
        const QList<QWidget *> editors{first, child<QWidget>(*screen, QStringLiteral("szrSignificantOther")),
                                       child<QWidget>(*screen, QStringLiteral("tabGuestInfo")),
                                       child<QWidget>(*screen, QStringLiteral("chkOutOfTown")),
                                       child<QWidget>(*screen, QStringLiteral("cboCategory")),
                                       child<QWidget>(*screen, QStringLiteral("lstPGuests"))};
        for (QWidget *w : editors)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!screen->toolEnabled(QStringLiteral("btnDelete")));
        QVERIFY(!screen->toolEnabled(QStringLiteral("btnEMail")));
        addThroughDialog(*screen, [](frmAddGuest &d) {
            child<QLineEdit>(d, QStringLiteral("txtGFName"))->setText(QStringLiteral("Adam"));
            // The casual name is typed here and differs from the first name, so the last check
            // shows that a name given is kept and not replaced by "Adam".
            child<QLineEdit>(d, QStringLiteral("txtGCName"))->setText(QStringLiteral("Ad"));
        });
        for (QWidget *w : editors)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(screen->toolEnabled(QStringLiteral("btnDelete")));
        QVERIFY(screen->toolEnabled(QStringLiteral("btnEMail")));
        QCOMPARE(first->text(), QStringLiteral("Adam"));
        QCOMPARE(child<QLineEdit>(*screen, QStringLiteral("txtGName(2)"))->text(), QStringLiteral("Ad"));
    }


    // A name typed into a completing box keeps every letter typed: a stored name that shares its
    // first letters but for an accent, a stroke or a Turkish dot completes nothing, while one that
    // begins with the letters typed (letter case aside by the language's rules) completes them.
    void typedLettersStayTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("box"); // a box of the Add dialog ("add:") or of the screen
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_AT last name") << "de_AT" << "add:cboGLName" << QStringLiteral("Österreicher") << "Oberhuber" << "Oberhuber";
        // After a single letter the risk is greatest: if O matched Ö, the rest of the stored name
        // would be filled in and the next keys would go into the wrong word.
        QTest::newRow("de_AT last name, its first letter") << "de_AT" << "add:cboGLName" << QStringLiteral("Österreicher") << "O" << "O";
        QTest::newRow("de_AT last name, umlaut typed") << "de_AT" << "add:cboGLName" << QStringLiteral("Österreicher") << QStringLiteral("Öst") << QStringLiteral("Österreicher");
        QTest::newRow("tr_TR last name, dotless I") << "tr_TR" << "add:cboGLName" << QStringLiteral("Işık") << "is" << "is";
        // The counterpart: the small form of İ is i in Turkish, so "in" does begin "İnce" and the
        // stored spelling, capital included, replaces what was typed.
        QTest::newRow("tr_TR last name, dotted I") << "tr_TR" << "add:cboGLName" << QStringLiteral("İnce") << "in" << QStringLiteral("İnce");
        QTest::newRow("pl_PL category") << "pl_PL" << "add:cboCategory" << QStringLiteral("Śląsk") << "Sla" << "Sla";
        QTest::newRow("fr_CA city") << "fr_CA" << "cboCity" << QStringLiteral("Montréal") << "Montre" << "Montre";
        QTest::newRow("fr_CA city, accent typed") << "fr_CA" << "cboCity" << QStringLiteral("Montréal") << QStringLiteral("Montré") << QStringLiteral("Montréal");
        QTest::newRow("tr_TR city") << "tr_TR" << "cboCity" << QStringLiteral("İzmir") << "Iz" << "Iz";
        QTest::newRow("de_AT state") << "de_AT" << "cboState" << QStringLiteral("Kärnten") << "Karn" << "Karn";
        QTest::newRow("pl_PL state") << "pl_PL" << "cboState" << QStringLiteral("Łódzkie") << "Lod" << "Lod";
    }
    void typedLettersStayTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // Set before the database and the screen are made, so that they are built under this
        // language, and kept in a variable so that it lasts to the end of the test.
        const DefaultLocale language(locale);
        GuestsDb db;
        // The stored name goes into the one column that feeds the box under test. The others get
        // fillers such as "Friends", "Zeller" and "Wien", none of which begins with the letters
        // typed, so they cannot complete them.
        const qint32 group = db.household(box == QLatin1String("add:cboCategory") ? stored : QStringLiteral("Friends"));
        db.person(group, 0, QStringLiteral("Anna"), box == QLatin1String("add:cboGLName") ? stored : QStringLiteral("Zeller"));
        db.c.execute(QStringLiteral("UPDATE GroupIDs SET City = ?, State = ? WHERE GroupID = ?"),
                     {box == QLatin1String("cboCity") ? stored : QStringLiteral("Wien"),
                      box == QLatin1String("cboState") ? stored : QStringLiteral("Wien"), group});
        auto screen = openGuests();
        if (box.startsWith(QLatin1String("add:"))) {
            QString shown;
            addThroughDialog(*screen, [&](frmAddGuest &d) {
                child<QLineEdit>(d, QStringLiteral("txtGFName"))->setText(QStringLiteral("Max"));
                // Drops the four characters of "add:" and leaves the object name of the box in the
                // dialog.
                auto *combo = child<QComboBox>(d, box.mid(4));
                // Keyboard focus belongs to the active window. Without this the dialog's box might
                // not become the application's focus widget, and the keys would go elsewhere.
                QApplication::setActiveWindow(&d);
                combo->setFocus();
                // With the old text selected, the first key replaces it instead of being added to
                // it.
                combo->lineEdit()->selectAll();
                typeIntoFocus(typed);
                // Read before the dialog ends, as the box is gone afterwards. The stored value is
                // checked separately below.
                shown = combo->currentText();
            });
            QCOMPARE(shown, expected);
            const qint32 added = screen->currentGroupId();
            QVERIFY(added != group);
            // Each choice is a subquery with one placeholder for the household, so the same call
            // reads a last name from GuestNames or a category from GroupIDs.
            const QString column = box == QLatin1String("add:cboGLName") ? QStringLiteral("(SELECT GLName FROM GuestNames WHERE GroupID = ? AND Type = 0)")
                                                                        : QStringLiteral("(SELECT Category FROM GroupIDs WHERE GroupID = ?)");
            QCOMPARE(db.value(QStringLiteral("SELECT ") + column, {added}).toString(), expected);
            return;
        }
        auto *combo = child<QComboBox>(*screen, box);
        // A box on a tab that is not showing cannot take the focus, so its tab is brought to the
        // front first. The comparison after setFocus confirms that it worked before any key is
        // sent.
        bringIntoView(combo);
        combo->setFocus();
        QCOMPARE(QApplication::focusWidget(), combo);
        combo->lineEdit()->selectAll();
        typeIntoFocus(typed);
        QCOMPARE(combo->currentText(), expected);
        leaveTo(child<QWidget>(*screen, QStringLiteral("txtGAddress(0)")));
        // Without its first three characters the box's name is the column's name: "cboCity" gives
        // "City" and "cboState" gives "State". This holds for the two boxes of the screen listed
        // in the rows.
        QCOMPARE(db.value(QStringLiteral("SELECT %1 FROM GroupIDs WHERE GroupID = ?").arg(box.mid(3)), {group}).toString(), expected);
    }

    // Every editor but the dates: changed, left, and found stored when the screen opens again.
    void editorsStoreWhenLeft()
    {
        GuestsDb db;
        const qint32 g = db.household();
        const qint32 head = db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        const qint32 child1 = db.person(g, 2, QStringLiteral("Cain"), QStringLiteral("Stone"));
        // "Stonewall" begins with the head's "Stone" without being the same name. The child must
        // therefore keep it when the head is renamed, which a comparison by beginning would get
        // wrong.
        const qint32 child2 = db.person(g, 2, QStringLiteral("Abel"), QStringLiteral("Stonewall"));
        auto screen = openGuests();
        QListView *list = householdList(*screen);
        // One edit as a user makes it: enter the box, change it, leave it for the list. The focus
        // has to be in the box first, or there would be nothing to leave and nothing would be
        // stored.
        const auto edit = [&](const QString &name, const QString &text) {
            QWidget *w = child<QWidget>(*screen, name);
            w->setFocus();
            if (auto *line = qobject_cast<QLineEdit *>(w))
                line->setText(text);
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                combo->isEditable() ? combo->setEditText(text) : combo->setCurrentIndex(combo->findText(text));
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
                plain->setPlainText(text);
            leaveTo(list);
        };
        auto *tabs = child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"));
        edit(QStringLiteral("cboTitle(0)"), QStringLiteral(" Dr. "));
        edit(QStringLiteral("txtGName(0)"), QStringLiteral(" Adam "));
        edit(QStringLiteral("txtGName(1)"), QStringLiteral("Rock"));
        edit(QStringLiteral("txtGName(2)"), QStringLiteral("Addy"));
        edit(QStringLiteral("cboGender(0)"), QStringLiteral("M"));
        edit(QStringLiteral("txtPHebrewName"), QStringLiteral(" Adam ben Noach "));
        edit(QStringLiteral("txtHPhone"), QStringLiteral(" 555-0100 "));
        edit(QStringLiteral("cboCategory"), QStringLiteral(" Neighbours "));
        // Opening the screen gave this household a placeholder. Typing a name over it makes it a
        // real partner, which the 0 expected for GuestOf below confirms.
        edit(QStringLiteral("txtAGName(0)"), QStringLiteral("Eve"));
        edit(QStringLiteral("txtAGName(1)"), QStringLiteral("Garden"));
        edit(QStringLiteral("cboTitle(1)"), QStringLiteral("Ms."));
        edit(QStringLiteral("cboSuffix(1)"), QStringLiteral("II"));
        edit(QStringLiteral("cboGender(1)"), QStringLiteral("F"));
        edit(QStringLiteral("txtSOHebrewName"), QStringLiteral("Chava"));
        edit(QStringLiteral("txtGAddress(0)"), QStringLiteral("  12 Oak Lane\nFlat 3\n"));
        edit(QStringLiteral("cboCity"), QStringLiteral(" Springfield "));
        edit(QStringLiteral("cboState"), QStringLiteral(" IL "));
        edit(QStringLiteral("txtGAddress(1)"), QStringLiteral(" 62701 "));
        edit(QStringLiteral("txtGAddress(2)"), QStringLiteral("USA"));
        // The check box is changed by hand because the helper above handles boxes with text only.
        // The order is the same: focus, change, leave.
        auto *outOfTown = child<QCheckBox>(*screen, QStringLiteral("chkOutOfTown"));
        outOfTown->setFocus();
        outOfTown->setChecked(true);
        leaveTo(list);
        // The notes stand on the tab with index 3, which has to be showing before its box can take
        // the focus.
        tabs->setCurrentIndex(3);
        edit(QStringLiteral("txtGNotes"), QStringLiteral(" Call first \nafter six"));
        tabs->setCurrentIndex(2);
        auto *family = child<QListWidget>(*screen, QStringLiteral("lstFamily"));
        QCOMPARE(family->count(), 4); // head, partner, children by first name
        // Abel was stored after Cain and is listed before him, which shows the children sorted by
        // first name.
        QCOMPARE(family->item(2)->text(), QStringLiteral("Abel"));
        // The phone and e-mail boxes serve whichever person is current in the family list. No row
        // has been chosen yet, and the values are expected with the head.
        edit(QStringLiteral("txtPhone(0)"), QStringLiteral(" 555-0101 "));
        edit(QStringLiteral("txtPhone(1)"), QStringLiteral("555-0102"));
        edit(QStringLiteral("txtPhone(2)"), QStringLiteral("555-0103"));
        edit(QStringLiteral("txtPhone(3)"), QStringLiteral("555-0104"));
        edit(QStringLiteral("txtEMail(0)"), QStringLiteral(" adam@example.org "));
        edit(QStringLiteral("txtEMail(1)"), QStringLiteral("adam@work.example"));
        family->setCurrentRow(2); // the phone boxes now belong to Abel
        edit(QStringLiteral("txtPhone(2)"), QStringLiteral("555-0199"));
        tabs->setCurrentIndex(0);
        // The head's suffix is changed while Abel is still current in the family list, so it also
        // shows that the boxes of the first tab do not follow that list.
        edit(QStringLiteral("cboSuffix(0)"), QStringLiteral("Sr."));
        screen->close();

        const Recordset h = db.c.query(QStringLiteral("SELECT Category, Address, City, State, PostalCode, Country, OutOfTown, "
                                                      "HPhone, Notes FROM GroupIDs WHERE GroupID = ?"), {g});
        // Most of these values lose the blanks around them, but the state keeps its own, " IL ",
        // and so do the notes. The address loses its outer blanks and its last line break, and
        // line breaks inside a text are stored as a carriage return and a line feed.
        QCOMPARE(h.rows().value(0), (QVariantList{"Neighbours", "12 Oak Lane\r\nFlat 3", "Springfield", " IL ", "62701",
                                                  "USA", -1, "555-0100", " Call first \r\nafter six"}));
        const Recordset p = db.c.query(QStringLiteral("SELECT GTitle, GFName, GLName, GSuffix, GCName, Gender, HebrewName, "
                                                      "WPhone, BMPhone, PMPhone, FPhone, PersonalEMail, BusinessEMail "
                                                      "FROM GuestNames WHERE GuestID = ?"), {head});
        // The four phone boxes go, in order, to WPhone, BMPhone, PMPhone and FPhone, and the two
        // e-mail boxes to the personal and the business address.
        QCOMPARE(p.rows().value(0), (QVariantList{"Dr.", "Adam", "Rock", "Sr.", "Addy", "M", "Adam ben Noach", "555-0101",
                                                  "555-0102", "555-0103", "555-0104", "adam@example.org",
                                                  "adam@work.example"}));
        const Recordset s = db.c.query(QStringLiteral("SELECT GTitle, GFName, GLName, GSuffix, GCName, Gender, HebrewName, GuestOf "
                                                      "FROM GuestNames WHERE GroupID = ? AND Type = 1"), {g});
        // The casual name "Eve" was never typed: it came with the first name when the placeholder
        // became a real person.
        QCOMPARE(s.rows(), (QList<QVariantList>{{"Ms.", "Eve", "Garden", "II", "Eve", "F", "Chava", 0}}));
        // The head's new last name went to the child who bore the old one, not to the other.
        QCOMPARE(db.value(QStringLiteral("SELECT GLName FROM GuestNames WHERE GuestID = ?"), {child1}).toString(),
                 QStringLiteral("Rock"));
        QCOMPARE(db.value(QStringLiteral("SELECT GLName FROM GuestNames WHERE GuestID = ?"), {child2}).toString(),
                 QStringLiteral("Stonewall"));
        QCOMPARE(db.value(QStringLiteral("SELECT PMPhone FROM GuestNames WHERE GuestID = ?"), {child2}).toString(),
                 QStringLiteral("555-0199"));

        // A second screen is opened so that the values shown have been read from the database and
        // are not left over in the first screen's boxes.
        auto again = openGuests();
        QCOMPARE(listTexts(*again), QStringList{QStringLiteral("Rock Sr., Adam and Eve Garden")});
        QCOMPARE(child<QComboBox>(*again, QStringLiteral("cboCity"))->currentText(), QStringLiteral("Springfield"));
        // The stored carriage returns are gone again in the box, which works with plain line
        // feeds.
        QCOMPARE(child<QPlainTextEdit>(*again, QStringLiteral("txtGAddress(0)"))->toPlainText(),
                 QStringLiteral("12 Oak Lane\nFlat 3"));
    }

    // A last name typed and the household left by keyboard: its label and its names in every event
    // it is invited to follow, all written as the household is left.
    void leavingAHouseholdWritesItsTexts()
    {
        GuestsDb db;
        const qint32 a = db.household();
        const qint32 adam = db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"), QString(), false, QStringLiteral("Mr."));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Zed"), QStringLiteral("Young"));
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, LabelConfiguration1, LabelConfiguration2, Separator) "
                                    "VALUES (13, 'Gala', 500, 168, 'and')"));
        const qint32 gala = qint32(db.c.lastInsertId());
        // The household's row in PartyDetails is where its names for the event are kept, and the
        // head's row in Invitees makes it an invited household. Neither has any names yet, so what
        // is read later was written by leaving.
        db.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {gala, a});
        db.c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, -1)"), {gala, adam});
        auto screen = openGuests();
        QCOMPARE(screen->currentGroupId(), a);
        auto *last = child<QLineEdit>(*screen, QStringLiteral("txtGName(1)"));
        // The whole name is selected with Ctrl+A so that "Cohen" replaces "Alder". Each later key
        // goes to the widget that has the focus at that moment.
        last->setFocus();
        QTest::keyClick(last, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cohen"));
        // The name is still an unsaved edit when Alt+Down is pressed. The move has to store it
        // before the texts are built, or they would be built from "Alder".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(screen->currentGroupId(), b);

        // Each text names the household by its new last name only.
        const auto renamed = [](const QString &text) {
            return text.contains(QStringLiteral("Cohen")) && !text.contains(QStringLiteral("Alder"));
        };
        const QString label = db.value(QStringLiteral("SELECT Label || '|' || LookUp FROM GroupIDs WHERE GroupID = ?"), {a}).toString();
        QVERIFY2(renamed(label), qPrintable(label));
        // The family-and-friends list is kept as a party too, so its names go through the same
        // check as those of the gala. With two columns each, four texts are looked at.
        for (const qint32 party : {gala, db.context.FamilyAndFriendsPartyID()}) {
            for (const char *column : {"FormalLabel", "CasualLabel"}) {
                const QString name = db.value(QStringLiteral("SELECT %1 FROM PartyDetails WHERE PartyID = ? AND GroupID = ?")
                                                  .arg(QLatin1String(column)),
                                              {party, a})
                                         .toString();
                QVERIFY2(renamed(name), qPrintable(QStringLiteral("%1 of party %2: %3").arg(QLatin1String(column)).arg(party).arg(name)));
            }
        }
        QVERIFY(db.prompts.texts().isEmpty());
    }

    // A suffix as long as its column takes, pasted: it is stored whole and the household left
    // without a word; the label names it whole, the look-up name (a sort key) and the "Guest Of"
    // placeholder's last name hold what their columns take.
    void longSuffixStoredWithTheHouseholdsNames_data()
    {
        QTest::addColumn<bool>("byClosing"); // the household left by closing the screen, else by moving on
        QTest::newRow("moving to the next household") << false;
        QTest::newRow("closing the screen") << true;
    }
    void longSuffixStoredWithTheHouseholdsNames()
    {
        QFETCH(bool, byClosing);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"), QString(), false, QStringLiteral("Mr."));
        db.person(db.household(), 0, QStringLiteral("Zed"), QStringLiteral("Young"));
        QString suffix;
        // Repeats the digits 0 to 9 up to 255 characters. In such a text a missing, doubled or
        // shifted piece shows in the comparison, which a run of one character would hide.
        for (int i = 0; suffix.size() < 255; ++i)
            suffix += QString::number(i % 10);
        QGuiApplication::clipboard()->setText(suffix);
        auto screen = openGuests();
        QCOMPARE(screen->currentGroupId(), g);
        auto *box = child<QComboBox>(*screen, QStringLiteral("cboSuffix(0)"))->lineEdit();
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Pasting puts the whole length in at once. The check that follows makes sure the box did
        // not shorten it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), suffix);
        if (byClosing) {
            QVERIFY(screen->close());
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
            QVERIFY(screen->currentGroupId() != g);
        }
        QVERIFY2(db.prompts.texts().isEmpty(), qPrintable(db.prompts.texts().join(QLatin1Char('\n'))));
        QCOMPARE(db.value(QStringLiteral("SELECT GSuffix FROM GuestNames WHERE GroupID = ? AND Type = 0"), {g}).toString(), suffix);
        QVERIFY(db.value(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {g}).toString().contains(suffix));
        // "Stone ", the suffix and ", Adam" make 6 + 255 + 6 = 267 characters. The first 255 are
        // kept, so the stored text ends inside the suffix, after 249 of its digits.
        QCOMPARE(db.value(QStringLiteral("SELECT LookUp FROM GroupIDs WHERE GroupID = ?"), {g}).toString(),
                 (QStringLiteral("Stone ") + suffix + QStringLiteral(", Adam")).left(255));
        // The placeholder's last name holds 50 characters: "Stone " and the first 44 digits of the
        // suffix.
        QCOMPARE(db.value(QStringLiteral("SELECT GLName FROM GuestNames WHERE GroupID = ? AND Type = 1"), {g}).toString(),
                 (QStringLiteral("Stone ") + suffix).left(50));
        // After moving on, the screen is still open. Closing it leaves the second household too,
        // and that must bring up no message either.
        if (!byClosing)
            QVERIFY(screen->close());
        QVERIFY2(db.prompts.texts().isEmpty(), qPrintable(db.prompts.texts().join(QLatin1Char('\n'))));
    }

    // Leaving a household rebuilds its label when the label stored is not the one its people make,
    // and writes nothing when it is and nothing was changed.
    void leavingRewritesOnlyAStaleLabel_data()
    {
        QTest::addColumn<QString>("storedLabel");
        QTest::addColumn<int>("writes");
        QTest::newRow("stale") << QStringLiteral("The Old Name") << 1;
        // The null string means that the stored label is left alone. No write is expected, though
        // the household is left in just the same way as in the other row.
        QTest::newRow("as built") << QString() << 0;
    }
    void leavingRewritesOnlyAStaleLabel()
    {
        QFETCH(QString, storedLabel);
        QFETCH(int, writes);
        GuestsDb db;
        const qint32 a = db.household();
        db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"), QString(), false, QStringLiteral("Mr."));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Zed"), QStringLiteral("Young"));
        // Opens a new screen, which starts on the first household, and leaves that household by
        // Alt+Down without changing anything. The screen is destroyed when the lambda ends.
        const auto leaveFirst = [] {
            auto screen = openGuests();
            householdList(*screen)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        };
        // The first leaving stores the label, which then serves as the expected text, so the test
        // does not have to know how a label is composed.
        leaveFirst(); // the label as the screen builds it
        const QString built = db.value(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {a}).toString();
        QVERIFY(!built.isEmpty());
        if (!storedLabel.isNull())
            db.c.execute(QStringLiteral("UPDATE GroupIDs SET Label = ? WHERE GroupID = ?"), {storedLabel, a});
        db.c.execute(QStringLiteral("CREATE TABLE LabelWrites (GroupID INTEGER)"));
        // Made after the stale label was put in, so that this update is not counted. SQLite fires
        // an UPDATE OF trigger whenever the statement sets the column, even to the value it
        // already has, so a needless rewrite is counted too.
        db.c.execute(QStringLiteral("CREATE TRIGGER LabelWritten AFTER UPDATE OF Label ON GroupIDs "
                                    "BEGIN INSERT INTO LabelWrites VALUES (NEW.GroupID); END"));
        leaveFirst();
        // Counted for the first household only, because the second one may have its own label
        // written when its turn comes.
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM LabelWrites WHERE GroupID = ?"), {a}).toInt(), writes);
        QCOMPARE(db.value(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {a}).toString(), built);
        QVERIFY(db.prompts.texts().isEmpty());
    }

    // A name the screen refuses keeps the focus and stops the switch that its leaving set off.
    void refusedNameStopsSwitch()
    {
        GuestsDb db;
        const qint32 a = db.household();
        db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Bea"), QStringLiteral("Birch"));
        auto screen = openGuests();
        QCOMPARE(screen->currentGroupId(), a);
        auto *first = child<QLineEdit>(*screen, QStringLiteral("txtGName(0)"));
        auto *last = child<QLineEdit>(*screen, QStringLiteral("txtGName(1)"));
        // The focus is in the first name while both names are emptied. The check comes when that
        // box is left, and by then the last name is empty too, so the person would have no name at
        // all.
        first->setFocus();
        first->clear();
        last->clear();

        pickHousehold(*screen, 1); // the user picks the other household
        QCOMPARE(db.prompts.texts().value(0), QStringLiteral("A person must have at least a first name or a last name!"));
        QCOMPARE(screen->currentGroupId(), a);
        // The click had chosen row 1 in the list. The selection has to go back to row 0, or the
        // list would point to one household while the editors hold another.
        QCOMPARE(householdRow(*screen), 0);
        QCOMPARE(QApplication::focusWidget(), first);

        // The same refusal has to hold for each way out: Alt+Down here, then a click on a tab, the
        // tab's Alt key, and closing the screen.
        QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(screen->currentGroupId(), a);
        QCOMPARE(QApplication::focusWidget(), first);
        auto *tabs = child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
        QCOMPARE(tabs->currentIndex(), 0);
        // Alt+O is the key of the tab with index 3, as shown further down, where it gets there
        // once the name is valid.
        QTest::keyClick(first, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), first);
        // The event is sent by hand so that its answer can be read from it: a refused closing
        // leaves the event not accepted.
        QCloseEvent close;
        QApplication::sendEvent(screen.get(), &close);
        QVERIFY(!close.isAccepted());
        QCOMPARE(db.value(QStringLiteral("SELECT GFName FROM GuestNames WHERE GroupID = ? AND Type = 0"), {a}).toString(),
                 QStringLiteral("Adam"));

        // A first name is enough. The last name is still empty, and now the tab and the household
        // can both be changed.
        first->setText(QStringLiteral("Ada"));
        QTest::keyClick(first, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), 3);
        tabs->setCurrentIndex(0);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(screen->currentGroupId(), b);
        QCOMPARE(db.value(QStringLiteral("SELECT GFName FROM GuestNames WHERE GroupID = ? AND Type = 0"), {a}).toString(),
                 QStringLiteral("Ada"));
    }

    // Alt+Up and Alt+Down move one household and stop at either end of the list.
    void keyboardMoves_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
        // At either end the expected row is the starting row: the key must not wrap around to the
        // other end.
        QTest::newRow("up on the first") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("down on the last") << 2 << int(Qt::Key_Down) << 2;
    }
    void keyboardMoves()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        GuestsDb db;
        QList<qint32> groups;
        for (const char *last : {"Alder", "Birch", "Cedar"}) {
            groups << db.household();
            db.person(groups.last(), 0, QStringLiteral("Ann"), QLatin1String(last));
        }
        auto screen = openGuests();
        pickHousehold(*screen, start);
        auto *postal = child<QLineEdit>(*screen, QStringLiteral("txtGAddress(1)"));
        postal->setFocus();
        postal->setText(QStringLiteral("10001"));
        // The household is noted before the key is pressed, because after a move the screen's
        // current household is the next one, while the postal code belongs to the one that was
        // left.
        const qint32 left = screen->currentGroupId();
        QTest::keyClick(postal, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(householdRow(*screen), expected);
        QCOMPARE(screen->currentGroupId(), groups.at(expected));
        // The cursor stays in the same box through the move, so a user can go down the list
        // filling in one field for each household.
        QCOMPARE(QApplication::focusWidget(), postal);
        // The field was saved before the move, or without one.
        QCOMPARE(db.value(QStringLiteral("SELECT PostalCode FROM GroupIDs WHERE GroupID = ?"), {left}).toString(),
                 QStringLiteral("10001"));
        QVERIFY(db.prompts.shown.isEmpty());
    }

    // Tab goes through the household's boxes as they stand on the screen, Anniversary, Home Phone
    // and Category included, then on to the significant other's.
    void tabFollowsTheScreen()
    {
        GuestsDb db;
        const qint32 group = db.household();
        db.person(group, 0, QStringLiteral("Ann"), QStringLiteral("Alder"));
        db.person(group, 1, QStringLiteral("Bob"), QStringLiteral("Alder"));
        auto screen = openGuests();
        // The boxes are given by object name in the order expected. The last two belong to the
        // partner and show where the focus goes after the category.
        const QStringList expected{"cboTitle(0)", "txtGName(0)", "txtGName(1)", "cboSuffix(0)", "txtGName(2)", "dtmBirthday(0)",
                                   "lngAge(0)", "cboGender(0)", "txtPHebrewName", "dtmAnniversary", "txtHPhone", "cboCategory",
                                   "cboTitle(1)", "txtAGName(0)"};
        child<QWidget>(*screen, expected.first())->setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget *focused = QApplication::focusWidget();
            // An editable combo box's line edit holds the focus for its box.
            while (focused && focused->objectName().isEmpty())
                focused = focused->parentWidget();
            visited << (focused ? focused->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    // The handle between the household list and the editors moves by keys: Right and End widen the
    // list, taking the editors' room (they scroll then), Left and Home narrow it, never below what
    // the list needs. Until then the editors keep their whole width.
    void listWidthByKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("change"); // of the list's width: 1 wider, -1 narrower
        QTest::addColumn<bool>("editorsScroll");
        // A single step of Right is taken without the editors having to scroll. End moves the
        // handle as far as it goes, and then they do.
        QTest::newRow("Right") << QList<int>{Qt::Key_Right} << 1 << false;
        QTest::newRow("End") << QList<int>{Qt::Key_End} << 1 << true;
        QTest::newRow("Left") << QList<int>{Qt::Key_Left} << -1 << false;
        QTest::newRow("Home") << QList<int>{Qt::Key_Home} << -1 << false;
        // After End the list is at its widest. Home has to bring it back past the width it opened
        // with, hence the -1, and give the editors their full room again.
        QTest::newRow("End, then Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << -1 << false;
    }
    void listWidthByKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, change);
        QFETCH(bool, editorsScroll);
        GuestsDb db;
        db.person(db.household(), 0, QStringLiteral("Ann"), QStringLiteral("Alder"));
        auto screen = openGuests();
        auto *list = child<QListView>(*screen, QStringLiteral("lstPGuests"));
        QScrollArea *editors = nullptr; // the editors' room beside the list
        // The screen may hold several scroll areas. The right one is recognised by what it
        // contains: the group box of the household.
        for (QScrollArea *area : screen->findChildren<QScrollArea *>()) {
            if (area->widget() && area->widget()->isAncestorOf(child<QWidget>(*screen, QStringLiteral("szrHousehold"))))
                editors = area;
        }
        QVERIFY(editors);
        QCoreApplication::processEvents();
        // A scroll bar whose maximum is 0 has nowhere to go, so the editors fit in full before the
        // handle is moved.
        QCOMPARE(editors->horizontalScrollBar()->maximum(), 0);
        const int before = list->width();
        list->setFocus();
        // Tab from the list has to reach the splitter's handle. It is checked by class name, which
        // also accepts a class derived from QSplitterHandle.
        QTest::keyClick(list, Qt::Key_Tab);
        QWidget *handle = QApplication::focusWidget();
        QVERIFY(handle && handle->inherits("QSplitterHandle"));
        for (int key : keys)
            QTest::keyClick(handle, Qt::Key(key));
        QCoreApplication::processEvents();
        QVERIFY2(change > 0 ? list->width() > before : list->width() < before, qPrintable(QStringLiteral("%1 px, then %2").arg(before).arg(list->width())));
        // The lower limit is the minimum size hint of the panel around the list, so narrowing must
        // not cut into what that panel needs for its contents.
        QVERIFY(list->width() >= list->parentWidget()->minimumSizeHint().width());
        QCOMPARE(editors->horizontalScrollBar()->maximum() > 0, editorsScroll);
    }

    // With no household to show, Tab and the mouse pass the handle by, as they pass the list.
    void handleFollowsTheList_data()
    {
        QTest::addColumn<bool>("households");
        QTest::newRow("no household") << false;
        QTest::newRow("a household") << true;
    }
    void handleFollowsTheList()
    {
        QFETCH(bool, households);
        GuestsDb db;
        if (households)
            db.person(db.household(), 0, QStringLiteral("Ann"), QStringLiteral("Alder"));
        auto screen = openGuests();
        auto *list = child<QListView>(*screen, QStringLiteral("lstPGuests"));
        auto *split = screen->findChild<QSplitter *>();
        QVERIFY(split && split->count() == 2);
        // QSplitter has a handle for each widget, and the one at index 0 is always hidden. The
        // visible one between two widgets is therefore at index 1.
        QSplitterHandle *handle = split->handle(1); // the one between the list and the editors
        QCOMPARE(list->isEnabled(), households);
        QCOMPARE(handle->isEnabled(), households);
    }

    // A category holding quotes filters like any other.
    void categoryWithQuotes()
    {
        GuestsDb db;
        // The name holds an apostrophe and double quotes, so wrapping it in either kind of quotes
        // inside an SQL text would end the text too early.
        const QString odd = QStringLiteral("Mom's \"book\" club");
        const qint32 a = db.household(odd);
        db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        const qint32 b = db.household(QStringLiteral("Work"));
        db.person(b, 0, QStringLiteral("Bea"), QStringLiteral("Birch"));
        auto screen = openGuests();
        QCOMPARE(listTexts(*screen).size(), 2);
        QVERIFY(child<QComboBox>(*screen, QStringLiteral("cboCategory"))->isEnabled());
        choosePicker(*screen, odd);
        QCOMPARE(listTexts(*screen), QStringList{QStringLiteral("Alder, Adam")});
        QVERIFY(db.prompts.shown.isEmpty());
        // While the list is filtered by a category, the household's own category box is locked. It
        // was enabled under "All" a few lines above.
        QVERIFY(!child<QComboBox>(*screen, QStringLiteral("cboCategory"))->isEnabled());
        choosePicker(*screen, QStringLiteral("All"));
        QCOMPARE(listTexts(*screen).size(), 2);
    }

    // A category no household uses leaves nothing to edit; "All" gives every editor back.
    void unusedCategoryEmptiesEditors()
    {
        GuestsDb db;
        const qint32 g = db.household(QStringLiteral("Work"));
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        auto screen = openGuests();
        // The category box is left out of this list, because under any filter it is disabled
        // anyway. It is checked by itself once "All" is back.
        const QList<QWidget *> editors{child<QWidget>(*screen, QStringLiteral("txtGName(0)")),
                                       child<QWidget>(*screen, QStringLiteral("szrSignificantOther")),
                                       child<QWidget>(*screen, QStringLiteral("tabGuestInfo")),
                                       child<QWidget>(*screen, QStringLiteral("chkOutOfTown")),
                                       child<QWidget>(*screen, QStringLiteral("lstPGuests"))};
        choosePicker(*screen, QStringLiteral("Mom's Side")); // offered by the pick list, used by nobody
        QVERIFY(listTexts(*screen).isEmpty());
        // The boxes have to be emptied as well as disabled, or the last household's name would
        // stay on show beside an empty list.
        QVERIFY(child<QLineEdit>(*screen, QStringLiteral("txtGName(0)"))->text().isEmpty());
        for (QWidget *w : editors)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!screen->toolEnabled(QStringLiteral("btnDelete")));
        choosePicker(*screen, QStringLiteral("All"));
        for (QWidget *w : editors)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(child<QWidget>(*screen, QStringLiteral("cboCategory"))->isEnabled());
        QCOMPARE(screen->currentGroupId(), g);
        QVERIFY(screen->toolEnabled(QStringLiteral("btnDelete")));
    }

    // The children grid: add, refuse a nameless child, edit, store a birthday, delete.
    void childrenGrid()
    {
        GuestsDb db;
        const qint32 g = db.household();
        // The blanks around the head's last name are there for the new child, who takes the name
        // over and is expected to have plain "Stone".
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral(" Stone "));
        auto screen = openGuests();
        auto *tabs = child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"));
        tabs->setCurrentIndex(1);
        ChildrenModel &kids = screen->children();
        QCOMPARE(kids.rowCount(), 0);

        linkClick(*screen, QStringLiteral("lblAdd(0)"));
        QCOMPARE(kids.rowCount(), 1);
        const qint32 guestId = kids.child(0).GuestID;
        // A new child is stored as soon as it is added: the head's last name, Type 2, no
        // placeholder, and the household's own id.
        QCOMPARE(db.value(QStringLiteral("SELECT GLName || '|' || Type || '|' || GuestOf || '|' || GroupID FROM GuestNames "
                                         "WHERE GuestID = ?"), {guestId}).toString(),
                 QStringLiteral("Stone|2|0|%1").arg(g));
        QVERIFY(screen->formalNamesDirty() && screen->casualNamesDirty());

        // Builds the index anew at each call, from the row and the column's key. An index kept
        // over an added or deleted row would no longer be valid.
        const auto cell = [&](int row, const char *key) { return kids.index(row, ChildrenModel::column(QLatin1String(key))); };
        // The child has a last name only so far. Blanking it would leave no name, so setData
        // refuses and returns false.
        QVERIFY(kids.setData(cell(0, "LastName"), QStringLiteral(" ")) == false);
        QCOMPARE(db.prompts.texts().value(0), QStringLiteral("A child must have a first name or a last name."));
        QVERIFY(kids.setData(cell(0, "FirstName"), QStringLiteral(" Seth ")));
        // Allowed now because the first name was given just before. In the other order the refusal
        // above would come again.
        QVERIFY(kids.setData(cell(0, "LastName"), QString()));
        QVERIFY(kids.setData(cell(0, "Gender"), QStringLiteral("M")));
        QVERIFY(kids.setData(cell(0, "HebrewName"), QStringLiteral("Shet")));
        QVERIFY(kids.setData(cell(0, "Birthday"), QDate(2010, 6, 1)));
        QCOMPARE(kids.data(cell(0, "Age")).toInt(), 16);
        // The age is worked out from the birthday, so its cell must not offer an editor.
        QVERIFY(!(kids.flags(cell(0, "Age")) & Qt::ItemIsEditable));
        const Recordset row = db.c.query(QStringLiteral("SELECT GFName, GLName, Gender, HebrewName, Birthday FROM GuestNames "
                                                        "WHERE GuestID = ?"), {guestId});
        QCOMPARE(row.rows().value(0), (QVariantList{"Seth", "", "M", "Shet", "2010-06-01 00:00:00"}));
        // An empty value clears the birthday to Null, not to an empty text, and the age goes empty
        // with it.
        QVERIFY(kids.setData(cell(0, "Birthday"), QVariant()));
        QVERIFY(db.value(QStringLiteral("SELECT Birthday FROM GuestNames WHERE GuestID = ?"), {guestId}).isNull());
        QVERIFY(kids.data(cell(0, "Age")).isNull());

        // The second child can be added because the first has a name, "Seth"; addTwiceWithoutName
        // covers the case where it has none.
        linkClick(*screen, QStringLiteral("lblAdd(0)"));
        QCOMPARE(kids.rowCount(), 2);
        auto *grid = child<QTableView>(*screen, QStringLiteral("vsfChildren"));
        auto *remove = child<QLabel>(*screen, QStringLiteral("lblDelete(0)"));
        // Deletes from the top each time: of two rows one is left, then none. The current cell is
        // set again before each deletion, as the row it stood on is gone.
        for (int n = 2; n > 0; --n) {
            grid->setCurrentIndex(cell(0, "Title"));
            linkClick(*screen, QStringLiteral("lblDelete(0)"));
            QCOMPARE(kids.rowCount(), n - 1);
        }
        // With no child left there is nothing to delete, so the link is disabled until another
        // child is added.
        QVERIFY(!remove->isEnabled());
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames WHERE Type = 2")), 0);
        linkClick(*screen, QStringLiteral("lblAdd(0)"));
        QVERIFY(remove->isEnabled());
    }

    // A cell being typed in is stored when the user leaves it for the household list or closes the
    // screen, and the child's household gets its names in the family-and-friends list rebuilt.
    void childCellStoredWhenLeft_data()
    {
        QTest::addColumn<bool>("closeScreen");
        QTest::newRow("another household chosen") << false;
        QTest::newRow("screen closed") << true;
    }
    void childCellStoredWhenLeft()
    {
        QFETCH(bool, closeScreen);
        GuestsDb db;
        const qint32 a = db.household();
        db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        const qint32 kid = db.person(a, 2, QStringLiteral("Kid"), QStringLiteral("Alder"));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Bea"), QStringLiteral("Birch"));
        auto screen = openGuests();
        child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"))->setCurrentIndex(1);
        auto *grid = child<QTableView>(*screen, QStringLiteral("vsfChildren"));
        const QModelIndex cell = screen->children().index(0, ChildrenModel::column(QStringLiteral("FirstName")));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // Opening a cell for editing creates a line edit inside the grid and gives it the focus.
        // That it lies within the grid is checked, so that the text cannot go into some other box.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && grid->isAncestorOf(editor));
        editor->setText(QStringLiteral(" Seth "));
        if (closeScreen) {
            // Closing has to store the text of the cell that is still open before the screen goes.
            QVERIFY(screen->close());
        } else {
            // Gives the list the focus as a mouse click would, so the cell's editor loses it
            // before the other household is picked.
            householdList(*screen)->setFocus(Qt::MouseFocusReason);
            pickHousehold(*screen, 1);
            QCOMPARE(screen->currentGroupId(), b);
        }
        QCOMPARE(db.value(QStringLiteral("SELECT GFName FROM GuestNames WHERE GuestID = ?"), {kid}).toString(),
                 QStringLiteral("Seth"));
        // The household had no row in this list before, so finding one shows that leaving it after
        // the edit brought its names up to date.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = 2 AND GroupID = ?"), {a}), 1);
    }

    void listInTheLanguagesOrder_data()
    {
        // The rows come from a shared helper, which is told the name of the column for the sorted
        // names. The test reads that column and the locale.
        addLanguageOrderRows("lastNames");
    }
    // Households are listed as the user's language sorts their names, whatever order they came in.
    void listInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        const DefaultLocale language(locale);
        GuestsDb db;
        QStringList expected;
        // The households are stored in reverse, so a list that just kept the order of storing
        // would fail.
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            db.person(db.household(), 0, QStringLiteral("Ann"), *name);
        for (const QString &name : std::as_const(lastNames))
            expected << name + QStringLiteral(", Ann");
        auto screen = openGuests();
        QCOMPARE(listTexts(*screen), expected);
    }

    void listPutsALastNameBeforeALongerOne_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("entries"); // in the order listed
        for (const char *locale : {"en_US", "de_DE", "he_IL"}) {
            // The first names are chosen to work against the rule. If the entries were compared as
            // whole texts with hyphen and comma ignored, "Wood Ward Abe" would come before "Wood
            // Zoe", because W comes before Z.
            QTest::addRow("%s, hyphen", locale) << locale << QStringList{"Wood, Zoe", "Wood-Ward, Abe"};
            QTest::addRow("%s, blank", locale) << locale << QStringList{"Alexander, Zoe", "Alexander Ford, Abe"};
            QTest::addRow("%s, Hebrew", locale) << locale << QStringList{QString::fromUtf8("כהן, תמר"), QString::fromUtf8("כהן-לוי, אבי")};
        }
    }
    // The people of a last name before those of a longer one that starts with it, as every list by
    // last name has them.
    void listPutsALastNameBeforeALongerOne()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, entries);
        const DefaultLocale language(locale);
        GuestsDb db;
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
            // Takes an entry apart into last name and first name: "Wood-Ward, Abe" gives
            // "Wood-Ward" and "Abe". The same text thus serves as input and as expected result.
            const QStringList part = entry->split(QStringLiteral(", "));
            db.person(db.household(), 0, part.at(1), part.at(0));
        }
        auto screen = openGuests();
        QCOMPARE(listTexts(*screen), entries);
    }

    // A Hebrew household's entry is laid out right to left in the left-to-right list: the last name
    // that starts it at its right end, the partner's name that ends it at its left.
    void hebrewEntryShownRightToLeft()
    {
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QString::fromUtf8("בתיה"), QString::fromUtf8("ברגר"));
        // The partner has the head's last name, so only the first name goes into the entry, and
        // that name ends it.
        db.person(g, 1, QString::fromUtf8("אורח"), QString::fromUtf8("ברגר"));
        auto screen = openGuests();
        const QString entry = QString::fromUtf8("ברגר, בתיה and אורח");
        QCOMPARE(listTexts(*screen), QStringList{entry});
        QListView *list = householdList(*screen);
        QList<DrawnTexts::Text> runs;
        // The entry may be drawn in several pieces, since the Latin "and" runs the other way. Only
        // pieces that belong to the entry and are not blank are kept.
        for (const DrawnTexts::Text &drawn : DrawnTexts::of(*list->viewport()))
            if (entry.contains(drawn.text) && !drawn.text.trimmed().isEmpty())
                runs << drawn;
        QVERIFY(!runs.isEmpty());
        // Sorted by the left edge, the last piece is the rightmost on the screen. It has to hold
        // the family name, and the first piece the partner's.
        std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.box.left() < b.box.left(); });
        QVERIFY2(runs.last().text.contains(QString::fromUtf8("ברגר")), qPrintable(runs.last().text));
        QVERIFY2(runs.first().text.contains(QString::fromUtf8("אורח")), qPrintable(runs.first().text));
    }

    // The household's category shows from its first letter in its box, in the user's locale, also
    // where the box is narrower than the category.
    void categoryShownFromItsStart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("American") << "en_US";
        QTest::newRow("Hebrew") << "he_IL";
    }
    void categoryShownFromItsStart()
    {
        QFETCH(QString, locale);
        // A QLocale made without arguments is a copy of the current default, so this keeps the
        // setting to go back to.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        GuestsDb db;
        db.person(db.household(QStringLiteral("Children's Friends")), 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        auto screen = openGuests();
        QCoreApplication::processEvents();
        auto *box = child<QComboBox>(*screen, QStringLiteral("cboCategory"));
        // Put back before the checks, since a failed check returns from the function at once and
        // would leave the locale changed for the tests that follow.
        QLocale::setDefault(previous);
        QCOMPARE(box->currentText(), QStringLiteral("Children's Friends"));
        QList<DrawnTexts::Text> shown;
        // Only a piece that holds the whole category counts, so the left edge measured below is
        // that of its first letter.
        for (const DrawnTexts::Text &text : DrawnTexts::of(*box->lineEdit()))
            if (text.text == box->currentText())
                shown << text;
        QVERIFY(!shown.isEmpty());
        for (const DrawnTexts::Text &text : shown)
            QVERIFY2(text.box.left() >= 0,
                     qPrintable(QStringLiteral("%1..%2 of %3").arg(text.box.left()).arg(text.box.right()).arg(box->lineEdit()->width())));
    }

    // Each editable box completes by the screen's own type-ahead only (no completer of Qt's left on
    // its editor), and its list drops down by F4 with every item in it.
    void editableBoxesDropDownTheirList_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("listed");
        QTest::newRow("title") << "cboTitle(0)" << "Mrs.";
        QTest::newRow("partner's suffix") << "cboSuffix(1)" << "Jr.";
        QTest::newRow("category") << "cboCategory" << "Work";
        QTest::newRow("city") << "cboCity" << "Springfield";
        QTest::newRow("state") << "cboState" << "IL";
    }
    void editableBoxesDropDownTheirList()
    {
        QFETCH(QString, box);
        QFETCH(QString, listed);
        GuestsDb db;
        const qint32 group = db.household(QStringLiteral("Work"));
        db.person(group, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        // The cities and states offered come from the households stored, so both need a value here
        // before the screen opens.
        db.c.execute(QStringLiteral("UPDATE GroupIDs SET City = 'Springfield', State = 'IL' WHERE GroupID = ?"), {group});
        auto screen = openGuests();
        auto *combo = child<QComboBox>(*screen, box);
        QVERIFY(combo->isEditable());
        // Qt gives an editable combo box a completer of its own by default. It would fill in text
        // beside the screen's type-ahead, so it has to have been removed.
        QVERIFY(!combo->lineEdit()->completer());
        combo->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        // The list may take a moment to appear, so the check is repeated until it is visible or
        // the time is up.
        QTRY_VERIFY(combo->view()->isVisible());
        const QAbstractItemModel *shown = combo->view()->model();
        // Counted under the view's root index, which is where the list's rows hang. Equal numbers
        // show that the opened list has not been narrowed to the matches of the text in the box.
        QCOMPARE(shown->rowCount(combo->view()->rootIndex()), combo->count());
        QVERIFY(!shown->match(shown->index(0, 0, combo->view()->rootIndex()), Qt::DisplayRole, listed, 1, Qt::MatchExactly).isEmpty());
        QCOMPARE(combo->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // The list is a window of its own and is closed before the screen goes.
        combo->hidePopup();
    }

    // A Hebrew street in the multi-line street box is laid out flush right, as in the one-line
    // boxes; a Latin one stays flush left.
    void streetLinesInTheirOwnDirection_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Hebrew") << QString::fromUtf8("רחוב הרצל 12\nדירה 3") << true;
        QTest::newRow("Latin") << QStringLiteral("12 Oak Lane\nFlat 3") << false;
    }
    void streetLinesInTheirOwnDirection()
    {
        QFETCH(QString, street);
        QFETCH(bool, rightToLeft);
        GuestsDb db;
        db.person(db.household(), 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        auto screen = openGuests();
        auto *box = child<QPlainTextEdit>(*screen, QStringLiteral("txtGAddress(0)"));
        box->setFocus();
        box->selectAll();
        // Inserted at the cursor over the selected text, as typing or pasting would do it, and not
        // set from outside as a new document.
        box->insertPlainText(street);
        QCoreApplication::processEvents();
        const QList<DrawnTexts::Text> drawn = DrawnTexts::of(*box->viewport());
        QVERIFY(!drawn.isEmpty());
        const int width = box->viewport()->width();
        QMap<qreal, QPair<qreal, qreal>> lines; // each line's baseline: its leftmost and rightmost ends
        for (const DrawnTexts::Text &text : drawn) {
            if (text.text.trimmed().isEmpty())
                continue;
            // Pieces on the same baseline belong to one line. Each further piece widens that
            // line's span, so a line drawn as words and digits apart is still measured from its
            // first to its last end.
            auto line = lines.find(text.baseline.y());
            if (line == lines.end())
                lines.insert(text.baseline.y(), {text.box.left(), text.box.right()});
            else
                *line = {std::min(line->first, text.box.left()), std::max(line->second, text.box.right())};
        }
        // Both streets have two lines. A count of more than two would mean that a line was
        // wrapped, and its parts would not tell where the whole line sits.
        QCOMPARE(lines.size(), 2);
        for (const auto &[left, right] : std::as_const(lines)) {
            // A line counts as flush when it comes within 12 pixels of the edge. In a box 300
            // pixels wide it has to end beyond 288 for the right side, or start before 12 for the
            // left. The check asks for one side and not the other, so a line that fills the whole
            // width passes for neither.
            const bool flushRight = right > width - 12;
            const bool flushLeft = left < 12;
            QVERIFY2(rightToLeft ? flushRight && !flushLeft : flushLeft && !flushRight,
                     qPrintable(QStringLiteral("%1..%2 of %3").arg(left).arg(right).arg(width)));
        }
    }

    void boxesHoldTheirColumn_data()
    {
        QTest::addColumn<QString>("box"); // a box of the screen, or "cell:" + a column of the children grid
        QTest::addColumn<int>("type");    // whose value it is: 0 head, 1 partner, 2 child
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        // The widths are in characters, and each row names the box, the person whose value it
        // holds, the column and how much that column takes.
        QTest::newRow("head's Hebrew name") << "txtPHebrewName" << 0 << "HebrewName" << 255;
        QTest::newRow("partner's Hebrew name") << "txtSOHebrewName" << 1 << "HebrewName" << 255;
        QTest::newRow("child's Hebrew name") << "cell:HebrewName" << 2 << "HebrewName" << 255;
        QTest::newRow("child's first name") << "cell:FirstName" << 2 << "GFName" << 50;
        QTest::newRow("child's last name") << "cell:LastName" << 2 << "GLName" << 50;
        QTest::newRow("child's title") << "cell:Title" << 2 << "GTitle" << 255;
    }
    // Typing more than a column holds: the box stops at the column's width and what it holds is
    // saved without a message.
    void boxesHoldTheirColumn()
    {
        QFETCH(QString, box);
        QFETCH(int, type);
        QFETCH(QString, column);
        QFETCH(int, width);
        GuestsDb db;
        const qint32 g = db.household();
        // The ids stand in the order of Type, so the row's type can be used as the index of the
        // person to query.
        const qint32 people[] = {db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone")),
                                 db.person(g, 1, QStringLiteral("Eve"), QStringLiteral("Stone")),
                                 db.person(g, 2, QStringLiteral("Kid"), QStringLiteral("Stone"))};
        auto screen = openGuests();
        // 20 characters more than fit: 275 keys for a column of 255, and 70 for one of 50.
        const QString typed(width + 20, QLatin1Char('k'));
        if (box.startsWith(QLatin1String("cell:"))) {
            child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"))->setCurrentIndex(1);
            auto *grid = child<QTableView>(*screen, QStringLiteral("vsfChildren"));
            // Without the five characters of "cell:" the rest is the key of the grid's column, so
            // "cell:FirstName" gives "FirstName".
            const QModelIndex cell = screen->children().index(0, ChildrenModel::column(box.mid(5)));
            grid->setFocus();
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor && grid->isAncestorOf(editor));
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QCOMPARE(editor->text().size(), width);
            // Closes the screen with the cell still open, so what the editor holds has to be
            // stored on the way out.
            QVERIFY(screen->close());
        } else {
            auto *editor = child<QLineEdit>(*screen, box);
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QCOMPARE(editor->text().size(), width);
            leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
        }
        // The stored text has the full width, so nothing more was cut off on the way to the
        // database.
        QCOMPARE(db.value(QStringLiteral("SELECT %1 FROM GuestNames WHERE GuestID = ?").arg(column), {people[type]}).toString(),
                 QString(width, QLatin1Char('k')));
        QVERIFY2(db.prompts.shown.isEmpty(), qPrintable(db.prompts.texts().join(QLatin1Char('\n'))));
    }

    // A second child cannot be added while the last one has no name at all.
    void addTwiceWithoutName()
    {
        GuestsDb db;
        const qint32 g = db.household();
        // The head has no last name. A new child takes its last name from the head, so this one
        // starts without any name, which is the state the refusal is about.
        db.person(g, 0, QStringLiteral("Adam"), QString());
        auto screen = openGuests();
        child<QTabWidget>(*screen, QStringLiteral("tabGuestInfo"))->setCurrentIndex(1);
        linkClick(*screen, QStringLiteral("lblAdd(0)"));
        QVERIFY(db.prompts.shown.isEmpty());
        // The second click meets the nameless child. It adds no row, and the one message appears.
        linkClick(*screen, QStringLiteral("lblAdd(0)"));
        QCOMPARE(db.prompts.texts(),
                 QStringList{QStringLiteral("You must enter at least a child's first name or last name before you can add another child.")});
        QCOMPARE(screen->children().rowCount(), 1);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames WHERE Type = 2")), 1);
    }

    // Deleting asks first; it removes the household with everything hanging on it; the last one
    // leaves an empty screen that still works.
    void deleteHouseholds()
    {
        GuestsDb db;
        const qint32 a = db.household();
        const qint32 headA = db.person(a, 0, QStringLiteral("Adam"), QStringLiteral("Alder"));
        // The child, the party and the invitation are there to be cleared away with the household,
        // since each would otherwise point to something that no longer exists.
        db.person(a, 2, QStringLiteral("Kid"), QStringLiteral("Alder"));
        const qint32 b = db.household();
        db.person(b, 0, QStringLiteral("Bea"), QStringLiteral("Birch"));
        db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (13, 'Picnic')"));
        const qint64 party = db.c.lastInsertId();
        db.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {party, a});
        db.c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, -1)"), {party, headA});
        auto screen = openGuests();

        // The answer is laid down before the deletion is called, because the question is asked and
        // answered within that call.
        db.prompts.answers = {Prompts::Answer::No};
        screen->callMember(ScreenMember::Delete);
        QCOMPARE(db.prompts.texts().value(0),
                 QStringLiteral("Are you sure that you want to remove Adam Alder from the list of Family and Friends?  "
                                "All information about Adam Alder will be removed including any significant other or children."));
        // After No, both households are still there, and the same deletion is then repeated with
        // Yes.
        QCOMPARE(householdCount(*screen), 2);

        db.prompts.answers = {Prompts::Answer::Yes};
        screen->callMember(ScreenMember::Delete);
        QCOMPARE(listTexts(*screen), QStringList{QStringLiteral("Birch, Bea")});
        // With the first household gone, the one that remains is loaded, so the screen does not
        // stay on an id that no longer exists.
        QCOMPARE(screen->currentGroupId(), b);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames WHERE GroupID = ?"), {a}), 0);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM Invitees")), 0);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM PartyDetails WHERE PartyID = ?"), {party}), 0);

        db.prompts.answers = {Prompts::Answer::Yes};
        screen->callMember(ScreenMember::Delete);
        QCOMPARE(householdCount(*screen), 0);
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GroupIDs")), 0);
        QVERIFY(!child<QWidget>(*screen, QStringLiteral("txtGName(0)"))->isEnabled());
        QVERIFY(child<QLineEdit>(*screen, QStringLiteral("txtGName(0)"))->text().isEmpty());
        QVERIFY(!screen->toolEnabled(QStringLiteral("btnDelete")));
        // The e-mail tool stays enabled here. This differs from a screen opened on an empty
        // database, where firstHouseholdEnablesEditors finds it disabled.
        QVERIFY(screen->toolEnabled(QStringLiteral("btnEMail")));
        // 0 stands for no current household.
        QCOMPARE(screen->currentGroupId(), 0);

        // Still usable: a household can be added again.
        addThroughDialog(*screen, [](frmAddGuest &d) {
            child<QComboBox>(d, QStringLiteral("cboGLName"))->setEditText(QStringLiteral("Cedar"));
        });
        // A household with a last name only is listed with the comma and without a blank after it.
        QCOMPARE(listTexts(*screen), QStringList{QStringLiteral("Cedar,")});
        QVERIFY(child<QWidget>(*screen, QStringLiteral("txtGName(0)"))->isEnabled());
        QVERIFY(screen->toolEnabled(QStringLiteral("btnDelete")));
    }

    // Blanking both names of a real partner who is invited to a party asks first.
    void partnerRemovalAsks_data()
    {
        QTest::addColumn<bool>("invited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("guestOf");
        // The answer No is laid down here too. It must not be used, as a partner who is invited
        // nowhere is removed without a question.
        QTest::newRow("not invited") << false << int(Prompts::Answer::No) << 0 << -1;
        QTest::newRow("invited, yes") << true << int(Prompts::Answer::Yes) << 1 << -1;
        // After No the partner stays a real person, so GuestOf remains 0.
        QTest::newRow("invited, no") << true << int(Prompts::Answer::No) << 1 << 0;
    }
    void partnerRemovalAsks()
    {
        QFETCH(bool, invited);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(int, guestOf);
        GuestsDb db;
        const qint32 g = db.household();
        db.person(g, 0, QStringLiteral("Adam"), QStringLiteral("Stone"));
        const qint32 eve = db.person(g, 1, QStringLiteral("Eve"), QStringLiteral("Stone"));
        if (invited) {
            db.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (13, 'Picnic')"));
            // The party's id is read from lastInsertId before this insert runs, so it is still
            // that of the party and not of the new invitation.
            db.c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, 0)"),
                         {db.c.lastInsertId(), eve});
        }
        auto screen = openGuests();
        db.prompts.answers = {Prompts::Answer(answer)};
        auto *first = child<QLineEdit>(*screen, QStringLiteral("txtAGName(0)"));
        auto *last = child<QLineEdit>(*screen, QStringLiteral("txtAGName(1)"));
        // The last name is emptied without the focus, and the first name with it. Leaving the
        // first name then finds both empty and so treats the partner as removed.
        last->clear();
        first->setFocus();
        first->clear();
        leaveTo(child<QWidget>(*screen, QStringLiteral("txtHPhone")));
        QCOMPARE(db.prompts.shown.size(), questions);
        QCOMPARE(db.value(QStringLiteral("SELECT GuestOf FROM GuestNames WHERE GroupID = ? AND Type = 1"), {g}).toInt(), guestOf);
        // The row itself remains in each case. A removed partner is turned into the placeholder
        // and not deleted, so the household has one Type 1 row before and after.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames WHERE GroupID = ? AND Type = 1"), {g}), 1);
        // Any value but 0 means a placeholder, which the entry does not show. After No the name
        // Eve is back in the entry.
        QCOMPARE(listTexts(*screen), QStringList{guestOf ? QStringLiteral("Stone, Adam") : QStringLiteral("Stone, Adam and Eve")});
    }

    // The user's own family is made the first time it is shown, and only then.
    void myFamilyCreatedOnce()
    {
        GuestsDb db;
        const qint32 other = db.household();
        db.person(other, 0, QStringLiteral("Zed"), QStringLiteral("Young"));
        // The first round creates the family and the second has to find it. The counts after the
        // loop would be 2 if it were made again.
        for (int open = 0; open < 2; ++open) {
            auto screen = openGuests(true);
            QCOMPARE(householdCount(*screen), 1);
            QVERIFY(screen->currentGroupId() != other);
            QVERIFY(child<QWidget>(*screen, QStringLiteral("txtGName(0)"))->isEnabled());
            // isHidden tells whether the widget itself was hidden. A widget that is merely on a
            // tab not showing would be invisible too, so isVisible would prove less.
            QVERIFY(child<QWidget>(*screen, QStringLiteral("chkOutOfTown"))->isHidden());
            // Nothing is left of the household list but the one household in the editors.
            int hiddenCaptions = 0;
            for (const QLabel *label : screen->findChildren<QLabel *>()) {
                // The two captions are found by their text. The sum has to be 2, so a caption that
                // is missing or reworded fails the test as well as one still on show.
                if (label->text() == QLatin1String("Show by Category:") || label->text() == QLatin1String("Family and Friends:"))
                    hiddenCaptions += label->isHidden() ? 1 : 0;
            }
            QCOMPARE(hiddenCaptions, 2);
            QVERIFY(child<QWidget>(*screen, QStringLiteral("lstPGuests"))->isHidden());
            screen->close();
        }
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE MyFamily = -1")), 1);
        // Joined to the household so that only a head of the user's own family counts; the other
        // household has a head as well.
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM GuestNames n JOIN GroupIDs g ON g.GroupID = n.GroupID "
                                         "WHERE g.MyFamily = -1 AND n.Type = 0")), 1);
        // The family and friends list does not show it.
        auto screen = openGuests();
        QCOMPARE(listTexts(*screen), QStringList{QStringLiteral("Young, Zed")});
    }
};

// The class is defined in this source file, so a test runner gets its object through this
// function. The object has no parent, and deleting it is up to the caller.
QObject *createGuestsScreenTest() { return new GuestsScreenTest; }


#include "tst_frmguests.moc"
