#pragma once

#include "platform/prompts.h"
#include "widgets/screensapi.h"

#include <QStringList>

KELVORA_SCREENS_API_BEGIN

// One user action, one message for one failure: while a ToldOnce lives, a failure told through
// tell() is shown the first time only, so that the steps of one action that all fail alike (a full
// disk at the opening) show one box. Scopes nest; the outermost holds what was told. Without a
// scope every failure is shown.
class ToldOnce
{
public:
    ToldOnce();
    ~ToldOnce();
    ToldOnce(const ToldOnce &) = delete;
    ToldOnce &operator=(const ToldOnce &) = delete;

    // Shows the text as a message box unless the action has shown the same text already, or, when
    // failure names the failure itself (its own description), a text of the same failure: one
    // failure met by two steps that word it differently is one box.
    static void tell(const QString &text, Prompts::Icon icon, const QString &title = QString(),
                     const QString &failure = QString());

private:
    ToldOnce *m_outer;
    QStringList m_told;
};

KELVORA_SCREENS_API_END
