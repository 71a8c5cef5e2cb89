#include "uifixtures.h"
#include "app/dialogkeeper.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "page_setup/frmpagesetup.h"
#include "report_ui/frmpreview.h"
#include "report_ui/reportviewer.h"
#include "reports_lib/report.h"
#include "stationery/frmprintpreview.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/model/richtextdocument.h"
#include "platform/userfolders.h"
#include "support/testsupport.h"
#include "widgets/printdialogworkarounds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTextCursor>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(PrintRun)

namespace {

// Pages each showing "Sheet <number>", of the size given (twips, as the pages lie).
ReportDoc::Document numberedSheets(int count, const QSizeF &size)
{
    ReportDoc::Document document;
    document.title = QStringLiteral("Numbered Sheets");
    for (int number = 1; number <= count; ++number) {
        ReportDoc::Page page;
        page.size = size;
        ReportDoc::TextItem text;
        text.rect = QRectF(1440, 1440, 3000, 300);
        text.text = QStringLiteral("Sheet %1").arg(number);
        text.lines = QStringList{text.text};
        page.items.append(text);
        document.pages.append(page);
    }
    return document;
}

// The sheet numbers the pages of a PDF show, page after page (0 for a page without one).
QList<int> sheetsPrinted(const QString &pdf)
{
    static const QRegularExpression sheet(QStringLiteral("Sheet (\\d+)"));
    QList<int> numbers;
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (const QString &page : pages) {
        const QRegularExpressionMatch found = sheet.match(page);
        numbers.append(found.hasMatch() ? found.captured(1).toInt() : 0);
    }
    return numbers;
}

// The household each page of a PDF of merged letters ("Dear <household>,") is for, page after
// page ("" for a page without one, a blank back).
QStringList householdsPrinted(const QString &pdf)
{
    static const QRegularExpression dear(QStringLiteral("Dear ([^,\\n]+),"));
    QStringList households;
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (const QString &page : pages) {
        const QRegularExpressionMatch found = dear.match(page);
        households.append(found.hasMatch() ? found.captured(1).trimmed() : QString());
    }
    return households;
}

// Drives Qt's own print dialog by keys, each sent to the widget that has the focus as the user
// types it: Tab to a field, Space on a button or box, digits into a number, arrows through a list;
// at the end Return prints. The steps:
//   "paper <name>"    the printer's Properties, the paper of that name, Return
//   "bin <name>"      the printer's Properties, Advanced, the paper source of that name, Return
//                     ("bin unchanged": Return on the source shown; "bin cancel": Escape)
//   "pages <a>-<b>"   Pages from a to b
//   "copies <n>"      the number of copies
//   "uncollated"      Collate unticked
//   "reverse"         Reverse ticked
//   "set <name>"      the page set of that name ("Odd Pages")
//   "both sides"      two-sided, bound on the long side
//   "printer <name>"  the printer of that name ("Print to File (PDF)" for a file)
//   "cancel"          Escape: nothing printed
// A dialog still open after 20 s is closed; failure() then says what did not go.
class PrintDialogKeys
{
public:
    explicit PrintDialogKeys(QStringList steps) : m_steps(std::move(steps))
    {
        m_clock.start();
        // The timer only posts the look: a posted call runs in the loop of a modal dialog that a
        // key opened from an earlier look, where a timer that is still being handled does not.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] {
            if (m_posted)
                return;
            m_posted = true;
            QMetaObject::invokeMethod(&m_context, [this] {
                m_posted = false;
                look();
            }, Qt::QueuedConnection);
        });
        m_timer.start();
    }
    PrintDialogKeys(const PrintDialogKeys &) = delete;
    PrintDialogKeys &operator=(const PrintDialogKeys &) = delete;

    bool printed() const { return m_printed; }
    QString failure() const { return m_failure; }
    // Whether the options showed Qt's field for a list of pages, which refuses every entry.
    bool listOfPagesOffered() const { return m_listOfPagesOffered; }
    // Runs what is given just before Print is pressed.
    void beforePrint(std::function<void()> run) { m_beforePrint = std::move(run); }
    // The bin the printer's properties showed as they opened last ("bin" steps).
    QString binShown() const { return m_binShown; }
    // The paper and bin the printer's properties showed at each opening ("bin" steps), each as
    // "<paper>, <bin>".
    QStringList propertiesShown() const { return m_propertiesShown; }
    // Where the printer's properties, or their OK and Cancel, lay outside the work area of their
    // screen as they opened ("bin" steps).
    QStringList propertiesOutside() const { return m_propertiesOutside; }
    // The file the dialog offered once the last printer was picked ("printer" steps).
    QString fileOffered() const { return m_fileOffered; }

private:
    void look()
    {
        if (m_done || m_waitingForPlace)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (m_clock.elapsed() - m_placeWaited > 20000) {
            fail(QStringLiteral("the dialog was still open after 20 s"));
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        if (!modal || !focus || focus->window() != modal)
            return; // not up yet, or not yet the active window
        if (!qobject_cast<QPrintDialog *>(modal)) {
            if (!m_paper.isEmpty())
                pickPaper(*modal);
            else
                fail(QStringLiteral("an unlooked-for dialog: ") + modal->windowTitle());
            return;
        }
        if (m_busy)
            return; // a step of the print dialog waits on a dialog of its own
        m_busy = true;
        if (m_steps.isEmpty()) {
            // Return on a button presses that button: it goes from the list of printers, where it
            // presses the dialog's own, Print.
            if (tabTo(QStringLiteral("printers"))) {
                finish();
                if (m_beforePrint)
                    m_beforePrint();
                m_printed = true;
                press(Qt::Key_Return);
            }
        } else {
            step(*modal, m_steps.takeFirst());
        }
        m_busy = false;
    }

    void finish()
    {
        m_done = true;
        m_timer.stop();
    }

    void step(QWidget &dialog, const QString &step)
    {
        const QString what = step.section(QLatin1Char(' '), 0, 0);
        const QString value = step.section(QLatin1Char(' '), 1);
        if (what == QLatin1String("printer")) {
            if (tabTo(QStringLiteral("printers")) && choose(value)) {
                if (const auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
                    m_fileOffered = file->text();
            }
            return;
        }
        if (what == QLatin1String("cancel")) {
            finish();
            press(Qt::Key_Escape);
            return;
        }
        if (what == QLatin1String("paper") || what == QLatin1String("bin")) {
            if (!tabTo(QStringLiteral("properties")))
                return;
            m_paper = value;
            m_advanced = what == QLatin1String("bin");
            press(Qt::Key_Space); // returns once the properties are closed
            if (!m_paper.isEmpty())
                fail(QStringLiteral("the printer's properties did not open"));
            return;
        }
        if (!showOptions(dialog))
            return;
        if (what == QLatin1String("pages")) {
            if (!tabTo(QStringLiteral("printAll"), QStringLiteral("printRange")))
                return;
            // The range's buttons are one group: the arrow keys move within it.
            for (int i = 0; i < 4 && QApplication::focusWidget()->objectName() != QLatin1String("printRange"); ++i)
                press(Qt::Key_Down);
            if (auto *range = qobject_cast<QAbstractButton *>(QApplication::focusWidget()); range && !range->isChecked())
                press(Qt::Key_Space);
            if (typeNumber(QStringLiteral("from"), value.section(QLatin1Char('-'), 0, 0)))
                typeNumber(QStringLiteral("to"), value.section(QLatin1Char('-'), 1));
        } else if (what == QLatin1String("copies")) {
            typeNumber(QStringLiteral("copies"), value);
        } else if (what == QLatin1String("uncollated") || what == QLatin1String("reverse")) {
            if (!tabTo(what == QLatin1String("reverse") ? QStringLiteral("reverse") : QStringLiteral("collate")))
                return;
            const bool wanted = what == QLatin1String("reverse");
            if (static_cast<QAbstractButton *>(QApplication::focusWidget())->isChecked() != wanted)
                press(Qt::Key_Space);
        } else if (step == QLatin1String("both sides")) {
            // On a page of the options of its own, whose tab the arrow keys choose (the first page
            // is chosen again after); the sides' buttons are one group: the arrows move within it.
            auto *longSide = dialog.findChild<QWidget *>(QStringLiteral("duplexLong"));
            if (!longSide || !showPageOf(*longSide, Qt::Key_Right) || !tabTo(QStringLiteral("noDuplex"), QStringLiteral("duplexLong")))
                return;
            for (int i = 0; i < 3 && QApplication::focusWidget()->objectName() != QLatin1String("duplexLong"); ++i)
                press(Qt::Key_Down);
            if (auto *sides = qobject_cast<QAbstractButton *>(QApplication::focusWidget()); sides && !sides->isChecked())
                press(Qt::Key_Space);
            if (QApplication::focusWidget()->objectName() != QLatin1String("duplexLong"))
                fail(QStringLiteral("the long side's binding was not reached"));
            else if (auto *copies = dialog.findChild<QWidget *>(QStringLiteral("copies")))
                showPageOf(*copies, Qt::Key_Left);
        } else if (what == QLatin1String("set")) {
            if (tabTo(QStringLiteral("pageSetCombo")))
                choose(value);
        } else {
            fail(QStringLiteral("no such step: ") + step);
        }
    }

    // In the printer's properties: the paper on their first page, or the bin among the printer's
    // own options on the page "Advanced".
    void pickPaper(QWidget &properties)
    {
        notePlaceOf(properties);
        bool picked = false;
        if (m_advanced) {
            auto *pages = properties.findChild<QTabBar *>();
            if (tabTo(QStringLiteral("qt_tabwidget_tabbar"))) {
                for (int i = 0; pages && i < pages->count() && pages->tabText(pages->currentIndex()) != QLatin1String("Advanced"); ++i)
                    press(Qt::Key_Right);
            }
            picked = tabTo([](const QWidget *at) {
                return qobject_cast<const QComboBox *>(at) && at->parentWidget() && at->parentWidget()->objectName().isEmpty();
            }, QStringLiteral("the printer's options"));
            if (picked) {
                m_binShown = static_cast<QComboBox *>(QApplication::focusWidget())->currentText();
                const auto *paper = properties.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                m_propertiesShown.append((paper ? paper->currentText() : QString()) + QStringLiteral(", ") + m_binShown);
            }
            if (picked && m_paper == QLatin1String("cancel")) {
                m_paper.clear();
                press(Qt::Key_Escape);
                return;
            }
            picked = picked && (m_paper == QLatin1String("unchanged") || choose(m_paper));
        } else {
            picked = tabTo(QStringLiteral("pageSizeCombo")) && choose(m_paper);
        }
        if (!picked)
            properties.close();
        m_paper.clear();
        press(Qt::Key_Return);
    }

    // Where the properties stand once the program has kept them within the work area: the keeping
    // follows the window manager's placing, which on a busy machine comes some events later.
    void notePlaceOf(QWidget &properties)
    {
        const QRect area = properties.screen()->availableGeometry();
        const auto *buttons = properties.findChild<QDialogButtonBox *>();
        const auto buttonsPlace = [buttons] { return buttons ? QRect(buttons->mapToGlobal(QPoint()), buttons->size()) : QRect(); };
        // The wait runs the event loop: the keys take no step meanwhile.
        m_waitingForPlace = true;
        // A window manager on a machine with every core busy may frame the dialog seconds late, and
        // the program keeps a dialog within the work area only once it is framed: the wait allows
        // for that (it ends as soon as the dialog is in place), and does not count against the time
        // the dialog's steps are given.
        QElapsedTimer waited;
        waited.start();
        static_cast<void>(QTest::qWaitFor([&] {
            return area.contains(properties.frameGeometry()) && buttons && buttons->isVisible() && area.contains(buttonsPlace());
        }, 15000));
        m_placeWaited += waited.elapsed();
        m_waitingForPlace = false;
        const QRect frame = properties.frameGeometry();
        if (!area.contains(frame))
            m_propertiesOutside.append(QStringLiteral("the properties at (%1, %2) %3 x %4 in a work area of %5 x %6")
                                           .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                           .arg(area.width()).arg(area.height()));
        const QRect shown = buttonsPlace();
        if (!buttons || !buttons->isVisible() || !area.contains(shown))
            m_propertiesOutside.append(QStringLiteral("OK and Cancel at (%1, %2) to (%3, %4)")
                                           .arg(shown.left()).arg(shown.top()).arg(shown.right()).arg(shown.bottom()));
    }

    // Moves through the pages of the tab widget that holds the widget, by the arrow key given on its
    // tab bar, until the widget shows.
    bool showPageOf(QWidget &widget, Qt::Key key)
    {
        const auto tabsOf = [&widget](const QWidget *at) {
            const auto *tabs = qobject_cast<const QTabBar *>(at);
            return tabs && tabs->parentWidget() && tabs->parentWidget()->isAncestorOf(&widget);
        };
        if (widget.isVisible())
            return true;
        if (!tabTo(tabsOf, QStringLiteral("the tabs of ") + widget.objectName()))
            return false;
        for (int i = 0; i < 8 && !widget.isVisible(); ++i)
            press(key);
        if (widget.isVisible())
            return true;
        fail(widget.objectName() + QStringLiteral(" does not show"));
        return false;
    }

    // The options of the print dialog (range, copies) show below it once asked for.
    bool showOptions(QWidget &dialog)
    {
        auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"));
        if (copies && !copies->isVisible() && tabTo([](const QWidget *at) {
                const auto *button = qobject_cast<const QPushButton *>(at);
                return button && button->text().startsWith(QLatin1String("&Options"));
            }, QStringLiteral("Options")))
            press(Qt::Key_Space);
        if (!copies || !copies->isVisible()) {
            fail(QStringLiteral("the dialog's options did not show"));
            return false;
        }
        for (const QLineEdit *field : dialog.findChildren<QLineEdit *>(QStringLiteral("pagesLineEdit")))
            m_listOfPagesOffered = m_listOfPagesOffered || field->isVisible();
        return true;
    }

    bool typeNumber(const QString &field, const QString &number)
    {
        if (!tabTo(field))
            return false;
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), number);
        return true;
    }

    // Moves through the list that has the focus by the arrow keys to the entry of that text.
    bool choose(const QString &text)
    {
        auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
        if (!list)
            return false;
        press(Qt::Key_Home);
        for (int i = 0; i < list->count() && list->currentText() != text; ++i)
            press(Qt::Key_Down);
        if (list->currentText() == text)
            return true;
        fail(QStringLiteral("no entry \"%1\" in %2").arg(text, list->objectName()));
        return false;
    }

    // Tabs to the field of that name (or of the other name); false, and the dialog closed, when
    // Tab does not reach it.
    bool tabTo(const QString &name, const QString &orName = QString())
    {
        return tabTo([&](const QWidget *at) { return at->objectName() == name || (!orName.isEmpty() && at->objectName() == orName); },
                     name);
    }

    bool tabTo(const std::function<bool(const QWidget *)> &wanted, const QString &name)
    {
        for (int i = 0; i < 80; ++i) {
            if (wanted(QApplication::focusWidget()))
                return true;
            press(Qt::Key_Tab);
        }
        fail(QStringLiteral("Tab does not reach ") + name);
        return false;
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    void fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
        finish();
        while (QWidget *modal = QApplication::activeModalWidget()) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog)
                break;
            dialog->reject();
        }
    }

    QStringList m_steps;
    QString m_paper; // the paper (or bin) to pick once the properties show
    bool m_advanced = false; // a bin
    QString m_failure;
    bool m_busy = false;
    bool m_posted = false;
    bool m_done = false;
    bool m_printed = false;
    bool m_listOfPagesOffered = false;
    QString m_binShown;
    QStringList m_propertiesShown;
    QStringList m_propertiesOutside;
    bool m_waitingForPlace = false;
    QString m_fileOffered;
    std::function<void()> m_beforePrint;
    QElapsedTimer m_clock;
    qint64 m_placeWaited = 0; // milliseconds spent waiting for the properties' place
    QObject m_context; // before the timer: the timer goes first
    QTimer m_timer;
};

const QSizeF a4Sheet(11906, 16838);
const QSizeF envelope10(13680, 5940); // a #10 envelope, as it lies to be printed

// A document of stationery: three pages of one sheet each.
const char *const threeSheetsRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Sheet 1\\page Sheet 2\\page Sheet 3\\par}";

} // namespace

class PrintDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Printed through Qt's own print dialog, driven by keys, to a real print queue whose printable
    // area keeps 12 points from the edges: every choice of the dialog reaches the paper, from
    // every way to print, and so do the program's own bin and paper. The queue keeps each job with
    // its options: the job's pages (each showing its sheet's number) are the ones chosen, in their
    // order, and the print system is asked to do none of it again.
    void theDialogsChoicesReachTheQueue_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("sheets"); // as printed; empty: the Family and Friends report
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("bin"); // the job's option naming it, "<name>=<value>"
        QTest::addColumn<QSizeF>("points"); // every page as spooled
        QTest::addColumn<QString>("told");

        const QSizeF a4(595, 842);
        const QSizeF letter(612, 792);
        const QSizeF envelope(684, 297);
        const QString ownPaper = QStringLiteral("These pages are made for their own paper (%1) and print on it, not on the paper chosen.");
        struct Source
        {
            const char *name;
            const char *media;
            const char *bin;
            QSizeF points;
        };
        // The sheets of a report and labels on A4, an envelope's on the #10 envelope with the
        // manual bin, stationery on Letter; the report's queue is on A4, the labels' on Letter.
        const Source sources[] = {{"sheets by the tool bar", "A4", "", a4},
                                  {"sheets by File > Print", "A4", "", a4},
                                  {"labels", "A4", "", a4},
                                  {"envelope", "Env10", "media-source=manual", envelope},
                                  {"stationery", "Letter", "", letter},
                                  {"designer", "Letter", "", letter}};
        struct Choice
        {
            const char *name;
            QStringList keys;
            QList<int> sheets;
        };
        const Choice choices[] = {
            {"as it comes", {}, {1, 2, 3}},
            {"2 copies uncollated of pages 2 to 3", {"pages 2-3", "copies 2", "uncollated"}, {2, 2, 3, 3}},
            {"reverse", {"reverse"}, {3, 2, 1}},
            {"odd pages of 1 to 3, 2 copies", {"pages 1-3", "set Odd Pages", "copies 2"}, {1, 3, 1, 3}},
            {"even pages of 2 to 3", {"pages 2-3", "set Even Pages"}, {2}},
        };
        for (const Source &source : sources) {
            for (const Choice &choice : choices) {
                QTest::addRow("%s, %s", source.name, choice.name)
                    << source.name << choice.keys << choice.sheets << source.media << source.bin << source.points << QString();
            }
        }
        // A report is laid out again on the paper picked; pages of their own paper keep it. A bin
        // picked in the dialog stands for the envelope's; the printer's properties open on the
        // envelope's bin, and accepted they name it.
        QTest::newRow("report by the tool bar, US Letter picked on the A4 queue")
            << "report by the tool bar" << QStringList{"paper US Letter"} << QList<int>() << "Letter" << "" << letter << "";
        QTest::newRow("report by File > Print, US Letter picked on the A4 queue")
            << "report by File > Print" << QStringList{"paper US Letter"} << QList<int>() << "Letter" << "" << letter << "";
        QTest::newRow("report by File > Print, A4 picked on the Letter queue")
            << "report on the Letter queue" << QStringList{"paper A4"} << QList<int>() << "A4" << "" << a4 << "";
        QTest::newRow("labels, US Letter picked")
            << "labels" << QStringList{"paper US Letter"} << QList<int>{1, 2, 3} << "A4" << "" << a4 << ownPaper.arg("A4");
        QTest::newRow("envelope, A4 picked, 2 copies")
            << "envelope" << QStringList{"paper A4", "copies 2"} << QList<int>{1, 2, 3, 1, 2, 3} << "Env10" << "InputSlot=Manual" << envelope
            << ownPaper.arg("Envelope #10");
        QTest::newRow("envelope, Envelope Feeder picked")
            << "envelope" << QStringList{"bin Envelope Feeder"} << QList<int>{1, 2, 3} << "Env10" << "InputSlot=Envelope" << envelope << "";
        QTest::newRow("stationery, A4 picked")
            << "stationery" << QStringList{"paper A4"} << QList<int>{1, 2, 3} << "Letter" << "" << letter << ownPaper.arg("US Letter");
    }

    void theDialogsChoicesReachTheQueue()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, sheets);
        QFETCH(QString, media);
        QFETCH(QString, bin);
        QFETCH(QSizeF, points);
        QFETCH(QString, told);
        if (!dialogDrivenHere())
            QSKIP("Qt's print dialog is driven by keys on a real window system: the case runs on a virtual X server");
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        const PrivatePrintServer &server = printServer();
        TestDatabase db;
        RecordingPrompts prompts;
        QString queue = QStringLiteral("KelvoraA4");
        if (source == QLatin1String("labels") || source == QLatin1String("report on the Letter queue"))
            queue = QStringLiteral("KelvoraLetter");
        else if (source == QLatin1String("envelope"))
            queue = QStringLiteral("KelvoraEnvelope");
        // A report goes to the default printer: the queue is made the default for the row.
        const auto restore = qScopeGuard([&server] { server.setDefaultQueue(QStringLiteral("KelvoraA4")); });
        QVERIFY(server.setDefaultQueue(queue));
        const int before = server.completedJobs(queue);
        QVERIFY(server.emptyOutput(queue));

        std::unique_ptr<PrintDialogKeys> typed;
        const auto print = [&](const std::function<void()> &start) {
            typed = std::make_unique<PrintDialogKeys>(keys);
            start();
        };
        if (source.startsWith(QLatin1String("stationery")) || source == QLatin1String("designer")) {
            CDBConnection connection;
            Connection &c = connection.DBConnection();
            c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Ari''s Bar Mitzvah')"));
            const auto party = qint32(c.lastInsertId());
            c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, Document) "
                                     "VALUES (?, 1, 'Thank You Notes', ?)"),
                      {party, QString::fromLatin1(threeSheetsRtf)});
            const auto id = qint32(c.lastInsertId());
            if (source == QLatin1String("designer")) {
                frmStationeryDesign design;
                QVERIFY(design.open(id, 1, 0, QString(), party));
                print([&design] { design.Print(); });
            } else {
                RichTextDocument document;
                QVERIFY(document.load(QByteArray(threeSheetsRtf)));
                document.setPage(ReportDoc::PageGeometry{12240, 15840, 1440, 1440, 1440, 1440});
                frmPrintPreview preview;
                QVERIFY(preview.open(document, id, false));
                auto *button = preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"));
                QVERIFY(button);
                print([button] { QTest::mouseClick(button, Qt::LeftButton); });
            }
        } else {
            std::unique_ptr<IReportObject> report;
            int setup = 0;
            if (source.startsWith(QLatin1String("report"))) {
                addNeighbours();
                report = Report().GetNewReport(QStringLiteral("Family And Friends"));
                QVERIFY(report->setProperty(QStringLiteral("ConnectionString"), db.databasePath()));
                QVERIFY(report->setProperty(QStringLiteral("ReportName"), QStringLiteral("Family and Friends")));
            } else {
                const QSizeF size = source == QLatin1String("envelope") ? envelope10 : a4Sheet;
                auto sheetsReport = std::make_unique<FakeReport>(numberedSheets(3, size), true);
                sheetsReport->remakes = true; // laid out again, it keeps its pages
                report = std::move(sheetsReport);
                // The envelope's set-up: its printer, the #10 envelope across, the manual bin.
                if (source == QLatin1String("envelope"))
                    setup = addEnvelopeSetup(EnvelopeSetupRow{queue, 20, 4, 2, envelope10.height(), envelope10.width()});
            }
            frmPreview preview;
            preview.RunReport(*report, setup);
            QTRY_VERIFY(report->hasRun());
            QCOMPARE(preview.arvPreview->printer().deviceName(), queue);
            if (source.endsWith(QLatin1String("tool bar")))
                print([&preview] { preview.arvPreview->tool(2)->action()->trigger(); });
            else
                print([&preview] { preview.miFPrint->trigger(); });
        }
        QVERIFY2(typed->failure().isEmpty(), qPrintable(typed->failure()));
        QVERIFY(typed->printed());
        QVERIFY(!typed->listOfPagesOffered());
        QCOMPARE(prompts.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        QVERIFY2(server.waitForJobs(queue, before, 20000), "the job did not end within 20 s");
        QCOMPARE(server.completedJobs(queue), before + 1);

        // The job's paper and bin are the program's unless picked; nothing is left for the print
        // system to repeat, reorder or leave out.
        QCOMPARE(server.lastJobAttribute(queue, "media"), media);
        const QString title = source.startsWith(QLatin1String("report")) ? QStringLiteral("Family and Friends")
                              : source == QLatin1String("stationery") || source == QLatin1String("designer")
                                  ? QStringLiteral("Thank You Notes")
                                  : QStringLiteral("Numbered Sheets");
        QCOMPARE(server.lastJobAttribute(queue, "job-name"), title);
        for (const char *option : {"media-source", "InputSlot"})
            QCOMPARE(server.lastJobAttribute(queue, option), bin.section(QLatin1Char('='), 0, 0) == QLatin1String(option) ? bin.section(QLatin1Char('='), 1) : QString());
        QVERIFY(QStringList({QString(), QStringLiteral("1")}).contains(server.lastJobAttribute(queue, "copies")));
        for (const char *option : {"page-set", "output-order", "page-ranges", "Collate"})
            QCOMPARE(server.lastJobAttribute(queue, option), QString());
        const QString output = server.outputOf(queue);
        const QList<QSizeF> sizes = pdfPageSizes(output);
        QVERIFY(!sizes.isEmpty());
        for (const QSizeF &size : sizes) {
            QVERIFY2(std::abs(size.width() - points.width()) < 1 && std::abs(size.height() - points.height()) < 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        if (!sheets.isEmpty())
            QCOMPARE(sizes.size(), sheets.size());
        KELVORA_NEEDS_TOOL("pdftotext");
        if (!sheets.isEmpty()) {
            QCOMPARE(sheetsPrinted(output), sheets);
            return;
        }
        // The report laid out again: its title centres on the paper picked.
        const QString offCentre = familyTitleOffCentre(output, points.width());
        QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre));
    }

    // Printed through Qt's own print dialog, driven by keys, to the test's print server. On both
    // sides of the paper every copy starts on a sheet of its own and each sheet has the front and
    // back a single copy has, read back from the job sheet by sheet (a blank back as 0). An
    // envelope's bin is found by its name on the printer picked, and the bin picked in the dialog
    // (the printer's default too) is the one used. A queue's trouble is told, naming the printer
    // and the print system's reason; a file is offered under a name that fits.
    void aJobGoesOutAsChosen_data()
    {
        QTest::addColumn<QString>("setUp");        // the envelope set-up's printer; empty: sheets without one
        QTest::addColumn<int>("bin");              // the set-up's bin
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("queue");        // the printer the job goes to
        QTest::addColumn<QString>("taken");        // "printed", "held" (queued), "refused" or "cancelled"
        QTest::addColumn<QList<int>>("sheets");    // the pages printed, 0 for a blank one
        QTest::addColumn<QStringList>("options");  // the job's, "<name>=<value>"; no value: none
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("shown");        // the bin the dialog showed, or the file it offered

        const QStringList oneSide{"sides=one-sided", "Collate=", "page-set=", "output-order="};
        const QStringList twoSides{"sides=two-sided-long-edge", "Collate=", "page-set=", "output-order="};
        const QString office = QStringLiteral("KelvoraOffice");
        const int envelopeFeeder = 259; // the fourth of the office printer's bins
        const QString error = QStringLiteral("An error has occurred while printing.  Make sure that the printer is on-line.\n\n");
        const QStringList none{"media-source=", "InputSlot="};
        QTest::newRow("one side, 2 copies")
            << "" << 0 << QStringList{"copies 2"} << "KelvoraA4" << "printed" << QList<int>{1, 2, 3, 1, 2, 3} << oneSide
            << QStringList() << "";
        QTest::newRow("one side, reversed, 2 copies uncollated")
            << "" << 0 << QStringList{"reverse", "copies 2", "uncollated"} << "KelvoraA4" << "printed"
            << QList<int>{3, 3, 2, 2, 1, 1} << oneSide << QStringList() << "";
        QTest::newRow("both sides, 2 copies")
            << "" << 0 << QStringList{"both sides", "copies 2"} << "KelvoraA4" << "printed" << QList<int>{1, 2, 3, 0, 1, 2, 3}
            << twoSides << QStringList() << "";
        QTest::newRow("both sides, 2 copies uncollated")
            << "" << 0 << QStringList{"both sides", "copies 2", "uncollated"} << "KelvoraA4" << "printed"
            << QList<int>{1, 2, 1, 2, 3, 0, 3} << twoSides << QStringList() << "";
        QTest::newRow("both sides, reversed")
            << "" << 0 << QStringList{"both sides", "reverse"} << "KelvoraA4" << "printed" << QList<int>{3, 0, 1, 2} << twoSides
            << QStringList() << "";
        QTest::newRow("both sides, reversed, 2 copies uncollated")
            << "" << 0 << QStringList{"both sides", "reverse", "copies 2", "uncollated"} << "KelvoraA4" << "printed"
            << QList<int>{3, 0, 3, 0, 1, 2, 1, 2} << twoSides << QStringList() << "";
        QTest::newRow("both sides, odd pages, 2 copies")
            << "" << 0 << QStringList{"both sides", "set Odd Pages", "copies 2"} << "KelvoraA4" << "printed"
            << QList<int>{1, 3, 1, 3} << twoSides << QStringList() << "";
        QTest::newRow("the envelope's bin, on a printer with the bins in another order")
            << office << envelopeFeeder << QStringList{"printer KelvoraTrays"} << "KelvoraTrays" << "printed" << QList<int>{1, 2, 3}
            << QStringList{"media-source=envelope-feeder", "InputSlot="} << QStringList() << "";
        QTest::newRow("the envelope's bin, on a printer without it")
            << office << envelopeFeeder << QStringList{"printer KelvoraEnvelope"} << "KelvoraEnvelope" << "printed"
            << QList<int>{1, 2, 3} << none
            << QStringList{"The printer \"KelvoraEnvelope\" has no bin \"Envelope Feeder\": the job uses the printer's default bin."}
            << "";
        QTest::newRow("envelopes asked for on both sides")
            << office << envelopeFeeder << QStringList{"both sides"} << office << "printed" << QList<int>{1, 2, 3}
            << QStringList{"sides=one-sided", "media-source=envelope-feeder"}
            << QStringList{"Envelopes and label sheets print on one side of the paper only: the printer's two-sided printing "
                           "is not used for them."}
            << "";
        QTest::newRow("envelopes on a queue printing both sides unless asked")
            << "KelvoraDuplex" << 0 << QStringList() << "KelvoraDuplex" << "printed" << QList<int>{1, 2, 3}
            << QStringList{"sides=one-sided"}
            << QStringList{"Envelopes and label sheets print on one side of the paper only: the printer's two-sided printing "
                           "is not used for them."}
            << "";
        QTest::newRow("the printer's default bin picked")
            << office << envelopeFeeder << QStringList{"bin Tray 1"} << office << "printed" << QList<int>{1, 2, 3} << none
            << QStringList() << "Envelope Feeder";
        QTest::newRow("another bin picked")
            << office << envelopeFeeder << QStringList{"bin Tray 2"} << office << "printed" << QList<int>{1, 2, 3}
            << QStringList{"media-source=", "InputSlot=Tray2"} << QStringList() << "Envelope Feeder";
        QTest::newRow("the printer's properties cancelled, opened again and accepted")
            << office << envelopeFeeder << QStringList{"printer KelvoraTrays", "bin cancel", "bin unchanged"} << "KelvoraTrays"
            << "printed" << QList<int>{1, 2, 3} << QStringList{"media-source=", "InputSlot=EnvelopeFeeder"} << QStringList()
            << "Envelope Feeder";
        QTest::newRow("a queue refusing jobs")
            << "" << 0 << QStringList{"printer KelvoraRefusing"} << "KelvoraRefusing" << "refused" << QList<int>() << QStringList()
            << QStringList{error + "The printer \"KelvoraRefusing\" does not accept jobs: Closed for maintenance"} << "";
        QTest::newRow("a queue deleted after the dialog opened")
            << "" << 0 << QStringList{"printer KelvoraGone"} << "KelvoraGone" << "refused" << QList<int>() << QStringList()
            << QStringList{error + "The printer \"KelvoraGone\" did not take the print job: The printer or class does not exist."}
            << "";
        QTest::newRow("a queue out of paper")
            << "" << 0 << QStringList{"printer KelvoraNoPaper"} << "KelvoraNoPaper" << "held" << QList<int>() << QStringList()
            << QStringList{"The printer \"KelvoraNoPaper\" is paused (Out of paper): the job waits in its queue until the printer "
                           "is resumed."}
            << "";
        QTest::newRow("a paused queue")
            << "" << 0 << QStringList{"printer KelvoraPaused"} << "KelvoraPaused" << "held" << QList<int>() << QStringList()
            << QStringList{"The printer \"KelvoraPaused\" is paused: the job waits in its queue until the printer is resumed."}
            << "";
        QTest::newRow("a queue without the pages' paper")
            << "" << 0 << QStringList{"printer KelvoraA5"} << "KelvoraA5" << "printed" << QList<int>{1, 2, 3} << QStringList()
            << QStringList{"The printer \"KelvoraA5\" has no A4 paper: the pages will be scaled to the printer's paper."} << "";
        QTest::newRow("a file")
            << "" << 0 << QStringList{"printer Print to File (PDF)", "cancel"} << "" << "cancelled" << QList<int>() << QStringList()
            << QStringList() << QDir(documentsFolder()).filePath(QStringLiteral("Numbered Sheets 1 to 3.pdf"));
    }

    void aJobGoesOutAsChosen()
    {
        QFETCH(QString, setUp);
        QFETCH(int, bin);
        QFETCH(QStringList, keys);
        QFETCH(QString, queue);
        QFETCH(QString, taken);
        QFETCH(QList<int>, sheets);
        QFETCH(QStringList, options);
        QFETCH(QStringList, told);
        QFETCH(QString, shown);
        if (!dialogDrivenHere())
            QSKIP("Qt's print dialog is driven by keys on a real window system: the case runs on a virtual X server");
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        const PrivatePrintServer &server = printServer();
        TestDatabase db;
        RecordingPrompts prompts;
        const int before = queue.isEmpty() ? 0 : server.completedJobs(queue);
        const int waiting = queue.isEmpty() ? 0 : server.waitingJobs(queue);
        QVERIFY(queue.isEmpty() || server.emptyOutput(queue));

        // Three A4 sheets on the default printer, or three #10 envelopes of a set-up.
        ReportDoc::Document pages = numberedSheets(3, setUp.isEmpty() ? a4Sheet : envelope10);
        pages.title = QStringLiteral(" Numbered Sheets: 1 to 3");
        pages.oneSided = !setUp.isEmpty(); // as an envelope's report lays them out
        FakeReport report(pages, true);
        if (!setUp.isEmpty()) {
            // An envelope's print gives the report its set-up's printer.
            ReportPrinter printer;
            printer.setDeviceName(setUp);
            report.setPrinter(printer);
        }
        const int setup = setUp.isEmpty() ? 0 : addEnvelopeSetup(EnvelopeSetupRow{setUp, 20, bin, 2, envelope10.height(), envelope10.width()});
        frmPreview preview;
        preview.RunReport(report, setup);
        QTRY_VERIFY(report.hasRun());
        QCOMPARE(preview.arvPreview->printer().deviceName(), setUp.isEmpty() ? QStringLiteral("KelvoraA4") : setUp);
        PrintDialogKeys typed(keys);
        if (queue == QLatin1String("KelvoraGone")) {
            const int queues = server.queueCount();
            typed.beforePrint([&server, &queue] { QVERIFY(server.deleteQueue(queue)); });
            preview.miFPrint->trigger();
            QCOMPARE(server.queueCount(), queues - 1);
        } else {
            preview.miFPrint->trigger();
        }
        QVERIFY2(typed.failure().isEmpty(), qPrintable(typed.failure()));
        QCOMPARE(typed.printed(), taken != QLatin1String("cancelled"));
        QCOMPARE(prompts.texts(), told);
        for (const RecordingPrompts::Message &message : prompts.messages)
            QVERIFY(!message.busyCursor);
        if (std::any_of(keys.begin(), keys.end(), [](const QString &key) { return key.startsWith(QLatin1String("bin")); })) {
            QCOMPARE(typed.binShown(), shown);
            // Every opening of the printer's properties shows the paper the pages are laid out for.
            for (const QString &opening : typed.propertiesShown())
                QVERIFY2(opening.startsWith(QLatin1String("Envelope #10, ")), qPrintable(opening));
        }
        if (taken == QLatin1String("cancelled")) {
            QCOMPARE(typed.fileOffered(), shown);
            return;
        }
        if (taken != QLatin1String("printed")) {
            // Refused: nothing printed; else the paused queue holds the job.
            QCOMPARE(server.waitingJobs(queue), taken == QLatin1String("held") ? waiting + 1 : waiting);
            QCOMPARE(server.completedJobs(queue), before);
            return;
        }
        QVERIFY2(server.waitForJobs(queue, before, 20000), "the job did not end within 20 s");
        for (const QString &option : options)
            QCOMPARE(server.lastJobAttribute(queue, qPrintable(option.section(QLatin1Char('='), 0, 0))), option.section(QLatin1Char('='), 1));
        QCOMPARE(pdfPageSizes(server.outputOf(queue)).size(), sheets.size());
        KELVORA_NEEDS_TOOL("pdftotext");
        QCOMPARE(sheetsPrinted(server.outputOf(queue)), sheets);
    }

    // A one-page letter merged for three households (Forms and Letters), printed through Qt's own
    // print dialog on both sides of the paper: every household's letter begins on a sheet of its
    // own, so that no two letters share a sheet, in every copy and in either order, whether the
    // two sides were picked in the dialog or are the queue's own default. Read back sheet by sheet.
    void eachMergedLetterOnItsOwnSheet_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QStringList>("sheets"); // the household of each page printed, "" a blank back
        QTest::addColumn<QString>("sides");

        const QString twoSides = QStringLiteral("two-sided-long-edge");
        QTest::newRow("both sides, 2 copies, reversed")
            << QStringList{"both sides", "copies 2", "reverse"} << "KelvoraA4"
            << QStringList{"Adler-32", "", "Adler", "", "Abrams", "", "Adler-32", "", "Adler", "", "Abrams"} << twoSides;
        QTest::newRow("both sides, 2 copies uncollated")
            << QStringList{"both sides", "copies 2", "uncollated"} << "KelvoraA4"
            << QStringList{"Abrams", "", "Abrams", "", "Adler", "", "Adler", "", "Adler-32", "", "Adler-32"} << twoSides;
        QTest::newRow("the queue's own two sides, nothing picked")
            << QStringList{"printer KelvoraDuplex"} << "KelvoraDuplex" << QStringList{"Abrams", "", "Adler", "", "Adler-32"}
            << twoSides;
    }

    void eachMergedLetterOnItsOwnSheet()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, queue);
        QFETCH(QStringList, sheets);
        QFETCH(QString, sides);
        if (!dialogDrivenHere())
            QSKIP("Qt's print dialog is driven by keys on a real window system: the case runs on a virtual X server");
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        KELVORA_NEEDS_TOOL("pdftotext");
        const PrivatePrintServer &server = printServer();
        TestDatabase db;
        RecordingPrompts prompts;
        const int before = server.completedJobs(queue);
        QVERIFY(server.emptyOutput(queue));

        CDBConnection connection;
        Connection &c = connection.DBConnection();
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Ari''s Bar Mitzvah')"));
        const auto party = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, 1, 'Letter')"),
                  {party});
        const auto id = qint32(c.lastInsertId());
        for (const char *household : {"Adler-32", "Abrams", "Adler"}) {
            c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp) VALUES (?)"), {QString::fromLatin1(household)});
            c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {party, c.lastInsertId()});
            c.execute(QStringLiteral("INSERT INTO StationeryText (StationeryID, PartyGroupID, LookUp, Label, [Print]) "
                                     "VALUES (?, ?, ?, ?, -1)"),
                      {id, c.lastInsertId(), QString::fromLatin1(household), QString::fromLatin1(household)});
        }
        RichTextDocument letter;
        letter.setPage(ReportDoc::PageGeometry{12240, 15840, 1440, 1440, 1440, 1440});
        QTextCursor cursor(letter.body());
        cursor.insertText(QStringLiteral("Dear "));
        QVERIFY(letter.insertField(cursor, QStringLiteral("<Guest's Name Here>")));
        letter.setFieldData(letter.nextField(0), QStringLiteral("<Guest's Name Here>"));
        cursor.insertText(QStringLiteral(", thank you."));
        frmPrintPreview preview;
        QVERIFY(preview.open(letter, id, true));
        QCOMPARE(preview.pageCount(), 3);

        PrintDialogKeys typed(keys);
        auto *print = preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"));
        QVERIFY(print);
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY2(typed.failure().isEmpty(), qPrintable(typed.failure()));
        QVERIFY(typed.printed());
        QCOMPARE(prompts.texts(), QStringList());
        QVERIFY2(server.waitForJobs(queue, before, 20000), "the job did not end within 20 s");
        QCOMPARE(server.lastJobAttribute(queue, "sides"), sides);
        QCOMPARE(householdsPrinted(server.outputOf(queue)), sheets);
    }

    // An envelope set-up on the office printer with its envelope feeder, moved to another printer in
    // Page Setup and left on the bin the list shows: the job names that bin. The printer with the
    // feeder at another place of its list shows and takes it (found by its keyword); the one without
    // shows and takes its own default.
    void aSetUpMovedToAnotherPrinterKeepsItsBin_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("shown");  // the bin Page Setup shows
        QTest::addColumn<QString>("source"); // the job's media source
        QTest::newRow("the bin at another place of the list") << "KelvoraTrays" << "Envelope Feeder" << "envelope-feeder";
        QTest::newRow("a printer without the bin") << "KelvoraA4" << "the printer's default" << "";
    }

    void aSetUpMovedToAnotherPrinterKeepsItsBin()
    {
        QFETCH(QString, printer);
        QFETCH(QString, shown);
        QFETCH(QString, source);
        if (!dialogDrivenHere())
            QSKIP("Qt's print dialog is driven by keys on a real window system: the case runs on a virtual X server");
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        const PrivatePrintServer &server = printServer();
        TestDatabase db;
        RecordingPrompts prompts;
        const int before = server.completedJobs(printer);
        QVERIFY(server.emptyOutput(printer));
        const int envelopeFeeder = 259; // the fourth of the office printer's bins
        const int setup = addEnvelopeSetup(
            EnvelopeSetupRow{QStringLiteral("KelvoraOffice"), 20, envelopeFeeder, 2, envelope10.height(), envelope10.width()});
        {
            frmPageSetup pageSetup;
            QVERIFY(pageSetup.begin(setup, 0, frmPageSetup::Envelope));
            pageSetup.show();
            QApplication::setActiveWindow(&pageSetup);
            QVERIFY(QTest::qWaitForWindowActive(&pageSetup));
            auto *printers = pageSetup.findChild<QComboBox *>(QStringLiteral("cboPrinters"));
            auto *bins = pageSetup.findChild<QComboBox *>(QStringLiteral("cboPaperBins"));
            QVERIFY(printers && bins);
            QCOMPARE(bins->currentText(), QStringLiteral("Envelope Feeder"));
            printers->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), printers);
            // The arrows pass the printers between, some without the bin.
            const int target = printers->findText(printer);
            QVERIFY(target >= 0);
            const Qt::Key toward = target < printers->currentIndex() ? Qt::Key_Up : Qt::Key_Down;
            for (int i = 0; i < printers->count() && printers->currentIndex() != target; ++i)
                QTest::keyClick(QApplication::focusWidget(), toward);
            QCOMPARE(printers->currentText(), printer);
            QCOMPARE(bins->currentText(), shown);
            auto *ok = pageSetup.findChild<QPushButton *>(QStringLiteral("cmdButton(0)"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
            QVERIFY(pageSetup.isAccepted());
            qint32 paperId = setup;
            QString summary;
            QVERIFY(pageSetup.finish(paperId, summary));
        }

        FakeReport report(numberedSheets(3, envelope10), true);
        ReportPrinter onPrinter;
        onPrinter.setDeviceName(printer);
        report.setPrinter(onPrinter);
        frmPreview preview;
        preview.RunReport(report, setup);
        QTRY_VERIFY(report.hasRun());
        PrintDialogKeys typed({});
        preview.miFPrint->trigger();
        QVERIFY2(typed.failure().isEmpty(), qPrintable(typed.failure()));
        QVERIFY(typed.printed());
        QCOMPARE(prompts.texts(), QStringList());
        QVERIFY2(server.waitForJobs(printer, before, 20000), "the job did not end within 20 s");
        QCOMPARE(server.lastJobAttribute(printer, "media-source"), source);
        QCOMPARE(server.lastJobAttribute(printer, "InputSlot"), QString());
    }

    // Qt's printer properties on a screen lower than they are (a netbook's 1024 by 600 with a
    // panel) keep within the work area with OK and Cancel in view, their pages scrolling, and every
    // field of theirs is reached by keys.
    void printerPropertiesWithinTheWorkArea()
    {
        if (!dialogDrivenHere())
            QSKIP("Qt's print dialog is driven by keys on a real window system: the case runs on a virtual X server");
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        TestDatabase db;
        RecordingPrompts prompts;
        QObject mainWindow; // keeps the dialogs within the screen, as the program's main window does
        DialogKeeper::keepDialogsOnScreen(mainWindow);
        FakeReport report(numberedSheets(3, a4Sheet), true);
        frmPreview preview;
        preview.RunReport(report);
        QTRY_VERIFY(report.hasRun());
        PrintDialogKeys typed({QStringLiteral("bin cancel"), QStringLiteral("bin Manual Feed"), QStringLiteral("cancel")});
        preview.miFPrint->trigger();
        QVERIFY2(typed.failure().isEmpty(), qPrintable(typed.failure()));
        QCOMPARE(typed.propertiesShown().size(), 2);
        QVERIFY2(typed.propertiesOutside().isEmpty(), qPrintable(typed.propertiesOutside().join(QStringLiteral("; "))));
    }

    // The bins of a printer are offered by the names its description gives them, as Qt's own
    // printer properties show them; a queue's trouble is told in the print system's words.
    void binsAreNamedAsThePrinterNamesThem_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("bins");
        QTest::newRow("trays") << "KelvoraOffice" << QStringList{"Tray 1", "Tray 2", "Manual Feed", "Envelope Feeder"};
        QTest::newRow("automatic") << "KelvoraA4" << QStringList{"Automatic", "Manual Feed", "Envelope Feeder"};
    }

    void binsAreNamedAsThePrinterNamesThem()
    {
        QFETCH(QString, printer);
        QFETCH(QStringList, bins);
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        QStringList names;
        for (const PaperBinInfo &bin : PrinterBackend::current().paperBins(printer))
            names.append(bin.name);
        QCOMPARE(names, bins);
    }

    // The pages a print run sends, whether to a printer or a file.
    void aRunSendsItsPagesInOrder_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<PrintRun>("run");
        QTest::addColumn<QList<int>>("pages"); // numbered from 1
        QTest::addColumn<QList<int>>("documents"); // the pages merged documents begin on after the first
        const auto run = [](int from, int to, PrintRun::PageSet set, bool reverse, int copies, bool collate) {
            PrintRun r;
            r.fromPage = from;
            r.toPage = to;
            r.pageSet = set;
            r.reverse = reverse;
            r.copies = copies;
            r.collate = collate;
            return r;
        };
        using Set = PrintRun::PageSet;
        QTest::newRow("all") << 3 << run(0, 0, Set::All, false, 1, true) << QList<int>{1, 2, 3} << QList<int>();
        QTest::newRow("2 collated copies") << 3 << run(0, 0, Set::All, false, 2, true) << QList<int>{1, 2, 3, 1, 2, 3} << QList<int>();
        QTest::newRow("2 uncollated copies of 2 to 3") << 3 << run(2, 3, Set::All, false, 2, false) << QList<int>{2, 2, 3, 3} << QList<int>();
        QTest::newRow("reversed, uncollated") << 3 << run(0, 0, Set::All, true, 2, false) << QList<int>{3, 3, 2, 2, 1, 1} << QList<int>();
        QTest::newRow("odd of 1 to 3, 2 copies") << 3 << run(1, 3, Set::Odd, false, 2, true) << QList<int>{1, 3, 1, 3} << QList<int>();
        // Odd and even count from the range's first page, as the print system counts a job's.
        QTest::newRow("odd places of 2 to 5") << 6 << run(2, 5, Set::Odd, false, 1, true) << QList<int>{2, 4} << QList<int>();
        QTest::newRow("even places of 2 to 5, reversed") << 6 << run(2, 5, Set::Even, true, 1, true) << QList<int>{5, 3} << QList<int>();
        QTest::newRow("a range past the end") << 3 << run(2, 9, Set::All, false, 1, true) << QList<int>{2, 3} << QList<int>();
        QTest::newRow("even of one page") << 3 << run(2, 2, Set::Even, false, 3, true) << QList<int>() << QList<int>();
        QTest::newRow("no pages") << 0 << run(0, 0, Set::All, false, 2, true) << QList<int>() << QList<int>();
        // On both sides of the paper (0 a blank back): each copy on sheets of its own, each sheet
        // with the front and back of a single copy.
        const auto bothSides = [&run](int from, int to, Set set, bool reverse, int copies, bool collate) {
            PrintRun r = run(from, to, set, reverse, copies, collate);
            r.twoSided = true;
            return r;
        };
        QTest::newRow("both sides, 2 collated copies") << 3 << bothSides(0, 0, Set::All, false, 2, true) << QList<int>{1, 2, 3, 0, 1, 2, 3} << QList<int>();
        QTest::newRow("both sides, 2 uncollated copies") << 3 << bothSides(0, 0, Set::All, false, 2, false) << QList<int>{1, 2, 1, 2, 3, 0, 3} << QList<int>();
        QTest::newRow("both sides, reversed") << 3 << bothSides(0, 0, Set::All, true, 1, true) << QList<int>{3, 0, 1, 2} << QList<int>();
        QTest::newRow("both sides, reversed, even pages") << 5 << bothSides(0, 0, Set::Even, true, 1, true) << QList<int>{2, 4} << QList<int>();
        QTest::newRow("both sides, 2 copies of 2 to 3") << 4 << bothSides(2, 3, Set::All, false, 2, true) << QList<int>{2, 3, 2, 3} << QList<int>();
        // Merged documents (a household's letter each) on both sides: each begins on a sheet of its
        // own, its last page's back blank where it ends on a front.
        QTest::newRow("three letters, both sides, 2 copies reversed")
            << 3 << bothSides(0, 0, Set::All, true, 2, true) << QList<int>{3, 0, 2, 0, 1, 0, 3, 0, 2, 0, 1} << QList<int>{2, 3};
        QTest::newRow("letters of 1, 2 and 1 pages, both sides, 2 uncollated copies")
            << 4 << bothSides(0, 0, Set::All, false, 2, false) << QList<int>{1, 0, 1, 0, 2, 3, 2, 3, 4, 0, 4} << QList<int>{2, 4};
        QTest::newRow("letters of 2 and 3 pages, both sides, pages 2 to 4")
            << 5 << bothSides(2, 4, Set::All, false, 1, true) << QList<int>{2, 0, 3, 4} << QList<int>{3};
    }

    void aRunSendsItsPagesInOrder()
    {
        QFETCH(int, pageCount);
        QFETCH(PrintRun, run);
        QFETCH(QList<int>, pages);
        QFETCH(QList<int>, documents);
        QList<int> starts;
        for (const int number : documents)
            starts.append(number - 1);
        QList<int> numbers;
        for (const int index : pagesOfRun(pageCount, run, starts))
            numbers.append(index + 1);
        QCOMPARE(numbers, pages);
    }

    // The private parts of Qt's print dialog and CUPS engine that the program's workarounds rely
    // on are found by their names in a real dialog, on a real queue: a Qt that renames one fails
    // here, where in use the workaround would quietly stop working.
    void qtsPrivatePartsAreFound()
    {
        QPrinter device(QPrinter::HighResolution);
        {
            QPrintDialog dialog(&device);
            QVERIFY(PrintDialogWorkarounds::printerList(dialog));
            QVERIFY(PrintDialogWorkarounds::fileNameField(dialog));
            QVERIFY(PrintDialogWorkarounds::listOfPagesChoice(dialog));
            QVERIFY(PrintDialogWorkarounds::listOfPagesField(dialog));
        }
        if (const QString why = whyNoPrintServer(); !why.isEmpty())
            KELVORA_MISSING(why);
        // The envelope queue's description lists bins.
        QPrinter queue(QPrinter::HighResolution);
        queue.setPrinterName(QStringLiteral("KelvoraEnvelope"));
        QCOMPARE(queue.outputFormat(), QPrinter::NativeFormat);
        const QStringList options{QStringLiteral("media-source"), QStringLiteral("manual"), QStringLiteral("page-set"),
                                  QStringLiteral("odd")};
        PrintDialogWorkarounds::setJobOptions(queue, options);
        QCOMPARE(PrintDialogWorkarounds::jobOptions(queue), options);

        QPrintDialog dialog(&queue);
        dialog.show();
        bool paperFound = false;
        bool binsFound = false;
        bool contentFound = false;
        bool opened = false;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, &dialog, [&] {
            auto *properties = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!properties || properties == &dialog || !properties->isVisible())
                return;
            look.stop();
            opened = true;
            paperFound = PrintDialogWorkarounds::paperList(*properties) != nullptr;
            binsFound = PrintDialogWorkarounds::printerOptionList(*properties, "InputSlot") != nullptr;
            contentFound = PrintDialogWorkarounds::propertiesContent(*properties) != nullptr;
            properties->reject();
        });
        look.start();
        // The printer's properties open modally from the dialog's Properties button.
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("properties"));
        QVERIFY(button && button->isEnabled());
        button->click();
        look.stop();
        dialog.reject();
        QVERIFY(opened);
        QVERIFY(paperFound);
        QVERIFY(binsFound);
        QVERIFY(contentFound);
    }

    void cleanupTestCase() { m_printServer.reset(); }

private:
    // Qt's print dialog is driven by keys on a real window system only: the offscreen run leaves its
    // cases to the run on a virtual X server (tests/support/under-x.sh).
    static bool dialogDrivenHere() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    // Why the test's own print server is not there; empty when it is.
    QString whyNoPrintServer()
    {
        const QString problem = printServer().problem();
        return problem.isEmpty() ? QString() : QStringLiteral("No print server of the test's own: ") + problem;
    }

    const PrivatePrintServer &printServer()
    {
        if (!m_printServer)
            m_printServer = std::make_unique<PrivatePrintServer>();
        return *m_printServer;
    }
    std::unique_ptr<PrivatePrintServer> m_printServer;
};

QObject *createPrintDialogTest() { return new PrintDialogTest; }

#include "tst_printdialog.moc"
