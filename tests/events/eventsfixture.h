#pragma once

#include "names/namesfixture.h"

#include <QWidget>

// The names fixture's database with helpers for events, invitations and answers.
struct EventsDb : NamesDb
{
    // A household of the category with one person per first name, all invited to the party;
    // answered sets RSVPd, attending the people's Attending.
    qint32 invitedHousehold(qint32 partyId, const QString &category, const QStringList &firstNames, bool answered,
                            const QList<bool> &attending)
    {
        const qint32 groupId = household({}, category);
        partyGroup(partyId, groupId);
        c.execute(QStringLiteral("UPDATE PartyDetails SET RSVPd = ? WHERE PartyID = ? AND GroupID = ?"),
                  {answered ? -1 : 0, partyId, groupId});
        for (int i = 0; i < firstNames.size(); ++i) {
            const qint32 guestId = person(groupId, 0, QString(), firstNames[i], QStringLiteral("Levy"));
            c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, Attending) VALUES (?, ?, ?)"),
                      {partyId, guestId, attending.value(i) ? -1 : 0});
        }
        return groupId;
    }
};

template <typename T>
T *eventsControl(QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qFatal("No control %s", qPrintable(name));
    return found;
}
