#pragma once

#include "platform/modelapi.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// What the name builders need of the program's current context: the family-and-friends list
// and the database's household label settings. The main window's context implements it and
// installs itself; tests install their own.
class NamesContext
{
public:
    virtual ~NamesContext() = default;

    // The PartyID of the family-and-friends list; 0 while none is found.
    virtual qint32 FamilyAndFriendsPartyID() = 0;
    // The households' label settings (DBInfo), read afresh at each request.
    virtual qint32 GroupLabelConfig() = 0;
    virtual QString GroupSeparator() = 0;
    virtual QString GroupShowChildNameAs() = 0;

    // The installed context, or nullptr.
    static NamesContext *current();
    // Not owned; nullptr removes it.
    static void install(NamesContext *context);
};

KELVORA_MODEL_API_END
