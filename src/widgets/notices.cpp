#include "widgets/notices.h"

#include "widgets/toldonce.h"

namespace Notices {

void show(const Notice &notice)
{
    Prompts::current().message(notice.text, Prompts::Buttons::Ok, notice.icon, notice.title);
}

bool showAny(const std::optional<Notice> &notice)
{
    if (!notice)
        return true;
    show(*notice);
    return false;
}

void showAll(const QList<Notice> &notices)
{
    for (const Notice &notice : notices)
        show(notice);
}

void warn(const DbError &failure)
{
    ToldOnce::tell(failure.numberedText(), Prompts::Icon::Warning);
}

bool warnAny(const QList<DbError> &failures)
{
    for (const DbError &failure : failures)
        warn(failure);
    return failures.isEmpty();
}

Prompts::Answer ask(const Question &question)
{
    return Prompts::current().message(question.text, question.buttons, question.icon);
}

} // namespace Notices
