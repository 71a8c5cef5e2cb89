#include "app/module1_web.h"

#include "platform/prompts.h"
#include "platform/shell.h"
#include "widgets/notices.h"

namespace Module1 {

void OpenWebPage(const QString &address)
{
    switch (Shell::current().openWebAddress(address)) {
    case Shell::WebResult::Opened:
        break;
    case Shell::WebResult::NoBrowser:
        ReportNoBrowser();
        break;
    case Shell::WebResult::Failed:
        Notices::inform(QStringLiteral("Web Page not Opened"), Prompts::Icon::Warning, QStringLiteral("URL Failed"));
        break;
    }
}

void ReportNoBrowser()
{
    Notices::inform(QStringLiteral("Could not find associated Browser"), Prompts::Icon::Warning,
                    QStringLiteral("Browser Not Found"));
}

} // namespace Module1
