#pragma once

#include "platform/dberror.h"
#include "platform/notice.h"
#include "platform/prompts.h"
#include "platform/question.h"
#include "widgets/screensapi.h"

#include <QList>

#include <optional>

KELVORA_SCREENS_API_BEGIN

// How the screens show what model work comes back with and ask what it offers to ask: through the
// program's prompts, in an OK box (show) or with the buttons the question offers (ask). A screen
// asks a question before it starts the work the answer decides.
namespace Notices {

void show(const Notice &notice);
// Shows what model work came back with, if it has anything to say; true when it had nothing.
bool showAny(const std::optional<Notice> &notice);
// Shows each of them, in order (the notes of a report's run).
void showAll(const QList<Notice> &notices);
// Shows a failure model work threw or came back with as a warning with its numbered text, once per
// user action (ToldOnce); true when there was none.
void warn(const DbError &failure);
bool warnAny(const QList<DbError> &failures);
Prompts::Answer ask(const Question &question);

} // namespace Notices

KELVORA_SCREENS_API_END
