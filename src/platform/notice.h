#pragma once

#include "platform/modelapi.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// The icon and the buttons of the box a notice or a question is shown in (the prompts seam's
// Prompts::Icon, Prompts::Buttons and Prompts::Answer are these).
enum class NoticeIcon { None, Information, Warning, Critical, Question };
enum class NoticeButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// The button a question was answered with.
enum class NoticeAnswer { Ok, Cancel, Yes, No, Retry };

// What model code has to say to the user (a refusal, a failure, a summary): the text as the user
// reads it, the icon of its box and its title (empty: the program's name). Model code never shows
// it itself: it returns it with its result (or a grid model signals it as a cell edit is refused),
// and the screen shows it (Notices).
struct Notice
{
    QString text;
    NoticeIcon icon = NoticeIcon::None;
    QString title;
};

KELVORA_MODEL_API_END
