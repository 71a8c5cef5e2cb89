#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// A question whose answer decides what model work does, as the user reads it: its text, the icon
// and buttons of its box (the program's name as title). Model code never asks it: a read offers it
// before the work, the screen asks it (Notices::ask) and hands the answer to the work, so no box
// waits for the user while the work holds a transaction open.
struct Question
{
    QString text;
    NoticeIcon icon = NoticeIcon::Question;
    NoticeButtons buttons = NoticeButtons::YesNo;
};

KELVORA_MODEL_API_END
