#pragma once

#include "platform/modelapi.h"

#include <QtGlobal>

KELVORA_MODEL_API_BEGIN

// The kinds of list a screen shows events from: the user's events, the holiday-card occasions or
// the family-and-friends list. The view options keep their choices per kind, the envelope and label
// screens open on one, and the main window remembers the last one chosen (its EventTypeEnum). The
// numbers are the ones stored and passed on to the name builders, so they never change.
//
// Written ListKind::Events; the namespace keeps the bare names out of the global scope while the
// kinds still convert to the whole numbers older interfaces take.
namespace ListKinds {
enum ListKind : qint32 { HolidayCards = 1, Events = 2, FamilyAndFriends = 32 };
} // namespace ListKinds
using ListKinds::ListKind;

KELVORA_MODEL_API_END
