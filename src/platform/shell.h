#pragma once

#include "platform/modelapi.h"

#include <QString>
#include <QUrl>

KELVORA_MODEL_API_BEGIN

// Hands addresses to the user's desktop: web pages and help pages to the browser, "mailto:" addresses
// to the mail program. Tests install a shell that records the addresses instead.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens the address with the program the desktop associates with it. False when none could.
    virtual bool openUrl(const QUrl &url) = 0;
    // Whether the desktop has a program that opens web pages.
    virtual bool canOpenWebPages() const { return true; }

    enum class WebResult {
        Opened,
        NoBrowser, // the desktop has no program that opens web pages
        Failed,    // the program could not open the address
    };
    // Opens a web address as the user typed it. An address without a scheme ("www.example.com")
    // is opened as an http address, since the desktop's handler would not know what to do with it.
    virtual WebResult openWebAddress(const QString &address);

    // The address openWebAddress hands to openUrl.
    static QUrl webUrl(const QString &address);

    // The shell in use: the desktop's unless a test installed another.
    static Shell &current();
    static void install(Shell *shell); // not owned; nullptr restores the desktop's
};

// The desktop's own (QDesktopServices).
class DesktopShell final : public Shell
{
public:
    bool openUrl(const QUrl &url) override;
    bool canOpenWebPages() const override;
};

KELVORA_MODEL_API_END
