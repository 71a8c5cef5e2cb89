#include "widgets/dialogprompts.h"

#include "platform/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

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

// The longest run of characters of the text without a blank or a line break.
qsizetype longestUnbrokenRun(const QString &text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// A message box's label breaks lines at blanks (and after a "/") only: a long path or address
// runs past the box's edge. Such a text is shown instead in a box of its own width that wraps it
// anywhere and scrolls when it is taller than half the screen; the label stays, hidden, for what
// the box copies and tells a screen reader.
void wrapLongWords(QMessageBox &box, const QString &text)
{
    // Words of this length fit the narrowest box in any of the program's fonts.
    constexpr qsizetype longestWordThatFits = 40;
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!label || !grid || longestUnbrokenRun(text) <= longestWordThatFits || Qt::mightBeRichText(text))
        return;
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    auto *shown = new QTextEdit(&box);
    shown->setObjectName(QStringLiteral("txtMessage"));
    shown->setReadOnly(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setFrameShape(QFrame::NoFrame);
    shown->viewport()->setAutoFillBackground(false);
    shown->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    shown->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown->setPlainText(text);
    shown->setAccessibleName(box.windowTitle());
    const QRect screen = (promptsDialogParent() ? promptsDialogParent()->screen() : box.screen())->availableGeometry();
    const int width = std::min(screen.width() * 2 / 3, label->fontMetrics().averageCharWidth() * 80);
    shown->document()->setTextWidth(width);
    const int height = int(shown->document()->size().height()) + 2 * shown->frameWidth();
    shown->setFixedWidth(width + shown->verticalScrollBar()->sizeHint().width());
    shown->setFixedHeight(std::min(height, screen.height() / 2));
    label->hide();
    grid->addWidget(shown, row, column, rowSpan, columnSpan);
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
        wrapLongWords(box, text);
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
