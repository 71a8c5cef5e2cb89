#pragma once

#include "widgets/screensapi.h"

#include <QString>

KELVORA_SCREENS_API_BEGIN

class DateField;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TimeField;

namespace RsvpStore {
struct Details;
struct TravelLists;
} // namespace RsvpStore

// The travel and hotel details of the household the RSVP screen shows: the arrival and the departure
// (date, time, pickup or drop-off, location, carrier and carrier number), the hotel with its
// check-in and check-out dates, the hotel notes and the RSVP note. The fields keep the object names
// "dtmADate", "cboTravel(0)", "txtRSVPInfo(1)" and so on; the screen saves each when it is left.
class RsvpTravelFields
{
public:
    // The page of the arrival and the departure; the hotel's name and dates into a page's form; a
    // note box (0 the hotel notes, 1 the RSVP note).
    QWidget *buildTravelPage(QWidget *parent);
    QFormLayout *buildHotelForm(QWidget *page);
    QPlainTextEdit *buildNote(int index, QWidget *parent);

    void setDateFormat(const QString &pattern);
    void setTimeFormat(const QString &pattern);
    // The locations, carriers and hotels the lists offer; the typed texts stay.
    void fillLists(const RsvpStore::TravelLists &lists);
    // A location or carrier typed into box index goes to both lists of its kind, the arrival's first;
    // a hotel to the hotel list. The boxes keep their texts.
    void addToLists(int index, const QString &text);
    void show(const RsvpStore::Details &details);
    void clear();

    DateField *dtmADate = nullptr;
    TimeField *dtmATime = nullptr;
    DateField *dtmDDate = nullptr;
    TimeField *dtmDTime = nullptr;
    DateField *dtmCheckInOut[2] = {};
    QCheckBox *chkTravel[2] = {};           // pickup, drop off
    QComboBox *cboTravel[5] = {};           // arrival location and carrier, departure's, hotel
    QLineEdit *txtCarrierNo[2] = {};
    QPlainTextEdit *txtRSVPInfo[2] = {};    // hotel notes, RSVP note
};

KELVORA_SCREENS_API_END
