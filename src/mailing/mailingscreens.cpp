#include "mailing/mailingscreens.h"

#include "app/childscreen.h"
#include "mailing/frmenvelopes.h"
#include "mailing/frmlabels.h"

namespace {

MailingScreens::ViewOptionsDialog &installedViewOptions()
{
    static MailingScreens::ViewOptionsDialog dialog;
    return dialog;
}

} // namespace

void registerMailingScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmEnvelopes"), [] { return new frmEnvelopes; });
    ChildScreens::setFactory(QStringLiteral("frmLabels"), [] { return new frmLabels; });
}

namespace MailingScreens {

void setViewOptionsDialog(ViewOptionsDialog dialog)
{
    installedViewOptions() = std::move(dialog);
}

bool showViewOptions(qint32 kind)
{
    return installedViewOptions() ? installedViewOptions()(kind) : false;
}

} // namespace MailingScreens
