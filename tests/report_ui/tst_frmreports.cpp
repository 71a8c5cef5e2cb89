/*
 * Drives the Reports screen inside a real main window on a fresh database and checks what it
 * lists, what it asks of a report and what its dialogs store. A test builds the fixture struct,
 * fills the tables, then opens the window, because the screen reads the catalogue, settings and
 * date patterns as it loads. Reports come from an installed factory: by default one that writes
 * the properties it is given to a shared log, in some tests one that wraps real reports. Previews
 * and dialogs are modal and hold up the calling test, so timers running in their event loops close
 * them or press their buttons. The tests then compare the shared event list, property log and
 * recorded prompts with what they expect.
 */
#include "app/frmmdi.h"
#include "../reports_lib/fixtures.h"
#include "names/namesfixture.h"
#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/settings.h"
#include "report_ui/frmpreview.h"
#include "report_ui/frmreports.h"
#include "report_ui/model/reportexport.h"
#include "report_ui/model/reportmaker.h"
#include "report_ui/model/reportsstore.h"
#include "reportdoc/renderer.h"
#include "reports_lib/report.h"
#include "support/pdfdigits.h"
#include "support/recordingreport.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"
#include "support/xlsxsheet.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Rows of the grid of the fixture catalogue.
enum FixtureRow {
    // The values are grid rows, and headings take rows too, so a report's row is not its place in
    // the catalogue. Within a category the reports stand by name, not by FormID: Chain (11) is row
    // 1 and Kinds (10) is row 4. A change to the fixture's reports has to be carried over here and
    // into opening().
    GuestsHeading = 0,
    ChainRow,
    FamilyRow,
    GuestListRow,
    KindsRow,
    // The second heading follows the four Guests reports, hence row 5. The category without
    // reports gets no row at all.
    FinancesHeading,
    MasterBudgetRow,
    UnknownRow,
    ActualWorksheetsRow,
    BudgetSummaryRow,
};

// Closes every preview window that opens, once its report has had its run, and notes it.
class ReportsPreviewCloser
{
public:
    // A preview blocks the code that opened it, so nothing after that call could close it. The
    // timer goes on firing inside the dialog's own event loop and looks there every 5 ms. It
    // captures this, so the object has to stay where it was built; the connection ends with
    // m_timer.
    explicit ReportsPreviewCloser(QStringList *events) : m_events(events)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *preview = qobject_cast<frmPreview *>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible() || (ready && !ready()))
                return;
            // Noted before reject(), so that the entry is already in the list when the blocked
            // call returns to the test.
            m_events->append(QStringLiteral("preview closed"));
            preview->reject();
        });
        m_timer.start(5);
    }
    // Left empty, a preview is closed as soon as it is seen. When set, it is asked on each tick
    // while a visible preview is the active dialog, and false means try again 5 ms later. It may
    // do work on the open preview before it answers true, as guestListEndToEnd() does.
    std::function<bool()> ready;

private:
    // Not owned; the list has to outlive the timer.
    QStringList *m_events;
    QTimer m_timer;
};

// A report of the library that notes how its run ended.
class ReportsWatchedReport final : public IReportObject
{
public:
    // afterRun, when given, looks at the document each run made.
    ReportsWatchedReport(std::unique_ptr<IReportObject> report, QStringList *failures, bool *finished,
                         std::function<void(const ReportDoc::Document &)> afterRun = {})
        : m_report(std::move(report)), m_failures(failures), m_finished(finished), m_afterRun(std::move(afterRun))
    {
    }
    // The error is read when the report is destroyed rather than after run(), so an error text
    // still set at the end of the report's life is caught whichever call raised it. The failures
    // list therefore has to outlive the report.
    ~ReportsWatchedReport() override
    {
        if (!m_report->errorText().isEmpty())
            m_failures->append(m_report->errorText());
    }
    // Apart from run(), the calls are handed straight to the wrapped report, so the screen and the
    // preview work on the real properties, printer and document.
    QString definitionName() const override { return m_report->definitionName(); }
    bool setProperty(const QString &name, const QVariant &value) override { return m_report->setProperty(name, value); }
    const ReportPrinter &printer() const override { return m_report->printer(); }
    void setPrinter(const ReportPrinter &printer) override { m_report->setPrinter(printer); }
    // The document is shown to afterRun only when the run succeeded, but finished is set either
    // way. Without that, a failed run would leave the preview waiting for its closer without end.
    bool run() override
    {
        // The order matters: afterRun has done its work before finished allows the preview to be
        // closed.
        const bool ran = m_report->run();
        if (ran && m_afterRun)
            m_afterRun(m_report->document());
        *m_finished = true;
        return ran;
    }
    bool hasRun() const override { return m_report->hasRun(); }
    void stop() override { m_report->stop(); }
    void setPageHandler(std::function<void(int)> handler) override { m_report->setPageHandler(std::move(handler)); }
    QString errorText() const override { return m_report->errorText(); }
    const ReportDoc::Document &document() const override { return m_report->document(); }
    QString documentName() const override { return m_report->documentName(); }

private:
    // Owned here, while the two pointers below belong to the test and are only written through.
    std::unique_ptr<IReportObject> m_report;
    QStringList *m_failures;
    bool *m_finished;
    std::function<void(const ReportDoc::Document &)> m_afterRun;
};

// The main window on a fresh database with the Reports screen, reports recorded rather than made.
struct ReportsScreenDb : NamesDb
{
    // Fixed patterns keep the expected dates independent of the machine. The constructor installs
    // the address of this member, and datesAsTheScreensShowThem() relies on that when it assigns
    // other patterns afterwards.
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
    std::unique_ptr<frmMDI> window;
    // Name and value of the properties set, in the order of the calls. Reports made one after the
    // other all write to this one list, so a test with two reports has to split it itself.
    QList<QPair<QString, QVariant>> log;
    QStringList events; // "ask <name>", "preview closed"
    // Declared after events, whose address it takes, and therefore destroyed before it.
    ReportsPreviewCloser closer{&events};
    // Keys of the three parties, 0 until fixtureCatalogue() has inserted them. Tests on the
    // shipped catalogue do not set them.
    qint32 ari = 0;
    qint32 beth = 0;
    qint32 old = 0;

    ReportsScreenDb()
    {
        LocalePatterns::install(&patterns);
        // This has to be stored before open() loads the main window.
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        registerReportScreens();
        // The factory captures this, which is why the destructor has to take it out again.
        ReportMaker::install([this](const QString &name) -> std::unique_ptr<IReportObject> {
            events << QStringLiteral("ask ") + name;
            // The request is noted first, so a name without a report still leaves an "ask" entry.
            // Null is how a factory says that it has no such report.
            if (name == QLatin1String("No Such Report"))
                return nullptr;
            return std::make_unique<RecordingReport>(&log, name);
        });
    }
    ~ReportsScreenDb()
    {
        // The window goes first, while the factories and patterns it was opened with are still in
        // place. Left to the members' own destruction it would go only after this body had removed
        // them, and after the log and the events were gone.
        window.reset();
        ChildScreens::setFactory(QStringLiteral("frmReports"), {});
        ReportMaker::install({});
        // Tests install functions that capture their own locals, so none may stay behind for the
        // next test.
        frmViewOptions::setFunction({});
        LocalePatterns::install(nullptr);
    }

    // Adds a party of the event type that the tests delete by when they need a database without
    // parties, and returns its key. An invalid QVariant stores no date, which the party list shows
    // as "(No Date)"; a ready-made date text works as well.
    qint32 eventOn(const QString &name, const QVariant &date)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (13, ?, ?)"), {name, date});
        return qint32(c.lastInsertId());
    }
    // Adds a household without members and returns its key. Members have to be added with
    // person(), and the member-only counts in configureFamilyLabels() leave such empty households
    // out.
    qint32 home(const QString &category, const QString &city, const QString &state)
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category, City, State) VALUES (?, ?, ?)"), {category, city, state});
        return qint32(c.lastInsertId());
    }

    // A catalogue of two categories (and one without reports) in place of the shipped one, with
    // three parties and four households.
    void fixtureCatalogue()
    {
        // Rows that refer to a form go before the forms, and the forms before their categories, so
        // at no point does a row refer to one already deleted.
        for (const char *table : {"ReportSort", "ReportParams", "ReportForms", "ReportCategories"})
            c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // The third category gets no reports below, and opening() expects no heading for it.
        c.execute(QStringLiteral("INSERT INTO ReportCategories (ReportCategoryID, ReportCategory, SortOrder) VALUES "
                                 "(1, 'Guests', 1), (2, 'Finances', 2), (3, 'Unused', 3)"));
        // The names are deliberately not in the order of the FormIDs, so a grid sorted by key
        // instead of by name would fail opening().
        c.execute(QStringLiteral("INSERT INTO ReportForms (FormID, ReportCategoryID, FormName, Description) VALUES "
                                 "(10, 1, 'Kinds', 'Every kind of criterion.'), (11, 1, 'Chain', 'Lists in a chain.'), "
                                 "(12, 1, 'Guest List - with notes', 'The guests.'), (13, 1, 'Family And Friends', 'Households.'), "
                                 "(20, 2, 'Master Budget Summary', 'Budget.'), (21, 2, 'Party Finances - Budget Summary', 'Summary.'), "
                                 "(22, 2, 'Party Finances - Actual Worksheets', 'Actual.'), (23, 2, 'No Such Report', 'Nothing.')"));
        // The middle six columns of the party criterion, shared by six reports. arg() below puts
        // the text in at each %1 of the statement, so a single call fills them all.
        const QString party = QStringLiteral("'Party Name:', 'Parties.PartyID =', 3, '', 0, 0");
        // SortOrder counts from 1 and the screen's controls from 0, so "Size:" with 5 is
        // cboParam[4]. UsePrevValue is how many of the lists before this one filter it: State with
        // 2 follows both City and Category. AddWildCard -1 puts "*" on top. Plain literals in a
        // query are shown in upper case, so "Yes" is pieced together as 'Y' || lower('ES') to keep
        // its small letters.
        c.execute(QStringLiteral(
            "INSERT INTO ReportParams (FormID, SortOrder, LabelName, ReportFieldName, DataType, ValueSQL, UsePrevValue, AddWildCard) "
            "VALUES (10, 1, %1), (10, 2, 'From:', 'Parties.Date >=', 7, '', 0, 0), "
            "(10, 3, 'Category:', 'Category =', 10, 'SELECT DISTINCT Category FROM GroupIDs', 0, -1), "
            "(10, 4, 'Answered:', 'PartyDetails.RSVPd =', 11, 'SELECT ''Y'' || lower(''ES'') UNION SELECT ''N'' || lower(''O'')', 0, 0), "
            "(10, 5, 'Size:', 'Households.Size =', 131, 'SELECT ''abc'' UNION SELECT ''12''', 0, 0), "
            "(11, 1, 'Category:', 'Category =', 10, 'SELECT DISTINCT Category FROM GroupIDs', 0, -1), "
            "(11, 2, 'City:', 'City =', 10, 'SELECT DISTINCT City FROM GroupIDs', 1, -1), "
            "(11, 3, 'State:', 'State =', 10, 'SELECT DISTINCT State FROM GroupIDs', 2, -1), "
            "(11, 4, 'Town:', 'City =', 10, 'SELECT DISTINCT City FROM GroupIDs ORDER BY City', 1, 0), "
            "(12, 1, %1), (13, 1, %1), "
            "(13, 2, 'Household:', 'GroupIDs.GroupID =', 3, 'SELECT GroupID, Category FROM GroupIDs WHERE GroupID < 0', 0, 0), "
            "(13, 3, 'Member:', 'GuestNames.GFName =', 10, "
            "'SELECT GFName FROM GuestNames INNER JOIN GroupIDs ON GroupIDs.GroupID = GuestNames.GroupID', 1, 0), "
            "(20, 1, %1), (21, 1, %1), (22, 1, %1)")
                      .arg(party));
        // City and State have their DefaultOrder swapped against their place in the list, so a
        // screen that preselected by position would show City second instead of State.
        c.execute(QStringLiteral("INSERT INTO ReportSort (FormID, SortName, SortField, DefaultOrder) VALUES "
                                 "(10, 'Name', 'GroupIDs.LookUp', 0), (10, 'City', 'GroupIDs.City', 2), "
                                 "(10, 'State', 'GroupIDs.State', 1), (10, 'Zip', 'GroupIDs.PostalCode', 5)"));
        // One party to come, one without a date and one long past: the three cases that the list
        // text and the setting for hiding past events tell apart.
        ari = eventOn(QStringLiteral("Ari's Bar Mitzvah"), QDate(2027, 5, 1));
        beth = eventOn(QStringLiteral("Beth's Bat Mitzvah"), QVariant());
        old = eventOn(QStringLiteral("Old Party"), QDate(2020, 1, 1));
        // Newton lies in two states and Family has two cities, so each filter leaves a different
        // remainder: Newton gives MA and NY, NY gives Albany and Newton. The last category carries
        // both kinds of quotes to test how values are put into SQL.
        const qint32 first = home(QStringLiteral("Friends"), QStringLiteral("Newton"), QStringLiteral("MA"));
        home(QStringLiteral("Family"), QStringLiteral("Newton"), QStringLiteral("NY"));
        home(QStringLiteral("Family"), QStringLiteral("Albany"), QStringLiteral("NY"));
        home(QStringLiteral("O'Neil \"Bob\""), QStringLiteral("Paris"), QStringLiteral("TX"));
        // The only member in this fixture. She has to exist so that an empty member list proves
        // that the filter worked and not merely that there was nobody to list.
        person(first, 0, QString(), QStringLiteral("Ann"), QStringLiteral("Adler"));
    }

    // Loads and shows the main window and goes to the Reports screen through the slider button, as
    // a user would. Catalogue, settings, patterns and parties the screen is to show have to be in
    // place before the call. The reference stays valid as long as that screen and window do.
    frmReports &open()
    {
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        window->ClickSlider(QStringLiteral("btnReports"));
        auto *screen = qobject_cast<frmReports *>(window->activeScreen());
        // There is no screen to return a reference to, so the whole run is aborted here with a
        // message.
        if (!screen)
            qFatal("the Reports screen did not open");
        // Prompts from starting up are dropped, so that tests count only what the Reports screen
        // itself says.
        prompts.shown.clear();
        return *screen;
    }
    frmReports &screen() { return *qobject_cast<frmReports *>(window->activeScreen()); }

    // Returns the value from the first time the name was set, which with several reports in the
    // log is the first report's. A name that was not set gives an invalid QVariant, which reads as
    // an empty text or 0.
    QVariant property(const QString &name) const
    {
        for (const auto &p : log)
            if (p.first == name)
                return p.second;
        return QVariant();
    }
    // Keeps the order of the calls and any repeats, so a comparison also catches a property set
    // twice.
    QStringList propertyNames() const
    {
        QStringList names;
        for (const auto &p : log)
            names << p.first;
        return names;
    }
    // The print button belongs to the main window, not to the screen, so the state is read from
    // the window's tool.
    bool printEnabled() const { return window->tool(QStringLiteral("btnPrint"))->isEnabled(); }
};

QStringList reportsListTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Headings are included, so an index into the result is also a grid row and can be compared with
// the FixtureRow values.
QStringList reportsGridTexts(frmReports &screen)
{
    QStringList texts;
    const QAbstractItemModel *model = screen.vsfReports->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

// Gives -1 when no row is current.
int reportsCurrentRow(frmReports &screen)
{
    return screen.vsfReports->currentIndex().row();
}

// Picks by the full text, matching case, through setCurrentIndex(), so the screen reacts as to a
// change of the list; picking the entry already current signals nothing. A missing text is
// reported with the entries there are, and index -1 then clears the choice, which the test's next
// comparison should show.
void reportsPick(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    if (index < 0)
        qWarning("no entry %s in %s", qPrintable(text), qPrintable(reportsListTexts(list).join(QLatin1Char('|'))));
    list->setCurrentIndex(index);
}

// Runs work on the next modal dialog once it shows.
void reportsWhenModal(std::function<void(QWidget &)> work)
{
    // On the heap because it has to outlive this function: the caller sets it up first and only
    // then makes the call that blocks in the dialog. If no dialog comes, it keeps waiting and
    // takes the next one shown, so use it only where a dialog is certain. What work captures by
    // reference has to live until then.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, work = std::move(work)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before work runs, since work may start an event loop in which the timer would
        // fire again for the same dialog. deleteLater() is needed because this code runs inside
        // the timer's own signal, and a direct delete would destroy the lambda while it is
        // executing.
        timer->stop();
        timer->deleteLater();
        work(*modal);
    });
    timer->start(5);
}

// The screen's reports made for real and watched: their errors gathered in failures, finished
// set once one has run, afterRun (when given) shown each report's name and document.
void makeWatchedReports(ReportsScreenDb &t, QStringList *failures, bool *finished,
                        const std::function<void(const QString &, const ReportDoc::Document &)> &afterRun = {})
{
    // Holds the preview open until its report has run. The flag belongs to the test and has to
    // stay valid as long as previews can open.
    t.closer.ready = [finished] { return *finished; };
    // Answers the view options with OK and without a dialog, so lblViewOptions_Click() can be used
    // to put the criteria back to their starting values.
    frmViewOptions::setFunction([](qint32) { return true; });
    ReportMaker::install([failures, finished, afterRun](const QString &name) -> std::unique_ptr<IReportObject> {
        // A name without a report is passed on as null, unwrapped. For a real one, finished goes
        // back to false; still true from the report before, it would let the new preview be closed
        // before its run.
        std::unique_ptr<IReportObject> report = Report().GetNewReport(name);
        if (!report)
            return nullptr;
        *finished = false;
        // Stays empty when the test gave no afterRun, which the wrapper checks before it calls.
        // The name is captured by value because the factory's argument is gone by the time the
        // report runs.
        std::function<void(const ReportDoc::Document &)> look;
        if (afterRun)
            look = [afterRun, name](const ReportDoc::Document &document) { afterRun(name, document); };
        return std::make_unique<ReportsWatchedReport>(std::move(report), failures, finished, look);
    });
}

} // namespace

// Qt Test calls the private slots in turn, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own fixture, so none depends on what another left in
// the database.
class FrmReportsTest : public QObject
{
    Q_OBJECT
private slots:
    void opening()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        QCOMPARE(reportsGridTexts(screen), QStringList({"Guests", "Chain", "Family And Friends", "Guest List - with notes", "Kinds",
                                                 "Finances", "Master Budget Summary", "No Such Report",
                                                 "Party Finances - Actual Worksheets", "Party Finances - Budget Summary"}));
        // Row 0 is a heading and cannot be current, so the screen starts on the first report below
        // it.
        QCOMPARE(reportsCurrentRow(screen), int(ChainRow));
        QCOMPARE(screen.lblReportDescription->text(), QStringLiteral("Lists in a chain."));
        QVERIFY(t.printEnabled());
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // A heading is never where the selection ends; it passes on in the direction of the move. From
    // 6 to heading 5 lands on 4, from 4 to 5 lands on 6, and distance does not matter: from 1 to 5
    // is also 6 and from 9 to 5 is 4. Above heading 0 there is no report, so the row stays where
    // it was.
    void rowChanges_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("lands");
        QTest::newRow("up on the first report stays") << int(ChainRow) << int(GuestsHeading) << int(ChainRow);
        QTest::newRow("up onto a heading: last report above") << int(MasterBudgetRow) << int(FinancesHeading) << int(KindsRow);
        QTest::newRow("down onto a heading: first report below") << int(KindsRow) << int(FinancesHeading) << int(MasterBudgetRow);
        QTest::newRow("a heading clicked below") << int(ChainRow) << int(FinancesHeading) << int(MasterBudgetRow);
        QTest::newRow("a heading clicked above") << int(BudgetSummaryRow) << int(FinancesHeading) << int(KindsRow);
        QTest::newRow("row 0 clicked from below") << int(BudgetSummaryRow) << int(GuestsHeading) << int(BudgetSummaryRow);
    }
    void rowChanges()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, lands);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        // The starting rows are all reports, so this first move has to land exactly where it was
        // sent; otherwise the second would be tested from the wrong side.
        screen.selectRow(from);
        QCOMPARE(reportsCurrentRow(screen), from);
        screen.selectRow(to);
        QCOMPARE(reportsCurrentRow(screen), lands);
        // The report the screen would print has to follow the row it landed on, not the heading
        // that was asked for.
        QCOMPARE(screen.currentReportName(), reportsGridTexts(screen).at(lands));
        // Current row and selection are kept separately by Qt, so a heading could stay highlighted
        // although the current row had moved on. Exactly one row may be selected, and it has to be
        // the current one.
        const QModelIndexList selected = screen.vsfReports->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), lands);
    }

    void keyboardAndMouse()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(MasterBudgetRow);
        screen.vsfReports->setFocus();
        // The key moves from row 6 to the heading at 5, and the screen has to carry it on to 4;
        // Down then crosses the same heading the other way.
        QTest::keyClick(screen.vsfReports, Qt::Key_Up);
        QCOMPARE(reportsCurrentRow(screen), int(KindsRow));
        QTest::keyClick(screen.vsfReports, Qt::Key_Down);
        QCOMPARE(reportsCurrentRow(screen), int(MasterBudgetRow));
        // A click on the current report keeps what was chosen in its lists.
        reportsPick(screen.cboParam[0], QStringLiteral("Old Party - 01/01/2020"));
        // visualRect() gives coordinates of the viewport, so the clicks are sent to the viewport
        // and not to the table itself.
        const QRect cell = screen.vsfReports->visualRect(screen.vsfReports->model()->index(MasterBudgetRow, 0));
        QTest::mouseClick(screen.vsfReports->viewport(), Qt::LeftButton, {}, cell.center());
        // Had the click loaded the criteria anew, the list would be back on its first entry, Ari's
        // party.
        QCOMPARE(screen.cboParam[0]->currentText(), QStringLiteral("Old Party - 01/01/2020"));
        const QRect heading = screen.vsfReports->visualRect(screen.vsfReports->model()->index(FinancesHeading, 0));
        QTest::mouseClick(screen.vsfReports->viewport(), Qt::LeftButton, {}, heading.center());
        // The click came from row 6, below the heading, so it goes on upwards to the last report
        // of Guests.
        QCOMPARE(reportsCurrentRow(screen), int(KindsRow));
    }

    // Kinds has one criterion for each way the screen can fill a control, so this covers party
    // list, date box, wild card, yes/no list and number list in one go, and then the clearing for
    // reports with fewer of them.
    void loadingEveryKind()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(KindsRow);
        const QStringList captions{"Party Name:", "From:", "Category:", "Answered:", "Size:"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(screen.lblReport[i]->text(), captions.at(i));
            // Each position has both a list and a date box, of which only one may show: the box
            // for "From:", the list for the other four. isVisibleTo() asks about the control's own
            // state relative to the screen, whatever the windows above it are doing.
            QCOMPARE(screen.cboParam[i]->isVisibleTo(&screen), i != 1);
            QCOMPARE(screen.dtmParam[i]->isVisibleTo(&screen), i == 1);
        }
        // The label carries the field and operator of its criterion, the text that later opens its
        // condition in SQLWhere.
        QCOMPARE(screen.lblReport[2]->property("tag").toString(), QStringLiteral("Category ="));
        // A date criterion starts empty.
        QCOMPARE(screen.dtmParam[1]->text(), QString());
        QCOMPARE(screen.dtmParam[1]->displayFormat(), screen.dateFormat());
        // The party list: alphabetical, each party's key, "(No Date)" for an undated one.
        QCOMPARE(reportsListTexts(screen.cboParam[0]),
                 QStringList({"Ari's Bar Mitzvah - 05/01/2027", "Beth's Bat Mitzvah - (No Date)", "Old Party - 01/01/2020"}));
        // The first entry has to carry the key of the party it names, since the condition is made
        // from the key and not from the text.
        QCOMPARE(screen.cboParam[0]->currentData().toInt(), t.ari);
        // The wild card starts selected; without it the first entry is.
        QCOMPARE(reportsListTexts(screen.cboParam[2]), QStringList({"*", "Family", "Friends", "O'Neil \"Bob\""}));
        QCOMPARE(screen.cboParam[2]->currentText(), QStringLiteral("*"));
        QCOMPARE(reportsListTexts(screen.cboParam[3]), QStringList({"No", "Yes"}));
        QCOMPARE(screen.cboParam[3]->currentText(), QStringLiteral("No"));
        // A literal of the query shows upper-cased.
        QCOMPARE(reportsListTexts(screen.cboParam[4]), QStringList({"12", "ABC"}));
        // Sort choices in every list; DefaultOrder 0, 1 and 2 preselect, 5 nowhere.
        for (int s = 0; s < 3; ++s) {
            QVERIFY(screen.cboSort[s]->isEnabled());
            QCOMPARE(reportsListTexts(screen.cboSort[s]), QStringList({"Name", "City", "State", "Zip"}));
        }
        QCOMPARE(screen.cboSort[0]->currentText(), QStringLiteral("Name"));
        QCOMPARE(screen.cboSort[1]->currentText(), QStringLiteral("State"));
        QCOMPARE(screen.cboSort[2]->currentText(), QStringLiteral("City"));
        // The two configure buttons depend on the report: Kinds has neither, the guest list
        // further down has both, and Family And Friends has only the first.
        QVERIFY(!screen.cmdConfig[0]->isEnabled());
        QVERIFY(!screen.cmdConfig[1]->isEnabled());

        // A report with fewer criteria and no sort rows empties the rest.
        screen.selectRow(GuestListRow);
        // The party criterion is shared by both reports, so position 0 stays visible while the
        // other four are emptied.
        QVERIFY(screen.cboParam[0]->isVisibleTo(&screen));
        for (int i = 1; i < 5; ++i) {
            QVERIFY(!screen.cboParam[i]->isVisibleTo(&screen));
            QVERIFY(!screen.dtmParam[i]->isVisibleTo(&screen));
            QCOMPARE(screen.lblReport[i]->text(), QString());
            // Hidden lists have to be emptied as well; an old entry left in one could otherwise
            // still be read as a criterion.
            QCOMPARE(screen.cboParam[i]->count(), 0);
        }
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(screen.cboSort[s]->count(), 0);
            QVERIFY(!screen.cboSort[s]->isEnabled());
        }
        QVERIFY(screen.cmdConfig[0]->isEnabled());
        QVERIFY(screen.cmdConfig[1]->isEnabled());
        screen.selectRow(FamilyRow);
        QVERIFY(screen.cmdConfig[0]->isEnabled());
        QVERIFY(!screen.cmdConfig[1]->isEnabled());
    }

    void emptyListAndItsDependent()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(FamilyRow);
        // The household query asks for keys below 0 and so finds nothing. The list then has no
        // current entry, which is the case its dependent list has to cope with.
        QCOMPARE(screen.cboParam[1]->count(), 0);
        QCOMPARE(screen.cboParam[1]->currentIndex(), -1);
        // The member list takes the household's number, 0: no member has that household.
        QCOMPARE(screen.cboParam[2]->count(), 0);
    }

    void hidePastEvents()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        // "-1" switches the setting on, and it has to be stored before the screen loads its lists.
        // The undated party disappears together with the past one, so only the coming one is left.
        Settings::setText(Settings::Keys::hidePastEvents, QStringLiteral("-1"));
        frmReports &screen = t.open();
        screen.selectRow(KindsRow);
        QCOMPARE(reportsListTexts(screen.cboParam[0]), QStringList({"Ari's Bar Mitzvah - 05/01/2027"}));
    }

    // Walks through the filters from list to list. Category filters City, both filter State, and
    // State filters Town. A "*" in an earlier list adds no condition.
    void dependentChain()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        QCOMPARE(reportsCurrentRow(screen), int(ChainRow));
        // Newton appears once although two households live there, as the query asks for distinct
        // cities.
        QCOMPARE(reportsListTexts(screen.cboParam[1]), QStringList({"*", "Albany", "Newton", "Paris"}));
        QCOMPARE(reportsListTexts(screen.cboParam[3]), QStringList({"Albany", "Newton", "Paris"}));
        // The farthest on "*", the nearer set: only the nearer one filters.
        reportsPick(screen.cboParam[1], QStringLiteral("Newton"));
        // Newton has households in MA and NY, so TX drops out. Category on "*" must not become a
        // condition, as no household has that category.
        QCOMPARE(reportsListTexts(screen.cboParam[2]), QStringList({"*", "MA", "NY"}));
        QCOMPARE(screen.cboParam[2]->currentText(), QStringLiteral("*"));
        // A value with both kinds of quotes filters every later list, which start again on "*".
        reportsPick(screen.cboParam[0], QStringLiteral("O'Neil \"Bob\""));
        // Only the household in Paris, TX has this category. City is on "*" again, so State is
        // filtered by the category alone and leaves TX.
        QCOMPARE(reportsListTexts(screen.cboParam[1]), QStringList({"*", "Paris"}));
        QCOMPARE(screen.cboParam[1]->currentText(), QStringLiteral("*"));
        QCOMPARE(reportsListTexts(screen.cboParam[2]), QStringList({"*", "TX"}));
        // A filtered query that fails falls back to the stored one.
        reportsPick(screen.cboParam[0], QStringLiteral("*"));
        // Only Albany and Newton lie in NY, so Paris in the Town list shows that the whole stored
        // query was used instead of the filtered one. No prompt may tell the user about it.
        reportsPick(screen.cboParam[2], QStringLiteral("NY"));
        QCOMPARE(reportsListTexts(screen.cboParam[3]), QStringList({"Albany", "Newton", "Paris"}));
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void viewOptions_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK resets") << true;
        QTest::newRow("Cancel keeps") << false;
    }
    void viewOptions()
    {
        QFETCH(bool, ok);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        QList<qint32> kinds;
        // Stands in for the options dialog: it records which kind was asked for and answers as the
        // data row says. The references are to locals of this test.
        frmViewOptions::setFunction([&](qint32 kind) {
            kinds << kind;
            return ok;
        });
        frmReports &screen = t.open();
        // Category has to be picked first, since a change there fills the City list anew and would
        // undo the choice in it.
        reportsPick(screen.cboParam[0], QStringLiteral("Family"));
        reportsPick(screen.cboParam[1], QStringLiteral("Albany"));
        // Goes through the label's link signal, so the connection to the handler is tested as
        // well.
        emit screen.lblViewOptions->linkActivated(QStringLiteral("#"));
        // value(0) gives 0 when the function was not called at all, so a missing call fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(kinds.value(0), qint32(2));
        QCOMPARE(screen.cboParam[0]->currentText(), ok ? QStringLiteral("*") : QStringLiteral("Family"));
        QCOMPARE(screen.cboParam[1]->currentText(), ok ? QStringLiteral("*") : QStringLiteral("Albany"));
        QCOMPARE(reportsCurrentRow(screen), int(ChainRow));
    }

    // Without any report the screen still has to open, with an empty grid and printing switched
    // off.
    void emptyCatalogue()
    {
        ReportsScreenDb t;
        for (const char *table : {"ReportSort", "ReportParams", "ReportForms", "ReportCategories"})
            t.c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        frmReports &screen = t.open();
        QCOMPARE(screen.vsfReports->model()->rowCount(), 0);
        QVERIFY(!t.printEnabled());
        for (int i = 0; i < 5; ++i)
            QVERIFY(!screen.cboParam[i]->isVisibleTo(&screen));
        // Called directly because the print button is disabled. With no current report it has to
        // return without asking for one and without a message.
        screen.PreviewReport();
        QVERIFY(t.events.isEmpty());
        QVERIFY(t.prompts.shown.isEmpty());
    }

    void unreadableCriterionDateIsKeptAndTold()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(KindsRow);
        // There is no month 31, so the text is no date whether the day or the month is read first.
        screen.dtmParam[1]->setText(QStringLiteral("31/31/2009"));
        // The focus event is sent to the box by hand, so that leaving it does not depend on which
        // window has the focus. Leaving the box and then printing have to give one message between
        // them, not two.
        QFocusEvent leaving(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(screen.dtmParam[1], &leaving);
        t.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(t.prompts.texts(), QStringList{QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78.")});
        // Printing stops before any report is asked for, and the text stays in the box for the
        // user to correct.
        QVERIFY(t.events.isEmpty());
        QCOMPARE(screen.dtmParam[1]->text(), QStringLiteral("31/31/2009"));
    }

    void datesAsTheScreensShowThem_data()
    {
        QTest::addColumn<QString>("shortDate"); // the user's short-date pattern
        QTest::addColumn<QString>("typed");     // in the From box
        QTest::addColumn<QString>("party");     // the party list's entry
        QTest::addColumn<QString>("from");      // the criteria line's date
        QTest::newRow("en_US") << "M/d/yyyy" << "3/7/9" << "Ari's Bar Mitzvah - 05/01/2027" << "03/07/2009";
        // The pattern and the typed text both have two-digit years, yet the list and the criteria
        // line are expected with four: 24.6.28 comes out as 24.06.2028.
        QTest::newRow("de_DE, two-digit years") << "dd.MM.yy" << "24.6.28" << "Ari's Bar Mitzvah - 01.05.2027" << "24.06.2028";
        QTest::newRow("fr_FR") << "dd/MM/yyyy" << "24/06/2028" << "Ari's Bar Mitzvah - 01/05/2027" << "24/06/2028";
    }
    // The party list and the criteria line under the report's title show dates as the screens
    // do, with four-digit years, whatever the user's pattern or the form the date was typed in.
    void datesAsTheScreensShowThem()
    {
        QFETCH(QString, shortDate);
        QFETCH(QString, typed);
        QFETCH(QString, party);
        QFETCH(QString, from);
        ReportsScreenDb t;
        // Assigned after the fixture's constructor has installed the member and before open()
        // builds the screen, so the screen sees only these patterns.
        t.patterns = FixedLocalePatterns{{shortDate}, {QStringLiteral("h:mm:ss tt")}};
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(KindsRow);
        QCOMPARE(reportsListTexts(screen.cboParam[0]).first(), party);
        reportsPick(screen.cboParam[0], party);
        screen.dtmParam[1]->setText(typed);
        t.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        // The party's text comes without its label and the other criteria follow as label and
        // value. The trailing space makes sure that the date ends there, before the next
        // criterion. No focus event was sent, so printing has to read the typed date by itself.
        QVERIFY2(t.property("Criteria").toString().startsWith(party + QStringLiteral(" From ") + from + QLatin1Char(' ')),
                 qPrintable(t.property("Criteria").toString()));
    }

    void printWithCriteria()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(KindsRow);
        reportsPick(screen.cboParam[0], QStringLiteral("Old Party - 01/01/2020"));
        screen.dtmParam[1]->setText(QStringLiteral("3/7/2009"));
        reportsPick(screen.cboParam[2], QStringLiteral("O'Neil \"Bob\""));
        reportsPick(screen.cboParam[3], QStringLiteral("Yes"));
        // Picks the field of the first sort list for the third as well, in place of the
        // preselected City, to show that a repeated field is kept.
        reportsPick(screen.cboSort[2], QStringLiteral("Name"));
        t.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        // One report asked for and one preview closed; the event list would show any second run.
        QCOMPARE(t.events, QStringList({"ask Kinds", "preview closed"}));
        // The order is part of the check: ReportName comes last, and actualWorksheets() depends on
        // that to tell one report's properties from the next.
        QCOMPARE(t.propertyNames(),
                 QStringList({"TimeFormat", "DateFormat", "ConnectionString", "SQLWhere", "SQLOrderBy", "Criteria", "ReportName"}));
        // Each kind of value has its own form here: the party its key, the date a quoted text with
        // midnight, the category a quoted text with its apostrophe doubled and its double quotes
        // left alone, Yes the value -1, and the size a bare number. Size was not picked and stands
        // on its first entry, 12.
        QCOMPARE(t.property("SQLWhere").toString(),
                 QStringLiteral(" Where Parties.PartyID = %1 and Parties.Date >= '2009-03-07 00:00:00' and "
                                "Category = 'O''Neil \"Bob\"' and PartyDetails.RSVPd = -1 and Households.Size = 12 ")
                     .arg(t.old));
        // The fields come in the order of the three lists: Name, the preselected State, and Name
        // once more.
        QCOMPARE(t.property("SQLOrderBy").toString(), QStringLiteral("ORDER BY GroupIDs.LookUp, GroupIDs.State, GroupIDs.LookUp"));
        // This line is for reading, so it has the texts as shown in the lists, a single apostrophe
        // and the labels without their colons.
        QCOMPARE(t.property("Criteria").toString(),
                 QStringLiteral("Old Party - 01/01/2020 From 03/07/2009 Category O'Neil \"Bob\" Answered Yes Size 12"));
        QCOMPARE(t.property("ReportName").toString(), QStringLiteral("Kinds"));
        QCOMPARE(t.property("DateFormat").toString(), screen.dateFormat());
        QCOMPARE(t.property("TimeFormat").toString(), screen.timeFormat());
        QCOMPARE(t.property("ConnectionString").toString(), t.c.connectionString());
        QVERIFY(t.prompts.shown.isEmpty());
    }

    // The two budget reports take the party as a property of its own, each under a different name.
    // Without any party the property is still set, to 0.
    void partyProperties_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("withParties");
        QTest::addColumn<QString>("property");
        QTest::newRow("budget summary") << int(BudgetSummaryRow) << true << "PartyID";
        QTest::newRow("budget summary, no party") << int(BudgetSummaryRow) << false << "PartyID";
        QTest::newRow("master budget") << int(MasterBudgetRow) << true << "EventID";
        QTest::newRow("master budget, no party") << int(MasterBudgetRow) << false << "EventID";
    }
    void partyProperties()
    {
        QFETCH(int, row);
        QFETCH(bool, withParties);
        QFETCH(QString, property);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        if (!withParties)
            t.c.execute(QStringLiteral("DELETE FROM Parties WHERE EventTypeID = 13"));
        frmReports &screen = t.open();
        screen.selectRow(row);
        // Beth is picked because she is second in the list, so her key shows that the choice was
        // used and not just the first entry.
        if (withParties)
            reportsPick(screen.cboParam[0], QStringLiteral("Beth's Bat Mitzvah - (No Date)"));
        screen.PreviewReport();
        // The party property has to come before the common ones, which begin with TimeFormat.
        // value() gives an empty pair if nothing was logged, so a missing property fails here
        // without a crash.
        QCOMPARE(t.log.value(0).first, property);
        QCOMPARE(t.log.value(0).second.toInt(), withParties ? t.beth : 0);
        QCOMPARE(t.log.value(1).first, QStringLiteral("TimeFormat"));
        QCOMPARE(t.events.size(), 2);
    }

    // The columns are the numbers of expense categories with and without a required vendor, then
    // what is expected of each report in turn. Categories with a vendor bring the estimates, those
    // without bring the worksheets, and with neither the estimates run without the Selected
    // condition. In parties, "party" means the chosen party's key, "0" a property set to 0 and
    // "none" a property not set at all.
    void actualWorksheets_data()
    {
        QTest::addColumn<int>("withVendor");
        QTest::addColumn<int>("withoutVendor");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("wheres");
        QTest::addColumn<QStringList>("parties");
        QTest::addColumn<bool>("message");
        // The text ends in a space and the added condition begins with one, so the expected text
        // has two spaces before "and". The %1 is filled with the party's key when the comparison
        // is made.
        const QString party = QStringLiteral(" Where Parties.PartyID = %1 ");
        QTest::newRow("both") << 1 << 2
                              << QStringList{"ask Party Finances - Budget Worksheets", "preview closed", "ask Party Vendors - Estimates",
                                             "preview closed"}
                              << QStringList{party, party + " and Selected = -1"} << QStringList{"party", "party"} << true;
        QTest::newRow("vendors only") << 1 << 0 << QStringList{"ask Party Vendors - Estimates", "preview closed"}
                                      << QStringList{party + " and Selected = -1"} << QStringList{"party"} << false;
        QTest::newRow("without vendors only") << 0 << 1 << QStringList{"ask Party Finances - Budget Worksheets", "preview closed"}
                                              << QStringList{party} << QStringList{"none"} << false;
        QTest::newRow("no categories") << 0 << 0 << QStringList{"ask Party Vendors - Estimates", "preview closed"}
                                       << QStringList{party} << QStringList{"0"} << false;
    }
    void actualWorksheets()
    {
        QFETCH(int, withVendor);
        QFETCH(int, withoutVendor);
        QFETCH(QStringList, events);
        QFETCH(QStringList, wheres);
        QFETCH(QStringList, parties);
        QFETCH(bool, message);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        // The categories of another party count as well.
        for (int i = 0; i < withVendor; ++i)
            t.c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Band', -1)"), {t.old});
        for (int i = 0; i < withoutVendor; ++i)
            t.c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Flowers', 0)"), {t.ari});
        frmReports &screen = t.open();
        screen.selectRow(ActualWorksheetsRow);
        // Beth has no categories of her own in any data row, so the choice of reports here comes
        // from the categories of other parties.
        reportsPick(screen.cboParam[0], QStringLiteral("Beth's Bat Mitzvah - (No Date)"));
        // The message comes before the first report is asked for.
        t.closer.ready = [&] { return true; };
        // Holds, for each report asked for, how many messages had been shown by then. "1 messages"
        // as the first entry proves that the message came first.
        QStringList order;
        // Takes the place of the fixture's factory, so it has to write the "ask" entries itself.
        ReportMaker::install([&](const QString &name) -> std::unique_ptr<IReportObject> {
            order << QStringLiteral("%1 messages").arg(t.prompts.shown.size());
            t.events << QStringLiteral("ask ") + name;
            return std::make_unique<RecordingReport>(&t.log, name);
        });
        screen.PreviewReport();
        QCOMPARE(t.events, events);
        QCOMPARE(t.prompts.shown.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(order.first(), QStringLiteral("1 messages"));
            QCOMPARE(t.prompts.shown.first().text,
                     QStringLiteral("Since you have some expense categories that require wedding professionals and others that do "
                                    "not, Kelvora has to generate two different reports.  they will be run one after the other."));
            QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Information);
            QCOMPARE(t.prompts.shown.first().title, QStringLiteral("Kelvora"));
        }
        // Each report's properties: its party and worksheet type first, then the common ones.
        QList<QList<QPair<QString, QVariant>>> runs;
        // Splits the log into one list per report. ReportName is the last property of each, so the
        // entry after it opens a new list. A new list gets its first entry at once, which is why
        // last().last() always finds something.
        for (const auto &p : t.log) {
            if (runs.isEmpty() || runs.last().last().first == QLatin1String("ReportName"))
                runs.append(QList<QPair<QString, QVariant>>());
            runs.last().append(p);
        }
        QCOMPARE(runs.size(), wheres.size());
        for (int r = 0; r < runs.size(); ++r) {
            QHash<QString, QVariant> values;
            for (const auto &p : runs.at(r))
                values.insert(p.first, p.second);
            // Compared as full text, so the worksheets must not carry the Selected condition and
            // the estimates must carry it only when there are vendor categories.
            QCOMPARE(values.value(QStringLiteral("SQLWhere")).toString(), wheres.at(r).arg(t.beth));
            // Both reports bear the name of the catalogue entry the user chose, not the name they
            // were made under.
            QCOMPARE(values.value(QStringLiteral("ReportName")).toString(), QStringLiteral("Party Finances - Actual Worksheets"));
            const QString expectedParty = parties.at(r);
            if (expectedParty == QLatin1String("none"))
                QVERIFY(!values.contains(QStringLiteral("PartyID")));
            else
                QCOMPARE(values.value(QStringLiteral("PartyID")).toInt(), expectedParty == QLatin1String("party") ? t.beth : 0);
            // Each report leaves two events, "ask" and "preview closed", so the request of report
            // r stands at 2 * r: 0 for the first and 2 for the second.
            const bool worksheets = t.events.at(2 * r).endsWith(QLatin1String("Budget Worksheets"));
            QCOMPARE(values.contains(QStringLiteral("WorkSheetType")), worksheets);
            if (worksheets)
                QCOMPARE(values.value(QStringLiteral("WorkSheetType")).toInt(), 1);
            // The two bools count the special properties in front of the common ones. With both
            // set, TimeFormat has to be at index 2; with only the worksheet type, at index 1; with
            // only the party, at index 1 as well.
            QCOMPARE(runs.at(r).at(values.contains(QStringLiteral("PartyID")) + worksheets).first, QStringLiteral("TimeFormat"));
        }
    }

    void unknownReport()
    {
        ReportsScreenDb t;
        t.fixtureCatalogue();
        frmReports &screen = t.open();
        screen.selectRow(UnknownRow);
        screen.PreviewReport();
        // The request is the only event: when the factory returns null, no preview may open.
        QCOMPARE(t.events, QStringList{"ask No Such Report"});
        QCOMPARE(t.prompts.shown.size(), 1);
        QVERIFY(t.prompts.shown.first().text.contains(QLatin1String("No Such Report")));
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::None);
        QCOMPARE(t.prompts.shown.first().title, QStringLiteral("Kelvora"));
        // The user stays on the report that failed and can choose another from there.
        QCOMPARE(reportsCurrentRow(screen), int(UnknownRow));
    }

    void configureWithoutParties_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        // Gives four rows, both reports with both buttons. The second button is disabled for
        // Family And Friends, which is why the test calls the handler instead of clicking.
        for (int row : {int(GuestListRow), int(FamilyRow)})
            for (int button : {0, 1})
                QTest::addRow("row %d, button %d", row, button) << row << button;
    }
    void configureWithoutParties()
    {
        QFETCH(int, row);
        QFETCH(int, button);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        // Deleted before the screen opens, so its party list is empty as well.
        t.c.execute(QStringLiteral("DELETE FROM Parties WHERE EventTypeID = 13"));
        frmReports &screen = t.open();
        screen.selectRow(row);
        bool dialog = false;
        QTimer watch;
        // Closes a dialog that should not have opened and remembers it. The test then fails on the
        // flag instead of hanging in the dialog.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialog = true;
                modal->close();
            }
        });
        watch.start(5);
        screen.cmdConfig_Click(button);
        QCOMPARE(t.prompts.texts(), QStringList{"You must have added a party in order to be able to configure the names and "
                                                "addresses or the casual names for the report."});
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Information);
        QCOMPARE(t.prompts.shown.first().title, QStringLiteral("Kelvora"));
        QCoreApplication::processEvents(); // whatever the click left to do
        QVERIFY(!dialog);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void configurePartyNames_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("refused"); // the names cannot be stored
        QTest::newRow("formal") << 0 << true << false;
        QTest::newRow("casual") << 1 << true << false;
        QTest::newRow("cancel") << 0 << false << false;
        QTest::newRow("formal, refused") << 0 << true << true;
    }
    void configurePartyNames()
    {
        QFETCH(int, button);
        QFETCH(bool, ok);
        QFETCH(bool, refused);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        // Both parties get the same label settings, so any difference found between them later
        // comes from which party was chosen.
        t.c.execute(QStringLiteral("UPDATE Parties SET LabelConfiguration1 = 501, LabelConfiguration2 = 169, Separator = 'and' "
                                   "WHERE EventTypeID = 13"));
        const qint32 household = t.household();
        const qint32 guest = t.person(household, 0, QStringLiteral("Mr."), QStringLiteral("Bob"), QStringLiteral("Baker"));
        // The same guest is invited to both parties, so the rows of Ari's party show whether the
        // rebuild reached beyond the chosen one.
        for (qint32 party : {t.ari, t.beth})
            t.invite(party, guest, true);
        frmReports &screen = t.open();
        // A marker that no rebuilt name would equal: a label that still reads "old" was not
        // written again.
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = 'old', CasualLabel = 'old'"));
        // Created only after the update above, because the trigger refuses every update of the
        // table, that one included.
        if (refused)
            t.c.execute(QStringLiteral("CREATE TRIGGER refuse_names BEFORE UPDATE ON PartyDetails BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        screen.selectRow(GuestListRow);
        reportsPick(screen.cboParam[0], QStringLiteral("Beth's Bat Mitzvah - (No Date)"));
        // Set up before the click because cmdConfig_Click() does not return until the dialog is
        // closed. cmdButton(0) is OK and cmdButton(1) is Cancel.
        reportsWhenModal([&](QWidget &dialog) {
            dialog.findChild<QPushButton *>(ok ? QStringLiteral("cmdButton(0)") : QStringLiteral("cmdButton(1)"))->click();
        });
        screen.cmdConfig_Click(button);
        const auto label = [&](qint32 party, const char *column) {
            return t.text(QStringLiteral("SELECT %1 FROM PartyDetails WHERE PartyID = ?").arg(QLatin1String(column)), {party});
        };
        // Each button rebuilds its own column only: button 0 changes FormalLabel and leaves
        // CasualLabel at "old", button 1 the other way round. After Cancel or a refused update
        // both stay "old".
        QCOMPARE(label(t.beth, "FormalLabel") != QLatin1String("old"), ok && button == 0 && !refused);
        QCOMPARE(label(t.beth, "CasualLabel") != QLatin1String("old"), ok && button == 1 && !refused);
        QCOMPARE(label(t.ari, "FormalLabel"), QStringLiteral("old"));
        QCOMPARE(label(t.ari, "CasualLabel"), QStringLiteral("old"));
        // The names are rebuilt under the busy cursor; their failure is told with the ordinary pointer.
        QCOMPARE(t.prompts.shown.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY(!t.prompts.shown.first().busy);
    }

    void configureFamilyLabels_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("rebuilt") << false;
        QTest::newRow("a failure keeps the old labels") << true;
    }
    void configureFamilyLabels()
    {
        QFETCH(bool, failing);
        ReportsScreenDb t;
        t.fixtureCatalogue();
        // A couple, because a separator only shows between two names, and a single household for
        // the trigger to fail on.
        const qint32 couple = t.household();
        t.person(couple, 0, QStringLiteral("Mr."), QStringLiteral("Bob"), QStringLiteral("Baker"));
        t.person(couple, 1, QStringLiteral("Mrs."), QStringLiteral("Carol"), QStringLiteral("Baker"));
        const qint32 single = t.household();
        t.person(single, 0, QStringLiteral("Ms."), QStringLiteral("Dana"), QStringLiteral("Dorn"));
        frmReports &screen = t.open();
        t.c.execute(QStringLiteral("UPDATE GroupIDs SET Label = 'old', LookUp = 'old'"));
        // Fails for one household only. The others may have been rewritten by then, and the test
        // expects their old texts back too, so the rebuild has to succeed as a whole or not at
        // all. The key is written into the statement because a trigger cannot take bound values.
        if (failing)
            t.c.execute(QStringLiteral("CREATE TRIGGER fail_label BEFORE UPDATE OF Label ON GroupIDs WHEN NEW.GroupID = %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                            .arg(single));
        screen.selectRow(FamilyRow);
        reportsWhenModal([](QWidget &dialog) {
            // Typed into the dialog and then looked for in the couple's label, so the test also
            // shows that the dialog's new setting was used for the rebuild.
            dialog.findChild<QLineEdit *>(QStringLiteral("txtSeperator"))->setText(QStringLiteral("&"));
            dialog.findChild<QPushButton *>(QStringLiteral("cmdButton(0)"))->click();
        });
        screen.cmdConfig_Click(0);
        // Households without members keep their texts in any case.
        const int old = t.count(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE (Label = 'old' OR LookUp = 'old') "
                                               "AND GroupID IN (SELECT GroupID FROM GuestNames)"));
        const int all = t.count(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE GroupID IN (SELECT GroupID FROM GuestNames)"));
        // After the failure each household with members has to be at "old", the ones written
        // before the failing one included; after a success none may be.
        if (failing) {
            QCOMPARE(old, all);
            QCOMPARE(t.prompts.shown.size(), 1);
            QCOMPARE(t.prompts.shown.first().title, QStringLiteral("Kelvora"));
        } else {
            QCOMPARE(old, 0);
            QVERIFY(t.prompts.shown.isEmpty());
            const QString label = t.text(QStringLiteral("SELECT Label FROM GroupIDs WHERE GroupID = ?"), {couple});
            QVERIFY2(label.contains(QLatin1String(" & ")), qPrintable(label));
        }
    }

    // Every entry of the shipped catalogue whose report exists runs from the screen, with its
    // starting criteria and with each criterion set in turn, over texts with both kinds of quotes.
    void shippedCatalogueRuns()
    {
        // fixtureCatalogue() is not called here, so the catalogue is the one that comes with the
        // fresh database.
        ReportsScreenDb t;
        const qint32 party = t.eventOn(QStringLiteral("O'Neil \"Bob\" Dinner"), QDate(2027, 3, 7));
        const qint32 household = t.home(QStringLiteral("O'Neil \"Bob\""), QStringLiteral("Paris"), QStringLiteral("TX"));
        const qint32 guest = t.person(household, 0, QStringLiteral("Mr."), QStringLiteral("Bob"), QStringLiteral("O'Neil"));
        t.invite(party, guest, true);
        QStringList failures;
        bool finished = false;
        makeWatchedReports(t, &failures, &finished);
        frmReports &screen = t.open();
        const int rows = screen.vsfReports->model()->rowCount();
        int ran = 0;
        for (int row = 1; row < rows; ++row) {
            const QModelIndex index = screen.vsfReports->model()->index(row, 0);
            // Rows with 0 in this role have no report behind them, as the headings do.
            if (index.data(Qt::UserRole + 1).toLongLong() == 0)
                continue;
            const QString name = index.data().toString();
            // This entry is known by its constant because the screen makes it out of two other
            // reports; the rest have to be in the library's table with a definition.
            bool known = name == QLatin1String(ReportsStore::actualWorksheetsName);
            for (const Report::Entry &entry : Report::entries())
                known = known || (entry.reportName == name && !entry.definition.isEmpty());
            if (!known)
                continue;
            // Round -1 runs the report with its starting criteria, rounds 0 to 4 change one
            // criterion each.
            for (int setIndex = -1; setIndex < 5; ++setIndex) {
                // The report with its starting criteria again.
                screen.selectRow(row);
                // Selecting the row that is already current keeps its choices, so the reset comes
                // from the view options, which are answered with OK here.
                screen.lblViewOptions_Click();
                if (setIndex >= 0) {
                    if (screen.cboParam[setIndex]->isVisibleTo(&screen)) {
                        QComboBox *list = screen.cboParam[setIndex];
                        // Looks for an entry other than the current one: from "*" it takes entry
                        // 1, otherwise the last. {"No", "Yes"} standing on "No" gives 1. A list
                        // with a single entry gives 0, which is current already, and an empty one
                        // gives -1; both rounds are skipped since they would repeat the starting
                        // run.
                        const int other = list->currentText() == QLatin1String("*") && list->count() > 1 ? 1 : list->count() - 1;
                        if (other < 0 || other == list->currentIndex())
                            continue;
                        list->setCurrentIndex(other);
                    } else if (screen.dtmParam[setIndex]->isVisibleTo(&screen)) {
                        // The date of the party added above.
                        screen.dtmParam[setIndex]->setDate(QDate(2027, 3, 7));
                    } else {
                        continue;
                    }
                }
                t.prompts.shown.clear();
                screen.PreviewReport();
                ++ran;
                // A message counts as a fault except for the actual worksheets, which may announce
                // that two reports will be run.
                QVERIFY2(t.prompts.shown.isEmpty() || name == QLatin1String(ReportsStore::actualWorksheetsName),
                         qPrintable(name + QStringLiteral(": ") + t.prompts.texts().join(QLatin1Char('/'))));
                QVERIFY2(failures.isEmpty(), qPrintable(name + QStringLiteral(" criterion %1: ").arg(setIndex) + failures.join('/')));
            }
        }
        // Guards against passing without having run anything, for instance when no row was
        // recognised.
        QVERIFY(ran > 0);
    }

    // Every report of the shipped catalogue, run from the screen in a family's own locale and
    // patterns, prints each text with a figure, a date or a time whole (on one line or wrapped
    // between its words) and over no other text.
    void everyReportPrintsItsDatesWhole_data()
    {
        // The locales differ in digits, in the order and separators of dates and in how times are
        // written; bn_BD and my_MM have digits of their own.
        QTest::addColumn<QString>("locale");
        for (const char *name : {"bn_BD", "my_MM", "hu_HU", "ko_KR", "fr_CH", "en_IN", "he_IL", "de_CH"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyReportPrintsItsDatesWhole()
    {
        QFETCH(QString, locale);
        const DefaultLocale family(locale);
        ReportsScreenDb t;
        const SystemLocalePatterns own{QLocale()};
        // Has to come after the fixture's constructor, which installed its fixed patterns, and
        // before the window is opened.
        LocalePatterns::install(&own);
        // dates and times at their widest: a long month and weekday, two-digit days and hours
        const qint32 party = t.eventOn(QStringLiteral("Sam's Bar Mitzvah"), QStringLiteral("2027-09-29 00:00:00"));
        // A time of day is stored with 1899-12-30 as its date; only the time part matters.
        t.c.execute(QStringLiteral("UPDATE Parties SET [Time] = '1899-12-30 21:45:00', EndTime = '1899-12-30 23:45:00'"));
        const qint32 household = t.home(QStringLiteral("Family"), QStringLiteral("Chicago"), QStringLiteral("IL"));
        const qint32 guest = t.person(household, 0, QStringLiteral("Mr."), QStringLiteral("David"), QStringLiteral("Cohen"));
        t.c.execute(QStringLiteral("UPDATE GuestNames SET Birthday = '1987-12-28 00:00:00'"));
        t.invite(party, guest, true);
        // Fills the gift, mailing, travel and hotel columns as well, so that reports on them have
        // something to print. The update has no condition and so has to follow invite(), which
        // makes the row.
        t.c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1, GDateReceived = '2027-12-28 00:00:00', GThankYou = -1, "
                                   "GDateThankYou = '2027-09-29 00:00:00', MonetaryGift = 99999999, DateMailed = '2027-08-18 00:00:00', "
                                   "ADate = '2027-09-28 00:00:00', ATime = '1899-12-30 21:45:00', DDate = '2027-09-30 00:00:00', "
                                   "DTime = '1899-12-30 10:15:00', CheckInDate = '2027-09-28 00:00:00', "
                                   "CheckOutDate = '2027-09-30 00:00:00'"));
        t.c.execute(QStringLiteral("INSERT INTO TaskList (Task, DueDate, TimeDue) VALUES ('Order the flowers', "
                                   "'2027-08-18 00:00:00', '1899-12-30 21:45:00')"));
        // Drops all white space, so a text wrapped between words equals its original: "29
        // September" on two lines joins to "29September" on both sides. A text that lost
        // characters does not.
        const auto inked = [](QString text) {
            text.removeIf([](QChar c) { return c.isSpace(); });
            return text;
        };
        QStringList faults;
        QStringList ran;
        // Read back from outside: the pages of every report in one PDF, each report's sheet.
        ReportDoc::Document pages;
        // Runs parallel to the gathered pages: both lists grow by one per page, so entry i names
        // the report and page of page i in the PDF.
        QStringList pageNames;
        QTemporaryDir out;
        // Anchored at the start, it finds texts that begin like a date or a time, such as
        // 29.09.2027, 2027-09-29 or 21:45. A plain \d matches only the digits 0 to 9, so other
        // digits have to be converted before the match.
        static const QRegularExpression dateOrTime(QStringLiteral("^(\\d{1,4}[/.-]\\d{1,2}[/.-]\\d{1,4}|\\d{1,2}[:.]\\d\\d)"));
        bool finished = false;
        makeWatchedReports(t, &faults, &finished, [&](const QString &name, const ReportDoc::Document &document) {
            ran << name;
            for (int p = 0; p < document.pageCount(); ++p) {
                const QString where = QStringLiteral("%1 (page %2): ").arg(name).arg(p + 1);
                // Only text items holding a digit of any script are compared with their printed
                // lines; get_if() gives null for the other kinds of item.
                for (const ReportDoc::Item &item : document.pages.at(p).items) {
                    const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                    if (text && std::any_of(text->text.cbegin(), text->text.cend(), [](QChar c) { return c.isDigit(); })
                        && inked(text->lines.join(QString())) != inked(text->text))
                        faults << where + QStringLiteral("'%1' printed as '%2'").arg(text->text, text->lines.join(QLatin1Char('|')));
                }
                // Overlaps are looked for on the whole page, not only among the texts with digits.
                for (const QString &overlap : Fixture::overlaps(document.pages.at(p)))
                    faults << where + overlap;
                pageNames << QStringLiteral("%1 (page %2)").arg(name).arg(p + 1);
                pages.pages.appendPageOf(document.pages, p);
            }
            const QString xlsx = out.filePath(QStringLiteral("report.xlsx"));
            // The same file is written over for each report and read back at once. If writing
            // failed, the file could still hold the sheet before, so the check ends there.
            if (const QString error = ReportExport::writeXlsx(document, xlsx); !error.isEmpty()) {
                faults << name + QStringLiteral(": ") + error;
                return;
            }
            const XlsxSheet sheet = readXlsxSheet(xlsx);
            // Dates and times have to arrive in the sheet as numbers, so that a spreadsheet can
            // calculate with them. A cell that reads like one but is stored as a text is a fault.
            for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
                if (!it->number && dateOrTime.match(LocaleText::latinDigits(it->value)).hasMatch())
                    faults << name + QStringLiteral(" (sheet): ") + it.key() + QStringLiteral(" '") + it->value + QStringLiteral("' is a text");
            }
        });
        frmReports &screen = t.open();
        for (int row = 1; row < screen.vsfReports->model()->rowCount(); ++row) {
            if (screen.vsfReports->model()->index(row, 0).data(Qt::UserRole + 1).toLongLong() == 0)
                continue;
            screen.selectRow(row);
            // Puts back the starting criteria in case the row was already current.
            screen.lblViewOptions_Click();
            screen.PreviewReport();
        }
        // Several entries of the catalogue can lead to the same report, so only different names
        // count. The limit keeps the test from passing when most reports were not made.
        ran.removeDuplicates();
        QVERIFY2(ran.size() > 20, qPrintable(ran.join(QLatin1String(", "))));
        KELVORA_NEEDS_TOOL("pdftotext");
        const QString pdf = out.filePath(QStringLiteral("reports.pdf"));
        // writePdf() returns an error text, which is empty when it succeeded.
        QCOMPARE(ReportDoc::writePdf(pages, pdf), QString());
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        // Compares the words read back from the PDF with the gathered pages under the current
        // locale; pageNames lets a fault name its report.
        for (const QString &fault : wordsInOtherDigits(pages, words, QLocale(), pageNames))
            faults << fault + QStringLiteral(" in other digits");
        // one AM/PM text: the party's time as the screens show it, in the printed words
        const QString time = DateText::formatTime(QTime(21, 45), Module3::formatsFromLocale().timeFormat);
        // The PDF is read back word by word, so a time such as "9:45 PM" has to be looked for as
        // two words in a row.
        const QStringList timeWords = time.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool timeFound = false;
        // Tries each starting word in turn and stops at the first full match. The flag begins as
        // true and falls with the first word that differs. If the PDF has fewer words than the
        // time, the loop does not run and the flag stays false.
        for (qsizetype w = 0; w + timeWords.size() <= words.size() && !timeFound; ++w) {
            timeFound = true;
            for (qsizetype k = 0; k < timeWords.size() && timeFound; ++k)
                timeFound = words.at(w + k).text == timeWords.at(k);
        }
        if (!timeFound)
            faults << QStringLiteral("the PDF has no '%1'").arg(time);
        // Faults are gathered and shown together, so one run names all the reports that need
        // attention.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // On the Reports screen: the guest list of one party, printed, written to PDF from the preview.
    void guestListEndToEnd()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        ReportsScreenDb t;
        const qint32 party = t.eventOn(QStringLiteral("Noa's Bat Mitzvah"), QDate(2027, 5, 1));
        const qint32 other = t.eventOn(QStringLiteral("Eli's Bar Mitzvah"), QDate(2027, 6, 1));
        // Makes a household with one member, invites him and gives the label a text with the
        // family's name. The update goes by household, so the labels of earlier guests stay as
        // they are.
        const auto invite = [&](qint32 event, const QString &last) {
            const qint32 household = t.home(QStringLiteral("Friends"), QStringLiteral("Newton"), QStringLiteral("MA"));
            t.invite(event, t.person(household, 0, QStringLiteral("Mr."), QStringLiteral("Sam"), last), true);
            t.c.execute(QStringLiteral("UPDATE PartyDetails SET FormalLabel = ? WHERE GroupID = ?"),
                        {QStringLiteral("The %1 Family").arg(last), household});
        };
        invite(party, QStringLiteral("Abrams"));
        invite(party, QStringLiteral("O'Neil"));
        // A guest of the other party; his absence from the PDF shows that the party criterion
        // reached the report.
        invite(other, QStringLiteral("Zeller"));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("guests.pdf"));
        bool finished = false;
        // Besides waiting for the run, this does the export while the preview is still open. The
        // file name is laid ready for the prompt first, then the menu action is triggered.
        // Returning true closes the preview in the same tick, so the export happens once.
        t.closer.ready = [&] {
            if (!finished)
                return false;
            auto *preview = qobject_cast<frmPreview *>(QApplication::activeModalWidget());
            t.prompts.files = QStringList{pdf};
            preview->miFPDFExport->trigger();
            return true;
        };
        // Errors go into t.events here, and requests are not noted. The event list compared below
        // therefore has "preview closed" alone only if the report ended without an error text.
        ReportMaker::install([&](const QString &name) -> std::unique_ptr<IReportObject> {
            finished = false;
            return std::make_unique<ReportsWatchedReport>(Report().GetNewReport(name), &t.events, &finished);
        });
        frmReports &screen = t.open();
        const QStringList rows = reportsGridTexts(screen);
        // Looked up by name, because the FixtureRow values hold only for the fixture's own
        // catalogue.
        screen.selectRow(int(rows.indexOf(QStringLiteral("Guest List - without notes"))));
        QCOMPARE(screen.currentReportName(), QStringLiteral("Guest List - without notes"));
        reportsPick(screen.cboParam[0], QStringLiteral("Noa's Bat Mitzvah - 05/01/2027"));
        t.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(t.events, QStringList{"preview closed"});
        QVERIFY(t.prompts.shown.isEmpty());
        QProcess process;
        // The "-" sends the text to standard output, where it is read after the program has ended,
        // within 60 seconds at most.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        process.waitForFinished(60000);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // Looks for family names rather than full labels. O'Neil also shows that the apostrophe
        // survives the way into the PDF.
        QVERIFY2(text.contains(QLatin1String("Abrams")) && text.contains(QLatin1String("O'Neil")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("Zeller")));
        QVERIFY(text.contains(QLatin1String("Guest List - without notes")));
        QVERIFY(text.contains(QLatin1String("Noa's Bat Mitzvah")));
    }
};

QObject *createFrmReportsTest()
{
    // Made without a parent, so the caller has to delete it. The class is declared only in this
    // source, and this function is the way for other code to get one.
    return new FrmReportsTest;
}

#include "tst_frmreports.moc"
