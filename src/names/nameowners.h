#pragma once

#include "names/nameconfig.h"
#include "platform/modelapi.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// The name configuration an owner keeps (a set-up, a party's formal or casual names, the
// households' own labels in DBInfo): its options, its joining word and the text for the children.
// The table and columns come from a fixed table per owner; every value is bound. Failures throw
// DbError, an unknown owner and a missing row too.
namespace NameOwners {

struct Stored
{
    qint32 options = 0;
    QString separator;
    QString childrenFormat;
};

// rowId names the set-up or the party; the DBInfo row has none.
Stored read(Connection &c, NameOwner owner, PartyNameForm form, qint32 rowId);
void write(Connection &c, NameOwner owner, PartyNameForm form, qint32 rowId, const Stored &stored);

} // namespace NameOwners

KELVORA_MODEL_API_END
