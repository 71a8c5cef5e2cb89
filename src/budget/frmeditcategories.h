#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Adds an expense category to an event: its name (trimmed, unique within the event whatever the
// letter case) and whether it is bought from a vendor. OK writes the category with the worksheets
// every category needs, all or nothing.
class frmEditCategories : public QDialog
{
    Q_OBJECT
public:
    // True when the category was added; CategoryID then holds its id, else it is left as it was.
    // A failure to write the rows throws DbError (nothing is left written); the caller reports it.
    static bool Add(qint32 PartyID, qint32 &CategoryID);

private:
    frmEditCategories(qint32 partyId, Connection &connection);
    void okClicked();

    QLineEdit *txtCtgry;
    QCheckBox *chkVRqrd;
    QPushButton *cmdButton[2];
    qint32 m_partyId;
    Connection &m_connection;
    QString m_name;
    bool m_vendorRequired = true;
    bool m_confirmed = false;
};

KELVORA_SCREENS_API_END
