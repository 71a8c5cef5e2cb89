#include "events/frmguestpicklist.h"

#include "events/eventerrors.h"
#include "events/guestpicker.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmGuestPicklist::frmGuestPicklist(qint32 partyId, QWidget *parent) : QDialog(parent), m_partyId(partyId)
{
    setObjectName(QStringLiteral("frmGuestPicklist"));
    setWindowTitle(QStringLiteral("Select Guests"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    lblFilter = new QLabel(QStringLiteral("Filter Options:"), this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    cboFilterBy = new QComboBox(this);
    cboFilterBy->setObjectName(QStringLiteral("cboFilterBy"));
    lblFilter->setBuddy(cboFilterBy);
    lblEquals = new QLabel(QStringLiteral("="), this);
    lblEquals->setObjectName(QStringLiteral("lblEquals"));
    cboFilterValue = new QComboBox(this);
    cboFilterValue->setObjectName(QStringLiteral("cboFilterValue"));
    cboFilterValue->setEditable(true);
    cboFilterValue->setInsertPolicy(QComboBox::NoInsert);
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
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButtons[i] = new QPushButton(captions[i], this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons(%1)").arg(i));
        cmdButtons[i]->setAutoDefault(false);
    }

    auto *filter = new QHBoxLayout;
    filter->addWidget(cboFilterBy, 1);
    filter->addWidget(lblEquals);
    filter->addWidget(cboFilterValue, 1);
    auto *guests = new QHBoxLayout;
    guests->addWidget(lblAssigned);
    guests->addStretch();
    guests->addWidget(chkIncludeChildren);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdButtons[0]);
    buttons->addWidget(cmdButtons[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFilter);
    layout->addLayout(filter);
    layout->addWidget(cmdApplyFilter, 0, Qt::AlignRight);
    layout->addWidget(Line1);
    layout->addLayout(guests);
    layout->addWidget(lstGuests, 1);
    layout->addLayout(buttons);
    resize(332, 455); // 4980 by 6825 twips

    connect(cboFilterBy, &QComboBox::activated, this, [this] { filterKindChosen(); });
    connect(cboFilterValue, &QComboBox::activated, this,
            [this] { cmdApplyFilter->setEnabled(filterKind() != Assignments::FilterKind::NotFiltered); });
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
    return dialog.exec() == QDialog::Accepted ? dialog.result() : 0;
}

bool frmGuestPicklist::load()
{
    m_loading = true;
    m_result = 0;
    cboFilterBy->clear();
    cboFilterBy->addItems({QStringLiteral("-- Not Filtered --"), QStringLiteral("Category"), QStringLiteral("Last Name")});
    cboFilterBy->setCurrentIndex(0);
    cboFilterValue->clear();
    cmdApplyFilter->setEnabled(false);
    chkIncludeChildren->setChecked(false);
    m_loading = false;
    try {
        fillGuestList();
    } catch (const DbError &error) {
        reportError(error);
        return false;
    }
    return true;
}

Assignments::FilterKind frmGuestPicklist::filterKind() const
{
    switch (cboFilterBy->currentIndex()) {
    case 1: return Assignments::FilterKind::Category;
    case 2: return Assignments::FilterKind::LastName;
    default: break;
    }
    return Assignments::FilterKind::NotFiltered;
}

void frmGuestPicklist::fillGuestList()
{
    if (m_loading)
        return;
    BusyCursor busy;
    CDBConnection db;
    const QList<Assignments::Entry> entries =
        GuestPicker::guests(db.DBConnection(), filterKind(), cboFilterValue->currentText(), chkIncludeChildren->isChecked());
    lstGuests->setUpdatesEnabled(false);
    lstGuests->clear();
    QStringList texts;
    texts.reserve(entries.size());
    for (const Assignments::Entry &entry : entries)
        texts << entry.text;
    lstGuests->addItems(texts); // one insertion for the whole list
    for (int row = 0; row < entries.size(); ++row)
        lstGuests->item(row)->setData(Qt::UserRole, entries.at(row).id);
    lstGuests->setUpdatesEnabled(true);
    cmdButtons[0]->setEnabled(lstGuests->count() > 0);
    if (lstGuests->count() > 0) {
        lstGuests->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        lstGuests->item(0)->setSelected(true);
    }
}

void frmGuestPicklist::filterKindChosen()
{
    cboFilterValue->clear();
    const Assignments::FilterKind kind = filterKind();
    cmdApplyFilter->setEnabled(kind != Assignments::FilterKind::NotFiltered);
    try {
        if (kind == Assignments::FilterKind::NotFiltered) {
            fillGuestList();
            return;
        }
        CDBConnection db;
        cboFilterValue->addItems(Assignments::filterValues(db.DBConnection(), kind));
        cboFilterValue->setCurrentIndex(0);
    } catch (const DbError &error) {
        reportError(error);
    }
}

void frmGuestPicklist::okClicked()
{
    QList<qint32> chosen;
    for (int row = 0; row < lstGuests->count(); ++row) {
        if (lstGuests->item(row)->isSelected())
            chosen << lstGuests->item(row)->data(Qt::UserRole).toInt();
    }
    try {
        BusyCursor busy;
        CDBConnection db;
        m_result = GuestPicker::addVolunteers(db.DBConnection(), m_partyId, chosen);
    } catch (const DbError &error) {
        m_result = 0;
        reportError(error);
        return;
    }
    accept();
}

void frmGuestPicklist::reportError(const DbError &error)
{
    Prompts::current().message(EventErrors::message(error), Prompts::Buttons::Ok, Prompts::Icon::Critical);
}
