#pragma once
// Polls until the condition holds or the time is up; true when it held. The thread tests wait on
// other threads this way, so that a lost wake-up fails the test instead of hanging it.

#include <chrono>
#include <thread>

namespace ThreadTesting
{
template <class Condition>
bool WaitUntil(Condition condition, double seconds = 5.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace ThreadTesting
