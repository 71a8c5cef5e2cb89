#include "widgets/notices.h"

namespace Notices {

void show(const Notice &notice)
{
    Prompts::current().message(notice.text, Prompts::Buttons::Ok, notice.icon, notice.title);
}

Prompts::Answer ask(const Notice &question, Prompts::Buttons buttons)
{
    return Prompts::current().message(question.text, buttons, question.icon, question.title);
}

} // namespace Notices
