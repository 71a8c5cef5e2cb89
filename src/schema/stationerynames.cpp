#include "schema/stationerynames.h"

#include "platform/connection.h"

namespace {

// The first free name of the kind in the document's event: the kind's own, else it with a number.
QString freeStationeryName(Connection &c, const QVariant &partyId, const QString &kind)
{
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? kind : QStringLiteral("%1 (%2)").arg(kind).arg(number);
        if (c.query(QStringLiteral("SELECT 1 FROM StationerySetup WHERE PartyID = ? AND DocumentName = ?"), {partyId, name})
                .isEmpty())
            return name;
    }
}

} // namespace

void Schema::nameUnnamedStationery(Connection &c, std::optional<qint32> partyId)
{
    const QString condition = partyId ? QStringLiteral(" AND StationerySetup.PartyID = ?") : QString();
    const Recordset unnamed = c.query(QStringLiteral("SELECT StationerySetup.StationeryID, StationerySetup.PartyID, "
                                                     "trim(StationeryTypes.Description) "
                                                     "FROM StationerySetup INNER JOIN StationeryTypes "
                                                     "ON StationeryTypes.StationeryTypeID = StationerySetup.StationeryTypeID "
                                                     "WHERE trim(coalesce(StationerySetup.DocumentName, '')) = '' "
                                                     "AND trim(coalesce(StationeryTypes.Description, '')) <> ''")
                                          + condition + QStringLiteral(" ORDER BY StationerySetup.StationeryID"),
                                      partyId ? QVariantList{*partyId} : QVariantList{});
    for (const QVariantList &row : unnamed.rows())
        c.execute(QStringLiteral("UPDATE StationerySetup SET DocumentName = ? WHERE StationeryID = ?"),
                  {freeStationeryName(c, row.at(1), row.at(2).toString()), row.at(0)});
}

