#pragma once

#include "contacts/model/guestsstore.h"
#include "widgets/screensapi.h"

#include <QDialog>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The dialog that collects a new household: its primary person, optionally a significant other,
// and its category. OK is offered once the primary person has a first or a last name. While the
// screen shows one category, the new household belongs to it.
class frmAddGuest : public QDialog
{
    Q_OBJECT
public:
    // categoryId 1: the screen shows every category (the category may be chosen or typed);
    // otherwise only the category shown is offered.
    frmAddGuest(Connection &connection, const QString &category, int categoryId, QWidget *parent = nullptr);

    // The values entered, each with its outer blanks removed.
    GuestsStore::NewHousehold values() const;

private:
    void nameChanged();
    void EnableSignificantOther(bool enable);

    QComboBox *cboTitle[2] = {};
    QLineEdit *txtGFName = nullptr;
    QComboBox *cboGLName = nullptr;
    QComboBox *cboSuffix[2] = {};
    QLineEdit *txtGCName = nullptr;
    QComboBox *cboCategory = nullptr;
    QLineEdit *txtSOName[3] = {};
    QWidget *szrSignificantOther = nullptr;
    QPushButton *cmdOK = nullptr;
};

KELVORA_SCREENS_API_END
