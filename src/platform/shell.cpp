#include "platform/shell.h"

#include <QDesktopServices>

namespace {

Shell *installed = nullptr;

} // namespace

Shell &Shell::current()
{
    static DesktopShell desktop;
    return installed ? *installed : desktop;
}

void Shell::install(Shell *shell)
{
    installed = shell;
}

bool DesktopShell::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
