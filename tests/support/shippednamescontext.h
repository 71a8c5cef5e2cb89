#pragma once

#include "names/namescontext.h"

#include <QString>

// The name builders' context of a fresh test database: the shipped family-and-friends list
// (PartyID 2) and the shipped household name settings.
class ShippedNamesContext final : public NamesContext
{
public:
    qint32 partyId = 2;
    qint32 FamilyAndFriendsPartyID() override { return partyId; }
    qint32 GroupLabelConfig() override { return 98804; }
    QString GroupSeparator() override { return QStringLiteral("and"); }
    QString GroupShowChildNameAs() override { return QStringLiteral("Family"); }
};
