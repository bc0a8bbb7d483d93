/*
 * Date and time come from the installed clock if there is one, otherwise from the system's local
 * time.
 */
#include "platform/sys/Clock.h"

namespace rt {
namespace {
const Clock *g_clock = nullptr;
}

QDateTime Clock::currentDateTime()
{
    return g_clock ? g_clock->now() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return currentDateTime().date();
}

void Clock::install(const Clock *clock)
{
    g_clock = clock;
}

} // namespace rt
