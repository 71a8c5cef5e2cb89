/*
 * Drives the e-mail dialog through its own widgets, and tests the building of mailto links
 * directly. EMailDb fills a database and holds the prompts and the recording shell; Dialog then
 * opens the form and offers shortcuts to its controls by page, 0 for family and friends and 1 for
 * businesses. The form is given only a tab and a business id, so EMailDb has to be constructed
 * before Dialog. Addresses travel from grid rows into the To, Cc and Bcc boxes, from there into
 * one link, and end in the shell's list of URLs, where the tests read them.
 */
#include "contacts/frmemail.h"

#include "contacts/model/emailgridmodel.h"
#include "contacts/model/mailtolink.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/shell.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

namespace {

// Family and friends with e-mail addresses, and business contacts:
//   Friends:          David Cohen (personal and business), Sarah Cohen (personal), Yael Cohen (none)
//   Family "Close":   Miriam Levi
//   no category:      Noam Adler; the user's own family, Ben Zion
//   businesses:       3 Zabar Catering (Caterers: Avi, Rina, and a contact without an address),
//                     31 Aardvark Flowers (Caterers and Florists: Dana), 4 Nowhere Co (no category: Eli)
struct EMailDb
{
    // Members are initialized in the order of declaration and destroyed in reverse: the database
    // fixture has to exist before the connection, and the reference c can be bound only after db.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    RecordingShell shell;
    CDBConnection db;
    Connection &c = db.DBConnection();

    EMailDb()
    {
        const qint32 cohen = household(QStringLiteral("Friends"));
        person(cohen, 0, QStringLiteral("David"), QStringLiteral("Cohen"), QStringLiteral("david@cohen.example"),
               QStringLiteral("dcohen@work.example"));
        person(cohen, 1, QStringLiteral("Sarah"), QStringLiteral("Cohen"), QStringLiteral("sarah@cohen.example"));
        person(cohen, 2, QStringLiteral("Yael"), QStringLiteral("Cohen"));
        person(household(QStringLiteral("Family \"Close\"")), 0, QStringLiteral("Miriam"), QStringLiteral("Levi"),
               QStringLiteral("miriam@levi.example"));
        person(household(QVariant()), 0, QStringLiteral("Noam"), QStringLiteral("Adler"), QStringLiteral("noam@adler.example"));
        person(household(QVariant(), true), 0, QStringLiteral("Ben"), QStringLiteral("Zion"), QStringLiteral("bz@home.example"));

        c.execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryID, BusinessCategoryName) VALUES "
                                 "(1, 'Florists'), (2, 'Caterers')"));
        // Ids 3 and 31 share their first digit, and Aardvark Flowers sorts before Zabar Catering.
        // A search for business 3 that compared only the beginning of the id would thus stop at 31
        // first.
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessID, BusinessName) VALUES "
                                 "(3, 'Zabar Catering'), (31, 'Aardvark Flowers'), (4, 'Nowhere Co')"));
        c.execute(QStringLiteral("INSERT INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) VALUES (3, 2), (31, 2), (31, 1)"));
        c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, EMail) VALUES "
                                 "(3, 'Rina', 'rina@zabar.example'), (3, 'Avi', 'avi@zabar.example'), (3, 'Office', ''), "
                                 "(31, 'Dana', 'dana@aardvark.example'), (4, 'Eli', 'eli@nowhere.example')"));
    }

    // Returns the new GroupID for person() to use. A null QVariant as category makes a household
    // without one; calling this twice with the same category makes two households.
    qint32 household(const QVariant &category, bool myFamily = false)
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category, MyFamily) VALUES (?, ?)"), {category, myFamily});
        return qint32(c.lastInsertId());
    }
    void person(qint32 group, int type, const QString &first, const QString &last, const QString &personal = QString(),
                const QString &business = QString())
    {
        // An address left out is a null QString and is bound as a null value, while the contact
        // "Office" is stored with an empty string. The data thus holds both forms of a missing
        // address.
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, GLName, PersonalEMail, BusinessEMail) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {group, type, first, last, personal.isNull() ? QVariant() : QVariant(personal),
                   business.isNull() ? QVariant() : QVariant(business)});
    }
};

// Finds a control by its object name, at any depth below the parent. A wrong name or widget type
// ends the whole program with the name in the message, so callers use the result without checking
// for null.
template <typename T>
T *control(QWidget &parent, const QString &name)
{
    T *widget = parent.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

struct Dialog
{
    frmEMail form;

    explicit Dialog(qint32 tab = 0, qint32 business = -1)
    {
        // The arguments are handed over before show(), so the form already knows its tab and
        // business when it appears. A business of -1 means none is preselected.
        form.setArguments(tab, business);
        form.show();
    }
    QTableView *grid(int page) { return control<QTableView>(form, QStringLiteral("grdEMail(%1)").arg(page)); }
    QComboBox *category(int page) { return control<QComboBox>(form, QStringLiteral("cboCategory(%1)").arg(page)); }
    QTabWidget *tabs() { return control<QTabWidget>(form, QStringLiteral("tabEMail")); }
    QString recipients(int box)
    {
        // To (0) is a multi-line box, Cc (1) and Bcc (2) are single-line ones. The type asked for
        // must fit the box, or control() aborts.
        if (box == 0)
            return control<QPlainTextEdit>(form, QStringLiteral("txtEMailRecipients(0)"))->toPlainText();
        return control<QLineEdit>(form, QStringLiteral("txtEMailRecipients(%1)").arg(box))->text();
    }
    // click() does nothing on a disabled button, so a test sees the same effect a user would.
    void button(const QString &name) { control<QPushButton>(form, name)->click(); }

    // Each row of the page's grid as its cells joined by "|", hidden id first.
    QStringList rows(int page)
    {
        QStringList out;
        // Reads the model and not the view, which is why the hidden column is included.
        QAbstractItemModel *model = grid(page)->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < model->columnCount(); ++col)
                cells << model->index(r, col).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    void chooseCategory(int page, const QString &text)
    {
        const int index = category(page)->findText(text, Qt::MatchExactly);
        // A failed check returns from this helper only: the test is marked as failed, but its
        // caller runs on with the old category.
        QVERIFY2(index >= 0, qPrintable(text));
        // Choosing the entry that is already current emits no change signal. For "All" on a newly
        // opened family page, the rows compared are therefore those loaded on opening.
        category(page)->setCurrentIndex(index);
    }
    // The current row's cell of the column, or "none".
    QString current(int page, const QString &key)
    {
        // Looks at the current index, which is separate from the selection: rows marked by
        // select() don't show up here.
        const QModelIndex index = grid(page)->currentIndex();
        if (!index.isValid())
            return QStringLiteral("none");
        return form.grid(page)->cell(index.row(), key).toString();
    }
    void select(int page, const QList<int> &rows)
    {
        tabs()->setCurrentIndex(page);
        QItemSelectionModel *selection = grid(page)->selectionModel();
        selection->clearSelection();
        // The Rows flag widens one index to its whole row, and Select without Clear adds to the
        // rows already marked. The order of the numbers passed in is thus the order of selecting,
        // not of the rows in the grid.
        for (const int r : rows)
            selection->select(grid(page)->model()->index(r, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

class EMailTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }

    // The link: every part trimmed and percent-encoded as UTF-8, addresses' "@", ";" and "," kept.
    void link_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<QString>("link");
        QTest::newRow("everything") << " a@x.example;b@y.example; " << " Dinner " << "c@z.example;" << "d@w.example;"
                                    << "mailto:a@x.example;b@y.example;?subject=Dinner&cc=c@z.example;&bcc=d@w.example;";
        // The subject is always written, as "%20" when nothing is left after trimming, while a
        // blank Cc or Bcc drops out together with its "&cc=" or "&bcc=".
        QTest::newRow("empty subject is one blank, no cc or bcc") << "a@x.example;" << "   " << " " << ""
                                                                  << "mailto:a@x.example;?subject=%20";
        QTest::newRow("no To") << "" << "Hi" << "" << "d@w.example" << "mailto:?subject=Hi&bcc=d@w.example";
        // Left as they are, "&" would start a new parameter, "#" would end the query, and "%"
        // would be read as the start of an escape.
        QTest::newRow("reserved characters of the subject")
            << "a@x.example" << "Q&A #1? 50% + more: a/b=c" << "" << ""
            << "mailto:a@x.example?subject=Q%26A%20%231%3F%2050%25%20%2B%20more%3A%20a%2Fb%3Dc";
        // A Hebrew letter takes two bytes in UTF-8: the first one here, U+05DE, is D7 9E and
        // becomes "%D7%9E".
        QTest::newRow("Hebrew and quotes") << "a@x.example" << QStringLiteral("מזל טוב \"Ari\"") << "" << ""
                                           << "mailto:a@x.example?subject=%D7%9E%D7%96%D7%9C%20%D7%98%D7%95%D7%91%20%22Ari%22";
        // The comma between addresses stays while the blank after it becomes "%20". The "&" inside
        // the Cc address has to be "%26", or the address would be cut off after "a".
        QTest::newRow("odd characters in an address") << "o'brien+x@y.example, z@y.example" << "s" << "a&b@x.example" << ""
                                                      << "mailto:o%27brien%2Bx@y.example,%20z@y.example?subject=s&cc=a%26b@x.example";
    }
    void link()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, cc);
        QFETCH(QString, bcc);
        QFETCH(QString, link);
        QCOMPARE(MailtoLink::build(to, subject, cc, bcc), link);
        const QUrl url = MailtoLink::url(to, subject, cc, bcc);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // QUrl must hand the text back unchanged. Encoding it a second time would turn "%20" into
        // "%2520".
        QCOMPARE(QString::fromLatin1(url.toEncoded()), link);
        // The mail program reads the subject and copies back as they were typed.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 subject.trimmed().isEmpty() ? QStringLiteral(" ") : subject.trimmed());
        // For a link without Cc the query returns a null string, which compares equal to the empty
        // trimmed text.
        QCOMPARE(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), cc.trimmed());
        QCOMPARE(url.path(QUrl::FullyDecoded), to.trimmed());
    }

    // The family list by category: personal and business addresses of everyone, the user's own
    // family included; the empty entry lists the households without a category.
    void familyList_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("rows");
        const QString david = QStringLiteral("Cohen, David|david@cohen.example|Personal");
        const QString davidAtWork = QStringLiteral("Cohen, David|dcohen@work.example|Business");
        const QString sarah = QStringLiteral("Cohen, Sarah|sarah@cohen.example|Personal");
        const QString miriam = QStringLiteral("Levi, Miriam|miriam@levi.example|Personal");
        const QString noam = QStringLiteral("Adler, Noam|noam@adler.example|Personal");
        const QString ben = QStringLiteral("Zion, Ben|bz@home.example|Personal");
        // The order is by last name, then first name, with a person's personal address before the
        // business one: Noam Adler leads although he is inserted after the Cohens and Miriam. Yael
        // has no address and is missing.
        QTest::newRow("All") << "All" << QStringList{noam, david, davidAtWork, sarah, miriam, ben};
        QTest::newRow("Friends") << "Friends" << QStringList{david, davidAtWork, sarah};
        QTest::newRow("a category with a double quote") << "Family \"Close\"" << QStringList{miriam};
        QTest::newRow("no category") << "" << QStringList{noam, ben};
        // No household in the data has this category, yet chooseCategory() needs to find it, so
        // the box must offer more than the categories in use.
        QTest::newRow("a category without households") << "Camp" << QStringList();
    }
    void familyList()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, rows);
        EMailDb t;
        Dialog d;
        QCOMPARE(d.category(0)->currentText(), QStringLiteral("All"));
        // "All" is the last entry and carries -1 as its data, so it can be told apart from the
        // entry with the empty text.
        QCOMPARE(d.category(0)->itemData(d.category(0)->count() - 1).toInt(), -1);
        d.chooseCategory(0, category);
        QStringList shown;
        for (const QString &row : d.rows(0))
            shown << row.section(QLatin1Char('|'), 1); // without the hidden GuestID
        QCOMPARE(shown, rows);
        QVERIFY(d.grid(0)->isColumnHidden(0));
        QCOMPARE(d.grid(0)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("E-Mail Address"));
        // An empty list, as for "Camp", must not bring up a message either.
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // Business contacts with an address, by category; a business in two categories shows twice
    // under "All", one in no category not at all.
    void businessList_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("rows");
        const QString dana = QStringLiteral("31|Aardvark Flowers|Dana|dana@aardvark.example");
        const QString avi = QStringLiteral("3|Zabar Catering|Avi|avi@zabar.example");
        const QString rina = QStringLiteral("3|Zabar Catering|Rina|rina@zabar.example");
        // Sorted by business name, then contact: Avi comes before Rina although Rina is inserted
        // first. The contact "Office" is left out for its empty address.
        QTest::newRow("All") << "All" << QStringList{dana, dana, avi, rina};
        QTest::newRow("Caterers") << "Caterers" << QStringList{dana, avi, rina};
        QTest::newRow("Florists") << "Florists" << QStringList{dana};
    }
    void businessList()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, rows);
        EMailDb t;
        Dialog d(1);
        QCOMPARE(d.tabs()->currentIndex(), 1);
        QCOMPARE(d.category(1)->count(), 3); // Caterers, Florists, All
        d.chooseCategory(1, category);
        QCOMPARE(d.rows(1), rows);
    }

    // The business the dialog opens with: its first contact becomes current, matched by the whole
    // id (3 never stops at business 31), again after each choice of category.
    void preselectedBusiness_data()
    {
        QTest::addColumn<int>("business");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("afterFlorists");
        QTest::newRow("none") << -1 << "none" << "none";
        // Under "All" the rows are Dana, Dana, Avi, Rina, so the search has to pass both rows of
        // business 31 to reach Avi. "Florists" lists only Dana, which leaves no current row.
        QTest::newRow("3, not 31") << 3 << "Avi" << "none";
        QTest::newRow("31") << 31 << "Dana" << "Dana";
        QTest::newRow("a business without listed contacts") << 4 << "none" << "none";
    }
    void preselectedBusiness()
    {
        QFETCH(int, business);
        QFETCH(QString, contact);
        QFETCH(QString, afterFlorists);
        EMailDb t;
        Dialog d(1, business);
        QCOMPARE(d.current(1, QStringLiteral("Name")), contact);
        d.chooseCategory(1, QStringLiteral("Florists"));
        QCOMPARE(d.current(1, QStringLiteral("Name")), afterFlorists);
        // Going back to "All" must find the contact again, so the dialog has to keep the business
        // id even while the chosen category doesn't list that business.
        d.chooseCategory(1, QStringLiteral("All"));
        QCOMPARE(d.current(1, QStringLiteral("Name")), contact);
        if (contact != QStringLiteral("none"))
            QCOMPARE(d.current(1, QStringLiteral("BusinessID")).toInt(), business);
    }

    // Typing a name makes the first row that begins with it current, letter case aside; a text
    // that begins no name changes nothing.
    void search_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("current");
        QTest::newRow("family, one letter") << 0 << QStringList{QStringLiteral("c")} << "david@cohen.example";
        // Names are matched in the form "Last, First". "c" stops at David, the first Cohen, and
        // "cohen, s" moves on to Sarah.
        QTest::newRow("family, narrowing") << 0 << QStringList{QStringLiteral("c"), QStringLiteral("cohen, s")} << "sarah@cohen.example";
        QTest::newRow("family, no match keeps the row")
            << 0 << QStringList{QStringLiteral("Levi"), QStringLiteral("Levix")} << "miriam@levi.example";
        QTest::newRow("business, by contact name") << 1 << QStringList{QStringLiteral("RI")} << "rina@zabar.example";
        // The page's search looks at contact names only. No row was current before, so a text
        // without a match leaves it at "none".
        QTest::newRow("business, not by business name") << 1 << QStringList{QStringLiteral("Zabar")} << "none";
    }
    void search()
    {
        QFETCH(int, page);
        QFETCH(QStringList, typed);
        QFETCH(QString, current);
        EMailDb t;
        Dialog d(page);
        auto *box = control<QLineEdit>(d.form, QStringLiteral("txtSearch(%1)").arg(page));
        // Each setText() replaces the whole text and sends one change, so the entries act as
        // successive states of the box and not as letters added to it.
        for (const QString &text : typed)
            box->setText(text);
        QCOMPARE(d.current(page, QStringLiteral("EMail")), current);
    }

    // Typed keys find a name as the list orders names: accents and letter case aside wherever the
    // language orders an accented letter as its letter. In Spanish "ñ" is a letter of its own:
    // "nun" stops at the last name found, "Núñez" by "nu".
    void searchAsTheListSorts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        QTest::newRow("an accent aside") << "es_ES" << "alv" << "ana@alvarez.example";
        QTest::newRow("accents aside in French") << "fr_FR" << "NUNEZ" << "luis@nunez.example";
        // Typed key by key, "n" finds Nadal, "nu" moves to Núñez, and "nun" matches nothing
        // because the third letter is "ñ". The row found by "nu" therefore stays current.
        QTest::newRow("a letter of its own in Spanish") << "es_ES" << "nun" << "luis@nunez.example";
        QTest::newRow("the name before") << "es_ES" << "na" << "joan@nadal.example";
    }
    void searchAsTheListSorts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, current);
        // Set before the database and the dialog are created, and destroyed after them, so the
        // language is in place while the list is sorted and searched.
        const DefaultLocale language(locale);
        EMailDb t;
        const qint32 household = t.household(QStringLiteral("Friends"));
        t.person(household, 0, QStringLiteral("Ana"), QStringLiteral("Álvarez Ojeda"), QStringLiteral("ana@alvarez.example"));
        t.person(t.household(QStringLiteral("Friends")), 0, QStringLiteral("Joan"), QStringLiteral("Nadal Parera"),
                 QStringLiteral("joan@nadal.example"));
        t.person(t.household(QStringLiteral("Friends")), 0, QStringLiteral("Luis"), QStringLiteral("Núñez Ibáñez"),
                 QStringLiteral("luis@nunez.example"));
        Dialog d(0);
        auto *box = control<QLineEdit>(d.form, QStringLiteral("txtSearch(0)"));
        QApplication::setActiveWindow(&d.form);
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        // Unlike setText() in the test above, this sends one key at a time, so the search runs
        // after each letter, which the "nun" case depends on.
        QTest::keyClicks(box, typed);
        // Moving the current row during typing must neither change the text nor lose the keys that
        // follow.
        QCOMPARE(box->text(), typed);
        QCOMPARE(d.current(0, QStringLiteral("EMail")), current);
    }

    // Chosen family, friends and business contacts go into To, Cc and Bcc and reach the shell as
    // one encoded link; the dialog stays open for the next mail.
    void createEMail()
    {
        EMailDb t;
        Dialog d;
        // The rows under "All" are 0 Noam, 1 and 2 David (personal, business), 3 Sarah, 4 Miriam,
        // 5 Ben. Leaving out row 2 shows that a person's addresses are picked one by one.
        d.select(0, {1, 3}); // David (personal), Sarah
        d.button(QStringLiteral("cmdEMail(0)"));
        d.select(1, {2}); // Avi
        d.button(QStringLiteral("cmdEMail(1)"));
        // Selected from the bottom up, yet Bcc lists Dana before Rina: addresses are added in grid
        // order, not in the order of selection. The button's number picks the box and the current
        // tab picks the grid, so page 1 can fill both Cc and Bcc.
        d.select(1, {3, 0}); // Rina and Dana, added from the top
        d.button(QStringLiteral("cmdEMail(2)"));
        control<QLineEdit>(d.form, QStringLiteral("txtSubject"))->setText(QStringLiteral(" Ari's Bar Mitzvah & kiddush #2? בר מצווה "));
        QCOMPARE(d.recipients(0), QStringLiteral("david@cohen.example;sarah@cohen.example;"));
        QCOMPARE(d.recipients(1), QStringLiteral("avi@zabar.example;"));
        QCOMPARE(d.recipients(2), QStringLiteral("dana@aardvark.example;rina@zabar.example;"));

        d.button(QStringLiteral("cmdButton(0)"));
        QCOMPARE(t.shell.urls.size(), 1);
        // The blanks at both ends of the subject are gone, so it ends in "%D7%94" without a "%20".
        // The semicolon after the last address of each box stays in the link.
        QCOMPARE(QString::fromLatin1(t.shell.urls.first().toEncoded()),
                 QStringLiteral("mailto:david@cohen.example;sarah@cohen.example;"
                                "?subject=Ari%27s%20Bar%20Mitzvah%20%26%20kiddush%20%232%3F%20"
                                "%D7%91%D7%A8%20%D7%9E%D7%A6%D7%95%D7%95%D7%94"
                                "&cc=avi@zabar.example;&bcc=dana@aardvark.example;rina@zabar.example;"));
        QVERIFY(d.form.isVisible());

        // Adding the same selection again repeats the addresses after what the box holds.
        d.select(0, {1, 3});
        d.button(QStringLiteral("cmdEMail(0)"));
        QCOMPARE(d.recipients(0), QStringLiteral("david@cohen.example;sarah@cohen.example;david@cohen.example;sarah@cohen.example;"));
        // This button closes the dialog without sending: the boxes are full, but the shell still
        // holds only the first link.
        d.button(QStringLiteral("cmdButton(1)"));
        QVERIFY(!d.form.isVisible());
        QCOMPARE(t.shell.urls.size(), 1);
    }

    // A double-click adds the row's address to To, whichever page it is on.
    void doubleClick()
    {
        EMailDb t;
        Dialog d;
        const auto doubleClickRow = [&d](int page, int row) {
            // The page is shown first so that its grid has a visible area to click in. The cell
            // comes from column 1, because a hidden column, as column 0 is on the family page, has
            // an empty rectangle.
            d.tabs()->setCurrentIndex(page);
            QTableView *grid = d.grid(page);
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            // An item view accepts a double-click only on the cell that was last pressed, so a
            // plain click on the same cell goes first.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        };
        // Row 4 of the family page is Miriam, and row 3 of the business page is Rina. The second
        // address is added after the first and doesn't replace it.
        doubleClickRow(0, 4);
        doubleClickRow(1, 3);
        QCOMPARE(d.recipients(0), QStringLiteral("miriam@levi.example;rina@zabar.example;"));
        QVERIFY(d.recipients(1).isEmpty());
    }
};

QTEST_MAIN(EMailTest)
#include "tst_frmemail.moc"
