#pragma once

#include "platform/notice.h"
#include "platform/prompts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QStringList>

#include <functional>

// Prompts for tests: records every text shown and answers from a script. Unscripted questions
// answer Ok / Yes-less defaults (No, Cancel), unscripted dialogs are cancelled.
class ScriptedPrompts final : public Prompts
{
public:
    ScriptedPrompts() { Prompts::install(this); }
    ~ScriptedPrompts() override { Prompts::install(nullptr); }

    struct Shown
    {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
        bool busy = false; // shown under the wait cursor
    };

    QList<Shown> shown;          // message boxes, in order
    QList<Answer> answers;       // next answers to message boxes
    QStringList inputs;          // next input box texts (a null QString cancels)
    QStringList files;           // next file or folder dialog results ("" cancels)
    QStringList dialogTitles;    // titles of the dialogs opened
    QStringList proposedPaths;   // the file or folder each file or folder dialog proposed, in order
    QStringList filters;         // the filter each file dialog offered
    QList<int> filterIndexes;    // the filter index each file dialog opened on (0: none given)
    QStringList defaultSuffixes; // the default suffix each file dialog was given
    QList<int> chosenFilters;    // next filter the user leaves a file dialog with (unscripted: the one it opened on)

    // When set, whether a transaction is open on the database under test (transactionOpenOn): a box
    // shown while one is, a question asked in the middle of a write, is a fault noted here.
    std::function<bool()> transactionOpen;
    QStringList shownInTransaction;

    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shown.append({text, title.isEmpty() ? defaultTitle() : title, buttons, icon, cursor && cursor->shape() == Qt::WaitCursor});
        if (transactionOpen && transactionOpen())
            shownInTransaction << text;
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::No;
        case Buttons::OkCancel:
        case Buttons::RetryCancel: return Answer::Cancel;
        case Buttons::Ok: break;
        }
        return Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &title, const QString &) override
    {
        dialogTitles << title;
        if (inputs.isEmpty() || inputs.first().isNull()) {
            if (!inputs.isEmpty())
                inputs.removeFirst();
            return std::nullopt;
        }
        return inputs.takeFirst();
    }
    QString openFile(const QString &title, const QString &proposed, const QString &filter, FileDialogState *state) override
    {
        return nextFileDialog(title, proposed, filter, state, false);
    }
    QString saveFile(const QString &title, const QString &proposed, const QString &filter, bool,
                     FileDialogState *state) override
    {
        return nextFileDialog(title, proposed, filter, state, true);
    }
    QString chooseFolder(const QString &title, const QString &proposed) override { return nextFile(title, proposed); }
    std::optional<QFont> chooseFont(const QFont &, const QString &title) override
    {
        dialogTitles << title;
        return std::nullopt;
    }
    std::optional<QColor> chooseColor(const QColor &, const QString &title) override
    {
        dialogTitles << title;
        return std::nullopt;
    }

private:
    // As the real save dialog does, a name chosen without a suffix gets the default suffix.
    QString nextFileDialog(const QString &title, const QString &proposed, const QString &filter, FileDialogState *state,
                           bool saving)
    {
        filters << filter;
        filterIndexes << (state ? state->filterIndex : 0);
        defaultSuffixes << (state ? state->defaultSuffix : QString());
        QString chosen = nextFile(title, proposed);
        if (chosen.isEmpty())
            return chosen;
        if (state && !chosenFilters.isEmpty())
            state->filterIndex = chosenFilters.takeFirst();
        if (saving && state && !state->defaultSuffix.isEmpty() && !chosen.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')))
            chosen += QLatin1Char('.') + state->defaultSuffix;
        return chosen;
    }
    QString nextFile(const QString &title, const QString &proposed)
    {
        dialogTitles << title;
        proposedPaths << proposed;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
};

// What model code tells, shown through the installed prompts as the screens show it (for tests
// that reach no screen).
inline void tellThroughPrompts(const Notice &notice)
{
    Prompts::current().message(notice.text, Prompts::Buttons::Ok, notice.icon, notice.title);
}
