#pragma once

#include "platform/modelapi.h"
#include "platform/twips.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// The settings of one printed set-up (an envelope, a label sheet or a stationery document) as
// they travel between page setup, the stationery designer and the label screen: the page
// (printer, paper size and bin, orientation, size, margins, unit shown), the envelope's text
// angle and the label-sheet geometry. A plain value: every property reads back exactly what was
// written, nothing is checked or converted, and a new record holds 0, "" and false everywhere
// (so its Orientation, 0, is neither portrait nor landscape until page setup gives it one).
//
// Ids: DocID is the set-up row described (EnvelopeID, LabelID of the sheet, StationeryID; 0 for a
// label sheet not stored yet). LabelID is the sheet geometry's LabelDefinitions row, 0 for none and
// -1 for a sheet typed in page setup that its OK stores. PaperSize 256 and up is a custom size
// whose Height and Width apply. UnitsOfMeasure 0 inches, 1 millimetres; Orientation 1 portrait,
// 2 landscape; TextAngle 0 or 90 degrees.
class CDocument
{
public:
    qint32 DocID() const { return m_docId; }
    void setDocID(qint32 Value) { m_docId = Value; }
    qint32 DocTypeID() const { return m_docTypeId; }
    void setDocTypeID(qint32 Value) { m_docTypeId = Value; }
    qint32 UnitsOfMeasure() const { return m_unitsOfMeasure; }
    void setUnitsOfMeasure(qint32 Value) { m_unitsOfMeasure = Value; }
    Twips TopMargin() const { return m_topMargin; }
    void setTopMargin(Twips Value) { m_topMargin = Value; }
    Twips BottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(Twips Value) { m_bottomMargin = Value; }
    Twips LeftMargin() const { return m_leftMargin; }
    void setLeftMargin(Twips Value) { m_leftMargin = Value; }
    Twips RightMargin() const { return m_rightMargin; }
    void setRightMargin(Twips Value) { m_rightMargin = Value; }
    Twips Height() const { return m_height; }
    void setHeight(Twips Value) { m_height = Value; }
    Twips Width() const { return m_width; }
    void setWidth(Twips Value) { m_width = Value; }
    QString PrinterName() const { return m_printerName; }
    void setPrinterName(const QString &Value) { m_printerName = Value; }
    qint32 PaperBin() const { return m_paperBin; }
    void setPaperBin(qint32 Value) { m_paperBin = Value; }
    qint32 PaperSize() const { return m_paperSize; }
    void setPaperSize(qint32 Value) { m_paperSize = Value; }
    qint32 Orientation() const { return m_orientation; }
    void setOrientation(qint32 Value) { m_orientation = Value; }
    QString Manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString &Value) { m_manufacturer = Value; }
    qint32 ManufacturerID() const { return m_manufacturerId; }
    void setManufacturerID(qint32 Value) { m_manufacturerId = Value; }
    qint32 LabelID() const { return m_labelId; }
    void setLabelID(qint32 Value) { m_labelId = Value; }
    QString PartNumber() const { return m_partNumber; }
    void setPartNumber(const QString &Value) { m_partNumber = Value; }
    QString Description() const { return m_description; }
    void setDescription(const QString &Value) { m_description = Value; }
    qint32 NumberAcross() const { return m_numberAcross; }
    void setNumberAcross(qint32 Value) { m_numberAcross = Value; }
    qint32 NumberDown() const { return m_numberDown; }
    void setNumberDown(qint32 Value) { m_numberDown = Value; }
    Twips LabelHeight() const { return m_labelHeight; }
    void setLabelHeight(Twips Value) { m_labelHeight = Value; }
    Twips LabelWidth() const { return m_labelWidth; }
    void setLabelWidth(Twips Value) { m_labelWidth = Value; }
    Twips HPitch() const { return m_hPitch; }
    void setHPitch(Twips Value) { m_hPitch = Value; }
    Twips VPitch() const { return m_vPitch; }
    void setVPitch(Twips Value) { m_vPitch = Value; }
    bool MultiplePerPage() const { return m_multiplePerPage; }
    void setMultiplePerPage(bool Value) { m_multiplePerPage = Value; }
    qint32 TextAngle() const { return m_textAngle; }
    void setTextAngle(qint32 Value) { m_textAngle = Value; }

    friend bool operator==(const CDocument &, const CDocument &) = default;

private:
    qint32 m_docId = 0;
    qint32 m_docTypeId = 0;
    qint32 m_unitsOfMeasure = 0;
    Twips m_topMargin;
    Twips m_bottomMargin;
    Twips m_leftMargin;
    Twips m_rightMargin;
    Twips m_height;
    Twips m_width;
    QString m_printerName;
    qint32 m_paperBin = 0;
    qint32 m_paperSize = 0;
    qint32 m_orientation = 0;
    QString m_manufacturer;
    qint32 m_manufacturerId = 0;
    qint32 m_labelId = 0;
    QString m_partNumber;
    QString m_description;
    qint32 m_numberAcross = 0;
    qint32 m_numberDown = 0;
    Twips m_labelHeight;
    Twips m_labelWidth;
    Twips m_hPitch;
    Twips m_vPitch;
    bool m_multiplePerPage = false;
    qint32 m_textAngle = 0;
};

KELVORA_MODEL_API_END
