#pragma once

#include <QList>
#include <QString>

class Connection;
class QListWidget;

// Short display names of households, built from their members' names without any name
// configuration. Both run on the caller's open connection and leave it open.
namespace Module1 {

// Fills the household list of the family-and-friends screen: one entry per household with its
// adults, last name first ("Smith, John and Mary"), the GroupID as the entry's data (Qt::UserRole).
// partyId is not used (its caller passes 0); category "*?~" means every category; isMyFamily
// lists the user's own family instead of family and friends. On an error the list keeps what it
// held (or what was added so far) and a message says what went wrong.
void GetAdultNames(QListWidget &list, Connection &connection, qint32 partyId, const QString &category,
                   bool isMyFamily = false);

// One entry of the household list: its text as GetAdultNames shows it, and the household's GroupID.
struct AdultName
{
    QString text;
    qint32 groupId = 0;
};

// The entries GetAdultNames fills the list with, in the same order. Errors pass to the caller.
QList<AdultName> AdultNames(Connection &connection, const QString &category, bool isMyFamily = false);

// The names of the members of one household invited to one party (PartyDetails.PartyGroupID):
// "John and Mary Smith and David, Sarah". Errors pass to the caller.
QString GetInvitedGroupNames(qint32 partyGroupId, Connection &connection);

} // namespace Module1
