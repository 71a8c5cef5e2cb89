#include "benchsupport.h"

#include "platform/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace Bench {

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

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool prepareDatabase(const QString &given, const QString &target, const QString &benchName)
{
    QTextStream err(stderr);
    if (!given.isEmpty()) {
        if (QFile::copy(given, target))
            return true;
        err << benchName << ": cannot copy " << given << '\n';
        return false;
    }
    const QString maker = QCoreApplication::applicationDirPath() + QStringLiteral("/make_bench_db");
    QTextStream(stdout) << "making the benchmark database with " << maker << "...\n";
    if (QProcess::execute(maker, {target}) == 0)
        return true;
    err << benchName << ": make_bench_db failed\n";
    return false;
}

} // namespace Bench
