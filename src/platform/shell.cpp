#include "platform/shell.h"

#include "platform/servicehook.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

DesktopShell desktopShell;
constinit ServiceHook<Shell> shellHook(desktopShell);

} // namespace

Shell &Shell::current()
{
    return shellHook.current();
}

void Shell::install(Shell *shell)
{
    shellHook.install(shell);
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
    // The desktop opens web pages through xdg-open, which starts whatever program the desktop
    // associates with web pages and reports nothing back when there is none: ask for that program,
    // as the user's BROWSER setting or the desktop's handler of web addresses and HTML files.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    if (!qEnvironmentVariable("BROWSER").trimmed().isEmpty())
        return true;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // nothing to ask: let xdg-open try
    for (const QString &kind : {QStringLiteral("x-scheme-handler/http"), QStringLiteral("text/html")}) {
        QProcess ask;
        ask.start(query, {QStringLiteral("query"), QStringLiteral("default"), kind});
        if (!ask.waitForFinished(5000)) {
            ask.kill();
            ask.waitForFinished(1000);
            return true; // no answer in time: let xdg-open try
        }
        if (!QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed().isEmpty())
            return true;
    }
    return false;
#else
    return true;
#endif
}
