/*
 * Tests what the businesses screen shows and how a business gets into the list. The first tests
 * run the add dialog alone against a database; the others open the screen in a window and read its
 * list, filter, tabs and grids. The helpers in the unnamed namespace find controls by name and
 * imitate the user's choices. Rows are stored before the screen is opened, because its first load
 * is what most checks look at. The last test leaves the screen with an edit still pending and
 * expects the value to be stored.
 */
#include "budget/model/businessesstore.h"
#include "budget/businessgrids.h"
#include "budget/frmaddbusiness.h"
#include "budget/frmbusinesses.h"
#include "budget/model/businessgridmodels.h"
#include "businessesfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QStyle>
#include <QHeaderView>
#include <QTest>

namespace {

// The dialog answered by typing the name and pressing OK; a refused name is then cancelled.
QString addThroughDialog(Connection &c, const QString &typed)
{
    // Set up before the call to Add, which blocks while the dialog is open. The text is captured
    // by value, so the handler has its own copy.
    onNextModal([typed](QWidget &dialog) {
        auto *name = budgetControl<QLineEdit>(dialog, QStringLiteral("txtCompany"));
        name->setText(typed);
        budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"))->click();
        // OK closes the dialog when the name is accepted. If it is still visible the name was
        // refused, and it has to be cancelled or Add would never return.
        if (dialog.isVisible())
            budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(1)"))->click();
    });
    return frmAddBusiness::Add(0, QStringLiteral("0"), c);
}

QStringList listEntries(QWidget &screen)
{
    auto *list = budgetControl<QListWidget>(screen, QStringLiteral("lstBusinesses"));
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

QString selectedEntry(QWidget &screen)
{
    auto *list = budgetControl<QListWidget>(screen, QStringLiteral("lstBusinesses"));
    // A list without a current item gives an empty string, so a missing selection fails the
    // comparison instead of crashing.
    return list->currentItem() ? list->currentItem()->text() : QString();
}

void chooseFilter(QWidget &screen, const QString &entry)
{
    auto *filter = budgetControl<QComboBox>(screen, QStringLiteral("cboShowCategory"));
    const int index = filter->findText(entry);
    // A missing entry is a mistake in the test's own setup, so the run stops here with the name
    // and does not go on with index -1.
    if (index < 0)
        qFatal("no filter entry %s", qPrintable(entry));
    filter->setCurrentIndex(index);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand.
    emit filter->activated(index);
}

void chooseBusiness(QWidget &screen, const QString &name)
{
    auto *list = budgetControl<QListWidget>(screen, QStringLiteral("lstBusinesses"));
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no business %s", qPrintable(name));
    // Changing the current item is what makes the screen load the business, as a click in the list
    // would.
    list->setCurrentItem(found.first());
}

} // namespace

class BusinessesTest : public QObject
{
    Q_OBJECT
private slots:
    void theBusinessDialogAddsOrShowsABusiness_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored"); // the business names afterwards, visible ones with "+"
        const QStringList before{QStringLiteral("+Acme"), QStringLiteral("Bloom")};
        QTest::newRow("blanks around") << QStringLiteral(" Acorn ") << QStringLiteral("Acorn") << QString()
                                       << (before + QStringList{QStringLiteral("+Acorn")});
        // The lookup ignores case, so "ACME" finds the visible Acme. The dialog stays open with
        // the message, the helper cancels it, and the result is empty.
        QTest::newRow("listed, other case") << QStringLiteral("ACME") << QString()
                                            << QStringLiteral("You already have a business named ACME. ") << before;
        // A hidden business is not reported as a duplicate. It becomes visible, no row is added,
        // and the result is the stored spelling "Bloom", not the typed "bloom".
        QTest::newRow("hidden vendor") << QStringLiteral("bloom") << QStringLiteral("Bloom") << QString()
                                       << QStringList{QStringLiteral("+Acme"), QStringLiteral("+Bloom")};
        QTest::newRow("double quotes") << QStringLiteral("The \"Best\" Band") << QStringLiteral("The \"Best\" Band") << QString()
                                       << (before + QStringList{QStringLiteral("+The \"Best\" Band")});
        // 120 characters are typed and the first 100 are kept, both in the result and in the
        // stored row.
        const QString longName = QString(120, QLatin1Char('x'));
        QTest::newRow("at most 100 characters") << longName << longName.left(100) << QString()
                                                << (before + QStringList{QLatin1Char('+') + longName.left(100)});
    }
    void theBusinessDialogAddsOrShowsABusiness()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        BusinessesDb t;
        ScriptedPrompts prompts;
        t.business(QStringLiteral("Acme"));
        t.business(QStringLiteral("Bloom"), false);
        QCOMPARE(addThroughDialog(t.c, typed), result);
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QStringList names;
        // The two owner rows marked IsBudget or IsActual are not real businesses and are left out.
        // Ordering by ID puts a newly added name last, which is why the expected lists append it
        // to the earlier ones.
        const Recordset rows = t.c.query(QStringLiteral("SELECT BusinessName, IsVisible FROM Businesses WHERE IsBudget = 0 AND IsActual = 0 "
                                                        "ORDER BY BusinessID"));
        for (const QVariantList &row : rows.rows())
            names << (row.at(1).toInt() ? QStringLiteral("+") : QString()) + row.at(0).toString();
        QCOMPARE(names, stored);
    }

    void theBusinessDialogCancelsWithoutAName_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void theBusinessDialogCancelsWithoutAName()
    {
        QFETCH(int, way);
        BusinessesDb t;
        ScriptedPrompts prompts;
        QCOMPARE(addThroughDialog(t.c, QStringLiteral("Acme")), QStringLiteral("Acme"));
        // The three ways out must behave alike. OK is disabled until something is typed, and the
        // typed "Zest" must be discarded whether the dialog ends by its button, the Esc key or the
        // close box.
        onNextModal([way](QWidget &dialog) {
            auto *ok = budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(0)"));
            QVERIFY(!ok->isEnabled()); // nothing typed yet
            budgetControl<QLineEdit>(dialog, QStringLiteral("txtCompany"))->setText(QStringLiteral("Zest"));
            QVERIFY(ok->isEnabled());
            if (way == 0)
                budgetControl<QPushButton>(dialog, QStringLiteral("cmdButton(1)"))->click();
            else if (way == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        // An empty result is how Add tells its caller that no business was chosen.
        QCOMPARE(frmAddBusiness::Add(0, QStringLiteral("0"), t.c), QString());
        QCOMPARE(t.count(QStringLiteral("SELECT count(*) FROM Businesses WHERE BusinessName = 'Zest'")), 0);
    }

    void theScreenListsVisibleBusinessesByCategory()
    {
        BusinessesWindow f;
        // The lower-case name checks the sorting: by character code Bloom would come before acme,
        // but the list ignores case and puts acme first.
        const qint32 acme = f.t.business(QStringLiteral("acme"));
        const qint32 bloom = f.t.business(QStringLiteral("Bloom"));
        const qint32 hidden = f.t.business(QStringLiteral("Hidden"), false);
        const qint32 flowers = f.t.businessCategory(QStringLiteral("Flowers"));
        const qint32 music = f.t.businessCategory(QStringLiteral("Music"));
        f.t.link(bloom, flowers);
        // Neither the hidden business nor the budget owner may turn up under Flowers, although
        // both are linked to it. Only Bloom is expected there.
        f.t.link(hidden, flowers);
        f.t.link(BudgetFixture::budgetOwner, flowers);
        f.t.link(acme, music);
        f.t.c.execute(QStringLiteral("UPDATE Businesses SET City = 'Haifa', State = 'North', WWW = 'acme.example' WHERE BusinessID = ?"),
                      {acme});
        // Marks both owner rows as visible, so that visibility alone cannot be what keeps them out
        // of the list.
        f.t.c.execute(QStringLiteral("UPDATE Businesses SET IsVisible = -1 WHERE BusinessID IN (?, ?)"),
                      {BudgetFixture::budgetOwner, BudgetFixture::actualOwner});
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        QCOMPARE(screen.windowTitle(), QStringLiteral("Businesses"));
        QCOMPARE(listEntries(screen), (QStringList{QStringLiteral("acme"), QStringLiteral("Bloom")}));
        QCOMPARE(selectedEntry(screen), QStringLiteral("acme"));
        QCOMPARE(screen.businessId(), acme);
        QCOMPARE(budgetControl<QLineEdit>(screen, QStringLiteral("txtBusinessName"))->text(), QStringLiteral("acme"));
        QCOMPARE(budgetControl<QComboBox>(screen, QStringLiteral("cboSPInfo(0)"))->currentText(), QStringLiteral("Haifa"));
        QCOMPARE(budgetControl<QComboBox>(screen, QStringLiteral("cboSPInfo(1)"))->currentText(), QStringLiteral("North"));
        QVERIFY(f.toolEnabled("btnInternet"));
        QVERIFY(f.toolEnabled("btnDelete"));
        auto *tabs = budgetControl<QTabWidget>(screen, QStringLiteral("tabAddInfo"));
        QCOMPARE(tabs->currentIndex(), 3);
        QVERIFY(!tabs->isTabVisible(1));
        // Categories are sorted by name, so row 0 is Flowers and row 1 is Music. acme is linked to
        // Music and has row 1 ticked; after the switch to Bloom it is row 0.
        QCOMPARE(screen.categoriesModel().index(1, BusinessCategoriesModel::Assign).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        chooseBusiness(screen, QStringLiteral("Bloom"));
        QVERIFY(!f.toolEnabled("btnInternet")); // no web address
        QCOMPARE(screen.categoriesModel().index(0, BusinessCategoriesModel::Assign).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        chooseFilter(screen, QStringLiteral("Flowers"));
        QCOMPARE(listEntries(screen), QStringList{QStringLiteral("Bloom")});
        // The filter removes the selected Bloom from the list, so the selection passes to acme.
        // Its web address makes the tool available again.
        chooseFilter(screen, QStringLiteral("Music"));
        QCOMPARE(listEntries(screen), QStringList{QStringLiteral("acme")});
        QVERIFY(f.toolEnabled("btnInternet"));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void onlyThePseudoBusinessesGiveTheEmptyScreen()
    {
        // No business is added, so the database holds just the owner rows, and the screen must
        // treat that as having none.
        BusinessesWindow f;
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        QVERIFY(listEntries(screen).isEmpty());
        QVERIFY(!f.toolEnabled("btnDelete"));
        QVERIFY(!f.toolEnabled("btnInternet"));
        QVERIFY(f.toolEnabled("btnAdd"));
        for (const char *name : {"txtBusinessName", "txtSPInfo(0)", "txtSPInfo(4)", "lstBusinesses", "cboSPInfo(0)", "grdContacts"}) {
            QWidget *control = budgetControl<QWidget>(screen, QString::fromLatin1(name));
            // The message carries the control's name, since the line number is the same for every
            // pass of the loop.
            QVERIFY2(!control->isEnabled(), name);
        }
        QVERIFY(budgetControl<QLineEdit>(screen, QStringLiteral("txtBusinessName"))->text().isEmpty());
        auto *filter = budgetControl<QComboBox>(screen, QStringLiteral("cboShowCategory"));
        // The filter stays usable even on the empty screen, with the entry for all businesses as
        // its one choice.
        QVERIFY(filter->isEnabled());
        QCOMPARE(filter->count(), 1);
        QCOMPARE(filter->itemText(0), QStringLiteral("All Businesses"));
        QVERIFY(!budgetControl<QLabel>(screen, QStringLiteral("lblDelete(0)"))->isEnabled());
        QCOMPARE(screen.categoriesModel().rowCount(), 0);
    }

    void withoutCategoriesTheCategoryDeleteStaysDisabled()
    {
        BusinessesWindow f;
        f.t.business(QStringLiteral("Acme"));
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        QCOMPARE(budgetControl<QComboBox>(screen, QStringLiteral("cboShowCategory"))->count(), 1);
        // There is no category to delete, but adding the first one must remain possible.
        QVERIFY(!budgetControl<QLabel>(screen, QStringLiteral("lblDelete(0)"))->isEnabled());
        QVERIFY(budgetControl<QLabel>(screen, QStringLiteral("lblAdd(0)"))->isEnabled());
    }

    void theJournalListsTheNewestFirstWithItsTime()
    {
        BusinessesWindow f;
        const qint32 acme = f.t.business(QStringLiteral("Acme"));
        // Stored oldest first, and the contacts below in reverse alphabetical order, so that the
        // expected order cannot come from the order of insertion.
        f.t.journal(acme, QStringLiteral("2026-03-01 09:05:00"), QStringLiteral("first call"));
        f.t.journal(acme, QStringLiteral("2026-11-20 17:30:00"), QStringLiteral("contract"));
        f.t.contact(acme, QStringLiteral("Zoe"));
        f.t.contact(acme, QStringLiteral("Adam"));
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        const BusinessRowsModel &journal = screen.journalModel();
        QCOMPARE(journal.rowCount(), 2);
        QCOMPARE(journal.index(0, 3).data().toString(), QStringLiteral("contract"));
        // Month and day have two digits, while the hour is on the 12-hour clock without a leading
        // zero: 17:30 reads 5:30 PM and 09:05 reads 9:05 AM.
        QCOMPARE(journal.index(0, 2).data().toString(), QStringLiteral("11/20/2026 5:30 PM"));
        QCOMPARE(journal.index(1, 2).data().toString(), QStringLiteral("03/01/2026 9:05 AM"));
        QCOMPARE(screen.contactsModel().index(0, 2).data().toString(), QStringLiteral("Adam"));
        auto *contacts = budgetControl<QTableView>(screen, QStringLiteral("grdContacts"));
        // The first two columns are in the model but hidden, so column 2, the contact name, is the
        // first one the user sees.
        QVERIFY(contacts->isColumnHidden(0) && contacts->isColumnHidden(1) && !contacts->isColumnHidden(2));
        QCOMPARE(screen.contactsModel().headerData(4, Qt::Horizontal).toString(), QStringLiteral("E-Mail Address"));
        QVERIFY(budgetControl<QLabel>(screen, QStringLiteral("lblDelete(3)"))->isEnabled());
    }

    // The contacts grid shows every heading and value whole: a long e-mail address widens its own
    // column, not the others.
    void contactColumnsShowTheirTextsWhole()
    {
        BusinessesWindow f;
        const qint32 bloom = f.t.business(QStringLiteral("Blooming Branches Florist"));
        const qint32 dana = f.t.contact(bloom, QStringLiteral("Dana Levin"), QStringLiteral("dana@bloomingbranches.example"));
        f.t.c.execute(QStringLiteral("UPDATE BusinessContacts SET Phone = '(212) 555-0148', Mobile = '(917) 555-0199' WHERE ContactID = ?"),
                      {dana});
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        auto *contacts = budgetControl<QTableView>(screen, QStringLiteral("grdContacts"));
        const BusinessRowsModel &model = screen.contactsModel();
        // Qt's item views leave the focus frame margin plus one pixel on either side of a text.
        // With a margin of 2, for example, that makes 2 * (2 + 1) = 6 pixels on top of the text's
        // own width.
        const int margins = 2 * (contacts->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, contacts) + 1);
        QStringList cut;
        for (int column = 2; column < model.columnCount(); ++column) {
            const QString heading = model.headerData(column, Qt::Horizontal).toString();
            const QString value = model.index(0, column).data().toString();
            // A column has to fit the wider of its heading and its value. Headings that do not fit
            // are collected, so one failure names all the columns concerned.
            const int needed = std::max(contacts->horizontalHeader()->sectionSizeHint(column),
                                        contacts->fontMetrics().horizontalAdvance(value) + margins);
            if (needed > contacts->columnWidth(column))
                cut << heading;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
        // Sharing the width equally could also show everything whole; the shorter name column must
        // stay narrower than the e-mail column.
        QVERIFY(contacts->columnWidth(2) < contacts->columnWidth(4));
    }

    void deletingTheFilteredCategoryFallsBackToAllBusinesses()
    {
        BusinessesWindow f;
        f.t.business(QStringLiteral("Acme"));
        const qint32 bloom = f.t.business(QStringLiteral("Bloom"));
        const qint32 flowers = f.t.businessCategory(QStringLiteral("Flowers"));
        f.t.link(bloom, flowers);
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        chooseFilter(screen, QStringLiteral("Flowers"));
        QCOMPARE(selectedEntry(screen), QStringLiteral("Bloom"));
        auto *grid = budgetControl<QTableView>(screen, QStringLiteral("grdCategories"));
        // The delete link works on the grid's current row, so Flowers, the one category, is made
        // current first.
        grid->setCurrentIndex(screen.categoriesModel().index(0, BusinessCategoriesModel::CategoryName));
        budgetControl<LinkLabel>(screen, QStringLiteral("lblDelete(0)"))->click();
        auto *filter = budgetControl<QComboBox>(screen, QStringLiteral("cboShowCategory"));
        QCOMPARE(filter->currentText(), QStringLiteral("All Businesses"));
        QCOMPARE(listEntries(screen), (QStringList{QStringLiteral("Acme"), QStringLiteral("Bloom")}));
        // Bloom was selected under the filter and must stay so when the full list returns,
        // although Acme now stands first. The ID confirms that the record has not changed either.
        QCOMPARE(selectedEntry(screen), QStringLiteral("Bloom"));
        QCOMPARE(screen.businessId(), bloom);
        // The link between Bloom and the category must go with the category, while Bloom itself
        // stays listed.
        QCOMPARE(f.t.count(QStringLiteral("SELECT count(*) FROM CategoriesToBusinesses")), 0);
        QVERIFY(!budgetControl<QLabel>(screen, QStringLiteral("lblDelete(0)"))->isEnabled());
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void closingWhileAFieldIsEditedSavesIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        // One field of each kind: two text fields and an editable pick list, each stored in a
        // different column of Businesses.
        QTest::newRow("phone") << QStringLiteral("txtSPInfo(0)") << QStringLiteral("BusinessPhone");
        QTest::newRow("notes") << QStringLiteral("txtSPInfo(5)") << QStringLiteral("Notes");
        QTest::newRow("country") << QStringLiteral("cboSPInfo(2)") << QStringLiteral("Country");
    }
    void closingWhileAFieldIsEditedSavesIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        BusinessesWindow f;
        const qint32 acme = f.t.business(QStringLiteral("Acme"));
        frmBusinesses &screen = f.open<frmBusinesses>("btnBusinesses");
        budgetControl<QTabWidget>(screen, QStringLiteral("tabAddInfo"))->setCurrentIndex(3);
        // The field is neither left nor flushed after typing, so the edit is still pending when
        // the window moves to another screen. That change has to save it, trimmed from "  555  "
        // to "555".
        typeInto(budgetControl<QWidget>(screen, field), QStringLiteral("  555  "));
        f.window->ClickSlider(QStringLiteral("btnFinances"));
        QCOMPARE(f.t.text(QStringLiteral("SELECT %1 FROM Businesses WHERE BusinessID = ?").arg(column), {acme}), QStringLiteral("555"));
    }
};

// Gives a test runner its instance of a class defined in this source file. The object has no
// parent, so the caller has to take care of it.
QObject *createBusinessesTest()
{
    return new BusinessesTest;
}

#include "tst_businesses.moc"
