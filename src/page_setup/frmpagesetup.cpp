/*
 * Runs the modal page set-up dialog for an envelope, a label sheet or another document, which may
 * carry several cards to a page. Setup_Paper takes one dialog through begin, exec and finish:
 * begin loads the stored values, exec lets the user edit them, and finish hands back the id and
 * summary and undoes a cancelled edit of the caller's document. The working values live in the
 * CDocument and, for envelope positions, in m_positions; lengths there are Twips, shown in the
 * chosen unit. Registered controls commit when they lose the focus, and OK commits the focused one
 * before it writes any row. Choosing a printer refills the sizes and bins from the document's
 * values, so those must be loaded first.
 */
#include "page_setup/frmpagesetup.h"

#include "page_setup/frmlabeldimensions.h"
#include "page_setup/pagesetupfields.h"
#include "page_setup/model/pagesetupstore.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/numbervalidator.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "widgets/textlimits.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using ComboAssist::itemId;
using ComboAssist::setCurrentQuietly;
using ComboAssist::typeAhead;
using PageSetupStore::intOf;
using PageSetupStore::setupTwipsOf;
using PageSetupStore::textOf;

namespace {

// From this id upwards the user's own height and width count and their fields are enabled; below
// it the printer supplies both.
constexpr int customSize = PaperSizes::firstCustom; // 256: the generic "Custom" size

// A key of LabelManufacturers, or no value for none (the column refers to that table).
QVariant makerKey(qint32 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

} // namespace

// ---- construction ---------------------------------------------------------------------------------

frmPageSetup::frmPageSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    // CustomizeWindowHint drops the default title bar buttons, so the window has just those named
    // here: a title and a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildUi();
}

frmPageSetup::~frmPageSetup() = default;

// ---- committing a control when the focus leaves it ------------------------------------------------

void frmPageSetup::onLeave(QWidget *control, std::function<bool()> handler)
{
    // The handler returns false to refuse the control's value. Registering the same control again
    // replaces its earlier handler.
    m_leaveHandlers.insert(control, std::move(handler));
    control->installEventFilter(this);
}

// Returns true when the control may be left. A refusal is remembered in m_refused, so that OK can
// send the user back to that control without showing the message again.
bool frmPageSetup::runLeave(QWidget *control)
{
    // A control that was never registered yields an empty function here and counts as accepted.
    const auto handler = m_leaveHandlers.value(control);
    if (!handler)
        return true;
    // A typed length or count that is no number is refused in words and kept for correction.
    const auto *length = qobject_cast<LengthField *>(control);
    // These casts give null for other kinds of control, so the number check applies to length and
    // count fields only. It comes before the handler, which therefore never reads a text that is
    // no number.
    const auto *count = qobject_cast<CountField *>(control);
    if ((length && !length->hasNumber()) || (count && !count->hasNumber())) {
        Notices::inform(numericValueRequiredText(count ? NumberValidator::Kind::Quantity : NumberValidator::Kind::Rate), Prompts::Icon::Warning);
        m_refused = control;
        return false;
    }
    if (!handler()) {
        m_refused = control;
        return false;
    }
    // Only this control's own success lifts its refusal; another control that commits well leaves
    // it standing.
    if (m_refused == control)
        m_refused = nullptr;
    return true;
}

// Watches the registered controls for three things: a lost focus commits the value, a key press
// notes the part number's text, and a key release makes the choice in a list. The event is passed
// on to QDialog in each case, so the controls behave as usual.
bool frmPageSetup::eventFilter(QObject *watched, QEvent *event)
{
    // Set by OK, Cancel and finish. Without it the focus lost while the window closes would commit
    // a field, or show a refusal, after the user has already decided.
    if (m_closing)
        return QDialog::eventFilter(watched, event);
    // While the focus is being handed back to a refused control, the control that loses it must
    // not be committed in turn; m_refocusing holds that off.
    if (event->type() == QEvent::FocusOut && m_leaveHandlers.contains(watched) && !m_refocusing) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *control = static_cast<QWidget *>(watched);
        // A list's popup, another window, the Cancel button or a page being hidden do not commit
        // the control.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && QApplication::focusWidget() != cmdButton[1] && control->isVisible()) {
            if (!runLeave(control)) {
                // The focus change is still under way inside this event, so the refused control
                // takes the focus back once the event loop runs again. Passing the dialog as
                // context drops the call if the dialog is gone by then.
                QTimer::singleShot(0, this, [this, control] {
                    m_refocusing = true;
                    control->setFocus(Qt::OtherFocusReason);
                    m_refocusing = false;
                });
            }
        }
    } else if (event->type() == QEvent::KeyPress && watched == cboPartNumbers) {
        // Taken before the key acts on the text, so that the release can tell whether the key
        // changed anything.
        m_partNumberBeforeKey = cboPartNumbers->currentText();
    } else if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A key that leaves the text as it was (a move, a shift) picks nothing and keeps what was
        // typed into the fields.
        if (watched == cboPartNumbers && cboPartNumbers->currentText() != m_partNumberBeforeKey)
            partNumberKeyUp(key);
        else if (watched == cboManufacturer && typeAhead(cboManufacturer, key) >= 0)
            manufacturerClick();
    }
    return QDialog::eventFilter(watched, event);
}

// OK commits the control that has the focus first; a refused value stops it.
bool frmPageSetup::commitFocusedControl()
{
    // Clicking OK and pressing Enter arrive here differently: a click may already have moved the
    // focus and run the field's handler, while Enter can leave the focus in a field that is not
    // yet committed.
    QWidget *focus = QApplication::focusWidget();
    if (m_refused && !m_refused->isVisible())
        m_refused = nullptr; // its page has been hidden since
    // The focus has moved on, so the refusal came from the event filter. OK stops here and returns
    // to the field without running its handler a second time.
    if (m_refused && focus != m_refused) {
        m_refused->setFocus(Qt::OtherFocusReason); // its refusal has just been shown
        return false;
    }
    // The field still has the focus and has seen no focus-out, so its handler must run now or the
    // text just typed would miss the save.
    if (focus && m_leaveHandlers.contains(focus))
        return runLeave(focus);
    return true;
}

// ---- Setup_Paper and the loading -----------------------------------------------------------------

bool frmPageSetup::Setup_Paper(qint32 &PaperID, qint32 PartyID, QString &Description, qint32 PaperType,
                               CDocument *DocSetup)
{
    // The finish call is made even when begin fails, because it sets both output arguments and
    // restores the caller's document. The value of exec is not needed: okClicked and reject leave
    // the outcome in m_accepted.
    frmPageSetup dialog;
    if (dialog.begin(PaperID, PartyID, PaperType, DocSetup))
        dialog.exec();
    return dialog.finish(PaperID, Description);
}

// Binds the dialog to a document and loads it. Returns false after a database error, in which case
// the dialog is not shown but finish must still be called.
bool frmPageSetup::begin(qint32 PaperID, qint32 PartyID, qint32 PaperType, CDocument *DocSetup)
{
    m_paperId = PaperID;
    m_partyId = PartyID;
    m_paperType = PaperType;
    m_accepted = false;
    m_summary.clear();
    if (DocSetup) {
        // The caller's own document is edited in place, so changes reach it before OK; finish puts
        // m_saved back if the dialog is not accepted.
        m_doc = DocSetup;
        m_callerDoc = DocSetup;
    } else {
        // Without a caller's document the dialog works on a blank one of its own that carries only
        // the id.
        m_ownDoc = CDocument();
        m_ownDoc.setDocID(PaperID);
        m_doc = &m_ownDoc;
        m_callerDoc = nullptr;
    }
    // This copy must come before formLoad, which already writes loaded values and defaults into
    // the document.
    m_saved = *m_doc;
    try {
        formLoad();
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("An unexpected error occurred while the page setup was loading.\n") + error.message(),
                             Prompts::Icon::Warning);
        return false;
    }
    return true;
}

// Ends the dialog's work for accepted, cancelled and failed runs alike, and returns whether OK
// succeeded.
bool frmPageSetup::finish(qint32 &PaperID, QString &Description)
{
    m_closing = true;
    // Empty unless OK stored an envelope or a label sheet, as begin clears it and okClicked fills
    // it only after the write.
    Description = m_summary;
    // Nothing of a cancelled dialog reaches the database: the rows are written only by OK.
    m_labelSheet.clear();
    m_cardSheets.reset();
    m_cardSheet = -1;
    m_makers.clear();
    m_connection.reset();
    // The id comes from the document, not from the argument passed in. After OK on a new label
    // sheet it is the key of the stored row.
    PaperID = m_doc->DocID();
    if (!m_accepted && m_callerDoc)
        *m_callerDoc = m_saved;
    return m_accepted;
}

// Works in two passes: the first shows the right pages and reads the label sheet's row, the second
// fills the document and the fields. The connection opened here stays open for OK to write
// through.
void frmPageSetup::formLoad()
{
    BusyCursor busy;
    m_connection = std::make_unique<CDBConnection>();
    Connection &c = m_connection->DBConnection();
    m_labelSheet.clear();
    m_labelSheetId = 0;
    m_paperSizeChosen = false;
    m_paperSizeTyped = false;
    m_orientationChosen = false;

    // First pass: the pages of the paper type.
    switch (m_paperType) {
    // Page 0 stays for every paper type. An envelope adds page 1 and a label sheet page 2, while
    // other documents lose both of these and keep page 3.
    case Envelope:
        chkMultiple->hide();
        setPageShown(2, false);
        setPageShown(3, false);
        break;
    case LabelSheet:
        chkMultiple->hide();
        setPageShown(1, false);
        setPageShown(3, false);
        loadLabelSheet(c);
        break;
    default:
        setPageShown(1, false);
        setPageShown(2, false);
        chkMultiple->show();
        chkMultiple->setChecked(m_doc->MultiplePerPage());
        if (m_doc->MultiplePerPage())
            multipleClick();
        break;
    }

    // Second pass: the set-up's values into the document and the fields.
    switch (m_paperType) {
    case Envelope:
        loadEnvelope(c);
        break;
    case LabelSheet: {
        // Zero means loadLabelSheet found no row, so m_labelSheet holds the starting values of a
        // new sheet.
        const bool found = m_labelSheetId != 0;
        PageSetupStore::takeSheetGeometry(*m_doc, m_labelSheet);
        PageSetupStore::takeSheetPaper(*m_doc, m_labelSheet);
        // Taken from the maker selected in the list rather than from the row, since a new sheet
        // starts with the first maker listed.
        m_doc->setManufacturerID(m_selectedManufacturerId);
        m_doc->setPaperBin(intOf(m_labelSheet.value(QStringLiteral("PaperBin"))));
        if (!found)
            m_doc->setLabelID(0); // a new sheet gets its key from OK
        // This redraws the lengths from the document, so the sheet's geometry and paper must have
        // been copied into it above.
        selectUnits(m_doc->UnitsOfMeasure());
        selectOrientation(m_doc->Orientation());
        txtPartNumber->setText(m_doc->PartNumber());
        cmdButton[0]->setEnabled(!m_doc->PartNumber().trimmed().isEmpty()); // also for an unchanged text
        txtDescription->setText(m_doc->Description());
        break;
    }
    default:
        selectUnits(m_doc->UnitsOfMeasure());
        selectOrientation(m_doc->Orientation());
        chkMultiple->setChecked(m_doc->MultiplePerPage());
        break;
    }

    // The printer code sets these fields again, but it does not run when no printer is listed;
    // this covers that case.
    const bool custom = m_doc->PaperSize() >= customSize;
    sngHeight->setEnabled(custom);
    sngWidth->setEnabled(custom);
    // Comes last because it matches the document's printer, paper size, orientation and bin
    // against what the printer offers.
    listPrinters();
}

// Reads the envelope's row into the document and m_positions first and sets the controls
// afterwards, because selectUnits redraws the lengths from both.
void frmPageSetup::loadEnvelope(Connection &c)
{
    const PageSetupStore::SetupRow row = PageSetupStore::envelopeSetup(c, m_paperId);
    m_doc->setPrinterName(textOf(row.value(QStringLiteral("PrinterName"))));
    m_doc->setPaperSize(intOf(row.value(QStringLiteral("PaperSize"))));
    m_doc->setPaperBin(intOf(row.value(QStringLiteral("PaperBin"))));
    m_doc->setUnitsOfMeasure(intOf(row.value(QStringLiteral("UnitsOfMeasure"))));
    m_doc->setOrientation(intOf(row.value(QStringLiteral("Orientation"))));
    m_doc->setHeight(setupTwipsOf(row.value(QStringLiteral("Height"))));
    m_doc->setWidth(setupTwipsOf(row.value(QStringLiteral("Width"))));
    m_doc->setTextAngle(intOf(row.value(QStringLiteral("TextAngle"))));
    // Any stored value but 0 counts as 1, which keeps the number usable as an index into the two
    // option buttons below.
    m_positions.contentPosition = intOf(row.value(QStringLiteral("ContentPosition"))) == 0 ? 0 : 1;
    m_positions.returnPosition = intOf(row.value(QStringLiteral("ReturnAddressPosition"))) == 0 ? 0 : 1;
    m_positions.contentTop = setupTwipsOf(row.value(QStringLiteral("ContentTopMargin")));
    m_positions.contentLeft = setupTwipsOf(row.value(QStringLiteral("ContentLeftMargin")));
    m_positions.returnTop = setupTwipsOf(row.value(QStringLiteral("ReturnTopMargin")));
    m_positions.returnLeft = setupTwipsOf(row.value(QStringLiteral("ReturnLeftMargin")));

    selectOrientation(m_doc->Orientation());
    selectUnits(m_doc->UnitsOfMeasure());
    const int angle = cboTextAngle->findText(QString::number(m_doc->TextAngle()));
    // An angle that is not in the list shows the first entry.
    cboTextAngle->setCurrentIndex(angle >= 0 ? angle : 0);
    optContentPosition[m_positions.contentPosition]->setChecked(true);
    optReturnAddress[m_positions.returnPosition]->setChecked(true);
    // The argument picks the pair of fields and does not switch them on or off: this call sets the
    // content margins, the next one the return address margins.
    setPositionFieldsEnabled(true);
    setPositionFieldsEnabled(false);
}

// Chooses the maker, then reads the sheet's row or the values for a new one. It leaves
// m_labelSheetId at 0 for a new sheet, which formLoad and the later save both rely on.
void frmPageSetup::loadLabelSheet(Connection &c)
{
    m_selectedManufacturerId = PageSetupStore::sheetMakerId(c, m_paperId);
    openManufacturers();
    cboManufacturer->clear();
    int remembered = -1;
    for (const Maker &m : std::as_const(m_makers)) {
        // The maker's id travels as the item's data, so a row in the list can be turned back into
        // a key.
        cboManufacturer->addItem(m.name, m.id);
        if (m.id == m_selectedManufacturerId)
            remembered = cboManufacturer->count() - 1;
    }
    if (m_selectedManufacturerId != 0 && remembered >= 0) {
        // An existing sheet: its maker shows and cannot be changed.
        setCurrentQuietly(cboManufacturer, remembered);
        m_selectedManufacturerId = itemId(cboManufacturer, remembered);
        txtManufacturer->setText(cboManufacturer->currentText());
        txtManufacturer->show();
        cboManufacturer->hide();
    } else {
        // A new sheet: the user chooses the maker and types the part number.
        setCurrentQuietly(cboManufacturer, cboManufacturer->count() > 0 ? 0 : -1);
        m_selectedManufacturerId = itemId(cboManufacturer, 0);
        txtManufacturer->hide();
        cboManufacturer->show();
    }
    txtPartNumber->show();
    cboPartNumbers->hide();
    const std::optional<PageSetupStore::SetupRow> sheet = PageSetupStore::labelSheetRow(c, m_paperId);
    m_labelSheetId = sheet ? m_paperId : 0;
    // A new sheet also gets a filled row, so formLoad can copy from m_labelSheet without asking
    // which case it has.
    m_labelSheet = sheet ? *sheet : PageSetupStore::newLabelSheet(c);
}

void frmPageSetup::listPrinters()
{
    const PrinterBackend &backend = PrinterBackend::current();
    // Where no printer is installed the PDF output is the printer.
    const QStringList names = backend.printerChoices();
    const QString defaultName = backend.defaultChoice();
    cboPrinters->clear();
    int remembered = -1;
    for (const QString &name : names) {
        cboPrinters->addItem(name);
        // A set-up with no printer yet takes the default one. Being inside the loop, this leaves
        // the name empty when there are no printers at all.
        if (m_doc->PrinterName().isEmpty())
            m_doc->setPrinterName(defaultName);
        if (m_doc->PrinterName() == name)
            remembered = cboPrinters->count() - 1;
    }
    if (cboPrinters->count() > 0) {
        // A stored printer that is gone gives way to the one a print would use, and the user hears
        // so; the PDF output gives way to an installed printer without a word.
        if (remembered < 0) {
            // indexOf gives -1 when the default is not among the names, and max turns that into 0,
            // the first printer. The list is not empty here, so the index is valid.
            remembered = std::max(0, int(names.indexOf(defaultName)));
            if (m_doc->PrinterName() != PdfOutput::name())
                Notices::inform(gonePrinterText(m_doc->PrinterName(), names.at(remembered)), Prompts::Icon::Information);
        }
        setCurrentQuietly(cboPrinters, remembered);
        // Must run before printerClick, which overwrites the document's printer and bin. The bin
        // is tied to the stored printer's name even if that printer is gone, so that its
        // counterpart can be looked for on the replacement.
        keepBinWanted(m_doc->PrinterName(), m_doc->PaperBin());
        printerClick();
    } else {
        Notices::inform(QStringLiteral("You do not have any printers installed.  Please install a printer before proceeding."),
                        Prompts::Icon::Warning);
        cboEnvelopeSizes->setEnabled(false);
    }
}

void frmPageSetup::openManufacturers()
{
    m_makers.clear();
    for (const PageSetupStore::LabelMaker &maker : PageSetupStore::labelMakers(m_connection->DBConnection()))
        m_makers.append(Maker{maker.id, maker.name});
}

// A code out of range (a new document holds 0 everywhere) chooses inches or portrait, and the
// document takes that choice.
void frmPageSetup::selectUnits(int index)
{
    // Only 1 means millimetres; for example 0, 2 and -1 all give inches.
    const int code = index == 1 ? 1 : 0;
    optUnitsOfMeasure[code]->setChecked(true);
    // Checking a button that is already checked sends no signal, so the redraw is called for
    // directly.
    unitChange(code);
}

void frmPageSetup::selectOrientation(int index)
{
    // The codes are 1 for portrait and 2 for landscape, and the option buttons are indexed by the
    // same numbers. A stored 0 becomes 1.
    const int code = index == 2 ? 2 : 1;
    optOrientation[code]->setChecked(true);
    m_doc->setOrientation(code);
}

// A page the set-up does not show asks for no room: the dialog is as large as its shown pages.
// Nor can the keys bring it to the front: Qt's Ctrl+Tab steps onto a hidden tab unless disabled.
void frmPageSetup::setPageShown(int page, bool shown)
{
    const QSizePolicy::Policy policy = shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    tabSetup->widget(page)->setSizePolicy(policy, policy);
    tabSetup->setTabEnabled(page, shown);
    tabSetup->setTabVisible(page, shown);
    fitPageInFront();
}

// ---- units of measure and positions --------------------------------------------------------------

int frmPageSetup::unit() const
{
    return optUnitsOfMeasure[0]->isChecked() ? Twips::Inches : Twips::Millimetres;
}

// Changes only how lengths are shown, not the stored Twips: 1440 twips stay 1440 whether they read
// as 1 inch or as 25.4 millimetres. Switching back and forth therefore adds no rounding to the
// document.
void frmPageSetup::unitChange(int index)
{
    const QString unitText = Units::unitCaption(index == 0 ? Twips::Inches : Twips::Millimetres);
    for (QLabel *label : lblUnits) {
        if (label)
            label->setText(unitText);
    }
    // The document and unit() go by the button, while the captions go by the index, so the button
    // must be checked before this method is called, as selectUnits does.
    m_doc->setUnitsOfMeasure(optUnitsOfMeasure[0]->isChecked() ? 0 : 1);
    const int u = unit();
    sngWidth->showLength(m_doc->Width(), u);
    sngHeight->showLength(m_doc->Height(), u);
    switch (m_paperType) {
    case Envelope:
        showEnvelopePositions();
        break;
    case LabelSheet:
        showLabelGeometry();
        break;
    default:
        // Several cards to a page are laid out like a label sheet, so they use the label fields in
        // place of the four plain margins.
        if (m_doc->MultiplePerPage()) {
            showLabelGeometry();
        } else {
            sngMargin[0]->showLength(m_doc->TopMargin(), u);
            sngMargin[1]->showLength(m_doc->BottomMargin(), u);
            sngMargin[2]->showLength(m_doc->LeftMargin(), u);
            sngMargin[3]->showLength(m_doc->RightMargin(), u);
        }
        break;
    }
}

void frmPageSetup::showLabelGeometry()
{
    const int u = unit();
    // The order is that of the sngLabelDim fields: height, width, top margin, left margin,
    // horizontal pitch, vertical pitch. Moving an entry would show a length in the wrong field.
    const Twips lengths[6] = {m_doc->LabelHeight(), m_doc->LabelWidth(), m_doc->TopMargin(),
                              m_doc->LeftMargin(),  m_doc->HPitch(),     m_doc->VPitch()};
    for (int i = 0; i < 6; ++i)
        sngLabelDim[i]->showLength(lengths[i], u);
    lngLabelDim[0]->showCount(m_doc->NumberAcross());
    lngLabelDim[1]->showCount(m_doc->NumberDown());
}

void frmPageSetup::showEnvelopePositions()
{
    const int u = unit();
    sngContentLeftMargin->showLength(m_positions.contentLeft, u);
    sngContentTopMargin->showLength(m_positions.contentTop, u);
    sngReturnLeftMargin->showLength(m_positions.returnLeft, u);
    sngReturnTopMargin->showLength(m_positions.returnTop, u);
}

// Handles one pair of margin fields, for the content or for the return address. The first option
// is automatic placing, which needs no margins, so the pair is enabled only when it is not
// checked.
void frmPageSetup::setPositionFieldsEnabled(bool content)
{
    if (content) {
        const bool custom = !optContentPosition[0]->isChecked();
        sngContentTopMargin->setEnabled(custom);
        sngContentLeftMargin->setEnabled(custom);
    } else {
        const bool custom = !optReturnAddress[0]->isChecked();
        sngReturnTopMargin->setEnabled(custom);
        sngReturnLeftMargin->setEnabled(custom);
    }
}

// Only adjusts the fields at once; the choice itself reaches m_positions in positionLeave.
void frmPageSetup::positionMouseUp(bool content)
{
    setPositionFieldsEnabled(content);
}

// Records the choice that writeEnvelope stores and envelopeSummary describes: 0 for automatic, 1
// for the user's own margins.
void frmPageSetup::positionLeave(bool content)
{
    if (content)
        m_positions.contentPosition = optContentPosition[0]->isChecked() ? 0 : 1;
    else
        m_positions.returnPosition = optReturnAddress[0]->isChecked() ? 0 : 1;
}

// Uses the index order in which unitChange fills the fields: 0 top, 1 bottom, 2 left, and anything
// else right. The text is read in the unit now selected.
void frmPageSetup::marginChange(int index)
{
    const Twips margin = sngMargin[index]->wholeLength(unit());
    switch (index) {
    case 0: m_doc->setTopMargin(margin); break;
    case 1: m_doc->setBottomMargin(margin); break;
    case 2: m_doc->setLeftMargin(margin); break;
    default: m_doc->setRightMargin(margin); break;
    }
}

// ---- printer, paper size and bin -----------------------------------------------------------------

void frmPageSetup::showPrinterError(const std::exception &error)
{
    // Stays 0 for an exception that is no PrinterError, and the message then shows that
    // exception's own text after the number.
    int number = 0;
    QString description = QString::fromStdString(error.what());
    if (const auto *printerError = dynamic_cast<const PrinterError *>(&error)) {
        number = printerError->number();
        description = printerError->message();
    }
    Notices::tellFailure(QStringLiteral("An unexpected error occurred.\n%1 : %2").arg(number).arg(description),
                         Prompts::Icon::Warning);
}

// Refills the size and bin lists for the printer now selected and brings the document into line
// with them. It runs on loading as well as on a new choice.
void frmPageSetup::printerClick()
{
    try {
        {
            BusyCursor busy;
            ReportPrinter printer;
            printer.setDeviceName(cboPrinters->currentText());
            cboEnvelopeSizes->clear();
            int remembered = -1;
            bool printerHasCustom = false;
            for (const PaperSizeInfo &size : printer.paperSizes()) {
                cboEnvelopeSizes->addItem(size.name, size.id);
                if (size.id == m_doc->PaperSize())
                    remembered = cboEnvelopeSizes->count() - 1;
                if (size.id >= customSize)
                    printerHasCustom = true;
            }
            // Every printer must offer a custom size. One that lists only ids 1 and 9 gets the
            // generic entry 256 added, while one that also lists 300 is left as it is.
            if (!printerHasCustom) {
                cboEnvelopeSizes->addItem(QStringLiteral("Custom"), customSize);
                if (m_doc->PaperSize() == customSize)
                    remembered = cboEnvelopeSizes->count() - 1;
            }
            // A printer without the document's size falls back to its first one, and
            // paperSizeClick then writes that size into the document.
            setCurrentQuietly(cboEnvelopeSizes, remembered >= 0 ? remembered : 0);
            paperSizeClick();
            const bool custom = m_doc->PaperSize() >= customSize;
            sngHeight->setEnabled(custom);
            sngWidth->setEnabled(custom);

            showBinsOf(printer);
        }
        // Reached only if the calls above threw nothing, so a printer that failed does not replace
        // the name in the document.
        m_doc->setPrinterName(cboPrinters->currentText());
    } catch (const PrinterError &error) {
        if (error.number() == PrinterError::printerUnavailable) {
            Notices::inform(QStringLiteral("The printer that was previously selected is no longer available."),
                            Prompts::Icon::Information);
            // Removing the current item selects another, which would signal a new choice in the
            // middle of this one. The index is then set to -1, which makes paperSizeClick return
            // early until a printer is chosen.
            const QSignalBlocker quiet(cboPrinters);
            cboPrinters->removeItem(cboPrinters->currentIndex());
            cboPrinters->setCurrentIndex(-1);
        } else {
            showPrinterError(error);
        }
    } catch (const std::exception &error) {
        showPrinterError(error);
    }
}

// The bin the set-up was loaded with or the user chose last, and the printer it was chosen on: the
// bin every printer chosen afterwards shows where it has it (a printer passed on the way that lacks
// it does not lose it).
void frmPageSetup::keepBinWanted(const QString &printer, int bin)
{
    m_binWantedOn = printer;
    m_binWanted = bin;
}

// The printer's bins, with its default as an entry of its own, on the bin wanted as the printer
// chosen has it (found by its keyword on another printer than the one it was chosen on), else on the
// default; the set-up takes the bin the list shows, which is the one that prints. A printer that
// lists no bins (the PDF output) leaves the set-up's as it is.
void frmPageSetup::showBinsOf(const ReportPrinter &printer)
{
    cboPaperBins->clear();
    const QList<PaperBinInfo> bins = printer.paperBins();
    if (bins.isEmpty())
        return;
    const int bin = PrinterBackend::current().sameBin(m_binWantedOn, m_binWanted, printer.deviceName());
    // Added before the others so that it is entry 0, which is also where the selection lands when
    // the wanted bin is not found: findData then gives -1 and max makes it 0.
    cboPaperBins->addItem(QStringLiteral("the printer's default"), 0);
    for (const PaperBinInfo &offered : bins)
        cboPaperBins->addItem(offered.name, offered.id);
    setCurrentQuietly(cboPaperBins, std::max(0, cboPaperBins->findData(bin)));
    m_doc->setPaperBin(bin);
}

// Takes the selected size into the document and, for a size below 256, the height and width the
// printer reports for it.
void frmPageSetup::paperSizeClick()
{
    const int index = cboEnvelopeSizes->currentIndex();
    if (index < 0 || cboPrinters->currentIndex() < 0)
        return; // no printer, or one that failed: no size to take
    m_doc->setPaperSize(itemId(cboEnvelopeSizes, index));
    try {
        ReportPrinter printer;
        printer.setDeviceName(cboPrinters->currentText());
        // The printer is given the orientation as well as the size, because orientationChoice
        // calls this method to get the measurements for the new orientation.
        printer.setOrientation(m_doc->Orientation());
        printer.setPaperSize(m_doc->PaperSize());
        // A custom size keeps the height and width already in the document, which are the user's.
        if (m_doc->PaperSize() < customSize) {
            m_doc->setHeight(Twips(printer.paperHeight()));
            m_doc->setWidth(Twips(printer.paperWidth()));
            sngHeight->showLength(m_doc->Height(), unit(), 2);
            sngWidth->showLength(m_doc->Width(), unit(), 2);
        }
    } catch (const std::exception &error) {
        showPrinterError(error);
    }
    // Also reached after a printer error, so the fields always match the size id the document now
    // holds.
    const bool custom = m_doc->PaperSize() >= customSize;
    sngHeight->setEnabled(custom);
    sngWidth->setEnabled(custom);
}

void frmPageSetup::orientationChoice(int index)
{
    m_doc->setOrientation(index == 1 ? 1 : 2);
    // Ids above 256 skip the refresh. The generic size 256 goes through it but keeps its height
    // and width, since the printer's are read only below 256.
    if (m_doc->PaperSize() <= customSize)
        paperSizeClick();
}

// ---- OK and Cancel --------------------------------------------------------------------------------

void frmPageSetup::okClicked()
{
    if (!commitFocusedControl())
        return;
    try {
        switch (m_paperType) {
        case Envelope:
            writeEnvelope();
            // Built after the write, so a failed save leaves no summary behind.
            m_summary = envelopeSummary();
            break;
        case LabelSheet:
            writeLabelSheet();
            m_summary = m_doc->PartNumber();
            // finish reads the document's id, so this is how the caller learns the key of a new
            // sheet.
            m_doc->setDocID(m_doc->LabelID());
            break;
        // Other documents need a row only when they put several cards on a page; otherwise their
        // values stay in the document alone.
        default:
            if (m_doc->MultiplePerPage())
                writeCardSheet();
            break;
        }
    } catch (const DbError &error) {
        // Nothing was stored: the row waits for another OK or for Cancel.
        Notices::tellFailure(error.message(), Prompts::Icon::None);
        return;
    }
    // Tells finish to keep the edits in the caller's document. m_closing must be set before
    // accept, which hides the window and moves the focus.
    m_accepted = true;
    m_closing = true;
    QDialog::accept();
}

// Qt also comes here for the Escape key and the window's close button, so they count as Cancel.
// The document is restored later, in finish.
void frmPageSetup::reject()
{
    m_accepted = false;
    m_closing = true;
    QDialog::reject();
}

// Writes the same columns that loadEnvelope reads, so a column added to one is needed in the
// other. Lengths go in as plain twip numbers.
void frmPageSetup::writeEnvelope()
{
    PageSetupStore::SetupRow row;
    row.insert(QStringLiteral("PrinterName"), m_doc->PrinterName());
    row.insert(QStringLiteral("TextAngle"), m_doc->TextAngle());
    row.insert(QStringLiteral("PaperSize"), m_doc->PaperSize());
    row.insert(QStringLiteral("Height"), m_doc->Height().value());
    row.insert(QStringLiteral("Width"), m_doc->Width().value());
    row.insert(QStringLiteral("Orientation"), m_doc->Orientation());
    row.insert(QStringLiteral("PaperBin"), m_doc->PaperBin());
    row.insert(QStringLiteral("UnitsOfMeasure"), m_doc->UnitsOfMeasure());
    // The margins are stored even with automatic placing, so they are still there if the user
    // later switches to custom margins.
    row.insert(QStringLiteral("ContentPosition"), m_positions.contentPosition);
    row.insert(QStringLiteral("ContentTopMargin"), m_positions.contentTop.value());
    row.insert(QStringLiteral("ContentLeftMargin"), m_positions.contentLeft.value());
    row.insert(QStringLiteral("ReturnAddressPosition"), m_positions.returnPosition);
    row.insert(QStringLiteral("ReturnTopMargin"), m_positions.returnTop.value());
    row.insert(QStringLiteral("ReturnLeftMargin"), m_positions.returnLeft.value());
    PageSetupStore::writeEnvelopeSetup(m_connection->DBConnection(), m_paperId, row);
}

void frmPageSetup::writeLabelSheet()
{
    PageSetupStore::SetupRow row;
    row.insert(QStringLiteral("ManufacturerID"), makerKey(m_doc->ManufacturerID()));
    row.insert(QStringLiteral("PrinterName"), m_doc->PrinterName());
    row.insert(QStringLiteral("PaperSize"), m_doc->PaperSize());
    row.insert(QStringLiteral("Height"), m_doc->Height().value());
    row.insert(QStringLiteral("Width"), m_doc->Width().value());
    row.insert(QStringLiteral("PartNumber"), m_doc->PartNumber());
    row.insert(QStringLiteral("Description"), m_doc->Description());
    writeSheetGeometry(row);
    // The sheet keeps the orientation and bin the dialog shows.
    row.insert(QStringLiteral("Orientation"), m_doc->Orientation());
    row.insert(QStringLiteral("PaperBin"), m_doc->PaperBin());
    // An id of 0 stands for a new sheet; the key that comes back is kept in the dialog and in the
    // document.
    m_labelSheetId = PageSetupStore::saveLabelSheet(m_connection->DBConnection(), m_labelSheetId, row);
    m_doc->setLabelID(m_labelSheetId);
}

// The columns that label sheets and card sheets share. Paper size, height, width and orientation
// are left to the two callers.
void frmPageSetup::writeSheetGeometry(QVariantMap &row) const
{
    row.insert(QStringLiteral("NumberAcross"), m_doc->NumberAcross());
    row.insert(QStringLiteral("NumberDown"), m_doc->NumberDown());
    row.insert(QStringLiteral("UnitsOfMeasure"), m_doc->UnitsOfMeasure());
    row.insert(QStringLiteral("LabelHeight"), m_doc->LabelHeight().value());
    row.insert(QStringLiteral("LabelWidth"), m_doc->LabelWidth().value());
    row.insert(QStringLiteral("VPitch"), m_doc->VPitch().value());
    row.insert(QStringLiteral("HPitch"), m_doc->HPitch().value());
    row.insert(QStringLiteral("TopMargin"), m_doc->TopMargin().value());
    row.insert(QStringLiteral("LeftMargin"), m_doc->LeftMargin().value());
}

// Stores the chosen card sheet, or adds a new one, and keeps the list in m_cardSheets in step with
// the database.
void frmPageSetup::writeCardSheet()
{
    // Thrown as a DbError so that okClicked shows the text and leaves the dialog open.
    if (!m_cardSheets)
        throw DbError(DbError::Kind::General, QStringLiteral("No card sheet has been chosen."));
    // A LabelID of -1 marks a sheet being added, which needs no selected entry in the list.
    const bool adding = m_doc->LabelID() == -1;
    if (!adding && m_cardSheet < 0)
        throw DbError(DbError::Kind::General, QStringLiteral("No card sheet has been chosen."));
    // Must come before the row is built, because it may change the paper size, height and width
    // that the row copies from the document.
    if (!adding)
        keepCardSheetPaper(m_cardSheets->at(m_cardSheet));
    PageSetupStore::SetupRow row;
    row.insert(QStringLiteral("TentCard"), -1);
    row.insert(QStringLiteral("PaperSize"), m_doc->PaperSize());
    row.insert(QStringLiteral("ManufacturerID"), makerKey(m_doc->ManufacturerID()));
    row.insert(QStringLiteral("PartNumber"), m_doc->PartNumber());
    row.insert(QStringLiteral("Description"), m_doc->Description());
    writeSheetGeometry(row);
    row.insert(QStringLiteral("Height"), m_doc->Height().value());
    row.insert(QStringLiteral("Width"), m_doc->Width().value());
    row.insert(QStringLiteral("Orientation"), m_doc->Orientation());
    const qint32 stored = adding ? 0 : intOf(m_cardSheets->at(m_cardSheet).value(QStringLiteral("LabelID")));
    const qint32 labelId = PageSetupStore::saveLabelSheet(m_connection->DBConnection(), stored, row);
    // The list's copy needs the key for a later save, which reads it from there. The list is
    // changed only after the save has returned, so a database error leaves it as it was.
    row.insert(QStringLiteral("LabelID"), labelId);
    if (adding) {
        m_cardSheets->append(row);
        m_cardSheet = int(m_cardSheets->size()) - 1;
    } else {
        (*m_cardSheets)[m_cardSheet] = row;
    }
    m_doc->setLabelID(labelId);
}

// A printer whose size list lacks a shared card sheet's paper puts its own first size in the dialog;
// unless the user chose a size or typed one, the sheet keeps its stored paper (an orientation chosen
// alone turns it), and the document takes that paper too.
void frmPageSetup::keepCardSheetPaper(const QVariantMap &stored)
{
    if (m_paperSizeChosen || m_paperSizeTyped)
        return;
    Twips height = setupTwipsOf(stored.value(QStringLiteral("Height")));
    Twips width = setupTwipsOf(stored.value(QStringLiteral("Width")));
    // A stored portrait sheet 15840 high and 12240 wide, turned to landscape by the user, becomes
    // 12240 high and 15840 wide. If the orientation differs but the user did not choose it,
    // nothing is swapped.
    if (m_orientationChosen && m_doc->Orientation() != intOf(stored.value(QStringLiteral("Orientation"))))
        std::swap(height, width);
    m_doc->setPaperSize(intOf(stored.value(QStringLiteral("PaperSize"))));
    m_doc->setHeight(height);
    m_doc->setWidth(width);
}

// Builds the text the caller receives as Description. Lengths are taken from the fields as
// displayed, so they agree with the unit caption beside them, while the two position choices come
// from m_positions, as in the stored row.
QString frmPageSetup::envelopeSummary() const
{
    const QString u = lblUnits[0]->text();
    QStringList lines;
    lines << QStringLiteral("Envelope Dimensions:");
    lines << QStringLiteral("   ") + sngHeight->text() + QLatin1Char(' ') + u + QStringLiteral("  x ") + sngWidth->text()
                 + QLatin1Char(' ') + u;
    lines << QStringLiteral("Label Postion:");
    if (m_positions.contentPosition == 0) {
        lines << QStringLiteral("   Auto Position (Centered)");
    } else {
        lines << QStringLiteral("   Top Margin: ") + sngContentTopMargin->text() + u;
        lines << QStringLiteral("   Left Margin: ") + sngContentLeftMargin->text() + u;
    }
    lines << QStringLiteral("Return Address Position:");
    if (m_positions.returnPosition == 0) {
        lines << QStringLiteral("   Auto Position (Top Left)");
    } else {
        lines << QStringLiteral("   Top Margin: ") + sngReturnTopMargin->text() + u;
        lines << QStringLiteral("   Left Margin: ") + sngReturnLeftMargin->text() + u;
    }
    lines << (m_doc->Orientation() == 1 ? QStringLiteral("Orientation: Portrait") : QStringLiteral("Orientation: Landscape"));
    return lines.join(QStringLiteral("\r\n"));
}
