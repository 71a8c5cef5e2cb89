#pragma once

#include "page_setup/model/cdocument.h"
#include "platform/prompts.h"
#include "stationery/model/stationerydesignstore.h"
#include "widgets/screensapi.h"

#include <QHash>
#include <QDialog>
#include <QMainWindow>

#include <optional>

#include <functional>
#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QToolBar;
class QWidget;
class RichTextControl;
class frmPageSetup;

// The stationery designer: the modal, full-screen window in which the user writes one stationery
// document (edit mode) or the templates of its stationery type (template mode).
class frmStationeryDesign : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmStationeryDesign(QWidget *parent = nullptr);
    ~frmStationeryDesign() override;

    // Opens the designer modally for the document and returns 0 when it has closed.
    qint32 EditStationery(qint32 StationeryID, qint32 StationeryTypeID, qint32 EditMode, const QString &Party,
                          qint32 PartyID);
    // The opening without the modal wait (EditStationery's first half), for tests and callers
    // that show the window themselves. False when the document could not be loaded.
    bool open(qint32 StationeryID, qint32 StationeryTypeID, qint32 EditMode, const QString &Party, qint32 PartyID);

    // Commands.
    void Save();
    void PageSetup();
    void Print();
    void EnableDocumentTools(bool enabled);
    void ImportFile();
    void ExportDocument();
    QString GetSaveFileName();
    void SaveDocumentFile(const QString &name);
    void InsertTextFile();
    void LoadDocumentFile(const QString &name, int format);
    void SetImagePath(const QString &name);
    void InsertImage(bool insertAsCharacter, double left, double top);
    void ChooseColor(int which);
    // Runs the command of a tool by name (the menu and tool bar copies share one action).
    void runCommand(const QString &tool);
    // Applies the menu-open rule of a band, as its menu does before it shows.
    void applyMenuRule(const QString &band);

    QAction *tool(const QString &name) const { return m_tools.value(name); }
    QMenu *band(const QString &name) const { return m_bands.value(name); }
    RichTextControl *editor() const { return m_editor; }
    const CDocument &record() const { return m_record; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = m_modifiedBesidesText = modified; }
    QString headerText() const;
    qint32 chosenTemplateId() const { return m_chosenTemplateId; }
    void setChosenTemplateId(qint32 id) { m_chosenTemplateId = id; }
    // Template mode: shows the template of that row (its text and page settings, read again
    // from its row).
    void showTemplate(int row);
    int shownTemplate() const { return m_shownTemplate; }
    // The template grid: a change of its current cell runs the row-change steps (the save
    // question, then the row's template shown); a click in the tick column chooses the template.
    QTableWidget *templateGrid() const { return m_grid; }
    void templateRowChanged(int row);
    void templateClicked(int row, int column);
    void NewTemplate();
    void DeleteTemplate();

    // How page setup is shown: the real one runs the dialog's modal loop; tests drive it.
    using PageSetupShow = std::function<void(frmPageSetup &)>;
    static void setPageSetupShow(PageSetupShow show);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each tool's command, run by runCommand.
    void connectCommands();
    void onTool(const QString &name, std::function<void()> command);
    void showViewMode(int mode);
    void openHeaderOrFooter();
    void showZoom(int percent);
    void insertMergeField(const QString &placeholder, bool carriesName);
    void giveTheTextTheFocus();
    void buildBars();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildInsertMenu();
    void buildFormatMenu();
    void buildTableMenu();
    void buildStandardBar();
    void buildFormatAndStatusBars();
    // The menu as a band (its rules run when it opens) whose title is the tool of that name.
    QMenu *addMenuBand(QMenu *menu, const QString &toolName, const QString &bandName);
    QAction *addTool(const QString &name, const QString &caption, const QString &tip = QString(),
                     const QString &description = QString(), const QList<QKeySequence> &keys = {});
    QMenu *addBand(const QString &name, QMenu *menu);
    bool closeSequence();
    void markSaved();
    bool hasUnsavedChanges() const;
    void showUnexpected(const std::exception &error);
    void applyCaretRule();
    void fillTemplateGrid();
    void makeTemplateCurrent(int row);
    void setTemplateTools(bool any);
    void tableMenuRule();
    qint32 currentRowId() const;
    int currentOrientation() const;

    std::unique_ptr<CDBConnection> m_connection;
    std::unique_ptr<StationeryDesignStore> m_store;
    RichTextControl *m_editor;
    QLabel *m_header;
    QTableWidget *m_grid; // vsfTemplates
    bool m_filling = false;
    bool m_deleteTemplateLocked = false;
    QToolBar *m_standard = nullptr;
    QToolBar *m_format = nullptr;
    QToolBar *m_status = nullptr;
    QHash<QString, QAction *> m_tools;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, QMenu *> m_bands;
    CDocument m_record;
    qint32 m_typeId = 0;
    qint32 m_mode = 0;
    QString m_party;
    qint32 m_partyId = 0;
    QString m_documentName;
    qint32 m_storedTemplateId = 0;
    qint32 m_chosenTemplateId = 0;
    QList<StationeryPageRow> m_templates;
    int m_shownTemplate = -1;
    std::optional<StationeryPageRow> m_row;
    bool m_modified = false;
    // Set with the flag by what changes more than the text (Page Setup, the field key rule).
    bool m_modifiedBesidesText = false;
    QString m_savedText; // the text as loaded or last saved
    bool m_loaded = false;
    QString m_fileName;                       // the file dialogs' remembered file name,
    Prompts::FileDialogState m_fileDialog;    // filter index and default extension
};

// "Table Attributes": the rows and columns of a new table.
class frmTableDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmTableDlg(QWidget *parent = nullptr);
    // Shows the dialog modally for the editor; "Ok" inserts the table at the caret.
    static void Edit(RichTextControl &txText);
    // "Ok": true when it inserted and closes; false (after a message) when a count is not a whole
    // number from 1 to 32,767.
    bool ok();
    void setEditor(RichTextControl *editor) { m_editor = editor; }

private:
    RichTextControl *m_editor = nullptr;
};

// "Add a Template": the name of a new template.
class frmAddTemplate : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddTemplate(QWidget *parent = nullptr);
    // Shows the dialog modally; the trimmed name on OK, else an empty text.
    static QString Add(QWidget *parent = nullptr);
    // How the dialog is shown: the modal loop unless a test drives it (nullptr restores it).
    using Show = std::function<void(frmAddTemplate &)>;
    static void setShow(Show show);
    QString result() const { return m_result; }

private:
    QString m_result;
};

// The number at the start of a text, rounded half to even; nullopt when it is not a whole number
// from 1 to 32,767 after rounding.
std::optional<int> tableDialogCount(const QString &text);

KELVORA_SCREENS_API_END
