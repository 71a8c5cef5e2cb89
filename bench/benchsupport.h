#pragma once

#include "names/namescontext.h"
#include "platform/prompts.h"

#include <QString>

#include <functional>

class Connection;

// What the benchmarks share: silent prompts that count the messages a run gave, the names context
// read from the database, the median of timed runs and the benchmark database to work on.
namespace Bench {

// Answers every question with its default and counts the messages; each one is also written to
// standard error. Information messages (a summary at the end of a run) do not count unless asked.
class QuietPrompts final : public Prompts
{
public:
    explicit QuietPrompts(bool countInformation = true) : m_countInformation(countInformation) {}
    int failures = 0;

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, bool) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &, const QString &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }

private:
    bool m_countInformation;
};

// The family-and-friends party and the household name settings, as the database holds them.
class DatabaseContext final : public NamesContext
{
public:
    explicit DatabaseContext(Connection &c) : m_c(c) {}
    qint32 FamilyAndFriendsPartyID() override;
    qint32 GroupLabelConfig() override;
    QString GroupSeparator() override;
    QString GroupShowChildNameAs() override;

private:
    Connection &m_c;
};

// The median time of a few runs, in milliseconds.
double medianMs(int runs, const std::function<void()> &work);

// Puts the benchmark database at target: a copy of the one given, or, when none is given, one made
// with make_bench_db (beside the program). False after saying why on standard error.
bool prepareDatabase(const QString &given, const QString &target, const QString &benchName);

} // namespace Bench
