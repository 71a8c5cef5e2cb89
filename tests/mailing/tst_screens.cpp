// The envelope and label screens driven through the main window on a fixture database.

#include "mailingfixture.h"

#include "mailing/frmenvelopes.h"
#include "mailing/frmlabels.h"
#include "mailing/mailingscreens.h"
#include "mailing/model/mergetextmodel.h"
#include "platform/settings.h"
#include "programscreens.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Looks up a descendant of the screen by object name and type. findChild searches recursively and
// filters on T, so a widget with the right name but another class also counts as missing. A miss
// ends the run through qFatal instead of returning null, which is why callers use the result
// without a check. Names such as "lblCount(1)" are plain object names, brackets included.
template <typename T>
T *control(QWidget &screen, const QString &name)
{
    T *found = screen.findChild<T *>(name);
    if (!found)
        qFatal("No control %s", qPrintable(name));
    return found;
}

// Reads a counter label as text, so callers compare with strings. In these tests label 0 follows
// the number of rows and label 1 the number of ticked rows: with two rows, both unticked, they
// read "2" and "0".
QString count(QWidget &screen, int index)
{
    return control<QLabel>(screen, QStringLiteral("lblCount(%1)").arg(index))->text();
}

// The naming dialog answered with a name (OK) or cancelled (empty name).
std::function<void(QDialog &)> nameDialog(QStringList names)
{
    // The lambda is mutable because it uses up its own copy of the list, one name for each dialog
    // it answers. A list of a name and an empty string therefore gives a first try followed by a
    // cancel.
    return [names](QDialog &dialog) mutable {
        // A dialog of another kind, or one that comes after the names have run out, is rejected,
        // so that its modal loop ends and the test goes on to its checks.
        if (dialog.objectName() != QLatin1String("frmAddPaperName") || names.isEmpty()) {
            dialog.reject();
            return;
        }
        const QString name = names.takeFirst();
        if (name.isEmpty()) {
            dialog.reject();
            return;
        }
        // The name goes in through the edit box and the button is clicked, so the dialog's own
        // checks run, such as the refusal of a name already in use. Calling accept() here would
        // bypass them.
        dialog.findChild<QLineEdit *>(QStringLiteral("txtPaperName"))->setText(name);
        dialog.findChild<QAbstractButton *>(QStringLiteral("cmdButton(0)"))->click();
    };
}

// Closes the preview window as soon as it shows.
std::function<void(QDialog &)> closePreview(QStringList *seen)
{
    // The list is captured as a pointer and must outlive the handler. The callers declare it
    // before the block that holds the handler and read it after that block.
    return [seen](QDialog &dialog) {
        *seen << dialog.objectName();
        dialog.reject();
    };
}

// Returns the value of the first entry with this name, or an invalid QVariant if there is none. An
// invalid value converts to false, 0 or an empty string, so an expected false proves something
// only together with the propertyNames comparison, which shows that the entry was sent.
QVariant sent(const QList<QPair<QString, QVariant>> &log, const QString &name)
{
    for (const auto &entry : log) {
        if (entry.first == name)
            return entry.second;
    }
    return QVariant();
}

// Keeps order and repeats, so comparing the result with a list also catches a property sent twice
// or too early. Entries named "report" are left out.
QStringList propertyNames(const QList<QPair<QString, QVariant>> &log)
{
    QStringList out;
    for (const auto &entry : log) {
        if (entry.first != QLatin1String("report"))
            out << entry.first;
    }
    return out;
}

} // namespace

// Each test builds its own MailingFixture, and for a data-driven test that happens once per data
// row. The usual course is to store parties, households and set-ups first, then open a screen,
// which loads them, then work its controls or the main window's tools, and last to compare the
// widgets, the grid model, the recorded prompts and the tables. Answers to prompts and dialogs
// must be in place before the click that raises them, because the dialog runs inside that click.
class TestMailingScreens : public QObject
{
    Q_OBJECT

private slots:
    // The kind list, the party list and the tools, per kind, on both screens.
    void kindsAndTools_data()
    {
        // QFETCH finds a column by this name and type, and the values of a row are streamed in the
        // order in which the columns are added. A plain string literal is stored as a QString, so
        // it suits a QString column.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("partyListShown");
        QTest::addColumn<bool>("optionsEnabled");
        QTest::addColumn<QStringList>("tools");

        // No tool at all is expected where the kind has no list to work on, and Add alone where
        // there is something to add a set-up to but no set-up yet.
        const QStringList none;
        const QStringList onlyAdd{QStringLiteral("btnAdd")};
        QTest::newRow("envelopes, no holiday-card list") << "btnEnvelopes" << "Holiday Cards" << true << true << none;
        QTest::newRow("labels, no holiday-card list") << "btnLabels" << "Holiday Cards" << true << false << none;
        QTest::newRow("envelopes, family without set-up") << "btnEnvelopes" << "Family and Friends" << false << false << onlyAdd;
        QTest::newRow("labels, family without set-up") << "btnLabels" << "Family and Friends" << false << false << onlyAdd;
        QTest::newRow("envelopes, party without set-up") << "btnEnvelopes" << "Parties" << true << true << onlyAdd;
    }
    void kindsAndTools()
    {
        QFETCH(QString, screen);
        QFETCH(QString, kind);
        QFETCH(bool, partyListShown);
        QFETCH(bool, optionsEnabled);
        QFETCH(QStringList, tools);

        MailingFixture f;
        // The one party gives the Parties row an entry to choose. It is not a card list, so
        // Holiday Cards still comes up empty, and with no household and no set-up both counters
        // stay at 0.
        f.party(QStringLiteral("Bar Mitzvah of Sam"), QDate(2027, 5, 1), 1);
        // The pointer from constData() belongs to a temporary byte array that lives until the end
        // of this statement, so it is valid for the call and must not be kept.
        MailingScreen &s = f.open(screen.toLatin1().constData());
        f.chooseKind(s, kind);

        // The main window is not shown in this test. isVisibleTo asks whether the box would show
        // if the screen did, where isVisible would be false in either case.
        QCOMPARE(control<QComboBox>(s, QStringLiteral("cboParties"))->isVisibleTo(&s), partyListShown);
        QCOMPARE(control<QLabel>(s, QStringLiteral("lblViewOptions"))->isEnabled(), optionsEnabled);
        QCOMPARE(f.enabledScreenTools(), tools);
        QCOMPARE(count(s, 0), QStringLiteral("0"));
        QCOMPARE(count(s, 1), QStringLiteral("0"));
        // The kind list has to stay usable in all of these states, or the user could not leave a
        // kind that has nothing in it. Configure needs a set-up, which none of these rows has.
        QVERIFY(control<QComboBox>(s, QStringLiteral("cboEventTypes"))->isEnabled());
        QVERIFY(!control<QPushButton>(s, QStringLiteral("cmdConfigure"))->isEnabled());
        // The text tells the user to press Add, so it is expected where Add is offered. The
        // Holiday Cards row has no tools and is left out.
        if (screen == QLatin1String("btnEnvelopes") && !tools.isEmpty())
            QCOMPARE(control<QPlainTextEdit>(s, QStringLiteral("txtEnvelopeDescription"))->toPlainText(),
                     QStringLiteral("No envelopes exist.  To add an envelope, select the add button on the tool bar."));
    }

    // A screen that disabled the Print tool leaves it to the home page enabled, with its print menu.
    void homePrintToolAfterAMailingScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("envelopes") << "btnEnvelopes";
        QTest::newRow("labels") << "btnLabels";
    }
    void homePrintToolAfterAMailingScreen()
    {
        QFETCH(QString, screen);
        MailingFixture f;
        // Starting from the home page establishes that Print is enabled there, so the check at the
        // end measures what the mailing screen left behind.
        f.window->abrMDI_ToolClick(QStringLiteral("btnHome"));
        QVERIFY(f.toolEnabled("btnPrint"));
        MailingScreen &s = f.open(screen.toLatin1().constData());
        // This kind has no set-up in the fixture, which is what turns Print off.
        f.chooseKind(s, QStringLiteral("Family and Friends"));
        QVERIFY(!f.toolEnabled("btnPrint"));
        f.window->abrMDI_ToolClick(QStringLiteral("btnHome"));
        QCOMPARE(f.window->activeScreenName(), QStringLiteral("frmOverview"));
        QVERIFY(f.toolEnabled("btnPrint"));
        // The enabled flag alone would not show that the tool has its drop-down menu again, so the
        // menu's name is compared as well.
        QCOMPARE(f.window->ToolDropDown(QStringLiteral("btnPrint")), QStringLiteral("subBndPrintOverview"));
    }

    // Row texts, order and the row chosen: by the remembered party text or the current event.
    void partyRows_data()
    {
        // The two screens sort differently and write a missing date differently. Envelopes put
        // "Anniversary" before "Zed Party" by name and write "(NoDate)"; labels put the undated
        // party before 06/01/2027 and write "(No Date)". The spelling matters because the
        // remembered party is found by its whole text.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("envelopes: by name, then date; chosen by text")
            << "btnEnvelopes" << QStringList{"Anniversary - 06/01/2027", "Zed Party - (NoDate)"} << "Zed Party - (NoDate)";
        QTest::newRow("labels: by date, then name; chosen by id")
            << "btnLabels" << QStringList{"Zed Party - (No Date)", "Anniversary - 06/01/2027"} << "Anniversary - 06/01/2027";
    }
    void partyRows()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, rows);
        QFETCH(QString, chosen);

        MailingFixture f;
        f.party(QStringLiteral("Zed Party"));
        const qint32 anniversary = f.party(QStringLiteral("Anniversary"), QDate(2027, 6, 1), 5);
        // The two hints disagree on purpose: the event id points to the anniversary and the
        // remembered text to the other party. The row chosen then tells which hint the screen
        // followed. Both must be set before the screen opens and picks its row.
        f.window->setEventID(anniversary);
        f.window->setCurrentParty(QStringLiteral("Zed Party - (NoDate)"));
        MailingScreen &s = f.open(screen.toLatin1().constData());
        auto *parties = control<QComboBox>(s, QStringLiteral("cboParties"));
        QStringList shown;
        for (int i = 0; i < parties->count(); ++i)
            shown << parties->itemText(i);
        QCOMPARE(shown, rows);
        QCOMPARE(parties->currentText(), chosen);
        // The window's remembered text has to end up equal to the row chosen. For labels that
        // means it has moved from "Zed Party - (NoDate)" to the anniversary, so opening a screen
        // also writes this value back.
        QCOMPARE(f.window->CurrentParty(), chosen);
        QCOMPARE(control<QLabel>(s, QStringLiteral("lblEventName"))->text(), QStringLiteral("Parties:"));
    }

    // Closing hands the kind back, so the next opening of either screen starts on it.
    void kindIsRemembered()
    {
        MailingFixture f;
        MailingScreen &envelopes = f.open("btnEnvelopes");
        // Kind 2 is Parties, the kind a first opening starts on here, and 1 is Holiday Cards. The
        // viewOptions test expects the same two numbers.
        QCOMPARE(envelopes.listKind(), 2);
        f.chooseKind(envelopes, QStringLiteral("Holiday Cards"));
        // The reference to the envelope screen is not used from here on, because the window has
        // moved to another screen.
        MailingScreen &labels = f.open("btnLabels");
        QCOMPARE(labels.listKind(), 1);
        QCOMPARE(control<QComboBox>(labels, QStringLiteral("cboEventTypes"))->currentText(), QStringLiteral("Holiday Cards"));
    }

    // Loading rebuilds the rows: unfrozen edits and ticks are replaced, frozen rows stay.
    void loadRebuildsRows_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("envelopes") << "btnEnvelopes";
        QTest::newRow("labels") << "btnLabels";
    }
    void loadRebuildsRows()
    {
        QFETCH(QString, screen);
        const bool envelopes = screen == QLatin1String("btnEnvelopes");
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Bat Mitzvah"), QDate(2027, 3, 3), 2);
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        f.household(partyId, QStringLiteral("Ben"), QStringLiteral("Baker"), QStringLiteral("2 Oak St"), QStringLiteral("Boston"));
        // Two set-ups are needed so that the test can switch to the other paper and back, which
        // loads the edited one again.
        if (envelopes) {
            f.envelopeSetup(partyId, 1);
            f.envelopeSetup(partyId, 2);
        } else {
            f.labelSetup(partyId, 1);
            f.labelSetup(partyId, 2);
        }
        MailingScreen &s = f.open(screen.toLatin1().constData());
        QCOMPARE(count(s, 0), QStringLiteral("2"));
        QCOMPARE(count(s, 1), QStringLiteral("2"));
        QCOMPARE(f.enabledScreenTools(), (QStringList{"btnAdd", "btnDelete", "btnInviteAll", "btnUnInviteAll", "btnPrint"}));

        MergeTextModel *grid = s.gridModel();
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(grid->label(0).toString().contains(QStringLiteral("1 Elm St")));
        // Columns are looked up by name, so the test does not depend on their positions in the
        // grid.
        const int text = MergeTextModel::column(QStringLiteral("Text"));
        const int print = MergeTextModel::column(QStringLiteral("Print"));
        const int freeze = MergeTextModel::column(QStringLiteral("Freeze"));
        QVERIFY(!(grid->flags(grid->index(0, MergeTextModel::column(QStringLiteral("Search")))) & Qt::ItemIsEditable));
        // Row 0: edited and unticked, not frozen; row 1: edited, unticked and frozen.
        for (int row = 0; row < 2; ++row) {
            // Both rows get the same text and the same tick change. Whatever differs between them
            // after the reload is then due to the freeze alone.
            QVERIFY(grid->setData(grid->index(row, text), QStringLiteral("Edited\r\nLine"), Qt::EditRole));
            QVERIFY(grid->setData(grid->index(row, print), Qt::Unchecked, Qt::CheckStateRole));
        }
        QVERIFY(grid->setData(grid->index(1, freeze), Qt::Checked, Qt::CheckStateRole));
        // Taking off both ticks brings the count from 2 to 0. Freezing row 1 does not change it.
        QCOMPARE(count(s, 1), QStringLiteral("0"));

        // Going to the other paper and back makes the screen load Invitations a second time. Row 0
        // is built again from the household, so its address and its tick return, while frozen row
        // 1 keeps the edited text and stays unticked. That leaves one ticked row, hence the "1" at
        // the end. The same model object serves all these loads.
        f.choosePaper(s, QStringLiteral("Thank You Notes"));
        f.choosePaper(s, QStringLiteral("Invitations"));
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(grid->label(0).toString().contains(QStringLiteral("1 Elm St")));
        QVERIFY(grid->printed(0));
        QCOMPARE(grid->label(1).toString(), QStringLiteral("Edited\r\nLine"));
        QVERIFY(!grid->printed(1));
        QVERIFY(grid->frozen(1));
        QCOMPARE(count(s, 1), QStringLiteral("1"));
    }

    // Select All and De-select All write every row and set the count; a tick edit moves it by one.
    void ticks()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        // Three households that differ in the first name give three label rows, enough to tell a
        // tool that writes all rows from one that writes the current row.
        for (const char *name : {"Ann", "Ben", "Cal"})
            f.household(partyId, QString::fromLatin1(name), QStringLiteral("Cohen"), QStringLiteral("3 Elm St"), QStringLiteral("Troy"));
        const qint32 setupId = f.labelSetup(partyId, 1);
        MailingScreen &s = f.open("btnLabels");
        MergeTextModel *grid = s.gridModel();
        const int print = MergeTextModel::column(QStringLiteral("Print"));
        // One row is unticked first, taking the count from 3 to 2, so that Select All later has to
        // bring back a tick the user removed as well as those De-select All took off.
        QVERIFY(grid->setData(grid->index(1, print), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(count(s, 1), QStringLiteral("2"));

        // Counts in the table itself, because the label and the grid could change without anything
        // being stored. A ticked row is stored as -1, so the query compares with that value and
        // not with 1.
        auto ticked = [&] {
            return f.c().scalar(QStringLiteral("SELECT COUNT(*) FROM LabelText WHERE LabelSetupID = ? AND [Print] = -1"), {setupId}).toInt();
        };
        // On this screen btnUnInviteAll is the De-select All tool and btnInviteAll the Select All
        // tool.
        f.window->abrMDI_ToolClick(QStringLiteral("btnUnInviteAll"));
        QCOMPARE(count(s, 1), QStringLiteral("0"));
        QCOMPARE(ticked(), 0);
        f.window->abrMDI_ToolClick(QStringLiteral("btnInviteAll"));
        QCOMPARE(count(s, 1), QStringLiteral("3"));
        QCOMPARE(ticked(), 3);
        QVERIFY(grid->printed(1));
    }

    // A tick the database refuses is reported as a warning and left as stored, the count with it.
    void refusedTick()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        for (const char *name : {"Ann", "Ben"})
            f.household(partyId, QString::fromLatin1(name), QStringLiteral("Cohen"), QStringLiteral("3 Elm St"), QStringLiteral("Troy"));
        f.labelSetup(partyId, 1);
        MailingScreen &s = f.open("btnLabels");
        // The trigger is made after the screen has opened, so that loading the rows is not
        // affected. RAISE(ABORT) makes SQLite fail the statement and undo what it had changed, so
        // the stored ticks remain as they were.
        f.c().execute(QStringLiteral("CREATE TRIGGER RefuseLabelText BEFORE UPDATE ON LabelText "
                                     "BEGIN SELECT RAISE(ABORT, 'Refused'); END"));
        f.window->abrMDI_ToolClick(QStringLiteral("btnUnInviteAll"));
        MergeTextModel *grid = s.gridModel();
        // setData must return false for a refused edit, which tells the view that the new value
        // was not taken.
        QVERIFY(!grid->setData(grid->index(0, MergeTextModel::column(QStringLiteral("Print"))), Qt::Unchecked, Qt::CheckStateRole));
        // Two refused writes, one through the tool and one through the cell, give two messages,
        // one for each. The bulk write is not reported once per row.
        QCOMPARE(f.prompts.shown.size(), 2);
        for (const auto &shown : f.prompts.shown) {
            QVERIFY2(shown.text.startsWith(QStringLiteral("An Unexpected Error has occurred: ")), qPrintable(shown.text));
            QCOMPARE(shown.icon, Prompts::Icon::Warning);
        }
        // Both rows are still ticked in the table, so the counter must not have run ahead of the
        // failed writes.
        QCOMPARE(count(s, 1), QStringLiteral("2"));
        QVERIFY(grid->printed(0));
    }

    // Configure Names rebuilds the names under the busy cursor; a failure to store them is told
    // with the ordinary pointer, and the grid is left as it stands (the stored rows, the row the
    // user was on), not reloaded as though the names had been rebuilt.
    void configureNamesRefused()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Cohen"), QStringLiteral("3 Elm St"), QStringLiteral("Troy"));
        f.household(partyId, QStringLiteral("Ben"), QStringLiteral("Dahan"), QStringLiteral("4 Elm St"), QStringLiteral("Troy"));
        f.labelSetup(partyId, 1);
        MailingScreen &s = f.open("btnLabels");
        // Taken before the triggers exist, so it holds the count of a normally loaded screen.
        const QString before = count(s, 0);
        auto *grid = control<QTableView>(s, QStringLiteral("vsfContents"));
        // The second row is made current because a reload would not leave it so: a model reset
        // clears the view's current index. Finding row 1 current at the end shows that the grid
        // was left alone.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        // The three triggers block deleting, inserting and updating, so the rebuild fails
        // whichever statement it starts with, and the test does not depend on how the names are
        // written.
        f.c().execute(QStringLiteral("CREATE TRIGGER RefuseNames BEFORE DELETE ON LabelText BEGIN SELECT RAISE(ABORT, 'Refused'); END"));
        f.c().execute(QStringLiteral("CREATE TRIGGER RefuseNewNames BEFORE INSERT ON LabelText BEGIN SELECT RAISE(ABORT, 'Refused'); END"));
        f.c().execute(QStringLiteral("CREATE TRIGGER RefuseChangedNames BEFORE UPDATE ON LabelText BEGIN SELECT RAISE(ABORT, 'Refused'); END"));
        {
            // Presses cmdButton(0) in the configure dialog and rejects other dialogs. The handler
            // lives in its own block, so it has stopped answering before the results are compared.
            ModalHandler handler([](QDialog &dialog) {
                if (dialog.objectName() == QLatin1String("frmConfigureNames2"))
                    dialog.findChild<QPushButton *>(QStringLiteral("cmdButton(0)"))->click();
                else
                    dialog.reject();
            });
            control<QPushButton>(s, QStringLiteral("cmdConfigure"))->click();
            // Without this check a Configure button that opened nothing would also leave the grid
            // untouched, and most of the comparisons below would hold for the wrong reason.
            QVERIFY(handler.shown.contains(QStringLiteral("frmConfigureNames2")));
        }
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Warning);
        // The prompt records whether the busy cursor was on when it appeared. The screen has to
        // restore the pointer before it reports the failure, not after.
        QVERIFY(!f.prompts.shown.first().busy);
        QCOMPARE(count(s, 0), before);
        QCOMPARE(grid->currentIndex().row(), 1);
    }

    // Adding: the new set-up is selected and loaded; a name the party has is refused by the dialog.
    void addSetup()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        MailingScreen &s = f.open("btnEnvelopes");
        QCOMPARE(f.enabledScreenTools(), QStringList{QStringLiteral("btnAdd")});
        {
            // The handler must exist before the click, because the naming dialog opens and closes
            // inside it. The block ends the handler before the next one is made with other
            // answers.
            ModalHandler handler(nameDialog({QStringLiteral("Save the Date")}));
            f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        }
        // The test does not choose the paper itself, so the name shown here was selected by the
        // screen after adding. The count of 1 is the single household, which shows that the rows
        // were built too.
        QCOMPARE(control<QComboBox>(s, QStringLiteral("cboPaperNames"))->currentText(), QStringLiteral("Save the Date"));
        QCOMPARE(count(s, 0), QStringLiteral("1"));
        QCOMPARE(f.enabledScreenTools(), (QStringList{"btnAdd", "btnDelete", "btnInviteAll", "btnUnInviteAll", "btnPrint"}));
        QVERIFY(control<QPushButton>(s, QStringLiteral("cmdConfigure"))->isEnabled());
        QVERIFY(control<QPushButton>(s, QStringLiteral("cmdSetup"))->isEnabled());

        {
            // The first answer repeats the existing name and is refused with a message. The
            // second, an empty name, makes nameDialog cancel, so the dialog closes without adding
            // anything.
            ModalHandler handler(nameDialog({QStringLiteral("Save the Date"), QString()}));
            f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        }
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("You already have an envelope named Save the Date.  Please enter another name for paper.")});
        // The refused name must not have reached the table, so the party still has the one set-up
        // from the first round.
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT COUNT(*) FROM EnvelopeSetup WHERE PartyID = ?"), {partyId}).toInt(), 1);
    }

    // Deleting asks first; Yes removes the set-up with its rows and leaves the first remaining one.
    void deleteSetup_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("setupsLeft");
        // setupsLeft serves for two tables. The party has one household and therefore one text row
        // per set-up, so the same number, 0 or 1, is expected for the set-ups and for their texts.
        QTest::newRow("envelopes, yes") << "btnEnvelopes" << true << 0;
        QTest::newRow("envelopes, no") << "btnEnvelopes" << false << 1;
        QTest::newRow("labels, yes") << "btnLabels" << true << 0;
    }
    void deleteSetup()
    {
        QFETCH(QString, screen);
        QFETCH(bool, yes);
        QFETCH(int, setupsLeft);
        const bool envelopes = screen == QLatin1String("btnEnvelopes");
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        // The same paper number 4 stands for a different name on each screen, Response Cards for
        // envelopes and Return Address for labels, as the question below shows.
        envelopes ? f.envelopeSetup(partyId, 4) : f.labelSetup(partyId, 4);
        MailingScreen &s = f.open(screen.toLatin1().constData());
        QCOMPARE(count(s, 0), QStringLiteral("1"));
        // The answer has to be queued before the click, because the question is asked while the
        // Delete tool is still running.
        f.prompts.answers << (yes ? Prompts::Answer::Yes : Prompts::Answer::No);
        f.window->abrMDI_ToolClick(QStringLiteral("btnDelete"));

        QCOMPARE(f.prompts.shown.first().text, QStringLiteral("Are you sure that you want to delete the %1 named %2?")
                                                   .arg(envelopes ? QStringLiteral("envelope") : QStringLiteral("label"),
                                                        envelopes ? QStringLiteral("Response Cards") : QStringLiteral("Return Address")));
        const QString table = envelopes ? QStringLiteral("EnvelopeSetup") : QStringLiteral("LabelSetup");
        const QString texts = envelopes ? QStringLiteral("EnvelopeText") : QStringLiteral("LabelText");
        // These counts run over the whole tables without a condition, so text rows left behind by
        // a deleted set-up would be counted too.
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), setupsLeft);
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + texts).toInt(), setupsLeft);
        if (setupsLeft == 0) {
            QCOMPARE(f.enabledScreenTools(), QStringList{QStringLiteral("btnAdd")});
            QCOMPARE(s.gridModel()->rowCount(), 0);
            QVERIFY(!control<QPushButton>(s, QStringLiteral("cmdConfigure"))->isEnabled());
        } else {
            // After No, the grid still shows its row, so the screen did not clear itself before it
            // had the answer.
            QCOMPARE(s.gridModel()->rowCount(), 1);
        }
    }

    // What the envelope print hands to the report, in order, for stored settings.
    void envelopeProperties_data()
    {
        QTest::addColumn<int>("justification");
        QTest::addColumn<int>("contentPosition");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("autoContent");
        QTest::addColumn<QString>("printerSent");
        // Stored justification 0 is sent as alignment 0, while 1 and the other code 3 are both
        // sent as 2. Stored position 0 means automatic placing, sent as true, and 1 sends false.
        // An empty printer name is replaced by the current printer, here "Office Laser".
        QTest::newRow("defaults: left, automatic, current printer") << 0 << 0 << "" << 0 << true << "Office Laser";
        QTest::newRow("centred, placed, own printer") << 1 << 1 << "Envelope Printer" << 2 << false << "Envelope Printer";
        QTest::newRow("other justification code centres") << 3 << 0 << "" << 2 << true << "Office Laser";
    }
    void envelopeProperties()
    {
        QFETCH(int, justification);
        QFETCH(int, contentPosition);
        QFETCH(QString, printer);
        QFETCH(int, alignment);
        QFETCH(bool, autoContent);
        QFETCH(QString, printerSent);
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        const qint32 envelopeId = f.envelopeSetup(partyId, 1);
        // Written before the screen opens, so that these values are the ones it loads. Flags are
        // stored as -1 for true, and the bold flag is expected to reach the report as a real true.
        f.c().execute(QStringLiteral("UPDATE EnvelopeSetup SET ContentJustification = ?, ContentPosition = ?, PrinterName = ?, "
                                     "ReturnAddress = 'Stored', FontBold = -1, FontSize = 10.5 WHERE EnvelopeID = ?"),
                      {justification, contentPosition, printer, envelopeId});
        MailingScreen &s = f.open("btnEnvelopes");
        // A return address typed and not yet left is the one printed.
        auto *box = control<QPlainTextEdit>(s, QStringLiteral("txtReturn"));
        QCOMPARE(box->toPlainText(), QStringLiteral("Stored"));
        // The box works with "\n" while the table and the report use "\r\n", so "The Smiths\n5
        // Main St" must come out as "The Smiths\r\n5 Main St". Leaving the focus in the box means
        // that no move to another control has stored the text yet, so the Print tool has to do it.
        box->setPlainText(QStringLiteral("The Smiths\n5 Main St"));
        box->setFocus();
        QStringList seen;
        {
            // The preview is modal, so the click below does not return until this handler has
            // closed it.
            ModalHandler handler(closePreview(&seen));
            f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        }
        QCOMPARE(seen, QStringList{QStringLiteral("frmPreview")});
        QCOMPARE(f.reportsMade, 1);
        // The whole list is compared, so adding, dropping or moving a property in the print code
        // means changing this list as well. The values are checked one by one below, looked up by
        // name.
        QCOMPARE(propertyNames(f.reportLog),
                 (QStringList{"Envelopes", "TextAngle", "Orientation", "PaperSetupID", "ConnectionString", "PrinterName", "PaperSize",
                              "PaperWidth", "PaperHeight", "NumberAcross", "Width", "Height", "LAlignment", "AutoPositionContent",
                              "ContentTopPosition", "ContentLeftPosition", "AutoPositionReturn", "ReturnTopPosition",
                              "ReturnLeftPosition", "ReturnAddress", "FontName", "FontBold", "FontItalic", "FontSize", "FontColor",
                              "ReturnFontName", "ReturnFontBold", "ReturnFontItalic", "ReturnFontSize", "ReturnFontColor"}));
        QCOMPARE(sent(f.reportLog, QStringLiteral("Envelopes")).toBool(), true);
        QCOMPARE(sent(f.reportLog, QStringLiteral("PaperSetupID")).toInt(), envelopeId);
        QCOMPARE(sent(f.reportLog, QStringLiteral("ConnectionString")).toString(), f.database.databasePath());
        QCOMPARE(sent(f.reportLog, QStringLiteral("PrinterName")).toString(), printerSent);
        QCOMPARE(sent(f.reportLog, QStringLiteral("LAlignment")).toInt(), alignment);
        QCOMPARE(sent(f.reportLog, QStringLiteral("AutoPositionContent")).toBool(), autoContent);
        QCOMPARE(sent(f.reportLog, QStringLiteral("ContentTopPosition")).toDouble(), 2880.0);
        QCOMPARE(sent(f.reportLog, QStringLiteral("PaperWidth")).toDouble(), 13680.0);
        QCOMPARE(sent(f.reportLog, QStringLiteral("Height")).toDouble(), 5940.0);
        QCOMPARE(sent(f.reportLog, QStringLiteral("ReturnAddress")).toString(), QStringLiteral("The Smiths\r\n5 Main St"));
        QCOMPARE(sent(f.reportLog, QStringLiteral("FontBold")).toBool(), true);
        // A size with a half point must arrive unrounded, which is why it is compared as a double.
        QCOMPARE(sent(f.reportLog, QStringLiteral("FontSize")).toDouble(), 10.5);
        // The pending return address was written before the report read the set-up.
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT ReturnAddress FROM EnvelopeSetup WHERE EnvelopeID = ?"), {envelopeId}).toString(),
                 QStringLiteral("The Smiths\r\n5 Main St"));
    }

    // What the label print hands to the report; a sheet that cannot place a label is refused.
    void labelProperties_data()
    {
        // The first two columns are QVariant so that a row can also hold no value: an invalid
        // QVariant is bound as NULL, which gives the "pitch unknown" case. The numbers are wrapped
        // in QVariant because QTest requires the streamed type to match the column's type.
        QTest::addColumn<QVariant>("vPitch");
        QTest::addColumn<QVariant>("across");
        QTest::addColumn<bool>("printed");
        QTest::newRow("the shipped 5160 sheet") << QVariant(1440) << QVariant(3) << true;
        QTest::newRow("no vertical pitch") << QVariant(0) << QVariant(3) << false;
        QTest::newRow("no label across") << QVariant(1440) << QVariant(0) << false;
        QTest::newRow("pitch unknown") << QVariant() << QVariant(3) << false;
    }
    void labelProperties()
    {
        QFETCH(QVariant, vPitch);
        QFETCH(QVariant, across);
        QFETCH(bool, printed);
        MailingFixture f;
        // Changes the sheet that the set-up uses before the screen reads it. The rows with 0 or
        // NULL describe a sheet on which no label position can be worked out.
        f.c().execute(QStringLiteral("UPDATE LabelDefinitions SET VPitch = ?, NumberAcross = ? WHERE LabelID = 1"), {vPitch, across});
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        const qint32 setupId = f.labelSetup(partyId, 1);
        // An empty font name and a size of 0 are stored on purpose. The screen shows Arial and 8
        // in their place, and the end of the test checks that the report is given these same
        // values and not the stored ones.
        f.c().execute(QStringLiteral("UPDATE LabelSetup SET ContentJustification = 1, FontName = '', FontSize = 0 WHERE LabelSetupID = ?"),
                      {setupId});
        MailingScreen &s = f.open("btnLabels");
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtFont(0)"))->text(), QStringLiteral("Arial"));
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtFont(2)"))->text(), QStringLiteral("8"));
        // Both start values differ from 1, so a report that was sent a fixed first position
        // instead of the boxes' contents would fail the comparison.
        control<QSpinBox>(s, QStringLiteral("lngStartRow"))->setValue(3);
        control<QSpinBox>(s, QStringLiteral("lngStartCol"))->setValue(2);
        QStringList seen;
        {
            ModalHandler handler(closePreview(&seen));
            f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        }
        // A refused sheet must stop the print before a report is made: no report, no preview and a
        // single message. The test returns here because there are no properties to compare.
        if (!printed) {
            QCOMPARE(f.reportsMade, 0);
            QVERIFY(seen.isEmpty());
            QCOMPARE(f.prompts.shown.size(), 1);
            QVERIFY(f.prompts.shown.first().text.startsWith(QStringLiteral("This label sheet cannot be printed")));
            return;
        }
        QCOMPARE(seen, QStringList{QStringLiteral("frmPreview")});
        QCOMPARE(propertyNames(f.reportLog),
                 (QStringList{"Envelopes", "StartRow", "StartCol", "PaperSetupID", "ConnectionString", "PaperWidth", "PaperHeight",
                              "TMargin", "LMargin", "NumberAcross", "LabelWidth", "LabelHeight", "HPitch", "VPitch", "LAlignment",
                              "FontName", "FontBold", "FontItalic", "FontSize", "FontColor"}));
        // False marks a label print; the envelope test expects true for the same property. Its
        // presence is already proved by the list above, so this false is a value that was really
        // sent.
        QCOMPARE(sent(f.reportLog, QStringLiteral("Envelopes")).toBool(), false);
        QCOMPARE(sent(f.reportLog, QStringLiteral("StartRow")).toInt(), 3);
        QCOMPARE(sent(f.reportLog, QStringLiteral("StartCol")).toInt(), 2);
        QCOMPARE(sent(f.reportLog, QStringLiteral("PaperSetupID")).toInt(), setupId);
        QCOMPARE(sent(f.reportLog, QStringLiteral("TMargin")).toDouble(), 720.0);
        QCOMPARE(sent(f.reportLog, QStringLiteral("HPitch")).toDouble(), 3960.0);
        // Stored justification 1 is sent as 2, the same translation as for envelopes.
        QCOMPARE(sent(f.reportLog, QStringLiteral("LAlignment")).toInt(), 2);
        QCOMPARE(sent(f.reportLog, QStringLiteral("FontName")).toString(), QStringLiteral("Arial"));
        QCOMPARE(sent(f.reportLog, QStringLiteral("FontSize")).toDouble(), 8.0);
    }

    // The sheet choice: summary, start bounds, and the set-up follows the sheet the user picks.
    void sheetChoice()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        const qint32 setupId = f.labelSetup(partyId, 1, 3); // 5162: 2 across, 7 down
        MailingScreen &s = f.open("btnLabels");
        auto *sheets = control<QListWidget>(s, QStringLiteral("lstLabels"));
        QCOMPARE(sheets->currentItem()->text(), QStringLiteral("5162 - Address Labels, 1-1/3 x 4 in, 14 per sheet"));
        auto *startRow = control<QSpinBox>(s, QStringLiteral("lngStartRow"));
        // Row 7 is the last one on the starting sheet, which has 7 down. It still fits a sheet of
        // 10 rows and is too large for one of 5, so the two steps cover both outcomes.
        startRow->setValue(7);
        // 5160 has 10 rows: 7 stays; 5163 has 5: the start row goes back to 1.
        const QList<QPair<QString, int>> steps{{QStringLiteral("5160"), 7}, {QStringLiteral("5163"), 1}};
        for (const auto &step : steps) {
            // The list text starts with the sheet number and goes on with a description, as in
            // "5162 - Address Labels, ...", so the number is matched as a prefix.
            const QList<QListWidgetItem *> found = sheets->findItems(step.first, Qt::MatchStartsWith);
            // Setting the current item makes the list announce the change just as a user's pick
            // does, so the screen reacts without a separate signal from the test.
            sheets->setCurrentItem(found.first());
            QCOMPARE(startRow->value(), step.second);
        }
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtLabel(0)"))->text(), QStringLiteral("2 in."));
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtLabel(2)"))->text(), QStringLiteral("8.5 x 11 in."));
        // The set-up has followed the last pick from sheet 3 to sheet 4 in the table, without a
        // separate save step in between.
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT LabelID FROM LabelSetup WHERE LabelSetupID = ?"), {setupId}).toInt(), 4);

        // Another maker: its first sheet is shown and becomes the set-up's sheet.
        auto *makers = control<QComboBox>(s, QStringLiteral("cboLabelSetup"));
        const int zweckform = makers->findText(QStringLiteral("Avery Zweckform"));
        // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
        // user. The test emits it itself, so that the screen takes this as the user's choice and
        // stores the new maker's first sheet.
        makers->setCurrentIndex(zweckform);
        emit makers->activated(zweckform);
        QVERIFY(sheets->currentItem()->text().startsWith(QStringLiteral("L7160")));
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtLabel(1)"))->text(), QStringLiteral("63.5 mm"));
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT LabelID FROM LabelSetup WHERE LabelSetupID = ?"), {setupId}).toInt(), 11);
    }

    // A set-up whose sheet is gone still loads its rows; the first maker is chosen.
    void missingSheet()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        // No sheet has the id 999, so the set-up refers to a sheet that cannot be found.
        f.labelSetup(partyId, 1, 999);
        MailingScreen &s = f.open("btnLabels");
        QCOMPARE(control<QComboBox>(s, QStringLiteral("cboLabelSetup"))->currentIndex(), 0);
        QCOMPARE(s.gridModel()->rowCount(), 1);
        // Loading stays silent about the missing sheet; the message comes when the user tries to
        // print.
        QVERIFY(f.prompts.shown.isEmpty());
        // Printing it has no sheet to print on: a message, no report.
        f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(f.reportsMade, 0);
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("No current record.")});
    }

    // A database failure while the user chooses a party or a label maker is reported, and the screen
    // goes on working once the database answers again.
    void choiceFailures_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("choice");
        // The undated party is written "(NoDate)" on envelopes and "(No Date)" on labels, so the
        // text to look for differs per screen. The table column names one that the choice has to
        // read.
        QTest::newRow("envelopes, party") << "btnEnvelopes" << "cboParties" << "EnvelopeTypes" << "Second - (NoDate)";
        QTest::newRow("labels, party") << "btnLabels" << "cboParties" << "LabelTypes" << "Second - (No Date)";
        QTest::newRow("labels, maker") << "btnLabels" << "cboLabelSetup" << "LabelDefinitions" << "Avery Zweckform";
    }
    void choiceFailures()
    {
        QFETCH(QString, screen);
        QFETCH(QString, list);
        QFETCH(QString, table);
        QFETCH(QString, choice);
        MailingFixture f;
        f.party(QStringLiteral("First"));
        f.party(QStringLiteral("Second"));
        MailingScreen &s = f.open(screen.toLatin1().constData());
        auto *combo = control<QComboBox>(s, list);
        const int index = combo->findText(choice);
        // Guards against a choice that is not in the list. An index of -1 would clear the box and
        // test something else.
        QVERIFY(index >= 0);
        // Renaming the table makes queries on it fail while its contents are kept, so renaming it
        // back restores everything. It is done after the screen has opened, since opening needs
        // the table too.
        f.c().execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO Away"));
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not count as a user's choice, so activated is emitted to make
        // the screen load, which is where the failure comes up.
        emit combo->activated(index);
        QCOMPARE(f.prompts.shown.size(), 1);
        // This message is written with a small "unexpected error", unlike the "Unexpected Error"
        // that refusedTick expects. The comparison is case-sensitive, so the two texts are not
        // interchangeable.
        QVERIFY2(f.prompts.shown.first().text.startsWith(QStringLiteral("An unexpected error has occurred: ")),
                 qPrintable(f.prompts.shown.first().text));

        f.c().execute(QStringLiteral("ALTER TABLE Away RENAME TO ") + table);
        // The same row is activated again. The index has not changed, so the screen must load on
        // the signal itself and must not skip the choice as already made. An unchanged prompt
        // count shows that this load succeeded.
        emit combo->activated(index);
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY(f.toolEnabled("btnAdd"));
    }

    // Fonts and colours: the dialogs start from the boxes and write the set-up; Cancel writes back
    // what was shown.
    void envelopeFonts()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        const qint32 envelopeId = f.envelopeSetup(partyId, 1);
        // A stored colour has red in its lowest byte: 255 appears as pure red in the box below,
        // and blue is stored as 0xFF0000 at the end of the test. The order is the reverse of the
        // usual RRGGBB notation.
        f.c().execute(QStringLiteral("UPDATE EnvelopeSetup SET FontBold = -1, ReturnFontItalic = -1, FontColor = 255 WHERE EnvelopeID = ?"),
                      {envelopeId});
        MailingScreen &s = f.open("btnEnvelopes");
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtFont(1)"))->text(), QStringLiteral("Bold"));
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtReturnFont(1)"))->text(), QStringLiteral("Italic"));
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtFont(3)"))->palette().color(QPalette::Base), QColor(255, 0, 0));

        QFont chosen(QStringLiteral("Liberation Serif"));
        chosen.setPointSizeF(14);
        chosen.setItalic(true);
        // Queues the font dialog's answer. It is italic and not bold, while the set-up is bold and
        // not italic, so both flags have to change in the table.
        f.prompts.fonts << chosen;
        control<QPushButton>(s, QStringLiteral("cmdFonts(0)"))->click();
        // The font offered to the dialog was bold, so the dialog started from what the boxes
        // showed and not from a default font.
        QVERIFY(f.prompts.fontsOffered.first().bold());
        // One colour is queued for two clicks. The return address colour takes the blue, and the
        // second click finds no answer, which counts as cancelled, so FontColor must still be 255.
        f.prompts.colours << QColor(0, 0, 255);
        control<QPushButton>(s, QStringLiteral("cmdColor(1)"))->click();
        control<QPushButton>(s, QStringLiteral("cmdColor(0)"))->click(); // cancelled

        const Recordset row = f.c().query(QStringLiteral("SELECT FontName, FontSize, FontBold, FontItalic, FontColor, ReturnFontColor "
                                                         "FROM EnvelopeSetup WHERE EnvelopeID = ?"),
                                          {envelopeId});
        QCOMPARE(row.value(QStringLiteral("FontName")).toString(), QStringLiteral("Liberation Serif"));
        QCOMPARE(row.value(QStringLiteral("FontSize")).toDouble(), 14.0);
        QCOMPARE(row.value(QStringLiteral("FontBold")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("FontItalic")).toInt(), -1);
        QCOMPARE(row.value(QStringLiteral("FontColor")).toInt(), 255);
        QCOMPARE(row.value(QStringLiteral("ReturnFontColor")).toInt(), 0xFF0000);
        // The box that read "Bold" at the start now reads "Italic", so the screen shows the new
        // style as well as storing it.
        QCOMPARE(control<QLineEdit>(s, QStringLiteral("txtFont(1)"))->text(), QStringLiteral("Italic"));
    }

    // Justification and the grid settings are stored with the set-up and shown by the grid.
    void gridSettings()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        const qint32 envelopeId = f.envelopeSetup(partyId, 1);
        MailingScreen &s = f.open("btnEnvelopes");
        MergeTextModel *grid = s.gridModel();
        // Reading through the index gives what a view would be given for this cell, so these
        // checks cover how the text is shown, while grid->label() returns the stored text.
        const QModelIndex text = grid->index(0, MergeTextModel::column(QStringLiteral("Text")));
        QVERIFY(grid->textFormat().has_value()); // the default ticks "Apply Justification and Font to grid"
        control<QRadioButton>(s, QStringLiteral("optJust(1)"))->click();
        QCOMPARE(text.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        control<QCheckBox>(s, QStringLiteral("chkGridSettings(0)"))->click();
        // With the setting switched off, the model gives an invalid alignment, which leaves the
        // view to its default. The justification itself is kept, as the stored 1 shows below.
        QVERIFY(!text.data(Qt::TextAlignmentRole).isValid());
        control<QCheckBox>(s, QStringLiteral("chkGridSettings(1)"))->click();
        // In one-line view the cell shows the text before the first line end: section with 0 and 0
        // takes the first piece between "\r\n" marks. The label itself keeps all its lines.
        QCOMPARE(text.data().toString(), grid->label(0).toString().section(QStringLiteral("\r\n"), 0, 0));

        const Recordset row = f.c().query(QStringLiteral("SELECT ContentJustification, ApplySettingsToGrid, ViewOneLine FROM EnvelopeSetup "
                                                         "WHERE EnvelopeID = ?"),
                                          {envelopeId});
        // The two boxes end in opposite states, 0 for the one switched off and -1 for the one
        // switched on, so mixing up the two fields would show.
        QCOMPARE(row.value(QStringLiteral("ContentJustification")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("ApplySettingsToGrid")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("ViewOneLine")).toInt(), -1);
    }

    // The export writes every row, ticked or not, in sort order, byte for byte.
    void exportFile()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Party"));
        const qint32 first = f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        f.household(partyId, QStringLiteral("Ben"), QStringLiteral("Baker"), QStringLiteral("2 Oak St"), QStringLiteral("Boston"));
        const qint32 setupId = f.labelSetup(partyId, 1);
        MailingScreen &s = f.open("btnLabels");
        // Freeze the rows with texts of our own: Hebrew, a trailing line end, an unticked row.
        f.c().execute(QStringLiteral("UPDATE LabelText SET Freeze = -1, Label = ?, [Print] = 0 WHERE LabelSetupID = ? AND PartyGroupID = "
                                     "(SELECT PartyGroupID FROM PartyDetails WHERE GroupID = ?)"),
                      {QStringLiteral("משפחת כהן\r\n1 Elm St  \r\n"), setupId, first});
        // Finds the other row by its tick: the statement above has just taken the tick off the
        // first household's row, so -1 matches the second one alone.
        f.c().execute(QStringLiteral("UPDATE LabelText SET Freeze = -1, Label = ? WHERE LabelSetupID = ? AND [Print] = -1"),
                      {QStringLiteral("Ben\tBaker\r\nBoston, NY  10001"), setupId});

        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("out"));
        // The name is given without an extension, and the export is expected to add ".txt" to it.
        // The message at the end must show the completed name.
        f.prompts.files << chosen;
        // The cast holds because btnLabels opened this screen. The handler is called directly
        // instead of going through a click on the link.
        static_cast<frmLabels &>(s).lblExport_Click();
        QVERIFY(f.prompts.proposedFiles.first().endsWith(QStringLiteral("/LabelsExported")));
        QFile file(chosen + QStringLiteral(".txt"));
        // Opened without the Text flag, so that the line ends are compared as the bytes that were
        // written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Line ends inside a label become tabs, and "\r\n" closes each row. The first label ends
        // with a line end of its own, so its row ends with a tab before the "\r\n", and its two
        // trailing spaces stay. The tab inside the second label is passed on unchanged. The text
        // is UTF-8 with nothing in front of it.
        const QByteArray expected = QStringLiteral("משפחת כהן\t1 Elm St  \t\r\n"
                                                   "Ben\tBaker\tBoston, NY  10001\r\n")
                                        .toUtf8();
        QCOMPARE(file.readAll(), expected);
        QCOMPARE(f.prompts.shown.last().text,
                 QStringLiteral("Labels have been exported to a tab delimted file located at : \r\n\r\n") + chosen + QStringLiteral(".txt"));
        QCOMPARE(f.prompts.shown.last().icon, Prompts::Icon::Information);

        // Cancelling the dialog writes nothing and says nothing.
        f.prompts.shown.clear();
        // The one queued file name has been used up, so the file dialog now answers as cancelled.
        static_cast<frmLabels &>(s).lblExport_Click();
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // The Options link refills the party list from the view options. Cancel changes nothing; an
    // empty refill empties the screen rather than leaving the previous party's set-up to print, and a
    // refill that finds rows where the screen's own list had none brings the screen back.
    void viewOptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hideSetting");
        QTest::addColumn<bool>("hideAtStart");
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("past party hidden on confirm") << "Parties" << "HidePastEvents" << false << 1 << 0;
        QTest::newRow("undated card list shown on confirm") << "Holiday Cards" << "HidePastHolidays" << true << 0 << 1;
    }
    void viewOptions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, hideSetting);
        QFETCH(bool, hideAtStart);
        QFETCH(int, rowsBefore);
        QFETCH(int, rowsAfter);
        MailingFixture f;
        const bool cards = kind == QLatin1String("Holiday Cards");
        // A card list is a party of the window's holiday card type, here without a date. The other
        // case needs a date that has passed, so that hiding past events removes it.
        const qint32 partyId = cards ? f.party(QStringLiteral("Greetings"), QVariant(), f.window->HolidayCardEventTypeID())
                                     : f.party(QStringLiteral("Old"), QDate(2020, 1, 1), 1);
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        f.c().execute(QStringLiteral("UPDATE PartyDetails SET SendCard = -1")); // a card list addresses only these
        f.envelopeSetup(partyId, 1);
        // Set before the screen opens, so that its own first fill already leaves out the undated
        // card list. Confirming later writes the same value, yet the list goes from 0 rows to 1:
        // the refill after Options does not select exactly what the first fill does.
        if (hideAtStart)
            Settings::setText(QStringLiteral("Options"), hideSetting, QStringLiteral("-1"));
        QList<qint32> asked;
        bool confirm = false;
        // Takes the place of the dialog: it notes the kind it was asked for, stores the setting if
        // the test wants OK, and returns whether the user confirmed. It refers to local variables
        // of this test, so it must not be called after the test has ended.
        frmViewOptions::setFunction([&](qint32 listKind) {
            asked << listKind;
            if (confirm)
                Settings::setText(QStringLiteral("Options"), hideSetting, QStringLiteral("-1"));
            return confirm;
        });
        MailingScreen &s = f.open("btnEnvelopes");
        f.chooseKind(s, kind);
        QCOMPARE(s.gridModel()->rowCount(), rowsBefore);
        auto *link = control<QLabel>(s, QStringLiteral("lblViewOptions"));
        QVERIFY(link->isEnabled());
        // Emitting linkActivated does what a click on the link would. In this first round confirm
        // is false, so nothing may change.
        emit link->linkActivated(QStringLiteral("#"));
        QCOMPARE(s.gridModel()->rowCount(), rowsBefore);
        confirm = true;
        emit link->linkActivated(QStringLiteral("#"));
        const qint32 listKind = cards ? 1 : 2;
        // The screen passes the kind it is showing both times, 1 for card lists and 2 for parties.
        QCOMPARE(asked, (QList<qint32>{listKind, listKind}));
        auto *parties = control<QComboBox>(s, QStringLiteral("cboParties"));
        QCOMPARE(parties->count(), rowsAfter);
        QCOMPARE(s.gridModel()->rowCount(), rowsAfter);
        if (rowsAfter == 0) {
            // With no party left, even Add is off, because there is nothing to add a set-up to.
            QVERIFY(f.enabledScreenTools().isEmpty());
            return;
        }
        QCOMPARE(parties->currentText(), QStringLiteral("Greetings - (No Date)"));
        QVERIFY(parties->isEnabled());
        // An empty list had taken the screen out of use. Filling it again must undo all of that:
        // the party box, the model's binding, the table and the tools.
        QVERIFY(s.gridModel()->isBound());
        QVERIFY(control<QTableView>(s, QStringLiteral("vsfContents"))->isEnabled());
        QCOMPARE(f.enabledScreenTools(), (QStringList{"btnAdd", "btnDelete", "btnInviteAll", "btnUnInviteAll", "btnPrint"}));
    }

    // With the program's screens registered, Options opens the program's view options dialog: its
    // Cancel changes nothing, its OK saves the choice and the screen refills its list.
    void viewOptionsDialogOfTheProgram()
    {
        MailingFixture f;
        registerProgramScreens();
        const qint32 partyId = f.party(QStringLiteral("Old"), QDate(2020, 1, 1), 1);
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        f.envelopeSetup(partyId, 1);
        MailingScreen &s = f.open("btnEnvelopes");
        f.chooseKind(s, QStringLiteral("Parties"));
        QCOMPARE(s.gridModel()->rowCount(), 1);
        auto *link = control<QLabel>(s, QStringLiteral("lblViewOptions"));
        bool confirm = false;
        // One handler serves both rounds. It holds confirm by reference, so changing the variable
        // later changes which button is pressed: cmdButton(1) is Cancel and cmdButton(0) is OK.
        // The box is ticked in both rounds, which gives Cancel a real change to drop.
        ModalHandler handler([&confirm](QDialog &dialog) {
            control<QCheckBox>(dialog, QStringLiteral("chkHide"))->setChecked(true);
            control<QPushButton>(dialog, confirm ? QStringLiteral("cmdButton(0)") : QStringLiteral("cmdButton(1)"))->click();
        });
        emit link->linkActivated(QStringLiteral("#"));
        QCOMPARE(s.gridModel()->rowCount(), 1);
        // The fallback text comes back when nothing is stored, so this shows that Cancel wrote
        // nothing at all, not even a 0.
        QCOMPARE(Settings::text(Settings::Keys::hidePastEvents, QStringLiteral("unset")), QStringLiteral("unset"));
        confirm = true;
        emit link->linkActivated(QStringLiteral("#"));
        QCOMPARE(handler.shown, (QStringList{"frmViewOptions", "frmViewOptions"}));
        QCOMPARE(Settings::text(Settings::Keys::hidePastEvents, QString()), QStringLiteral("-1"));
        // The party is dated 2020, so hiding past events takes it out of the list and its envelope
        // row goes with it.
        QCOMPARE(s.gridModel()->rowCount(), 0);
    }

    // At 1280 by 720 the label sheets' list shows every sheet's name whole.
    void labelSheetsShowWhole()
    {
        MailingFixture f;
        const qint32 partyId = f.party(QStringLiteral("Bat Mitzvah of Dana"), QDate(2027, 5, 15), 2);
        f.labelSetup(partyId, 1, 2);
        f.window->setEventID(partyId);
        f.window->resize(1280, 720);
        // The window is really shown here, since item positions and the viewport's width mean
        // something only after the layout has run. processEvents below lets the pending layout
        // work finish first.
        f.window->show();
        MailingScreen &s = f.open("btnLabels");
        QCoreApplication::processEvents();
        auto *sheets = control<QListWidget>(s, QStringLiteral("lstLabels"));
        QVERIFY(sheets->count() > 0);
        QStringList cut;
        for (int row = 0; row < sheets->count(); ++row) {
            const QRect shown = sheets->visualItemRect(sheets->item(row));
            // A name is cut if its left edge plus its text width goes past the viewport. For
            // example, a left edge of 4 and a text 300 wide need 304, so a viewport of 290 would
            // cut it.
            if (shown.left() + sheets->fontMetrics().horizontalAdvance(sheets->item(row)->text()) > sheets->viewport()->width())
                cut << sheets->item(row)->text();
        }
        // The names are collected before the check, so a failure lists all the cut sheets and not
        // just the first.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(" | "))));
    }

    // At 1280 by 720, every screen opened from its page button shows its buttons, boxes and lists
    // whole and of a usable height, with no splitter to drag.
    void everyScreenFitsTheSmallWindow_data()
    {
        QTest::addColumn<QString>("button");
        // The button's name serves both as the row's name and as its value, so a failure says
        // which screen it was. A new page needs its button added here to be covered.
        for (const char *button : {"btnMyFamily", "btnFamilyandFriends", "btnBusinesses", "btnEvents", "btnInvite", "btnRSVPs",
                                   "btnTableAssignments", "btnFinances", "btnWeddingPros", "btnGiftsReceived", "btnGiftsGiven",
                                   "btnCalendar", "btnCheckLists", "btnCardManagement", "btnOccasions", "btnReports",
                                   "btnEnvelopes", "btnLabels", "btnStationery", "btnBackupAndRestore", "btnOptions",
                                   "btnImport", "btnHome"})
            QTest::newRow(button) << QString::fromLatin1(button);
    }
    void everyScreenFitsTheSmallWindow()
    {
        QFETCH(QString, button);
        MailingFixture f;
        registerProgramScreens();
        // The long event name puts the boxes that show it to the test, since the loop below
        // measures whether a list box has room for its text.
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah Weekend in Jerusalem"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        // Set before the tool click, so that the screen opens on this event and has something to
        // show.
        f.window->setEventID(partyId);
        f.window->resize(1280, 720);
        f.window->show();
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        QCoreApplication::processEvents();
        QStringList faults;
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            // Leaves out widgets that are hidden on this screen, those without a name, which a
            // fault could not identify, and Qt's own inner parts, whose names begin with "qt_".
            if (!w->isVisibleTo(screen) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Inside this loop the name control means this flag and hides the template function of
            // the same name, so the function cannot be called here.
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w);
            const bool area = qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w);
            if (!control && !area)
                continue;
            bool scrolls = false; // a control in a scrolled area can be scrolled to
            // Climbs from the widget to the screen and notes any QScrollArea on the way. Tables
            // and lists are scrollable but are not QScrollArea, so a control inside one of them is
            // not excused.
            for (QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
                scrolls = scrolls || qobject_cast<QScrollArea *>(p);
            // The visible region leaves out what parents clip away, in the widget's own
            // coordinates. A button of 80x24 that loses its lowest 10 lines gives 80x14, which
            // differs from its rect and is reported as "cut to 80x14 of 80x24".
            const QRect shown = w->visibleRegion().boundingRect();
            if (control && !scrolls && shown != w->rect())
                faults << QStringLiteral("%1 cut to %2x%3 of %4x%5").arg(w->objectName()).arg(shown.width()).arg(shown.height())
                              .arg(w->width()).arg(w->height());
            // A list box shows its choice whole.
            if (auto *box = qobject_cast<QComboBox *>(w); box && !box->isEditable()) {
                QStyleOptionComboBox option;
                option.initFrom(box);
                // Asks the style for the width of the text part, without the frame and the arrow.
                // Comparing with the whole box would miss text that runs under the arrow.
                const int room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
                if (box->fontMetrics().horizontalAdvance(box->currentText()) > room)
                    faults << QStringLiteral("%1 clips \"%2\"").arg(w->objectName(), box->currentText());
            }
            // A list or text box lower than 40 counts as squeezed, unless its minimum and maximum
            // heights are equal: one fixed at 30 was given that height on purpose, while a
            // stretchable one that ended up at 30 is a fault.
            if (area && w->height() < 40 && w->minimumHeight() != w->maximumHeight())
                faults << QStringLiteral("%1 only %2 high").arg(w->objectName()).arg(w->height());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

// The test class is private to this source file, so the test runner gets an instance through this
// function. The object has no parent, so the caller owns it and must delete it.
QObject *createScreensTest()
{
    return new TestMailingScreens;
}

#include "tst_screens.moc"
