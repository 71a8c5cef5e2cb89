#pragma once

#include "page_setup/model/cdocument.h"
#include "widgets/screensapi.h"
#include <QVariantMap>

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class Connection;
class CountField;
class LengthField;
class MouseUpRadioButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ReportPrinter;

// "Page Setup": the page of an envelope (paper type 1), a label sheet (2) or a stationery document
// (8): printer, paper size and bin, orientation, unit of measure, the envelope's address positions
// and text angle, the label-sheet geometry picked from the catalogue or typed, several labels or
// cards per page, and page margins. Controls carry the object names "cboPrinters",
// "optUnitsOfMeasure(1)", "sngLabelDim(4)", "lblUnits(0)", "cmdButton(0)" and so on.
//
// The dialog edits a CDocument (the caller's own, or one of its own) and, for envelopes and label
// sheets, the set-up's row. Nothing reaches the database before OK except a manufacturer typed into
// the manufacturer box. A field commits its value when the focus leaves it (OK first commits the
// field that has the focus); a field the user did not change gives back the exact length it shows.
class frmPageSetup : public QDialog
{
    Q_OBJECT
public:
    enum PaperTypes : qint32 { Envelope = 1, LabelSheet = 2, Stationery = 8 };

    explicit frmPageSetup(QWidget *parent = nullptr);
    ~frmPageSetup() override;

    // Opens the dialog modally for the set-up PaperID of PaperType. With a document the dialog edits
    // it in place and gives it back unchanged unless the user accepts; without one it edits its own.
    // Returns whether the user accepted with OK; Description receives the summary text, PaperID the
    // document's DocID (the new LabelID of a label sheet that was new).
    static bool Setup_Paper(qint32 &PaperID, qint32 PartyID, QString &Description, qint32 PaperType,
                            CDocument *DocSetup = nullptr);

    // Setup_Paper's work before and after the modal loop, for callers that show the dialog
    // themselves: begin keeps the arguments, copies the document and loads the dialog (false, after
    // a message, when it cannot be loaded); finish hands back the results as Setup_Paper does.
    bool begin(qint32 PaperID, qint32 PartyID, qint32 PaperType, CDocument *DocSetup = nullptr);
    bool finish(qint32 &PaperID, QString &Description);

    const CDocument &document() const { return *m_doc; }
    bool isAccepted() const { return m_accepted; }
    const QString &summaryText() const { return m_summary; }

public slots:
    void reject() override; // Cancel, Esc and the close box

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The envelope's position codes and distances, written by OK.
    struct EnvelopePositions
    {
        qint32 contentPosition = 0;
        qint32 returnPosition = 0;
        Twips contentTop, contentLeft, returnTop, returnLeft;
    };
    struct Maker
    {
        qint32 id = 0;
        QString name;
    };

    void buildUi();
    QWidget *buildPaperPage();
    QWidget *buildAddressPage();
    QWidget *buildLabelPage();
    QWidget *buildMarginsPage();
    QLabel *unitLabel(int index);
    void onLeave(QWidget *control, std::function<bool()> handler);
    bool runLeave(QWidget *control);
    bool commitFocusedControl();

    // Loading.
    void formLoad();
    void loadEnvelope(Connection &c);
    void loadLabelSheet(Connection &c);
    void listPrinters();
    void openManufacturers();
    void selectUnits(int index);
    void selectOrientation(int index);
    void setPageShown(int page, bool shown);
    QSize sizeWithinScreen() const;
    void fitPageInFront();

    // Units of measure and positions.
    int unit() const;
    void unitChange(int index);
    void showLabelGeometry();
    void showEnvelopePositions();
    void positionMouseUp(bool content);
    void positionLeave(bool content);
    void setPositionFieldsEnabled(bool content);
    void marginChange(int index);

    // Printer, paper size and bin.
    void printerClick();
    void keepBinWanted(const QString &printer, int bin);
    void showBinsOf(const ReportPrinter &printer);
    void paperSizeClick();
    void orientationChoice(int index);
    void showPrinterError(const std::exception &error);

    // Label sheet catalogue and geometry.
    qint32 loadPartNumbers();
    void manufacturerClick();
    bool manufacturerLeave();
    void partNumbersChange();
    void partNumberPick(bool paperToo);
    void partNumberKeyUp(int key);
    bool partNumbersLeave();
    void multipleClick();
    bool labelDimLeave(int index);
    void showLabelDimensions();
    void clearSheetFields();

    // OK and Cancel.
    void okClicked();
    void writeEnvelope();
    void writeLabelSheet();
    void writeCardSheet();
    void keepCardSheetPaper(const QVariantMap &stored);
    // The counts, unit and lengths of a label or card sheet, into its LabelDefinitions row.
    void writeSheetGeometry(QVariantMap &row) const;
    QString envelopeSummary() const;

    // Controls.
    QRadioButton *optUnitsOfMeasure[2];
    QCheckBox *chkMultiple;
    QTabWidget *tabSetup;
    QWidget *szrBackground[4];
    QComboBox *cboPrinters;
    QComboBox *cboPaperBins;
    QComboBox *cboEnvelopeSizes;
    LengthField *sngHeight;
    LengthField *sngWidth;
    QRadioButton *optOrientation[3]; // 1 and 2
    QComboBox *cboTextAngle;
    MouseUpRadioButton *optContentPosition[2];
    MouseUpRadioButton *optReturnAddress[2];
    LengthField *sngContentTopMargin;
    LengthField *sngContentLeftMargin;
    LengthField *sngReturnTopMargin;
    LengthField *sngReturnLeftMargin;
    QComboBox *cboManufacturer;
    QLineEdit *txtManufacturer;
    QComboBox *cboPartNumbers;
    QLineEdit *txtPartNumber;
    QLineEdit *txtDescription;
    LengthField *sngLabelDim[6];
    CountField *lngLabelDim[2];
    QPushButton *cmdLabelDimensions;
    LengthField *sngMargin[4];
    QLabel *lblUnits[18] = {};
    QPushButton *cmdButton[2];

    // State of one call.
    qint32 m_paperId = 0;
    qint32 m_partyId = 0;
    qint32 m_paperType = 0;
    CDocument m_ownDoc;
    CDocument *m_doc = &m_ownDoc;
    CDocument *m_callerDoc = nullptr;
    CDocument m_saved;
    QString m_summary;
    bool m_accepted = false;
    std::unique_ptr<CDBConnection> m_connection;
    QVariantMap m_labelSheet;                        // the label sheet's stored values
    qint32 m_labelSheetId = 0;                       // its key; 0 for a sheet that OK inserts
    EnvelopePositions m_positions;
    QList<Maker> m_makers;                           // LabelManufacturers, in the table's order
    std::optional<QList<QVariantMap>> m_cardSheets;  // the chosen maker's card sheets, once listed
    int m_cardSheet = -1;                            // the chosen one among them; -1 for none
    // What the user chose of the paper in this opening: a size of the list, a typed height or
    // width, an orientation. A card sheet keeps its stored paper unless the user chose one.
    bool m_paperSizeChosen = false;
    bool m_paperSizeTyped = false;
    bool m_orientationChosen = false;
    // The bin wanted (the set-up's, or the one the user chose last) and the printer it is one of.
    QString m_binWantedOn;
    int m_binWanted = 0;
    qint32 m_selectedManufacturerId = 0;
    qint32 m_listedManufacturerId = 0; // the maker whose card sheets the part-number list holds
    QString m_partNumberBeforeKey;

    QHash<QObject *, std::function<bool()>> m_leaveHandlers;
    QPointer<QWidget> m_refused; // a control whose value was refused; the focus goes back to it
    bool m_refocusing = false;
    bool m_closing = false;
};

KELVORA_SCREENS_API_END
