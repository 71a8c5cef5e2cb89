#include "page_setup/frmpagesetup.h"

#include "page_setup/frmlabeldimensions.h"
#include "page_setup/pagesetupfields.h"
#include "page_setup/model/pagesetupstore.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

// The page set-up dialog's label sheet: the makers' catalogue of card sheets, a maker or part number
// typed anew, several labels or cards per page, and the sheet geometry the user types.

// ---- label sheet catalogue -----------------------------------------------------------------------

// Lists the chosen maker's card sheets; copies the document's own sheet into it when listed.
// Returns the position to choose: the document's sheet, else the first.
qint32 frmPageSetup::loadPartNumbers()
{
    m_cardSheets = PageSetupStore::cardSheets(m_connection->DBConnection(), m_doc->ManufacturerID());
    m_cardSheet = -1;
    m_listedManufacturerId = m_doc->ManufacturerID();
    cboPartNumbers->clear();
    qint32 remembered = 0;
    for (const QVariantMap &sheet : std::as_const(*m_cardSheets)) {
        const auto sheetValue = [&sheet](const QString &column) { return sheet.value(column); };
        const qint32 labelId = PageSetupStore::intOf(sheetValue(QStringLiteral("LabelID")));
        {
            const QSignalBlocker quiet(cboPartNumbers);
            cboPartNumbers->addItem(PageSetupStore::textOf(sheetValue(QStringLiteral("PartNumber"))), labelId);
        }
        if (labelId == m_doc->LabelID()) {
            remembered = cboPartNumbers->count() - 1;
            PageSetupStore::takeSheetGeometry(*m_doc, sheet);
        }
    }
    // The text shows the chosen entry once one is chosen; until then the box is empty.
    ComboAssist::setCurrentQuietly(cboPartNumbers, -1);
    partNumbersChange();
    return remembered;
}

// A maker chosen in the list (stationery only: on a label sheet the maker counts when the box is
// left).
void frmPageSetup::manufacturerClick()
{
    if (m_paperType != Stationery)
        return;
    m_doc->setManufacturerID(ComboAssist::itemId(cboManufacturer, cboManufacturer->currentIndex()));
    try {
        const qint32 position = loadPartNumbers();
        if (cboPartNumbers->count() > 0) {
            cboPartNumbers->setCurrentIndex(position);
            partNumberPick(true);
            m_doc->setLabelID(ComboAssist::itemId(cboPartNumbers, position));
        }
    } catch (const DbError &error) {
        Notices::tellFailure(error.message(), Prompts::Icon::Warning);
    }
}

// The maker confirmed when the box is left: a chosen maker, or a typed one that is stored at once.
bool frmPageSetup::manufacturerLeave()
{
    int index = ComboAssist::chosenIndex(cboManufacturer);
    const QString typed = cboManufacturer->currentText();
    const QString name = typed.trimmed();
    if (index < 0) {
        // A typed name that an entry has (letter case aside) is that entry; a blank one stores
        // nothing and brings back the document's maker.
        for (int i = 0; i < cboManufacturer->count() && index < 0; ++i) {
            if (!name.isEmpty() && cboManufacturer->itemText(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0 && name.isEmpty()) {
            index = ComboAssist::findItemId(cboManufacturer, m_doc->ManufacturerID());
            if (index < 0 && cboManufacturer->count() > 0)
                index = 0;
            if (index < 0)
                return true;
        }
        if (index >= 0)
            ComboAssist::setCurrentQuietly(cboManufacturer, index);
    }
    try {
        if (index >= 0) {
            const qint32 m = ComboAssist::itemId(cboManufacturer, index);
            m_doc->setManufacturerID(m);
            m_doc->setManufacturer(cboManufacturer->currentText().trimmed());
        } else {
            const qint32 id = PageSetupStore::addLabelMaker(m_connection->DBConnection(), name);
            m_makers.append(Maker{id, name});
            m_doc->setManufacturer(name);
            m_doc->setManufacturerID(id);
            // The new entry carries the new key, so leaving the box again finds it.
            const QSignalBlocker quiet(cboManufacturer);
            cboManufacturer->addItem(typed, id);
            cboManufacturer->setCurrentIndex(cboManufacturer->count() - 1);
        }
        // The maker whose sheets are listed already keeps the sheet chosen or typed.
        const bool listed = m_cardSheets && m_listedManufacturerId == m_doc->ManufacturerID()
                            && cboPartNumbers->count() > 0;
        if (m_paperType == Stationery && !listed) {
            const qint32 position = loadPartNumbers();
            if (cboPartNumbers->count() == 0) {
                m_doc->setLabelID(0);
                m_doc->setPartNumber(QString());
                m_doc->setDescription(QString());
                m_doc->setNumberAcross(1);
                m_doc->setNumberDown(1);
                m_doc->setUnitsOfMeasure(0);
                for (auto setter : {&CDocument::setLabelHeight, &CDocument::setLabelWidth, &CDocument::setVPitch,
                                    &CDocument::setHPitch, &CDocument::setTopMargin, &CDocument::setLeftMargin})
                    (m_doc->*setter)(Twips(0));
                clearSheetFields();
            } else {
                cboPartNumbers->setCurrentIndex(position);
                partNumberPick(true);
                m_doc->setLabelID(ComboAssist::itemId(cboPartNumbers, position));
            }
        }
    } catch (const DbError &error) {
        Notices::tellFailure(error.message(), Prompts::Icon::Warning);
    }
    return true;
}

// OK needs a part number.
void frmPageSetup::partNumbersChange()
{
    cmdButton[0]->setEnabled(!cboPartNumbers->currentText().trimmed().isEmpty());
}

// A sheet chosen in the part-number list: its geometry into the document and the fields, and with
// paperToo its paper size and dimensions as well.
void frmPageSetup::partNumberPick(bool paperToo)
{
    const qint32 labelId = ComboAssist::itemId(cboPartNumbers, cboPartNumbers->currentIndex());
    bool found = false;
    if (m_cardSheets && cboPartNumbers->currentIndex() >= 0) {
        m_cardSheet = -1;
        for (int i = 0; i < m_cardSheets->size() && m_cardSheet < 0; ++i) {
            if (PageSetupStore::intOf(m_cardSheets->at(i).value(QStringLiteral("LabelID"))) == labelId)
                m_cardSheet = i;
        }
        found = m_cardSheet >= 0;
    }
    if (found) {
        const QVariantMap &row = m_cardSheets->at(m_cardSheet);
        PageSetupStore::takeSheetGeometry(*m_doc, row);
        PageSetupStore::takeSheetPaper(*m_doc, row);
        selectUnits(m_doc->UnitsOfMeasure());
        selectOrientation(m_doc->Orientation());
    }
    txtDescription->setText(m_doc->Description());
    showLabelGeometry();
    if (!paperToo)
        return;
    const int size = ComboAssist::findItemId(cboEnvelopeSizes, m_doc->PaperSize());
    if (size >= 0) {
        ComboAssist::setCurrentQuietly(cboEnvelopeSizes, size);
        paperSizeClick();
    }
    sngHeight->showLength(m_doc->Height(), unit());
    sngWidth->showLength(m_doc->Width(), unit());
}

// Typing in the part-number box: type-ahead to a listed sheet, or empty fields for a new one.
void frmPageSetup::partNumberKeyUp(int key)
{
    if (ComboAssist::typeAhead(cboPartNumbers, key) >= 0)
        partNumberPick(true);
    if (ComboAssist::chosenIndex(cboPartNumbers) < 0)
        clearSheetFields();
    else
        partNumberPick(false);
}

void frmPageSetup::clearSheetFields()
{
    txtDescription->clear();
    for (LengthField *field : sngLabelDim)
        field->showLength(Twips(0), unit());
    for (CountField *field : lngLabelDim)
        field->showCount(0);
}

// The part-number box left: everything the fields show goes into the document; a typed part number
// that no entry has is a new sheet (LabelID -1) that OK stores.
bool frmPageSetup::partNumbersLeave()
{
    const int u = unit();
    m_doc->setPartNumber(cboPartNumbers->currentText());
    m_doc->setDescription(txtDescription->text());
    m_doc->setPrinterName(cboPrinters->currentText());
    if (cboEnvelopeSizes->currentIndex() >= 0)
        m_doc->setPaperSize(ComboAssist::itemId(cboEnvelopeSizes, cboEnvelopeSizes->currentIndex()));
    m_doc->setUnitsOfMeasure(optUnitsOfMeasure[0]->isChecked() ? 0 : 1);
    m_doc->setOrientation(optOrientation[1]->isChecked() ? 1 : 2);
    m_doc->setHeight(sngHeight->wholeLength(u));
    m_doc->setWidth(sngWidth->wholeLength(u));
    const int chosen = ComboAssist::chosenIndex(cboPartNumbers);
    m_doc->setLabelID(chosen >= 0 ? ComboAssist::itemId(cboPartNumbers, chosen) : -1);
    m_doc->setLabelHeight(sngLabelDim[0]->wholeLength(u));
    m_doc->setLabelWidth(sngLabelDim[1]->wholeLength(u));
    m_doc->setTopMargin(sngLabelDim[2]->wholeLength(u));
    m_doc->setLeftMargin(sngLabelDim[3]->wholeLength(u));
    m_doc->setNumberAcross(lngLabelDim[0]->count());
    m_doc->setNumberDown(lngLabelDim[1]->count());
    m_doc->setHPitch(sngLabelDim[4]->wholeLength(u));
    m_doc->setVPitch(sngLabelDim[5]->wholeLength(u));
    return true;
}

void frmPageSetup::showLabelDimensions()
{
    frmLabelDimensions picture(this);
    picture.exec();
}

// ---- several per page and the sheet geometry -----------------------------------------------------

void frmPageSetup::multipleClick()
{
    const bool ticked = chkMultiple->isChecked();
    if (ticked) {
        const bool marginsCurrent = tabSetup->currentIndex() == 3;
        setPageShown(2, true);
        setPageShown(3, false);
        if (marginsCurrent)
            tabSetup->setCurrentIndex(2);
        txtPartNumber->hide();
        cboPartNumbers->show();
        try {
            openManufacturers();
        } catch (const DbError &error) {
            Notices::tellFailure(error.message(), Prompts::Icon::Warning);
        }
        {
            const QSignalBlocker quiet(cboManufacturer);
            cboManufacturer->clear();
        }
        int remembered = 0;
        for (const Maker &m : std::as_const(m_makers)) {
            const QSignalBlocker quiet(cboManufacturer);
            cboManufacturer->addItem(m.name, m.id);
            if (m.id == m_doc->ManufacturerID())
                remembered = cboManufacturer->count() - 1;
        }
        m_doc->setMultiplePerPage(true); // the sheet's lengths show from here on
        if (cboManufacturer->count() > 0) {
            ComboAssist::setCurrentQuietly(cboManufacturer, remembered);
            manufacturerClick();
            m_doc->setManufacturerID(ComboAssist::itemId(cboManufacturer, remembered));
        } else {
            m_doc->setManufacturerID(0);
        }
        txtManufacturer->hide();
        cboManufacturer->show();
    } else {
        const bool labelsCurrent = tabSetup->currentIndex() == 2;
        setPageShown(3, true);
        setPageShown(2, false);
        if (labelsCurrent)
            tabSetup->setCurrentIndex(3);
        m_doc->setManufacturerID(0);
        m_doc->setLabelID(0);
        m_doc->setMultiplePerPage(false);
        const int u = unit();
        sngMargin[0]->showLength(m_doc->TopMargin(), u);
        sngMargin[1]->showLength(m_doc->BottomMargin(), u);
        sngMargin[2]->showLength(m_doc->LeftMargin(), u);
        sngMargin[3]->showLength(m_doc->RightMargin(), u);
        // A page with margins needs no part number.
        cmdButton[0]->setEnabled(true);
    }
    m_doc->setMultiplePerPage(ticked);
}

// A sheet length confirmed when its field is left; a pitch may not be less than the label's size.
bool frmPageSetup::labelDimLeave(int index)
{
    if (index == 4 && sngLabelDim[4]->number() < sngLabelDim[1]->number()) {
        Notices::inform(QStringLiteral("The horizontal pitch cannot be less than the label width!"), Prompts::Icon::Information);
        return false;
    }
    if (index == 5 && sngLabelDim[5]->number() < sngLabelDim[0]->number()) {
        Notices::inform(QStringLiteral("The vertical pitch cannot be less than the label height!"), Prompts::Icon::Information);
        return false;
    }
    const Twips length = sngLabelDim[index]->length(unit()); // typed lengths stay unrounded
    switch (index) {
    case 0: m_doc->setLabelHeight(length); break;
    case 1: m_doc->setLabelWidth(length); break;
    case 2: m_doc->setTopMargin(length); break;
    case 3: m_doc->setLeftMargin(length); break;
    case 4: m_doc->setHPitch(length); break;
    default: m_doc->setVPitch(length); break;
    }
    return true;
}
