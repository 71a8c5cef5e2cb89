#include "mailing/mailingscreens.h"

#include "app/childscreen.h"
#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "mailing/frmenvelopes.h"
#include "mailing/frmlabels.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/toldonce.h"

#include <stdexcept>

void registerMailingScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmEnvelopes"), [] { return new frmEnvelopes; });
    ChildScreens::setFactory(QStringLiteral("frmLabels"), [] { return new frmLabels; });
}

namespace MailingScreens {

CurrentContext &context()
{
    CurrentContext *current = CurrentContext::instance();
    if (!current)
        throw std::runtime_error("The main window is not loaded.");
    return *current;
}

void setTool(const char *tool, bool enabled)
{
    frmMDI *mdi = frmMDI::instance();
    if (!mdi)
        return;
    if (enabled)
        mdi->EnableTool(QString::fromLatin1(tool));
    else
        mdi->DisableTool(QString::fromLatin1(tool));
}

void reportUnexpected(const std::exception &error, const QString &prefix)
{
    Notices::tellFailure(prefix, error, Prompts::Icon::Warning);
}

void guarded(const std::function<void()> &handler)
{
    const ToldOnce oneAction; // a failure met by several of the action's steps is told once
    try {
        handler();
    } catch (const std::exception &error) {
        reportUnexpected(error);
    }
}

} // namespace MailingScreens
