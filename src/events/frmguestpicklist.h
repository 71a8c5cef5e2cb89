#pragma once

#include "events/guestlists.h"
#include "widgets/screensapi.h"

#include <QDialog>

KELVORA_SCREENS_API_BEGIN

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// "Select Guests": the persons of family and friends, filtered by category or last name, with or
// without children; OK adds one food volunteer row of the party for each selected guest (all or,
// when one fails, none).
class frmGuestPicklist : public QDialog
{
    Q_OBJECT
public:
    explicit frmGuestPicklist(qint32 partyId, QWidget *parent = nullptr);

    // Shows a fresh dialog modally; the GuestID of the last guest, in list order, for whom OK added
    // a row, or 0 when none was added (Cancel, Esc, the close box, OK without a selection).
    static qint32 Display(qint32 PartyID);

    // Display's work before the modal loop: the filter kinds and the list. False when the list could
    // not be read (the failure has been reported).
    bool load();
    qint32 result() const { return m_result; }

private:
    void fillGuestList();
    void filterKindChosen();
    void okClicked();

    qint32 m_partyId;
    qint32 m_result = 0;
    bool m_loading = false;

    GuestFilter m_filter;
    QPushButton *cmdApplyFilter;
    QFrame *Line1;
    QLabel *lblAssigned;
    QCheckBox *chkIncludeChildren;
    QListWidget *lstGuests;
    QPushButton *cmdButtons[2];
};

KELVORA_SCREENS_API_END
