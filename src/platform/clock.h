#pragma once

#include "platform/modelapi.h"

#include <QDateTime>

KELVORA_MODEL_API_BEGIN

// "Today" and "now" for the whole program. Tests install a fixed clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Lets that many milliseconds pass on this clock without using the processor and without
    // running window messages. The system clock's thread sleeps; other clocks move as they do,
    // unless they say otherwise.
    virtual void sleep(qint64 milliseconds) const { Q_UNUSED(milliseconds) }

    // The clock in use; the system clock unless a test installed another.
    static const Clock &current();
    // Installs a clock (not owned; nullptr restores the system clock).
    static void install(const Clock *clock);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void sleep(qint64 milliseconds) const override;
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime &at) { m_at = at; }
    void advanceSeconds(qint64 seconds) { m_at = m_at.addSecs(seconds); }

private:
    QDateTime m_at;
};

KELVORA_MODEL_API_END
