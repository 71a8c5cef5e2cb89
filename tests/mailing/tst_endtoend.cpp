// As a new user would: the program started on a fresh data folder, households added on the
// family-and-friends screen or imported from files, a new envelope set-up, Select All, and the
// envelopes printed to PDF through the preview window.

#include "mailingfixture.h"

#include "app/model/programend.h"
#include "app/model/singleinstance.h"
#include "app/saveonleaving.h"
#include "app/submain.h"
#include "contacts/frmguests.h"
#include "contacts/frmimport.h"
#include "contacts/model/guestsstore.h"
#include "contacts/model/nameimportgrid.h"
#include "events/frmaddevent.h"
#include "mailing/mailingscreen.h"
#include "mailing/mailingscreens.h"
#include "programscreens.h"
#include "report_ui/frmpreview.h"
#include "report_ui/frmreports.h"
#include "report_ui/model/reportmaker.h"
#include "report_ui/printdialogs.h"
#include "report_ui/reportviewer.h"
#include "reportdoc/reportslibrary.h"
#include "stationery/frmprintpreview.h"
#include "stationery/frmstationery.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/richtextcontrol.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QKeyEvent>

#include <functional>

namespace {

// The print dialog, accepted, with the pages going to a PDF file.
class PdfPrintDialogs final : public PrintDialogs
{
public:
    explicit PdfPrintDialogs(QString file) : m_file(std::move(file)) { PrintDialogs::install(this); }
    ~PdfPrintDialogs() override { PrintDialogs::install(nullptr); }
    bool exec(QPrinter &printer, const ReportPrinter &, int, const QString &, QWidget *) override
    {
        offered = printer.outputFormat() == QPrinter::PdfFormat ? QFileInfo(printer.outputFileName()).fileName() : QString();
        jobName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }

    QString offered; // the PDF file the dialog offers, when it offers one
    QString jobName;

private:
    QString m_file;
};

// A clock that moves on a second at every reading, so that the splash screen's wait ends at once.
class SteppingClock final : public Clock
{
public:
    explicit SteppingClock(QDateTime start) : m_next(std::move(start)) {}
    QDateTime now() const override
    {
        const QDateTime reading = m_next;
        m_next = m_next.addSecs(1);
        return reading;
    }

private:
    mutable QDateTime m_next;
};

// Starts the program as its main() does: one instance, the splash screen, the database in the data
// folder checked and compacted, then the main window loaded and shown.
void startProgram(MailingFixture &f)
{
    registerProgramScreens();
    QList<int> ended;
    ProgramEnd::install([&ended](int exitCode) { ended << exitCode; });
    const SteppingClock splashClock(f.database.clock().now());
    Clock::install(&splashClock);
    QTemporaryDir lockFolder;
    SingleInstance instance(lockFolder.path());
    MDIHost host(*f.window);
    const SubMain::Result started = SubMain::Main(host, instance);
    Clock::install(&f.database.clock());
    ProgramEnd::install({});
    QVERIFY(ended.isEmpty());
    QVERIFY(!started.ended);
    QVERIFY(started.compacted);
    QVERIFY(f.window->isVisible());
    f.db = std::make_unique<CDBConnection>();
}

struct Household
{
    const char *title, *first, *last, *street, *city;
};

const Household households[] = {
    {"Mr.", "Aaron", "Abrams", "12 Willow Lane", "Albany"},
    {"Ms.", "Bella", "Brandt", "7 Harbor Road", "Buffalo"},
    {"Dr.", "Chaim", "Cohen", "300 Linden Avenue", "Ithaca"},
};

// Puts three households on the family-and-friends list as a new user does: Family and Friends in the
// main window, its Add tool and the add dialog, then each household's address typed into the
// screen's fields and left. Leaving each household builds its names and label.
void addThreeHouseholds(MailingFixture &f)
{
    f.window->activateWindow();
    QApplication::setActiveWindow(f.window.get());
    f.window->ClickSlider(QStringLiteral("btnFamilyandFriends"));
    auto *screen = qobject_cast<frmGuests *>(f.window->activeScreen());
    QVERIFY(screen);

    const auto typeAndLeave = [screen](const QString &name, const QString &text) {
        auto *box = screen->findChild<QWidget *>(name);
        QVERIFY2(box && box->isVisible() && box->isEnabled(), qPrintable(name));
        // The main window is active again once the add dialog has closed.
        QApplication::setActiveWindow(screen->window());
        box->setFocus(Qt::OtherFocusReason);
        QCOMPARE(screen->saving().focusedEditor(), box);
        QTest::keyClicks(box, text);
        screen->findChild<QWidget *>(QStringLiteral("txtHPhone"))->setFocus(Qt::OtherFocusReason);
    };
    for (const Household &h : households) {
        ModalHandler adding([&h](QDialog &dialog) {
            if (dialog.objectName() != QLatin1String("frmAddGuest"))
                return;
            dialog.findChild<QComboBox *>(QStringLiteral("cboTitle(0)"))->setEditText(QString::fromLatin1(h.title));
            dialog.findChild<QLineEdit *>(QStringLiteral("txtGFName"))->setText(QString::fromLatin1(h.first));
            dialog.findChild<QComboBox *>(QStringLiteral("cboGLName"))->setEditText(QString::fromLatin1(h.last));
            dialog.findChild<QComboBox *>(QStringLiteral("cboCategory"))->setEditText(QStringLiteral("Friends"));
            dialog.findChild<QAbstractButton *>(QStringLiteral("cmdOK"))->click();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        QCOMPARE(adding.shown, QStringList{QStringLiteral("frmAddGuest")});
        typeAndLeave(QStringLiteral("txtGAddress(0)"), QString::fromLatin1(h.street));
        typeAndLeave(QStringLiteral("cboCity"), QString::fromLatin1(h.city));
        typeAndLeave(QStringLiteral("cboState"), QStringLiteral("NY"));
        typeAndLeave(QStringLiteral("txtGAddress(1)"), QStringLiteral("12000"));
    }
    QCOMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE Category = 'Friends' AND State = 'NY' "
                                         "AND PostalCode = '12000'")).toInt(),
             3);
}

// The reports library the program loads, found where the build puts it.
void useTheReportsLibrary()
{
    ReportMaker::install([](const QString &name) -> std::unique_ptr<IReportObject> {
        QString error;
        std::unique_ptr<IReportFactory> factory = ReportsLibrary::createReport(QStringLiteral(KELVORA_BUILD_ROOT), &error);
        if (!factory)
            qFatal("%s", qPrintable(error));
        return factory->GetNewReport(name);
    });
}

// The text of a PDF file as pdftotext -layout reads it.
QString laidOutPdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    [&] { QVERIFY(text.waitForFinished(30000)); }();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The program started on a fresh data folder with the reports library it loads and the three
// households typed in; false once a step has failed the test.
bool startWithThreeHouseholds(MailingFixture &f)
{
    startProgram(f);
    if (QTest::currentTestFailed())
        return false;
    useTheReportsLibrary();
    addThreeHouseholds(f);
    return !QTest::currentTestFailed();
}

// A new envelope set-up "Family Letters" of the family-and-friends list, every row ticked and
// printed to the PDF file through the preview window; the text of the pages as pdftotext reads it.
// beforePrinting runs on the screen once the rows are ticked.
QString printFamilyEnvelopes(MailingFixture &f, int expectedRows, const QString &pdf,
                             const std::function<void(MailingScreen &)> &beforePrinting = {},
                             const QStringList &expectedMessages = {}, QString *offered = nullptr)
{
    MailingScreen &screen = f.open("btnEnvelopes");
    f.chooseKind(screen, QStringLiteral("Family and Friends"));
    {
        ModalHandler naming([](QDialog &dialog) {
            if (dialog.objectName() != QLatin1String("frmAddPaperName"))
                return;
            dialog.findChild<QLineEdit *>(QStringLiteral("txtPaperName"))->setText(QStringLiteral("Family Letters"));
            dialog.findChild<QAbstractButton *>(QStringLiteral("cmdButton(0)"))->click();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
        [&] { QCOMPARE(naming.shown, QStringList{QStringLiteral("frmAddPaperName")}); }();
    }
    [&] {
        QCOMPARE(screen.findChild<QComboBox *>(QStringLiteral("cboPaperNames"))->currentText(), QStringLiteral("Family Letters"));
        QCOMPARE(screen.gridModel()->rowCount(), expectedRows);
    }();
    f.window->abrMDI_ToolClick(QStringLiteral("btnInviteAll"));
    [&] { QVERIFY(f.toolEnabled("btnPrint")); }();
    if (beforePrinting)
        beforePrinting(screen);
    if (QTest::currentTestFailed())
        return QString();

    PdfPrintDialogs printing(pdf);
    ModalHandler preview([](QDialog &dialog) {
        if (auto *window = qobject_cast<frmPreview *>(&dialog))
            window->miFPrint->trigger();
    });
    f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
    [&] {
        QCOMPARE(preview.shown, QStringList{QStringLiteral("frmPreview")});
        QCOMPARE(f.prompts.texts(), expectedMessages);
        QVERIFY(QFile::exists(pdf));
    }();
    if (offered)
        *offered = printing.offered;
    if (QTest::currentTestFailed())
        return QString();

    return laidOutPdfText(pdf);
}

// A machine without a printer, the reports library and one household of the family list.
void addGretaWithoutPrinter(MailingFixture &f, const FakePrinterBackend &noPrinter)
{
    PrinterBackend::install(&noPrinter);
    useTheReportsLibrary();
    f.household(f.familyPartyId(), QStringLiteral("Greta"), QStringLiteral("Vogel"), QStringLiteral("Lindenstrasse 12"),
                QStringLiteral("Berlin"));
}

// Imports a file through the import screen as the user does: Browse (the delimiter the screen
// finds is taken), the first row as column names, each column mapped by name (columns mapped to ""
// are left unmapped), every couple split offered taken, Import File.
void importFile(MailingFixture &f, const QString &file, const QStringList &mapping)
{
    f.window->ClickSlider(QStringLiteral("btnImport"));
    auto *screen = qobject_cast<frmImport *>(f.window->activeScreen());
    QVERIFY(screen);
    auto *firstRow = screen->findChild<QCheckBox *>(QStringLiteral("chkFirstRow"));
    if (!firstRow->isChecked()) {
        firstRow->setChecked(true);
        screen->chkFirstRow_Click();
    }
    f.prompts.files << QString::fromLocal8Bit(qgetenv("KELVORA_SOURCE_DIR")) + QStringLiteral("/tests/mailing/fixtures/") + file;
    f.prompts.answers = {Prompts::Answer::Yes};
    screen->cmdButton_Click(0);
    for (qsizetype c = 0; c < mapping.size(); ++c) {
        if (mapping.at(c).isEmpty())
            continue;
        f.prompts.answers = {Prompts::Answer::Yes};
        screen->editCell(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
    }
    f.prompts.answers.clear();
    f.prompts.shown.clear();
    screen->cmdButton_Click(2);
    QCOMPARE(f.prompts.shown.size(), 1);
    QVERIFY2(f.prompts.shown.first().text.startsWith(QStringLiteral("Import was successful!")), qPrintable(f.prompts.shown.first().text));
    f.prompts.shown.clear();
}

// A new event of the kind "Other Event" added on the events screen as a user without children
// does, its invitations tracked; its PartyID.
qint32 addOtherEvent(MailingFixture &f, const QString &name)
{
    f.window->ClickSlider(QStringLiteral("btnEvents"));
    ModalHandler adding([&name](QDialog &dialog) {
        if (dialog.objectName() != QLatin1String("frmAddEvent"))
            return;
        auto *kinds = dialog.findChild<QComboBox *>(QStringLiteral("cboEventType(1)"));
        kinds->setCurrentIndex(kinds->findText(QStringLiteral("Other Event")));
        emit kinds->activated(kinds->currentIndex());
        dialog.findChild<QLineEdit *>(QStringLiteral("txtPartyName(1)"))->setText(name);
        dialog.findChild<QAbstractButton *>(QStringLiteral("cmdButton(0)"))->click();
    });
    f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
    f.prompts.shown.clear(); // no children yet: the dialog says so and offers the other events
    // The event's invitations tracked, as the user ticks it on the events screen.
    if (auto *track = f.window->activeScreen()->findChild<QCheckBox *>(QStringLiteral("chkTrackInvitations")))
        track->click();
    return f.c().scalar(QStringLiteral("SELECT PartyID FROM Parties WHERE PartyName = ?"), {name}).toInt();
}

// Every household invited to the party on the invitation screen (Invite all over every category),
// then the screen left for the reports screen.
void inviteEveryone(MailingFixture &f, qint32 partyId)
{
    f.window->ClickSlider(QStringLiteral("btnInvite"));
    QWidget *screen = f.window->activeScreen();
    QVERIFY(screen && screen->objectName() == QLatin1String("frmInvite"));
    auto *parties = screen->findChild<QComboBox *>(QStringLiteral("cboParty"));
    const int party = parties->findData(partyId);
    QVERIFY2(party >= 0, "the new event is not offered");
    parties->setCurrentIndex(party);
    emit parties->activated(party);
    auto *show = screen->findChild<QComboBox *>(QStringLiteral("cboShow"));
    const int all = show->findText(QStringLiteral("All Family and Friends"));
    QVERIFY(all >= 0);
    show->setCurrentIndex(all);
    emit show->activated(all);
    f.window->abrMDI_ToolClick(QStringLiteral("btnInviteAll"));
    QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
}

// The report of that name printed for the party from the reports screen through the preview window
// to a PDF file; the text of its pages.
QString printPartyReport(MailingFixture &f, const QString &report, const QString &partyEntry, const QString &pdf)
{
    f.window->ClickSlider(QStringLiteral("btnReports"));
    auto *screen = qobject_cast<frmReports *>(f.window->activeScreen());
    [&] { QVERIFY(screen); }();
    if (!screen)
        return QString();
    const QAbstractItemModel *model = screen->vsfReports->model();
    int row = -1;
    for (int r = 0; r < model->rowCount() && row < 0; ++r)
        if (model->index(r, 0).data().toString() == report)
            row = r;
    [&] { QVERIFY2(row >= 0, qPrintable(report)); }();
    if (row < 0)
        return QString();
    screen->selectRow(row);
    const int party = screen->cboParam[0]->findText(partyEntry, Qt::MatchStartsWith);
    [&] { QVERIFY2(party >= 0, qPrintable(partyEntry)); }();
    screen->cboParam[0]->setCurrentIndex(party);
    screen->cboParam_Click(0);

    // The report runs in the preview window once it shows: Print once the run has ended.
    PdfPrintDialogs printing(pdf);
    QStringList shown;
    QTimer previewing;
    QObject::connect(&previewing, &QTimer::timeout, [&shown] {
        auto *window = qobject_cast<frmPreview *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible() || window->arvPreview->isRunning())
            return;
        shown << window->objectName();
        window->miFPrint->trigger();
        window->reject();
    });
    previewing.start(5);
    f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
    previewing.stop();
    [&] {
        QCOMPARE(shown, QStringList{QStringLiteral("frmPreview")});
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
        QVERIFY(QFile::exists(pdf));
    }();
    return laidOutPdfText(pdf);
}

} // namespace

class TestMailingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // A letter to the family and friends: a new stationery document, a line and the guest-name
    // field written in the designer, every name ticked, one page per household in the print
    // preview, printed to PDF.
    void stationeryLetterToPdf()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        MailingFixture f(MailingFixture::MainWindow::NotLoaded);
        startProgram(f);
        if (QTest::currentTestFailed())
            return;
        addThreeHouseholds(f);
        if (QTest::currentTestFailed())
            return;

        f.window->ClickSlider(QStringLiteral("btnStationery"));
        auto *screen = qobject_cast<frmStationery *>(f.window->activeScreen());
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QComboBox *>(QStringLiteral("cboEventTypes"))->currentText(), QStringLiteral("Forms and Letters"));
        {
            ModalHandler naming([](QDialog &dialog) {
                if (dialog.objectName() != QLatin1String("frmAddPaperName"))
                    return;
                dialog.findChild<QLineEdit *>(QStringLiteral("txtPaperName"))->setText(QStringLiteral("Family Letter"));
                dialog.findChild<QAbstractButton *>(QStringLiteral("cmdButton(0)"))->click();
            });
            f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
            QCOMPARE(naming.shown, QStringList{QStringLiteral("frmAddPaperName")});
        }
        QVERIFY(screen->chosenDocumentId() != 0);

        // The designer: a line typed, the name field inserted, Save, Exit.
        bool designed = false;
        QTimer designing;
        QObject::connect(&designing, &QTimer::timeout, [&designed] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *designer = qobject_cast<frmStationeryDesign *>(top);
                if (!designer || !designer->isVisible() || designed)
                    continue;
                designed = true;
                for (const QChar c : QStringLiteral("Dear ")) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    designer->editor()->handleKey(&key);
                }
                designer->runCommand(QStringLiteral("btnName"));
                designer->runCommand(QStringLiteral("btnSave"));
                designer->runCommand(QStringLiteral("btnExit"));
            }
        });
        designing.start(10);
        screen->findChild<QAbstractButton *>(QStringLiteral("cmdSetup(0)"))->click();
        designing.stop();
        QVERIFY(designed);
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
        QVERIFY(screen->HasMergeFields());

        auto *tabs = screen->findChild<QTabWidget *>(QStringLiteral("tabPreview"));
        QVERIFY(tabs->isTabEnabled(1));
        tabs->setCurrentIndex(1);
        screen->findChild<QAbstractButton *>(QStringLiteral("cmdSelect(0)"))->click();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("3"));

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("letters.pdf"));
        PdfPrintDialogs printing(pdf);
        QString pageLabel;
        ModalHandler preview([&pageLabel](QDialog &dialog) {
            auto *window = qobject_cast<frmPrintPreview *>(&dialog);
            if (!window)
                return;
            pageLabel = dialog.findChild<QLabel *>(QStringLiteral("lblPage"))->text();
            window->printDocument();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(preview.shown, QStringList{QStringLiteral("frmPrintPreview")});
        QCOMPARE(pageLabel, QStringLiteral("Page 1 of 3"));
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));

        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const Household &h = households[i];
            const QString page = pages.at(i).simplified();
            QVERIFY2(page.startsWith(QStringLiteral("Dear ")), qPrintable(page));
            QVERIFY2(page.contains(QString::fromLatin1(h.first) + QLatin1Char(' ') + QString::fromLatin1(h.last)), qPrintable(page));
            for (int other = 0; other < 3; ++other)
                QVERIFY2(other == i || !page.contains(QString::fromLatin1(households[other].last)), qPrintable(page));
        }
    }

    // A new event, every household invited on the invitation screen: the guest list names each
    // household, formally and casually, whatever the event's name configuration.
    void guestListNamesEveryInvitedHousehold()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        MailingFixture f(MailingFixture::MainWindow::NotLoaded);
        if (!startWithThreeHouseholds(f))
            return;
        const qint32 party = addOtherEvent(f, QStringLiteral("Spring Picnic"));
        QVERIFY(party > 0);
        inviteEveryone(f, party);
        if (QTest::currentTestFailed())
            return;

        QTemporaryDir out;
        const QString printed = printPartyReport(f, QStringLiteral("Guest List - without notes"), QStringLiteral("Spring Picnic"),
                                                 out.filePath(QStringLiteral("guests.pdf")));
        if (QTest::currentTestFailed())
            return;
        for (const Household &h : households) {
            const QString formal = QString::fromLatin1(h.title) + QLatin1Char(' ') + QString::fromLatin1(h.first) + QLatin1Char(' ')
                + QString::fromLatin1(h.last);
            QVERIFY2(printed.contains(formal), qPrintable(printed));
            QVERIFY2(printed.contains(QString::fromLatin1(h.first) + QLatin1Char(' ') + QString::fromLatin1(h.last)), qPrintable(printed));
        }
    }

    void envelopesToPdf()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        // A fresh data folder with the empty database the program ships with (built from the same schema).
        MailingFixture f(MailingFixture::MainWindow::NotLoaded);
        if (!startWithThreeHouseholds(f))
            return;

        QTemporaryDir out;
        const QString printed = printFamilyEnvelopes(f, 3, out.filePath(QStringLiteral("envelopes.pdf")));
        if (QTest::currentTestFailed())
            return;
        for (const Household &h : households) {
            QVERIFY2(printed.contains(QString::fromLatin1(h.first) + QLatin1Char(' ') + QString::fromLatin1(h.last)), qPrintable(printed));
            QVERIFY2(printed.contains(QString::fromLatin1(h.street)), qPrintable(printed));
            QVERIFY2(printed.contains(QString::fromLatin1(h.city) + QStringLiteral(", NY")), qPrintable(printed));
        }
        QCOMPARE(printed.count(QLatin1Char('\f')), 3); // one envelope a page
    }

    // Households imported from a mail program's address-book export and from a spreadsheet's, with
    // their state and postal code columns left unmapped, and the user's own family not named yet:
    // every household's envelope carries its street, and no envelope reads the separator alone.
    void importedHouseholdsToEnvelopes()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        MailingFixture f(MailingFixture::MainWindow::NotLoaded);
        {
            // An earlier session opened My Family and left it without names.
            CDBConnection earlier;
            GuestsStore::ensureMyFamily(earlier.DBConnection());
        }
        startProgram(f);
        if (QTest::currentTestFailed())
            return;
        useTheReportsLibrary();

        importFile(f, QStringLiteral("addressbook.csv"),
                   {QStringLiteral("First Name"), QStringLiteral("Last Name"), QString(), QStringLiteral("Casual Name"),
                    QStringLiteral("Personal E-Mail"), QString(), QStringLiteral("Address (Line 1)"), QStringLiteral("Address (Line 2)"),
                    QStringLiteral("City")});
        if (QTest::currentTestFailed())
            return;
        importFile(f, QStringLiteral("spreadsheet.csv"),
                   {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Address (Line 1)"), QStringLiteral("City")});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE State IS NOT NULL AND State <> ''")).toInt(), 0);

        QTemporaryDir out;
        const QString printed = printFamilyEnvelopes(f, 6, out.filePath(QStringLiteral("envelopes.pdf")));
        if (QTest::currentTestFailed())
            return;
        const QStringList pages = printed.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 6);
        const auto pageWith = [&pages](const QString &text) {
            for (const QString &page : pages)
                if (page.contains(text))
                    return page.simplified();
            return QString();
        };
        const struct
        {
            const char *name, *street, *city;
        } expected[] = {
            {"Greta Vogel", "Lindenstrasse 12", "Berlin"}, {"Noa Peretz", "Rehov Herzl 5", "Tel Aviv"},
            {"Liam Walsh", "4 Harbour Row", "Cork"},       {"Mark and Rand Lee", "3 Elm Rd", "Miami"},
            {"Ruth Adler", "9 Birch Ave", "Denver"},        {"Sam and Dana Cohen", "22 Cedar Ct", "Austin"},
        };
        for (const auto &e : expected) {
            const QString page = pageWith(QString::fromLatin1(e.street));
            QVERIFY2(page.contains(QString::fromLatin1(e.name)), qPrintable(e.street + QStringLiteral(": ") + page));
            QVERIFY2(page.endsWith(QString::fromLatin1(e.city)), qPrintable(page));
        }
        for (const QString &page : pages)
            QVERIFY2(page.simplified() != QLatin1String("and"), qPrintable(printed));
    }

    // An envelope set-up whose printer has gone says so and prints to a PDF file named for the
    // set-up, as reports and labels do.
    void envelopesOfAPrinterGoneGoToPdf()
    {
        KELVORA_NEEDS_TOOL("pdfinfo");
        MailingFixture f;
        FakePrinterBackend noPrinter;
        addGretaWithoutPrinter(f, noPrinter);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("gone.pdf"));
        QString offered;
        const QString printed = printFamilyEnvelopes(
            f, 1, pdf,
            [&f](MailingScreen &) { f.c().execute(QStringLiteral("UPDATE EnvelopeSetup SET PrinterName = 'KelvoraA4'")); },
            {QStringLiteral("The printer \"KelvoraA4\" is not available.  \"PDF File\" is used instead.")}, &offered);
        if (QTest::currentTestFailed())
            return;
        // The set-up forgets the printer: the next print goes to the PDF output without a word.
        QCOMPARE(f.c().scalar(QStringLiteral("SELECT PrinterName FROM EnvelopeSetup")).toString(), QString());
        QVERIFY2(printed.contains(QStringLiteral("Lindenstrasse 12")), qPrintable(printed));
        QCOMPARE(offered, QStringLiteral("Family Letters.pdf"));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Title:\\s+Family Letters\n"))), qPrintable(text));
    }

    // With no printer installed, page setup takes the PDF output's DL size and the envelopes are
    // written to a PDF file of that size.
    void dlEnvelopesWithoutPrinter()
    {
        KELVORA_NEEDS_TOOL("pdfinfo");
        KELVORA_NEEDS_TOOL("pdftotext");
        MailingFixture f;
        FakePrinterBackend noPrinter;
        addGretaWithoutPrinter(f, noPrinter);

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("dl.pdf"));
        const QString printed = printFamilyEnvelopes(f, 1, pdf, [&f](MailingScreen &screen) {
            ModalHandler setup([](QDialog &dialog) {
                if (dialog.objectName() != QLatin1String("frmPageSetup"))
                    return;
                auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("cboEnvelopeSizes"));
                const int dl = sizes->findText(QPageSize::name(QPageSize::EnvelopeDL));
                if (!sizes->isEnabled() || dl < 0)
                    return; // rejected: the test sees the size unchanged
                sizes->setCurrentIndex(dl);
                emit sizes->activated(dl);
                dialog.findChild<QAbstractButton *>(QStringLiteral("cmdButton(0)"))->click();
            });
            screen.findChild<QAbstractButton *>(QStringLiteral("cmdSetup"))->click();
            QCOMPARE(setup.shown, QStringList{QStringLiteral("frmPageSetup")});
            QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
            QCOMPARE(f.c().scalar(QStringLiteral("SELECT PaperSize FROM EnvelopeSetup WHERE PrinterName = 'PDF File'")).toInt(), 27);
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(printed.contains(QStringLiteral("Lindenstrasse 12")), qPrintable(printed));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
        QVERIFY2(size.hasMatch(), qPrintable(text));
        // DL is 220 x 110 mm: 623.6 x 311.8 points, lying as the envelope is fed.
        QVERIFY2(qAbs(size.captured(1).toDouble() - 623.6) < 1 && qAbs(size.captured(2).toDouble() - 311.8) < 1, qPrintable(text));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestMailingEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"
