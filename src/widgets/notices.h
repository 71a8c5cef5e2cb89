#pragma once

#include "platform/notice.h"
#include "platform/question.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

// How the screens show what model code tells and ask what it offers to ask: through the program's
// prompts, in an OK box (show) or with the buttons the question offers (ask). Screens hand show to
// the model functions they call, and ask a question before they start the work it decides.
namespace Notices {

void show(const Notice &notice);
Prompts::Answer ask(const Question &question);

} // namespace Notices

KELVORA_SCREENS_API_END
