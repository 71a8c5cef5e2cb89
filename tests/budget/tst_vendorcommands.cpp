#include "app/saveonleaving.h"
#include "budget/businessgrids.h"
#include "budget/frmaddpartybusiness.h"
#include "budget/frmwedpros.h"
#include "businessesfixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// An event whose Flowers category (budget items Bouquets and Vases) has the vendors Acme and
// Bloom; Candles is listed, Hidden Gem known only as a vendor.
struct PartyVendorDb : BusinessesDb
{
    PartyVendorDb()
    {
        acme = business(QStringLiteral("Acme"));
        bloom = business(QStringLiteral("Bloom"));
        candles = business(QStringLiteral("Candles"));
        hidden = business(QStringLiteral("Hidden Gem"), false);
        flowers = category(QStringLiteral("Flowers"), true);
        const qint32 budget = worksheet(flowers, 0);
        item(budget, QStringLiteral("Bouquets"), QStringLiteral("12"), 4, true, false, false, QStringLiteral("white"));
        item(budget, QStringLiteral("Vases"), QStringLiteral("3"), 10);
        acmeQuote = worksheet(flowers, 2, 0, 0, acme);
        bloomQuote = worksheet(flowers, 2, 0, 0, bloom);
    }
    // The category's vendors as "name:IsVisible" in the order they were attached.
    QStringList vendors(qint32 categoryId)
    {
        QStringList out;
        const Recordset rows = c.query(QStringLiteral("SELECT b.BusinessName, b.IsVisible FROM BusinessPartyAssignments w "
                                                      "JOIN Businesses b ON b.BusinessID = w.BusinessID "
                                                      "WHERE w.CategoryID = ? AND w.WorksheetType = 2 ORDER BY w.BusinessAssignmentID"),
                                       {categoryId});
        for (const QVariantList &row : rows.rows())
            out << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
        return out;
    }
    qint32 acme = 0, bloom = 0, candles = 0, hidden = 0, flowers = 0, acmeQuote = 0, bloomQuote = 0;
};

// Drives the party vendor dialog: "pick:Name" double-clicks a list entry, "type:Text" types a
// name, "backspace:Text" types the text and then Backspace; then OK, and Cancel when it stays open.
QString attachThroughDialog(Connection &c, qint32 categoryId, const QString &action, bool tick, QString *caption = nullptr)
{
    onNextModal([=](QWidget &dialog) {
        if (caption)
            *caption = dialog.windowTitle();
        auto *name = budgetControl<QLineEdit>(dialog, QStringLiteral("txtCompany"));
        auto *list = budgetControl<QListWidget>(dialog, QStringLiteral("lstBusinesses"));
        const QString how = action.section(QLatin1Char(':'), 0, 0);
        const QString text = action.section(QLatin1Char(':'), 1);
        if (how == QLatin1String("pick")) {
            const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            emit list->itemDoubleClicked(found.first());
        } else {
            name->setText(how == QLatin1String("backspace") ? text + QLatin1Char('x') : text);
            QTest::keyClick(name, how == QLatin1String("backspace") ? Qt::Key_Backspace : Qt::Key_End);
        }
        auto *box = budgetControl<QCheckBox>(dialog, QStringLiteral("chkBusinessContact"));
        if (box->isEnabled())
            box->setChecked(tick);
        budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        if (dialog.isVisible())
            dialog.close();
    });
    return frmAddPartyBusiness::Add(categoryId, QStringLiteral("Flowers"), c);
}

struct VendorCommandsScreen : BusinessesWindow
{
    VendorCommandsScreen()
    {
        acme = t.business(QStringLiteral("Acme"));
        bloom = t.business(QStringLiteral("Bloom"));
        candles = t.business(QStringLiteral("Candles"));
        flowers = t.category(QStringLiteral("Flowers"), true);
        music = t.category(QStringLiteral("Music"), true);
        acmeFlowers = t.worksheet(flowers, 2, 0, 0, acme, true);
        t.item(acmeFlowers, QStringLiteral("Roses"), QStringLiteral("40"), 2);
        bloomFlowers = t.worksheet(flowers, 2, 0, 0, bloom);
        t.item(bloomFlowers, QStringLiteral("Roses"), QStringLiteral("30"), 2);
        candlesFlowers = t.worksheet(flowers, 2, 0, 0, candles);
        acmeMusic = t.worksheet(music, 2, 0, 0, acme);
        t.setAmounts(flowers, QStringLiteral("50"), QStringLiteral("80"), QStringLiteral("0"));
        t.setAmounts(music, QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("5"));
        screen = &open<frmWedPros>("btnWeddingPros");
    }
    template <typename T = QWidget>
    T *control(const char *name) { return budgetControl<T>(*screen, QString::fromLatin1(name)); }
    void click(qint32 id, bool vendor = true)
    {
        control<QTreeWidget>("tvwVendors")->setCurrentItem(screen->node(QStringLiteral("%1%2").arg(vendor ? 'V' : 'C').arg(id)));
    }
    QString shownKey() { return control<QTreeWidget>("tvwVendors")->currentItem()->data(0, Qt::UserRole).toString(); }
    bool enter(const char *field, const QString &text)
    {
        typeInto(control(field), text);
        const bool saved = screen->saving().flush();
        QCoreApplication::processEvents();
        return saved;
    }

    qint32 acme = 0, bloom = 0, candles = 0, flowers = 0, music = 0, acmeFlowers = 0, bloomFlowers = 0, candlesFlowers = 0, acmeMusic = 0;
    frmWedPros *screen = nullptr;
};

} // namespace

class VendorCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void thePartyVendorDialogAttachesABusiness_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("vendors");
        const QStringList before{QStringLiteral("Acme:-1"), QStringLiteral("Bloom:-1")};
        const QString refused = QStringLiteral("You already have assisgned a business named %1 for the Flowers expense category.");
        QTest::newRow("listed pick") << QStringLiteral("pick:Candles") << false << QStringLiteral("Candles") << QString()
                                     << (before + QStringList{QStringLiteral("Candles:-1")});
        QTest::newRow("new, ticked") << QStringLiteral("type: Daisy \"D\" Co ") << true << QStringLiteral("Daisy \"D\" Co") << QString()
                                     << (before + QStringList{QStringLiteral("Daisy \"D\" Co:-1")});
        QTest::newRow("new, not ticked") << QStringLiteral("type:Daisy Co") << false << QStringLiteral("Daisy Co") << QString()
                                         << (before + QStringList{QStringLiteral("Daisy Co:0")});
        QTest::newRow("hidden, ticked") << QStringLiteral("type:hidden gem") << true << QStringLiteral("Hidden Gem") << QString()
                                        << (before + QStringList{QStringLiteral("Hidden Gem:0")});
        QTest::newRow("quoting, picked") << QStringLiteral("pick:Acme") << false << QString() << refused.arg(QStringLiteral("Acme"))
                                         << before;
        QTest::newRow("quoting, typed") << QStringLiteral("type:BLOOM") << false << QString() << refused.arg(QStringLiteral("Bloom"))
                                        << before;
        QTest::newRow("quoting, after Backspace") << QStringLiteral("backspace:Ac") << false << QString()
                                                  << refused.arg(QStringLiteral("Acme")) << before;
    }
    void thePartyVendorDialogAttachesABusiness()
    {
        QFETCH(QString, action);
        QFETCH(bool, tick);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(QStringList, vendors);
        PartyVendorDb t;
        ScriptedPrompts prompts;
        QString caption;
        QCOMPARE(attachThroughDialog(t.c, t.flowers, action, tick, &caption), result);
        QCOMPARE(caption, QStringLiteral("Add a Party vendor for Flowers"));
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(t.vendors(t.flowers), vendors);
        if (result.isEmpty())
            return;
        // the new quote starts with the budget's items, without prices, and is not the contract
        const qint32 quote = t.value(QStringLiteral("SELECT max(BusinessAssignmentID) FROM BusinessPartyAssignments")).toInt();
        QCOMPARE(t.count(QStringLiteral("SELECT Selected FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {quote}), 0);
        QStringList items;
        const Recordset rows = t.c.query(QStringLiteral("SELECT Item, Description, Tax, Price, Qty FROM ExpenseItems "
                                                        "WHERE BusinessAssignmentID = ? ORDER BY Item"),
                                         {quote});
        for (const QVariantList &row : rows.rows())
            items << QStringLiteral("%1|%2|%3|%4|%5").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                                                            row.at(3).toString(), row.at(4).toString());
        QCOMPARE(items, (QStringList{QStringLiteral("Bouquets|white|-1|0|0"), QStringLiteral("Vases||0|0|0")}));
    }

    void aFailedAttachLeavesNothing()
    {
        PartyVendorDb t;
        ScriptedPrompts prompts;
        const int businesses = t.count(QStringLiteral("SELECT count(*) FROM Businesses"));
        t.c.execute(QStringLiteral("CREATE TEMP TRIGGER vendorcommands_fail BEFORE INSERT ON ExpenseItems BEGIN SELECT RAISE(ABORT, 'no'); END"));
        QCOMPARE(attachThroughDialog(t.c, t.flowers, QStringLiteral("type:Daisy Co"), true), QString());
        t.c.execute(QStringLiteral("DROP TRIGGER vendorcommands_fail"));
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY(prompts.texts().first().startsWith(QStringLiteral("The vendor could not be added.")));
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM Businesses")), businesses);
        QCOMPARE(t.vendors(t.flowers), (QStringList{QStringLiteral("Acme:-1"), QStringLiteral("Bloom:-1")}));
    }

    void deletingAVendorShowsItsNeighbour_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("next sibling") << QStringLiteral("acmeFlowers") << QStringLiteral("bloomFlowers");
        QTest::newRow("previous sibling") << QStringLiteral("candlesFlowers") << QStringLiteral("bloomFlowers");
        QTest::newRow("its category") << QStringLiteral("acmeMusic") << QStringLiteral("music");
    }
    void deletingAVendorShowsItsNeighbour()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, shown);
        VendorCommandsScreen f;
        const QHash<QString, QString> keys{{QStringLiteral("acmeFlowers"), QStringLiteral("V%1").arg(f.acmeFlowers)},
                                           {QStringLiteral("bloomFlowers"), QStringLiteral("V%1").arg(f.bloomFlowers)},
                                           {QStringLiteral("candlesFlowers"), QStringLiteral("V%1").arg(f.candlesFlowers)},
                                           {QStringLiteral("acmeMusic"), QStringLiteral("V%1").arg(f.acmeMusic)},
                                           {QStringLiteral("music"), QStringLiteral("C%1").arg(f.music)}};
        f.control<QTreeWidget>("tvwVendors")->setCurrentItem(f.screen->node(keys.value(deleted)));
        f.prompts.answers << Prompts::Answer::Yes;
        f.screen->Delete();
        QVERIFY(!f.screen->node(keys.value(deleted)));
        QCOMPARE(f.shownKey(), keys.value(shown));
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"),
                           {keys.value(deleted).mid(1).toInt()}),
                 0);
        // only the contract vendor's delete posts the category anew
        const bool contract = deleted == QLatin1String("acmeFlowers");
        QCOMPARE(f.t.amount(f.flowers, "Actual"), BudgetFixture::money(contract ? "0" : "80"));
        QCOMPARE(f.t.amount(f.music, "Actual"), BudgetFixture::money("25"));
    }

    void theDeleteQuestions()
    {
        VendorCommandsScreen f;
        f.click(f.bloomFlowers);
        f.screen->Delete();
        f.click(f.flowers, false);
        f.screen->Delete();
        QCOMPARE(f.prompts.texts(),
                 (QStringList{QStringLiteral("Are you sure that you want to delete Bloom from the Flowers category?  You will lose all quote "
                                             "information about this vendor."),
                              QStringLiteral("Are you sure that you want to delete the Flowers category? This will remove all wedding "
                                             "professionals that you have entered for this category, and remove it from your master "
                                             "budget.")}));
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE WorksheetType = 2")), 4);
        f.prompts.answers << Prompts::Answer::Yes;
        f.screen->Delete();
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM ExpenseCategories WHERE CategoryID = ?"), {f.flowers}), 0);
        QCOMPARE(f.shownKey(), QStringLiteral("C%1").arg(f.music));
    }

    void aHiddenBusinessGoesWithItsLastQuote()
    {
        VendorCommandsScreen f;
        f.t.c.execute(QStringLiteral("UPDATE Businesses SET IsVisible = 0 WHERE BusinessID IN (?, ?)"), {f.bloom, f.candles});
        const qint32 elsewhere = f.t.worksheet(f.t.category(QStringLiteral("Flowers"), true, f.t.party(QStringLiteral("Other"))), 2, 0, 0, f.bloom);
        f.screen->RefreshVendorTree(QString());
        for (qint32 quote : {f.bloomFlowers, f.candlesFlowers}) {
            f.click(quote);
            f.prompts.answers << Prompts::Answer::Yes;
            f.screen->Delete();
        }
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM Businesses WHERE BusinessID = ?"), {f.bloom}), 1);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {elsewhere}), 1);
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM Businesses WHERE BusinessID = ?"), {f.candles}), 0);
    }

    void addAttachesToTheCategoryOfTheNode()
    {
        VendorCommandsScreen f;
        f.click(f.acmeMusic);
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCompany"))->setText(QStringLiteral("Drums Inc"));
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        });
        f.screen->Add();
        QTreeWidgetItem *shown = f.control<QTreeWidget>("tvwVendors")->currentItem();
        QCOMPARE(shown->text(0), QStringLiteral("Drums Inc"));
        QCOMPARE(shown->parent(), f.screen->node(QStringLiteral("C%1").arg(f.music)));
        QCOMPARE(f.control<QLineEdit>("txtCoName")->text(), QStringLiteral("Drums Inc"));
    }

    void addWithoutANodeAddsACategory()
    {
        VendorCommandsScreen f;
        f.t.c.execute(QStringLiteral("UPDATE ExpenseCategories SET VendorRequired = 0"));
        auto *picker = f.control<QComboBox>("cboParty");
        emit picker->activated(picker->currentIndex());
        QVERIFY(!f.control<QTreeWidget>("tvwVendors")->currentItem());
        onNextModal([](QWidget &dialog) {
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCtgry"))->setText(QStringLiteral("Cake"));
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        });
        f.screen->Add();
        QVERIFY(f.toolEnabled("btnDelete"));
        const qint32 cake = f.t.value(QStringLiteral("SELECT CategoryID FROM ExpenseCategories WHERE Category = 'Cake'")).toInt();
        QCOMPARE(f.shownKey(), QStringLiteral("C%1").arg(cake));
    }

    void detailsOpensTheQuoteAndTheScreenGoesOn()
    {
        VendorCommandsScreen f;
        f.click(f.bloomFlowers);
        QString opened;
        onNextModal([&opened](QWidget &dialog) {
            opened = dialog.objectName();
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButtons(3)"))->click();
        });
        f.screen->Details();
        QCOMPARE(opened, QStringLiteral("frmQuote"));
        QVERIFY(f.prompts.shown.isEmpty());
        QTest::keyClick(f.control<QCheckBox>("chkContractSigned"), Qt::Key_Space);
        QCOMPARE(f.t.count(QStringLiteral("SELECT Selected FROM BusinessPartyAssignments WHERE BusinessAssignmentID = ?"), {f.bloomFlowers}), -1);
        f.click(f.acmeMusic);
        QCOMPARE(f.control<QLineEdit>("txtCoName")->text(), QStringLiteral("Acme"));
    }

    void emailBeforeAnyVendorPassesNone()
    {
        VendorCommandsScreen f;
        QCOMPARE(f.screen->businessId(), 0);
        int page = -1;
        onNextModal([&page](QWidget &dialog) {
            page = budgetControl<QTabWidget>(dialog, QStringLiteral("tabEMail"))->currentIndex();
            dialog.close();
        });
        f.screen->email();
        QCOMPARE(page, 1);
    }

    void theCompanyName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("untrimmed") << QStringLiteral(" Acme Co ") << true << QStringLiteral(" Acme Co ") << QString();
        QTest::newRow("taken") << QStringLiteral("bloom") << false << QStringLiteral("Acme")
                               << QStringLiteral("A business named bloom already exisits.  Business names must be unique.");
        QTest::newRow("blank") << QStringLiteral("  ") << false << QStringLiteral("Acme") << QStringLiteral("A Business Name cannot be blank.");
    }
    void theCompanyName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        VendorCommandsScreen f;
        f.click(f.acmeFlowers);
        auto *box = f.control<QLineEdit>("txtCoName");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTreeWidgetItem *node = f.screen->node(QStringLiteral("V%1").arg(f.acmeFlowers));
        QCOMPARE(node->text(0), typed); // the node follows the typing
        QCOMPARE(f.screen->saving().flush(), accepted);
        QCOMPARE(f.t.text(QStringLiteral("SELECT BusinessName FROM Businesses WHERE BusinessID = ?"), {f.acme}), stored);
        QCOMPARE(f.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(node->text(0), stored);
        QCOMPARE(box->text(), stored);
    }

    void closingWhileAFieldIsEditedStoresIt()
    {
        VendorCommandsScreen f;
        f.click(f.acmeFlowers);
        typeInto(f.control("txtSPInfo(1)"), QStringLiteral(" 10011 "));
        f.window->ClickSlider(QStringLiteral("btnFinances"));
        QCOMPARE(f.t.text(QStringLiteral("SELECT PostalCode FROM Businesses WHERE BusinessID = ?"), {f.acme}), QStringLiteral("10011"));
    }

    void fieldsAndContactsOfTheVendor()
    {
        VendorCommandsScreen f;
        f.click(f.acmeFlowers);
        auto *city = f.control<QComboBox>("cboSPInfo(0)");
        QVERIFY(f.enter("cboSPInfo(0)", QStringLiteral("Haifa ")));
        QVERIFY(f.enter("cboSPInfo(0)", QStringLiteral("haifa")));
        QCOMPARE(f.t.text(QStringLiteral("SELECT City FROM Businesses WHERE BusinessID = ?"), {f.acme}), QStringLiteral("haifa"));
        QCOMPARE(city->findText(QStringLiteral("Haifa"), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0
                     && city->findText(QStringLiteral("haifa"), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0,
                 true);
        QVERIFY(f.enter("txtSPInfo(10)", QStringLiteral("  call first ")));
        QCOMPARE(f.t.text(QStringLiteral("SELECT Notes FROM Businesses WHERE BusinessID = ?"), {f.acme}), QStringLiteral("call first"));

        typeInto(f.control("txtSPInfo(5)"), QStringLiteral("  "));
        QVERIFY(!f.toolEnabled("btnInternet"));
        typeInto(f.control("txtSPInfo(5)"), QStringLiteral(" w"));
        QVERIFY(f.toolEnabled("btnInternet"));
        f.screen->VisitWebSite();
        QCOMPARE(f.shell.addresses, QStringList{QStringLiteral(" w")});

        f.control<LinkLabel>("lblAdd")->click();
        f.control<BusinessGridView>("grdContacts")->finishEditing();
        f.control<LinkLabel>("lblAdd")->click();
        f.control<BusinessGridView>("grdContacts")->finishEditing();
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessContacts WHERE BusinessID = ?"), {f.acme}), 1);
        QCOMPARE(f.screen->contactsModel().rowCount(), 1);
        f.control<LinkLabel>("lblDelete")->click();
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM BusinessContacts")), 0);
        QVERIFY(!f.control("lblDelete")->isEnabled());
    }
};

QObject *createVendorCommandsTest()
{
    return new VendorCommandsTest;
}

#include "tst_vendorcommands.moc"
