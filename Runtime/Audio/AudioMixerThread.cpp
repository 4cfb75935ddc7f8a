#include "Runtime/Audio/AudioMixerThread.h"

#include <pthread.h>
#include <time.h>

#include <atomic>

#include <mono/metadata/appdomain.h>

#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
// 0 no thread yet, 1 running (its clock readable), 2 ended (its last reading kept).
std::atomic<int> g_MixerState{0};
std::atomic<clockid_t> g_MixerClock{CLOCK_THREAD_CPUTIME_ID};
std::atomic<double> g_MixerEndSeconds{0.0};

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
} // namespace

void AudioMixerThreadStarted(void*)
{
    clockid_t clock;
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0)
    {
        g_MixerClock.store(clock);
        g_MixerState.store(1);
    }
    // Without a runtime (engine tests without scripts) there is nothing to attach to.
    if (mono_get_root_domain())
        AttachScriptingThreadForLife(nullptr);
}

void AudioMixerThreadEnding(void*)
{
    DetachScriptingThreadForLife();
    g_MixerEndSeconds.store(Seconds(CLOCK_THREAD_CPUTIME_ID));
    g_MixerState.store(2);
}

bool GetAudioMixerThreadCpuSeconds(double& seconds)
{
    const int state = g_MixerState.load();
    if (state == 0)
        return false;
    seconds = state == 1 ? Seconds(g_MixerClock.load()) : g_MixerEndSeconds.load();
    return true;
}
