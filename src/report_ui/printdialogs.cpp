#include "report_ui/printdialogs.h"

#include "app/dialogkeeper.h"
#include "platform/busycursor.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/servicehook.h"
#include "platform/userfolders.h"
#include "reportdoc/renderer.h"
#include "reportdoc/reportinterface.h"
#include "widgets/notices.h"
#include "widgets/printdialogworkarounds.h"
#include "widgets/systemprinters.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Puts the printer on the paper given. The print system's own engine takes a page layout only where
// its margins keep to the printable area of the queue; given a size and an orientation it keeps
// them, with the queue's margins for the paper.
void putOnPaper(QPrinter &printer, const QPageSize &paper, QPageLayout::Orientation orientation)
{
    printer.setPageSize(paper);
    printer.setPageOrientation(orientation);
}

void putOnPaper(QPrinter &printer, const QPageLayout &layout)
{
    putOnPaper(printer, layout.pageSize(), layout.orientation());
}

// Puts the paper list of the printer properties of Qt's print dialog on the paper given, where the
// printer offers it.
void showPaperIn(QDialog &properties, const QPageSize &paper)
{
    QComboBox *sizes = PrintDialogWorkarounds::paperList(properties);
    if (!sizes)
        return;
    const QSizeF wanted = paper.size(QPageSize::Point);
    for (int i = 0; i < sizes->count(); ++i) {
        const QPageSize offered = qvariant_cast<QPageSize>(sizes->itemData(i));
        if (!offered.isValid())
            continue;
        const QSizeF size = offered.size(QPageSize::Point);
        if (std::abs(size.width() - wanted.width()) <= 3 && std::abs(size.height() - wanted.height()) <= 3) {
            sizes->setCurrentIndex(i);
            return;
        }
    }
}

// Puts the list of bins among the printer's own options in the printer properties of Qt's print
// dialog on the bin at that place of the printer's bins: each entry's data is the place of its
// choice in the option, and the print system lists a printer's bins in the order of those choices.
void showBinIn(QDialog &properties, int bin)
{
    if (bin < 0)
        return;
    if (QComboBox *list = PrintDialogWorkarounds::printerOptionList(properties, "InputSlot")) {
        if (const int at = list->findData(bin); at >= 0)
            list->setCurrentIndex(at);
    }
}

// Qt's printer properties have no room to give (472 by 584 at the least): where they are larger
// than the work area of the print dialog's screen, their pages scroll inside them and they take the
// room there is, with OK and Cancel in view. Qt then centres them on the print dialog within the
// work area, and the program keeps them there once the window manager has framed them.
void fitInWorkArea(QDialog &properties, const QWidget &printDialog)
{
    const QScreen *screen = printDialog.screen();
    QWidget *content = PrintDialogWorkarounds::propertiesContent(properties);
    if (!screen || !content || !properties.layout())
        return;
    // The window manager frames the properties as it framed the print dialog (on a busy machine it
    // may not have framed that yet).
    QMargins frame = DialogKeeper::frameOf(printDialog);
    if (frame.isNull())
        frame = DialogKeeper::assumedFrame(properties);
    const QSize room = screen->availableGeometry().marginsRemoved(frame).size();
    const QSize whole = properties.sizeHint().expandedTo(properties.minimumSizeHint());
    if (whole.height() <= room.height() && whole.width() <= room.width())
        return;
    auto *scroller = new QScrollArea(&properties);
    scroller->setObjectName(QStringLiteral("propertiesScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus); // the fields take the focus; the area follows it
    scroller->setWidgetResizable(true);
    delete properties.layout()->replaceWidget(content, scroller);
    scroller->setWidget(content);
    // The layout gives the properties the least size of what they hold now.
    properties.layout()->activate();
    const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    properties.resize(std::min(whole.width() + bar, room.width()), std::min(whole.height(), room.height()));
}

// Qt's print dialog makes its printer properties (paper among them) as they are first opened, or
// as the dialog closes, on the queue's own paper and bin, and puts them back on those as they are
// cancelled. This keeps the paper the pages are laid out for and the set-up's bin: the properties
// open on them each time until they are accepted (then on what was accepted), and where they were
// not accepted the paper stays the printer's and the bin the set-up's. The dialog offers the
// program's file for printing to a file.
class PaperKeeper final : public QObject
{
public:
    PaperKeeper(QPrintDialog &dialog, QPrinter &printer, const ReportPrinter &settings, const QString &fileOffered)
        : m_dialog(dialog), m_printer(printer), m_settings(settings), m_fileOffered(fileOffered), m_layout(printer.pageLayout())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaperKeeper() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaperKeeper(const PaperKeeper &) = delete;
    PaperKeeper &operator=(const PaperKeeper &) = delete;

    // After the dialog was accepted: the paper stays the pages' unless picked in the properties.
    void keepUnlessPicked()
    {
        if (!picked())
            putOnPaper(m_printer, m_layout);
    }
    // Whether the printer's properties (of the printer chosen last) were accepted: their paper and
    // bin stand.
    bool picked() const { return m_properties && m_propertiesAccepted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == &m_dialog) {
            // Qt offers a file in the home folder under the job's name as it comes (blanks and
            // colons kept): the file the program offers stands instead.
            if (QLineEdit *file = PrintDialogWorkarounds::fileNameField(m_dialog); file && !m_fileOffered.isEmpty())
                file->setText(QDir::toNativeSeparators(m_fileOffered));
        } else if (event->type() == QEvent::Show) {
            // The printer properties, not another dialog of the print dialog's (a file dialog).
            auto *properties = qobject_cast<QDialog *>(watched);
            if (properties && properties != &m_dialog && properties->parent() == &m_dialog
                && PrintDialogWorkarounds::paperList(*properties))
                propertiesShown(*properties);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Qt makes the properties anew for each printer chosen, and shows the same ones at every opening.
    void propertiesShown(QDialog &properties)
    {
        if (&properties != m_properties) {
            m_properties = &properties;
            m_propertiesAccepted = false;
            connect(&properties, &QDialog::accepted, this, [this] { m_propertiesAccepted = true; });
            fitInWorkArea(properties, m_dialog);
        }
        if (m_propertiesAccepted)
            return; // Qt shows what was accepted
        showPaperIn(properties, m_layout.pageSize());
        if (const QComboBox *printers = PrintDialogWorkarounds::printerList(m_dialog))
            showBinIn(properties, SystemPrinters::binPlace(m_settings, printers->currentText()));
    }

    QPrintDialog &m_dialog;
    QPrinter &m_printer;
    const ReportPrinter &m_settings;
    const QString m_fileOffered;
    const QPageLayout m_layout;
    QPointer<QDialog> m_properties;
    bool m_propertiesAccepted = false;
};

// Qt's print dialog offers, beside From and To, a field for a list of pages that refuses every entry;
// From and To serve, so the field is not offered.
void hideListOfPages(QPrintDialog &dialog)
{
    QWidget *const fields[] = {PrintDialogWorkarounds::listOfPagesChoice(dialog), PrintDialogWorkarounds::listOfPagesField(dialog)};
    for (QWidget *field : fields) {
        if (field)
            field->hide();
    }
}

class QtPrintDialogs final : public PrintDialogs
{
public:
    bool exec(QPrinter &printer, const ReportPrinter &settings, int pageCount, const QString &fileOffered, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        PaperKeeper keeper(dialog, printer, settings, fileOffered);
        dialog.setMinMax(1, std::max(1, pageCount));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        hideListOfPages(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        keeper.keepUnlessPicked();
        // The dialog replaced the job's options with its own: the program's go back where the
        // user did not choose otherwise.
        SystemPrinters::keepJobOptions(settings, printer, keeper.picked());
        return true;
    }
};

QtPrintDialogs qtDialogs;
constinit ServiceHook<PrintDialogs> printDialogsHook(qtDialogs);

bool sameSize(const QSizeF &a, const QSizeF &b)
{
    constexpr double tolerance = 60; // twips, three points
    return std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance;
}

// Puts the printer on the paper the pages were laid out for, turned when they are wider than high.
void putOnPaperOf(QPrinter &printer, const QSizeF &twips)
{
    const bool wide = twips.width() > twips.height();
    const QSizeF portrait = wide ? twips.transposed() : twips;
    putOnPaper(printer, QPageSize(portrait / ReportDoc::twipsPerPoint, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
               wide ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The run the print dialog left in the printer, taken out of it: the print system gets the pages
// of the run once each, in their order, and is asked for nothing more.
PrintRun takePrintRun(QPrinter &device)
{
    PrintRun run;
    if (device.printRange() == QPrinter::PageRange) {
        run.fromPage = device.fromPage();
        run.toPage = device.toPage();
    }
    const QString pageSet = SystemPrinters::takeJobOption(device, QStringLiteral("page-set"));
    if (pageSet == QLatin1String("odd"))
        run.pageSet = PrintRun::PageSet::Odd;
    else if (pageSet == QLatin1String("even"))
        run.pageSet = PrintRun::PageSet::Even;
    run.reverse = device.pageOrder() == QPrinter::LastPageFirst;
    run.copies = std::max(1, device.copyCount());
    run.collate = device.collateCopies();
    // Sheets have two sides only where the job goes to a printer.
    run.twoSided = device.outputFormat() == QPrinter::NativeFormat && device.outputFileName().isEmpty()
                   && device.duplex() != QPrinter::DuplexNone;
    device.setPrintRange(QPrinter::AllPages);
    device.setFromTo(0, 0);
    device.setPageOrder(QPrinter::FirstPageFirst);
    device.setCopyCount(1);
    return run;
}

// Envelopes and label sheets go through the printer one-sided whatever the dialog or the queue
// asked for: a duplexer would only risk a jam. The user hears so.
void keepToOneSide(QPrinter &device, PrintRun &run)
{
    run.twoSided = false;
    device.setDuplex(QPrinter::DuplexNone);
    Notices::inform(QStringLiteral("Envelopes and label sheets print on one side of the paper only: the printer's "
                                   "two-sided printing is not used for them."),
                    Prompts::Icon::Information);
}

// The printer object with the paper and orientation of a Qt page layout.
ReportPrinter printerWithPaperOf(const ReportPrinter &printer, const QPageLayout &layout)
{
    ReportPrinter chosen = printer;
    chosen.setOrientation(layout.orientation() == QPageLayout::Landscape ? 2 : 1);
    const int id = PaperSizes::idOf(int(layout.pageSize().id()));
    if (id > 0 && id < PaperSizes::firstCustom) {
        chosen.setPaperSize(id);
    } else {
        const QSizeF portrait = layout.pageSize().sizePoints() * ReportDoc::twipsPerPoint;
        chosen.setPaperSize(PaperSizes::firstCustom);
        chosen.setOrientation(1);
        chosen.setPaperWidth(std::round(portrait.width()));
        chosen.setPaperHeight(std::round(portrait.height()));
        chosen.setOrientation(layout.orientation() == QPageLayout::Landscape ? 2 : 1);
    }
    return chosen;
}

// Tells the user where the printer has no paper of the size the pages print on: the print system
// then scales them to its own paper.
void tellPaperMissing(const PrinterBackend &printers, const QString &printer, const QPageSize &paper)
{
    const QList<PaperSizeInfo> offered = printers.paperSizes(printer);
    if (offered.isEmpty())
        return;
    const QSizeF wanted = paper.size(QPageSize::Point) * ReportDoc::twipsPerPoint;
    for (const PaperSizeInfo &size : offered) {
        if (sameSize(size.size, wanted) || sameSize(size.size, wanted.transposed()))
            return;
    }
    Notices::inform(QStringLiteral("The printer \"%1\" has no %2 paper: the pages will be scaled to the printer's paper.")
                        .arg(printer, paper.name()),
                    Prompts::Icon::Information);
}

} // namespace

QList<int> pagesOfRun(int pageCount, const PrintRun &run, const QList<int> &documentStarts)
{
    if (pageCount <= 0)
        return {};
    const int first = std::clamp(run.fromPage <= 0 ? 1 : run.fromPage, 1, pageCount);
    const int last = std::clamp(run.toPage <= 0 ? pageCount : run.toPage, first, pageCount);
    QList<int> once;
    for (int number = first; number <= last; ++number) {
        const bool oddPlace = (number - first) % 2 == 0;
        if ((run.pageSet == PrintRun::PageSet::Odd && !oddPlace) || (run.pageSet == PrintRun::PageSet::Even && oddPlace))
            continue;
        once.append(number - 1);
    }
    // The sheets of one copy, front and back, in their order: a merged document's first page
    // begins a sheet.
    const int perSheet = run.twoSided ? 2 : 1;
    QList<QList<int>> sheets;
    for (const int index : std::as_const(once)) {
        const bool documentBegins = std::binary_search(documentStarts.begin(), documentStarts.end(), index);
        if (sheets.isEmpty() || sheets.last().size() == perSheet || documentBegins)
            sheets.append(QList<int>());
        sheets.last().append(index);
    }
    for (QList<int> &sheet : sheets)
        sheet.resize(perSheet, blankPageOfRun);
    if (run.reverse)
        std::reverse(sheets.begin(), sheets.end());
    const int copies = std::max(1, run.copies);
    QList<int> sent;
    sent.reserve(sheets.size() * perSheet * copies);
    if (run.collate) {
        for (int copy = 0; copy < copies; ++copy) {
            for (const QList<int> &sheet : sheets)
                sent.append(sheet);
        }
    } else {
        for (const QList<int> &sheet : sheets) {
            for (int copy = 0; copy < copies; ++copy)
                sent.append(sheet);
        }
    }
    // The back of the job's very last sheet needs no blank page.
    if (!sent.isEmpty() && sent.last() == blankPageOfRun)
        sent.removeLast();
    return sent;
}

// The pages' file name without the characters a file name cannot carry ("Calendar of Events:
// December 2026" offers "Calendar of Events December 2026"); where they stood between two words,
// the words stay apart ("Noa/Levi" offers "Noa-Levi", a line break a blank).
QString offeredFileName(const ReportDoc::Document &pages)
{
    const QString wanted = pages.fileName.trimmed().isEmpty() ? pages.title : pages.fileName;
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]+"));
    static const QRegularExpression controls(QStringLiteral("^[\\x00-\\x1f]+$"));
    QString name;
    qsizetype kept = 0;
    for (QRegularExpressionMatchIterator runs = unfit.globalMatch(wanted); runs.hasNext();) {
        const QRegularExpressionMatch run = runs.next();
        name += wanted.mid(kept, run.capturedStart() - kept);
        kept = run.capturedEnd();
        const bool betweenWords = run.capturedStart() > 0 && kept < wanted.size()
                                  && wanted.at(run.capturedStart() - 1).isLetterOrNumber() && wanted.at(kept).isLetterOrNumber();
        if (betweenWords)
            name += controls.match(run.captured()).hasMatch() ? QLatin1Char(' ') : QLatin1Char('-');
    }
    name += wanted.mid(kept);
    name = name.simplified();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Document") : name;
}

PrintDialogs &PrintDialogs::current()
{
    return printDialogsHook.current();
}

void PrintDialogs::install(PrintDialogs *dialogs)
{
    printDialogsHook.install(dialogs);
}

LayOutAgain remakingReport(const IReportObject &report, std::unique_ptr<IReportObject> &made)
{
    return [&report, &made](const ReportPrinter &paper) -> const ReportDoc::Document * {
        BusyCursor busy;
        made = report.remade();
        if (!made)
            return nullptr;
        made->setPrinter(paper);
        return made->run() ? &made->document() : nullptr;
    };
}

bool printPages(const ReportDoc::Document &pages, const ReportPrinter &printer, bool showDialog, QWidget *parent,
                const LayOutAgain &layOutAgain)
{
    if (pages.pages.isEmpty())
        return false;
    QPrinter device(QPrinter::HighResolution);
    SystemPrinters::applyTo(printer, device);
    device.setDocName(pages.title);
    // A file of the pages is offered under their own name, in the documents folder.
    const bool noPrinter = !printer.hasPrinter() && PrinterBackend::current().printerNames().isEmpty();
    const QString fileOffered = showDialog ? QDir(documentsFolder()).filePath(offeredFileName(pages) + QStringLiteral(".pdf")) : QString();
    if (showDialog && (device.outputFormat() == QPrinter::PdfFormat || noPrinter))
        device.setOutputFileName(fileOffered);
    // Pages laid out for other paper than the printer's (a report with its own paper) print on
    // their own size, turned when they are wider than high.
    const QSizeF first = pages.pages.first().size;
    const bool printersPaper = sameSize(first, QSizeF(printer.paperWidth(), printer.paperHeight()));
    if (!printersPaper)
        putOnPaperOf(device, first);
    // The dialog gets the printer with the queue's margins: the paper picked in it keeps them, or
    // the print system refuses it. The pages measure from the paper's corner once it is closed.
    if (showDialog && !PrintDialogs::current().exec(device, printer, pages.pageCount(), fileOffered, parent))
        return false;
    // The dialog gives the printer the paper picked in it or the queue's own: pages laid out for
    // the printer's paper are laid out again for it where they can be, all others keep their size.
    // Pages laid out again may keep their own size too (an envelope keeps its set-up's).
    const ReportDoc::Document *laidOut = &pages;
    const QSizeF ending = device.pageLayout().fullRectPoints().size() * ReportDoc::twipsPerPoint;
    if (!sameSize(ending, first)) {
        const ReportDoc::Document *again = printersPaper && layOutAgain
                                               ? layOutAgain(printerWithPaperOf(printer, device.pageLayout()))
                                               : nullptr;
        if (again && !again->pages.isEmpty())
            laidOut = again;
        const QSizeF laidOutFor = laidOut->pages.first().size;
        if (!sameSize(ending, laidOutFor)) {
            putOnPaperOf(device, laidOutFor);
            Notices::inform(
                QStringLiteral("These pages are made for their own paper (%1) and print on it, not on the paper chosen.")
                    .arg(device.pageLayout().pageSize().name()),
                Prompts::Icon::Information);
        }
    }
    device.setFullPage(true);
    const ReportDoc::Document &toPrint = *laidOut;

    // The pages of the run, each as often and where it goes: a printer and a PDF file alike.
    PrintRun run = takePrintRun(device);
    if (run.twoSided && toPrint.oneSided)
        keepToOneSide(device, run);
    ReportDoc::Document job;
    job.title = toPrint.title;
    job.fileName = toPrint.fileName;
    for (const int index : pagesOfRun(toPrint.pageCount(), run, toPrint.documentStarts)) {
        if (index != blankPageOfRun) {
            job.pages.appendPageOf(toPrint.pages, index);
            continue;
        }
        // The back of a sheet left empty, of the size of its front.
        ReportDoc::Page blank;
        blank.size = job.pages.last().size;
        job.pages.append(blank);
    }
    if (job.pages.isEmpty()) {
        // Only the even pages of a range of one page are none at all.
        Notices::inform(QStringLiteral("Nothing was printed: the pages chosen include no even page."),
                        Prompts::Icon::Information);
        return false;
    }
    // A queue that refuses jobs would take none of these pages; the job goes out only where it is
    // taken, and the print system's answer to it counts as much as the painting.
    const bool toPrintSystem = device.outputFormat() == QPrinter::NativeFormat && device.outputFileName().isEmpty();
    const PrinterBackend &printers = PrinterBackend::current();
    const QString queue = device.printerName();
    const auto because = [](const QString &said, const QString &reason) {
        return reason.isEmpty() ? said + QLatin1Char('.') : said + QStringLiteral(": ") + reason;
    };
    if (toPrintSystem && !printers.acceptsJobs(queue))
        throw PrintError(because(QStringLiteral("The printer \"%1\" does not accept jobs").arg(queue), printers.queueReason(queue)),
                         true);
    if (toPrintSystem)
        tellPaperMissing(printers, queue, device.pageLayout().pageSize());
    QString problem;
    bool taken = true;
    QString answer; // the print system's, where it did not take the job
    {
        BusyCursor busy;
        problem = ReportDoc::paintDocument(device, job, 0, 0, true);
        // a file written in place of a printer holds the names as written, as an exported PDF does
        if (problem.isEmpty() && device.outputFormat() == QPrinter::PdfFormat && !device.outputFileName().isEmpty())
            ReportDoc::mendPdfText(device.outputFileName());
        // The print system's answer to the job, before anything else is asked of it.
        taken = problem.isEmpty() && (!toPrintSystem || printers.tookLastJob());
        if (!taken)
            answer = printers.lastJobAnswer();
    }
    if (!problem.isEmpty()) {
        // A printer the print system no longer knows cannot even be opened.
        const QString reason = toPrintSystem ? printers.queueReason(queue) : QString();
        if (!reason.isEmpty())
            throw PrintError(because(QStringLiteral("The printer \"%1\" did not take the print job").arg(queue), reason), true);
        throw PrintError(problem);
    }
    if (!taken) {
        // The queue's own state says most (a queue gone is "not there"), else the answer to the job.
        const QString reason = printers.queueReason(queue);
        throw PrintError(because(QStringLiteral("The printer \"%1\" did not take the print job").arg(queue),
                                 reason.isEmpty() ? answer : reason),
                         true);
    }
    if (toPrintSystem && printers.holdsJobs(queue)) {
        const QString reason = printers.queueReason(queue);
        Notices::inform(QStringLiteral("The printer \"%1\" is paused%2: the job waits in its queue until the printer is resumed.")
                            .arg(queue, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason)),
                        Prompts::Icon::Information);
    }
    return true;
}

void reportPrintFailure(const std::exception &error)
{
    if (const auto *printing = dynamic_cast<const PrintError *>(&error)) {
        QString text = QStringLiteral("An error has occurred while printing.  Make sure that the printer is on-line.");
        if (printing->fromPrintSystem())
            text += QStringLiteral("\n\n") + printing->message();
        Notices::tellFailure(text, Prompts::Icon::Warning);
        return;
    }
    const auto *printer = dynamic_cast<const PrinterError *>(&error);
    const QString description = printer ? printer->message() : QString::fromLocal8Bit(error.what());
    Notices::tellFailure(QStringLiteral("An unexpected error has occurred: ") + description, Prompts::Icon::Warning);
}
