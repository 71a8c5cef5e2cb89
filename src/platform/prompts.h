#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

KELVORA_MODEL_API_BEGIN

// Every message box, question, input box and file, font or colour dialog of the program goes
// through here. The real prompts are the program's dialogs (widgets/dialogprompts.h); tests install
// scripted ones (no test ever blocks on a modal dialog). Message boxes carry the program's name as
// their title unless a caller says otherwise.
class Prompts
{
public:
    using Buttons = NoticeButtons;
    using Icon = NoticeIcon;
    using Answer = NoticeAnswer;

    virtual ~Prompts() = default;

    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           const QString &title = QString()) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title = QString(),
                                         const QString &initial = QString()) = 0;
    // What a file dialog opens on and hands back besides the path: the filter shown (1 the first of
    // the list; set to the one the user left the dialog with) and the suffix a name typed without
    // one gets (empty: none).
    struct FileDialogState
    {
        int filterIndex = 1;
        QString defaultSuffix;
    };
    // File dialogs: the chosen path, empty when cancelled. filter uses Qt's form ("Text (*.txt)").
    virtual QString openFile(const QString &title, const QString &initialPath, const QString &filter,
                             FileDialogState *state = nullptr) = 0;
    virtual QString saveFile(const QString &title, const QString &initialPath, const QString &filter,
                             bool confirmOverwrite = true, FileDialogState *state = nullptr) = 0;
    virtual QString chooseFolder(const QString &title, const QString &initialFolder) = 0;
    virtual std::optional<QFont> chooseFont(const QFont &initial, const QString &title = QString()) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial, const QString &title = QString()) = 0;

    // Shorthands.
    void inform(const QString &text, Icon icon = Icon::Information) { message(text, Buttons::Ok, icon); }
    bool askYesNo(const QString &text, Icon icon = Icon::Question)
    {
        return message(text, Buttons::YesNo, icon) == Answer::Yes;
    }

    // The prompts in use: the program's dialogs unless a test installed others. No box or dialog
    // shows under the busy cursor: it is lifted while one is open.
    static Prompts &current();
    static void install(Prompts *prompts); // not owned; nullptr restores the program's dialogs
    // The program's dialogs, which the screens' layer registers as it loads (not owned).
    static void setDialogs(Prompts *dialogs);
    static QString defaultTitle();
};

KELVORA_MODEL_API_END
