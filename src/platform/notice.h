#pragma once

#include "platform/modelapi.h"
#include "platform/prompts.h"

#include <QString>

#include <functional>

KELVORA_MODEL_API_BEGIN

// What model code has to tell the user while it works (a refusal, a failure, a summary): the text
// as the user reads it, the icon of its box and its title (empty: the program's name). Model code
// never shows it itself: it hands it to the Tell its caller gave, and the screen shows it then
// (Notices::show), so the box comes at the same moment within the work.
struct Notice
{
    QString text;
    Prompts::Icon icon = Prompts::Icon::None;
    QString title;
};

using Tell = std::function<void(const Notice &notice)>;

KELVORA_MODEL_API_END
