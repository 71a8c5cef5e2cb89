#pragma once

#include "app/submain.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class Connection;

namespace AppTest {

// A clock that moves on by a fixed step at every reading and remembers what it returned.
class SteppingClock final : public Clock
{
public:
    SteppingClock(QDateTime start, qint64 stepMs) : m_next(std::move(start)), m_stepMs(stepMs) {}
    QDateTime now() const override
    {
        const QDateTime reading = m_next;
        m_next = m_next.addMSecs(m_stepMs);
        readings.append(reading);
        if (readings.size() == 1 && onFirstReading)
            onFirstReading();
        return reading;
    }
    // A sleep leaves the clock as it is: the readings alone move it.
    void sleep(qint64 milliseconds) const override { sleeps.append(milliseconds); }
    mutable QList<QDateTime> readings;
    mutable QList<qint64> sleeps;
    // Called at the first reading (in start-up: the start of the splash wait).
    std::function<void()> onFirstReading;

private:
    mutable QDateTime m_next;
    qint64 m_stepMs;
};

// A main window that records what start-up did with it.
class RecordingMainWindow final : public MainWindowHost
{
public:
    void load() override;
    void show() override { shown = true; }

    bool loaded = false;
    bool shown = false;
    bool busyCursorAtLoad = false;
    bool splashVisibleAtLoad = false;
};

// Records requests to end the program while it lives.
class EndRecorder
{
public:
    EndRecorder();
    ~EndRecorder();
    QList<int> exitCodes;
};

// Every table's rows (with their keys) and the schema, as one hash.
QByteArray databaseDigest(const QString &path);
// The file's bytes, as one hash.
QByteArray fileDigest(const QString &path);
// Adds households with their people and birthdays, then deletes every seventh household, so the
// file has free pages and gaps in its keys.
void addHouseholds(Connection &connection, int count);
// The helper program of these tests.
QString helperProgram();

} // namespace AppTest
