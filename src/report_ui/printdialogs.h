#pragma once

#include "reportdoc/pagemodel.h"
#include "widgets/screensapi.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include <stdexcept>

KELVORA_SCREENS_API_BEGIN

class QPrinter;
class QWidget;
class ReportPrinter;

// The print dialog of the preview window. The real one shows Qt's print dialog; tests install
// their own, so that no test ever waits on it.
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;

    // Shows the print dialog for printer, which has been given the settings of the printer object
    // settings. True when the user chose to print; the paper, page range, order and copies are then
    // in printer, the odd or even pages among its print job's options ("page-set"), with the
    // program's own options (the bin) kept where the user did not choose otherwise. Printing to a
    // file offers fileOffered (a full path).
    virtual bool exec(QPrinter &printer, const ReportPrinter &settings, int pageCount, const QString &fileOffered,
                      QWidget *parent) = 0;

    // The dialogs in use: Qt's unless a test installed others.
    static PrintDialogs &current();
    static void install(PrintDialogs *dialogs); // not owned; nullptr restores Qt's
};

// What the print dialog asks of the pages besides printer and paper: the range, the odd or even
// pages of it, their order and the copies. The program applies every one of them itself and hands
// none to the print system, so that a printer and a PDF file get the same pages.
struct PrintRun
{
    enum class PageSet { All, Odd, Even };
    int fromPage = 0; // 0: from the first page
    int toPage = 0;   // 0: to the last page
    // Odd and even count the pages of the range (the first of it is odd), as the print system
    // counts the pages of a job.
    PageSet pageSet = PageSet::All;
    bool reverse = false; // the last page first
    int copies = 1;
    bool collate = true; // 1, 2, 3, 1, 2, 3 rather than 1, 1, 2, 2, 3, 3
    // Printed on both sides of the paper: the pages go by sheets (two pages each), and the order
    // and the copies are the sheets' (see pagesOfRun).
    bool twoSided = false;
};

// A place in a run that a blank page takes (pagesOfRun).
inline constexpr int blankPageOfRun = -1;

// The pages a run of a document of pageCount pages sends, as indexes from 0, in their order. On
// both sides of the paper each sheet keeps the front and back a single copy has: every copy, and
// every merged document of a copy (documentStarts: the page each one after the first begins on),
// starts on a sheet of its own, reversed order reverses the sheets, uncollated copies repeat each
// sheet; a blank page (blankPageOfRun) fills the back of a sheet where its document ends on a
// front.
QList<int> pagesOfRun(int pageCount, const PrintRun &run, const QList<int> &documentStarts = {});

// The pages could not be printed (number 482, a printer error). A message of the print system's
// (which printer, and why its queue did not take the job) is told to the user with the error.
class PrintError : public std::runtime_error
{
public:
    static constexpr int printerError = 482;
    explicit PrintError(const QString &message, bool fromPrintSystem = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_fromPrintSystem(fromPrintSystem)
    {
    }
    int number() const { return printerError; }
    const QString &message() const { return m_message; }
    bool fromPrintSystem() const { return m_fromPrintSystem; }

private:
    QString m_message;
    bool m_fromPrintSystem;
};

// The name a file of the pages is offered under, without extension: their file name (else their
// title) without the characters a file name cannot carry; "Document" when nothing is left.
QString offeredFileName(const ReportDoc::Document &pages);

// Lays pages out again for the printer given (another paper); null when they cannot be.
using LayOutAgain = std::function<const ReportDoc::Document *(const ReportPrinter &printer)>;

class IReportObject;
// Lays a report out again: the report made anew, given the printer, runs; `made` keeps it (and so
// its pages) and must outlive the print. Null pages where the report cannot be made again.
LayOutAgain remakingReport(const IReportObject &report, std::unique_ptr<IReportObject> &made);

// Prints the pages with the printer, its paper size, orientation and bin; with showDialog the print
// dialog comes first. Pages laid out for other paper than the printer's (an envelope, a label sheet,
// stationery) go out on their own size whatever the dialog's paper; pages laid out for the printer's
// paper are laid out again by layOutAgain (when given) for a paper the dialog ends with. The dialog's
// run (PrintRun) is applied here: the job holds each page as often and where it goes. False when
// there was nothing to print or the dialog was cancelled. Throws PrintError when the printer fails or
// the print system does not take the job; a paused queue takes it and keeps it, and the user is told
// that it waits. Pages on paper the printer does not have are printed with the user told so.
bool printPages(const ReportDoc::Document &pages, const ReportPrinter &printer, bool showDialog, QWidget *parent,
                const LayOutAgain &layOutAgain = {});

// Tells the user that printing failed: a PrintError as the printer error it is (with the print
// system's message where it has one), anything else as an unexpected error with its description.
void reportPrintFailure(const std::exception &error);

KELVORA_SCREENS_API_END
