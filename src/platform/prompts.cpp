#include "platform/prompts.h"

namespace {

Prompts *&installedPrompts()
{
    static Prompts *prompts = nullptr;
    return prompts;
}

Prompts *&programDialogs()
{
    static Prompts *dialogs = nullptr;
    return dialogs;
}

} // namespace

Prompts &Prompts::current()
{
    Prompts *prompts = installedPrompts() ? installedPrompts() : programDialogs();
    Q_ASSERT_X(prompts, "Prompts::current", "the program's dialogs are not registered");
    return *prompts;
}

void Prompts::install(Prompts *prompts)
{
    installedPrompts() = prompts;
}

void Prompts::setDialogs(Prompts *dialogs)
{
    programDialogs() = dialogs;
}

QString Prompts::defaultTitle()
{
    return QStringLiteral("Kelvora");
}
