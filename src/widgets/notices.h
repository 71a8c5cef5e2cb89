#pragma once

#include "platform/notice.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// How the screens show what model code tells and asks: through the program's prompts, in an OK
// box (show) or with the buttons the question offers (ask). Screens hand these to the model
// functions they call.
namespace Notices {

void show(const Notice &notice);
Prompts::Answer ask(const Notice &question, Prompts::Buttons buttons);

} // namespace Notices

KELVORA_SCREENS_API_END
