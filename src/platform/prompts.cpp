#include "platform/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

QPointer<QWidget> &parentWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// A dialog opens above the modal window in front (the preview, a dialog), else above the main window.
QWidget *promptsDialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return parentWindow();
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? Prompts::defaultTitle() : title;
}

class DialogPrompts final : public Prompts
{
public:
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        QMessageBox box(promptsDialogParent());
        box.setWindowTitle(titleOr(title));
        box.setText(text);
        switch (icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Retry: return Answer::Retry;
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
        }
    }

    std::optional<QString> input(const QString &prompt, const QString &title, const QString &initial) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(promptsDialogParent(), titleOr(title), prompt, QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }

    QString openFile(const QString &title, const QString &initialPath, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(promptsDialogParent(), title, initialPath, filter);
    }

    QString saveFile(const QString &title, const QString &initialPath, const QString &filter, bool confirmOverwrite) override
    {
        return QFileDialog::getSaveFileName(promptsDialogParent(), title, initialPath, filter, nullptr,
                                            confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    }

    QString chooseFolder(const QString &title, const QString &initialFolder) override
    {
        return QFileDialog::getExistingDirectory(promptsDialogParent(), title, initialFolder);
    }

    std::optional<QFont> chooseFont(const QFont &initial, const QString &title) override
    {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, promptsDialogParent(), title);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    }

    std::optional<QColor> chooseColor(const QColor &initial, const QString &title) override
    {
        const QColor color = QColorDialog::getColor(initial, promptsDialogParent(), title);
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    }
};

Prompts *&installedPrompts()
{
    static Prompts *prompts = nullptr;
    return prompts;
}

} // namespace

Prompts &Prompts::current()
{
    static DialogPrompts dialogs;
    return installedPrompts() ? *installedPrompts() : dialogs;
}

void Prompts::install(Prompts *prompts)
{
    installedPrompts() = prompts;
}

void Prompts::setParentWindow(QWidget *window)
{
    parentWindow() = window;
}

QWidget *Prompts::dialogParent()
{
    return promptsDialogParent();
}

QString Prompts::defaultTitle()
{
    return QStringLiteral("Kelvora");
}
