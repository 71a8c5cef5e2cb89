#include "app/model/dataversion.h"

#include "names/czeffunctions.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/recordset.h"
#include "platform/transaction.h"
#include "schema/schema.h"

namespace {

// Version 1: the amounts of every category were posted before one computation gave a worksheet's
// figures everywhere, so a report that works them out anew could differ from the stored ones by a
// cent. Each category's Budget, Actual and PaymentsMade are posted again from its worksheets.
void postEveryWorksheetAgain(Connection &c)
{
    const Recordset categories =
        c.query(QStringLiteral("SELECT CategoryID, VendorRequired FROM ExpenseCategories ORDER BY CategoryID"));
    CZefFunctions rollUp;
    for (const QVariantList &category : categories.rows()) {
        const qint32 id = category.at(0).toInt();
        const bool vendorRequired = category.at(1).toInt() != 0;
        for (const bool budget : {true, false}) {
            try {
                rollUp.UpdateMasterBudget(id, budget, vendorRequired, c);
            } catch (const DbError &error) {
                // A worksheet that no roll-up can post (an item without a price, an amount out of
                // range) fails before it writes: its category keeps the amounts it has, as it does
                // wherever else it is rolled up. A failure of the engine ends the step.
                if (error.nativeCode() != 0)
                    throw;
            }
        }
    }
}

// Version 2: a member marked attending is a reply. Before, ticking a member of a household whose
// answer was not received left it so, and the member was counted nowhere; such a household has its
// answer received now, as ticking the member does.
void answerHouseholdsWithAttendingMembers(Connection &c)
{
    c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = -1 WHERE RSVPd = 0 AND EXISTS ("
                             "SELECT 1 FROM GuestNames INNER JOIN Invitees ON Invitees.GuestID = GuestNames.GuestID "
                             "WHERE GuestNames.GroupID = PartyDetails.GroupID AND Invitees.PartyID = PartyDetails.PartyID "
                             "AND Invitees.Attending = -1)"));
}

// Version 3: an event's card counts are read from an index of their own.
void addCardCountsIndex(Connection &c)
{
    c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_PartyDetails_PartyID_Cards ON PartyDetails (PartyID, SendCard, DateMailed)"));
}

} // namespace

QString DataVersion::recordedText(Connection &c)
{
    return c.query(QStringLiteral("SELECT DatabaseVersion FROM DBInfo")).value(0).toString();
}

int DataVersion::of(Connection &c)
{
    return c.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void DataVersion::bringUpToDate(Connection &c)
{
    const int version = of(c);
    if (version >= Schema::dataVersion)
        return;
    Transaction transaction(c);
    if (version < 1)
        postEveryWorksheetAgain(c);
    if (version < 2)
        answerHouseholdsWithAttendingMembers(c);
    if (version < 3)
        addCardCountsIndex(c);
    // The version is a constant of the program: a pragma takes no bound value.
    c.execute(QStringLiteral("PRAGMA user_version = %1").arg(Schema::dataVersion));
    transaction.commit();
}
