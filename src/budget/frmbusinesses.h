#pragma once

#include "app/childscreen.h"

#include <QHash>

#include <memory>

class BusinessCategoriesModel;
class BusinessGridView;
class BusinessRowsModel;
class CDBConnection;
class Connection;
class DbError;
class LinkLabel;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class SaveOnLeaving;

// "Businesses": the user's business contacts, listed by business category, with the selected
// business's details (saved as each field is left), its contacts, journal and business categories.
// The tool bar's Add, Delete, E-Mail and Internet tools reach its members.
class frmBusinesses : public ChildScreen
{
    Q_OBJECT
    Q_PROPERTY(QString DateFormat READ dateFormat WRITE setDateFormat)
    Q_PROPERTY(QString TimeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(QString GridTimeFormat READ gridTimeFormat WRITE setGridTimeFormat)
public:
    explicit frmBusinesses(QWidget *parent = nullptr);
    ~frmBusinesses() override;

    // The formats set on the screen, else the program's current context's.
    QString dateFormat() const;
    void setDateFormat(const QString &value) { m_dateFormat = value; }
    QString timeFormat() const;
    void setTimeFormat(const QString &value) { m_timeFormat = value; }
    QString gridTimeFormat() const;
    void setGridTimeFormat(const QString &value) { m_gridTimeFormat = value; }

    void Form_Load() override;
    void callMember(ScreenMember member) override;

    // The tool bar's members.
    void Add();
    void Delete();
    void email();
    void VisitWebSite();

    // Shows one business: its details, contacts, category ticks and journal.
    void RefreshBusiness(qint32 BusinessID);
    // Refills the list for a business category (0 or less: all), then selects the first entry that
    // begins with BusinessName, or the first entry when it is empty.
    void RefreshBusinessList(qint32 CategoryID, const QString &BusinessName = QString());
    void RefreshBusinessCategoryAssignments(qint32 BusinessID);

    qint32 businessId() const { return mlngBusinessID; }
    // The last state the screen gave a tool of the main window (true when never set).
    bool toolEnabled(const QString &toolName) const { return m_tools.value(toolName, true); }
    BusinessRowsModel &contactsModel() const { return *m_contacts; }
    BusinessRowsModel &journalModel() const { return *m_journal; }
    BusinessCategoriesModel &categoriesModel() const { return *m_categories; }
    SaveOnLeaving &saving() const { return *m_save; }
    // Opens the memo editor on a journal row's entry (the Entry cell's button).
    void editJournalEntry(int row);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildDetails();
    QWidget *buildCategoryPanel();
    QWidget *buildTabs();
    void watchEditors();
    Connection &connection() const;
    void setTool(const QString &toolName, bool enabled);
    void reportUnexpected(const DbError &error);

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
    void addContact();
    void deleteContact();
    bool editContact(int row, int column, const QVariant &value);
    void addJournalEntry();
    void deleteJournalEntry();
    bool editJournal(int row, int column, const QVariant &value);
    QString journalDateFormat() const;

    std::unique_ptr<CDBConnection> mcnnBusinesses;
    SaveOnLeaving *m_save;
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
    BusinessRowsModel *m_contacts;
    BusinessRowsModel *m_journal;
    BusinessCategoriesModel *m_categories;
    qint32 mlngBusinessID = 0;
    QString m_storedName; // the shown business's name as stored
    QHash<QString, bool> m_tools;
    QString m_dateFormat;
    QString m_timeFormat;
    QString m_gridTimeFormat;
};
