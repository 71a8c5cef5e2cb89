#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// Short display names of households, built from their members' names without any name
// configuration. Both run on the caller's open connection and leave it open.
namespace Module1 {

// One entry of the household list: one household with its adults, last name first ("Smith, John
// and Mary"), and its GroupID.
struct AdultName
{
    QString text;
    qint32 groupId = 0;
    QString lastName; // the head's, that lists sort by before the rest of the entry
};

// The entries of the households of a category ("*?~" every category) in GroupID order, of the user's
// own family when isMyFamily, else of family and friends. Errors pass to the caller.
QList<AdultName> AdultNames(Connection &connection, const QString &category, bool isMyFamily = false);

// The names of the members of one household invited to one party (PartyDetails.PartyGroupID):
// "John and Mary Smith and David, Sarah". Errors pass to the caller.
QString GetInvitedGroupNames(qint32 partyGroupId, Connection &connection);

} // namespace Module1

// The list of every household holds twenty thousand: growing it moves them as bytes.
Q_DECLARE_TYPEINFO(Module1::AdultName, Q_RELOCATABLE_TYPE);

KELVORA_MODEL_API_END
