#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Adds an expense item to a worksheet, or deletes one, on that worksheet or on every worksheet of
// its category, through the caller's connection and inside its transaction. Each call starts
// cleared: Cancel, Esc and the window frame write nothing.
class frmAddItems : public QDialog
{
    Q_OBJECT
public:
    // The trimmed name after OK (also when a worksheet already had it), empty after Cancel.
    static QString Add(const QString &Category, qint32 CategoryID, qint32 BusinessAssignmentID, Connection &cnnDB);
    // True when OK was pressed and every deletion ran; false after Cancel or an error (reported).
    static bool Delete(const QString &strCtgry, qint32 lngCtgryID, qint32 lngVendorID, const QString &strItem, Connection &cnnDB);

private:
    enum class Mode { Add, Delete };
    explicit frmAddItems(Mode mode, const QString &item);
    // Shows the dialog; true when OK closed it.
    bool confirm();
    static void insertInto(Connection &c, qint32 worksheetId, const QString &businessName, const QString &item);

    QLineEdit *txtItem;
    QCheckBox *chkAll;
    QPushButton *cmdButton[2];
    QString mstrItem;
    bool mblnAllWorksheets = false;
    bool mblnConfirmed = false;
};

KELVORA_SCREENS_API_END
