/*
 * Builds the input fields for a household's travel and hotel details and moves a Details record
 * into them. The builder methods create the widgets and store them in the class's public pointers;
 * the other methods work through those pointers. Both builders and both notes must therefore be in
 * place before show() or clear() runs, while the format and list methods need the travel page and
 * the hotel form. The five combo boxes share one index order: arrival location and carrier,
 * departure location and carrier, hotel. Offered lists and typed text are kept apart, so a list
 * can be refilled without losing what the user entered.
 */
#include "invitations/rsvptravelfields.h"

#include "app/module1_lists.h"
#include "invitations/model/rsvpstore.h"
#include "widgets/dateeditors.h"
#include "widgets/textlimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The buddy has to exist already, which is why the fields are created before their captions.
QLabel *travelCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The index must be 0 to 4 and picks a row of the table in the same order as cboTravel: 2 gives
// the caption "Departure Location" and the column DLocation.
QComboBox *travelCombo(int index, QWidget *parent)
{
    // What each box is called and where PartyDetails keeps it.
    static const char *const fields[5][2] = {{"Arrival Location", "ALocation"}, {"Arrival Carrier", "ACarrier"},
                                              {"Departure Location", "DLocation"}, {"Departure Carrier", "DCarrier"},
                                              {"Hotel", "Hotel"}};
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cboTravel(%1)").arg(index));
    combo->setEditable(true);
    // Pressing Enter must not add the typed text to this one box; new entries go through
    // addToLists(), which keeps the arrival and departure lists alike.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box has a line edit and a plain one has none, so setEditable(true) must
    // come before this.
    TextLimits::limitToColumn(combo->lineEdit(), QString::fromLatin1(fields[index][0]), QStringLiteral("PartyDetails"),
                              QString::fromLatin1(fields[index][1]));
    return combo;
}

// Adding to an empty combo box makes Qt select the new item and show it, so the text is remembered
// first and put back afterwards.
void addKeepingText(QComboBox *combo, const QString &text)
{
    const QString shown = combo->currentText();
    Module1::AddComboItemIfMissing(combo, text);
    combo->setEditText(shown);
}

} // namespace

// Runs the same construction twice, side 0 for the arrival and side 1 for the departure, and files
// each widget under the pointer or array slot of its side. The page belongs to the given parent;
// the widgets belong to their group box.
QWidget *RsvpTravelFields::buildTravelPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("pageTravel"));
    auto *layout = new QHBoxLayout(page);
    const QString panelNames[2] = {QStringLiteral("Arrival"), QStringLiteral("Departure")};
    const QString boxCaptions[2] = {QStringLiteral("Requires Pickup?"), QStringLiteral("Requires Drop off?")};
    for (int side = 0; side < 2; ++side) {
        auto *panel = new QGroupBox(panelNames[side], page);
        auto *grid = new QGridLayout(panel);
        auto *date = new DateField(panel);
        date->setObjectName(side == 0 ? QStringLiteral("dtmADate") : QStringLiteral("dtmDDate"));
        date->setRefusesInvalidText(true);
        auto *time = new TimeField(panel);
        time->setObjectName(side == 0 ? QStringLiteral("dtmATime") : QStringLiteral("dtmDTime"));
        time->setRefusesInvalidText(true);
        (side == 0 ? dtmADate : dtmDDate) = date;
        (side == 0 ? dtmATime : dtmDTime) = time;
        chkTravel[side] = new QCheckBox(boxCaptions[side], panel);
        chkTravel[side]->setObjectName(QStringLiteral("chkTravel(%1)").arg(side));
        // Location and carrier sit next to each other in cboTravel: side 0 fills slots 0 and 1,
        // side 1 fills slots 2 and 3.
        QComboBox *location = cboTravel[side * 2] = travelCombo(side * 2, panel);
        QComboBox *carrier = cboTravel[side * 2 + 1] = travelCombo(side * 2 + 1, panel);
        txtCarrierNo[side] = new QLineEdit(panel);
        txtCarrierNo[side]->setObjectName(QStringLiteral("txtCarrierNo(%1)").arg(side));
        TextLimits::limitToColumn(txtCarrierNo[side], panelNames[side] + QStringLiteral(" Carrier #"), QStringLiteral("PartyDetails"),
                                  side == 0 ? QStringLiteral("ACarrierNo") : QStringLiteral("DCarrierNo"));
        grid->addWidget(travelCaption(QStringLiteral("Date:"), date, panel), 0, 0);
        grid->addWidget(date, 0, 1);
        grid->addWidget(travelCaption(QStringLiteral("Time:"), time, panel), 0, 2);
        grid->addWidget(time, 0, 3);
        grid->addWidget(chkTravel[side], 1, 0, 1, 2);
        grid->addWidget(travelCaption(QStringLiteral("Location:"), location, panel), 1, 2);
        grid->addWidget(location, 1, 3);
        grid->addWidget(travelCaption(QStringLiteral("Carrier:"), carrier, panel), 2, 0);
        grid->addWidget(carrier, 2, 1);
        grid->addWidget(travelCaption(QStringLiteral("Carrier #:"), txtCarrierNo[side], panel), 2, 2);
        grid->addWidget(txtCarrierNo[side], 2, 3);
        // The field columns 1 and 3 take the spare width, so the captions in columns 0 and 2 stay
        // narrow.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        layout->addWidget(panel, 1);
    }
    return page;
}

// The widgets get the page as their parent, but the layout is returned without one: the caller has
// to install it.
QFormLayout *RsvpTravelFields::buildHotelForm(QWidget *page)
{
    cboTravel[4] = travelCombo(4, page);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Hotel:"), cboTravel[4]);
    const QString dateCaptions[2] = {QStringLiteral("Check-in Date:"), QStringLiteral("Check-out Date:")};
    for (int i = 0; i < 2; ++i) {
        dtmCheckInOut[i] = new DateField(page);
        dtmCheckInOut[i]->setObjectName(QStringLiteral("dtmCheckInOut(%1)").arg(i));
        dtmCheckInOut[i]->setRefusesInvalidText(true);
        fields->addRow(dateCaptions[i], dtmCheckInOut[i]);
    }
    return fields;
}

QPlainTextEdit *RsvpTravelFields::buildNote(int index, QWidget *parent)
{
    txtRSVPInfo[index] = new QPlainTextEdit(parent);
    txtRSVPInfo[index]->setObjectName(QStringLiteral("txtRSVPInfo(%1)").arg(index));
    // Tab moves on to the next field instead of putting a tab character into the note.
    txtRSVPInfo[index]->setTabChangesFocus(true);
    return txtRSVPInfo[index];
}

void RsvpTravelFields::setDateFormat(const QString &pattern)
{
    for (DateField *field : {dtmADate, dtmDDate, dtmCheckInOut[0], dtmCheckInOut[1]})
        field->setDisplayFormat(pattern);
}

void RsvpTravelFields::setTimeFormat(const QString &pattern)
{
    dtmATime->setDisplayFormat(pattern);
    dtmDTime->setDisplayFormat(pattern);
}

// Slot 4 is tested first because it is even too and would otherwise get the locations. Slots 0 and
// 2 then take the locations, 1 and 3 the carriers.
void RsvpTravelFields::fillLists(const RsvpStore::TravelLists &lists)
{
    for (int i = 0; i < 5; ++i) {
        const QStringList &items = i == 4 ? lists.hotels : (i % 2 == 0 ? lists.locations : lists.carriers);
        // clear() also empties the edit text, and addItems() on an empty box shows the first
        // entry, so the typed text is saved here and restored last.
        const QString shown = cboTravel[i]->currentText();
        cboTravel[i]->clear();
        cboTravel[i]->addItems(items);
        cboTravel[i]->setEditText(shown);
    }
}

void RsvpTravelFields::addToLists(int index, const QString &text)
{
    // The remainder names the kind: a carrier typed into box 3 gives 1, so it is added to box 1
    // and then to box 1 + 2 = 3. The hotel has a single list and stops after the first.
    const int first = index == 4 ? 4 : index % 2;
    addKeepingText(cboTravel[first], text);
    if (index != 4)
        addKeepingText(cboTravel[first + 2], text);
}

void RsvpTravelFields::show(const RsvpStore::Details &d)
{
    dtmADate->setDate(d.arrivalDate);
    dtmATime->setTime(d.arrivalTime);
    dtmDDate->setDate(d.departureDate);
    dtmCheckInOut[0]->setDate(d.checkIn);
    dtmCheckInOut[1]->setDate(d.checkOut);
    dtmDTime->setTime(d.departureTime);
    // The order must match the cboTravel slots, as the loop below pairs them by position.
    // setEditText() shows a text even if the list does not hold it.
    const QString texts[5] = {d.arrivalLocation, d.arrivalCarrier, d.departureLocation, d.departureCarrier, d.hotel};
    for (int i = 0; i < 5; ++i)
        cboTravel[i]->setEditText(texts[i]);
    txtCarrierNo[0]->setText(d.arrivalCarrierNo);
    txtCarrierNo[1]->setText(d.departureCarrierNo);
    chkTravel[0]->setChecked(d.pickup);
    chkTravel[1]->setChecked(d.dropOff);
    txtRSVPInfo[0]->setPlainText(d.hotelNotes);
    txtRSVPInfo[1]->setPlainText(d.rsvpNote);
}

// Empties the values but leaves the offered lists filled: the combo boxes lose their edit text,
// not their items. Dates and times are set to null values.
void RsvpTravelFields::clear()
{
    for (DateField *field : {dtmADate, dtmDDate, dtmCheckInOut[0], dtmCheckInOut[1]})
        field->setDate({});
    dtmATime->setTime({});
    dtmDTime->setTime({});
    for (QComboBox *combo : cboTravel)
        combo->setEditText(QString());
    for (QLineEdit *line : txtCarrierNo)
        line->clear();
    for (QPlainTextEdit *note : txtRSVPInfo)
        note->clear();
}
