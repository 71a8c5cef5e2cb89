#include "widgets/notices.h"

namespace Notices {

void show(const Notice &notice)
{
    Prompts::current().message(notice.text, Prompts::Buttons::Ok, notice.icon, notice.title);
}

Prompts::Answer ask(const Question &question)
{
    return Prompts::current().message(question.text, question.buttons, question.icon);
}

} // namespace Notices
