#pragma once

#include "mailing/mailingscreen.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QPlainTextEdit;
class QTabWidget;

// "Print Envelopes for:": the envelope set-ups of a party, a holiday-card list or the family and
// friends, with the addressees to print, the content and return-address fonts, the justification,
// the return address and the envelope's page setup.
class frmEnvelopes final : public MailingScreen
{
    Q_OBJECT
public:
    frmEnvelopes();

    // The Print tool: the ticked rows of the set-up, one envelope each, in the preview window.
    void PrintEnvelope();
    void callMember(ScreenMember member) override;

    // The set-up's fonts as the screen holds them (0 content, 1 return address).
    const MailingText::MailingFont &setupFont(int index) const { return m_fonts[index]; }

private:
    void loadSetup() override;
    void LoadEnvelope();
    void setSetupPanelsEnabled(bool enabled) override;
    void onEmptyPartyList() override;
    MailingText::MailingFont contentFont() const override { return m_fonts[0]; }

    void ShowFontSettings(int index);
    void cmdFonts_Click(int index);
    void cmdColor_Click(int index);
    void cmdSetup_Click();
    void writeFont(int index);

    QTabWidget *tabOptions;
    QWidget *vseFormat[6];
    QWidget *vseReturn;
    QPlainTextEdit *txtEnvelopeDescription;
    QPushButton *cmdSetup;
    QLineEdit *txtFont[4];
    QLineEdit *txtReturnFont[4];
    QPushButton *cmdFonts[2];
    QPushButton *cmdColor[2];
    QPlainTextEdit *txtReturn;
    QRadioButton *optReturnJust[2];

    MailingText::MailingFont m_fonts[2];
};

KELVORA_SCREENS_API_END
