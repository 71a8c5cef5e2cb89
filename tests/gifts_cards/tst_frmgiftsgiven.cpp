// The thank-you gifts screen and its add dialog: the guests with roles, the items given before
// (letter case counts), copied or new gifts, the dialog's -1, and the Delete tool following the grid.

#include "giftsfixture.h"
#include "platform/numbervalidator.h"

#include "gifts_cards/model/giftsgridmodels.h"
#include "support/drawntexts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// One event tracking gifts: Levy (role 3) and Adler (role 1) are listed; Cohen has role 0, Baker no
// role, and Dayan's household is invited while Dayan's invitation is to another event.
struct ThankYouDb : GiftsDb
{
    // Row ids filled in by the constructor, which the tests use to pick events and guests and to
    // read rows back.
    qint32 event = 0, other = 0;
    qint32 levy = 0, adler = 0;

    ThankYouDb()
    {
        event = giftsEvent(QStringLiteral("Bat Mitzvah"));
        other = giftsEvent(QStringLiteral("Brunch"));
        // Levy is inserted before Adler, yet the list test expects Adler first, so a list in
        // insertion order would fail it.
        levy = withRole(event, QStringLiteral("Levy"), 3);
        adler = withRole(event, QStringLiteral("Adler"), 1);
        // A role of 0 and a Null role are separate cases: a filter testing only for Null would let
        // Cohen through.
        withRole(event, QStringLiteral("Cohen"), 0);
        withRole(event, QStringLiteral("Baker"), QVariant());
        // Dayan's household is attached to one event and the Invitees row names the other, so a
        // guest list built from households alone would wrongly include Dayan.
        const qint32 dayanHousehold = household();
        partyGroup(event, dayanHousehold);
        const qint32 dayan = person(dayanHousehold, 0, QString(), QStringLiteral("Dan"), QStringLiteral("Dayan"));
        // Inserted directly because withRole would create a second household and guest instead of
        // using Dayan.
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, RoleID) VALUES (?, ?, 2)"), {other, dayan});
        // Items given before, at another event: two texts differing in letter case, a blank and a Null.
        gift(other, dayan, QStringLiteral("Vase"), QStringLiteral("crystal"), QStringLiteral("Lenox"), 450000);
        // The order of these inserts matters. "Vase" occurs twice, crystal first and glass later,
        // so a copy that took the last match would bring 10000 instead of 450000.
        gift(other, dayan, QStringLiteral("vase"), QStringLiteral("clay"), QStringLiteral("Potter"), 120000);
        gift(other, dayan, QStringLiteral("Vase"), QStringLiteral("glass"), QStringLiteral("Other"), 10000);
        gift(other, dayan, QStringLiteral("  "), QVariant(), QVariant(), 0);
        gift(other, dayan, QVariant(), QVariant(), QVariant(), 0);
    }

    // Gives the guest a household of their own, attaches it to the event and then writes the
    // invitation with the role as passed; an invalid QVariant is stored as Null. Returns the
    // guest's id.
    qint32 withRole(qint32 partyId, const QString &last, const QVariant &role)
    {
        const qint32 groupId = household();
        partyGroup(partyId, groupId);
        const qint32 guest = person(groupId, 0, QString(), QStringLiteral("Sam"), last);
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, RoleID) VALUES (?, ?, ?)"), {partyId, guest, role});
        return guest;
    }
    // The price is in ten-thousandths of the currency unit, so 450000 is 45.00. The quantity is
    // fixed at 2, which lets the add test tell a copied quantity from the 1 that a newly added
    // gift gets.
    void gift(qint32 partyId, qint32 guestId, const QVariant &item, const QVariant &description, const QVariant &maker, qint64 price)
    {
        c.execute(QStringLiteral("INSERT INTO ThankyouGifts (PartyID, GuestID, Item, Description, Manufacturer, Qty, UnitPrice) "
                                 "VALUES (?, ?, ?, ?, ?, 2, ?)"),
                  {partyId, guestId, item, description, maker, price});
    }

    // "Item|Description|Manufacturer|Qty|UnitPrice" of the guest's gifts for the event, by GiftID.
    QStringList giftsOf(qint32 guestId, qint32 partyId)
    {
        const Recordset rows = c.query(QStringLiteral("SELECT Item, Description, Manufacturer, Qty, UnitPrice FROM ThankyouGifts "
                                                      "WHERE GuestID = ? AND PartyID = ? ORDER BY GiftID"),
                                       {guestId, partyId});
        QStringList out;
        for (const QVariantList &row : rows.rows()) {
            QStringList cells;
            // Null is written as a visible marker, because toString() would turn both Null and an
            // empty text into the same empty cell.
            for (const QVariant &value : row)
                cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Runs the step on the add dialog once it is shown.
void onAddDialog(const std::function<void(frmAddThankyouGift &)> &step)
{
    // Must be called before the code that opens the dialog, since that call blocks until the
    // dialog closes. The zero timer fires in the dialog's own event loop, once it is the active
    // modal widget. The step is copied into the timer, but locals it captures by reference must
    // live until then.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<frmAddThankyouGift *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("The add dialog is not shown");
        step(*dialog);
    });
}

// Picks an entry the way a user would. The match is case-sensitive so that "vase" and "Vase" find
// different entries. setCurrentIndex does not emit activated, which Qt reserves for user choices,
// so the signal is emitted by hand.
void chooseEntry(frmAddThankyouGift &dialog, const QString &text)
{
    const int index = dialog.items()->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        qFatal("No entry %s", qPrintable(text));
    dialog.items()->setCurrentIndex(index);
    Q_EMIT dialog.items()->activated(index);
}

// Sends real key presses, so the line edit reports the text as edited by the user, which setText
// would not do. Clearing first keeps earlier text from being joined to the new one.
void typeItem(frmAddThankyouGift &dialog, const QString &text)
{
    dialog.items()->lineEdit()->clear();
    QTest::keyClicks(dialog.items()->lineEdit(), text);
}

QStringList listed(QListWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

} // namespace

// Each test builds its own ThankYouDb, so gifts added or deleted in one are not seen by another. A
// slot ending in _data supplies the rows for the test of the same name, which Qt Test runs once
// per row.
class ThankYouGiftsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and every data row, so a locale set by one row cannot
    // reach the next, and "$12.50" is read by US rules.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void onlyGuestsWithRolesAreListed()
    {
        ThankYouDb f;
        // The screen opens on the other event, so the list checked below has to come from the
        // choice in the combo box.
        CurrentContext::instance()->setEventID(f.other);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        giftsChoose(eventsControl<QComboBox>(screen, QStringLiteral("cboParties")), f.event);
        QCOMPARE(listed(eventsControl<QListWidget>(screen, QStringLiteral("lstInvitees"))),
                 (QStringList{QStringLiteral("Adler, Sam"), QStringLiteral("Levy, Sam")}));
        // The first guest listed becomes the current one without a click; the add tests rely on
        // this when they look for the new gift under Adler.
        QCOMPARE(screen.currentGuest(), qint64(f.adler));
        // The event's name follows the choice; the current event id stays.
        QVERIFY(CurrentContext::instance()->CurrentParty().startsWith(QStringLiteral("Bat Mitzvah")));
        QCOMPARE(CurrentContext::instance()->EventID(), f.other);
    }

    void dialogListsEachItemOnceByLetterCase()
    {
        ThankYouDb f;
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        QStringList items;
        // Both flags start as true, the failing value, so the test cannot pass if the step never
        // ran.
        bool okAtFirst = true;
        bool okOnBlanks = true;
        // The step only records what it sees. A failed QCOMPARE in here would return from the
        // lambda before reject(), leaving the dialog open and Add blocked.
        onAddDialog([&](frmAddThankyouGift &dialog) {
            for (int i = 0; i < dialog.items()->count(); ++i)
                items << dialog.items()->itemText(i);
            okAtFirst = dialog.okButton()->isEnabled();
            typeItem(dialog, QStringLiteral("   "));
            okOnBlanks = dialog.okButton()->isEnabled();
            dialog.reject();
        });
        screen.Add();
        // Five earlier gifts give two entries: the second "Vase" is a duplicate, and the blank and
        // the Null are left out.
        QCOMPARE(items.size(), 2);
        QVERIFY(items.contains(QStringLiteral("Vase")));
        QVERIFY(items.contains(QStringLiteral("vase")));
        QVERIFY(!okAtFirst);
        QVERIFY(!okOnBlanks);
    }

    // The gift OK adds for the chosen guest: copied from the first earlier gift of exactly the
    // chosen text, or new at price 0 when typed.
    void addCopiesAnEarlierItemOrMakesANewOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("stored");
        // Two earlier gifts are named "Vase"; the first gives crystal, Lenox and 450000. The
        // quantity is 1, not the earlier gift's 2.
        QTest::newRow("chosen") << "Vase" << true << "Vase|crystal|Lenox|1|450000";
        QTest::newRow("chosen, other letter case") << "vase" << true << "vase|clay|Potter|1|120000";
        // Typing a name that was given before copies nothing: description and maker stay Null and
        // the price is 0.
        QTest::newRow("typed, same name") << "Vase" << false << "Vase|<null>|<null>|1|0";
        // The spaces around the typed text are trimmed before it is stored.
        QTest::newRow("typed, new") << "  Kiddush cup " << false << "Kiddush cup|<null>|<null>|1|0";
    }
    void addCopiesAnEarlierItemOrMakesANewOne()
    {
        QFETCH(QString, text);
        QFETCH(bool, chosen);
        QFETCH(QString, stored);
        ThankYouDb f;
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        // Adler has no gift at this event yet, so Delete starts disabled; the check after the add
        // shows it turning on with the first row.
        QVERIFY(!f.toolEnabled("btnDelete"));
        onAddDialog([&](frmAddThankyouGift &dialog) {
            if (chosen)
                chooseEntry(dialog, text);
            else
                typeItem(dialog, text);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        screen.Add();
        QCOMPARE(f.giftsOf(f.adler, f.event), QStringList{stored});
        QCOMPARE(screen.gifts()->rowCount(), 1);
        QVERIFY(f.toolEnabled("btnDelete"));
    }

    void cancelAndCloseBoxReturnMinusOneAfterAnAdd()
    {
        ThankYouDb f;
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        onAddDialog([](frmAddThankyouGift &dialog) {
            typeItem(dialog, QStringLiteral("Book"));
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        // A successful add comes first, so an id left over from it would show up as a positive
        // result in the cancelled calls below.
        QVERIFY(frmAddThankyouGift::AddGift(f.adler, f.event) > 0);
        onAddDialog([](frmAddThankyouGift &dialog) {
            typeItem(dialog, QStringLiteral("Pen"));
            // cmdButton(1) is the Cancel button; the call after this one leaves through close()
            // instead.
            QTest::mouseClick(eventsControl<QPushButton>(dialog, QStringLiteral("cmdButton(1)")), Qt::LeftButton);
        });
        QCOMPARE(frmAddThankyouGift::AddGift(f.adler, f.event), -1);
        onAddDialog([](frmAddThankyouGift &dialog) {
            typeItem(dialog, QStringLiteral("Pen"));
            dialog.close();
        });
        QCOMPARE(frmAddThankyouGift::AddGift(f.adler, f.event), -1);
        // Only "Book" is stored, so neither abandoned "Pen" reached the table.
        QCOMPARE(f.giftsOf(f.adler, f.event), QStringList{QStringLiteral("Book|<null>|<null>|1|0")});
        Q_UNUSED(screen);
    }

    void deleteAsksAndTheToolFollowsTheGrid()
    {
        ThankYouDb f;
        // Added before the screen opens, so the grid already has a row when the tool's state is
        // first checked.
        f.gift(f.event, f.adler, QStringLiteral("Pen"), QVariant(), QVariant(), 0);
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        QVERIFY(f.toolEnabled("btnDelete"));
        screen.giftsGrid()->setCurrentIndex(screen.gifts()->index(0, ThankYouGiftsModel::Item));
        // The answer is queued before the click because the question is asked during the click.
        f.prompts.answers << Prompts::Answer::No;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Are you sure that you want to delete this gift?")});
        QCOMPARE(f.giftsOf(f.adler, f.event).size(), 1);
        f.prompts.answers << Prompts::Answer::Yes;
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));
        QVERIFY(f.giftsOf(f.adler, f.event).isEmpty());
        // Deleting the only gift empties the grid, which disables the tool again.
        QVERIFY(!f.toolEnabled("btnDelete"));
    }

    void keyColumnsRefuseEdits()
    {
        ThankYouDb f;
        f.gift(f.event, f.adler, QStringLiteral("Pen"), QVariant(), QVariant(), 0);
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        // Both routes are checked: the flag that stops the view from opening an editor, and
        // setData called directly, which must refuse by itself.
        for (int column : {ThankYouGiftsModel::GiftID, ThankYouGiftsModel::GuestID, ThankYouGiftsModel::PartyID}) {
            const QModelIndex cell = screen.gifts()->index(0, column);
            QVERIFY(!(screen.gifts()->flags(cell) & Qt::ItemIsEditable));
            QVERIFY(!screen.gifts()->setData(cell, 999));
        }
        // 12.50 is stored as 125000. The other cells, including the quantity of 2, must come
        // through the edit unchanged.
        QVERIFY(screen.gifts()->setData(screen.gifts()->index(0, ThankYouGiftsModel::UnitPrice), QStringLiteral("$12.50")));
        QCOMPARE(f.giftsOf(f.adler, f.event), QStringList{QStringLiteral("Pen|<null>|<null>|2|125000")});
    }

    // A price typed in a cell in the user's locale is stored; any other text is refused in words and
    // the cell opens again holding it, the stored price unchanged.
    void typedPriceStoredOrRefused_data()
    {
        // Called first because it has to declare the locale, typed and stored columns that the
        // rows below fill.
        typedAmountRows();
        // 9999999.99 times 10000 is 99999999900. The figure is formatted by each locale and its
        // group separators are removed, so de_DE types 9999999,99.
        for (const char *locale : {"en_US", "de_DE", "ru_RU", "he_IL"}) // the widest price shows whole
            QTest::addRow("%s, 9 999 999.99 as written there", locale)
                << locale << QLocale(QLatin1String(locale)).toString(9999999.99, 'f', 2).remove(QLocale(QLatin1String(locale)).groupSeparator())
                << qint64(99999999900);
    }
    void typedPriceStoredOrRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        // Set before the screen opens, so the grid and its editor work in the row's locale from
        // the start.
        const DefaultLocale inLocale(locale);
        ThankYouDb f;
        // A starting price of 7.00, different from 0, so a refused entry that cleared the price
        // would be noticed.
        f.gift(f.event, f.adler, QStringLiteral("Pen"), QVariant(), QVariant(), 70000);
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        QTableView *view = screen.giftsGrid();
        const QModelIndex cell = screen.gifts()->index(0, ThankYouGiftsModel::UnitPrice);
        view->setFocus();
        view->setCurrentIndex(cell);
        QApplication::processEvents();
        QTest::keyClick(view, Qt::Key_F2);
        // F2 opens the cell's editor and gives it the focus, so the focus widget is the editor;
        // the check below stops the test if no line edit opened.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        // Selects the old price so that typing replaces it. With an empty text keyClicks would
        // send nothing and the old price would remain, hence the Delete key.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the work queued by Return finish before the stored price, the prompts and the
        // reopened editor are examined.
        QApplication::processEvents();
        QApplication::processEvents();
        // Field 4, counted from zero, is UnitPrice in the joined text.
        const QString price = f.giftsOf(f.adler, f.event).value(0).section(QLatin1Char('|'), 4);
        // A negative expected value marks a row whose text must be refused; zero and above is the
        // price to find in the table.
        if (stored >= 0) {
            QCOMPARE(price, QString::number(stored));
            QVERIFY(f.prompts.shown.isEmpty());
            QStringList shown;
            for (const DrawnTexts::Text &text : DrawnTexts::of(*view->viewport()))
                shown << text.text;
            const QString figure = cell.data().toString();
            // The cell's whole text must be among the texts drawn, so a figure cut short by a
            // narrow column fails. A cell that displays nothing has no text to look for.
            QVERIFY2(figure.isEmpty() || shown.contains(figure), qPrintable(figure + QStringLiteral(" among ") + shown.join(QLatin1Char('|'))));
            return;
        }
        QCOMPARE(price, QStringLiteral("70000"));
        QCOMPARE(f.prompts.texts(), QStringList{numericValueRequiredText()});
        // indexWidget returns the editor now open on the cell; it must hold the refused text
        // exactly as typed, so the user can correct it.
        auto *reopened = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        QVERIFY(reopened);
        QCOMPARE(reopened->text(), typed);
    }

    void eventWithoutRoleGuestsAddsNothing()
    {
        ThankYouDb f;
        // An event with no households or invitations, chosen after the screen has already shown
        // one with guests, so the list and grid must also let go of what they held.
        const qint32 bare = f.giftsEvent(QStringLiteral("Aufruf"));
        CurrentContext::instance()->setEventID(f.event);
        auto &screen = f.open<frmGiftsGiven>("btnGiftsGiven");
        giftsChoose(eventsControl<QComboBox>(screen, QStringLiteral("cboParties")), bare);
        QCOMPARE(eventsControl<QListWidget>(screen, QStringLiteral("lstInvitees"))->count(), 0);
        QCOMPARE(screen.gifts()->rowCount(), 0);
        // With no guest to show gifts for, the model is left unbound, which is more than having no
        // rows.
        QVERIFY(!screen.gifts()->isBound());
        QVERIFY(!f.toolEnabled("btnDelete"));
        // No dialog opens: Add returns before showing it.
        f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        QVERIFY(!QApplication::activeModalWidget());
        // The other event is excluded because the fixture put its five earlier gifts there.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ThankyouGifts WHERE PartyID <> ?"), {f.other}), 0);
    }
};

// Lets code elsewhere create the test without seeing the class, which is defined in this source
// file. The object has no parent, so the caller owns it.
QObject *createThankYouGiftsTest()
{
    return new ThankYouGiftsTest;
}

#include "tst_frmgiftsgiven.moc"
