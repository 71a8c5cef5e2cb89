#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/guestreports.h"

#include <QHash>
#include <QPair>

class Connection;
class SrptRooms;

// srptRooms: the rooms of one household's invitation to a party, one line each (room type, nights,
// non-smoking), from whatever rows its parent gives its data control; no heading, total or message.
class SrptRooms final : public ContractReport
{
public:
    SrptRooms();

    // The rooms of every invitation, read once and looked up by (party, household), each
    // invitation's in the order they were stored.
    class Rooms
    {
    public:
        Rooms() = default;
        explicit Rooms(const Recordset &rows);
        // The rooms of a household's invitation to a party (no rows when it has none).
        Recordset of(qint64 partyId, qint64 groupId) const;

    private:
        QStringList m_fields;
        QHash<QPair<qint64, qint64>, QList<QVariantList>> m_rows;
    };
    static Rooms readAll(Connection &connection);

    // Binds the sub-report to one household: the parent's connection for its data control, and the
    // household's rooms in place of a query.
    void bind(const QString &connectionString, const Recordset &rooms);
};

// rptGuestHotel, "Guest Hotel Information": per party its block, then per hotel its heading and
// the invited households staying there: formal name, attending members, check-in and check-out
// dates, the rooms of srptRooms, and the answer's note on a second line when there is one.
class RptGuestHotel final : public ContractReport
{
public:
    RptGuestHotel();

    // The households with a hotel that the filter admits, party by party, each party's by hotel,
    // then in the caller's order.
    static QString statement(const QString &sqlWhere, const QString &sqlOrderBy);

protected:
    void reportStart() override;

private:
    void formatHousehold();

    SrptRooms *m_rooms = nullptr;
    SrptRooms::Rooms m_roomsOf;                // read once
    GuestReports::HouseholdCounts m_attending; // read once
};
