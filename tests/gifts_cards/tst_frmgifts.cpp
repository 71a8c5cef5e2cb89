// The gifts received screen through its controls: the three states, the households by their primary
// invitee, the fields saved when left, the money amount that marks a gift received, and the items
// grid found by its own key.

#include "giftsfixture.h"
#include "platform/numbervalidator.h"
#include "support/localetyping.h"

#include "gifts_cards/model/giftsgridmodels.h"
#include "gifts_cards/giftsgrids.h"
#include "widgets/dateeditors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// One event tracking gifts with two households: Smith Jr. (John and his wife, John the primary
// invitee) and Smithers (John alone); a third household is invited without a primary invitee.
struct GiftsScreenDb : GiftsDb
{
    // Key of the event's row in Parties.
    qint32 event = 0;
    // Keys of the households themselves, which do not depend on an event.
    qint32 junior = 0, senior = 0, unlisted = 0;
    // PartyGroupID of each listed household at this event. The gift fields and items hang on this
    // key, so the tests' SQL uses it and not the household's own.
    qint64 juniorRow = 0, seniorRow = 0;

    // Invites the people household by household; the last argument of invite marks the primary
    // invitee. Ada Adler is invited without it, so her household must stay out of the list
    // although her name would sort first.
    GiftsScreenDb()
    {
        event = giftsEvent(QStringLiteral("Bar Mitzvah"));
        junior = household();
        const qint32 john = person(junior, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("Jr."));
        const qint32 jane = person(junior, 1, QStringLiteral("Mrs."), QStringLiteral("Jane"), QStringLiteral("Smith"));
        invite(event, john, true);
        invite(event, jane);
        senior = household();
        invite(event, person(senior, 0, QStringLiteral("Mr."), QStringLiteral("John"), QStringLiteral("Smithers")), true);
        unlisted = household();
        invite(event, person(unlisted, 0, QString(), QStringLiteral("Ada"), QStringLiteral("Adler")));
        // Looked up after the invitations, since these rows tie a household to the event.
        juniorRow = partyGroup(event, junior);
        seniorRow = partyGroup(event, senior);
    }

    static QListWidget *list(frmGifts &screen) { return eventsControl<QListWidget>(screen, QStringLiteral("lstInvitees")); }
    static QCheckBox *received(frmGifts &screen) { return eventsControl<QCheckBox>(screen, QStringLiteral("chkGifts(0)")); }
    static QLineEdit *money(frmGifts &screen) { return eventsControl<QLineEdit>(screen, QStringLiteral("cncMonetaryGift")); }
    // Index 0 is the date the gift was received, stored in GDateReceived; index 1 is the date of
    // the thank-you, stored in GDateThankYou.
    static DateField *date(frmGifts &screen, int i) { return eventsControl<DateField>(screen, QStringLiteral("dtmGifts(%1)").arg(i)); }
    // Index 0 adds an item and index 1 deletes the current one.
    static QPushButton *button(frmGifts &screen, int i) { return eventsControl<QPushButton>(screen, QStringLiteral("cmdButton(%1)").arg(i)); }

    // Selects by the full text, as the names of the two households begin alike. It sets the
    // current item without a click, so the focus stays where it was.
    static void chooseHousehold(frmGifts &screen, const QString &text)
    {
        const QList<QListWidgetItem *> found = list(screen)->findItems(text, Qt::MatchExactly);
        // A QVERIFY here would return from this helper alone and let the test go on with the wrong
        // household, so the run is stopped instead.
        if (found.isEmpty())
            qFatal("No household %s", qPrintable(text));
        list(screen)->setCurrentItem(found.first());
    }
};

// Moves the focus into the editor, types the text and leaves with Tab.
void typeAndLeave(QWidget *editor, const QString &text)
{
    editor->setFocus();
    QApplication::processEvents();
    // Text is typed into line edits only. Another kind of editor gets the focus and the Tab, and
    // its text argument is ignored.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->selectAll();
        // An empty string would send no key and leave the old text, so the selection is deleted.
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, text);
    }
    // Leaving the field is what makes the screen check and store it.
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace

// The tests work the controls and then read the tables directly, so a value shown but not stored
// does not pass. Each builds its own database and opens the screen once its rows are in place.
class GiftsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // Puts US English back before each test and data row, as one test below replaces the default
    // locale without restoring it.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void withoutGiftEventsOnlyThePickerIsUsable()
    {
        GiftsDb f;
        f.party(QStringLiteral("Picnic")); // tracks no gifts
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QCOMPARE(eventsControl<QComboBox>(screen, QStringLiteral("cboParties"))->count(), 0);
        QVERIFY(eventsControl<QComboBox>(screen, QStringLiteral("cboParties"))->isEnabled());
        QVERIFY(eventsControl<QLabel>(screen, QStringLiteral("lblViewOptions"))->isEnabled());
        // The name is passed on as the failure message, so a failing pass of the loop says which
        // control was still enabled.
        for (const char *name : {"lstInvitees", "chkGifts(0)", "dtmGifts(1)", "cncMonetaryGift", "cmdButton(0)", "cmdButton(1)",
                                 "vsfOtherGifts", "txtGift(1)"})
            QVERIFY2(!eventsControl<QWidget>(screen, QString::fromLatin1(name))->isEnabled(), name);
    }

    void eventWithoutHouseholdsShowsClearedDisabledFields()
    {
        GiftsScreenDb f;
        // A second event that nobody is invited to, next to the fixture's event with its
        // households.
        const qint32 empty = f.giftsEvent(QStringLiteral("Aufruf"));
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        // Switches events on the open screen, so the fields have to be cleared of whatever the
        // other event's household showed.
        giftsChoose(eventsControl<QComboBox>(screen, QStringLiteral("cboParties")), empty);
        QCOMPARE(screen.currentParty(), empty);
        QCOMPARE(GiftsScreenDb::list(screen)->count(), 0);
        QVERIFY(!GiftsScreenDb::received(screen)->isChecked());
        QVERIFY(!GiftsScreenDb::received(screen)->isEnabled());
        QVERIFY(GiftsScreenDb::date(screen, 0)->text().isEmpty());
        QVERIFY(GiftsScreenDb::date(screen, 1)->text().isEmpty());
        QVERIFY(eventsControl<QPlainTextEdit>(screen, QStringLiteral("txtGift(1)"))->toPlainText().isEmpty());
        // An empty money amount reads 0, while the dates and the note are blank.
        QCOMPARE(GiftsScreenDb::money(screen)->text(), QStringLiteral("0"));
        QVERIFY(!GiftsScreenDb::button(screen, 1)->isEnabled());
        QCOMPARE(screen.items()->rowCount(), 0);
        // The shared context has to follow the picker, even to an event with no household to show.
        QCOMPARE(CurrentContext::instance()->EventID(), empty);
    }

    void householdsAreListedByTheirPrimaryInvitee()
    {
        GiftsScreenDb f;
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QStringList texts;
        for (int row = 0; row < GiftsScreenDb::list(screen)->count(); ++row)
            texts << GiftsScreenDb::list(screen)->item(row)->text();
        // The suffix belongs to the last name, giving "Smith Jr., John". The household without a
        // primary invitee does not appear.
        QCOMPARE(texts, (QStringList{QStringLiteral("Smith Jr., John"), QStringLiteral("Smithers, John")}));
        // The first household is chosen on opening and is identified by its PartyGroupID.
        QCOMPARE(screen.currentHousehold(), f.juniorRow);
        QVERIFY(!eventsControl<QLabel>(screen, QStringLiteral("lblInvitees"))->text().isEmpty());
    }

    // The list orders households by last name, then the rest, as every list of people does.
    void householdsInTheOrderOfEveryListOfPeople()
    {
        // The names are Russian, so the order is checked under a Russian locale; init puts the
        // default back for the next test.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        GiftsDb f;
        const qint32 event = f.giftsEvent(QStringLiteral("Bar Mitzvah"));
        // Inserted in exactly the reverse of the expected order, so the order of insertion cannot
        // pass for a sorted list. The first name is the same throughout and leaves the decision to
        // the last name.
        const QStringList lastNames{QStringLiteral("Shapiro"), QString::fromUtf8("Шапиров"), QString::fromUtf8("Шапиро-Кац"),
                                    QString::fromUtf8("Шапиро")};
        for (const QString &lastName : lastNames)
            f.invite(event, f.person(f.household(), 0, QString(), QString::fromUtf8("Анна"), lastName), true);
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QStringList texts;
        for (int row = 0; row < GiftsScreenDb::list(screen)->count(); ++row)
            texts << GiftsScreenDb::list(screen)->item(row)->text();
        // The plain name comes before its hyphenated form, that before the longer name, and the
        // Latin spelling after the Cyrillic ones.
        QCOMPARE(texts, (QStringList{QString::fromUtf8("Шапиро, Анна"), QString::fromUtf8("Шапиро-Кац, Анна"),
                                     QString::fromUtf8("Шапиров, Анна"), QString::fromUtf8("Shapiro, Анна")}));
    }

    // A money amount left: what is stored and whether the gift is then marked received.
    void moneyAmountMarksTheGiftReceived_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("receivedBefore");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("receivedAfter");
        QTest::newRow("0, not received") << "0" << false << qint64(0) << false;
        QTest::newRow("0, received") << "0" << true << qint64(0) << true;
        // Amounts are stored as whole ten-thousandths, so 25.00 becomes 250000.
        QTest::newRow("25.00, not received") << "25.00" << false << qint64(250000) << true;
        QTest::newRow("25.00, received") << "25.00" << true << qint64(250000) << true;
    }
    // An amount above zero sets the received mark. Zero does not clear it: a gift marked earlier,
    // which may have been an item, stays marked.
    void moneyAmountMarksTheGiftReceived()
    {
        QFETCH(QString, typed);
        QFETCH(bool, receivedBefore);
        QFETCH(qint64, stored);
        QFETCH(bool, receivedAfter);
        GiftsScreenDb f;
        // The starting mark is written before the screen opens, and the check box is then checked
        // to have read it.
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = ? WHERE PartyGroupID = ?"), {receivedBefore, f.juniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QCOMPARE(GiftsScreenDb::received(screen)->isChecked(), receivedBefore);
        typeAndLeave(GiftsScreenDb::money(screen), typed);
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT MonetaryGift FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}).toLongLong(),
                 stored);
        // Compared against zero rather than a fixed value, because the screen writes a set mark as
        // -1 while the test stores a bool.
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT GReceived FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}).toInt() != 0,
                 receivedAfter);
        // The box on the screen must change together with the table, without the household being
        // chosen again.
        QCOMPARE(GiftsScreenDb::received(screen)->isChecked(), receivedAfter);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // An amount typed in the user's locale is stored; any other text is refused in words and stays in
    // the box for correction, the stored amount unchanged.
    void typedAmountStoredOrRefused_data()
    {
        // The rows are shared with other amount fields. A negative stored value in a row means
        // that the text has to be refused.
        typedAmountRows();
    }
    void typedAmountStoredOrRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        // Declared before the fixture, so the locale is in force when the screen is built and is
        // given back after the fixture is gone.
        const DefaultLocale inLocale(locale);
        GiftsScreenDb f;
        // The starting amount is 7.00. As it is not zero, a refused text that was wrongly stored
        // as nothing would show.
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET MonetaryGift = 70000 WHERE PartyGroupID = ?"), {f.juniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        typeAndLeave(GiftsScreenDb::money(screen), typed);
        const qint64 inDatabase =
            f.c.scalar(QStringLiteral("SELECT MonetaryGift FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}).toLongLong();
        // An accepted amount ends the test here; what follows applies to refusals.
        if (stored >= 0) {
            QCOMPARE(inDatabase, stored);
            QVERIFY(f.prompts.shown.isEmpty());
            return;
        }
        QCOMPARE(inDatabase, qint64(70000));
        QCOMPARE(f.prompts.texts(), QStringList{numericValueRequiredText()});
        QCOMPARE(GiftsScreenDb::money(screen)->text(), typed);
        // Checked without waiting: the focus must be back by the time the helper has run the
        // pending events.
        QVERIFY(GiftsScreenDb::money(screen)->hasFocus());
    }

    // A monetary gift typed with real keys as a family in each locale types it is stored; the text
    // the box then shows, changed in its last digit, reads back.
    void amountTypedInLocales_data()
    {
        LocaleTyping::addRows(true);
    }
    void amountTypedInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(int, form);
        const DefaultLocale inLocale(locale);
        GiftsScreenDb f;
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QLineEdit *money = GiftsScreenDb::money(screen);
        // Asks the table anew on each call, so the same check serves before and after the second
        // edit.
        const auto stored = [&] {
            return f.c.scalar(QStringLiteral("SELECT MonetaryGift FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}).toLongLong();
        };
        QVERIFY(keyTarget(*money) == money);
        money->selectAll();
        // The neutral amount 1250.50 is first put into the form a user of the locale would type,
        // with its own digits and separators.
        typeKeys(*money, LocaleTyping::typed(QStringLiteral("1250.50"), LocaleTyping::Form(form)));
        QTest::keyClick(money, Qt::Key_Tab);
        // 1250.50 in ten-thousandths.
        QCOMPARE(stored(), qint64(12505000));
        // the box shows the currency's minor unit: 1250.50 as 1,250.50, 1,250 (the rial) or 1,250.500
        LocaleTyping::replaceLastDigit(*money, 5);
        QTest::keyClick(money, Qt::Key_Tab);
        // Indexed by the number of decimals the currency shows, 0 to 3, after the last digit shown
        // became 5. With none, 1,250 becomes 1,255, or 12550000; with one, 1,250.5 stays as it
        // was; with two it is 1,250.55, or 12505500; with three 1,250.505, or 12505050.
        const qint64 changedInLastDigit[] = {12550000, 12505000, 12505500, 12505050};
        QCOMPARE(stored(), changedInLastDigit[Money::minorUnitDecimals(QLocale())]);
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
    }

    // The box shows the yen without a minor unit; passing through it again keeps the amount stored.
    void amountKeptWhenLeftUntouched()
    {
        // The yen shows no decimals, so the box cannot display the half that is stored.
        const DefaultLocale inLocale(QStringLiteral("ja_JP"));
        GiftsScreenDb f;
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QLineEdit *money = GiftsScreenDb::money(screen);
        const auto stored = [&] {
            return f.c.scalar(QStringLiteral("SELECT MonetaryGift FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}).toLongLong();
        };
        money->selectAll();
        typeKeys(*money, QStringLiteral("1250.5"));
        QTest::keyClick(money, Qt::Key_Tab);
        QCOMPARE(stored(), qint64(12505000));
        QCOMPARE(money->text(), QStringLiteral("￥1,250"));
        // Enters and leaves without typing. Storing the text shown would turn 1250.5 into 1250, so
        // the screen must not write back a box that was not edited.
        money->setFocus();
        QTest::keyClick(money, Qt::Key_Tab);
        QCOMPARE(stored(), qint64(12505000));
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
    }

    void addMarksReceivedAndWritesTheItemAtOnce()
    {
        GiftsScreenDb f;
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        // Without an item there is nothing to delete; the button comes on with the first item
        // added.
        QVERIFY(!GiftsScreenDb::button(screen, 1)->isEnabled());
        QTest::mouseClick(GiftsScreenDb::button(screen, 0), Qt::LeftButton);
        // The row is in the table before anything is typed: quantities 0, texts Null. Later edits
        // of the cells then have a key to write to.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM OtherGifts WHERE PartyGroupID = ? AND Qty = 0 AND ReturnQty = 0 "
                                        "AND Item IS NULL AND Description IS NULL"),
                         {f.juniorRow}),
                 1);
        // Adding an item counts as receiving a gift, and the mark is stored as -1.
        QCOMPARE(f.count(QStringLiteral("SELECT GReceived FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}), -1);
        QVERIFY(GiftsScreenDb::received(screen)->isChecked());
        QVERIFY(GiftsScreenDb::button(screen, 1)->isEnabled());
    }

    // Quantities stand right in the items grid; texts keep the view's own alignment.
    void quantitiesStandRight_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("right");
        QTest::newRow("quantity") << int(OtherGiftsModel::Qty) << true;
        QTest::newRow("returned") << int(OtherGiftsModel::ReturnQty) << true;
        QTest::newRow("item") << int(OtherGiftsModel::Item) << false;
    }
    void quantitiesStandRight()
    {
        QFETCH(int, column);
        QFETCH(bool, right);
        GiftsScreenDb f;
        f.c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Qty, ReturnQty) VALUES (?, 'Vase', 12, 1)"), {f.juniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        const QVariant alignment = screen.items()->index(0, column).data(Qt::TextAlignmentRole);
        // The item column may return no alignment at all, which leaves the choice to the view.
        // Testing validity first keeps that case apart from a returned value.
        QCOMPARE(alignment.isValid() && (Qt::Alignment(alignment.toInt()) & Qt::AlignRight), right);
    }

    // Two identical items stay apart: deleting the current one leaves the other.
    void deleteRemovesTheCurrentItemByItsKey()
    {
        GiftsScreenDb f;
        // The two rows differ in nothing but their key, so a deletion that matched on the contents
        // would remove both.
        for (int i = 0; i < 2; ++i)
            f.c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Qty, ReturnQty) VALUES (?, 'Vase', 1, 0)"),
                        {f.juniorRow});
        // The key of the later row, which has to survive the first deletion.
        const qint64 second = f.c.lastInsertId();
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QCOMPARE(screen.items()->rowCount(), 2);
        // Row 0 is the earlier item. The delete button acts on the grid's current row, so one is
        // set first.
        screen.itemsGrid()->setCurrentIndex(screen.items()->index(0, OtherGiftsModel::Item));
        QTest::mouseClick(GiftsScreenDb::button(screen, 1), Qt::LeftButton);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM OtherGifts")), 1);
        QCOMPARE(f.c.scalar(QStringLiteral("SELECT OtherGiftID FROM OtherGifts")).toLongLong(), second);
        // The remaining item becomes current by itself, so the next click deletes it without
        // another choice.
        QVERIFY(GiftsScreenDb::button(screen, 1)->isEnabled());
        QTest::mouseClick(GiftsScreenDb::button(screen, 1), Qt::LeftButton);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM OtherGifts")), 0);
        QVERIFY(!GiftsScreenDb::button(screen, 1)->isEnabled());
        QVERIFY(f.prompts.shown.isEmpty()); // no question
    }

    // An edited cell: what the row then holds, or that the cell refused the edit.
    void itemCellsStoreTheirValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored"); // the column's SQL value as text, "<null>" for Null
        QTest::newRow("item") << int(OtherGiftsModel::Item) << "Candlesticks" << true << "Candlesticks";
        // Blanks are trimmed, and a text left empty is stored as Null.
        QTest::newRow("emptied item") << int(OtherGiftsModel::Item) << "  " << true << "<null>";
        QTest::newRow("emptied description") << int(OtherGiftsModel::Description) << "" << true << "<null>";
        QTest::newRow("store typed, not in the list") << int(OtherGiftsModel::Store) << "Macy's" << true << "Macy's";
        // Quantities differ from texts here: an emptied one becomes 0, not Null.
        QTest::newRow("emptied quantity") << int(OtherGiftsModel::Qty) << "" << true << "0";
        QTest::newRow("returned quantity") << int(OtherGiftsModel::ReturnQty) << "2" << true << "2";
        QTest::newRow("quantity that is no number") << int(OtherGiftsModel::Qty) << "two" << false << "3";
        QTest::newRow("grouped quantity") << int(OtherGiftsModel::Qty) << "1,000" << true << "1000";
        // A separator is accepted where it groups thousands, as in 1,000. In 1,00 it does not, and
        // the quantity stays 3 rather than becoming 100.
        QTest::newRow("a misplaced group separator") << int(OtherGiftsModel::Qty) << "1,00" << false << "3";
        // The largest 64-bit number can be read as a number but does not fit the column, so it is
        // refused and not cut down.
        QTest::newRow("quantity beyond the column") << int(OtherGiftsModel::Qty) << "9223372036854775807" << false << "3";
        // The household's key is not known until the fixture has run, so a placeholder stands in
        // for it and the test puts in the real one.
        QTest::newRow("PartyGroupID") << int(OtherGiftsModel::PartyGroupID) << "999" << false << "<same>";
    }
    // Edits one cell through the model, without an editor, and reads the row from the table
    // straight afterwards, so an accepted value must be written at once. The starting row holds a
    // value in the edited columns, which lets a refusal be seen as no change.
    void itemCellsStoreTheirValues()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        GiftsScreenDb f;
        f.c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Item, Description, Qty, ReturnQty, Store) "
                                   "VALUES (?, 'Vase', 'crystal', 3, 0, 'Target')"),
                    {f.juniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        const QModelIndex cell = screen.items()->index(0, column);
        // The key that ties an item to its household is the one column tested that cannot be
        // edited.
        QCOMPARE(bool(screen.items()->flags(cell) & Qt::ItemIsEditable), column != OtherGiftsModel::PartyGroupID);
        QCOMPARE(screen.items()->setData(cell, typed), accepted);
        // The header's text is used as the column name in the query, so the model's headers have
        // to match the table's columns.
        const QString name = screen.items()->headerData(column, Qt::Horizontal).toString();
        const QString expected = stored == QStringLiteral("<same>") ? QString::number(f.juniorRow) : stored;
        QCOMPARE(f.text(QStringLiteral("SELECT %1 FROM OtherGifts").arg(name)), expected);
    }

    void manufacturerAndStoreOfferTheStoredValues()
    {
        GiftsScreenDb f;
        // Spread over both households on purpose: a choice offered while one is shown may come
        // from another's items. The doubled quote is how SQL writes an apostrophe inside a text.
        f.c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Manufacturer, Store) VALUES (?, 'Lenox', 'Target'), "
                                   "(?, 'Lenox', NULL), (?, '  ', 'Bloomingdale''s')"),
                    {f.juniorRow, f.seniorRow, f.seniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        // Lenox is stored twice and offered once, and the manufacturer made of blanks is left out.
        QCOMPARE(screen.itemsDelegate()->choices(OtherGiftsModel::Manufacturer), QStringList{QStringLiteral("Lenox")});
        // The stores come sorted, without the Null of the second row.
        QCOMPARE(screen.itemsDelegate()->choices(OtherGiftsModel::Store),
                 (QStringList{QStringLiteral("Bloomingdale's"), QStringLiteral("Target")}));
    }

    void emptiedDateStoresNull()
    {
        GiftsScreenDb f;
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET GDateReceived = '2026-11-01 00:00:00' WHERE PartyGroupID = ?"), {f.juniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        QVERIFY(!GiftsScreenDb::date(screen, 0)->text().isEmpty());
        // The empty text makes the helper delete the date and leave the box.
        typeAndLeave(GiftsScreenDb::date(screen, 0), QString());
        QCOMPARE(f.text(QStringLiteral("SELECT GDateReceived FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}),
                 QStringLiteral("<null>"));
        // Going to the other household and back makes the screen fill its fields again, so the box
        // has to be empty there too.
        GiftsScreenDb::chooseHousehold(screen, QStringLiteral("Smithers, John"));
        GiftsScreenDb::chooseHousehold(screen, QStringLiteral("Smith Jr., John"));
        QVERIFY(GiftsScreenDb::date(screen, 0)->text().isEmpty());
    }

    void dateThatIsNoDateIsRefusedWithTheMessage()
    {
        GiftsScreenDb f;
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET GDateThankYou = '2026-11-01 00:00:00' WHERE PartyGroupID = ?"), {f.juniorRow});
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        DateField *field = GiftsScreenDb::date(screen, 1);
        // Leaving with Tab is the first attempt, and it brings the first prompt.
        typeAndLeave(field, QStringLiteral("31/31/31"));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Warning);
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(f.text(QStringLiteral("SELECT GDateThankYou FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}),
                 QStringLiteral("2026-11-01 00:00:00"));
        // A click on another household is refused the same way while the field holds the text.
        QListWidget *list = GiftsScreenDb::list(screen);
        const QListWidgetItem *other = list->findItems(QStringLiteral("Smithers, John"), Qt::MatchExactly).first();
        // A real click is needed, because it takes the focus out of the date box as a user would.
        // The list draws its entries in the viewport, so the click goes there, in the viewport's
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(other).center());
        QApplication::processEvents();
        // The click brings the second prompt, one for each attempt to leave.
        QCOMPARE(f.prompts.shown.size(), 2);
        QCOMPARE(screen.currentHousehold(), f.juniorRow);
        // The row clicked must not stay selected, or the list would point to one household while
        // the fields show the other.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Smith Jr., John"));
        QTRY_VERIFY(field->hasFocus());
        // The wrong text stays for correction here, whereas the card occasions screen puts the
        // stored date back.
        QCOMPARE(field->text(), QStringLiteral("31/31/31"));
    }

    void notesAreStoredTrimmed()
    {
        GiftsScreenDb f;
        auto &screen = f.open<frmGifts>("btnGiftsReceived");
        auto *notes = eventsControl<QPlainTextEdit>(screen, QStringLiteral("txtGift(1)"));
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("  lovely vase  "));
        // Focus is moved directly rather than by Tab, because a plain text editor by default takes
        // Tab as a character of its text.
        GiftsScreenDb::money(screen)->setFocus();
        QApplication::processEvents();
        // The blanks at both ends go, the one between the words stays.
        QCOMPARE(f.text(QStringLiteral("SELECT GNote FROM PartyDetails WHERE PartyGroupID = ?"), {f.juniorRow}),
                 QStringLiteral("lovely vase"));
    }
};

// Hands the test object to a runner that does not see the class, which is defined in this source
// file. The caller owns it.
QObject *createGiftsScreenTest()
{
    return new GiftsScreenTest;
}

#include "tst_frmgifts.moc"
