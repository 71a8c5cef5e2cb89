#pragma once

#include "platform/dberror.h"
#include "platform/notice.h"
#include "platform/prompts.h"
#include "platform/question.h"
#include "widgets/screensapi.h"

#include <QList>

#include <exception>
#include <optional>

KELVORA_SCREENS_API_BEGIN

// The screens' one reporter: every message box, question and failure a screen shows goes through
// here to the program's prompts. What model work comes back with shows in an OK box (show), what it
// offers to ask with the question's buttons (ask); a screen asks a question before it starts the
// work the answer decides. A failure is told once per user action (ToldOnce): an action that meets
// the same failure in several steps opens a ToldOnce scope at its start and shows one box.
namespace Notices {

// A box with the buttons, icon and title given (an empty title: the program's name); the button the
// user answered with.
Prompts::Answer message(const QString &text, Prompts::Buttons buttons = Prompts::Buttons::Ok,
                        Prompts::Icon icon = Prompts::Icon::None, const QString &title = QString());
// An OK box, with the information icon unless told otherwise.
void inform(const QString &text, Prompts::Icon icon = Prompts::Icon::Information, const QString &title = QString());
// A Yes/No question; true when the user answered Yes.
bool askYesNo(const QString &text, Prompts::Icon icon = Prompts::Icon::Question, const QString &title = QString());

// A failure a user action met, in an OK box, once per action for the same text (ToldOnce).
void tellFailure(const QString &text, Prompts::Icon icon, const QString &title = QString());
// The same for an exception, shown with its description (the data layer's plain description, the
// text of any other), after the screen's leading sentence if it has one.
void tellFailure(const std::exception &failure, Prompts::Icon icon, const QString &title = QString());
void tellFailure(const QString &lead, const std::exception &failure, Prompts::Icon icon, const QString &title = QString());
// The same for the notice of a failure that model code words itself.
void tellFailure(const Notice &failure);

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
