#pragma once

#include "platform/modelapi.h"
#include "platform/prompts.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// What model code has to say to the user (a refusal, a failure, a summary): the text as the user
// reads it, the icon of its box and its title (empty: the program's name). Model code never shows
// it itself: it returns it with its result (or a grid model signals it as a cell edit is refused),
// and the screen shows it (Notices).
struct Notice
{
    QString text;
    Prompts::Icon icon = Prompts::Icon::None;
    QString title;
};

KELVORA_MODEL_API_END
