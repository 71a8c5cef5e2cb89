#pragma once

#include "names/namescontext.h"
#include "platform/prompts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Connection;
class QDate;
class QElapsedTimer;
class QWidget;
namespace ReportDoc {
struct Document;
} // namespace ReportDoc

// What the benchmarks share: silent prompts that count the messages a run gave, the names context
// read from the database, the alternated timing of product and baseline, the command line and the
// benchmark database to work on.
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
    QString openFile(const QString &, const QString &, const QString &, FileDialogState *) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, bool, FileDialogState *) override { return {}; }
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

// The change marks of a session in which the home page and the RSVP list of the party were opened:
// the home page's next-occurrence passes of today and the RSVP list's attendance totals mark, made
// by the functions the two screens make them with, so that the marks' triggers fire on every write
// after. Returns the number of the session's temporary triggers.
int markAsHomePageAndRsvpList(Connection &c, const QDate &today, qint32 partyId);

// Closes and deletes every screen open in the main window's work area and lets the closing run
// out: done outside the timing, so that an opening run measures the opening alone.
void closeOpenScreens(QWidget &mainWindow);

// The milliseconds one run of work takes.
double elapsedMs(const std::function<void()> &work);
// The milliseconds since the timer started.
double msSince(const QElapsedTimer &timer);

// The texts of the documents' pages drawn where their reports put them, into one PDF, with a bare
// QPainter loop: the baseline the report benchmarks measure their reports against.
void drawPageTexts(const std::vector<const ReportDoc::Document *> &documents, const QString &pdf);

// The median of a few figures (the upper middle one of an even count).
double median(std::vector<double> values);

// Product and baseline measured in turn, A B A B ..., so that the drift of a shared machine falls on
// both sides: each function does one run and returns its milliseconds. The result holds the median
// of each side and the median of the ratios of the pairs (product over baseline of the same round).
struct Paired
{
    double productMs = 0;
    double baselineMs = 0;
    double ratio = 0;
    int rounds = 0;
};
Paired alternate(int rounds, const std::function<double()> &product, const std::function<double()> &baseline);

// The command line of a benchmark on the benchmark database: [--scale N] [database]. Without a
// database one is made at the scale (1 unless given).
struct Arguments
{
    QString database;
    int scale = 1;
    bool valid = false;
};
Arguments arguments(const QStringList &args);
// The usage line of a benchmark on the benchmark database, on standard error; returns 2.
int usage(const QString &benchName);

// Puts the benchmark database at target: a copy of the one given, or, when none is given, one made
// with make_bench_db (beside the program) at the scale. False after saying why on standard error.
bool prepareDatabase(const QString &given, const QString &target, const QString &benchName, int scale = 1);

// The statements that the program's work runs on the session, captured with their values bound
// (an SQLite trace of the session's handle), and the same statements run bare: each prepared once,
// then stepped to its end with every column taken through the SQLite C API. Only statements that
// read are kept: transaction control, writes and the statements inside triggers are left out. A
// floor made of them is the screen's own SQL, whatever the screen's code does besides.
class CapturedStatements
{
public:
    explicit CapturedStatements(Connection &c);
    ~CapturedStatements();
    CapturedStatements(const CapturedStatements &) = delete;
    CapturedStatements &operator=(const CapturedStatements &) = delete;

    // Runs work and keeps the reads it ran (in place of those kept before).
    void capture(const std::function<void()> &work);
    // Runs the kept reads bare, in the order they ran.
    void run();
    int count() const;
    // The kept statements' texts, one a line.
    QString texts() const;

private:
    struct Private;
    Private *d;
};

} // namespace Bench
