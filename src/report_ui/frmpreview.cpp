#include "report_ui/frmpreview.h"

#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/userfolders.h"
#include "platform/recordset.h"
#include "report_ui/frmtextexportoptions.h"
#include "report_ui/printdialogs.h"
#include "report_ui/model/reportexport.h"
#include "report_ui/reportviewer.h"
#include "reportdoc/reportinterface.h"
#include "widgets/gridreader.h"
#include "widgets/notices.h"
#include "widgets/toldonce.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <exception>
#include <optional>

const QString frmPreview::excelFilter = QStringLiteral("Excel Format (*.xlsx)| *.xlsx");
const QString frmPreview::htmlFilter = QStringLiteral("Hyper Text Mark-Up Language (*.HTM)| *.HTM");
const QString frmPreview::pdfFilter = QStringLiteral("Portable Document Format (*.PDF)| *.PDF");
const QString frmPreview::rtfFilter = QStringLiteral("Rich Text Format (*.RTF)| *.RTF");

namespace {

// A failure of RunReport: its number and description for the message.
struct Failure
{
    int number;
    QString description;
};

// The set-up row named by the id is not there.
constexpr int noCurrentRecord = 3021;

int numberOf(const DbError &error)
{
    if (error.nativeCode() != 0)
        return error.nativeCode();
    switch (error.kind()) {
    case DbError::Kind::DuplicateKey: return 3022;
    case DbError::Kind::Constraint: return 3317;
    case DbError::Kind::Busy: return 3260;
    case DbError::Kind::NotOpen: return 3024;
    case DbError::Kind::General: break;
    }
    return 3000;
}

// Raises the printer's 5707 when the printer object names a printer that is no longer there.
void requireAvailable(const ReportPrinter &printer)
{
    if (!printer.hasPrinter() || PrinterBackend::current().printerNames().contains(printer.deviceName()))
        return;
    ReportPrinter probe(PrinterBackend::current());
    probe.setDeviceName(printer.deviceName()); // throws the printer component's own error
}

// The default printer with the settings given so far: what a set-up without a printer name uses.
ReportPrinter onDefaultPrinter(const ReportPrinter &old)
{
    ReportPrinter fresh(PrinterBackend::current());
    fresh.setPaperBin(old.paperBin());
    fresh.setOrientation(old.orientation());
    fresh.setPaperSize(old.paperSize());
    if (old.paperSize() >= PaperSizes::firstCustom) {
        fresh.setPaperHeight(old.paperHeight());
        fresh.setPaperWidth(old.paperWidth());
    }
    return fresh;
}

void showUnexpected(const Failure &failure)
{
    Notices::tellFailure(QStringLiteral("An unexpected error has occurred:\n%1: %2").arg(failure.number).arg(failure.description),
                         Prompts::Icon::Warning);
}

// Lifts the busy cursor of a run under way while it lives (a message shown from inside the run).
class RunCursorLift
{
public:
    explicit RunCursorLift(bool running) : m_lifted(running && QGuiApplication::overrideCursor())
    {
        if (m_lifted)
            QGuiApplication::restoreOverrideCursor();
    }
    ~RunCursorLift()
    {
        if (m_lifted)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    RunCursorLift(const RunCursorLift &) = delete;
    RunCursorLift &operator=(const RunCursorLift &) = delete;

private:
    bool m_lifted;
};

void showExportFailure(const QString &description)
{
    Notices::tellFailure(QStringLiteral("An error has occurred : ") + description, Prompts::Icon::Warning);
}

} // namespace

frmPreview::frmPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    // Maximised, without minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    setSizeGripEnabled(false);

    menuBar = new QMenuBar(this);
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto item = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    miFTextExport = item(mnuFile, "miFTextExport", QStringLiteral("&Text Export"));
    miFPDFExport = item(mnuFile, "miFPDFExport", QStringLiteral("P&DF Export "));
    miFRTFExport = item(mnuFile, "miFRTFExport", QStringLiteral("&RTF Export"));
    miFExcelExport = item(mnuFile, "miFExcelExport", QStringLiteral("&Excel Export"));
    miFHTMLExport = item(mnuFile, "miFHTMLExport", QStringLiteral("&HTML Export"));
    mnuFile->addSeparator();
    miFPrint = item(mnuFile, "miFPrint", QStringLiteral("&Print"));
    mnuFile->addSeparator();
    miFExit = item(mnuFile, "miFExit", QStringLiteral("E&xit"));
    mnuView = menuBar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    miVToolbar = item(mnuView, "miVToolbar", QStringLiteral("&Toolbar"));
    miVToolbar->setCheckable(true);
    miVTOC = item(mnuView, "miVTOC", QStringLiteral("Table of &Contents"));
    miVTOC->setCheckable(true);

    arvPreview = new ReportViewer(this);
    arvPreview->setObjectName(QStringLiteral("arvPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(arvPreview);

    connect(arvPreview, &ReportViewer::toolClick, this, &frmPreview::arvPreview_ToolClick);
    connect(arvPreview, &ReportViewer::runFailed, this, [](const QString &text) {
        Notices::tellFailure(QStringLiteral("An unexpected error has occurred: ") + text, Prompts::Icon::Warning);
    });
    connect(arvPreview, &ReportViewer::tocVisibilityChanged, miVTOC, &QAction::setChecked);
    // While the report runs its pages are not all there: they are neither printed nor exported.
    connect(arvPreview, &ReportViewer::runningChanged, this, [this](bool running) {
        for (QAction *action : {miFTextExport, miFPDFExport, miFRTFExport, miFExcelExport, miFHTMLExport, miFPrint})
            action->setEnabled(!running);
        if (ViewerTool *print = arvPreview->tool(2))
            print->setEnabled(!running);
    });
    connect(miFPrint, &QAction::triggered, this, &frmPreview::miFPrint_Click);
    connect(miFExit, &QAction::triggered, this, &frmPreview::unload);
    connect(miVToolbar, &QAction::triggered, this, [this](bool checked) { arvPreview->setToolbarVisible(checked); });
    connect(miVTOC, &QAction::triggered, this, [this](bool checked) { arvPreview->setTocVisible(checked); });
    connect(miFExcelExport, &QAction::triggered, this, [this] { saveDialogExport(Export::Excel); });
    connect(miFHTMLExport, &QAction::triggered, this, [this] { saveDialogExport(Export::Html); });
    connect(miFPDFExport, &QAction::triggered, this, [this] { saveDialogExport(Export::Pdf); });
    connect(miFRTFExport, &QAction::triggered, this, [this] { saveDialogExport(Export::Rtf); });
    connect(miFTextExport, &QAction::triggered, this, &frmPreview::miFTextExport_Click);
}

frmPreview::~frmPreview()
{
    arvPreview->setReportSource(nullptr);
}

// ---- loading and running -------------------------------------------------------------------------

void frmPreview::formLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    miVToolbar->setChecked(arvPreview->isToolbarVisible());
    miVTOC->setChecked(arvPreview->isTocVisible());
    // The print tool reports its click to the window, which prints; the zoom buttons are shown;
    // the window's own Cancel tool goes at the end.
    if (ViewerTool *print = arvPreview->tool(2)) {
        print->setId(ViewerTool::reportOnly);
        print->setEnabled(true);
    }
    for (int index : {12, 13}) {
        if (ViewerTool *tool = arvPreview->tool(index))
            tool->setVisible(true);
    }
    arvPreview->addTool(QStringLiteral("Cancel"));
}

void frmPreview::showEvent(QShowEvent *event)
{
    formLoad();
    QDialog::showEvent(event);
}

ReportPrinter &frmPreview::viewerPrinter(IReportObject &rpt)
{
    formLoad();
    // The viewer's printer starts as the printer the report was made for (an envelope or label
    // print has already given it its printer's name).
    if (!m_printerTaken) {
        arvPreview->setPrinter(rpt.printer());
        m_printerTaken = true;
    }
    return arvPreview->printer();
}

void frmPreview::RunReport(IReportObject &rpt, qint32 PaperID)
{
    // The paper's set-up, its printer's settings and the run: a failure each meets is told once.
    const ToldOnce told;
    std::optional<BusyCursor> busy(std::in_place);
    try {
        if (PaperID != 0) {
            CDBConnection db;
            EditRecordset setup = EditRecordset::open(db.DBConnection(), QStringLiteral("EnvelopeSetup"),
                                                      QStringLiteral("EnvelopeID = ?"), {PaperID});
            if (setup.eof())
                throw Failure{noCurrentRecord, QStringLiteral("No current record.")};
            viewerPrinter(rpt);
            const int bin = qint16(setup.value(QStringLiteral("PaperBin")).toInt());
            const int size = qint16(setup.value(QStringLiteral("PaperSize")).toInt());
            const int orientation = setup.value(QStringLiteral("Orientation")).toInt();
            const double height = float(setup.value(QStringLiteral("Height")).toDouble());
            const double width = float(setup.value(QStringLiteral("Width")).toDouble());

            // Each setting fails with 5707 while the printer is not there. The first such failure
            // clears the set-up's printer name, which puts the set-up on the default printer, and
            // the setting is tried once more, on that printer.
            bool retried = false;
            auto setting = [&](const auto &apply) {
                for (;;) {
                    try {
                        requireAvailable(arvPreview->printer());
                        apply(arvPreview->printer());
                        return;
                    } catch (const PrinterError &error) {
                        if (error.number() != PrinterError::printerUnavailable || retried)
                            throw;
                        retried = true;
                        const QString gone = arvPreview->printer().deviceName();
                        const ReportPrinter used = onDefaultPrinter(arvPreview->printer());
                        busy.reset();
                        // The printer used instead is named where it is there (a default printer
                        // that is gone too fails the retried step on its own).
                        const bool usable = PrinterBackend::current().printerChoices().contains(used.deviceName());
                        Notices::inform(gonePrinterText(gone, usable ? used.deviceName() : QString()), Prompts::Icon::None);
                        busy.emplace();
                        setup.setValue(QStringLiteral("PrinterName"), QString());
                        setup.update();
                        arvPreview->setPrinter(used);
                    }
                }
            };
            setting([&](ReportPrinter &printer) { printer.setPaperBin(bin); });
            setting([&](ReportPrinter &printer) { printer.setPaperSize(size); });
            setting([&](ReportPrinter &printer) { printer.setOrientation(orientation); });
            if (size >= PaperSizes::firstCustom) {
                setting([&](ReportPrinter &printer) { printer.setPaperHeight(height); });
                setting([&](ReportPrinter &printer) { printer.setPaperWidth(width); });
            }
        }
        rpt.setPrinter(viewerPrinter(rpt));
        arvPreview->setReportSource(&rpt);
        arvPreview->setZoom(75);
        setWindowTitle(QStringLiteral("Print Preview"));
    } catch (const Failure &failure) {
        busy.reset();
        showUnexpected(failure);
    } catch (const PrinterError &error) {
        busy.reset();
        showUnexpected({error.number(), error.message()});
    } catch (const DbError &error) {
        busy.reset();
        showUnexpected({numberOf(error), error.message()});
    } catch (const std::exception &error) {
        busy.reset();
        showUnexpected({0, QString::fromLocal8Bit(error.what())});
    }
}

// ---- tools and menus -----------------------------------------------------------------------------

void frmPreview::arvPreview_ToolClick(ViewerTool &tool)
{
    try {
        if (tool.id() == 0)
            return;
        if (tool.id() == ViewerTool::reportOnly) {
            arvPreview->setUseSourcePrinter(false);
            arvPreview->printReport(true);
            return;
        }
        if (tool.caption() == QLatin1String("Cancel")) {
            IReportObject *report = arvPreview->reportSource();
            if (!report)
                return;
            // While the report runs, this click comes from inside its run: the report ends at its
            // next page, and the window that closes here releases it.
            report->stop();
            // A reader hears where the focus lands once the window has closed, not this window's
            // tool that the alert gives the focus back to on the way.
            const GridReader::SettlingFocus closing(this);
            {
                const RunCursorLift lift(arvPreview->isRunning());
                Notices::inform(QStringLiteral("Report Canceled"), Prompts::Icon::Information);
            }
            unload();
        }
    } catch (const std::exception &error) {
        reportPrintFailure(error);
    }
}

void frmPreview::miFPrint_Click()
{
    // The run, then the pages to the printer: a failure both meet is told once.
    const ToldOnce told;
    try {
        if (IReportObject *report = arvPreview->reportSource()) {
            // The report prints itself, with its own printer.
            if (!arvPreview->runReport())
                return;
            // A paper picked in the print dialog gets the report laid out anew for it.
            std::unique_ptr<IReportObject> again;
            printPages(report->document(), report->printer(), true, this, remakingReport(*report, again));
        } else {
            arvPreview->printReport(true);
        }
    } catch (const std::exception &error) {
        reportPrintFailure(error);
    }
}

void frmPreview::unload()
{
    done(QDialog::Rejected);
}

void frmPreview::done(int result)
{
    arvPreview->setReportSource(nullptr);
    QDialog::done(result);
}

// ---- exports -------------------------------------------------------------------------------------

QString frmPreview::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        out.append(description.contains(QLatin1Char('(')) ? description
                                                           : QStringLiteral("%1 (%2)").arg(description, pattern));
    }
    return out.join(QLatin1String(";;"));
}

const ReportDoc::Document *frmPreview::exportPages()
{
    if (!arvPreview->runReport())
        return nullptr;
    if (arvPreview->pages().pageCount() > 0)
        return &arvPreview->pages();
    IReportObject *report = arvPreview->reportSource();
    if (report && report->document().pageCount() > 0)
        return &report->document();
    return nullptr;
}

// The name chosen last for a spreadsheet; after another kind's name (or none), the report's name with
// ".xlsx" in the folder chosen last (or the documents folder): never the other kind's extension
// with a second one behind it.
QString frmPreview::proposedSpreadsheetName() const
{
    const QFileInfo last(m_exportFileName);
    if (!m_exportFileName.isEmpty() && last.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return m_exportFileName;
    ReportDoc::Document named;
    if (arvPreview->pages().pageCount() > 0) {
        named.title = arvPreview->pages().title;
        named.fileName = arvPreview->pages().fileName;
    } else if (const IReportObject *report = arvPreview->reportSource()) {
        named.title = report->documentName();
        named.fileName = report->document().fileName;
    }
    const QDir folder(m_exportFileName.isEmpty() ? documentsFolder() : last.absolutePath());
    return folder.filePath(offeredFileName(named) + QStringLiteral(".xlsx"));
}

void frmPreview::saveDialogExport(Export kind)
{
    try {
        QString title;
        QString filter;
        QString extension;
        switch (kind) {
        case Export::Excel: title = QStringLiteral("Export to Excel"), filter = excelFilter, extension = QStringLiteral("xlsx"); break;
        case Export::Html: title = QStringLiteral("Export to HTML"), filter = htmlFilter, extension = QStringLiteral("htm"); break;
        case Export::Pdf: title = QStringLiteral("Export to PDF"), filter = pdfFilter, extension = QStringLiteral("pdf"); break;
        case Export::Rtf: title = QStringLiteral("Export to RTF"), filter = rtfFilter, extension = QStringLiteral("rtf"); break;
        }
        // Only the spreadsheet export proposes a name, kept from the last one chosen; the others
        // the documents folder.
        if (kind != Export::Excel)
            m_exportFileName.clear();
        const QString proposed = kind == Export::Excel ? proposedSpreadsheetName() : documentsFolder();
        const QStringList alsoTaken = kind == Export::Html ? QStringList{QStringLiteral("html")} : QStringList();
        const QString chosen =
            withExtension(Prompts::current().saveFile(title, proposed, qtFilter(filter), false), extension, alsoTaken);
        if (chosen.isEmpty())
            return;
        m_exportFileName = chosen;
        const ReportDoc::Document *pages = exportPages();
        if (!pages)
            return;
        BusyCursor busy;
        QString problem;
        switch (kind) {
        case Export::Excel: problem = ReportExport::writeXlsx(*pages, chosen); break;
        case Export::Html: {
            const QString path = QDir::fromNativeSeparators(chosen);
            const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
            problem = ReportExport::writeHtml(*pages, path.left(cut), path.mid(cut));
            break;
        }
        case Export::Pdf: problem = ReportExport::writePdf(*pages, chosen); break;
        case Export::Rtf: problem = ReportExport::writeRtf(*pages, chosen); break;
        }
        if (!problem.isEmpty())
            showExportFailure(problem);
    } catch (const std::exception &error) {
        showExportFailure(QString::fromLocal8Bit(error.what()));
    }
}

void frmPreview::miFTextExport_Click()
{
    try {
        frmTextExportOptions options(this);
        options.showModal();
        if (options.Cancelled)
            return;
        ReportExport::TextOptions settings;
        settings.pageDelimiter = options.txtPageDelimiter->text();
        settings.fieldDelimiter = options.txtFieldDelimiter->text();
        settings.suppressBlankLines = options.chkSuppressBlank->isChecked();
        const QString fileName = withExtension(options.txtFileName->text(), QStringLiteral("txt"));
        const ReportDoc::Document *pages = exportPages();
        if (!pages)
            return;
        BusyCursor busy;
        const QString problem = ReportExport::writeText(*pages, fileName, settings);
        if (!problem.isEmpty())
            showExportFailure(problem);
    } catch (const std::exception &error) {
        showExportFailure(QString::fromLocal8Bit(error.what()));
    }
}
