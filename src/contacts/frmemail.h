#pragma once

#include "widgets/screensapi.h"

#include <QDialog>

KELVORA_SCREENS_API_BEGIN

class EMailGridModel;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// "Create an E-Mail": picks e-mail addresses of family and friends (page 0) or of business contacts
// (page 1), sorts them into To, Cc and Bcc and hands them with a subject to the desktop's mail
// program as a mail link. It stores nothing and stays open after each mail, until Cancel.
class frmEMail : public QDialog
{
    Q_OBJECT
public:
    enum Page : qint32 { FamilyAndFriends = 0, BusinessContacts = 1 };

    explicit frmEMail(QWidget *parent = nullptr);

    // Shows the dialog modally on the given page; BusinessID (not -1) is the business whose first
    // contact is preselected on the business page. Returns when the dialog is closed.
    static void CreateEMail(qint32 DefaultTab, qint32 BusinessID = -1);

    // CreateEMail's work before the modal loop: fills the category lists and both grids, preselects
    // the business and shows the page. For callers that show the dialog themselves.
    void setArguments(qint32 DefaultTab, qint32 BusinessID = -1);

    EMailGridModel *grid(int page) const { return m_grid[page]; }

private:
    void fillCategories();
    void categoryChosen(int page);
    void loadGrid(int page);
    void preselectBusiness();
    void makeCurrent(int page, int row);
    void search(int page, const QString &text);
    void addSelected(int box);
    void appendRecipient(int box, const QString &text);
    QString recipients(int box) const;
    void createEMail();

    QTabWidget *tabEMail;
    QLineEdit *txtSearch[2];
    QComboBox *cboCategory[2];
    QTableView *grdEMail[2];
    EMailGridModel *m_grid[2];
    QLineEdit *txtSubject;
    QPushButton *cmdEMail[3];
    QPlainTextEdit *txtTo;           // txtEMailRecipients(0)
    QLineEdit *txtCopies[2];         // txtEMailRecipients(1) and (2)
    QPushButton *cmdButton[2];

    qint32 m_businessId = -1;
    bool m_filling = false;
};

KELVORA_SCREENS_API_END
