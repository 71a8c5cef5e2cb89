#pragma once

#include "mailing/mailingscreen.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QListWidget;
class QSpinBox;
class QTabWidget;

// "Labels for:": the label set-ups of a party, a holiday-card list or the family and friends, with
// the addressees to print, the label sheet (manufacturer and sheet, start row and column), the
// label font and justification, and the export of the addresses to a tab-delimited file.
class frmLabels final : public MailingScreen
{
    Q_OBJECT
public:
    frmLabels();

    // The Print tool: the ticked rows of the set-up, one label each, in the preview window.
    void PrintLabels();
    void callMember(ScreenMember member) override;

    // Fills the manufacturer list and selects the one with that id, else the first.
    void LoadManufacturers(qint32 ManufacturerID);
    // Fills the label list with the manufacturer's sheets and selects the one with that id, else
    // the first.
    void LoadLabelDefinitions(qint32 ManufacturerID, qint32 LabelID);

    // The label font the screen holds.
    const MailingText::MailingFont &labelFont() const { return m_font; }

    // The export link: writes the set-up's rows to a tab-delimited file the user names.
    void lblExport_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void loadSetup() override;
    void LoadLabelSetup();
    void setSetupPanelsEnabled(bool enabled) override;
    void onEmptyPartyList() override;
    void openScreen() override;
    MailingText::MailingFont contentFont() const override { return m_font; }

    void cboLabelSetup_Click();
    void lstLabels_Click();
    void saveLabelChoice();
    void ShowFontSettings();
    void cmdFonts_Click();
    void cmdColor_Click();
    void cmdEditLabels_Click(int index);

    QLabel *lblExport;
    QTabWidget *tabLabel;
    QComboBox *cboLabelSetup;
    QListWidget *lstLabels;
    QPushButton *cmdEditLabels[3];
    QLineEdit *txtLabel[3];
    QSpinBox *lngStartRow;
    QSpinBox *lngStartCol;
    QGroupBox *vseGrid;
    QLineEdit *txtFont[4]; // name, style, size, colour (txtFont(0), (1), (2), (4))
    QPushButton *cmdFonts;
    QPushButton *cmdColor;

    MailingText::MailingFont m_font;
    bool m_loading = false; // lists filled by the program, not chosen by the user
};

KELVORA_SCREENS_API_END
