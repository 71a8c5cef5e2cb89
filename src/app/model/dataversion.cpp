#include "app/model/dataversion.h"

#include "platform/connection.h"
#include "platform/recordset.h"
#include "platform/transaction.h"
#include "schema/schema.h"

#include <array>
#include <stdexcept>

namespace {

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

// The steps the subsystems above add, by the version they bring the data to: constant-initialised,
// so that a subsystem adding its step as the library loads finds it ready.
std::array<DataVersion::Step, Schema::dataVersion + 1> dataVersionAddedSteps{};

} // namespace

bool DataVersion::addStep(int version, Step step)
{
    Q_ASSERT(version >= 1 && version <= Schema::dataVersion);
    dataVersionAddedSteps.at(version) = step;
    return true;
}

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
    if (version < 1) {
        // the budget's: every worksheet posted again
        const Step postWorksheets = dataVersionAddedSteps[1];
        if (!postWorksheets)
            throw std::logic_error("the budget has not added its step of data version 1");
        postWorksheets(c);
    }
    if (version < 2)
        answerHouseholdsWithAttendingMembers(c);
    if (version < 3)
        addCardCountsIndex(c);
    // The version is a constant of the program: a pragma takes no bound value.
    c.execute(QStringLiteral("PRAGMA user_version = %1").arg(Schema::dataVersion));
    transaction.commit();
}
