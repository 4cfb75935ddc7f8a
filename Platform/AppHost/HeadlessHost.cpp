// The real backend: the run loop on the monotonic clock with a 60 Hz refresh, and the window's
// events when a window backend pumps them.
#include <signal.h>
#include <time.h>

#include <cerrno>

#include "Platform/AppHost/AppHostEventPump.h"
#include "Platform/AppHost/Application.h"

namespace
{
// Written by the signal handler, so it is limited to a type that a handler may store to; the loop
// does the real work.
volatile sig_atomic_t g_StopSignal = 0;

void OnStopSignal(int)
{
    g_StopSignal = 1;
}

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The deadline is absolute, so resuming after an unrelated signal does not lengthen the wait,
// while a stop signal ends it early. 12.5 becomes 12 s and 500,000,000 ns.
void SleepUntil(double seconds)
{
    timespec until{};
    until.tv_sec = time_t(seconds);
    until.tv_nsec = long((seconds - double(until.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR && !g_StopSignal)
    {
    }
}
} // namespace

int RunApplication(int, char**, ApplicationDelegate& delegate, AppHostEventPump* pump, bool paced)
{
    struct sigaction action{};
    // Installed before the launch, so a signal during start-up is kept until the loop's first
    // test.
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    Application application(delegate);
    SetSharedApplication(&application);
    application.Launch();
    application.Activate();

    constexpr double kRefreshPeriod = 1.0 / 60.0;
    double nextRefresh = MonotonicSeconds() + kRefreshPeriod;
    while (!g_StopSignal && !application.IsStopRequested())
    {
        application.GetRunLoop().RunTurn(MonotonicSeconds());
        if (pump != nullptr && !g_StopSignal && !application.IsStopRequested())
            pump->PumpEvents(application);
        if (g_StopSignal || application.IsStopRequested())
            break;
        if (paced)
            SleepUntil(nextRefresh);
        nextRefresh += kRefreshPeriod;
        // After a long stall the refreshes that were missed are not made up.
        const double now = MonotonicSeconds();
        // If a refresh due at 10.000 is reached at 10.100, the next would be 10.017, already past,
        // so it moves to 10.117 and one refresh runs instead of six.
        if (nextRefresh < now)
            nextRefresh = now + kRefreshPeriod;
        application.GetRunLoop().Refresh();
    }
    // A stop through RequestStop skips this, as the pump has already delivered both events for a
    // close request.
    if (g_StopSignal)
    {
        application.Resign();
        application.Terminate();
    }
    SetSharedApplication(nullptr);
    return 0;
}
