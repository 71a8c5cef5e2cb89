#pragma once

#include "platform/shell.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// A shell that records the addresses it is given, installed while it lives. Web addresses go on
// to openUrl as the desktop's shell sends them, unless a test scripts their result.
class RecordingShell final : public Shell
{
public:
    RecordingShell() { Shell::install(this); }
    ~RecordingShell() override { Shell::install(nullptr); }
    bool openUrl(const QUrl &url) override
    {
        urls << url;
        return succeeds;
    }
    WebResult openWebAddress(const QString &address) override
    {
        addresses << address;
        return webResult ? *webResult : Shell::openWebAddress(address);
    }
    bool canOpenWebPages() const override { return hasBrowser; }

    QList<QUrl> urls;
    QStringList addresses;   // web addresses, exactly as given
    bool succeeds = true;    // what openUrl answers
    std::optional<WebResult> webResult;
    bool hasBrowser = true;  // what canOpenWebPages answers
};
