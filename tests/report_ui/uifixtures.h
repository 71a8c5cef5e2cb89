#pragma once

#include "support/pdfwords.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "reports_lib/contract.h"
#include "report_ui/printdialogs.h"
#include "reportdoc/pagemodel.h"
#include "reportdoc/reportinterface.h"

#include <QGuiApplication>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>

// Two Letter pages: a title, headings with a rule, rows with special characters, an empty field,
// a row of empty fields, a text of two lines, a box, a check box, a picture and a footer; the
// second page a row, rich text of two paragraphs and the footer.
ReportDoc::Document twoPageDocument();
// The document with every page of that size (twips).
ReportDoc::Document withPageSize(const ReportDoc::Document &document, const QSizeF &size);

// The texts the document shows, page after page, as a reader of an export gets them back: each
// text item's lines joined by line ends (empty texts left out), each rich-text paragraph.
QStringList shownTexts(const ReportDoc::Document &document);

// A report object whose pages are given: already run, or run (once) when asked.
class FakeReport final : public IReportObject
{
public:
    FakeReport(ReportDoc::Document pages, bool alreadyRun);

    QString definitionName() const override { return QStringLiteral("rptFake"); }
    bool setProperty(const QString &, const QVariant &) override { return true; }
    const ReportPrinter &printer() const override;
    void setPrinter(const ReportPrinter &printer) override { m_printer = printer; }
    bool run() override;
    bool hasRun() const override { return m_hasRun; }
    void stop() override { ++stops; }
    void setPageHandler(std::function<void(int)> handler) override { pageHandler = std::move(handler); }
    QString errorText() const override { return failure; }
    const ReportDoc::Document &document() const override { return m_hasRun ? m_pages : m_none; }
    QString documentName() const override { return QStringLiteral("Fake report"); }
    std::unique_ptr<IReportObject> remade() const override;

    int runs = 0;
    int stops = 0;
    std::function<void(int)> pageHandler; // kept, never called
    QString failure; // a run fails with this text when it is not empty
    // Made again (for other paper), it lays out the same pages, as a report of its own paper does
    // (an envelope of its set-up's size); without it remade() is null.
    bool remakes = false;

private:
    ReportDoc::Document m_pages;
    ReportDoc::Document m_none;
    bool m_hasRun;
    mutable std::optional<ReportPrinter> m_printer;
};

// Prompts that record every message and file dialog, with the path each dialog proposed and its
// filter, and answer file dialogs from a list ("" cancels).
class RecordingPrompts final : public Prompts
{
public:
    RecordingPrompts() { Prompts::install(this); }
    ~RecordingPrompts() override { Prompts::install(nullptr); }

    struct Message
    {
        QString text;
        Icon icon;
        bool busyCursor = false; // shown while a busy cursor was up
    };
    struct FileDialog
    {
        QString title;
        QString proposed;
        QString filter;
        bool confirmOverwrite;
    };
    QList<Message> messages;
    QList<FileDialog> fileDialogs;
    QStringList files;

    QStringList texts() const;

    Answer message(const QString &text, Buttons, Icon icon, const QString &) override
    {
        messages.append({text, icon, QGuiApplication::overrideCursor() != nullptr});
        return Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &title, const QString &initial, const QString &filter, FileDialogState *) override
    {
        return next({title, initial, filter, false});
    }
    QString saveFile(const QString &title, const QString &initial, const QString &filter, bool confirm, FileDialogState *) override
    {
        return next({title, initial, filter, confirm});
    }
    QString chooseFolder(const QString &title, const QString &initial) override { return next({title, initial, {}, false}); }
    std::optional<QFont> chooseFont(const QFont &, const QString &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }

private:
    QString next(const FileDialog &dialog)
    {
        fileDialogs.append(dialog);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
};

// A print dialog that records what it was given and, when accepting, sends the print to a PDF
// file instead of a printer.
class FakePrintDialogs final : public PrintDialogs
{
public:
    FakePrintDialogs() { PrintDialogs::install(this); }
    ~FakePrintDialogs() override { PrintDialogs::install(nullptr); }

    struct Shown
    {
        QPageLayout layout;
        ReportPrinter settings;
        int pageCount;
        QString jobName;
        QString fileOffered; // the PDF file's name, when the print goes to one
    };
    QList<Shown> shown;
    bool accept = false;
    QString outputFile;
    // The paper the dialog ends with when accepted (the queue's own or one picked in it); none
    // leaves the printer's.
    std::optional<QPageLayout> paper;

    bool exec(QPrinter &printer, const ReportPrinter &settings, int pageCount, const QString &fileOffered, QWidget *parent) override;
};

// Printers for the tests: "Office Laser" (default; Letter, Legal, A4, #10 envelope and a custom
// size 257; bins 7 automatic, 4 manual, 258 envelope feeder) and "Envelope Printer".
FakePrinterBackend testPrinters(bool withEnvelopePrinter = true);

// The page sizes of a PDF file written by Qt, in points as the pages lie (their media boxes).
QList<QSizeF> pdfPageSizes(const QString &path);


// Why the title "Family and Friends" at the head of the PDF's pages does not centre on a page the
// given number of points wide (within 3 points), or is not there; empty when it centres.
QString familyTitleOffCentre(const QString &pdf, double pageWidth);

// Text of a PDF by pdftotext -layout (empty when poppler is not installed).
QString pdfText(const QString &path);

// Installs a printer backend for the life of the guard.
struct UsePrinters
{
    explicit UsePrinters(const PrinterBackend &backend) { PrinterBackend::install(&backend); }
    ~UsePrinters() { PrinterBackend::install(nullptr); }
};

// A guest list by category over the fixture family and forty neighbours: two pages with the
// shared titles and footer.
class GuestListFixture final : public ContractReport
{
public:
    explicit GuestListFixture(const QString &database);
    void reportStart() override;
};

// An envelope set-up of the party 1 (made when missing), as the set-up dialog stores it; its id.
struct EnvelopeSetupRow
{
    QString printer;
    int size;
    int bin;
    int orientation;
    double height;
    double width;
};
int addEnvelopeSetup(const EnvelopeSetupRow &setup);

// The fixture family and forty neighbours ("Neighbour 01" ... "Neighbour 40" in Newton).
void addNeighbours();

class QProcess;
class QTemporaryDir;

// A print server of the test's own: cupsd with its configuration, spool and logs in a temporary
// folder, listening on a socket there, with queues that write the PDF they are sent to a file:
// "KelvoraA4" (the default, on A4), "KelvoraLetter" (on Letter), "KelvoraEnvelope" (on the #10
// envelope), "KelvoraRefusing" (on A4, refusing jobs: "Closed for maintenance") and "KelvoraPaused"
// (on A4, stopped: it keeps its jobs), each offering Letter, A4 and the #10 and DL envelopes,
// printing 12 points inside the paper's edges, with the bins Automatic (the default), Manual Feed
// and Envelope Feeder (the media sources "auto", "manual" and "envelope"); "KelvoraOffice" (on
// Letter, the bins Tray 1 (the default), Tray 2, Manual Feed and Envelope Feeder: "tray-1",
// "tray-2", "manual", "envelope-feeder"), "KelvoraTrays" (the same with Tray 3 before the envelope
// feeder), "KelvoraA5" (on A5, offering A5 and Letter only), "KelvoraNoPaper" (on A4, stopped:
// "Out of paper"), "KelvoraGone" (on A4, to be deleted) and "KelvoraDuplex" (as the office printer,
// printing on both sides unless asked otherwise). Every queue prints on one or both sides of the
// paper. While it runs, CUPS_SERVER names it, so that Qt's print support and the
// printer lists reach it and no other.
class PrivatePrintServer
{
public:
    PrivatePrintServer();  // starts the server; problem() says why it could not
    ~PrivatePrintServer(); // stops it and names the server that was named before
    PrivatePrintServer(const PrivatePrintServer &) = delete;
    PrivatePrintServer &operator=(const PrivatePrintServer &) = delete;

    QString problem() const { return m_problem; } // empty while it runs
    QString outputOf(const QString &queue) const;  // the file the queue's last job was written to
    // Empties that file: the print server writes a job over what is there without shortening it.
    bool emptyOutput(const QString &queue) const;
    int completedJobs(const QString &queue) const;
    int waitingJobs(const QString &queue) const; // taken and not yet done
    // Makes the queue the server's default printer, as lpadmin -d does; false when it did not take.
    bool setDefaultQueue(const QString &queue) const;
    // Deletes the queue, as lpadmin -x does; false when it did not take.
    bool deleteQueue(const QString &queue) const;
    int queueCount() const; // the queues the server has now
    // Waits (at most timeoutMs) until the queue has completed more than `before` jobs and has none
    // waiting; false when it has not.
    bool waitForJobs(const QString &queue, int before, int timeoutMs) const;
    // An attribute of the queue's last completed job as text ("media", "job-name", ...).
    QString lastJobAttribute(const QString &queue, const char *name) const;

private:
    bool start();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_problem;
    QByteArray m_serverBefore;
};
