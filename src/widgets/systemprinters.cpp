#include "widgets/systemprinters.h"

#include "platform/printer.h"
#include "platform/printer_cups.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/printdialogworkarounds.h"

#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace {

class SystemPrinterBackend final : public PrinterBackend
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    QList<PaperSizeInfo> paperSizes(const QString &printer) const override;
    QList<PaperBinInfo> paperBins(const QString &printer) const override;
    int defaultPaperSize(const QString &printer) const override;
    bool acceptsJobs(const QString &printer) const override { return CupsQueues::acceptsJobs(printer); }
    bool tookLastJob() const override { return CupsQueues::lastRequestSucceeded(); }
    QString lastJobAnswer() const override { return CupsQueues::lastRequestAnswer(); }
    QString queueReason(const QString &printer) const override { return CupsQueues::stateOf(printer).reason; }
    bool holdsJobs(const QString &printer) const override { return CupsQueues::stateOf(printer).paused; }
};

QStringList SystemPrinterBackend::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinterBackend::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

QList<PaperSizeInfo> SystemPrinterBackend::paperSizes(const QString &printer) const
{
    QList<PaperSizeInfo> out;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return out;
    int nextCustom = PaperSizes::firstCustom + 1;
    for (const QPageSize &size : info.supportedPageSizes()) {
        int id = PaperSizes::idOf(int(size.id()));
        if (id == 0)
            id = nextCustom++;
        out.append(PaperSizeInfo{size.name(), id, PaperSizes::twips(size)});
    }
    return out;
}

QList<PaperBinInfo> SystemPrinterBackend::paperBins(const QString &printer) const
{
    QList<PaperBinInfo> out;
    for (const CupsBins::Bin &bin : CupsBins::list(printer))
        out.append(PaperBinInfo{bin.name, bin.id, bin.keyword});
    return out;
}

int SystemPrinterBackend::defaultPaperSize(const QString &printer) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return 1;
    const int id = PaperSizes::idOf(int(info.defaultPageSize().id()));
    return id > 0 ? id : 1;
}

// The system's printers serve every report from the time the library loads.
[[maybe_unused]] const bool systemPrintersRegistered = [] {
    static const SystemPrinterBackend backend;
    PrinterBackend::setSystem(&backend);
    return true;
}();

} // namespace

namespace {

// The report printer's bin as its own printer (the set-up's) lists it; none for the printer's
// default. A bin is known on other printers by its keyword, its number being its place in the list
// of one printer only.
std::optional<CupsBins::Bin> binOfSetup(const ReportPrinter &printer, const QString &jobPrinter)
{
    if (printer.paperBin() == 0)
        return std::nullopt;
    const QString &own = printer.deviceName().isEmpty() || printer.isPdfOutput() ? jobPrinter : printer.deviceName();
    for (const CupsBins::Bin &bin : CupsBins::list(own)) {
        if (bin.id == printer.paperBin())
            return bin;
    }
    return std::nullopt;
}

// The bin of that keyword on the printer.
std::optional<CupsBins::Bin> binOn(const QString &printer, const QString &keyword)
{
    for (const CupsBins::Bin &bin : CupsBins::list(printer)) {
        if (bin.keyword == keyword)
            return bin;
    }
    return std::nullopt;
}

// Gives the job the report printer's bin, the same bin on the printer the job goes to; where that
// printer has none of its name, the printer's default serves and, with tell, the user hears so.
void putBin(const ReportPrinter &printer, QPrinter &device, bool tell)
{
    if (printer.paperBin() == 0 || device.outputFormat() != QPrinter::NativeFormat || !device.printEngine())
        return;
    const QString jobPrinter = device.printerName();
    const std::optional<CupsBins::Bin> wanted = binOfSetup(printer, jobPrinter);
    if (!wanted)
        return;
    const std::optional<CupsBins::Bin> bin = binOn(jobPrinter, wanted->keyword);
    if (!bin) {
        if (tell && !CupsBins::list(jobPrinter).isEmpty()) {
            Notices::inform(QStringLiteral("The printer \"%1\" has no bin \"%2\": the job uses the printer's default bin.")
                                .arg(jobPrinter, wanted->name),
                            Prompts::Icon::Information);
        }
        return;
    }
    QStringList options = PrintDialogWorkarounds::jobOptions(device);
    // A bin picked in the print dialog (its own name for it is the printer description's) stands.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options.at(i) == QLatin1String("media-source") || options.at(i) == QLatin1String("InputSlot"))
            return;
    }
    options << QStringLiteral("media-source") << bin->keyword;
    PrintDialogWorkarounds::setJobOptions(device, options);
}

} // namespace

void SystemPrinters::applyTo(const ReportPrinter &printer, QPrinter &device)
{
    const QString &name = printer.deviceName();
    if (printer.isPdfOutput())
        device.setOutputFormat(QPrinter::PdfFormat);
    else if (!name.isEmpty())
        device.setPrinterName(name);
    const bool landscape = printer.orientation() == 2;
    const QSizeF portrait = landscape ? QSizeF(printer.paperHeight(), printer.paperWidth())
                                      : QSizeF(printer.paperWidth(), printer.paperHeight());
    const QSizeF points(portrait.width() / 20.0, portrait.height() / 20.0);
    device.setPageSize(QPageSize(points, QPageSize::Point, PaperSizes::name(printer.paperSize()), QPageSize::FuzzyMatch));
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    putBin(printer, device, false);
}

void SystemPrinters::keepJobOptions(const ReportPrinter &printer, QPrinter &device, bool binPicked)
{
    if (!binPicked)
        putBin(printer, device, true);
}

int SystemPrinters::binPlace(const ReportPrinter &printer, const QString &onPrinter)
{
    const std::optional<CupsBins::Bin> wanted = binOfSetup(printer, onPrinter);
    if (!wanted)
        return -1;
    const QList<CupsBins::Bin> bins = CupsBins::list(onPrinter);
    for (qsizetype place = 0; place < bins.size(); ++place) {
        if (bins.at(place).keyword == wanted->keyword)
            return int(place);
    }
    return -1;
}

QString SystemPrinters::takeJobOption(QPrinter &device, const QString &name)
{
    QStringList options = PrintDialogWorkarounds::jobOptions(device);
    QString value;
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options.at(i) == name) {
            value = options.at(i + 1);
            options.remove(i, 2);
        } else {
            i += 2;
        }
    }
    if (!value.isNull())
        PrintDialogWorkarounds::setJobOptions(device, options);
    return value;
}
