#include "platform/clock.h"

#include <QThread>

namespace {
const SystemClock systemClock;
const Clock *installedClock = nullptr;
} // namespace

const Clock &Clock::current()
{
    return installedClock ? *installedClock : systemClock;
}

void Clock::install(const Clock *clock)
{
    installedClock = clock;
}

void SystemClock::sleep(qint64 milliseconds) const
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
