#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Add a Party vendor for <category>": attaches a business, picked from the list or typed, as a
// vendor of an expense category: its quote worksheet starts with the budget worksheet's items.
class frmAddPartyBusiness : public QDialog
{
    Q_OBJECT
public:
    // The attached business's name as stored (the trimmed text for a new business), or empty text
    // when the user cancelled. Runs on the caller's connection; the writes are all or nothing.
    static QString Add(qint32 lngCategoryID, const QString &strCategory, Connection &cnnDB);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAddPartyBusiness(qint32 categoryId, const QString &category, Connection &connection);
    void fillFilter();
    void fillList();
    void followListSelection();
    void listDoubleClicked(QListWidgetItem *item);
    void okClicked();

    QLineEdit *txtCompany;
    QCheckBox *chkBusinessContact;
    QComboBox *cboShowCategory;
    QListWidget *lstBusinesses;
    QPushButton *cmdButton[2];
    qint32 m_categoryId;
    QString m_category;
    Connection &m_connection;
    qint32 m_chosen = 0; // the business taken from the list, 0 for none
    QString m_result;
};

KELVORA_SCREENS_API_END
