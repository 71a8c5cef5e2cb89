#pragma once

#include "platform/busycursor.h"
#include "widgets/screensapi.h"

#include <QDialog>

#include <optional>

KELVORA_SCREENS_API_BEGIN

class QLabel;
class QPushButton;

// The splash window that start-up shows while it prepares the database, and the About box: the
// splash picture with the program's version, copyright and legal warning; the About box adds an
// OK button (Enter and Esc press it too).
class frmSplash : public QDialog
{
    Q_OBJECT
public:
    // About = false: shows the splash modeless with the hourglass and returns at once.
    // About = true: shows the About box modally and returns when the user closes it.
    static void Display(bool About);
    // The splash window on screen, or null.
    static frmSplash *current();
    // Closes the splash window and drops the program's reference to it; nothing when none is open.
    static void closeSplash();
    // "Version " + major.minor.revision of the program.
    static QString versionText();

    bool isAbout() const { return m_about; }
    // Lets the window system show the window and paints it there, so that it is on screen in full
    // before a wait that handles no window messages.
    void paintNow();

protected:
    // Esc closes the About box only: the user cannot close the splash.
    void reject() override;

private:
    explicit frmSplash(bool about);
    void loadWindow();

    bool m_about;
    std::optional<BusyCursor> m_hourglass;
    QWidget *vseSplash = nullptr;
    QPushButton *cmdOK = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblWarning = nullptr;
};

KELVORA_SCREENS_API_END
