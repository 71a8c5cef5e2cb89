#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QLineEdit;
class QPushButton;

// "Add a Business": makes a name one of the user's business contacts, adding the business or making
// a hidden one (known only as a party vendor) visible again; a listed name is refused.
class frmAddBusiness : public QDialog
{
    Q_OBJECT
public:
    // The business's name as stored, or empty text when the user cancelled. The category arguments
    // are accepted and change nothing. Runs on the caller's connection, without a transaction.
    static QString Add(qint32 lngCategoryID, const QString &strCategory, Connection &cnnDB);

private:
    explicit frmAddBusiness(Connection &connection);
    void okClicked();

    QLineEdit *txtCompany;
    QPushButton *cmdButton[2];
    Connection &m_connection;
    QString m_result;
};

KELVORA_SCREENS_API_END
