#pragma once

#include "platform/modelapi.h"
#include "platform/prompts.h"

#include <QString>

#include <functional>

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

// A question model code asks in the middle of its work, with the buttons it offers; the answer
// decides what it does next. The screen asks it (Notices::ask).
using Ask = std::function<Prompts::Answer(const Notice &question, Prompts::Buttons buttons)>;

KELVORA_MODEL_API_END
