#pragma once

#include "widgets/screensapi.h"

#include <QList>
#include <QStringList>

KELVORA_SCREENS_API_BEGIN

class QComboBox;
class QDialog;
class QLineEdit;
class QPrintDialog;
class QPrinter;
class QWidget;

// Everything the program does with Qt's print dialog and CUPS print engine beyond their public
// interface, in one place. Each was written against Qt 6.4 (as Debian 12 ships it) and says the
// behaviour it depends on and what tells that it can go. The print dialog tests (tests/report_ui)
// find every private name here in a real dialog and a real queue's engine, so a Qt that renames one
// fails there rather than quietly in use (a lookup then gives nothing and the program goes on
// without the workaround).
namespace PrintDialogWorkarounds {

// --- The job's options ----------------------------------------------------------------------
// Qt's CUPS engine keeps a print job's options as name/value pairs under an undocumented property
// key (0xfe00, PPK_CupsOptions of Qt's private qcups_p.h), and the print dialog replaces them as it
// is accepted. The program reads the page set ("page-set") back out of them and puts its bin
// ("media-source") back in. It can go when QPrinter takes job options (or a bin) publicly.

// The job's options, empty where the printer has no engine or it keeps none (a PDF file).
QStringList jobOptions(QPrinter &device);
// Replaces them; nothing happens where the printer has no engine.
void setJobOptions(QPrinter &device, const QStringList &options);

// --- The print dialog's private children ----------------------------------------------------
// QPrintDialog on Unix builds its widgets from Designer forms whose object names are no interface.

// The list of printers ("printers"): the program reads the printer chosen to find the set-up's bin
// among that printer's bins. It can go when the dialog tells the printer chosen publicly.
QComboBox *printerList(QPrintDialog &dialog);

// The output file's field ("filename"): Qt offers a file in the home folder under the job's name as
// it comes (blanks and colons kept), and the program puts its own file there. It can go when the
// dialog offers QPrinter::outputFileName as it is.
QLineEdit *fileNameField(QPrintDialog &dialog);

// The choice of a list of pages ("pagesRadioButton") and its field ("pagesLineEdit"): Qt 6.4
// offers them beside From and To, and the field refuses every entry ("does not follow the correct
// syntax"), so the program hides them. They can go when the field takes a list such as "1-2,4" and
// QPrinter hands it over (QPrinter::pageRanges), or QAbstractPrintDialog gets an option for it.
QWidget *listOfPagesChoice(QPrintDialog &dialog);
QLineEdit *listOfPagesField(QPrintDialog &dialog);

// --- The printer's properties, the dialog the print dialog opens on "Properties" ---------------

// The paper list ("pageSizeCombo"): Qt makes the properties on the queue's own paper, not the
// printer's, as they open or as the print dialog closes; the program shows the paper the pages are
// laid out for. It can go when the properties open on QPrinter's page size.
QComboBox *paperList(QDialog &properties);

// What the properties show above their OK and Cancel (a page widget holding the tabs, the first
// widget of their layout): Qt gives it no room to shrink, so that on a screen lower than the
// properties (472 by 584 at the least) OK and Cancel lie below it, and the program puts it in a
// scroll area there. It can go when the properties fit a screen of 560 pixels. Null where the
// layout holds no such widget.
QWidget *propertiesContent(QDialog &properties);

// The list among the printer's own options that offers the option of that keyword of the printer's
// description ("InputSlot" for the bins): Qt keeps the option (a ppd_option_t pointer) in each
// list's dynamic property "_q_ppd_option" and the place of each choice in the option as the entry's
// data. The program puts the bins' list on the set-up's bin. It can go when the properties open on
// the bin of the job's options. Null where no list offers it.
QComboBox *printerOptionList(QDialog &properties, const char *keyword);

} // namespace PrintDialogWorkarounds

KELVORA_SCREENS_API_END
