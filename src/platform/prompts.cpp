#include "platform/prompts.h"

#include "platform/servicehook.h"

namespace {

constinit ServiceHook<Prompts> promptsHook;

} // namespace

Prompts &Prompts::current()
{
    return promptsHook.current();
}

void Prompts::install(Prompts *prompts)
{
    promptsHook.install(prompts);
}

void Prompts::setDialogs(Prompts *dialogs)
{
    promptsHook.setOwn(dialogs);
}

QString Prompts::defaultTitle()
{
    return QStringLiteral("Kelvora");
}
