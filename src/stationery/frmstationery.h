#pragma once

#include "app/formattedscreen.h"
#include "stationery/model/stationeryscreenstore.h"
#include "widgets/screensapi.h"

#include <QList>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

namespace MailingStore {
struct StationeryNames;
}
class CDBConnection;
class MergeTextModel;
class RecipientsGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RichTextDocument;
class RichTextPreview;

// The stationery screen: the documents of one stationery type, party or holiday-card list, the
// chosen one in a preview at 50 %, its merge names with their ticks on the Mail Merge tab, and the
// commands that edit, template, add, delete and print it.
//
// Controls carry the object names of their roles ("cboEventTypes", "cmdSetup(0)", "optFormat(1)").
class frmStationery : public FormattedScreen
{
    Q_OBJECT
public:
    frmStationery();
    ~frmStationery() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The tool bar's members.
    void Add();
    void Delete();
    void PrintStationery();

    void FillStationeryList();
    void FillNamesGrid();
    bool HasMergeFields() const;

    // The screen's state.
    qint32 kindCode() const { return m_kind; }
    qint32 selectionId() const { return m_selectionId; }
    qint32 mergeParty() const;
    // The names filter of the grid for a document: its party's names, all or attending.
    MailingStore::StationeryNames shownNames(qint32 documentId) const;
    qint32 chosenDocumentId() const;
    const RichTextDocument &previewDocument() const { return *m_document; }
    MergeTextModel *namesModel() const { return m_names; }

    // How the designer is run for "Edit" (mode 0) and "Select Template" (mode 1): modally
    // unless a test replaces it (an empty function restores it).
    using Designer = std::function<void(qint32 StationeryID, qint32 StationeryTypeID, qint32 EditMode, const QString &Party,
                                        qint32 PartyID)>;
    static void setDesigner(Designer designer);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cboEventTypes_Click();
    void cboParties_Click();
    void lstStationery_Click();
    void cmdSetup_Click(int index);
    void tabPreview_Click(int tab);
    void optFormat_Click(int index);
    void cmdSelect_Click(int index);
    void showSelectedCount();
    void cmdConfigure_Click();

    void reconnect();
    void chooseDocument(int row);
    void clearPreview();
    StationeryScreenStore::SpecialIds specialIds() const;
    QString partyArgument() const;
    const StationeryScreenStore::Document *chosenDocument() const;

    std::unique_ptr<CDBConnection> m_db;
    std::unique_ptr<RichTextDocument> m_document;
    QList<StationeryScreenStore::Document> m_documents;
    qint32 m_kind = StationeryScreenStore::FormsAndLetters;
    qint32 m_selectionId = 0;
    bool m_attendingOnly = false;
    qint32 m_previewedType = 0;
    qint32 m_namesFilledFor = 0; // the document whose names the grid holds (0: stale)

    QLabel *lblHeader = nullptr;
    QComboBox *cboEventTypes = nullptr;
    QLabel *lblParties = nullptr;
    QComboBox *cboParties = nullptr;
    QGroupBox *fraStationery = nullptr;
    QListWidget *lstStationery = nullptr;
    QPushButton *cmdSetup[2] = {};
    QTabWidget *tabPreview = nullptr;
    RichTextPreview *txcDoc = nullptr;
    QGroupBox *fraShow = nullptr;
    QRadioButton *optFormat[2] = {};
    QPushButton *cmdSelect[2] = {};
    QPushButton *cmdConfigure = nullptr;
    QLabel *lblCount = nullptr;
    RecipientsGrid *vsfNames = nullptr;
    MergeTextModel *m_names = nullptr; // the grid's rows
};

// Supplies the stationery screen to the main window.
void registerStationeryScreens();

KELVORA_SCREENS_API_END
