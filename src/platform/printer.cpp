#include "platform/printer.h"

#include "platform/servicehook.h"
#include "platform/twips.h"

#include <QLocale>
#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace {

// What a process without the system's printers (one that loads the model library alone) has: no
// printer, so a report lays out on the usual paper of the user's locale and writes PDF.
class NoPrinters final : public PrinterBackend
{
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    QList<PaperSizeInfo> paperSizes(const QString &) const override { return {}; }
    QList<PaperBinInfo> paperBins(const QString &) const override { return {}; }
    int defaultPaperSize(const QString &) const override { return PaperSizes::usualFor(QLocale()); }
};

const NoPrinters noPrinters;
constinit ServiceHook<const PrinterBackend> printerBackendHook(noPrinters);

} // namespace

// ---- paper size numbers -----------------------------------------------------------------------

namespace PaperSizes {

QSizeF twips(const QPageSize &size)
{
    QSizeF twips;
    if (size.definitionUnits() == QPageSize::Millimeter)
        twips = size.size(QPageSize::Millimeter) * (Twips::perInch / 25.4);
    else // inch sizes: Qt's whole points are the exact ones (4 1/8 inches = 297 points)
        twips = QSizeF(size.sizePoints()) * 20.0;
    return QSizeF(std::round(twips.width()), std::round(twips.height()));
}

int idOf(int qtPageSizeId)
{
    const auto id = QPageSize::PageSizeId(qtPageSizeId);
    if (id == QPageSize::Custom)
        return 0;
    const int windows = QPageSize::windowsId(id);
    return windows > 0 ? windows : 128 + qtPageSizeId;
}

static QPageSize::PageSizeId qtIdOf(int id)
{
    if (id <= 0 || id >= firstCustom)
        return QPageSize::Custom;
    if (id > 128 && id - 128 <= int(QPageSize::LastPageSize))
        return QPageSize::PageSizeId(id - 128);
    return QPageSize::id(id);
}

QSizeF twips(int id)
{
    const QPageSize::PageSizeId qt = qtIdOf(id);
    if (qt == QPageSize::Custom)
        return QSizeF();
    return twips(QPageSize(qt));
}

int usualFor(const QLocale &locale)
{
    static const QList<QLocale::Territory> letterTerritories = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,     QLocale::Philippines,
        QLocale::PuertoRico,   QLocale::Belize,     QLocale::Chile,      QLocale::Colombia,
        QLocale::CostaRica,    QLocale::Guatemala,  QLocale::Nicaragua,  QLocale::Panama,
        QLocale::ElSalvador,   QLocale::Venezuela,  QLocale::AnyTerritory};
    const bool letter = locale.language() == QLocale::C || letterTerritories.contains(locale.territory());
    return idOf(int(letter ? QPageSize::Letter : QPageSize::A4));
}

bool isEnvelope(int id)
{
    const QPageSize::PageSizeId qt = qtIdOf(id);
    return qt != QPageSize::Custom && QPageSize::key(qt).startsWith(QLatin1String("Env"));
}

bool takesAReportPage(int id, const QSizeF &portrait)
{
    constexpr double tolerance = 60; // twips, three points
    const QSizeF a4 = twips(QPageSize(QPageSize::A4));
    const QSizeF letter = twips(QPageSize(QPageSize::Letter));
    const QSizeF least(std::min(a4.width(), letter.width()) - tolerance, std::min(a4.height(), letter.height()) - tolerance);
    const QSizeF upright(std::min(portrait.width(), portrait.height()), std::max(portrait.width(), portrait.height()));
    return !isEnvelope(id) && upright.width() >= least.width() && upright.height() >= least.height();
}

QString name(int id)
{
    const QPageSize::PageSizeId qt = qtIdOf(id);
    return qt == QPageSize::Custom ? QStringLiteral("Custom") : QPageSize::name(qt);
}

} // namespace PaperSizes

QString gonePrinterText(const QString &gone, const QString &used)
{
    QString text = QStringLiteral("The printer \"%1\" is not available.").arg(gone);
    if (!used.isEmpty())
        text += QStringLiteral("  \"%1\" is used instead.").arg(used);
    return text;
}

// ---- the PDF output ------------------------------------------------------------------------------

QString PdfOutput::name()
{
    return QStringLiteral("PDF File");
}

QList<PaperSizeInfo> PdfOutput::paperSizes()
{
    QList<PaperSizeInfo> sizes;
    const auto add = [&sizes](QPageSize::PageSizeId id) {
        sizes.append(PaperSizeInfo{QPageSize::name(id), PaperSizes::idOf(int(id)), PaperSizes::twips(QPageSize(id))});
    };
    for (const QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::A4})
        add(id);
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageSize = QPageSize::PageSizeId(id);
        if (QPageSize::key(pageSize).startsWith(QLatin1String("Env")))
            add(pageSize);
    }
    return sizes;
}

// ---- backends -----------------------------------------------------------------------------------

int PrinterBackend::sameBin(const QString &from, int bin, const QString &to) const
{
    if (bin == 0)
        return 0;
    const QList<PaperBinInfo> wanted = paperBins(from);
    const auto known = std::find_if(wanted.begin(), wanted.end(), [bin](const PaperBinInfo &info) { return info.id == bin; });
    for (const PaperBinInfo &offered : paperBins(to)) {
        if (known == wanted.end() ? offered.id == bin && bin < PaperSizes::firstCustom
                                  : (known->keyword.isEmpty() ? offered.name == known->name : offered.keyword == known->keyword))
            return offered.id;
    }
    return 0;
}

QStringList PrinterBackend::printerChoices() const
{
    const QStringList names = printerNames();
    if (names.isEmpty() && writesPdf())
        return {PdfOutput::name()};
    return names;
}

QString PrinterBackend::defaultChoice() const
{
    const QString name = defaultPrinterName();
    if (name.isEmpty() && printerNames().isEmpty() && writesPdf())
        return PdfOutput::name();
    return name;
}

const PrinterBackend &PrinterBackend::current()
{
    return printerBackendHook.current();
}

void PrinterBackend::install(const PrinterBackend *backend)
{
    printerBackendHook.install(backend);
}

void PrinterBackend::setSystem(const PrinterBackend *backend)
{
    printerBackendHook.setOwn(backend ? backend : &noPrinters);
}

void FakePrinterBackend::addPrinter(const Printer &printer, bool isDefault)
{
    m_printers.append(printer);
    if (isDefault || m_default.isEmpty())
        m_default = printer.name;
}

QStringList FakePrinterBackend::printerNames() const
{
    QStringList names;
    for (const Printer &p : m_printers)
        names.append(p.name);
    return names;
}

const FakePrinterBackend::Printer *FakePrinterBackend::find(const QString &name) const
{
    for (const Printer &p : m_printers) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

QList<PaperSizeInfo> FakePrinterBackend::paperSizes(const QString &printer) const
{
    const Printer *p = find(printer);
    return p ? p->sizes : QList<PaperSizeInfo>();
}

QList<PaperBinInfo> FakePrinterBackend::paperBins(const QString &printer) const
{
    const Printer *p = find(printer);
    return p ? p->bins : QList<PaperBinInfo>();
}

int FakePrinterBackend::defaultPaperSize(const QString &printer) const
{
    const Printer *p = find(printer);
    return p ? p->defaultSize : 1;
}

// ---- the printer object -------------------------------------------------------------------------

ReportPrinter::ReportPrinter() : ReportPrinter(PrinterBackend::current())
{
}

ReportPrinter::ReportPrinter(const PrinterBackend &backend) : m_backend(&backend)
{
    m_device = backend.defaultPrinterName();
    setPaperSize(m_device.isEmpty() ? PaperSizes::usualFor(QLocale()) : backend.defaultPaperSize(m_device));
}

void ReportPrinter::setDeviceName(const QString &name)
{
    const QString chosen = name.isEmpty() ? m_backend->defaultPrinterName() : name;
    const bool pdf = chosen == PdfOutput::name() && m_backend->writesPdf();
    if (chosen.isEmpty() || (!pdf && !m_backend->printerNames().contains(chosen)))
        throw PrinterError(PrinterError::printerUnavailable,
                           QStringLiteral("The printer \"%1\" is not available.").arg(name));
    m_device = chosen;
    setPaperSize(m_paperSize);
}

void ReportPrinter::setOrientation(int orientation)
{
    m_orientation = orientation == 2 ? 2 : 1;
}

void ReportPrinter::setPaperSize(int id)
{
    m_paperSize = qint16(id);
    if (id >= PaperSizes::firstCustom) {
        for (const PaperSizeInfo &size : paperSizes()) {
            if (size.id == id) {
                m_portrait = size.size;
                return;
            }
        }
        return; // a custom size keeps the dimensions it was given
    }
    for (const PaperSizeInfo &size : paperSizes()) {
        if (size.id == id) {
            m_portrait = size.size;
            return;
        }
    }
    const QSizeF standard = PaperSizes::twips(id);
    if (standard.isValid())
        m_portrait = standard;
    else if (!m_portrait.isValid())
        m_portrait = PaperSizes::twips(1);
}

double ReportPrinter::paperWidth() const
{
    return m_orientation == 2 ? m_portrait.height() : m_portrait.width();
}

double ReportPrinter::paperHeight() const
{
    return m_orientation == 2 ? m_portrait.width() : m_portrait.height();
}

void ReportPrinter::setPaperWidth(double twips)
{
    if (m_orientation == 2)
        m_portrait.setHeight(twips);
    else
        m_portrait.setWidth(twips);
}

void ReportPrinter::setPaperHeight(double twips)
{
    if (m_orientation == 2)
        m_portrait.setWidth(twips);
    else
        m_portrait.setHeight(twips);
}

void ReportPrinter::takeReportPaper()
{
    if (!PaperSizes::takesAReportPage(m_paperSize, m_portrait))
        setPaperSize(PaperSizes::usualFor(QLocale()));
}

bool ReportPrinter::isPdfOutput() const
{
    return m_device == PdfOutput::name() && !m_backend->printerNames().contains(m_device);
}

QList<PaperSizeInfo> ReportPrinter::paperSizes() const
{
    if (isPdfOutput())
        return PdfOutput::paperSizes();
    return m_device.isEmpty() ? QList<PaperSizeInfo>() : m_backend->paperSizes(m_device);
}

QList<PaperBinInfo> ReportPrinter::paperBins() const
{
    if (isPdfOutput())
        return {};
    return m_device.isEmpty() ? QList<PaperBinInfo>() : m_backend->paperBins(m_device);
}
