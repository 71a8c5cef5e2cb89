#include "platform/shell.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

Shell *installedShell = nullptr;

} // namespace

Shell &Shell::current()
{
    static DesktopShell desktop;
    return installedShell ? *installedShell : desktop;
}

void Shell::install(Shell *shell)
{
    installedShell = shell;
}

QUrl Shell::webUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    // A scheme is letters, digits, "+", "-" or "." before "://", or a known one-colon scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (scheme.match(trimmed).hasMatch() || trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(trimmed, QUrl::TolerantMode);
    return QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
}

Shell::WebResult Shell::openWebAddress(const QString &address)
{
    if (!canOpenWebPages())
        return WebResult::NoBrowser;
    const QUrl url = webUrl(address);
    if (!url.isValid() || url.isEmpty())
        return WebResult::Failed;
    return openUrl(url) ? WebResult::Opened : WebResult::Failed;
}

bool DesktopShell::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::canOpenWebPages() const
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop opens web pages through xdg-open; without it there is no browser to ask.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
    return true;
#endif
}
