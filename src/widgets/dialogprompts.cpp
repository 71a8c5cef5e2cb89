#include "widgets/dialogprompts.h"

#include "platform/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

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

// One file dialog, opened on the state's filter and suffix; the state takes the filter left chosen.
QString runFileDialog(QFileDialog::AcceptMode mode, const QString &title, const QString &initialPath, const QString &filter,
                      bool confirmOverwrite, Prompts::FileDialogState *state)
{
    QFileDialog dialog(promptsDialogParent(), title, initialPath, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = dialog.nameFilters();
    if (state) {
        if (state->filterIndex >= 1 && state->filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(state->filterIndex - 1));
        dialog.setDefaultSuffix(state->defaultSuffix);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (state) {
        const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0)
            state->filterIndex = int(chosen) + 1;
    }
    return dialog.selectedFiles().constFirst();
}

class QtDialogPrompts final : public Prompts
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
        // The box takes the keyboard even when it opens while a field is losing the focus: what the
        // user types next goes to the box, not into the field behind it.
        QTimer::singleShot(0, &box, [&box] {
            box.activateWindow();
            box.raise();
            if (QAbstractButton *button = box.defaultButton() ? static_cast<QAbstractButton *>(box.defaultButton())
                                                              : box.buttons().value(0))
                button->setFocus(Qt::ActiveWindowFocusReason);
        });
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

    QString openFile(const QString &title, const QString &initialPath, const QString &filter, FileDialogState *state) override
    {
        return runFileDialog(QFileDialog::AcceptOpen, title, initialPath, filter, true, state);
    }

    QString saveFile(const QString &title, const QString &initialPath, const QString &filter, bool confirmOverwrite,
                     FileDialogState *state) override
    {
        return runFileDialog(QFileDialog::AcceptSave, title, initialPath, filter, confirmOverwrite, state);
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

// The program's dialogs answer every prompt from the time the library loads.
[[maybe_unused]] const bool qtDialogPromptsRegistered = [] {
    static QtDialogPrompts dialogs;
    Prompts::setDialogs(&dialogs);
    return true;
}();

} // namespace

void DialogPrompts::setParentWindow(QWidget *window)
{
    parentWindow() = window;
}

QWidget *DialogPrompts::dialogParent()
{
    return promptsDialogParent();
}
