/*
 * Prepares a benchmark's database, times work on it and supplies baselines to hold the product
 * against. The parsed command line decides whether a database is copied or made; the change marks,
 * the names context and the captured statements then work through a Connection the caller passes
 * in. Product and baseline reach the timing as functions returning milliseconds, so a bare page
 * drawing or a replay of captured SQL can take the baseline side. Captured statements are prepared
 * on the connection's own SQLite handle, so capture() comes before run() and the connection must
 * outlive them.
 */
#include "benchsupport.h"

#include "events/model/attendancechanges.h"
#include "home/model/reminders.h"
#include "platform/connection.h"
#include "reportdoc/pagemodel.h"
#include "reportdoc/textmetrics.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace Bench {

int markAsHomePageAndRsvpList(Connection &c, const QDate &today, qint32 partyId)
{
    Reminders::addNextBirthdays(c, today);
    Reminders::addNextAnniversaries(c, today);
    // The RSVP list's key: the screen, the party, the category shown.
    AttendanceChanges::markComputed(c, QStringLiteral("1|%1|All").arg(partyId));
    // sqlite_temp_master lists the temporary objects of this connection alone; triggers that
    // existed before the call are counted too.
    return c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger'")).toInt();
}

void closeOpenScreens(QWidget &mainWindow)
{
    if (auto *area = mainWindow.findChild<QMdiArea *>()) {
        // The loop walks a list returned by value, so deleting a window does not disturb it.
        // close() alone may only hide a subwindow, hence the delete.
        for (QMdiSubWindow *sub : area->subWindowList()) {
            sub->close();
            delete sub;
        }
    }
    QCoreApplication::processEvents();
}

Prompts::Answer QuietPrompts::message(const QString &text, Buttons, Icon icon, const QString &)
{
    // With m_countInformation false an information message is neither counted nor printed.
    // Answer::Ok goes back whatever buttons were offered.
    if (m_countInformation || icon != Icon::Information) {
        ++failures;
        QTextStream(stderr) << "message: " << text << '\n';
    }
    return Answer::Ok;
}

qint32 DatabaseContext::FamilyAndFriendsPartyID()
{
    // The flag's true is stored as -1, so a test for 1 would miss the party. Nothing is cached:
    // this and the settings below are queried on each call.
    return m_c.scalar(QStringLiteral("SELECT p.PartyID FROM Parties p JOIN EventTypes t ON t.EventTypeID = p.EventTypeID "
                                     "WHERE t.IsFamilyAndFriends = -1"))
        .toInt();
}

qint32 DatabaseContext::GroupLabelConfig()
{
    return m_c.scalar(QStringLiteral("SELECT LabelConfig FROM DBInfo")).toInt();
}

QString DatabaseContext::GroupSeparator()
{
    return m_c.scalar(QStringLiteral("SELECT Separator FROM DBInfo")).toString();
}

QString DatabaseContext::GroupShowChildNameAs()
{
    return m_c.scalar(QStringLiteral("SELECT ShowChildNamesAs FROM DBInfo")).toString();
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return msSince(timer);
}

double msSince(const QElapsedTimer &timer)
{
    // Nanoseconds keep the fraction of short runs: 2,500,000 ns gives 2.5 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

void drawPageTexts(const std::vector<const ReportDoc::Document *> &documents, const QString &pdf)
{
    QPdfWriter writer(pdf);
    // At 1440 dots an inch one painter unit is one twip, so item rectangles are used unscaled.
    // Page sizes are divided by 20 to get points: 12240 twips make 612.
    writer.setResolution(1440);
    QPainter painter;
    // The font is set when it changes, as the renderer sets it.
    std::optional<ReportDoc::FontSpec> font;
    for (const ReportDoc::Document *document : documents) {
        for (const ReportDoc::Page &page : document->pages) {
            // The layout has to be set before its page starts, ahead of begin() for the first page
            // and of newPage() for later ones.
            writer.setPageLayout(QPageLayout(QPageSize(page.size / 20.0, QPageSize::Point), QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0)));
            if (!painter.isActive()) {
                painter.begin(&writer);
                font.reset();
            } else {
                writer.newPage();
            }
            for (const ReportDoc::Item &item : page.items) {
                if (const auto *text = std::get_if<ReportDoc::TextItem>(&item)) {
                    if (font != text->font) {
                        painter.setFont(ReportDoc::twipsFont(text->font));
                        font = text->font;
                    }
                    // drawText takes the baseline of the text, not its top, so the font's ascent
                    // is added to the rectangle's top.
                    painter.drawText(QPointF(text->rect.left(), text->rect.top() + ReportDoc::twipsMetrics(text->font).ascent()),
                                     text->text);
                }
            }
        }
    }
    if (painter.isActive())
        painter.end();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 4, 1, 3, 2 the sorted index 4 / 2 = 2 gives 3.
    return values[values.size() / 2];
}

Paired alternate(int rounds, const std::function<double()> &product, const std::function<double()> &baseline)
{
    std::vector<double> products, baselines, ratios;
    for (int round = 0; round < rounds; ++round) {
        const double a = product();
        const double b = baseline();
        products.push_back(a);
        baselines.push_back(b);
        // Ratios are formed per round, so their median can differ from the ratio of the medians:
        // products 10, 30, 20 over baselines 10, 10, 5 give 1, 3, 4 and so 3, while the medians
        // give 20 / 10 = 2. A baseline of 0 enters as ratio 0 instead of dividing.
        ratios.push_back(b > 0 ? a / b : 0);
    }
    return {median(products), median(baselines), median(ratios), rounds};
}

Arguments arguments(const QStringList &args)
{
    Arguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--scale")) {
            bool number = false;
            // The increment consumes the value, so the loop does not take it for a database path.
            // When --scale comes last, number stays false and the result is invalid.
            parsed.scale = ++i < args.size() ? args.at(i).toInt(&number) : 0;
            if (!number || parsed.scale < 1)
                return parsed;
        } else if (parsed.database.isEmpty() && !args.at(i).startsWith(QLatin1String("--"))) {
            parsed.database = args.at(i);
        } else {
            // An unknown option or a second database path ends here, with valid still false.
            return parsed;
        }
    }
    parsed.valid = true;
    return parsed;
}

int usage(const QString &benchName)
{
    QTextStream(stderr) << "usage: " << benchName << " [--scale N] [benchmark database]\n"
                        << "  without a database one is made with make_bench_db at scale N (1 unless given)\n";
    return 2;
}

bool prepareDatabase(const QString &given, const QString &target, const QString &benchName, int scale)
{
    QTextStream err(stderr);
    if (!given.isEmpty()) {
        if (QFile::copy(given, target)) {
            // QFile::copy carries the source's permissions over, so a copy of a read-only database
            // needs the owner's write bit added before a benchmark can write to it.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            return true;
        }
        err << benchName << ": cannot copy " << given << '\n';
        return false;
    }
    const QString maker = QCoreApplication::applicationDirPath() + QStringLiteral("/make_bench_db");
    QTextStream(stdout) << "making the benchmark database at scale " << scale << " with " << maker << "...\n";
    // execute() waits for the program and returns its exit code, or a negative number if it could
    // not start or crashed. make_bench_db refuses a target that exists and a scale above 100,
    // which both end as a failure here.
    if (QProcess::execute(maker, {QStringLiteral("--scale"), QString::number(scale), target}) == 0)
        return true;
    err << benchName << ": make_bench_db failed\n";
    return false;
}

struct CapturedStatements::Private
{
    sqlite3 *handle = nullptr;
    QStringList seen;
    std::vector<sqlite3_stmt *> statements;
    QStringList texts;

    void finalizeAll()
    {
        for (sqlite3_stmt *statement : statements)
            sqlite3_finalize(statement);
        statements.clear();
        texts.clear();
    }
};

CapturedStatements::CapturedStatements(Connection &c) : d(new Private)
{
    d->handle = c.nativeHandle();
}

CapturedStatements::~CapturedStatements()
{
    d->finalizeAll();
    delete d;
}

void CapturedStatements::capture(const std::function<void()> &work)
{
    // Statements kept from an earlier capture are finalized first, so run() never mixes two
    // captures.
    d->finalizeAll();
    d->seen.clear();
    const auto onStatement = [](unsigned, void *context, void *statement, void *text) -> int {
        // A statement inside a trigger comes as a comment ("-- TRIGGER ..."): it is its statement's work.
        if (qstrncmp(static_cast<const char *>(text), "--", 2) == 0)
            return 0;
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        // SQLite reports BEGIN and COMMIT as read-only too; having no result columns is what drops
        // them.
        if (!sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) == 0)
            return 0; // writes and transaction control
        // The expanded text has the bound values written in as literals, so the replay needs no
        // binding. SQLite allocates it, and sqlite3_free must release it.
        if (char *sql = sqlite3_expanded_sql(stmt)) {
            static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    };
    sqlite3_trace_v2(d->handle, SQLITE_TRACE_STMT, onStatement, &d->seen);
    work();
    // Tracing ends before anything is replayed, so the bare runs carry no callback cost and add
    // nothing to seen.
    sqlite3_trace_v2(d->handle, 0, nullptr, nullptr);
    for (const QString &sql : std::as_const(d->seen)) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        // A statement that ran three times is prepared and kept three times, so the replay repeats
        // the work as often. Text that no longer prepares, for instance because its table is gone,
        // is skipped, and count() is then below the number traced.
        if (sqlite3_prepare_v3(d->handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK
            && statement) {
            d->statements.push_back(statement);
            d->texts << sql;
        }
    }
}

void CapturedStatements::run()
{
    qint64 taken = 0;
    for (sqlite3_stmt *statement : d->statements) {
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_TEXT)
                    taken += (sqlite3_column_text(statement, i) != nullptr) + sqlite3_column_bytes(statement, i);
                else
                    taken += sqlite3_column_int64(statement, i);
            }
        }
        // The reset puts the statement back at its start, so run() can be called repeatedly on one
        // capture, and ends its hold on the database.
        sqlite3_reset(statement);
    }
    static std::atomic<qint64> taken_sink;
    taken_sink.store(taken, std::memory_order_relaxed); // the values are taken, not optimised away
}

int CapturedStatements::count() const
{
    return int(d->statements.size());
}

QString CapturedStatements::texts() const
{
    return d->texts.join(QLatin1Char('\n'));
}

} // namespace Bench
