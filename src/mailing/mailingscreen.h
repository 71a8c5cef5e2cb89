#pragma once

#include "app/childscreen.h"
#include "mailing/model/mailingtext.h"
#include "platform/listkind.h"
#include "mailing/recipientsgrid.h"
#include "widgets/screensapi.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
namespace MailingStore { enum class Paper : qint32; }
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the envelopes and labels screens share: the kind list, the party list and the set-up list,
// the tool states, the merged address grid with its counts and display settings, Configure Names,
// the view options link, adding and deleting set-ups, selecting all rows, and printing through
// the label report and the preview window. Each screen lays out its own set-up panels and loads
// its own set-up.
//
// Controls carry the object names of their roles ("cboEventTypes", "lblCount(1)", "optJust(0)").
class MailingScreen : public ChildScreen
{
    Q_OBJECT
public:
    // The tool bar's members.
    void Add();
    void Delete();
    void SelectAll();
    void UnSelectAll();

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The screen's state.
    ListKind listKind() const { return m_listKind; }
    qint32 currentPartyId() const { return m_partyId; }
    qint32 currentSetupType() const { return m_setupType; }
    qint32 currentSetupId() const { return m_setupId; }
    MergeTextModel *gridModel() const { return m_model; }

    // The control that has the focus writes its pending change (a validation).
    void validateFocused();

protected:
    using Paper = MailingStore::Paper;

    MailingScreen(const QString &screenName, Paper paper);
    ~MailingScreen() override;

    bool isEnvelopes() const;
    Paper storePaper() const { return m_paper; }

    // Layout pieces the screens put where they want them.
    QWidget *buildListBar();          // kind, party and set-up lists with the Options link
    QWidget *buildGridPanel();        // counts and grid
    QGroupBox *buildGridSettings();   // the two grid-setting boxes and Configure Names
    QGroupBox *buildJustification();  // optJust(0) and optJust(1)
    // A font panel: the boxes "Name:", "Style:", "Size:" and "Color:" with the names given, a font
    // button and a colour button.
    QGroupBox *buildFontGroup(const QString &title, QLineEdit *boxes[4], const QStringList &boxNames, QPushButton *&fonts,
                              const QString &fontsName, const QString &fontsCaption, QPushButton *&colour,
                              const QString &colourName);
    // Shows a font in such a panel.
    static void showFont(QLineEdit *boxes[4], const MailingText::MailingFont &font);
    // The font the dialogs start from: the boxes' face, style and size (8 when the size box is empty).
    static MailingText::MailingFont presetFont(QLineEdit *boxes[4]);
    // Shows the font dialog from a preset; a cancelled dialog gives the preset back.
    static MailingText::MailingFont askFont(const MailingText::MailingFont &preset);
    // Shows the colour dialog at a colour number; a cancelled dialog gives it back.
    static qint32 askColour(qint32 colour);

    // The screen's own set-up load, the no-set-up state of its panels and what it opens with.
    virtual void loadSetup() = 0;
    virtual void setSetupPanelsEnabled(bool enabled) = 0;
    virtual void openScreen() {}
    // What the screen does beyond the shared state when the kind has no party.
    virtual void onEmptyPartyList() {}
    // The content font and justification the grid shows while box 0 is ticked.
    virtual MailingText::MailingFont contentFont() const = 0;
    // Writes one column of the shown set-up row at once.
    void writeSetup(const QString &column, const QVariant &value);
    // Registers a control's validation: run when it loses the focus and by validateFocused.
    void onValidate(QWidget *control, std::function<void()> validate);

    // The grid: apply the content format, clear it, fit the rows; counts; tools.
    void applyGridFormat();
    void clearGridFormat();
    void applyOrClearGridFormat();
    void showFirstLineOnly();
    void bindRows();  // rebuild the set-up's rows and bind them
    void unbindGrid();
    void setCounts();
    int selectedCount() const;
    void setSelectedCount(int count);
    bool gridHasRows() const;

    // Selecting a row from code runs its click, as the user's choice does.
    void selectPaperName(int index);
    void fillPaperNames();
    void enterNoSetupState();
    void applyEmptyPartyList();

    void closeEvent(QCloseEvent *event) override;

    // Printing: makes the report, sets its properties in order, runs it and shows it in a new
    // preview window (with the envelope set-up's id, or 0).
    void printReport(const MailingText::Properties &properties, qint32 paperId);

    Paper m_paper;
    std::unique_ptr<CDBConnection> m_db;
    ListKind m_listKind = ListKind::Events;
    qint32 m_partyId = 0;
    qint32 m_setupType = 0;
    qint32 m_setupId = 0;

    QLabel *lblHeader = nullptr;
    QComboBox *cboEventTypes = nullptr;
    QLabel *lblEventName = nullptr;
    QComboBox *cboParties = nullptr;
    QLabel *lblPaperName = nullptr;
    QComboBox *cboPaperNames = nullptr;
    QLabel *lblViewOptions = nullptr;
    QLabel *lblCount[2] = {};
    RecipientsGrid *vsfContents = nullptr;
    MergeTextModel *m_model = nullptr; // the grid's rows
    QCheckBox *chkGridSettings[2] = {};
    QPushButton *cmdConfigure = nullptr;
    QRadioButton *optJust[2] = {};
    // Every control that the kind change disables when the kind has no party.
    QList<QWidget *> m_body;

private:
    void cboEventTypes_Click();
    void cboParties_Click();
    void cboPaperNames_Click();
    void lblViewOptions_Click();
    void cmdConfigure_Click();
    void grid_afterEdit(bool ticked);
    void readPartyList(Connection &c);
    void choosePartyRow(bool viaOptions);
    void chkGridSettings_MouseUp(int index);
    void optJust_Click(int index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QList<QPair<QPointer<QWidget>, std::function<void()>>> m_validations;
};

KELVORA_SCREENS_API_END
