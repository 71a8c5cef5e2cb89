// bench_family_screen [--scale N] [benchmark database]: the family-and-friends screen as the user
// gets it. The main window's navigation opens it (created, loaded, shown, laid out and painted
// offscreen), then its category is switched and the list painted again. Each is compared with the
// screen's own statements: the reads it runs, captured once through a trace of the session and run
// bare, round after round in turn with the screen. Without a database one
// is made with make_bench_db (beside this program) at the scale in a temporary folder. The database
// given is not changed: the benchmark works on a copy.
#include "app/frmmdi.h"
#include "benchsupport.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/memorytuning.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "programscreens.h"
#include "widgets/notices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

constexpr int familyRounds = 7;

// Counts the paint events of the household list (any one, as the screen is opened anew each
// round), so that a run shows it was painted.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()
            && watched->parent()->objectName() == QLatin1String("lstPGuests"))
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The household list of the open screen.
QAbstractItemView *familyList(frmMDI &window)
{
    ChildScreen *screen = window.activeScreen();
    return screen ? screen->findChild<QAbstractItemView *>(QStringLiteral("lstPGuests")) : nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MemoryTuning::keepFreedMemoryForReuse(); // as the program's start makes them
    QApplication app(argc, argv);
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_family_screen"));
    QTemporaryDir work;
    if (!work.isValid()) {
        err << "bench_family_screen: no temporary folder\n";
        return 1;
    }
    const QString database = work.filePath(QString::fromLatin1(CDBConnection::databaseFileName));
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_family_screen"), args.scale))
        return 1;
    Settings::useStoreFile(work.filePath(QStringLiteral("settings.ini")));
    Bench::QuietPrompts prompts;
    Prompts::install(&prompts);
    const FixedClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    Clock::install(&clock);
    registerProgramScreens();

    int status = 0;
    try {
        frmMDI window;
        window.setAppDataPath(work.path());
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();

        CDBConnection db;
        Connection &c = db.DBConnection();
        const QString category = c.scalar(QStringLiteral("SELECT Category FROM GroupIDs GROUP BY Category "
                                                         "ORDER BY count(*) DESC LIMIT 1")).toString();
        const int households = c.scalar(QStringLiteral("SELECT count(*) FROM GroupIDs")).toInt();
        const int inCategory = c.scalar(QStringLiteral("SELECT count(*) FROM GroupIDs WHERE Category = ?"), {category}).toInt();

        PaintCounter painted;
        app.installEventFilter(&painted);
        int listed = 0;
        const auto open = [&] {
            const double ms = Bench::elapsedMs([&] {
                window.ClickSlider(QStringLiteral("btnFamilyandFriends"));
                QCoreApplication::processEvents();
            });
            QAbstractItemView *list = familyList(window);
            if (!list)
                throw DbError(DbError::Kind::General, QStringLiteral("the navigation did not open the family screen"));
            listed = list->model()->rowCount();
            return ms;
        };
        const auto choose = [&](const QString &text) {
            auto *picker = window.activeScreen()->findChild<QComboBox *>(QStringLiteral("cboShowCtgry"));
            const int index = picker->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            picker->setCurrentIndex(index);
            emit picker->activated(index);
            QCoreApplication::processEvents();
        };

        Bench::CapturedStatements openingSql(c);   // the statements of an opening
        Bench::CapturedStatements switchingSql(c); // those of a switch to the category and back
        // One round of the product: opening, then a switch to the category and back to "All".
        std::vector<double> openings, switches, bareOpenings, bareSwitches;
        const auto product = [&] {
            Bench::closeOpenScreens(window);
            const int paintsBefore = painted.paints;
            const double openMs = open();
            if (painted.paints == paintsBefore)
                throw DbError(DbError::Kind::General, QStringLiteral("the household list was not painted on opening"));
            const int paintsOpened = painted.paints;
            const double switchMs = Bench::elapsedMs([&] {
                choose(category);
                choose(QStringLiteral("All"));
            }) / 2;
            if (painted.paints == paintsOpened)
                throw DbError(DbError::Kind::General, QStringLiteral("the household list was not painted after a switch"));
            openings.push_back(openMs);
            switches.push_back(switchMs);
            return openMs + switchMs;
        };
        const auto baseline = [&] {
            const double openMs = Bench::elapsedMs([&] { openingSql.run(); });
            const double switchMs = Bench::elapsedMs([&] { switchingSql.run(); }) / 2;
            bareOpenings.push_back(openMs);
            bareSwitches.push_back(switchMs);
            return openMs + switchMs;
        };
        // The first opening fills the caches; the next one and its switches give the statements.
        product();
        Bench::closeOpenScreens(window);
        openingSql.capture([&] { open(); });
        switchingSql.capture([&] {
            choose(category);
            choose(QStringLiteral("All"));
        });
        if (qEnvironmentVariableIsSet("BENCH_SHOW_SQL"))
            err << openingSql.texts() << "\n--\n" << switchingSql.texts() << '\n';
        if (openingSql.count() == 0 || switchingSql.count() == 0)
            throw DbError(DbError::Kind::General, QStringLiteral("no statement of the screen was captured"));
        baseline();
        openings.clear();
        switches.clear();
        bareOpenings.clear();
        bareSwitches.clear();
        const Bench::Paired both = Bench::alternate(familyRounds, product, baseline);
        const double openMs = Bench::median(openings);
        const double switchMs = Bench::median(switches);
        const double bareOpenMs = Bench::median(bareOpenings);
        const double bareSwitchMs = Bench::median(bareSwitches);

        out << "households: " << households << ", listed on opening: " << listed << ", in \"" << category
            << "\": " << inCategory << '\n';
        out << QStringLiteral("opening through the navigation, shown and painted: %1 ms (its statements run bare: %2 ms)\n")
                   .arg(openMs, 0, 'f', 1).arg(bareOpenMs, 0, 'f', 1);
        out << QStringLiteral("switching the category, list painted: %1 ms (its statements: %2 ms)\n")
                   .arg(switchMs, 0, 'f', 1).arg(bareSwitchMs, 0, 'f', 1);
        out << "statements of an opening: " << openingSql.count() << ", of a switch there and back: " << switchingSql.count() << '\n';
        out << "medians of " << both.rounds << " rounds, screen and its statements in turn; goal: under 80 ms each at 20,000 households, "
               "ratio at most 1.3 at scale 10\n";
        Bench::closeOpenScreens(window);
        if (prompts.failures > 0) {
            err << "bench_family_screen: the screen reported " << prompts.failures << " messages\n";
            status = 1;
        } else {
            out << QStringLiteral("ratio %1\n").arg(both.ratio, 0, 'f', 2);
        }
    } catch (const DbError &error) {
        err << "bench_family_screen: " << error.message() << '\n';
        status = 1;
    }
    Clock::install(nullptr);
    Prompts::install(nullptr);
    Settings::useStoreFile(QString());
    return status;
}
