#include "benchsupport.h"

#include "events/attendancechanges.h"
#include "home/reminders.h"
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

#include <algorithm>
#include <optional>
#include <vector>

namespace Bench {

int markAsHomePageAndRsvpList(Connection &c, const QDate &today, qint32 partyId)
{
    Reminders::addNextBirthdays(c, today);
    Reminders::addNextAnniversaries(c, today);
    // The RSVP list's key: the screen, the party, the category shown.
    AttendanceChanges::markComputed(c, QStringLiteral("1|%1|All").arg(partyId));
    return c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger'")).toInt();
}

void closeOpenScreens(QWidget &mainWindow)
{
    if (auto *area = mainWindow.findChild<QMdiArea *>()) {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            sub->close();
            delete sub;
        }
    }
    QCoreApplication::processEvents();
}

Prompts::Answer QuietPrompts::message(const QString &text, Buttons, Icon icon, const QString &)
{
    if (m_countInformation || icon != Icon::Information) {
        ++failures;
        QTextStream(stderr) << "message: " << text << '\n';
    }
    return Answer::Ok;
}

qint32 DatabaseContext::FamilyAndFriendsPartyID()
{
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
    return double(timer.nsecsElapsed()) / 1e6;
}

void drawPageTexts(const std::vector<const ReportDoc::Document *> &documents, const QString &pdf)
{
    QPdfWriter writer(pdf);
    writer.setResolution(1440);
    QPainter painter;
    // The font is set when it changes, as the renderer sets it.
    std::optional<ReportDoc::FontSpec> font;
    for (const ReportDoc::Document *document : documents) {
        for (const ReportDoc::Page &page : document->pages) {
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
            parsed.scale = ++i < args.size() ? args.at(i).toInt(&number) : 0;
            if (!number || parsed.scale < 1)
                return parsed;
        } else if (parsed.database.isEmpty() && !args.at(i).startsWith(QLatin1String("--"))) {
            parsed.database = args.at(i);
        } else {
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
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            return true;
        }
        err << benchName << ": cannot copy " << given << '\n';
        return false;
    }
    const QString maker = QCoreApplication::applicationDirPath() + QStringLiteral("/make_bench_db");
    QTextStream(stdout) << "making the benchmark database at scale " << scale << " with " << maker << "...\n";
    if (QProcess::execute(maker, {QStringLiteral("--scale"), QString::number(scale), target}) == 0)
        return true;
    err << benchName << ": make_bench_db failed\n";
    return false;
}

} // namespace Bench
