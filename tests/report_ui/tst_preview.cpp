/*
 * Drives the report preview window, frmPreview, and the viewer inside it: binding and running a
 * report, turning pages, reading them through accessibility, printing, exporting, and closing in
 * the middle of a run. A typical test installs fake printers, recorded prompts or fake print
 * dialogs, binds a report with RunReport, triggers the window's own menu actions or tools, and
 * reads the result from the fakes, the viewer, the written file or the database. A report that has
 * already run is shown at once; one that has not is run later from the event loop, so its tests
 * wait. Tests of a run in progress hook into LongListFixture's callbacks. Tests of real printing
 * share one print server and click the platform's dialog from a timer.
 */
#include "uifixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/prompts.h"
#include "platform/userfolders.h"
#include "report_ui/frmpreview.h"
#include "report_ui/frmtextexportoptions.h"
#include "report_ui/model/reportexport.h"
#include "report_ui/reportviewer.h"
#include "reports_lib/contract.h"
#include "reports_lib/fixtures.h"
#include "reports_lib/report.h"
#include "reportdoc/textmetrics.h"
#include "stationery/frmprintpreview.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/model/richtextdocument.h"
#include "support/testsupport.h"
#include "widgets/dialogprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QAccessible>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTimer>

using Fixture::field;
using Fixture::label;

namespace {

// Printers whose default printer is not among them.
class GhostDefaultBackend final : public PrinterBackend
{
public:
    // The default printer named below is not in this list, so replacing a missing printer by the
    // default fails a second time. That is the situation aSecondPrinterFailureIsNotRetried is
    // built on.
    QStringList printerNames() const override { return {QStringLiteral("Office Laser")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Ghost"); }
    QList<PaperSizeInfo> paperSizes(const QString &) const override { return {}; }
    QList<PaperBinInfo> paperBins(const QString &) const override { return {}; }
    int defaultPaperSize(const QString &) const override { return 1; }
};

// Reads the stored name straight from the table, not through the window, so a test sees what
// RunReport really wrote. The tests compare it with an empty string to prove that a printer no
// longer there was cleared from the set-up.
QString printerNameOf(int envelopeId)
{
    CDBConnection db;
    return db.DBConnection()
        .scalar(QStringLiteral("SELECT PrinterName FROM EnvelopeSetup WHERE EnvelopeID = ?"), {envelopeId})
        .toString();
}

// Clicks the Print button of the platform's print dialog once it shows (a real click on it); first,
// when asked, opens its properties, notes the paper they show, picks the paper asked for there (or
// none) and closes them. A dialog still open after 20 s is closed, so that no test waits on it.
class PrintDialogClicker
{
public:
    // Must be constructed before the action that opens the print dialog: that action does not
    // return until the dialog has closed, so the click has to come from a timer already running.
    explicit PrintDialogClicker(bool openProperties = false, const QString &pick = QString())
        : m_openProperties(openProperties), m_pick(pick)
    {
        // The 20 second limit counts from construction, not from the moment the dialog shows.
        m_clock.start();
        // The timer keeps firing inside the event loop of a modal dialog, which is what lets
        // look() find the dialog while the test's own code is held up in the print call.
        m_timer.setInterval(50);
        // The lambda holds this object's address. The timer is a member, so the connection ends
        // with the object and cannot call into it afterwards.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }
    // Stays false when no print dialog with an enabled Print button came up; the tests check it so
    // that a print that never reached the dialog is not taken for a success.
    bool clicked = false;
    QString paperShown; // the page size the dialog's properties showed
    // True once the wanted paper was found in the list and selected. A paper the queue does not
    // offer leaves it false, and the test then fails on that instead of on a puzzling page size.
    bool picked = false;

private:
    void look()
    {
        // Looks over the top-level windows because the dialog is created inside the print call and
        // no pointer to it is at hand. With no visible print dialog this does nothing until the
        // next tick.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QPrintDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QPushButton *print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            // A Print button that is still disabled is not clicked; a later tick tries again,
            // until the time limit closes the dialog.
            if (print && print->isEnabled() && !clicked) {
                // Set before any click, not after. The properties window runs its own event loop
                // inside the click below, the timer goes on ticking there, and look() would
                // otherwise enter this branch again and click a second time.
                clicked = true;
                if (m_openProperties) {
                    // The properties show modally: they are seen to once they are up.
                    QTimer::singleShot(0, dialog, [this, dialog] { setProperties(dialog); });
                    // This click returns only when the properties window has closed, so
                    // setProperties had to be queued before it. The click on Print further down
                    // then finds the print dialog in front again, with the chosen paper in force.
                    if (auto *properties = dialog->findChild<QPushButton *>(QStringLiteral("properties")))
                        QTest::mouseClick(properties, Qt::LeftButton);
                }
                QTest::mouseClick(print, Qt::LeftButton);
            } else if (m_clock.elapsed() > 20000) {
                // Reached when the button was already clicked or cannot be clicked. Rejecting
                // gives control back to the blocked print call, and the test fails on its own
                // checks instead of hanging.
                dialog->reject();
            }
        }
    }
    void setProperties(QPrintDialog *dialog)
    {
        // The list of papers is found by its object name and the properties window through it, as
        // the window that contains the list. If the name is not found, paperShown stays empty and
        // picked stays false, and the tests that look at them fail.
        auto *sizes = dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        QDialog *properties = sizes ? qobject_cast<QDialog *>(sizes->window()) : nullptr;
        if (!properties)
            return;
        // Noted before any choice is made, so that it holds the paper the dialog came up with and
        // not the one picked below.
        paperShown = sizes->currentText();
        // The text has to match an entry exactly, letter case included, as findText does by
        // default: "US Letter" is found where "letter" would not be. An empty pick gives -1 and
        // leaves the selection alone.
        const int index = m_pick.isEmpty() ? -1 : sizes->findText(m_pick);
        if (index >= 0) {
            sizes->setCurrentIndex(index);
            picked = true;
        }
        auto *buttons = properties->findChild<QDialogButtonBox *>();
        // OK makes the choice count for the print dialog. Without such a button the window is
        // rejected instead, because the click that opened it waits for it to close.
        if (QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            properties->reject();
    }
    bool m_openProperties;
    QString m_pick;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// Takes the last tool of the bar, which is where the window puts its Cancel tool. It therefore
// gives the right tool only as long as no test has added another one behind it.
ViewerTool *cancelTool(const frmPreview &preview)
{
    return preview.arvPreview->tool(preview.arvPreview->toolCount() - 1);
}

// A list of 100 guests, 14 a page: eight pages, each with the page count in its footer, and a
// closing line. The test hears of every page as it starts and of the end of the run.
class LongListFixture final : public Engine::Report
{
public:
    LongListFixture() : Engine::Report(QStringLiteral("fixLongList"))
    {
        // One column and a hundred rows. At 14 rows a page, seven pages take 98 guests and the
        // eighth takes the last two, followed by the closing line.
        QList<QVariantList> rows;
        for (int i = 1; i <= 100; ++i)
            rows.append(QVariantList{QStringLiteral("Guest %1").arg(i)});
        dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Name")}, rows));
        // Twips, 1440 to the inch. The row height fixes how many rows a page holds: 14 rows take
        // 14000 twips. Changing it, or the footer's height, changes fullPages and the page numbers
        // the tests trace.
        detail().height = 1000;
        field(detail(), QStringLiteral("txtName"), QStringLiteral("Name"), 0, 0, 3000);
        pageFooter().height = 300;
        // The total is not known until the whole list is laid out, so this field shows whether
        // pages already displayed during the run are brought up to date at its end.
        field(pageFooter(), QStringLiteral("txtPageTtl"), QString(), 5000, 0, 900)->makePageCount();
        // The closing line comes after the last guest. A run that was stopped early does not have
        // it, which is how the tests tell a cut-off document from a whole one.
        reportFooter().height = 300;
        label(reportFooter(), QStringLiteral("lblEnd"), QStringLiteral("End of list"), 0, 0, 3000);
    }

    // The count goes up before the callback, so the callback gets the number of the page now
    // starting, beginning with 1. At that moment the viewer holds the pages before it: when page 4
    // starts, it has three.
    void pageStart() override
    {
        ++started;
        if (onPageStart)
            onPageStart(started);
    }
    void reportEnd() override
    {
        if (onEnd)
            onEnd();
    }

    // 100 guests divided by 14 a page, rounded up. The tests compare both the number of page
    // starts and the finished page count with it.
    static constexpr int fullPages = 8;
    int started = 0;
    // An empty callback is skipped. A callback usually captures a test's locals by reference, so
    // it must not be called after that test has returned.
    std::function<void(int page)> onPageStart;
    std::function<void()> onEnd;
};

// A text placed on a page: its box's left edge and top, in twips.
struct PlacedText
{
    double left;
    double top;
    QString text;
};

} // namespace

// Lets the list travel through the columns of a data-driven test. The macro specialises a template
// in Qt's own namespace, so it has to stand outside the unnamed one, which is closed before it and
// opened again after it.
Q_DECLARE_METATYPE(QList<PlacedText>)

namespace {

// A Letter page of the texts, each in a box three inches wide, shown in the preview: the page a
// reader reads through its text interface.
ReportDoc::Document pageOfTexts(const QList<PlacedText> &texts)
{
    ReportDoc::Document document;
    ReportDoc::Page page;
    // 8.5 by 11 inches in twips: 8.5 x 1440 = 12240 and 11 x 1440 = 15840.
    page.size = QSizeF(12240, 15840);
    for (const PlacedText &placed : texts) {
        ReportDoc::TextItem item;
        // The tests place texts at 720, 3600 and 6480 on one line, 2880 apart, while a box is 4320
        // wide. Neighbouring boxes thus overlap, and their order has to come from their left
        // edges.
        item.rect = QRectF(placed.left, placed.top, 4320, 600);
        item.text = placed.text;
        // Broken into lines as a layout would do it, at the width of the box, so that the page
        // view gets an item with its lines filled in and not just a raw text.
        item.lines = ReportDoc::breakLines(item.text, item.font, item.rect.width());
        page.items.append(item);
    }
    document.pages.append(page);
    return document;
}

// The text interface of the preview's page.
QAccessibleTextInterface *pageText(frmPreview &preview)
{
    // Gives null when the scroll area, its page widget or the widget's text interface is not
    // there, so callers check the result first. The interface belongs to the widget and not to one
    // page: after a page turn the same pointer reads the new page's words.
    auto *scroll = preview.findChild<QScrollArea *>(QStringLiteral("scrPages"));
    QAccessibleInterface *page = scroll && scroll->widget() ? QAccessible::queryAccessibleInterface(scroll->widget()) : nullptr;
    return page ? page->textInterface() : nullptr;
}

// Stops at the first page that has the text. An empty document gives false, so a negative check
// with it should be paired with a check of the page count, as closingTheWindowWhileTheReportRuns
// does.
bool showsText(const ReportDoc::Document &document, const QString &text)
{
    for (const ReportDoc::Page &page : document.pages) {
        if (page.findText(text))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first, to get the rows for the test of the same name. Helpers must stay under the plain private
// section, or they would be run as tests. A failed check returns from the function it stands in;
// inside a lambda it leaves only the lambda, and the test goes on.
class PreviewTest : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the locale before the first test, so that paper chosen by locale and formatted text do
    // not depend on the machine. A test that changes it has to put it back, since the default
    // holds for the whole process.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void bindsAReportThatHasRunAtSeventyFivePercent()
    {
        // The backend is declared before the object that uses it, and so is destroyed after it.
        // The other tests keep this order as well, and a new test should too.
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        QCOMPARE(preview.windowTitle(), QStringLiteral("Report Preview"));
        // A report that has already run is shown within this call, so the checks below need no
        // waiting.
        preview.RunReport(report);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview"));
        QCOMPARE(preview.arvPreview->reportSource(), &report);
        QCOMPARE(preview.arvPreview->zoom(), 75);
        QCOMPARE(preview.arvPreview->pages().pageCount(), 2);
        QCOMPARE(preview.arvPreview->currentPage(), 1);
        // A run, had one been queued, would take place here. Without this step the check that the
        // report was not run again would pass too early to mean anything.
        QCoreApplication::processEvents();
        QCOMPARE(report.runs, 0); // shown as it was run, not run again
        // The window's tools: the viewer's print tool reports to the window, the zoom buttons are
        // shown, and a Cancel tool ends the bar.
        QCOMPARE(preview.arvPreview->tool(2)->kind(), ViewerTool::Kind::Print);
        QCOMPARE(preview.arvPreview->tool(2)->id(), qint16(999));
        QVERIFY(preview.arvPreview->tool(2)->isEnabled());
        QVERIFY(preview.arvPreview->tool(12)->isVisible());
        QVERIFY(preview.arvPreview->tool(13)->isVisible());
        QCOMPARE(cancelTool(preview)->caption(), QStringLiteral("Cancel"));
        // The id has to differ from 0, with which a Cancel tool does nothing (see theCancelTool),
        // and from 999, the print tool's.
        QVERIFY(cancelTool(preview)->id() != 0 && cancelTool(preview)->id() != 999);
        QCOMPARE(preview.miVToolbar->isChecked(), preview.arvPreview->isToolbarVisible());
        QCOMPARE(preview.miVTOC->isChecked(), preview.arvPreview->isTocVisible());
        // Without a set-up the printer keeps the report's own settings.
        QCOMPARE(preview.arvPreview->printer().deviceName(), QStringLiteral("Office Laser"));
        QCOMPARE(report.printer().deviceName(), QStringLiteral("Office Laser"));
        QCOMPARE(prompts.messages.size(), 0);
        // The page is drawn at 75 %: a Letter page 8.5 inches wide at 96 dots per inch.
        QCOMPARE(preview.arvPreview->pageImage().width(), int(std::ceil(8.5 * 96 * 0.75)));
    }

    // However narrow the window (a large font, a high scale), every tool shows on one of the tool
    // rows, none behind a tool bar's extension button, and Tab reaches them in their order; widened
    // again, the tools go back to one row.
    void everyToolInSight_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1400;
        QTest::newRow("narrow") << 560;
        // The minus sign is a marker and not a width: the window is made 560 wide first and then
        // 1400, which tests the way back to one row.
        QTest::newRow("narrow, then wide") << -560;
    }
    void everyToolInSight()
    {
        QFETCH(int, width);
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // For 1400 or 560 the second entry is 0 and is skipped. For -560 the loop resizes to 560
        // and then to 1400.
        for (const int wide : {std::abs(width), width < 0 ? 1400 : 0}) {
            if (wide > 0) {
                preview.resize(wide, 500);
                // The window system may apply a size later than it was asked for, so each width is
                // waited for before the next one is set. Otherwise the narrow step could be passed
                // over.
                QTRY_COMPARE(preview.width(), wide);
            }
        }
        // Lets outstanding layout work finish before the tools' places are measured.
        QCoreApplication::processEvents();
        QStringList faults;
        QList<QWidget *> shown;
        for (int index = 0; index < preview.arvPreview->toolCount(); ++index) {
            QAction *action = preview.arvPreview->tool(index)->action();
            // Hidden tools and separators have nothing to show or to focus.
            if (!action->isVisible() || action->isSeparator())
                continue;
            QWidget *widget = nullptr;
            for (auto *bar : preview.findChildren<QToolBar *>()) {
                // A tool may sit on any of the window's tool bars; the first bar that has a widget
                // for the action gives it.
                if (!widget)
                    widget = bar->widgetForAction(action);
            }
            const QRect place = widget ? QRect(widget->mapTo(&preview, QPoint()), widget->size()) : QRect();
            // A tool pushed behind an extension button is either not visible or lies outside the
            // window, so both are tested. The faults are gathered and reported together, so that
            // one failure names all the missing tools.
            if (!widget || !widget->isVisibleTo(&preview) || !preview.rect().contains(place))
                faults << QStringLiteral("\"%1\" out of sight").arg(preview.arvPreview->tool(index)->caption());
            else if (widget->isEnabled())
                shown << widget;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
        auto *more = preview.findChild<QToolBar *>(QStringLiteral("abrViewerMore"));
        QVERIFY(more);
        // The second row shows at 560 pixels and nowhere else. In the third case the window ends
        // at 1400, so the row must have gone again.
        QVERIFY2(more->isVisible() == (width == 560), qPrintable(QStringLiteral("%1 tools on the second row at %2 px").arg(more->actions().size()).arg(preview.width())));
        // Focus is given by hand to the first tool; from there each Tab must land on the next
        // entry of the list.
        shown.constFirst()->setFocus(Qt::TabFocusReason);
        for (qsizetype i = 1; i < shown.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // A tool made of several widgets may pass the focus to an inner one, such as the edit
            // field of a box, so a descendant of the expected widget counts as well.
            QVERIFY2(focused == shown.at(i) || shown.at(i)->isAncestorOf(focused),
                     qPrintable(QStringLiteral("Tab went to %1 instead of tool %2").arg(focused ? focused->objectName() : QString()).arg(i)));
        }
    }

    // A reader hears the preview's parts by name, reads the shown page's words from the page view,
    // and reaches every tool by Tab.
    // A reader reads the shown page by line: the lines across the page top to bottom, each one's
    // texts left to right, whatever their order among the page's items; a text's own line breaks
    // (as stored, with carriage returns) and texts without words give no line of their own.
    void pageReadByLine_data()
    {
        QTest::addColumn<QList<PlacedText>>("texts");
        QTest::addColumn<QStringList>("lines");
        // The items are given as Age, Household, City, with left edges 6480, 720 and 3600. Reading
        // them as stored would give the wrong sentence; by left edge they give "Household City
        // Age".
        QTest::newRow("a line's texts left to right")
            << QList<PlacedText>{{6480, 1440, QStringLiteral("Age")}, {720, 1440, QStringLiteral("Household")}, {3600, 1440, QStringLiteral("City")}}
            << QStringList{QStringLiteral("Household City Age")};
        QTest::newRow("lines top to bottom")
            << QList<PlacedText>{{720, 2880, QStringLiteral("Boston")}, {720, 720, QStringLiteral("Guest List")}, {720, 1800, QStringLiteral("Adler")}}
            << QStringList{QStringLiteral("Guest List"), QStringLiteral("Adler"), QStringLiteral("Boston")};
        // A carriage return with a line feed counts as one break, and so does a carriage return
        // alone. The blank after the lone one is dropped, so "Albany,\r NY" gives "Albany," and
        // "NY".
        QTest::newRow("a text's own line breaks")
            << QList<PlacedText>{{720, 720, QStringLiteral("12 Oak St\r\nApt 4")}, {720, 2880, QStringLiteral("Albany,\r NY")}}
            << QStringList{QStringLiteral("12 Oak St"), QStringLiteral("Apt 4"), QStringLiteral("Albany,"), QStringLiteral("NY")};
        // On the first line both texts are right-to-left, so the one at 3600 is read before the
        // one at 720. On the second line the left text is Latin, and the order stays left to
        // right.
        QTest::newRow("a line of right-to-left texts from its right")
            << QList<PlacedText>{{720, 720, QStringLiteral("\u05dc\u05d5\u05d9")}, {3600, 720, QStringLiteral("\u05e0\u05d5\u05e2\u05d4")},
                                 {720, 1440, QStringLiteral("Tel Aviv")}, {3600, 1440, QStringLiteral("\u05e9\u05dc\u05d5\u05dd")}}
            << QStringList{QStringLiteral("\u05e0\u05d5\u05e2\u05d4 \u05dc\u05d5\u05d9"), QStringLiteral("Tel Aviv \u05e9\u05dc\u05d5\u05dd")};
        // A blank text and an empty one share the first line, which then disappears altogether.
        // Two blanks inside "Noa  Levi" are read as one.
        QTest::newRow("texts without words")
            << QList<PlacedText>{{720, 720, QStringLiteral("  ")}, {720, 1800, QStringLiteral("Noa  Levi")}, {6480, 720, QString()}}
            << QStringList{QStringLiteral("Noa Levi")};
    }
    void pageReadByLine()
    {
        QFETCH(QList<PlacedText>, texts);
        QFETCH(QStringList, lines);
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakeReport report(pageOfTexts(texts), true);
        frmPreview preview;
        preview.RunReport(report);
        QAccessibleTextInterface *words = pageText(preview);
        QVERIFY(words);
        QStringList read;
        int start = -1;
        int end = -1;
        // Each step goes on from the end of the line just read. The bound on the number of lines
        // allows one more than expected, enough for the comparison below to fail, and ends the
        // loop should the interface give lines without end.
        for (int offset = 0; offset < words->characterCount() && read.size() <= lines.size(); offset = end) {
            const QString line = words->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            // Lines have to join without a gap or overlap: each starts where the one before it
            // ended. The next check, that the end moves forward, keeps the loop from standing
            // still.
            QCOMPARE(start, offset);
            QVERIFY2(end > offset, qPrintable(line));
            // A line that has another after it comes with its line feed, the last one without. The
            // feed is taken off so that both compare with the plain expected text.
            read << (line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line);
        }
        QCOMPARE(read, lines);
        // Read back from the end, line before line.
        QStringList back;
        // Starts behind the last character, where the line before must be the last line itself.
        // Each following step starts from the beginning of the line just read, and putting it in
        // front restores the page's order.
        for (int offset = words->characterCount(); offset > 0 && back.size() <= lines.size(); offset = start) {
            const QString line = words->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end);
            QVERIFY2(start < offset, qPrintable(line));
            back.prepend(line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line);
        }
        QCOMPARE(back, lines);
    }

    // Within the page's text a reader reads a word, a letter and the line after or before the
    // caret's, and moves its caret.
    void pageReadByWordAndLetter_data()
    {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("from"); // at, before or after
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("piece");
        // The page reads "Guest List\nHousehold City Age".
        QTest::newRow("the first word with its blank") << int(QAccessible::WordBoundary) << "at" << 2 << "Guest ";
        QTest::newRow("a word at its start") << int(QAccessible::WordBoundary) << "at" << 11 << "Household ";
        QTest::newRow("the last word") << int(QAccessible::WordBoundary) << "at" << 27 << "Age";
        QTest::newRow("the word after") << int(QAccessible::WordBoundary) << "after" << 12 << "City ";
        // Offset 21 is the C of "City", so the word before it is "Household " and not a part of
        // the word the caret stands in.
        QTest::newRow("the word before") << int(QAccessible::WordBoundary) << "before" << 21 << "Household ";
        QTest::newRow("a letter") << int(QAccessible::CharBoundary) << "at" << 6 << "L";
        QTest::newRow("the line after") << int(QAccessible::LineBoundary) << "after" << 3 << "Household City Age";
        QTest::newRow("the line before") << int(QAccessible::LineBoundary) << "before" << 15 << "Guest List\n";
        // 29 is the place behind the last character, where a caret may stand. It belongs to the
        // last line and does not give an empty piece.
        QTest::newRow("the last line at the end") << int(QAccessible::LineBoundary) << "at" << 29 << "Household City Age";
        // With no line in the direction asked for, the answer is empty. The reported range has to
        // be empty as well, since the test reads the text between start and end again and expects
        // the same piece.
        QTest::newRow("no line before the first") << int(QAccessible::LineBoundary) << "before" << 4 << "";
        QTest::newRow("no line after the last") << int(QAccessible::LineBoundary) << "after" << 12 << "";
    }
    void pageReadByWordAndLetter()
    {
        QFETCH(int, boundary);
        QFETCH(QString, from);
        QFETCH(int, offset);
        QFETCH(QString, piece);
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakeReport report(pageOfTexts({{720, 720, QStringLiteral("Guest List")}, {720, 1440, QStringLiteral("Household")},
                                       {3600, 1440, QStringLiteral("City")}, {6480, 1440, QStringLiteral("Age")}}),
                          true);
        frmPreview preview;
        preview.RunReport(report);
        QAccessibleTextInterface *words = pageText(preview);
        QVERIFY(words);
        // Checked first, because the offsets in the rows mean something only for this very text.
        QCOMPARE(words->text(0, words->characterCount()), QStringLiteral("Guest List\nHousehold City Age"));
        const auto kind = QAccessible::TextBoundaryType(boundary);
        int start = -1;
        int end = -1;
        const QString read = from == QLatin1String("before") ? words->textBeforeOffset(offset, kind, &start, &end)
                             : from == QLatin1String("after") ? words->textAfterOffset(offset, kind, &start, &end)
                                                              : words->textAtOffset(offset, kind, &start, &end);
        QCOMPARE(read, piece);
        // The range reported must hold exactly the piece returned. A reader uses it to move on or
        // to highlight, so a right text with wrong offsets would still mislead it.
        QCOMPARE(words->text(start, end), piece);
        // The caret stays where the reader puts it, within the text.
        QCOMPARE(words->cursorPosition(), 0);
        words->setCursorPosition(offset);
        // The minimum states the upper bound of the caret: it may stand behind the last character,
        // at 29, and no further.
        QCOMPARE(words->cursorPosition(), std::min(offset, words->characterCount()));
    }

    void previewPartsHeardAndReachedByAReader()
    {
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);
        const auto nameOf = [](QWidget *widget) {
            QAccessibleInterface *reader = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
            // A missing widget or interface gives "(none)", so the comparison fails with a
            // readable text and no null pointer is followed.
            return reader ? reader->text(QAccessible::Name) : QStringLiteral("(none)");
        };
        QCOMPARE(nameOf(preview.findChild<QWidget *>(QStringLiteral("spnPage"))), QStringLiteral("Page"));
        QCOMPARE(nameOf(preview.findChild<QWidget *>(QStringLiteral("tvwContents"))), QStringLiteral("Contents"));
        // An editable box's name is its text; its caption names it.
        QAccessibleInterface *zoom = QAccessible::queryAccessibleInterface(preview.findChild<QWidget *>(QStringLiteral("cboZoom")));
        QVERIFY(zoom);
        // Asks for the widgets that label the box. Each relation is a pair whose first part is the
        // labelling interface, and that one's name is compared.
        const auto captions = zoom->relations(QAccessible::Label);
        QVERIFY(!captions.isEmpty());
        QCOMPARE(captions.first().first->text(QAccessible::Name), QStringLiteral("Zoom"));
        auto *scroll = preview.findChild<QScrollArea *>(QStringLiteral("scrPages"));
        QVERIFY(scroll && scroll->widget());
        QCOMPARE(nameOf(scroll->widget()), QStringLiteral("Page 1 of 2"));
        QAccessibleTextInterface *words = pageText(preview);
        QVERIFY(words);
        QVERIFY2(words->text(0, words->characterCount()).contains(QStringLiteral("Guest List \u2013 December")),
                 qPrintable(words->text(0, words->characterCount())));
        // Puts the caret somewhere other than 0, so that the check after the page turn shows it
        // was really set back. An offset kept from page 1 would point into unrelated words of page
        // 2.
        words->setCursorPosition(5);
        preview.arvPreview->setCurrentPage(2);
        QCOMPARE(nameOf(scroll->widget()), QStringLiteral("Page 2 of 2"));
        // The next page's words in place of the first's, read from their start.
        QVERIFY2(words->text(0, words->characterCount()).startsWith(QStringLiteral("Feld Austin 60")),
                 qPrintable(words->text(0, words->characterCount())));
        QCOMPARE(words->cursorPosition(), 0);
        auto *toolbar = preview.findChild<QToolBar *>(QStringLiteral("abrViewer"));
        QVERIFY(toolbar);
        for (QAction *action : toolbar->actions()) {
            QWidget *button = toolbar->widgetForAction(action);
            // Only buttons of the bar's own kind are looked at: Tab must be able to reach them, so
            // their focus policy has to include it.
            if (qobject_cast<QToolButton *>(button) && action->isVisible())
                QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(action->text()));
        }
    }

    // While the preview is modal the file dialogs of its exports (every prompt) open above it, not
    // behind it above the main window.
    void dialogsOpenAboveTheModalPreview()
    {
        QWidget mainWindow;
        DialogPrompts::setParentWindow(&mainWindow);
        // Clears the parent on every way out, a failed check included. The pointer is shared by
        // all prompts and would otherwise outlive mainWindow, a local.
        const auto restore = qScopeGuard([] { DialogPrompts::setParentWindow(nullptr); });
        QCOMPARE(DialogPrompts::dialogParent(), &mainWindow);
        frmPreview preview;
        QWidget *parentWhileModal = nullptr;
        // exec() blocks until the window closes, so the parent is read from its event loop. The
        // reject() in the same call is what lets exec() return.
        QTimer::singleShot(0, &preview, [&] {
            parentWhileModal = DialogPrompts::dialogParent();
            preview.reject();
        });
        preview.exec();
        QCOMPARE(parentWhileModal, &preview);
        QCOMPARE(DialogPrompts::dialogParent(), &mainWindow);
    }

    void runsAReportNotYetRunOnceBound()
    {
        RecordingPrompts prompts;
        FakeReport report(twoPageDocument(), false);
        frmPreview preview;
        preview.RunReport(report);
        // RunReport has returned with the report bound but not run and no pages yet. The run comes
        // from the event loop, which the waiting check below turns.
        QCOMPARE(report.runs, 0);
        QCOMPARE(preview.arvPreview->pages().pageCount(), 0);
        QTRY_COMPARE(report.runs, 1);
        QCOMPARE(preview.arvPreview->pages().pageCount(), 2);
        QCOMPARE(preview.arvPreview->currentPage(), 1);
        QCOMPARE(prompts.messages.size(), 0);

        // A run that fails is tried once: the user is told the reason in one message, and the
        // viewer is left without pages. The first report put nothing in prompts, so the list
        // compared holds the second one's message alone.
        FakeReport failing(twoPageDocument(), false);
        failing.failure = QStringLiteral("no such column: Agee");
        frmPreview second;
        second.RunReport(failing);
        QTRY_COMPARE(failing.runs, 1);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("An unexpected error has occurred: no such column: Agee")});
        QCOMPARE(second.arvPreview->pages().pageCount(), 0);
    }

    void runsAnEngineReportInTheViewer()
    {
        TestDatabase db;
        addNeighbours();
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        // A report of the real engine, which reads the guests from the test database. It is run by
        // the viewer like the fake one, but here the pages come from an actual layout.
        GuestListFixture report(db.databasePath());
        frmPreview preview;
        preview.RunReport(report);
        QTRY_VERIFY(report.hasRun());
        QCOMPARE(preview.arvPreview->pages().pageCount(), 2);
        QVERIFY(preview.arvPreview->pages().pages.at(0).findText(QStringLiteral("Adler")));
        QVERIFY(preview.arvPreview->pages().pages.at(1).findText(QStringLiteral("2")));
        QCOMPARE(prompts.messages.size(), 0);
        // Page navigation.
        auto click = [&](ViewerTool::Kind kind) {
            // Finds a tool by its kind and not by its place on the bar. If there were several of a
            // kind, all of them would be triggered.
            for (int i = 0; i < preview.arvPreview->toolCount(); ++i) {
                if (preview.arvPreview->tool(i)->kind() == kind)
                    preview.arvPreview->tool(i)->action()->trigger();
            }
        };
        click(ViewerTool::Kind::NextPage);
        QCOMPARE(preview.arvPreview->currentPage(), 2);
        // Next on the last page stays there: the page is 2 before and after, with no wrap to page
        // 1.
        click(ViewerTool::Kind::NextPage);
        QCOMPARE(preview.arvPreview->currentPage(), 2);
        click(ViewerTool::Kind::FirstPage);
        QCOMPARE(preview.arvPreview->currentPage(), 1);
        // The zoom goes in steps of 25 here: from 75 up to 100, then twice down, to 75 and to 50.
        click(ViewerTool::Kind::ZoomIn);
        QCOMPARE(preview.arvPreview->zoom(), 100);
        click(ViewerTool::Kind::ZoomOut);
        click(ViewerTool::Kind::ZoomOut);
        QCOMPARE(preview.arvPreview->zoom(), 50);
    }

    // A typed export name keeps its own extension only when it is its kind's.
    void exportNamesTakeTheirKindsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("alsoTaken");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/docs/list" << "pdf" << QStringList() << "/docs/list.pdf";
        // Any ending that is not the kind's counts as part of the name, so "list.v2" becomes
        // "list.v2.pdf" and not "list.pdf". For the same reason a typed .txt stays in the name of
        // a spreadsheet.
        QTest::newRow("a dot in the name") << "/docs/list.v2" << "pdf" << QStringList() << "/docs/list.v2.pdf";
        QTest::newRow("another kind's extension") << "/docs/list.txt" << "xlsx" << QStringList() << "/docs/list.txt.xlsx";
        QTest::newRow("its own, in capitals") << "/docs/list.PDF" << "pdf" << QStringList() << "/docs/list.PDF";
        // The dot in the folder "v1.2" must not be taken for the start of an extension; the part
        // after the last slash is what decides.
        QTest::newRow("a dot in the folder") << "/docs/v1.2/list" << "rtf" << QStringList() << "/docs/v1.2/list.rtf";
        QTest::newRow("the kind's other extension") << "/docs/page.html" << "htm" << QStringList{"html"} << "/docs/page.html";
        // An empty name means that the dialog was cancelled. It has to stay empty: an added
        // extension would turn it into a file called ".pdf".
        QTest::newRow("cancelled") << "" << "pdf" << QStringList() << "";
    }
    void exportNamesTakeTheirKindsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, extension);
        QFETCH(QStringList, alsoTaken);
        QFETCH(QString, saved);
        QCOMPARE(withExtension(typed, extension, alsoTaken), saved);
    }

    void envelopeSetupReachesThePrinter_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bin");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("paper"); // width, height as the paper lies
        // Below 256 the set-up's height and width are not given: the size's own stand.
        QTest::newRow("#10 envelope, landscape") << 20 << 258 << 2 << 1000.0 << 2000.0 << QSizeF(13680, 5940);
        QTest::newRow("Letter, portrait") << 1 << 4 << 1 << 1000.0 << 2000.0 << QSizeF(12240, 15840);
        // From 256 on the stored figures count: height 10080 and width 7200 make a sheet of 7200
        // by 10080. In the landscape row, 6480 high and 9360 wide, they are taken as they stand
        // and are not turned once more.
        QTest::newRow("custom 256, portrait") << 256 << 7 << 1 << 10080.0 << 7200.0 << QSizeF(7200, 10080);
        QTest::newRow("custom 256, landscape") << 256 << 7 << 2 << 6480.0 << 9360.0 << QSizeF(9360, 6480);
    }
    void envelopeSetupReachesThePrinter()
    {
        QFETCH(int, size);
        QFETCH(int, bin);
        QFETCH(int, orientation);
        QFETCH(double, height);
        QFETCH(double, width);
        QFETCH(QSizeF, paper);
        TestDatabase db;
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakePrintDialogs dialogs;
        const int id = addEnvelopeSetup(EnvelopeSetupRow{QStringLiteral("Office Laser"), size, bin, orientation, height, width});
        // Pages laid out for the set-up's paper, as the envelope print makes them.
        const ReportDoc::Document pages = withPageSize(twoPageDocument(), paper);
        FakeReport report(pages, true);
        frmPreview preview;
        // The second argument is the id of the envelope set-up, which RunReport reads from the
        // database and puts on the printer.
        preview.RunReport(report, id);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview"));
        // Both printers are checked because both print: the tool uses the viewer's, while File >
        // Print has the report print with its own. The cast gives the two list entries one common
        // pointer type.
        for (const ReportPrinter *printer : {static_cast<const ReportPrinter *>(&preview.arvPreview->printer()), &report.printer()}) {
            QCOMPARE(printer->paperBin(), qint16(bin));
            QCOMPARE(printer->paperSize(), qint16(size));
            QCOMPARE(printer->orientation(), orientation);
            QCOMPARE(QSizeF(printer->paperWidth(), printer->paperHeight()), paper);
        }
        // The print tool prints with the viewer's printer through the print dialog.
        preview.arvPreview->tool(2)->action()->trigger();
        QVERIFY(!preview.arvPreview->useSourcePrinter());
        QCOMPARE(dialogs.shown.size(), 1);
        const FakePrintDialogs::Shown &shown = dialogs.shown.first();
        QCOMPARE(shown.settings.paperBin(), qint16(bin));
        QCOMPARE(shown.settings.paperSize(), qint16(size));
        QCOMPARE(shown.pageCount, 2);
        QCOMPARE(shown.layout.orientation(), orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The dialog's layout is in points and the paper in twips, 20 to the point. The envelope's
        // 13680 by 5940 thus gives 684 by 297; the tolerance of one point allows for rounding.
        const QSizeF points = shown.layout.fullRect(QPageLayout::Point).size();
        QVERIFY2(qAbs(points.width() - paper.width() / 20) < 1 && qAbs(points.height() - paper.height() / 20) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(points.width()).arg(points.height())));
        QCOMPARE(prompts.texts(), QStringList()); // the dialog was cancelled: nothing said
    }

    void aPrinterNoLongerThereIsClearedFromTheSetup()
    {
        TestDatabase db;
        const FakePrinterBackend before = testPrinters(true);
        FakeReport report(twoPageDocument(), true);
        {
            // Held in a block of its own, so that this printer list is given up before the later
            // one is installed. The report is prepared while the envelope printer exists and
            // previewed when it no longer does.
            UsePrinters use(before);
            ReportPrinter printer(before);
            printer.setDeviceName(QStringLiteral("Envelope Printer")); // as the label engine gives it
            report.setPrinter(printer);
        }
        const int id = addEnvelopeSetup(EnvelopeSetupRow{QStringLiteral("Envelope Printer"), 20, 258, 2, 5940, 13680});
        const FakePrinterBackend after = testPrinters(false); // the envelope printer has gone
        UsePrinters use(after);
        RecordingPrompts prompts;
        frmPreview preview;
        preview.RunReport(report, id);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("The printer \"Envelope Printer\" is not available.  \"Office Laser\" is used instead.")});
        QCOMPARE(prompts.messages.first().icon, Prompts::Icon::None);
        // The name is cleared in the database and not just passed over in this window, so the next
        // preview with this set-up does not meet the missing printer again.
        QCOMPARE(printerNameOf(id), QString());
        // The setting is tried again on the default printer, and the rest follow.
        const ReportPrinter &printer = preview.arvPreview->printer();
        QCOMPARE(printer.deviceName(), QStringLiteral("Office Laser"));
        // Bin 258, size 20 and landscape are the set-up's values and not the default printer's
        // own: after the change of printer the rest of the set-up still has to be applied.
        QCOMPARE(printer.paperBin(), qint16(258));
        QCOMPARE(printer.paperSize(), qint16(20));
        QCOMPARE(printer.orientation(), 2);
        QCOMPARE(report.printer().deviceName(), QStringLiteral("Office Laser"));
        QCOMPARE(preview.arvPreview->reportSource(), &report);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview"));
    }

    void aSecondPrinterFailureIsNotRetried()
    {
        TestDatabase db;
        const FakePrinterBackend before = testPrinters(true);
        FakeReport report(twoPageDocument(), true);
        {
            UsePrinters use(before);
            ReportPrinter printer(before);
            printer.setDeviceName(QStringLiteral("Envelope Printer"));
            report.setPrinter(printer);
        }
        const int id = addEnvelopeSetup(EnvelopeSetupRow{QStringLiteral("Envelope Printer"), 20, 258, 2, 5940, 13680});
        const GhostDefaultBackend ghost;
        // First "Envelope Printer" is missing; then the default, "Ghost", fails too. The second
        // failure ends the attempt, since trying the default again could only fail in the same
        // way.
        UsePrinters use(ghost);
        RecordingPrompts prompts;
        frmPreview preview;
        preview.RunReport(report, id);
        // The first message leaves out the sentence about a printer used instead, because none
        // could be. The second reports the failure of the default with its number.
        QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("The printer \"Envelope Printer\" is not available."),
                                               QStringLiteral("An unexpected error has occurred:\n5707: The printer "
                                                              "\"Ghost\" is not available.")}));
        QCOMPARE(prompts.messages.last().icon, Prompts::Icon::Warning);
        QCOMPARE(printerNameOf(id), QString());
        // After the second failure nothing stays bound and the window keeps the title it had
        // before. The stored name has been cleared all the same, as the check above shows.
        QCOMPARE(preview.arvPreview->reportSource(), nullptr);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Report Preview"));
    }

    void aSetupThatIsNotThereLeavesTheWindowEmpty()
    {
        TestDatabase db;
        RecordingPrompts prompts;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        // An id for which this test adds no set-up. The look-up fails before the report is bound,
        // so neither the source nor the title changes.
        preview.RunReport(report, 4711);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("An unexpected error has occurred:\n3021: No current record.")});
        QCOMPARE(prompts.messages.first().icon, Prompts::Icon::Warning);
        QCOMPARE(preview.arvPreview->reportSource(), nullptr);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Report Preview"));
        // The caller still shows it: it loads then, with its tools.
        preview.show();
        QCOMPARE(cancelTool(preview)->caption(), QStringLiteral("Cancel"));
        // Cancel on a window without a report does nothing.
        cancelTool(preview)->action()->trigger();
        QVERIFY(preview.isVisible());
        QCOMPARE(prompts.messages.size(), 1);
    }

    void theCancelTool_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("cancels");
        // An id of -1 leaves the tool's own id alone. To cancel, a tool needs both the exact
        // caption and an id other than 0; the other two rows each break one of these conditions.
        QTest::newRow("the window's Cancel tool") << "Cancel" << -1 << true;
        QTest::newRow("a Cancel tool with id 0") << "Cancel" << 0 << false;
        QTest::newRow("another letter case") << "cancel" << -1 << false;
    }
    void theCancelTool()
    {
        QFETCH(QString, caption);
        QFETCH(int, id);
        QFETCH(bool, cancels);
        RecordingPrompts prompts;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);
        preview.show();
        // Another caption gets a tool of its own. It is taken from addTool directly, because
        // cancelTool counts on the window's tool being the last one.
        ViewerTool *tool = caption == QLatin1String("Cancel") ? cancelTool(preview) : preview.arvPreview->addTool(caption);
        if (id >= 0)
            tool->setId(qint16(id));
        tool->action()->trigger();
        if (cancels) {
            // Cancelling stops the report once, tells the user, hides the window and lets go of
            // the report. The other branch checks that none of this happened.
            QCOMPARE(report.stops, 1);
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Report Canceled")});
            QCOMPARE(prompts.messages.first().icon, Prompts::Icon::Information);
            QVERIFY(!preview.isVisible());
            QCOMPARE(preview.arvPreview->reportSource(), nullptr);
        } else {
            QCOMPARE(report.stops, 0);
            QCOMPARE(prompts.messages.size(), 0);
            QVERIFY(preview.isVisible());
            QCOMPARE(preview.arvPreview->reportSource(), &report);
        }
    }

    void pagesAppearWhileTheReportRuns()
    {
        RecordingPrompts prompts;
        FakePrintDialogs dialogs;
        LongListFixture report;
        frmPreview preview;
        preview.RunReport(report);
        preview.show();
        struct Seen
        {
            int pages;
            int current;
            bool drawn;
            bool running;
            bool printable; // File > Print, the exports and the print tool
        };
        QList<Seen> seen;
        // Runs inside the layout, at the start of each page. The state is noted first and acted on
        // afterwards, so what is done at page 4 shows in the entry for page 5 at the earliest.
        report.onPageStart = [&](int page) {
            ReportViewer &viewer = *preview.arvPreview;
            const bool printable = preview.miFPrint->isEnabled() || preview.miFPDFExport->isEnabled()
                                   || preview.miFTextExport->isEnabled() || viewer.tool(2)->isEnabled();
            seen.append({viewer.pages().pageCount(), viewer.currentPage(), !viewer.pageImage().isNull(),
                         viewer.isRunning(), printable});
            if (page == 4) {
                // What the user may do meanwhile: turn pages; printing and a second run do nothing.
                viewer.setCurrentPage(2);
                viewer.printReport(true);
                // The viewer refuses a second run while one is under way. A failure here leaves
                // only this callback, but it is recorded against the test all the same.
                QVERIFY(!viewer.runReport());
                preview.miFPrint->trigger();
            }
        };
        QTRY_VERIFY(report.hasRun() && !preview.arvPreview->isRunning());
        QCOMPARE(seen.size(), LongListFixture::fullPages);
        for (int page = 1; page <= LongListFixture::fullPages; ++page) {
            const Seen &then = seen.at(page - 1);
            QCOMPARE(then.pages, page - 1); // every page finished so far
            // No page is current when page 1 starts. Page 1 is current at the starts of pages 2 to
            // 4, and page 2 from page 5 on, because the choice was made after the entry for page 4
            // had been noted.
            QCOMPARE(then.current, page == 1 ? 0 : page <= 4 ? 1 : 2);
            QCOMPARE(then.drawn, page > 1);
            QVERIFY(then.running);
            QVERIFY(!then.printable);
        }
        // Neither the printReport call nor the menu action made at page 4 opened a print dialog,
        // and none was kept back to open after the run.
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(prompts.messages.size(), 0);
        // A wait cursor set for the run has to be taken off again, as it would otherwise cover the
        // whole application.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // Once run: every page, with the page count the run knew only at its end, on the page chosen.
        const ReportDoc::Document &pages = preview.arvPreview->pages();
        QCOMPARE(pages.pageCount(), LongListFixture::fullPages);
        QVERIFY(pages.pages.first().findText(QString::number(LongListFixture::fullPages)));
        QVERIFY(pages.pages.last().findText(QStringLiteral("End of list")));
        QCOMPARE(preview.arvPreview->currentPage(), 2);
        QVERIFY(preview.miFPrint->isEnabled() && preview.miFPDFExport->isEnabled());
        QVERIFY(preview.arvPreview->tool(2)->isEnabled());
        QVERIFY(preview.isVisible());
    }

    void closingTheWindowWhileTheReportRuns_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the Cancel tool") << "cancel" << QStringList{QStringLiteral("Report Canceled")};
        QTest::newRow("File, Exit") << "exit" << QStringList{};
        QTest::newRow("the close box") << "close" << QStringList{};
        QTest::newRow("the window destroyed") << "delete" << QStringList{};
    }
    void closingTheWindowWhileTheReportRuns()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, messages);
        RecordingPrompts prompts;
        LongListFixture report;
        // On the heap, because one row deletes the window in the middle of its run. The guarded
        // pointer becomes null then, so the clean-up deletes nothing; in the other rows it deletes
        // the window.
        auto *preview = new frmPreview;
        const QPointer<frmPreview> alive(preview);
        const auto cleanup = qScopeGuard([&] { delete alive.data(); });
        // Declared after the clean-up guard and so destroyed before it runs. Calls still queued on
        // this object are dropped with it and cannot reach a window that is being deleted.
        QObject calls; // what it posts goes with it, not into the next case
        preview->RunReport(report);
        // The click waits in the event queue from the start of page 3; the viewer takes it once
        // that page is finished. The report then ends with the page it was laying out.
        report.onPageStart = [&](int page) {
            if (page != 3)
                return;
            // Queued, like a real click that arrives during a run. Called directly, it would close
            // or delete the window from inside the report's own layout step.
            QMetaObject::invokeMethod(
                &calls,
                [&] {
                    if (how == QLatin1String("cancel"))
                        cancelTool(*preview)->action()->trigger();
                    else if (how == QLatin1String("exit"))
                        preview->miFExit->trigger();
                    else if (how == QLatin1String("close"))
                        preview->close();
                    else
                        delete preview;
                },
                Qt::QueuedConnection);
        };
        // Should the window stay open, it is closed once the run has returned.
        bool stayedOpen = false;
        // This call is queued later than the closing one, so it finds the window already hidden if
        // closing worked. If not, it closes it, since exec() would not return, and leaves a mark
        // for the check below.
        report.onEnd = [&] {
            QMetaObject::invokeMethod(
                &calls,
                [&] {
                    if (alive && alive->isVisible()) {
                        stayedOpen = true;
                        alive->reject();
                    }
                },
                Qt::QueuedConnection);
        };
        // Each way of closing gives Rejected. The row that deletes the window gives it too,
        // because QDialog watches for its own destruction while it runs and returns that value.
        QCOMPARE(preview->exec(), int(QDialog::Rejected));
        QVERIFY(!stayedOpen);
        QCOMPARE(alive.isNull(), how == QLatin1String("delete"));
        QCOMPARE(prompts.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(prompts.messages.first().icon, Prompts::Icon::Information);
            // The message has to come after the wait cursor is gone; the user would otherwise have
            // to answer it under a busy cursor.
            QVERIFY(!prompts.messages.first().busyCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(report.hasRun());
        // The click is queued at the start of page 3 and taken when that page is done. Page 4 is
        // by then being laid out and is finished as the last, so there are 4 pages of 8 and no
        // closing line.
        QCOMPARE(report.document().pageCount(), 4);
        QVERIFY(!showsText(report.document(), QStringLiteral("End of list")));
        if (alive) {
            QCOMPARE(alive->arvPreview->reportSource(), nullptr);
            QVERIFY(!alive->arvPreview->isRunning());
        }
    }

    void printOrExportThatStartsTheRunThenCancelled_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("File, Print") << "print";
        QTest::newRow("the print tool") << "tool";
        QTest::newRow("PDF export") << "pdf";
    }
    // Chosen before the viewer ran the report, they run it first; a Cancel during that run leaves
    // nothing printed and no file.
    void printOrExportThatStartsTheRunThenCancelled()
    {
        QFETCH(QString, what);
        RecordingPrompts prompts;
        FakePrintDialogs dialogs;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        // The answer the file dialog would give. The name is valid and its folder exists, so a
        // missing file at the end is due to the cancelled run.
        prompts.files = QStringList{pdf};
        LongListFixture report;
        frmPreview preview;
        QObject calls;
        preview.RunReport(report);
        preview.show();
        // The cancelling click is queued on page 3, as in the test above. It is taken during the
        // run which the print or export starts inside its own trigger() call.
        report.onPageStart = [&](int page) {
            if (page == 3)
                QMetaObject::invokeMethod(
                    &calls, [&] { cancelTool(preview)->action()->trigger(); }, Qt::QueuedConnection);
        };
        // The trigger comes before the event loop has had a chance to run the report, so the print
        // or export has to run it itself. The run and its cancellation are over when trigger()
        // returns, and the checks need no waiting.
        if (what == QLatin1String("print"))
            preview.miFPrint->trigger();
        else if (what == QLatin1String("tool"))
            preview.arvPreview->tool(2)->action()->trigger();
        else
            preview.miFPDFExport->trigger();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Report Canceled")});
        QVERIFY(!preview.isVisible());
        // Four pages exist after the cancelled run. Print and export must look at whether the run
        // was completed, not just at whether there are pages.
        QCOMPARE(report.document().pageCount(), 4);
        QCOMPARE(dialogs.shown.size(), 0);
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void anotherReportBoundWhileOneRuns()
    {
        RecordingPrompts prompts;
        LongListFixture first;
        FakeReport second(twoPageDocument(), false);
        frmPreview preview;
        preview.RunReport(first);
        // The new report is bound straight from the layout step, not from a queued call. That is
        // why the first report ends with page 3 here, where a queued Cancel lets it reach page 4.
        first.onPageStart = [&](int page) {
            if (page == 3)
                preview.arvPreview->setReportSource(&second);
        };
        // The second report waits its turn: it is run once, from the event loop, after the first
        // has stopped. The viewer then has to hold its two pages and none of the first report's.
        QTRY_COMPARE(second.runs, 1);
        QCOMPARE(first.document().pageCount(), 3); // stopped at once, at the page it was laying out
        QCOMPARE(preview.arvPreview->reportSource(), &second);
        QCOMPARE(preview.arvPreview->pages().pageCount(), 2);
        QVERIFY(preview.arvPreview->pages().pages.first().findText(QStringLiteral("Adler & Sons {Ltd}")));
        QCOMPARE(prompts.messages.size(), 0);
    }

    // With no printer installed, printing writes the file offered; its text reads as the names
    // written, as a PDF saved from the preview does (not the Kangxi radicals "⼤⼭" for "大山").
    void printedFileHoldsTheNamesWritten()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        const FakePrinterBackend noPrinter;
        UsePrinters use(noPrinter);
        RecordingPrompts prompts;
        FakePrintDialogs dialogs;
        QTemporaryDir dir;
        // A text with characters that fonts may share with look-alike code points. It is added by
        // hand to a copy of a finished page, so its lines have to be filled in as well.
        ReportDoc::TextItem name;
        name.rect = QRectF(720, 4000, 6000, 300);
        name.text = QStringLiteral("大山 花子");
        name.lines = QStringList{name.text};
        ReportDoc::Page page = twoPageDocument().pages.first();
        page.items.append(name);
        ReportDoc::Document pages;
        pages.title = QStringLiteral("Guest List");
        pages.pages.append(page);
        FakeReport report(pages, true);
        frmPreview preview;
        preview.RunReport(report);
        dialogs.accept = true;
        dialogs.outputFile = dir.filePath(QStringLiteral("printed.pdf"));
        preview.miFPrint->trigger();
        QVERIFY(QFileInfo::exists(dialogs.outputFile));
        const QString text = pdfText(dialogs.outputFile);
        // The file is judged by the text that can be read out of it and not by its look, since the
        // look-alike characters would be drawn the same.
        QVERIFY2(text.contains(name.text), qPrintable(text));
    }

    void printingAndItsFailures()
    {
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakePrintDialogs dialogs;
        QTemporaryDir dir;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);

        // File > Print: the report prints itself, with its printer.
        dialogs.accept = true;
        dialogs.outputFile = dir.filePath(QStringLiteral("printed.pdf"));
        preview.miFPrint->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
        // The report was given no printer here, yet the dialog starts with the default one of the
        // fake backend.
        QCOMPARE(dialogs.shown.first().settings.deviceName(), QStringLiteral("Office Laser"));
        QVERIFY(QFileInfo::exists(dialogs.outputFile));
        KELVORA_NEEDS_TOOL("pdftotext");
        const QString text = pdfText(dialogs.outputFile);
        // pdftotext ends each page with a form feed, so the number of parts is the number of
        // pages: two for the two-page document.
        QCOMPARE(text.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 2);
        QVERIFY(text.contains(QStringLiteral("Adler & Sons {Ltd}")));

        // The print tool: a printer that fails says so and the window stays.
        dialogs.outputFile = dir.filePath(QStringLiteral("no such folder/printed.pdf"));
        // Has to be announced before the print. Qt Test also fails the test if the warning does
        // not come, so this line checks that the failure really took place.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        preview.arvPreview->tool(2)->action()->trigger();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral(
                                      "An error has occurred while printing.  Make sure that the printer is on-line.")});
        QCOMPARE(prompts.messages.first().icon, Prompts::Icon::Warning);
        QCOMPARE(preview.arvPreview->reportSource(), &report);
    }

    void pagesOfOtherPaperPrintOnTheirOwn()
    {
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        FakePrintDialogs dialogs;
        // A report laid out across Letter paper.
        const ReportDoc::Document pages = withPageSize(twoPageDocument(), QSizeF(15840, 12240));
        FakeReport report(pages, true);
        frmPreview preview;
        preview.RunReport(report);
        // The printer stands on portrait while the pages lie across. The job must follow the
        // pages, and the layout checked below comes out as landscape.
        QCOMPARE(preview.arvPreview->printer().orientation(), 1);
        preview.miFPrint->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
        const QPageLayout &layout = dialogs.shown.first().layout;
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        // The size is still plain Letter: 15840 by 12240 twips is recognised as Letter turned on
        // its side and not as a custom paper.
        QCOMPARE(layout.pageSize().id(), QPageSize::Letter);
    }

    // A report lays out on the paper the user has: with no printer the usual paper of the user's
    // locale, with a printer its own paper, and a paper the print dialog ends with lays it out again.
    void reportsLayOutOnTheUsersPaper_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withPrinter"); // Office Laser, on Letter
        QTest::addColumn<int>("dialogPaper");  // the QPageSize the dialog ends with; -1 the printer's
        QTest::addColumn<QSizeF>("points");    // every page as printed
        // A4 and Letter in whole points. The sizes read from the file may differ from these by
        // less than one point.
        const QSizeF a4(595, 842);
        const QSizeF letter(612, 792);
        const int none = -1;
        QTest::newRow("ru_RU, no printer") << "ru_RU" << false << none << a4;
        QTest::newRow("he_IL, no printer") << "he_IL" << false << none << a4;
        QTest::newRow("de_DE, no printer") << "de_DE" << false << none << a4;
        QTest::newRow("en_US, no printer") << "en_US" << false << none << letter;
        QTest::newRow("en_CA, no printer") << "en_CA" << false << none << letter;
        QTest::newRow("ru_RU, the printer's Letter") << "ru_RU" << true << none << letter;
        QTest::newRow("en_US, A4 picked") << "en_US" << true << int(QPageSize::A4) << a4;
        QTest::newRow("he_IL, no printer, Letter picked") << "he_IL" << false << int(QPageSize::Letter) << letter;
    }

    void reportsLayOutOnTheUsersPaper()
    {
        QFETCH(QString, locale);
        QFETCH(bool, withPrinter);
        QFETCH(int, dialogPaper);
        QFETCH(QSizeF, points);
        QLocale::setDefault(QLocale(locale));
        // Puts back the locale that initTestCase set, also when a check fails. Without it the
        // following tests would run under the locale of the last row.
        const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        TestDatabase db;
        addNeighbours();
        const FakePrinterBackend printers = withPrinter ? testPrinters() : FakePrinterBackend();
        UsePrinters use(printers);
        RecordingPrompts prompts;
        FakePrintDialogs dialogs;
        QTemporaryDir dir;
        Report factory;
        // A report of the library and not a fake, because a fake has fixed pages and could not
        // show a new layout for another paper.
        const std::unique_ptr<IReportObject> report = factory.GetNewReport(QStringLiteral("Family And Friends"));
        QVERIFY(report->setProperty(QStringLiteral("ConnectionString"), db.databasePath()));
        QVERIFY(report->setProperty(QStringLiteral("ReportName"), QStringLiteral("Family and Friends")));
        frmPreview preview;
        preview.RunReport(*report);
        QTRY_VERIFY(report->hasRun());
        QVERIFY(preview.arvPreview->pages().pageCount() > 1);

        dialogs.accept = true;
        dialogs.outputFile = dir.filePath(QStringLiteral("printed.pdf"));
        // Without a paper in the row, the fake dialog is left to end with the one it was given. A
        // paper set here plays the user's choice, for which the report has to be laid out again
        // before it is printed.
        if (dialogPaper >= 0)
            dialogs.paper = QPageLayout(QPageSize(QPageSize::PageSizeId(dialogPaper)), QPageLayout::Portrait, QMarginsF());
        preview.miFPrint->trigger();
        QCOMPARE(prompts.messages.size(), 0);
        const QList<QSizeF> sizes = pdfPageSizes(dialogs.outputFile);
        QVERIFY(sizes.size() > 1);
        for (const QSizeF &size : sizes) {
            QVERIFY2(std::abs(size.width() - points.width()) < 1 && std::abs(size.height() - points.height()) < 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        // The title centres on the paper and the footer's page count ends as far from the right
        // edge as on Letter.
        const QList<PdfWord> words = pdfWords(dialogs.outputFile);
        // With no words to go by, the page sizes checked above are the whole test.
        if (words.isEmpty())
            return;
        // Starting values which the first matching word replaces: the left edge is narrowed down
        // from a very large number and the right edge is widened from 0.
        double titleLeft = 1e9;
        double titleRight = 0;
        double rightmost = 0;
        for (const PdfWord &word : words) {
            // Restricted to the top 60 points of a page, so that an "and" or a family name further
            // down does not widen the title.
            if (inPoints(word.box).top() < 60 && QStringList{QStringLiteral("Family"), QStringLiteral("and"), QStringLiteral("Friends")}.contains(word.text)) {
                titleLeft = std::min(titleLeft, inPoints(word.box).left());
                titleRight = std::max(titleRight, inPoints(word.box).right());
            }
            rightmost = std::max(rightmost, inPoints(word.box).right());
        }
        // Half the width is 297.5 points on A4 and 306 on Letter. They are 8.5 apart, so a
        // tolerance of 3 still catches a title centred for the other paper.
        QVERIFY2(std::abs((titleLeft + titleRight) / 2 - points.width() / 2) < 3,
                 qPrintable(QStringLiteral("title from %1 to %2").arg(titleLeft).arg(titleRight)));
        // Leaves at least 30 points free at the right: the last word has to end before 565 on A4
        // and before 582 on Letter. A layout for Letter printed on A4 would come too near the edge
        // or run over it.
        QVERIFY2(rightmost < points.width() - 30, qPrintable(QString::number(rightmost)));
    }

    // Without a printer the print dialog offers a PDF file under the report's own name, made fit for
    // a file name; the job keeps the report's document name.
    void aPrintToFileIsOfferedUnderTheReportsName_data()
    {
        QTest::addColumn<QString>("reportName"); // a report of the library, else pages titled title
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("jobName");
        QTest::addColumn<QString>("offered");
        // The two names differ here: the offered file takes the ReportName property, "Guest List",
        // while the print job goes by the document's name, "Gift Report".
        QTest::newRow("guest list") << "Guest List - with notes" << "Guest List" << "Gift Report" << "Guest List.pdf";
        QTest::newRow("family and friends") << "Family And Friends" << "Family and Friends" << "Family and Friends"
                                            << "Family and Friends.pdf";
        // The blank in front and the colon are left out of the file name, while the Cyrillic
        // letters stay. The job keeps the title unchanged, blank and colon included.
        QTest::newRow("calendar") << "" << QStringLiteral(" Calendar of Events: декабрь 2026")
                                  << QStringLiteral(" Calendar of Events: декабрь 2026")
                                  << QStringLiteral("Calendar of Events декабрь 2026.pdf");
        // The slash becomes a hyphen; the angle brackets and the question mark are dropped, and so
        // is the final dot, which would otherwise stand directly before ".pdf".
        QTest::newRow("slashes and a final dot") << "" << "Table 1/2 <draft>?." << "Table 1/2 <draft>?." << "Table 1-2 draft.pdf";
        // A character left out between two words leaves them apart.
        QTest::newRow("words kept apart") << "" << "Thank You: Noa/Levi Family?" << "Thank You: Noa/Levi Family?"
                                          << "Thank You Noa-Levi Family.pdf";
        QTest::newRow("a line break between words") << "" << "Thank\nYou\tNotes" << "Thank\nYou\tNotes" << "Thank You Notes.pdf";
    }

    void aPrintToFileIsOfferedUnderTheReportsName()
    {
        QFETCH(QString, reportName);
        QFETCH(QString, title);
        QFETCH(QString, jobName);
        QFETCH(QString, offered);
        TestDatabase db;
        addNeighbours();
        const FakePrinterBackend noPrinter;
        UsePrinters use(noPrinter);
        FakePrintDialogs dialogs;
        std::unique_ptr<IReportObject> report;
        // An empty report name chooses a fake with two finished pages, of which just the title
        // changes. This lets a row try a title that no library report has.
        if (reportName.isEmpty()) {
            ReportDoc::Document pages = twoPageDocument();
            pages.title = title;
            report = std::make_unique<FakeReport>(pages, true);
        } else {
            report = Report().GetNewReport(reportName);
            QVERIFY(report->setProperty(QStringLiteral("ConnectionString"), db.databasePath()));
            QVERIFY(report->setProperty(QStringLiteral("ReportName"), title));
        }
        frmPreview preview;
        preview.RunReport(*report);
        QTRY_VERIFY(report->hasRun());
        // The fake dialog is not told to accept, so nothing is written. What counts is the job
        // name and the file name the dialog was opened with.
        preview.miFPrint->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().jobName, jobName);
        QCOMPARE(dialogs.shown.first().fileOffered, offered);
    }

    // Pages of their own size (an envelope, a label sheet) go out on it whatever paper was picked
    // in the print dialog, and the user hears that they do.
    void pagesKeepTheirOwnSizeAfterTheDialog_data()
    {
        QTest::addColumn<QSizeF>("pages");     // twips as laid out
        QTest::addColumn<int>("printerPaper"); // the report printer's size number
        QTest::addColumn<int>("dialogPaper");  // the QPageSize the dialog ends with
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<bool>("remakes"); // laid out again for the dialog's paper, it keeps its size
        QTest::addColumn<QString>("paper"); // as the message names it
        QTest::newRow("#10 envelope, A4 picked")
            << QSizeF(13680, 5940) << 1 << int(QPageSize::A4) << QSizeF(684, 297) << false << "Envelope US 10";
        // 12472 by 6236 twips are 623.6 by 311.8 points, within one point of the 624 by 312
        // expected.
        QTest::newRow("DL envelope, A4 picked")
            << QSizeF(12472, 6236) << 1 << int(QPageSize::A4) << QSizeF(624, 312) << false << "Envelope DL";
        QTest::newRow("A4 sheet, Letter picked") << QSizeF(11906, 16838) << 9 << int(QPageSize::Letter) << QSizeF(595, 842) << false << "A4";
        // The same sheet and papers as in the row above, but with a report that agrees to be laid
        // out again. Its pages come back in their own size, and the user has to be told just the
        // same.
        QTest::newRow("A4 sheet on an A4 printer, laid out again for Letter")
            << QSizeF(11906, 16838) << 9 << int(QPageSize::Letter) << QSizeF(595, 842) << true << "A4";
    }

    void pagesKeepTheirOwnSizeAfterTheDialog()
    {
        QFETCH(QSizeF, pages);
        QFETCH(int, printerPaper);
        QFETCH(int, dialogPaper);
        QFETCH(QSizeF, points);
        QFETCH(bool, remakes);
        QFETCH(QString, paper);
        const FakePrinterBackend printers = testPrinters();
        UsePrinters use(printers);
        FakePrintDialogs dialogs;
        RecordingPrompts prompts;
        QTemporaryDir dir;
        FakeReport report(withPageSize(twoPageDocument(), pages), true);
        report.remakes = remakes;
        ReportPrinter printer;
        printer.setPaperSize(printerPaper);
        // The printer's paper is set on the report before it is bound, so the preview starts from
        // it and not from the default printer's.
        report.setPrinter(printer);
        frmPreview preview;
        preview.RunReport(report);
        dialogs.accept = true;
        dialogs.outputFile = dir.filePath(QStringLiteral("printed.pdf"));
        dialogs.paper = QPageLayout(QPageSize(QPageSize::PageSizeId(dialogPaper)), QPageLayout::Portrait, QMarginsF());
        preview.miFPrint->trigger();
        const QList<QSizeF> sizes = pdfPageSizes(dialogs.outputFile);
        // Checked before the sizes, because a loop over an empty list would pass without having
        // looked at a page.
        QCOMPARE(sizes.size(), 2);
        for (const QSizeF &size : sizes) {
            QVERIFY2(std::abs(size.width() - points.width()) < 1 && std::abs(size.height() - points.height()) < 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        // Exactly one message for the whole job, not one for each page. It names the paper of the
        // pages, not the one that was picked.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("These pages are made for their own paper (%1) and print on it, "
                                                             "not on the paper chosen.").arg(paper)});
        QCOMPARE(prompts.messages.first().icon, Prompts::Icon::Information);
    }

    // Through the platform's own print dialog, its Print button clicked, to a real print queue:
    // pages of their own size go out on it whatever the queue's paper, and a report is laid out
    // for the queue's or the paper picked. The queue writes the PDF it gets to a file, measured
    // with the job's media. A queue that refuses the job has the user told why; a paused one keeps
    // it, and the user hears that it waits.
    void printsThroughARealQueue_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QSizeF>("pages");     // twips as laid out; empty: the Family and Friends report
        QTest::addColumn<int>("envelopeSize"); // the envelope set-up's paper; 0 none
        QTest::addColumn<bool>("toolBar");     // printed by the tool bar's Print, else by File > Print
        QTest::addColumn<QString>("pick");     // the paper picked in the dialog's properties
        QTest::addColumn<QSizeF>("points");    // every page as spooled; empty: none spooled
        QTest::addColumn<QString>("media");    // the job's media, as the queue names it
        QTest::addColumn<QString>("told");     // the message shown
        QTest::addColumn<QString>("locale");   // the user's; empty: en_US
        QTest::addColumn<QString>("shown");    // the paper the dialog's properties show; empty: not looked at
        const QString printing = QStringLiteral("An error has occurred while printing.  Make sure that the printer is on-line.\n\n"
                                                "The printer \"KelvoraRefusing\" does not accept jobs: Closed for maintenance");
        // The pages are as large as the envelope, 13680 / 20 = 684 by 5940 / 20 = 297 points. The
        // queue's A4 must affect neither the pages nor the media sent with the job.
        QTest::newRow("#10 envelope, the queue on A4")
            << "KelvoraA4" << QSizeF(13680, 5940) << 20 << false << "" << QSizeF(684, 297) << "Env10" << "" << "" << "";
        QTest::newRow("L7160 label sheet, the queue on Letter")
            << "KelvoraLetter" << QSizeF(11906, 16838) << 0 << false << "" << QSizeF(595, 842) << "A4" << "" << "" << "A4";
        // The pages go out on A4 although US Letter was picked, and the user is told. The row
        // above, with nothing picked, prints the same sheet without a message.
        QTest::newRow("L7160 label sheet, US Letter picked")
            << "KelvoraLetter" << QSizeF(11906, 16838) << 0 << false << "US Letter" << QSizeF(595, 842) << "A4"
            << "These pages are made for their own paper (A4) and print on it, not on the paper chosen." << "" << "A4";
        // A report has no use for envelope paper: on the envelope queue it is laid out for the
        // usual paper of the user's locale, Letter for en_US and A4 for he_IL in the next row.
        QTest::newRow("a report on the #10 envelope queue, en_US")
            << "KelvoraEnvelope" << QSizeF() << 0 << false << "" << QSizeF(612, 792) << "Letter" << "" << "" << "US Letter";
        QTest::newRow("a report on the #10 envelope queue, he_IL")
            << "KelvoraEnvelope" << QSizeF() << 0 << false << "" << QSizeF(595, 842) << "A4" << "" << "he_IL" << "A4";
        QTest::newRow("a report on the A4 queue")
            << "KelvoraA4" << QSizeF() << 0 << false << "" << QSizeF(595, 842) << "A4" << "" << "" << "";
        QTest::newRow("the tool bar's Print, A4 picked on the Letter queue")
            << "KelvoraLetter" << QSizeF() << 0 << true << "A4" << QSizeF(595, 842) << "A4" << "" << "" << "";
        // No pages and no media are expected, only the message. The rows that follow show that the
        // tool bar and finished sheets lead to the same one.
        QTest::newRow("a report on a queue refusing jobs")
            << "KelvoraRefusing" << QSizeF() << 0 << false << "" << QSizeF() << "" << printing << "" << "";
        QTest::newRow("a report by the tool bar on a queue refusing jobs")
            << "KelvoraRefusing" << QSizeF() << 0 << true << "" << QSizeF() << "" << printing << "" << "";
        QTest::newRow("sheets on a queue refusing jobs")
            << "KelvoraRefusing" << QSizeF(12240, 15840) << 0 << false << "" << QSizeF() << "" << printing << "" << "";
        QTest::newRow("a report on a paused queue")
            << "KelvoraPaused" << QSizeF() << 0 << false << "" << QSizeF() << ""
            << "The printer \"KelvoraPaused\" is paused: the job waits in its queue until the printer is resumed." << "" << "";
    }

    void printsThroughARealQueue()
    {
        QFETCH(QString, queue);
        QFETCH(QSizeF, pages);
        QFETCH(int, envelopeSize);
        QFETCH(bool, toolBar);
        QFETCH(QString, pick);
        QFETCH(QSizeF, points);
        QFETCH(QString, media);
        QFETCH(QString, told);
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        const PrivatePrintServer &server = printServer();
        if (!server.problem().isEmpty())
            KELVORA_MISSING(QStringLiteral("No print server of the test's own: ") + server.problem());
        // Each row starts from this default. The check shows at once if an earlier row did not put
        // it back, before the results of this one are affected.
        QCOMPARE(PrinterBackend::current().defaultPrinterName(), QStringLiteral("KelvoraA4"));
        TestDatabase db;
        RecordingPrompts prompts;
        // A report goes to the default printer: the queue is made the default for the row.
        const QLocale localeBefore;
        // Restores both settings on each way out, including the early returns below. The server's
        // default queue outlasts the row, as does the process-wide locale.
        const auto restore = qScopeGuard([&server, &localeBefore] {
            server.setDefaultQueue(QStringLiteral("KelvoraA4"));
            QLocale::setDefault(localeBefore);
        });
        if (!locale.isEmpty())
            QLocale::setDefault(QLocale(locale));
        // A default-constructed size counts as empty and marks the rows for the library report.
        // That report gets no printer name of its own, so its queue has to be the default before
        // the report is made.
        if (pages.isEmpty())
            QVERIFY(server.setDefaultQueue(queue));
        std::unique_ptr<IReportObject> report;
        int setup = 0;
        if (pages.isEmpty()) {
            addNeighbours();
            report = Report().GetNewReport(QStringLiteral("Family And Friends"));
            QVERIFY(report->setProperty(QStringLiteral("ConnectionString"), db.databasePath()));
            QVERIFY(report->setProperty(QStringLiteral("ReportName"), QStringLiteral("Family and Friends")));
        } else {
            auto fake = std::make_unique<FakeReport>(withPageSize(twoPageDocument(), pages), true);
            fake->remakes = true; // laid out again, an envelope or a sheet keeps its own size
            ReportPrinter printer;
            printer.setDeviceName(queue);
            fake->setPrinter(printer);
            report = std::move(fake);
            if (envelopeSize != 0)
                setup = addEnvelopeSetup(EnvelopeSetupRow{queue, envelopeSize, 0, 2, pages.height(), pages.width()});
        }
        frmPreview preview;
        preview.RunReport(*report, setup);
        QTRY_VERIFY(report->hasRun());
        // Makes sure the job is headed for the queue of this row; otherwise the counts taken below
        // would watch the wrong one.
        QCOMPARE(report->printer().deviceName(), queue);

        // Both counts are taken before printing, because the queues are shared by the rows and may
        // hold or have finished earlier jobs. Later checks look at the difference.
        const int before = server.completedJobs(queue);
        const int waiting = server.waitingJobs(queue);
        // Removes what earlier jobs left, so that the file measured below can only come from this
        // one.
        QVERIFY(server.emptyOutput(queue));
        // Its timer has to be running before the trigger, which blocks while the dialog is open.
        // The properties are opened only if the row picks a paper or names the one to be shown.
        const PrintDialogClicker clicker(!pick.isEmpty() || !shown.isEmpty(), pick);
        if (toolBar)
            preview.arvPreview->tool(2)->action()->trigger();
        else
            preview.miFPrint->trigger();
        QVERIFY(clicker.clicked);
        // A row that picks a paper fails here if the dialog did not offer it, and not later on the
        // page size.
        QCOMPARE(clicker.picked, !pick.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(clicker.paperShown, shown);
        QCOMPARE(prompts.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        // Rows without expected pages end here. A paused queue has one more job waiting than
        // before, a refusing one the same number, and in both no further job has completed.
        if (points.isEmpty()) {
            // Refused: nothing printed; else the paused queue holds the job.
            QCOMPARE(server.waitingJobs(queue), queue == QLatin1String("KelvoraPaused") ? waiting + 1 : waiting);
            QCOMPARE(server.completedJobs(queue), before);
            return;
        }
        // The job is handed to the server and finished outside this process, so its file can be
        // read only after this wait.
        QVERIFY2(server.waitForJobs(queue, before, 20000), "the job did not end within 20 s");
        const QString mediaSent = server.lastJobAttribute(queue, "media");
        const QList<QSizeF> sizes = pdfPageSizes(server.outputOf(queue));
        QVERIFY(!sizes.isEmpty());
        for (const QSizeF &size : sizes) {
            QVERIFY2(std::abs(size.width() - points.width()) < 1 && std::abs(size.height() - points.height()) < 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        QCOMPARE(mediaSent, media);
        // The centred title belongs to the library report; the fake pages have none to measure.
        if (!pages.isEmpty())
            return;
        // The report's title centres on its paper.
        KELVORA_NEEDS_TOOL("pdftotext");
        // An empty answer means the title is centred. Otherwise the text says how it is off, and
        // it becomes the message of the failed check.
        const QString offCentre = familyTitleOffCentre(server.outputOf(queue), points.width());
        QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre));
    }

    // A stationery job reaches the queue under the document's name, from the print preview of a
    // merge as from the designer.
    void stationeryJobsCarryTheirNames_data()
    {
        QTest::addColumn<bool>("designer");
        QTest::newRow("the stationery print preview") << false;
        QTest::newRow("the designer's Print") << true;
    }

    void stationeryJobsCarryTheirNames()
    {
        QFETCH(bool, designer);
        const PrivatePrintServer &server = printServer();
        if (!server.problem().isEmpty())
            KELVORA_MISSING(QStringLiteral("No print server of the test's own: ") + server.problem());
        TestDatabase db;
        RecordingPrompts prompts;
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Ari''s Bar Mitzvah')"));
        // Read directly after the insert, as the next insert replaces it. The stationery row needs
        // this id to belong to the party.
        const auto party = qint32(c.lastInsertId());
        const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Thank you\\par}");
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, Document) "
                                 "VALUES (?, 1, 'Thank You Notes', ?)"),
                  {party, rtf});
        const auto id = qint32(c.lastInsertId());
        const QString queue = QStringLiteral("KelvoraA4");
        // Taken before the job is sent, so that waiting for the queue waits for this job and not
        // for an earlier one.
        const int before = server.completedJobs(queue);
        // Running in both branches: the designer's Print() and the preview's button each wait in
        // the platform's dialog until it is clicked.
        const PrintDialogClicker clicker;
        if (designer) {
            frmStationeryDesign design;
            QVERIFY(design.open(id, 1, 0, QString(), party));
            design.Print();
        } else {
            RichTextDocument document;
            QVERIFY(document.load(rtf.toUtf8()));
            // A Letter page with margins of 1440 twips, one inch, on all four sides.
            document.setPage(ReportDoc::PageGeometry{12240, 15840, 1440, 1440, 1440, 1440});
            frmPrintPreview preview;
            // The document itself carries no name here, so the one expected on the job has to come
            // from the stationery row whose id is passed.
            QVERIFY(preview.open(document, id, false));
            auto *print = preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"));
            QVERIFY(print);
            QTest::mouseClick(print, Qt::LeftButton);
        }
        QVERIFY(clicker.clicked);
        QCOMPARE(prompts.texts(), QStringList());
        QVERIFY2(server.waitForJobs(queue, before, 20000), "the job did not end within 20 s");
        // Asks the queue for the name, not the window, because a name could be right in the window
        // and still be lost on the way to the server.
        QCOMPARE(server.lastJobAttribute(queue, "job-name"), QStringLiteral("Thank You Notes"));
    }

    // Runs once after the last test and gives up the shared print server there, without waiting
    // for this object to be destroyed.
    void cleanupTestCase() { m_printServer.reset(); }

    void theViewMenu()
    {
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);
        // The starting state is checked first, because trigger() flips a menu item: tool bar
        // shown, contents hidden. The menu's tick and the viewer have to agree after each step.
        QVERIFY(preview.miVToolbar->isChecked());
        QVERIFY(!preview.miVTOC->isChecked());
        preview.miVToolbar->trigger();
        QVERIFY(!preview.miVToolbar->isChecked());
        QVERIFY(!preview.arvPreview->isToolbarVisible());
        preview.miVToolbar->trigger();
        QVERIFY(preview.arvPreview->isToolbarVisible());
        preview.miVTOC->trigger();
        QVERIFY(preview.miVTOC->isChecked());
        QVERIFY(preview.arvPreview->isTocVisible());
        preview.miVTOC->trigger();
        QVERIFY(!preview.arvPreview->isTocVisible());
    }

    void closingReleasesTheReport()
    {
        FakeReport report(twoPageDocument(), true);
        {
            // The first window is destroyed at the end of this block while the report lives on.
            // The same report is then bound to a second window, which works only if the first has
            // let go of it.
            frmPreview preview;
            preview.RunReport(report);
            preview.show();
            preview.miFExit->trigger();
            QVERIFY(!preview.isVisible());
            QCOMPARE(preview.arvPreview->reportSource(), nullptr);
        }
        frmPreview closed;
        closed.RunReport(report);
        closed.show();
        // close() takes another route than File, Exit, but it has to release the report in the
        // same way.
        QVERIFY(closed.close());
        QCOMPARE(closed.arvPreview->reportSource(), nullptr);
    }

    void theSaveDialogExports()
    {
        RecordingPrompts prompts;
        QTemporaryDir dir;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);
        const QString pdf = dir.filePath(QStringLiteral("guests.pdf"));
        const QString xlsx = dir.filePath(QStringLiteral("guests.xlsx"));
        const QString html = dir.filePath(QStringLiteral("web/guests.htm"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("web"))));
        // The answers to the six save dialogs, in the order of the triggers below. The two empty
        // ones are cancelled dialogs, and the last is a name without an extension.
        prompts.files = {pdf, xlsx, html, QString(), QString(), dir.filePath(QStringLiteral("guests"))};
        preview.miFPDFExport->trigger();
        preview.miFExcelExport->trigger();
        preview.miFHTMLExport->trigger();
        preview.miFRTFExport->trigger(); // cancelled
        preview.miFExcelExport->trigger(); // cancelled
        preview.miFRTFExport->trigger(); // a name without an extension gets the kind's

        struct Dialog
        {
            const char *title;
            QString proposed;
            const char *filter;
        };
        // The documents folder; the spreadsheet export proposes the report's name with its own
        // extension, in the folder chosen last, never the PDF's name with a second extension.
        const QString documents = documentsFolder();
        // In the second entry the folder comes from the PDF just saved. The fifth goes back to the
        // documents folder, because the cancelled RTF dialog before it cleared the name.
        const QList<Dialog> expected = {
            {"Export to PDF", documents, "Portable Document Format (*.PDF)"},
            {"Export to Excel", dir.filePath(QStringLiteral("Guest List.xlsx")), "Excel Format (*.xlsx)"},
            {"Export to HTML", documents, "Hyper Text Mark-Up Language (*.HTM)"},
            {"Export to RTF", documents, "Rich Text Format (*.RTF)"},
            {"Export to Excel", QDir(documents).filePath(QStringLiteral("Guest List.xlsx")), "Excel Format (*.xlsx)"}, // the RTF dialog cleared it
            {"Export to RTF", documents, "Rich Text Format (*.RTF)"},
        };
        // Compared first, since the loop below uses the expected list's indexes on the recorded
        // dialogs.
        QCOMPARE(prompts.fileDialogs.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(prompts.fileDialogs[i].title, QString::fromLatin1(expected[i].title));
            QCOMPARE(prompts.fileDialogs[i].proposed, expected[i].proposed);
            QCOMPARE(prompts.fileDialogs[i].filter, QString::fromLatin1(expected[i].filter));
            QVERIFY(!prompts.fileDialogs[i].confirmOverwrite);
        }
        QCOMPARE(prompts.messages.size(), 0); // success is silent
        QVERIFY(QFile(pdf).size() > 0);
        QVERIFY(QFile(xlsx).size() > 0);
        QVERIFY(QFile::exists(html));
        QVERIFY(QFile(dir.filePath(QStringLiteral("guests.rtf"))).size() > 0);
        // Only the top folder is listed, so the HTML export, written to the web folder, does not
        // appear. The list shows that the cancelled exports left no file and that no name got a
        // second extension.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("guests.pdf"), QStringLiteral("guests.rtf"),
                                                                       QStringLiteral("guests.xlsx")}));
        QCOMPARE(preview.exportFileName(), dir.filePath(QStringLiteral("guests.rtf")));

        // A file that cannot be written is reported; the report stays shown.
        prompts.files = {dir.filePath(QStringLiteral("missing/guests.pdf"))};
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        preview.miFPDFExport->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages.first().text.startsWith(QStringLiteral("An error has occurred : ")),
                 qPrintable(prompts.messages.first().text));
        QCOMPARE(prompts.messages.first().icon, Prompts::Icon::Warning);
        QCOMPARE(preview.arvPreview->reportSource(), &report);
    }

    void theTextExport()
    {
        RecordingPrompts prompts;
        QTemporaryDir dir;
        FakeReport report(twoPageDocument(), true);
        frmPreview preview;
        preview.RunReport(report);
        const QString browsed = dir.filePath(QStringLiteral("guests.txt"));
        prompts.files = {browsed};

        int shown = 0;
        // The driver is called with each options window in place of a user. The first call goes
        // through the whole window, and the second checks that it starts empty again and cancels.
        frmTextExportOptions::setDriver([&](frmTextExportOptions &options) {
            ++shown;
            // Every text export starts empty.
            QCOMPARE(options.windowTitle(), QStringLiteral("Text Export Options"));
            QCOMPARE(options.txtFileName->text(), QString());
            QCOMPARE(options.txtFieldDelimiter->text(), QString());
            QCOMPARE(options.txtPageDelimiter->text(), QString());
            QVERIFY(!options.chkSuppressBlank->isChecked());
            QVERIFY(!options.btnOK->isEnabled());
            if (shown == 2) {
                options.btnCancel->click();
                return;
            }
            QTest::keyClicks(options.txtFileName, QStringLiteral("   "));
            // Blanks alone do not make a file name, so OK has to stay disabled.
            QVERIFY(!options.btnOK->isEnabled());
            options.txtFileName->clear();
            options.btnOpen->click(); // browses to the file
            QCOMPARE(options.txtFileName->text(), browsed);
            QVERIFY(options.btnOK->isEnabled());
            // The list of prepared files held one name, used up by the first browse, so this
            // second browse comes back as cancelled.
            options.btnOpen->click(); // cancelled: the name stays
            QCOMPARE(options.txtFileName->text(), browsed);
            // The blanks around the comma belong to the delimiter and must reach the file
            // untrimmed, as the comparison at the end shows.
            options.txtFieldDelimiter->setText(QStringLiteral(" , "));
            options.chkSuppressBlank->setChecked(true);
            options.btnOK->click();
        });
        preview.miFTextExport->trigger();
        preview.miFTextExport->trigger(); // cancelled
        // The driver refers to this test's locals, so it has to be taken away before they go out
        // of scope.
        frmTextExportOptions::setDriver(nullptr);
        QCOMPARE(shown, 2);

        // Two dialogs, both from the first window's browse button; the cancelled export opened
        // none.
        QCOMPARE(prompts.fileDialogs.size(), 2);
        QCOMPARE(prompts.fileDialogs[0].title, QStringLiteral("Export to Text"));
        QCOMPARE(prompts.fileDialogs[0].proposed, documentsFolder());
        QCOMPARE(prompts.fileDialogs[0].filter, QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
        QCOMPARE(prompts.messages.size(), 0);
        QFile file(browsed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must equal the text made directly from the same document with the same options,
        // byte for byte in UTF-8: no page delimiter, " , " between the fields, blank ones
        // suppressed.
        QCOMPARE(file.readAll(), ReportExport::textOf(twoPageDocument(), {QString(), QStringLiteral(" , "), true}).toUtf8());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("guests.txt")});
    }

    void aReportWithoutPagesExportsNothingSilently()
    {
        RecordingPrompts prompts;
        QTemporaryDir dir;
        // The report counts as run but has no pages, so the viewer does not run it and the exports
        // meet an empty document.
        FakeReport report(ReportDoc::Document(), true);
        frmPreview preview;
        preview.RunReport(report);
        prompts.files = {dir.filePath(QStringLiteral("a.xlsx")), dir.filePath(QStringLiteral("b.htm")),
                         dir.filePath(QStringLiteral("c.pdf")), dir.filePath(QStringLiteral("d.rtf"))};
        preview.miFExcelExport->trigger();
        preview.miFHTMLExport->trigger();
        preview.miFPDFExport->trigger();
        preview.miFRTFExport->trigger();
        frmTextExportOptions::setDriver([&](frmTextExportOptions &options) {
            options.txtFileName->setText(dir.filePath(QStringLiteral("e.txt")));
            options.btnOK->click();
        });
        preview.miFTextExport->trigger();
        frmTextExportOptions::setDriver(nullptr);
        // Four exports still ask for a name; the text export gets its name from the options window
        // and opens no file dialog.
        QCOMPARE(prompts.fileDialogs.size(), 4);
        QCOMPARE(prompts.messages.size(), 0);
        // Hidden entries and folders are listed too, so a temporary file left behind would show up
        // and not just a finished export.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

private:
    // One print server for the whole run, started when a test first needs it.
    const PrivatePrintServer &printServer()
    {
        // Not created in initTestCase, so a run of tests that do not print needs no server. The
        // tests get a reference to the one kept here and must not hold on to it past
        // cleanupTestCase, where it is destroyed.
        if (!m_printServer)
            m_printServer = std::make_unique<PrivatePrintServer>();
        return *m_printServer;
    }
    std::unique_ptr<PrivatePrintServer> m_printServer;
};

// The class is defined in this source file alone, so other code gets the test through this
// function, as a plain QObject without a parent that the caller has to delete. The moc output is
// included below because a class with Q_OBJECT in a source file needs it there.
QObject *createPreviewTest() { return new PreviewTest; }


#include "tst_preview.moc"
