#include "platform/clock.h"

#include "platform/servicehook.h"

#include <QThread>

namespace {
const SystemClock systemClock;
constinit ServiceHook<const Clock> clockHook(systemClock);
} // namespace

const Clock &Clock::current()
{
    return clockHook.current();
}

void Clock::install(const Clock *clock)
{
    clockHook.install(clock);
}

void SystemClock::sleep(qint64 milliseconds) const
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
