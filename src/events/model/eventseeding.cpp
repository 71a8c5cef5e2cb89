/*
 * Writes the rows a new event starts with, and reads the children and event types to choose from
 * when adding one. seed() inserts the Parties row first, because the helpers need its PartyID, and
 * commits once after the last of them; no helper commits by itself. The budget goes three levels
 * deep, from category to worksheets to items, each level using the ids just made by the one above.
 */
#include "events/model/eventseeding.h"

#include "events/model/eventmodel.h"
#include "names/households.h"
#include "platform/connection.h"
#include "platform/transaction.h"
#include "platform/worksheettype.h"
#include "schema/stationerynames.h"

namespace {

// The honoured children are stored twice: as one row each, which the grid's headings are read
// from, and as one text in the event's own row, which the events list sorts and filters by.
// Children 12 and 7 give two rows and the text "12|7|". Code that changes one form must change the
// other. An empty list adds no rows and still writes the text.
void seedHonourees(Connection &c, qint32 partyId, const QList<qint32> &honourees)
{
    // The insertion order matters: the headings name the children by rowid, so they come out in
    // the order of this list.
    for (const qint32 guestId : honourees)
        c.execute(QStringLiteral("INSERT INTO PartyGuestHonorIDs (PartyID, GuestID) VALUES (?, ?)"), {partyId, guestId});
    c.execute(QStringLiteral("UPDATE Parties SET HonorGuestIDs = ? WHERE PartyID = ?"),
              {EventModel::honorGuestIdsText(honourees), partyId});
}

// The default template of each kind of this event type, and the templates that are not a default
// of the kinds that serve every event type, each named after its kind.
void seedStationery(Connection &c, qint32 partyId, qint32 eventTypeId)
{
    // The first "?" is a selected constant, the new event's id, and the second the event type. For
    // type 3 this copies the default templates of the kinds of type 3 and the non-default ones of
    // the kinds with type 0. A non-default template of a type 3 kind is not copied.
    c.execute(QStringLiteral(
                  "INSERT INTO StationerySetup (PartyID, StationeryTypeID, TemplateID, Document, TopMargin, BottomMargin, "
                  "LeftMargin, RightMargin, MultiplePerPage, LabelID, Orientation, PaperSize, Height, Width) "
                  "SELECT ?, StationeryTemplates.StationeryTypeID, StationeryTemplates.TemplateID, StationeryTemplates.Document, "
                  "StationeryTemplates.TopMargin, StationeryTemplates.BottomMargin, StationeryTemplates.LeftMargin, "
                  "StationeryTemplates.RightMargin, StationeryTemplates.MultiplePerPage, StationeryTemplates.LabelID, "
                  "StationeryTemplates.Orientation, StationeryTemplates.PaperSize, StationeryTemplates.Height, "
                  "StationeryTemplates.Width "
                  "FROM StationeryTypes INNER JOIN StationeryTemplates "
                  "ON StationeryTypes.StationeryTypeID = StationeryTemplates.StationeryTypeID "
                  "WHERE (StationeryTypes.EventTypeID = ? AND StationeryTemplates.[Default] = -1) "
                  "OR (StationeryTypes.EventTypeID = 0 AND StationeryTemplates.[Default] = 0) "
                  "ORDER BY StationeryTemplates.TemplateID"),
              {partyId, eventTypeId});
    // The insert above sets no name, so this has to come after it, when the event's rows exist.
    Schema::nameUnnamedStationery(c, partyId);
}

} // namespace

namespace {

void seedPaperSetups(Connection &c, qint32 partyId)
{
    // A default type is one whose flag is -1. Several defaults give a row each, and none gives no
    // row; the label set-ups below work the same way.
    c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) "
                             "SELECT ?, EnvelopeTypeID FROM EnvelopeTypes WHERE [Default] = -1 ORDER BY EnvelopeTypeID"),
              {partyId});
    c.execute(QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) "
                             "SELECT ?, LabelTypeID FROM LabelTypes WHERE [Default] = -1 ORDER BY LabelTypeID"),
              {partyId});
}

// Returns the id of the new worksheet, which the budget items are attached to. The id must be read
// before anything else is inserted on this connection.
qint32 seedWorksheet(Connection &c, qint32 categoryId, qint32 businessId, WorksheetType worksheetType, bool selected)
{
    c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected) "
                             "VALUES (?, ?, ?, ?)"),
              {categoryId, businessId, worksheetType, selected});
    return qint32(c.lastInsertId());
}

// Copies the default categories of the event type with their worksheets and items. A category with
// two default items gets four item rows when it has both worksheets, and two when it has the
// budget worksheet alone. A type without default categories gets no budget rows.
void seedBudget(Connection &c, qint32 partyId, const EventSeeding::NewEvent &event)
{
    const Recordset categories = c.query(QStringLiteral("SELECT ExpenseTypeID, ExpenseType, VendorRequired, PercentBgt "
                                                        "FROM DefExpenseCategories WHERE EventTypeID = ? "
                                                        "ORDER BY ExpenseType, ExpenseTypeID"),
                                         {event.eventTypeId});
    for (int row = 0; row < categories.recordCount(); ++row) {
        // Yes is stored as -1; anything else, null included, counts as no.
        const bool vendorRequired = categories.at(row, QStringLiteral("VendorRequired")).toInt() == -1;
        c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired, PercentBgt) "
                                 "VALUES (?, ?, ?, ?)"),
                  {partyId, categories.at(row, QStringLiteral("ExpenseType")), vendorRequired,
                   categories.at(row, QStringLiteral("PercentBgt"))});
        // Read at once, because seedWorksheet() inserts on the same connection and so changes the
        // last id.
        const qint32 categoryId = qint32(c.lastInsertId());
        QList<qint32> worksheets{seedWorksheet(c, categoryId, event.budgetBusinessId, WorksheetType::Budget, false)};
        // A category that compares vendors starts without an actual-costs worksheet, so its
        // default items go onto the budget worksheet alone.
        if (!vendorRequired)
            worksheets << seedWorksheet(c, categoryId, event.actualBusinessId, WorksheetType::ActualCosts, true);
        const Recordset items = c.query(QStringLiteral("SELECT Tax, Tip, Item, Qty, Description, PaidBy FROM DefExpenseItems "
                                                       "WHERE ExpenseTypeID = ? ORDER BY DefExpenseItemID"),
                                        {categories.at(row, QStringLiteral("ExpenseTypeID"))});
        for (int item = 0; item < items.recordCount(); ++item) {
            for (const qint32 worksheet : worksheets) {
                // The items are read by position in the SELECT above: Tax 0, Tip 1, Item 2, Qty 3,
                // Description 4, PaidBy 5. This insert names Description before Qty, hence 4
                // before 3. A change to either column list must be carried over to these numbers.
                c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Tax, Tip, Item, Description, Qty, PaidBy) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {worksheet, items.at(item, 0), items.at(item, 1), items.at(item, 2), items.at(item, 4),
                           items.at(item, 3), items.at(item, 5)});
            }
        }
    }
}

void seedTimeLine(Connection &c, qint32 partyId, qint32 eventTypeId)
{
    // Each default stage of the type becomes one row, with StageOrder as its EventOrder. The rows
    // are inserted by stage id, not by that order, so a reader has to sort by EventOrder.
    c.execute(QStringLiteral("INSERT INTO Music (PartyID, EventOrder, Event) "
                             "SELECT ?, StageOrder, StageOfEvent FROM DefSubEventStages WHERE EventTypeID = ? "
                             "ORDER BY DefSubEventStageID"),
              {partyId, eventTypeId});
}

} // namespace

namespace EventSeeding {

qint32 seed(Connection &c, const NewEvent &event)
{
    // Opened before the first insert. An exception from any step below skips commit(), which is
    // what keeps a half-made event from staying behind.
    Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (?, ?)"), {event.eventTypeId, event.name});
    // Must be read before the helpers run, since their inserts replace the last id.
    const qint32 partyId = qint32(c.lastInsertId());
    seedHonourees(c, partyId, event.honourees);
    seedStationery(c, partyId, event.eventTypeId);
    seedPaperSetups(c, partyId);
    seedBudget(c, partyId, event);
    seedTimeLine(c, partyId, event.eventTypeId);
    transaction.commit();
    return partyId;
}

Recordset familyChildren(Connection &c)
{
    // ifnull keeps one missing part from making the whole name null, and trim drops the blank it
    // leaves at an end: "Ann", "Lee" and a null suffix give "Ann Lee".
    return c.query(QStringLiteral("SELECT GuestNames.GuestID, "
                                  "trim(ifnull(GFName, '') || ' ' || ifnull(GLName, '') || ' ' || ifnull(GSuffix, '')) AS ChildName "
                                  "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                                  "WHERE GroupIDs.MyFamily = -1 AND GuestNames.Type = ? "
                                  "ORDER BY GuestNames.Birthday ASC, GuestNames.GuestID"),
                   {Households::Child});
}

Recordset ceremonyTypes(Connection &c)
{
    return c.query(QStringLiteral("SELECT EventTypeID, EventType FROM EventTypes WHERE IsMitzvahEvent = -1 ORDER BY EventType, EventTypeID"));
}

Recordset otherEventTypes(Connection &c, qint32 holidayCardTypeId)
{
    // The holiday-card type is left out by its id as well as by its flag. The flags are compared
    // with 0, so a type with a null flag does not appear either.
    return c.query(QStringLiteral("SELECT EventTypeID, EventType FROM EventTypes WHERE EventTypeID <> ? AND IsMitzvahEvent = 0 "
                                  "AND IsHolidayCard = 0 AND IsGreetingCard = 0 AND IsFamilyAndFriends = 0 "
                                  "ORDER BY EventType, EventTypeID"),
                   {holidayCardTypeId});
}

} // namespace EventSeeding
