#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <stdexcept>

KELVORA_MODEL_API_BEGIN

class QLocale;
class QPageSize;

// Paper sizes and bins carry the numbers the printer settings use: the old Windows paper and bin
// numbers where a size or bin has one (1 Letter, 5 Legal, 9 A4, 20 envelope #10; bin 7 automatic,
// 4 manual, ...), 129 and up for other named sizes, 256 and up for custom sizes and other bins.
struct PaperSizeInfo
{
    QString name;
    int id = 0;
    QSizeF size; // twips, portrait (width, height)
};

struct PaperBinInfo
{
    QString name;
    int id = 0;
    QString keyword = {}; // the print system's name of the bin ("tray-1"), the same on every printer; may be empty
};

// The failure of a printer that cannot be used; number 5707 for a named printer that is not there.
class PrinterError : public std::runtime_error
{
public:
    static constexpr int printerUnavailable = 5707;
    PrinterError(int number, const QString &message)
        : std::runtime_error(message.toStdString()), m_number(number), m_message(message)
    {
    }
    int number() const { return m_number; }
    const QString &message() const { return m_message; }

private:
    int m_number;
    QString m_message;
};

// What the user hears when the printer a set-up names is gone and `used` prints in its place
// (empty: no printer at all).
QString gonePrinterText(const QString &gone, const QString &used);

// Where no printer is installed, documents print to a PDF file (the print dialog asks for its
// name). The PDF output then stands in the printer lists as the one printer, with the paper sizes a
// PDF file takes: Letter, Legal, A4 and the envelope sizes. A set-up that names it goes on printing
// to PDF after a printer has been installed.
namespace PdfOutput {
QString name();
QList<PaperSizeInfo> paperSizes();
} // namespace PdfOutput

// Where printers, their paper sizes and bins come from: the system's printers, or a fake in tests.
class PrinterBackend
{
public:
    virtual ~PrinterBackend() = default;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0; // empty when there is no printer
    virtual QList<PaperSizeInfo> paperSizes(const QString &printer) const = 0;
    virtual QList<PaperBinInfo> paperBins(const QString &printer) const = 0;
    virtual int defaultPaperSize(const QString &printer) const = 0;
    // Whether documents can be written to PDF files in place of a printer.
    virtual bool writesPdf() const { return true; }
    // Whether the print system takes jobs for the printer now: a queue set to refuse them does
    // not; a paused queue takes them and keeps them.
    virtual bool acceptsJobs(const QString &printer) const
    {
        static_cast<void>(printer);
        return true;
    }
    // Right after a job was handed to the print system by this thread: whether it took the job.
    virtual bool tookLastJob() const { return true; }
    // The print system's word on the last job this thread handed it, where it did not take it
    // ("The printer or class does not exist."); empty when it has none.
    virtual QString lastJobAnswer() const { return QString(); }
    // What the print system says of the printer's queue: its state message, else its state
    // reasons, else (for a printer it does not know) its answer; empty when it says nothing.
    virtual QString queueReason(const QString &printer) const
    {
        static_cast<void>(printer);
        return QString();
    }
    // Whether the queue is paused: it takes jobs and keeps them until it is resumed.
    virtual bool holdsJobs(const QString &printer) const
    {
        static_cast<void>(printer);
        return false;
    }

    // The bin of printer `to` that is bin `bin` of printer `from`: a bin's number past the fixed
    // table is its place on one printer only, so it is found by its keyword (else its name); 0, the
    // printer's default, where `to` has no such bin or `bin` is 0.
    int sameBin(const QString &from, int bin, const QString &to) const;
    // The printers to offer: the installed ones, else the PDF output where it serves, else none.
    QStringList printerChoices() const;
    // What a set-up that names no printer uses: the default printer, else the PDF output (else "").
    QString defaultChoice() const;

    // The backend in use: the system's unless a test installed another; in a process that has not
    // registered the system's printers (the model library alone), one with no printer.
    static const PrinterBackend &current();
    static void install(const PrinterBackend *backend); // not owned; nullptr restores the system's
    // The system's printers (widgets/systemprinters.h), which register as the program loads.
    static void setSystem(const PrinterBackend *backend);
};

// Printers described by the test that installs it.
class FakePrinterBackend final : public PrinterBackend
{
public:
    struct Printer
    {
        QString name;
        QList<PaperSizeInfo> sizes;
        QList<PaperBinInfo> bins;
        int defaultSize = 1;
    };
    void addPrinter(const Printer &printer, bool isDefault = false);
    bool pdfOutput = true; // whether the PDF output serves

    bool writesPdf() const override { return pdfOutput; }

    QStringList printerNames() const override;
    QString defaultPrinterName() const override { return m_default; }
    QList<PaperSizeInfo> paperSizes(const QString &printer) const override;
    QList<PaperBinInfo> paperBins(const QString &printer) const override;
    int defaultPaperSize(const QString &printer) const override;

private:
    const Printer *find(const QString &name) const;
    QList<Printer> m_printers;
    QString m_default;
};

namespace PaperSizes {
// A Qt page size in whole twips (portrait), from the unit the size is defined in.
QSizeF twips(const QPageSize &size);
// The standard size of a paper size number in twips (portrait), invalid for an unknown number.
QSizeF twips(int id);
// The size number of a Qt page size (its Windows number, else 128 + Qt's id; 0 for custom).
int idOf(int qtPageSizeId);
// A name for a standard size number.
QString name(int id);
constexpr int firstCustom = 256;
// The paper a locale's users have: Letter where Letter is the usual paper (the United States,
// Canada, Mexico, the Philippines and parts of Latin America; the C locale too), A4 elsewhere.
int usualFor(const QLocale &locale);
// Whether a size number is an envelope's.
bool isEnvelope(int id);
// Whether paper of this size number and these dimensions (twips, portrait) takes a page of a report:
// no envelope, and as wide and as high as both A4 and Letter are.
bool takesAReportPage(int id, const QSizeF &portrait);
} // namespace PaperSizes

// The printer object of a report: a device by name, orientation, paper size, bin and custom
// paper dimensions. With no printer on the machine it still answers (the usual paper of the
// user's locale, portrait), so reports lay out, preview and write PDF.
class ReportPrinter
{
public:
    // The default printer of the backend (none when there is none).
    ReportPrinter();
    explicit ReportPrinter(const PrinterBackend &backend);

    const QString &deviceName() const { return m_device; }
    // An empty name chooses the default printer. Throws PrinterError 5707 when the named printer
    // cannot be used; the object then keeps its printer.
    void setDeviceName(const QString &name);
    bool hasPrinter() const { return !m_device.isEmpty(); }
    // Whether the device is the PDF output (and no printer of that name).
    bool isPdfOutput() const;

    int orientation() const { return m_orientation; } // 1 portrait, 2 landscape
    void setOrientation(int orientation);

    qint16 paperSize() const { return m_paperSize; }
    // A standard number takes the printer's (or the standard) dimensions; 256 and up keep the
    // custom width and height.
    void setPaperSize(int id);
    qint16 paperBin() const { return m_paperBin; }
    void setPaperBin(int id) { m_paperBin = qint16(id); }

    // Paper width and height in twips as the paper lies in the current orientation.
    double paperWidth() const;
    double paperHeight() const;
    // Custom dimensions, given as the paper lies in the current orientation.
    void setPaperWidth(double twips);
    void setPaperHeight(double twips);

    QList<PaperSizeInfo> paperSizes() const;
    QList<PaperBinInfo> paperBins() const;

    // Puts the printer on the usual paper of the user's locale when its paper is an envelope or
    // smaller than a page of a report (a printer whose own paper is an envelope).
    void takeReportPaper();

private:
    const PrinterBackend *m_backend;
    QString m_device;
    int m_orientation = 1;
    qint16 m_paperSize = 1;
    qint16 m_paperBin = 0;
    QSizeF m_portrait; // twips
};

KELVORA_MODEL_API_END
