/*
 * Lets the user pick guests and adds them to a party as food volunteers. Display builds the
 * dialog, calls load to reset the filter and read the first list, and enters the modal loop only
 * if that worked. The filter controls and the children box lead to fillGuestList, which reads the
 * guests again, and okClicked writes the selection and keeps the outcome in m_result for Display
 * to return. Reads and writes each open a connection of their own, for as long as the one step
 * takes.
 */
#include "events/frmguestpicklist.h"

#include "events/model/eventerrors.h"
#include "events/model/guestpicker.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Creates and connects the controls without touching the database; the first read is left to load,
// which can report a failure before the dialog is shown.
frmGuestPicklist::frmGuestPicklist(qint32 partyId, QWidget *parent) : QDialog(parent), m_partyId(partyId), m_filter(QStringLiteral("Filter Options:"), this)
{
    setObjectName(QStringLiteral("frmGuestPicklist"));
    setWindowTitle(QStringLiteral("Select Guests"));
    // CustomizeWindowHint switches off the default title bar buttons, leaving the title and the
    // close box that are named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    cmdApplyFilter = new QPushButton(QStringLiteral("&Apply Filter"), this);
    cmdApplyFilter->setObjectName(QStringLiteral("cmdApplyFilter"));
    cmdApplyFilter->setAutoDefault(false);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    lblAssigned = new QLabel(QStringLiteral("Guests:"), this);
    lblAssigned->setObjectName(QStringLiteral("lblAssigned"));
    chkIncludeChildren = new QCheckBox(QStringLiteral("Include Children"), this);
    chkIncludeChildren->setObjectName(QStringLiteral("chkIncludeChildren"));
    lstGuests = new QListWidget(this);
    lstGuests->setObjectName(QStringLiteral("lstGuests"));
    lstGuests->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblAssigned->setBuddy(lstGuests);
    QHBoxLayout *buttons = GuestLists::makeOkCancel(this, cmdButtons);

    auto *guests = new QHBoxLayout;
    guests->addWidget(lblAssigned);
    guests->addStretch();
    guests->addWidget(chkIncludeChildren);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter.caption());
    layout->addLayout(m_filter.makeRow());
    layout->addWidget(cmdApplyFilter, 0, Qt::AlignRight);
    layout->addWidget(Line1);
    layout->addLayout(guests);
    layout->addWidget(lstGuests, 1);
    layout->addLayout(buttons);
    resize(332, 455); // 4980 by 6825 twips

    // activated is emitted for a choice by the user, not when code changes the box, so resetting
    // the filter does not start a read.
    connect(m_filter.kindBox(), &QComboBox::activated, this, [this] { filterKindChosen(); });
    // Choosing a value only enables the button; the list stays as it is until Apply Filter is
    // clicked.
    connect(m_filter.valueBox(), &QComboBox::activated, this,
            [this] { cmdApplyFilter->setEnabled(m_filter.kind() != Assignments::FilterKind::NotFiltered); });
    connect(cmdApplyFilter, &QPushButton::clicked, this, [this] { fillGuestList(); });
    connect(chkIncludeChildren, &QCheckBox::clicked, this, [this] { fillGuestList(); });
    connect(lstGuests, &QListWidget::itemDoubleClicked, this, [this] { okClicked(); });
    connect(cmdButtons[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButtons[1], &QPushButton::clicked, this, &QDialog::reject);
}

qint32 frmGuestPicklist::Display(qint32 PartyID)
{
    frmGuestPicklist dialog(PartyID, QApplication::activeWindow());
    if (!dialog.load())
        return 0;
    // result() here is the class's own, which hides QDialog::result(): it gives a guest id, not
    // the dialog code.
    return dialog.exec() == QDialog::Accepted ? dialog.result() : 0;
}

bool frmGuestPicklist::load()
{
    // fillGuestList returns at once while this is set, so the controls can be reset without
    // reading the list. It must be false again before the read below.
    m_loading = true;
    m_result = 0;
    m_filter.reset();
    cmdApplyFilter->setEnabled(false);
    chkIncludeChildren->setChecked(false);
    m_loading = false;
    try {
        fillGuestList();
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::notice(error));
        return false;
    }
    return true;
}

void frmGuestPicklist::fillGuestList()
{
    if (m_loading)
        return;
    BusyCursor busy;
    CDBConnection db;
    const QList<Assignments::Entry> entries =
        GuestPicker::guests(db.DBConnection(), m_filter.kind(), m_filter.valueBox()->currentText(), chkIncludeChildren->isChecked());
    GuestLists::fill(lstGuests, entries);
    // An empty list leaves nothing to add, so OK is disabled until a fill finds guests.
    cmdButtons[0]->setEnabled(lstGuests->count() > 0);
    if (lstGuests->count() > 0) {
        // NoUpdate moves the current row without selecting; the next line then selects the first
        // guest. A selection made before the refill is not kept.
        lstGuests->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        lstGuests->item(0)->setSelected(true);
    }
}

// Going back to no filter reads the full list at once. Any other kind only offers its values, and
// the list waits for Apply Filter.
void frmGuestPicklist::filterKindChosen()
{
    m_filter.valueBox()->clear();
    const bool filtered = m_filter.kind() != Assignments::FilterKind::NotFiltered;
    cmdApplyFilter->setEnabled(filtered);
    try {
        if (!filtered) {
            fillGuestList();
            return;
        }
        CDBConnection db;
        m_filter.fillValues(db.DBConnection());
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::notice(error));
    }
}

void frmGuestPicklist::okClicked()
{
    // Collected from top to bottom, so the ids are in list order, whatever order the guests were
    // clicked in.
    QList<qint32> chosen;
    for (int row = 0; row < lstGuests->count(); ++row) {
        if (lstGuests->item(row)->isSelected())
            chosen << lstGuests->item(row)->data(Qt::UserRole).toInt();
    }
    try {
        // Declared inside the try, so the normal cursor is back before the catch block shows its
        // message.
        BusyCursor busy;
        CDBConnection db;
        m_result = GuestPicker::addVolunteers(db.DBConnection(), m_partyId, chosen);
    } catch (const DbError &error) {
        // The dialog stays open after a failure with its selection intact, so the user can try
        // again or cancel.
        m_result = 0;
        Notices::tellFailure(EventErrors::notice(error));
        return;
    }
    accept();
}
