/*
 * Turns the honoured children of an event into the heading text printed for them.
 * GetHonoreeHeading() reads the names with the gender column from honoureeGenderColumn(), and
 * honoreeHeading() does the wording without touching the database, so it also serves callers that
 * already hold the names.
 */
#include "events/model/honoureeheading.h"

#include "platform/connection.h"
#include "platform/recordset.h"

namespace Module1 {

QString honoreeHeading(const QList<HonoureeName> &children)
{
    if (children.isEmpty())
        return QString();
    QString text;
    bool male = false;
    bool notMale = false;
    for (const HonoureeName &child : children) {
        if (child.gender == QLatin1String("M"))
            male = true;
        else
            notMale = true;
        // Trimming drops the blank that an empty suffix would leave before the apostrophe.
        text += (child.firstName + QLatin1Char(' ') + child.suffix).trimmed();
        text += child.firstName.endsWith(QLatin1Char('s')) ? QStringLiteral("' and ") : QStringLiteral("'s and ");
    }
    // Cuts the last "and " but keeps the blank before it: "James' and Sarah's and " becomes
    // "James' and Sarah's ", ready for the event words.
    text.chop(4);
    if (male && notMale)
        return text + QStringLiteral("B'nai Mitzvah Events ");
    return text + (male ? QStringLiteral("Bar Mitzvah Events ") : QStringLiteral("Bat Mitzvah Events "));
}

QString honoureeGenderColumn()
{
    // A null or blank gender falls through to the event type. Where that is neither 1 nor 2 the
    // result is '', which honoreeHeading() counts as not male.
    return QStringLiteral("CASE WHEN trim(coalesce(GuestNames.Gender, '')) <> '' THEN GuestNames.Gender "
                          "WHEN Parties.EventTypeID = 1 THEN 'M' WHEN Parties.EventTypeID = 2 THEN 'F' ELSE '' END AS Gender");
}

QString GetHonoreeHeading(qint32 PartyID, Connection &connection)
{
    const Recordset rows = connection.query(
        QStringLiteral("SELECT GuestNames.GFName, GuestNames.GSuffix, %1 FROM (PartyGuestHonorIDs "
                       "INNER JOIN GuestNames ON PartyGuestHonorIDs.GuestID = GuestNames.GuestID) "
                       "INNER JOIN Parties ON Parties.PartyID = PartyGuestHonorIDs.PartyID "
                       "WHERE PartyGuestHonorIDs.PartyID = ? ORDER BY PartyGuestHonorIDs.rowid")
            .arg(honoureeGenderColumn()),
        {PartyID});
    QList<HonoureeName> children;
    for (const Recordset::Row row : rows.records())
        children.append({row["GFName"].toString(), row["GSuffix"].toString(), row["Gender"].toString()});
    return honoreeHeading(children);
}

} // namespace Module1
