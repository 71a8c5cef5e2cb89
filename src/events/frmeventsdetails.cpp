/*
 * Builds the form that shows one event, fills it from a row of m_events and writes edits back
 * through EventEditing, one field at a time. buildDetails creates the widgets, showRow loads a row
 * into them, and watchEditors ties the text, date and time fields to saves run by m_save and the
 * check boxes to their click handlers. The saves write to the event in m_currentEventId and do
 * nothing while it is 0 or m_db is null. m_storedName and m_storedDate hold the last stored
 * values, for comparing and restoring, while m_shownName holds the name under which the event's
 * tasks are looked up. The tabs, the notes box and m_save are used here but not created by
 * buildDetails, so they must exist before showRow and watchEditors run.
 */
#include "events/frmevents.h"

#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "events/model/eventediting.h"
#include "events/model/eventerrors.h"
#include "events/model/eventlists.h"
#include "events/model/eventsgridmodel.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/localetext.h"
#include "platform/money.h"
#include "platform/numbervalidator.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "tasks/createtasklists.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Typing stops at 50 characters; a longer stored name shows whole and may be shortened.
class EventsNameValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // Raised by showRow to the length of the stored name when that is over 50, so the limit
    // belongs to the event shown and must be set again for the next one.
    qsizetype limit = 50;
    // Invalid, not Intermediate, makes the line edit refuse the keystroke itself instead of
    // accepting text that would have to be rejected later.
    State validate(QString &text, int &) const override { return text.size() <= limit ? Acceptable : Invalid; }
};

QString eventsText(const Recordset &rows, int row, const char *field)
{
    return DbValue::toText(rows.at(row, QString::fromLatin1(field)));
}

// The tracking boxes, in the order of EventEditing::Tracking: each one's name, caption and place
// among the event's options.
struct EventsTrackingBox
{
    const char *name;
    const char *caption;
    int row;
    int column;
};
// The index is cast to EventEditing::Tracking elsewhere, so a row moved here would store its box
// in another column. The places fill rows 0 to 2 of the left column and rows 0 and 1 of the right,
// which leaves row 2, column 1 for the candle lighting box.
const EventsTrackingBox eventsTrackingBoxes[5] = {
    {"chkTrackInvitations", "Track Invitations?", 0, 0},
    {"chkTrackBudget", "Track Budget?", 1, 0},
    {"chkTrackGifts", "Track Gifts?", 2, 0},
    {"chkTrackHonors", "Assign Roles/Honors To Guests?", 0, 1},
    {"chkTrackVolFood", "Track Food Volunteers?", 1, 1},
};

} // namespace

// Creates the widgets and lays them out, but loads no data and connects no saves. The panel is a
// child of the form and the fields are children of the panel or of its options box, so Qt deletes
// them with the form.
QWidget *frmEvents::buildDetails()
{
    szrDetails = new QWidget(this);
    szrDetails->setObjectName(QStringLiteral("szrDetails"));
    auto *layout = new QGridLayout(szrDetails);
    // Rows close together and narrow margins above and below: the tracking boxes in view in a
    // logical 1024 by 560 work area, in the taller fonts of some desktops too.
    layout->setVerticalSpacing(2);
    const QMargins outside = layout->contentsMargins();
    // The margins can only shrink: a style's top margin of 9 becomes 4, while one of 2 stays 2.
    layout->setContentsMargins(outside.left(), std::min(outside.top(), 4), outside.right(), std::min(outside.bottom(), 4));
    // A limit of 0 leaves the length to the caller: txtParty gets a validator and the txtPInfo
    // boxes take the length of their database column.
    const auto line = [this](const QString &name, int limit) {
        auto *edit = new QLineEdit(szrDetails);
        edit->setObjectName(name);
        if (limit > 0)
            TextLimits::limit(edit, limit);
        return edit;
    };
    txtParty = line(QStringLiteral("txtParty"), 0);
    txtParty->setValidator(new EventsNameValidator(txtParty));
    // Each box's name to the user and its column of Parties, whose length it holds.
    const char *const infoFields[6][2] = {{"Given By", "GivenBy"}, {"Theme", "Theme"},           {},
                                          {"Postal Code", "PostalCode"}, {"Country", "Country"}, {"Colors", "Colors"}};
    // Index 2 is left out because its entry holds null pointers and its place is taken by
    // txtLocation, a multi-line box. The same list of indexes recurs in showRow and watchEditors,
    // since txtPInfo[2] stays null.
    for (int i : {0, 1, 3, 4, 5}) {
        txtPInfo[i] = line(QStringLiteral("txtPInfo(%1)").arg(i), 0);
        TextLimits::limitToColumn(txtPInfo[i], QString::fromLatin1(infoFields[i][0]), QStringLiteral("Parties"),
                                  QString::fromLatin1(infoFields[i][1]));
    }
    txtLocation = new QPlainTextEdit(szrDetails);
    txtLocation->setObjectName(QStringLiteral("txtPInfo(2)"));
    txtLocation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of putting a tab character into the address.
    txtLocation->setTabChangesFocus(true);
    // Two lines of the location in view (it scrolls for more), within a narrow margin: the
    // tracking boxes below stay in view on a low screen, in a taller font too.
    txtLocation->document()->setDocumentMargin(2);
    // Two text lines plus the frame and the document margin on both sides. With a line spacing of
    // 16, a frame of 1 and the margin of 2 set above, that is 32 + 2 + 4 = 38 pixels. The margin
    // has to be set first because it is read back here.
    txtLocation->setFixedHeight(txtLocation->fontMetrics().lineSpacing() * 2 + 2 * txtLocation->frameWidth()
                                + int(2 * txtLocation->document()->documentMargin()));
    TextLimits::limitToColumn(txtLocation, QStringLiteral("Location"), QStringLiteral("Parties"), QStringLiteral("Address"));
    dtmEventDate = new DateField(szrDetails);
    dtmEventDate->setObjectName(QStringLiteral("dtmEventDate"));
    // Text that is no date is left in the field for saveDate to find with hasValidText and answer
    // with the field's own refusal message.
    dtmEventDate->setRefusesInvalidText(true);
    for (int i = 0; i < 2; ++i) {
        dtmEventTime[i] = new TimeField(szrDetails);
        dtmEventTime[i]->setObjectName(QStringLiteral("dtmEventTime(%1)").arg(i));
        dtmEventTime[i]->setRefusesInvalidText(true);
    }
    // The order fixes the meaning of cboPInfo's indexes: showRow and watchEditors list their
    // columns in the same order, and fillPlacePickers refills just the first two. A change here
    // has to be made in all of them.
    const char *const placeFields[4][2] = {{"City", "City"}, {"State", "State"}, {"Style", "Style"}, {"Food Service", "FoodService"}};
    for (int i = 0; i < 4; ++i) {
        cboPInfo[i] = new QComboBox(szrDetails);
        cboPInfo[i]->setObjectName(QStringLiteral("cboPInfo(%1)").arg(i));
        cboPInfo[i]->setEditable(true);
        // Pressing Enter does not add the typed text to the list; the save in watchEditors adds
        // it, trimmed, when the field is left.
        cboPInfo[i]->setInsertPolicy(QComboBox::NoInsert);
        TextLimits::limitToColumn(cboPInfo[i]->lineEdit(), QString::fromLatin1(placeFields[i][0]), QStringLiteral("Parties"),
                                  QString::fromLatin1(placeFields[i][1]));
    }
    cboPInfo[0]->setProperty("sorted", true);
    cboPInfo[1]->setProperty("sorted", true);
    cboPInfo[2]->addItems({QStringLiteral("Formal"), QStringLiteral("Semi-Formal"), QStringLiteral("Casual")});
    cboPInfo[3]->addItems({QStringLiteral("None"), QStringLiteral("Buffet"), QStringLiteral("Sit down")});
    // Nine characters are enough for 999999999, the upper bound given to parseQuantity when the
    // box is saved.
    lngEstNumGuests = line(QStringLiteral("lngEstNumGuests"), 9);
    chkAddTask = new QCheckBox(QStringLiteral("Add this event to the task list"), szrDetails);
    chkAddTask->setObjectName(QStringLiteral("chkAddTask"));

    int row = 0;
    // Puts the caption in the given column and the field in the one after it, on the current row.
    // A column of 2 gives the right half of the row, with the caption in column 2 and the field in
    // column 3; a span of 3 stretches a field from column 1 over columns 2 and 3. The caller
    // advances row itself, so two calls in a row share a line.
    const auto put = [&](const QString &caption, QWidget *field, int column = 0, int span = 1) {
        layout->addWidget(captionFor(caption, field, szrDetails), row, column);
        layout->addWidget(field, row, column + 1, 1, span);
    };
    put(QStringLiteral("Event Name:"), txtParty, 0, 3);
    ++row;
    put(QStringLiteral("Given By:"), txtPInfo[0], 0, 3);
    ++row;
    put(QStringLiteral("Date:"), dtmEventDate);
    layout->addWidget(chkAddTask, row, 2, 1, 2); // beside the date it puts on the task list
    ++row;
    put(QStringLiteral("Start Time:"), dtmEventTime[0]);
    put(QStringLiteral("End Time:"), dtmEventTime[1], 2);
    ++row;
    // What the event tracks comes right after when it is, above the place and the party's style: the
    // boxes decide which pages the tabs below offer, and stay in view on a low screen in any font
    // while the fields after them scroll.
    auto *options = new QGroupBox(szrDetails);
    options->setObjectName(QStringLiteral("szrEventOptions"));
    auto *optionsLayout = new QGridLayout(options);
    optionsLayout->setVerticalSpacing(layout->verticalSpacing());
    const QMargins around = optionsLayout->contentsMargins();
    optionsLayout->setContentsMargins(around.left(), 0, around.right(), std::min(around.bottom(), 4));
    const auto box = [options](const QString &name, const QString &caption) {
        auto *check = new QCheckBox(caption, options);
        check->setObjectName(name);
        return check;
    };
    for (int i = 0; i < 5; ++i) {
        const EventsTrackingBox &tracking = eventsTrackingBoxes[i];
        chkTrack[i] = box(QString::fromLatin1(tracking.name), QString::fromLatin1(tracking.caption));
    }
    chkCandleLighting = box(QStringLiteral("chkCandleLighting"), QStringLiteral("Candle Lighting?"));
    for (int i = 0; i < 5; ++i)
        optionsLayout->addWidget(chkTrack[i], eventsTrackingBoxes[i].row, eventsTrackingBoxes[i].column);
    optionsLayout->addWidget(chkCandleLighting, 2, 1);
    layout->addWidget(options, row, 0, 1, 4);
    ++row;
    put(QStringLiteral("Theme:"), txtPInfo[1], 0, 3);
    ++row;
    put(QStringLiteral("Location:"), txtLocation, 0, 3);
    ++row;
    put(QStringLiteral("City:"), cboPInfo[0]);
    put(QStringLiteral("State:"), cboPInfo[1], 2);
    ++row;
    put(QStringLiteral("Postal Code:"), txtPInfo[3]);
    put(QStringLiteral("Country:"), txtPInfo[4], 2);
    ++row;
    put(QStringLiteral("Colors:"), txtPInfo[5]);
    put(QStringLiteral("Style:"), cboPInfo[2], 2);
    ++row;
    put(QStringLiteral("Food Service:"), cboPInfo[3]);
    put(QStringLiteral("Estimated # of Guests:"), lngEstNumGuests, 2);
    ++row;

    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    // By now row is 11, one past the last line of fields. Giving this empty row the stretch sends
    // spare height below the form instead of spreading the fields apart.
    layout->setRowStretch(row, 1);

    // Tab follows the layout row by row, left to right.
    QWidget *const tabOrder[] = {txtParty,        txtPInfo[0], dtmEventDate, chkAddTask,  dtmEventTime[0], dtmEventTime[1],
                                 chkTrack[0],     chkTrack[3], chkTrack[1],  chkTrack[4], chkTrack[2],     chkCandleLighting,
                                 txtPInfo[1],     txtLocation, cboPInfo[0],  cboPInfo[1], txtPInfo[3],     txtPInfo[4],
                                 txtPInfo[5],     cboPInfo[2], cboPInfo[3],  lngEstNumGuests};
    // Links neighbours pairwise, so the 22 widgets take 21 calls, and they must run in list order
    // for the chain to hold. The tracking boxes appear as 0, 3, 1, 4, 2 because they sit in two
    // columns and Tab crosses each row before going down.
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    return szrDetails;
}

// Refills the City and State lists from the values EventEditing returns for those columns, keeping
// what the boxes show. The values are read before the list is cleared, so a read that throws
// leaves that box as it was.
void frmEvents::fillPlacePickers()
{
    const EventEditing::TextColumn columns[2] = {EventEditing::TextColumn::City, EventEditing::TextColumn::State};
    for (int i = 0; i < 2; ++i) {
        const QStringList values = EventEditing::columnValues(m_db->DBConnection(), columns[i]);
        // Clearing an editable combo box empties its text, and adding items to an empty one
        // selects the first. The text is therefore kept aside and put back last; otherwise the
        // event would appear to have another city or state.
        const QString shown = cboPInfo[i]->currentText();
        cboPInfo[i]->clear();
        cboPInfo[i]->addItems(values);
        cboPInfo[i]->setEditText(shown);
    }
}

// Loads one row of m_events into the fields. It does not set m_currentEventId, yet the saves write
// to that event, so the caller must keep the two in step.
void frmEvents::showRow(int row)
{
    const Recordset &e = *m_events;
    const qint32 eventTypeId = e.at(row, QStringLiteral("EventTypeID")).toInt();
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventTypeID(eventTypeId);
    const QString name = eventsText(e, row, "PartyName");
    // The limit is set before the text so that a long stored name is acceptable from the start: a
    // name of 63 characters gives a limit of 63, one of 20 gives 50. The cast relies on
    // buildDetails having installed an EventsNameValidator; any other validator on txtParty would
    // make it undefined behaviour.
    static_cast<EventsNameValidator *>(const_cast<QValidator *>(txtParty->validator()))->limit = qMax<qsizetype>(50, name.size());
    txtParty->setText(name);
    txtParty->setCursorPosition(0);
    // Both names start equal and part when the event is renamed while it is not on the task list:
    // saveName then moves m_storedName on but leaves m_shownName.
    m_shownName = name;
    m_storedName = name;
    m_eventTypeId = eventTypeId;
    const char *lineColumns[6] = {"GivenBy", "Theme", nullptr, "PostalCode", "Country", "Colors"};
    for (int i : {0, 1, 3, 4, 5})
        txtPInfo[i]->setText(eventsText(e, row, lineColumns[i]));
    txtLocation->setPlainText(eventsText(e, row, "Address"));
    txtNotes->setPlainText(eventsText(e, row, "Notes"));
    // Kept so that saveDate can tell a changed date from one merely visited, and so that the
    // countdown can return to it when a new date is refused.
    m_storedDate = DbValue::toDate(e.at(row, QStringLiteral("Date")));
    dtmEventDate->setDate(m_storedDate);
    dtmEventTime[0]->setTime(DbValue::toTime(e.at(row, QStringLiteral("Time"))));
    dtmEventTime[1]->setTime(DbValue::toTime(e.at(row, QStringLiteral("EndTime"))));
    const char *comboColumns[4] = {"City", "State", "Style", "FoodService"};
    for (int i = 0; i < 4; ++i)
        cboPInfo[i]->setEditText(eventsText(e, row, comboColumns[i]));
    lngEstNumGuests->setText(LocaleText::number(e.at(row, QStringLiteral("EstGuests")).toLongLong()));
    // Shows a stored flag without signalling a change; a null value counts as 0 and clears the
    // box. Since the click handlers do not run here either, the tabs that depend on the boxes are
    // switched separately below.
    const auto tick = [](QCheckBox *box, const QVariant &value) {
        const QSignalBlocker blocker(box);
        box->setChecked(value.toInt() != 0);
    };
    tick(chkAddTask, e.at(row, QStringLiteral("AddToTaskList")));
    for (int i = 0; i < 5; ++i)
        tick(chkTrack[i], e.at(row, QString::fromLatin1(EventEditing::trackingField(EventEditing::Tracking(i)))));
    tick(chkCandleLighting, e.at(row, QStringLiteral("CandleLighting")));
    // What the boxes switch whoever sets them.
    tabDetails->setTabEnabled(3, chkCandleLighting->isChecked());
    tabDetails->setTabEnabled(4, trackBox(EventEditing::Tracking::VolFood)->isChecked());
    tabDetails->setTabEnabled(5, trackBox(EventEditing::Tracking::Honors)->isChecked());
    showTypeFlags(eventTypeId);
}

// Applies what depends on the type of event rather than on the event: whether the aliyot page is
// available and whether the candle lighting box is offered at all. Hiding the box does not touch
// the candle page, which follows the stored flag in showRow. When the type yields no flags, both
// keep their present state.
void frmEvents::showTypeFlags(qint32 eventTypeId)
{
    const std::optional<EventEditing::TypeFlags> flags = EventEditing::typeFlags(m_db->DBConnection(), eventTypeId);
    if (!flags)
        return;
    tabDetails->setTabEnabled(2, flags->aliyotRequired);
    chkCandleLighting->setVisible(flags->mitzvahEvent);
}

// The functions given to m_save return false when the entry is refused and true when the user may
// go on, which includes having nothing to save. The check boxes are connected to clicked, which Qt
// emits for the user's clicks but not for setChecked, so loading a row never writes it back.
void frmEvents::watchEditors()
{
    using TC = EventEditing::TextColumn;
    m_save->watch(txtParty, [this] { return saveName(); });
    const TC lineColumns[6] = {TC::GivenBy, TC::Theme, TC::Address, TC::PostalCode, TC::Country, TC::Colors};
    for (int i : {0, 1, 3, 4, 5}) {
        QLineEdit *field = txtPInfo[i];
        const TC column = lineColumns[i];
        // The field and column are captured by value because the loop's variables are gone when
        // this runs. The event is read from m_currentEventId at that moment, so the text goes to
        // whichever event is current then. The inner function can capture by reference, as
        // saveEditor runs it before returning.
        m_save->watch(field, [this, field, column] {
            return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, column, field->text()); });
        });
    }
    m_save->watch(txtLocation, [this] {
        return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, TC::Address, txtLocation->toPlainText()); });
    });
    m_save->watch(txtNotes, [this] {
        return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, TC::Notes, txtNotes->toPlainText()); });
    });
    const TC comboColumns[4] = {TC::City, TC::State, TC::Style, TC::FoodService};
    for (int i = 0; i < 4; ++i) {
        QComboBox *combo = cboPInfo[i];
        const TC column = comboColumns[i];
        m_save->watch(combo, [this, combo, column] {
            const QString text = combo->currentText().trimmed();
            combo->setEditText(text);
            if (!text.isEmpty())
                Module1::AddComboItemIfMissing(combo, text);
            // Set again after the list may have grown, so that the box shows the same trimmed text
            // that is saved below.
            combo->setEditText(text);
            return saveEditor([&] { EventEditing::saveText(m_db->DBConnection(), m_currentEventId, column, text); });
        });
    }
    m_save->watch(dtmEventDate, [this] { return saveDate(); });
    for (int i = 0; i < 2; ++i)
        m_save->watch(dtmEventTime[i], [this, i] { return saveTime(i); });
    // The check for a shown event comes before the parsing, so that leaving the box while there is
    // none brings up no message.
    m_save->watch(lngEstNumGuests, [this] {
        // An emptied box stores no guests; a text that is no whole number stays for correction.
        if (!m_db || m_currentEventId == 0)
            return true;
        const QString text = lngEstNumGuests->text().trimmed();
        const std::optional<qint64> guests = text.isEmpty() ? qint64(0) : parseQuantity(text, QLocale(), 0, 999999999);
        if (!guests) {
            Notices::inform(numericValueRequiredText(NumberValidator::Kind::Quantity), Prompts::Icon::Warning);
            return false;
        }
        return saveEditor([&] { EventEditing::saveEstGuests(m_db->DBConnection(), m_currentEventId, *guests); });
    });
    for (int i = 0; i < 5; ++i) {
        const auto column = EventEditing::Tracking(i);
        connect(chkTrack[i], &QCheckBox::clicked, this, [this, column](bool on) { trackingClicked(column, on); });
    }
    connect(chkCandleLighting, &QCheckBox::clicked, this, [this](bool on) { candleClicked(on); });
    connect(chkAddTask, &QCheckBox::clicked, this, [this](bool on) { addTaskClicked(on); });
}

// Runs a save of a field; a failure is reported and the user goes on.
bool frmEvents::saveEditor(const std::function<void()> &save)
{
    if (!m_db || m_currentEventId == 0)
        return true;
    try {
        save();
    } catch (const std::exception &error) {
        reportError(error, true);
    }
    return true;
}

// Stores the trimmed name and has EventEditing bring the event's task along. An empty name is
// refused and the stored one put back. A name already in use brings back the one in the grid;
// another database error brings back m_storedName.
bool frmEvents::saveName()
{
    if (!m_db || m_currentEventId == 0)
        return true;
    const QString name = txtParty->text().trimmed();
    const QString gridName = grdEvents->currentIndex().siblingAtColumn(0).data().toString();
    if (name.isEmpty()) {
        txtParty->setText(m_storedName);
        return false;
    }
    EventEditing::AttendTask now{name, dtmEventDate->date(), dtmEventTime[0]->time()};
    try {
        // Receives both the name the tasks carry so far and the new details. The two differ, and
        // the old name must be kept until this has succeeded.
        EventEditing::rename(m_db->DBConnection(), m_currentEventId, m_shownName, now, chkAddTask->isChecked());
    } catch (const DbError &error) {
        if (error.isDuplicateKey()) {
            Notices::inform(
                QStringLiteral("You already have a party with this name.  You cannot have two parties with the same name."),
                Prompts::Icon::Warning);
            txtParty->setText(gridName);
        } else {
            reportError(error, true);
            txtParty->setText(m_storedName);
        }
        return false;
    }
    txtParty->setText(name);
    m_storedName = name;
    // The tasks' name moves on only while the event is on the task list. With the box clear,
    // renaming "Spring Dinner" to "Gala" sets m_storedName to "Gala" and leaves m_shownName at
    // "Spring Dinner"; ticking the box later sets it in addTaskClicked.
    if (chkAddTask->isChecked())
        m_shownName = name;
    // The current row gets the new name directly, without reading the whole list again as a change
    // of date does.
    if (const QModelIndex current = grdEvents->currentIndex(); current.isValid())
        m_gridModel->setData(current.siblingAtColumn(0), name);
    return true;
}

// Stores a changed date in three steps: ask about the task list, give the date, then reload the
// list. Text that is no date, a cancelled question and a task list failure all return false and
// leave the typed text in place.
bool frmEvents::saveDate()
{
    if (!m_db || m_currentEventId == 0)
        return true;
    if (!dtmEventDate->hasValidText()) {
        Notices::inform(dtmEventDate->refusalMessage(), Prompts::Icon::Warning);
        return false;
    }
    const QDate date = dtmEventDate->date();
    // An unchanged date ends here, so simply passing through the field neither asks the question
    // nor reloads the list.
    if (date == m_storedDate)
        return true;
    bool given = false;
    try {
        const Module1::TaskListsAnswer taskLists = askAboutTaskLists(date);
        // The order of the operands matters: after Cancel, giveDate is not called and nothing is
        // written.
        given = taskLists != Module1::TaskListsAnswer::Cancel && giveDate(date, taskLists);
    } catch (const std::exception &error) {
        reportError(error, true);
        // The user may go on, but m_storedDate keeps its old value, so leaving the field again
        // with the same typed date tries the save once more.
        return true;
    }
    showCountdown(given ? date : m_storedDate);
    if (!given)
        return false; // refused: the typed date stays, as a text box keeps its text
    m_storedDate = date;
    if (chkAddTask->isChecked())
        m_shownName = txtParty->text().trimmed();
    // The reload waits for the event loop, so it runs after this save has returned and not while
    // the field is still being left.
    QTimer::singleShot(0, this, [this] { LoadEvents(); });
    return true;
}

// Gives the event the date with the user's answer about its task list; false, told, when the task
// list failed. Other failures throw.
bool frmEvents::giveDate(const QDate &date, Module1::TaskListsAnswer taskLists)
{
    try {
        // Lives only inside the try block, so it is destroyed before the handler below shows its
        // message.
        const BusyCursor busy;
        // The old task name goes in beside the new details, and m_shownName is changed by saveDate
        // only after this has returned true.
        EventEditing::giveDate(m_db->DBConnection(), m_currentEventId, m_eventTypeId, m_shownName,
                               {txtParty->text().trimmed(), date, dtmEventTime[0]->time()}, chkAddTask->isChecked(), taskLists);
        return true;
    } catch (const Module1::TaskListsFailure &failure) {
        reportTaskListsFailure(failure);
        return false;
    }
}

void frmEvents::showCountdown(const QDate &date)
{
    if (frmMDI *window = frmMDI::instance()) {
        window->statusTool(QStringLiteral("lblDaysLeft"))->setText(EventEditing::countdown(Clock::current().today(), date, txtParty->text()));
        window->RecalcLayout();
    }
}

// The task list's question for the new date, asked before the date is given; Cancel refuses the
// date, as does a failure to read what to ask.
Module1::TaskListsAnswer frmEvents::askAboutTaskLists(const QDate &date)
{
    try {
        // A cleared date is passed as an empty string instead of an invalid date. No question
        // means NotAsked, which lets the date be given; that differs from Cancel, which stops it.
        const std::optional<Module1::TaskListsQuestion> question =
            Module1::taskListsQuestion(date.isValid() ? QVariant(date) : QVariant(QString()), m_currentEventId, m_db->DBConnection());
        if (!question)
            return Module1::TaskListsAnswer::NotAsked;
        return Module1::taskListsAnswer(*question, Notices::ask(question->question));
    } catch (const std::exception &error) {
        reportTaskListsFailure(error);
        return Module1::TaskListsAnswer::Cancel;
    }
}

// The task list tells its failures in its own words, OK only.
void frmEvents::reportTaskListsFailure(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::None);
}

// Index 0 is the start time and 1 the end time. Text that is no time is refused and stays in the
// field.
bool frmEvents::saveTime(int index)
{
    if (!m_db || m_currentEventId == 0)
        return true;
    if (!dtmEventTime[index]->hasValidText()) {
        Notices::inform(dtmEventTime[index]->refusalMessage(), Prompts::Icon::Warning);
        return false;
    }
    return saveEditor([&] {
        EventEditing::saveTime(m_db->DBConnection(), m_currentEventId, index, dtmEventTime[index]->time());
        // Runs inside the same guarded save, after the time is stored: if storing throws, the task
        // is left alone, and a failure of the task update is reported the same way. The task takes
        // its time from the start field, whichever of the two was saved.
        UpdateEventTask();
    });
}

// Does nothing while the event is not on the task list. Errors are not caught here, so a caller
// outside saveEditor has to expect them.
void frmEvents::UpdateEventTask()
{
    if (!chkAddTask->isChecked() || !m_db)
        return;
    const QString name = txtParty->text().trimmed();
    EventEditing::updateEventTask(m_db->DBConnection(), m_currentEventId, m_shownName,
                                  {name, dtmEventDate->date(), dtmEventTime[0]->time()});
    // Changed only after the update succeeded; if that throws, the old name stays and the next
    // attempt still looks for the task under it.
    m_shownName = name;
}

// Undoes a click whose save failed or was declined. Qt has already flipped the box when clicked
// arrives, so the handlers pass the opposite of the new state.
void frmEvents::restoreBox(QCheckBox *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

// Saves the flag first and touches the tabs only once that has succeeded. Food volunteers and
// honors have pages of their own; the other boxes just store their value.
void frmEvents::trackingClicked(EventEditing::Tracking column, bool on)
{
    if (!m_db || m_currentEventId == 0)
        return;
    try {
        EventEditing::saveTracking(m_db->DBConnection(), m_currentEventId, column, on);
    } catch (const std::exception &error) {
        restoreBox(trackBox(column), !on);
        reportError(error, true);
        return;
    }
    if (column == EventEditing::Tracking::VolFood) {
        tabDetails->setTabEnabled(4, on);
        // Ticking opens the page just enabled. Clearing goes to the candle page if that is
        // available, else to page 1. The page is chosen after the enabling because Qt moves off a
        // current page by itself when it is disabled.
        tabDetails->setCurrentIndex(on ? 4 : (tabDetails->isTabEnabled(3) ? 3 : 1));
    } else if (column == EventEditing::Tracking::Honors) {
        tabDetails->setTabEnabled(5, on);
        tabDetails->setCurrentIndex(on ? 5 : 1);
    }
}

// Ticking adds the candles and opens their page. Clearing removes them, after a question if the
// list has any holders: with 13 the user is asked, with 0 the list goes at once. Answering no
// ticks the box again and leaves the list as it was.
void frmEvents::candleClicked(bool on)
{
    if (!m_db || m_currentEventId == 0)
        return;
    Connection &c = m_db->DBConnection();
    try {
        if (on) {
            EventEditing::addCandles(c, m_currentEventId);
            tabDetails->setTabEnabled(3, true);
            tabDetails->setCurrentIndex(3);
            return;
        }
        if (EventEditing::candleHolders(c, m_currentEventId) > 0
            && !Notices::askYesNo(QStringLiteral("Are you sure you want to remove the candle lighting list from this "
                                                 "event?  You will lose any changes you have made to the candle "
                                                 "lighting list."))) {
            restoreBox(chkCandleLighting, true);
            return;
        }
        EventEditing::removeCandles(c, m_currentEventId);
        tabDetails->setTabEnabled(3, false);
        tabDetails->setCurrentIndex(1);
    } catch (const std::exception &error) {
        // Covers both directions, including a failure while counting the holders, and puts the box
        // back to its state before the click.
        restoreBox(chkCandleLighting, !on);
        reportError(error, true);
    }
}

// Puts the event on the task list or takes it off, using the name, date and start time now in the
// fields, whether or not they have been saved yet.
void frmEvents::addTaskClicked(bool on)
{
    if (!m_db || m_currentEventId == 0)
        return;
    const QString name = txtParty->text().trimmed();
    try {
        EventEditing::setOnTaskList(m_db->DBConnection(), m_currentEventId, on,
                                    {name, dtmEventDate->date(), dtmEventTime[0]->time()});
    } catch (const std::exception &error) {
        restoreBox(chkAddTask, !on);
        reportError(error, true);
        return;
    }
    // From here on the task carries the name just given, and later renames and updates look for it
    // under that name. Taking the event off the list leaves the remembered name unchanged.
    if (on)
        m_shownName = name;
}
