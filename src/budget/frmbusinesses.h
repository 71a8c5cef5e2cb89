#pragma once

#include "budget/businessscreen.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class BusinessCategoriesModel;
class BusinessGridView;
class BusinessRowsModel;
class LinkLabel;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

// "Businesses": the user's business contacts, listed by business category, with the selected
// business's details (saved as each field is left), its contacts, journal and business categories.
// The tool bar's Add, Delete, E-Mail and Internet tools reach its members.
class frmBusinesses : public BusinessScreen
{
    Q_OBJECT
public:
    explicit frmBusinesses(QWidget *parent = nullptr);
    ~frmBusinesses() override;

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The tool bar's members.
    void Add();
    void Delete();
    void VisitWebSite();

    // Shows one business: its details, contacts, category ticks and journal.
    void RefreshBusiness(qint32 BusinessID);
    // Refills the list for a business category (0 or less: all), then selects the first entry that
    // begins with BusinessName, or the first entry when it is empty.
    void RefreshBusinessList(qint32 CategoryID, const QString &BusinessName = QString());
    void RefreshBusinessCategoryAssignments(qint32 BusinessID);

    BusinessRowsModel &journalModel() const { return *m_journal; }
    BusinessCategoriesModel &categoriesModel() const { return *m_categories; }
    // Opens the memo editor on a journal row's entry (the Entry cell's button).
    void editJournalEntry(int row);

protected:
    void finishGridEdits() override;

private:
    void buildUi();
    QWidget *buildDetails();
    QWidget *buildCategoryPanel();
    QWidget *buildTabs();
    void watchEditors();

    void RefreshBusinessCategories();
    void RefreshContacts(qint32 BusinessID);
    void RefreshJournal(qint32 BusinessID);
    void EnableControls(bool Enable);
    void cboShowCategory_Click();
    void lstBusinesses_Click();
    void selectListEntryStartingWith(const QString &text);
    qint32 filterCategoryId() const;

    bool saveName();
    bool saveText(int index);
    bool saveCombo(int index);

    void addCategory();
    void deleteCategory();
    bool assignCategory(int row, bool assigned);
    bool renameCategory(int row, const QString &name);
    void addJournalEntry();
    void deleteJournalEntry();
    bool editJournal(int row, int column, const QVariant &value);
    QString journalDateFormat() const;

    QComboBox *cboShowCategory;
    QListWidget *lstBusinesses;
    QLineEdit *txtBusinessName;
    QLineEdit *txtSPInfo[5] = {}; // 0, 1, 3 and 4; 2 and 5 are txtAddress and txtNotes
    QPlainTextEdit *txtAddress;   // txtSPInfo(2)
    QPlainTextEdit *txtNotes;     // txtSPInfo(5)
    QComboBox *cboSPInfo[3];
    QTabWidget *tabAddInfo;
    BusinessGridView *grdContacts;
    QTableView *grdAccounts;
    BusinessGridView *grdJournal;
    BusinessGridView *grdCategories;
    LinkLabel *lblAdd[4] = {};
    LinkLabel *lblDelete[4] = {};
    BusinessRowsModel *m_journal;
    BusinessCategoriesModel *m_categories;
    QString m_storedName; // the shown business's name as stored
};

KELVORA_SCREENS_API_END
