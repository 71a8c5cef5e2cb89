/*
 * Puts one fixed object between callers and whichever prompts are installed at the moment. Each
 * call lifts the busy cursor, asks promptsHook for the prompts in use, forwards its arguments
 * unchanged and returns their answer. Installing or registering prompts changes only the hook, so
 * a reference a caller already holds stays good.
 */
#include "platform/prompts.h"

#include "platform/busycursor.h"
#include "platform/servicehook.h"

namespace {

// Constant initialisation has the hook ready before any dynamic initialiser runs, so dialogs can
// register while the program loads, whatever the order.
constinit ServiceHook<Prompts> promptsHook;

// What every caller reaches: the prompts in use, each box and dialog shown with the ordinary pointer
// even when it comes in the middle of long work under the busy cursor, which comes back after.
class PromptsWithoutBusyCursor final : public Prompts
{
public:
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        // Named so that it lives until the answer is built; a bare temporary would end before the
        // next line runs.
        const CursorLift lift;
        return promptsHook.current().message(text, buttons, icon, title);
    }
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial) override
    {
        const CursorLift lift;
        return promptsHook.current().input(prompt, title, initial);
    }
    QString openFile(const QString &title, const QString &initialPath, const QString &filter, FileDialogState *state) override
    {
        const CursorLift lift;
        return promptsHook.current().openFile(title, initialPath, filter, state);
    }
    QString saveFile(const QString &title, const QString &initialPath, const QString &filter, bool confirmOverwrite,
                     FileDialogState *state) override
    {
        const CursorLift lift;
        return promptsHook.current().saveFile(title, initialPath, filter, confirmOverwrite, state);
    }
    QString chooseFolder(const QString &title, const QString &initialFolder) override
    {
        const CursorLift lift;
        return promptsHook.current().chooseFolder(title, initialFolder);
    }
    std::optional<QFont> chooseFont(const QFont &initial, const QString &title) override
    {
        const CursorLift lift;
        return promptsHook.current().chooseFont(initial, title);
    }
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title) override
    {
        const CursorLift lift;
        return promptsHook.current().chooseColor(initial, title);
    }
};

constinit PromptsWithoutBusyCursor promptsInUse;

} // namespace

Prompts &Prompts::current()
{
    return promptsInUse;
}

// Must not be given the object current() returns: the wrapper would then forward to itself without
// end.
void Prompts::install(Prompts *prompts)
{
    promptsHook.install(prompts);
}

void Prompts::setDialogs(Prompts *dialogs)
{
    promptsHook.setOwn(dialogs);
}

// An empty title passes through the wrapper's message as it is, so using this one instead is up to
// the prompts behind it.
QString Prompts::defaultTitle()
{
    return QStringLiteral("Kelvora");
}
