/*
 * Tests the commands of the businesses screen: deleting, adding and renaming businesses, editing
 * the category, contact and journal grids, leaving grids by Tab, visiting the web address and
 * starting an e-mail. A test builds its own CommandsScreen, which fills a database and opens the
 * screen on it, then acts through links, fields, grid models or the screen's own methods. The
 * outcome is compared in the recorded prompts, the stored rows and what the screen shows. Scripted
 * answers and modal handlers have to be in place before the command that raises the dialog,
 * because the dialog is dealt with inside that command.
 */
#include "app/saveonleaving.h"
#include "budget/model/businessesstore.h"
#include "budget/businessgrids.h"
#include "budget/frmbusinesses.h"
#include "budget/model/businessgridmodels.h"
#include "businessesfixture.h"
#include "contacts/frmemail.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>

namespace {

// The businesses screen on Acme (with a contact and a journal entry) and Bloom.
struct CommandsScreen : BusinessesWindow
{
    CommandsScreen()
    {
        // The rows go in before the screen opens, so that its first load finds them. A test that
        // adds grid rows through t afterwards has to reload, as the Tab test does with
        // RefreshBusiness.
        acme = t.business(QStringLiteral("Acme"));
        bloom = t.business(QStringLiteral("Bloom"));
        t.contact(acme, QStringLiteral("Dana"), QStringLiteral("dana@acme.example"));
        screen = &open<frmBusinesses>("btnBusinesses");
    }
    // Looks a control up by its full name, including any index in brackets, as in "lblAdd(0)".
    // Without a template argument it returns a plain QWidget, which is enough for isEnabled or
    // typeInto.
    template <typename T = QWidget>
    T *control(const char *name) { return budgetControl<T>(*screen, QString::fromLatin1(name)); }
    void click(const char *link) { control<LinkLabel>(link)->click(); }
    // Types into a field and leaves it; whether the save took the value.
    bool enter(const char *field, const QString &text)
    {
        // Typing alone does not finish the save. The flush runs it and reports whether the value
        // was accepted, and the pending events are then processed so that the list and the fields
        // are up to date when the test reads them.
        typeInto(control(field), text);
        const bool saved = screen->saving().flush();
        QCoreApplication::processEvents();
        return saved;
    }
    QString stored(const char *column, qint32 businessId)
    {
        // The column name is put into the SQL text, since a placeholder can stand for a value but
        // not for a column. Pass only literal names here; the business ID is bound.
        return t.text(QStringLiteral("SELECT %1 FROM Businesses WHERE BusinessID = ?").arg(QLatin1String(column)), {businessId});
    }
    QStringList listEntries()
    {
        // Entries come back in display order, so the comparisons check the position of a business
        // as well as its presence.
        auto *list = control<QListWidget>("lstBusinesses");
        QStringList entries;
        for (int row = 0; row < list->count(); ++row)
            entries << list->item(row)->text();
        return entries;
    }
    // Commits an edit of a grid cell as the grid's editor does.
    static void editCell(QAbstractItemModel &model, int row, int column, const QVariant &value, int role = Qt::EditRole)
    {
        // The result of setData is ignored: tests judge a refused edit by the prompt, the stored
        // row and the text the model still returns.
        model.setData(model.index(row, column), value, role);
        QCoreApplication::processEvents();
    }

    qint32 acme = 0;
    qint32 bloom = 0;
    // Set at the end of the constructor to the screen that open returns by reference. Nothing here
    // deletes it.
    frmBusinesses *screen = nullptr;
};

} // namespace

// QtTest runs each private slot as a test of its own. A slot whose name ends in _data is run
// first, and its namesake then runs once per row, fetching the values by column name.
class BusinessCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void theDeleteQuestionListsTheQuotes()
    {
        CommandsScreen f;
        const qint32 other = f.t.party(QStringLiteral("Cousins' Picnic"));
        // Only the fixture's party gets a date here. The stored 2027-05-02 has to read 05/02/2027
        // in the question, while the party without a date shows empty brackets.
        f.t.c.execute(QStringLiteral("UPDATE Parties SET Date = '2027-05-02 00:00:00' WHERE PartyID = ?"), {f.t.partyId});
        // Three quotes for Acme over two parties: Flowers and Music for the first, Catering for
        // the other. Each becomes one line of the question and one row in
        // BusinessPartyAssignments, hence the count of 3 below.
        for (const auto &[name, party] : {std::pair{QStringLiteral("Flowers"), f.t.partyId}, std::pair{QStringLiteral("Music"), f.t.partyId},
                                          std::pair{QStringLiteral("Catering"), other}})
            f.t.worksheet(f.t.category(name, true, party), 2, 0, 0, f.acme);
        // The answer is queued beforehand because Delete asks its question during the call. No
        // must leave the quotes and the list untouched.
        f.prompts.answers << Prompts::Answer::No;
        f.screen->Delete();
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("Are you sure that you want delete Acme from your business contacts?\r\n\r\n"
                                            "You have currently added Acme as a party vendor for the events listed below.  "
                                            "You will lose all information concerning their quotes: \r\n"
                                            "Ari's Bar Mitzvah (05/02/2027) for Flowers\r\n"
                                            "Ari's Bar Mitzvah (05/02/2027) for Music\r\n"
                                            "Cousins' Picnic () for Catering\r\n")});
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Question);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE BusinessID = ?"), {f.acme}), 3);
        QCOMPARE(f.listEntries(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Bloom")}));

        // Dropping the recorded prompts leaves Bloom's question as the sole entry to compare.
        // Bloom has no quotes, so its text must end after the first sentence, without the
        // paragraph on events.
        f.prompts.shown.clear();
        f.screen->RefreshBusinessList(-1, QStringLiteral("Bloom"));
        f.screen->Delete();
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Are you sure that you want delete Bloom from your business contacts?")});
    }

    // Acme holds the contract for Flowers but only a quote for Music, where Bloom holds the
    // contract. Deleting Acme must therefore recalculate Flowers and leave Music alone.
    void deletingABusinessRepostsOnlyItsContractCategories()
    {
        CommandsScreen f;
        const qint32 flowers = f.t.category(QStringLiteral("Flowers"), true);
        const qint32 music = f.t.category(QStringLiteral("Music"), true);
        const qint32 acmeFlowers = f.t.worksheet(flowers, 2, 0, 0, f.acme, true);
        f.t.item(acmeFlowers, QStringLiteral("Roses"), QStringLiteral("100"), 1);
        f.t.worksheet(music, 2, 0, 0, f.acme);
        const qint32 bloomMusic = f.t.worksheet(music, 2, 0, 0, f.bloom, true);
        f.t.item(bloomMusic, QStringLiteral("Band"), QStringLiteral("70"), 1);
        f.t.setAmounts(flowers, QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("10"));
        // The posted 65 differs on purpose from the 70 of Bloom's item. If the deletion also
        // reposted Music, the amount would move away from 65 and the check below would notice.
        f.t.setAmounts(music, QStringLiteral("50"), QStringLiteral("65"), QStringLiteral("5"));
        // With this category link and the journal entry, Acme has a row in every table checked
        // after the deletion; its contact comes from CommandsScreen. Otherwise a count of 0 would
        // prove nothing.
        const qint32 category = f.t.businessCategory(QStringLiteral("Florists"));
        f.t.link(f.acme, category);
        f.t.journal(f.acme, QStringLiteral("2026-01-01 10:00:00"), QStringLiteral("call"));
        f.prompts.answers << Prompts::Answer::Yes;
        f.screen->Delete();
        for (const char *table : {"Businesses", "BusinessContacts", "BusinessJournal", "CategoriesToBusinesses", "BusinessPartyAssignments"})
            QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM %1 WHERE BusinessID = ?").arg(QLatin1String(table)), {f.acme}), 0);
        // Flowers has lost its contract, so the amounts that came from it drop to 0. The budget of
        // 90 does not depend on the vendor and stays.
        QCOMPARE(f.t.amount(flowers, "Actual"), BudgetFixture::money("0"));
        QCOMPARE(f.t.amount(flowers, "PaymentsMade"), BudgetFixture::money("0"));
        QCOMPARE(f.t.amount(flowers, "Budget"), BudgetFixture::money("90"));
        QCOMPARE(f.t.amount(music, "Actual"), BudgetFixture::money("65")); // not Acme's contract: left as posted
        QCOMPARE(f.listEntries(), QStringList{QStringLiteral("Bloom")});
        // The selection must pass to the remaining business, and the fields must follow it, not
        // keep showing the deleted one.
        QCOMPARE(f.screen->businessId(), f.bloom);
        QCOMPARE(f.control<QLineEdit>("txtBusinessName")->text(), QStringLiteral("Bloom"));
    }

    void addingABusinessSelectsIt()
    {
        CommandsScreen f;
        // Registered before Add, which blocks while its dialog is open; the handler fills in the
        // name and presses OK from within that call.
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCompany"))->setText(QStringLiteral("Candles Inc"));
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        });
        f.screen->Add();
        QCOMPARE(f.listEntries(), (QStringList{QStringLiteral("Acme"), QStringLiteral("Bloom"), QStringLiteral("Candles Inc")}));
        QCOMPARE(f.control<QLineEdit>("txtBusinessName")->text(), QStringLiteral("Candles Inc"));
    }

    void businessCategoriesAreAddedRenamedAndTicked()
    {
        CommandsScreen f;
        f.click("lblAdd(0)");
        // Two clicks in a row must leave a single New Category row, with its name open for
        // editing.
        f.click("lblAdd(0)");
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessCategories")), 1);
        auto *grid = f.control<BusinessGridView>("grdCategories");
        QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("New Category"));
        QVERIFY(grid->isEditing());
        // Closes the open editor first, so that it cannot commit its own text over the value the
        // test is about to write through the model.
        grid->finishEditing();
        BusinessCategoriesModel &model = f.screen->categoriesModel();
        CommandsScreen::editCell(model, 0, BusinessCategoriesModel::CategoryName, QStringLiteral("   "));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("A Business Category Name cannot be blank.")});
        QCOMPARE(f.t.text(QStringLiteral("SELECT BusinessCategoryName FROM BusinessCategories")), QStringLiteral("New Category"));
        grid->finishEditing();
        // The blanks are cut off before storing, and the apostrophe has to survive the trip
        // through SQL. The filter list must show the new name too, at position 1, because position
        // 0 is the entry for all businesses.
        CommandsScreen::editCell(model, 0, BusinessCategoriesModel::CategoryName, QStringLiteral(" Florist's Row "));
        QCOMPARE(f.t.text(QStringLiteral("SELECT BusinessCategoryName FROM BusinessCategories")), QStringLiteral("Florist's Row"));
        QCOMPARE(f.control<QComboBox>("cboShowCategory")->itemText(1), QStringLiteral("Florist's Row"));

        // Ticking goes through CheckStateRole, not EditRole. It creates the link between the
        // selected business and the category, and unticking removes that link again.
        CommandsScreen::editCell(model, 0, BusinessCategoriesModel::Assign, int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM CategoriesToBusinesses WHERE BusinessID = ?"), {f.acme}), 1);
        CommandsScreen::editCell(model, 0, BusinessCategoriesModel::Assign, int(Qt::Unchecked), Qt::CheckStateRole);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM CategoriesToBusinesses")), 0);

        // Added straight to the database, so the model does not know the name. Renaming row 0 to
        // "music" then collides with "Music" although the case differs, and the refusal surfaces
        // as an error message instead of one of the screen's own checks.
        f.t.businessCategory(QStringLiteral("Music"));
        f.prompts.shown.clear();
        CommandsScreen::editCell(model, 0, BusinessCategoriesModel::CategoryName, QStringLiteral("music"));
        QCOMPARE(f.prompts.shown.size(), 1);
        // the plain sentence, without the engine's number
        QVERIFY(QRegularExpression(QStringLiteral("^An unexpected error has occurred:\n[A-Z][^\n]+$"))
                    .match(f.prompts.texts().first())
                    .hasMatch());
        // After the refusal the model must return the stored name, not the rejected one.
        QCOMPARE(model.index(0, BusinessCategoriesModel::CategoryName).data().toString(), QStringLiteral("Florist's Row"));
    }

    void contactsAreAddedOnceAndNamedUniquely()
    {
        CommandsScreen f;
        f.click("lblAdd(1)");
        f.click("lblAdd(1)");
        // Two clicks add one contact: Dana from the fixture plus one <New Contact> make 2 rows.
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessContacts WHERE BusinessID = ?"), {f.acme}), 2);
        auto *grid = f.control<BusinessGridView>("grdContacts");
        QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("<New Contact>"));
        QVERIFY(grid->isEditing());
        grid->finishEditing();
        BusinessRowsModel &model = f.screen->contactsModel();
        // The row is taken from the grid's current cell, since the place of the new contact among
        // the others depends on the sorting.
        const int row = grid->currentIndex().row();
        CommandsScreen::editCell(model, row, 2, QStringLiteral(" "));
        // Column 2 is the contact name. The blank and the name Dana already has are both refused,
        // each with its own message, and the row keeps its placeholder name.
        CommandsScreen::editCell(model, row, 2, QStringLiteral("Dana"));
        QCOMPARE(f.prompts.texts(), (QStringList{QStringLiteral("A Contact Name cannot be blank."),
                                                 QStringLiteral("You cannot have duplicate contact names.")}));
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessContacts WHERE ContactName = '<New Contact>'")), 1);
        QCOMPARE(model.index(row, 2).data().toString(), QStringLiteral("<New Contact>"));
        grid->finishEditing();
        CommandsScreen::editCell(model, row, 3, QStringLiteral("Florist"));
        QCOMPARE(f.t.text(QStringLiteral("SELECT JobTitle FROM BusinessContacts WHERE ContactName = '<New Contact>'")), QStringLiteral("Florist"));

        // Deletion works on the current row. Once the first contact is gone the other one moves up
        // to row 0, so the same cell is made current again before the second click.
        grid->setCurrentIndex(model.index(0, 2));
        f.click("lblDelete(1)");
        grid->setCurrentIndex(model.index(0, 2));
        f.click("lblDelete(1)");
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessContacts")), 0);
        QVERIFY(!f.control("lblDelete(1)")->isEnabled());
    }

    // A row the database refuses to delete stays, and the user is told.
    void aRowThatCannotBeDeletedIsTold_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("add");    // the link that adds the row first; empty: the fixture's row
        QTest::addColumn<QByteArray>("remove"); // the link that deletes it
        QTest::newRow("contact") << "BusinessContacts" << QByteArray() << QByteArray("lblDelete(1)");
        QTest::newRow("journal entry") << "BusinessJournal" << QByteArray("lblAdd(3)") << QByteArray("lblDelete(3)");
    }
    void aRowThatCannotBeDeletedIsTold()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, add);
        QFETCH(QByteArray, remove);
        CommandsScreen f;
        if (!add.isEmpty())
            f.click(add.constData());
        // The trigger makes SQLite abort every delete on this table. It is created after the row
        // is added, and it stands in for whatever else could make the database refuse.
        f.t.c.execute(QStringLiteral("CREATE TRIGGER keepRows BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'kept'); END").arg(table));
        f.click(remove.constData());
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM %1").arg(table)), 1);
        // The row has to survive in the grid's model as well as in the table; a model that dropped
        // it early would show a list the database contradicts.
        const BusinessRowsModel &rows = table == QLatin1String("BusinessJournal") ? f.screen->journalModel() : f.screen->contactsModel();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.prompts.texts().first().startsWith(QStringLiteral("An unexpected error has occurred:\n")));
    }

    void renamingTheBusiness_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("list");
        // The comparison ignores case, so "bloom" meets Bloom, and the message repeats the name as
        // it was typed.
        QTest::newRow("another's name") << QStringLiteral("bloom") << false << QStringLiteral("Acme")
                                        << QStringLiteral("A business named bloom already exisits.  Business names must be unique.")
                                        << QStringList{QStringLiteral("Acme"), QStringLiteral("Bloom")};
        // A business does not clash with its own name, so a change of case alone is accepted. The
        // expected list shows that a changed entry moves to the end: Acme, Bloom becomes Bloom,
        // ACME.
        QTest::newRow("letter case") << QStringLiteral("ACME") << true << QStringLiteral("ACME") << QString()
                                     << QStringList{QStringLiteral("Bloom"), QStringLiteral("ACME")};
        // Trimmed, the typed text equals the stored name. Nothing has changed, so the entry keeps
        // its first place, unlike the two accepted renames around it.
        QTest::newRow("blanks around") << QStringLiteral("  Acme ") << true << QStringLiteral("Acme") << QString()
                                       << QStringList{QStringLiteral("Acme"), QStringLiteral("Bloom")};
        QTest::newRow("blank") << QStringLiteral("   ") << false << QStringLiteral("Acme") << QStringLiteral("A Business Name cannot be blank.")
                               << QStringList{QStringLiteral("Acme"), QStringLiteral("Bloom")};
        QTest::newRow("new name") << QStringLiteral(" Acme Florals") << true << QStringLiteral("Acme Florals") << QString()
                                  << QStringList{QStringLiteral("Bloom"), QStringLiteral("Acme Florals")};
    }
    void renamingTheBusiness()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QStringList, list);
        CommandsScreen f;
        QCOMPARE(f.enter("txtBusinessName", typed), accepted);
        QCOMPARE(f.stored("BusinessName", f.acme), stored);
        QCOMPARE(f.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.listEntries(), list);
        // The same business stays selected even when its entry has moved; the ID is what
        // identifies it, not the row.
        QCOMPARE(f.screen->businessId(), f.acme);
        if (!accepted)
            QCOMPARE(f.control<QLineEdit>("txtBusinessName")->text(), QStringLiteral("Acme"));
    }

    void aTypedCityJoinsThePickListOnce()
    {
        CommandsScreen f;
        auto *city = f.control<QComboBox>("cboSPInfo(0)");
        // Counted relative to the start, so the test does not depend on which cities the list
        // already offers. " Safed " is stored trimmed and adds one entry; entering it again for
        // Bloom must add none.
        const int before = city->count();
        QVERIFY(f.enter("cboSPInfo(0)", QStringLiteral(" Safed ")));
        QCOMPARE(f.stored("City", f.acme), QStringLiteral("Safed"));
        QCOMPARE(city->count(), before + 1);
        f.screen->RefreshBusinessList(-1, QStringLiteral("Bloom"));
        QVERIFY(f.enter("cboSPInfo(0)", QStringLiteral("Safed")));
        QCOMPARE(city->count(), before + 1);
        QCOMPARE(f.stored("City", f.bloom), QStringLiteral("Safed"));
    }

    void aNewJournalEntryOpensInTheMemoEditor()
    {
        CommandsScreen f;
        // The link adds the entry without opening a dialog, so no handler is needed yet.
        f.click("lblAdd(3)");
        BusinessRowsModel &journal = f.screen->journalModel();
        QCOMPARE(journal.rowCount(), 1);
        QCOMPARE(journal.index(0, 4).data().toString(), QStringLiteral("<New Journal Entry>"));
        QCOMPARE(journal.index(0, 2).data().toString(), QStringLiteral("12/12/2026 10:00 AM")); // the fixed clock
        auto *grid = f.control<BusinessGridView>("grdJournal");
        QCOMPARE(grid->currentIndex().column(), 3);
        QString selected;
        // The placeholder must come up selected, so that typing replaces it. The button with index
        // 1 then leaves the stored text as it was, whereas index 0, used further down, saves.
        onNextModal([&selected](QWidget &memo) {
            selected = budgetControl<QPlainTextEdit>(memo, QStringLiteral("txtMemo"))->textCursor().selectedText();
            budgetControl<QPushButton>(memo, QStringLiteral("cmdButton(1)"))->click();
        });
        // visualRect gives viewport coordinates, so the click is sent to the viewport and not to
        // the grid. It lands 4 pixels inside the right edge of the entry cell, which is the spot
        // that opens the memo editor.
        const QRect cell = grid->visualRect(journal.index(0, 4));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.center().y()));
        QCOMPARE(selected, QStringLiteral("<New Journal Entry>"));
        QCOMPARE(f.t.text(QStringLiteral("SELECT Entry FROM BusinessJournal")), QStringLiteral("<New Journal Entry>"));

        onNextModal([](QWidget &memo) {
            budgetControl<QPlainTextEdit>(memo, QStringLiteral("txtMemo"))->setPlainText(QStringLiteral("Booked the band"));
            budgetControl<QPushButton>(memo, QStringLiteral("cmdButton(0)"))->click();
        });
        f.screen->editJournalEntry(0);
        QCOMPARE(f.t.text(QStringLiteral("SELECT Entry FROM BusinessJournal")), QStringLiteral("Booked the band"));
        QCOMPARE(journal.index(0, 4).data().toString(), QStringLiteral("Booked the band"));
        f.click("lblDelete(3)");
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessJournal")), 0);
        QVERIFY(!f.control("lblDelete(3)")->isEnabled());
    }

    void tabLeavesTheGridsAtTheirEnds_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("leaves");
        // Column 2 is the first visible one, and the test has two contacts, so the corners are row
        // 0, column 2 and row 1, column 8. The journal has a single row ending at column 4.
        QTest::newRow("contacts, Shift+Tab at the first visible cell") << QStringLiteral("grdContacts") << 0 << 2 << true << true;
        QTest::newRow("contacts, Shift+Tab further on") << QStringLiteral("grdContacts") << 0 << 3 << true << false;
        QTest::newRow("contacts, Tab at the last cell") << QStringLiteral("grdContacts") << 1 << 8 << false << true;
        QTest::newRow("contacts, Tab before it") << QStringLiteral("grdContacts") << 1 << 7 << false << false;
        QTest::newRow("journal, Shift+Tab at the first visible cell") << QStringLiteral("grdJournal") << 0 << 2 << true << true;
        QTest::newRow("journal, Tab at the last cell") << QStringLiteral("grdJournal") << 0 << 4 << false << true;
    }
    void tabLeavesTheGridsAtTheirEnds()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, backwards);
        QFETCH(bool, leaves);
        CommandsScreen f;
        f.t.contact(f.acme, QStringLiteral("Eli"));
        f.t.journal(f.acme, QStringLiteral("2026-01-01 10:00:00"), QStringLiteral("call"));
        // The screen is already open, so the second contact and the journal entry reach the grids
        // only through this reload.
        f.screen->RefreshBusiness(f.acme);
        auto *tabs = f.control<QTabWidget>("tabAddInfo");
        // The grid's tab page has to be in front: a widget on a hidden page cannot take the focus.
        tabs->setCurrentIndex(grid == QLatin1String("grdContacts") ? 0 : 2);
        auto *view = budgetControl<BusinessGridView>(*f.screen, grid);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so both are sent.
        QTest::keyClick(view, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget() != view, leaves);
        // When the focus stays in the grid, the key must still have moved to another cell.
        if (!leaves)
            QVERIFY(view->currentIndex() != view->model()->index(row, column));
    }

    void theWebToolOpensTheAddressAsTyped()
    {
        CommandsScreen f;
        QVERIFY(!f.toolEnabled("btnInternet"));
        // Typed without the flush that enter does, so the stored address is still empty and the
        // tool stays disabled. VisitWebSite nevertheless passes on the field's text, blanks
        // included.
        typeInto(f.control("txtSPInfo(4)"), QStringLiteral(" acme.example/flowers "));
        QVERIFY(!f.toolEnabled("btnInternet")); // follows the stored address only
        f.screen->VisitWebSite();
        QCOMPARE(f.shell.addresses, QStringList{QStringLiteral(" acme.example/flowers ")});
    }

    void emailOpensOnTheBusinessPage()
    {
        CommandsScreen f;
        // Starting at -1 makes the test fail if the handler never runs. Title and page are read
        // while the dialog is open, since it is gone once email returns.
        int page = -1;
        QString title;
        onNextModal([&](QWidget &dialog) {
            title = dialog.windowTitle();
            page = budgetControl<QTabWidget>(dialog, QStringLiteral("tabEMail"))->currentIndex();
            dialog.close();
        });
        f.screen->email();
        QCOMPARE(title, QStringLiteral("Create an E-Mail"));
        QCOMPARE(page, 1);
    }
};

// The class is defined in this source file, so a test runner gets its instance through this
// function. The object has no parent and is left to the caller.
QObject *createBusinessCommandsTest()
{
    return new BusinessCommandsTest;
}

#include "tst_businesscommands.moc"
