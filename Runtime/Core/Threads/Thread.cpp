/*
 * Runs an entry function on a POSIX thread and keeps the state its owner needs to stop, join and
 * reprioritise it. Run stores the arguments and creates the thread, which goes through ThreadEntry
 * for its name and per-thread memory before the caller's function starts. Two flags track the life
 * cycle: m_Running is cleared by the thread itself when it finishes, while m_HasThread stays set
 * until WaitForExit has dealt with the handle. A finished thread must therefore still be joined
 * before the next Run. The static functions cover the main-thread identity and sleeping.
 */
#include "Runtime/Core/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/ThreadMemory.h"

namespace
{
// pthread_t has no portable value meaning "none", so a separate flag tells whether an ID was
// recorded.
bool g_MainThreadRecorded = false;
pthread_t g_MainThreadID;

// Linux keeps at most 15 characters of a thread name (16 with the terminator).
constexpr size_t kMaxSystemThreadName = 15;

// Names the calling thread, so it must run on the new thread. Linux rejects a longer name outright
// instead of shortening it, hence the cut here.
void SetSystemThreadName(const char* name)
{
    if (!name || !*name)
        return;
    char shortName[kMaxSystemThreadName + 1];
    strncpy(shortName, name, kMaxSystemThreadName);
    // strncpy writes no terminator when the name fills all 15 characters.
    shortName[kMaxSystemThreadName] = '\0';
    pthread_setname_np(pthread_self(), shortName);
}
} // namespace

Thread::Thread() = default;

Thread::~Thread() = default;

void* Thread::ThreadEntry(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    SetSystemThreadName(thread->m_Name);
    ThreadMemoryInitialize();
    void* result = thread->m_EntryFunction(thread->m_UserData);
    // The per-thread memory goes before running is cleared, so an owner that sees the thread
    // stopped also knows its temp memory is gone. Nothing of the Thread is touched afterwards.
    ThreadMemoryCleanup();
    thread->m_Running.store(false, std::memory_order_seq_cst);
    return result;
}

void Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    // True for a finished thread too, until WaitForExit is called.
    if (m_HasThread)
    {
        // Starting over a thread nobody joined would lose its handle for good.
        ErrorString(FormatString("Thread '%s' is started again before it was joined", m_Name ? m_Name : ""));
        return;
    }

    // The state is set before pthread_create, which makes it visible to the new thread. Setting
    // m_Running afterwards could overwrite the false stored by a thread that finished quickly.
    m_QuitSignaled.store(false, std::memory_order_relaxed);
    m_UserData = userData;
    m_EntryFunction = entry;
    m_Running.store(true, std::memory_order_release);

    m_DefaultPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    // Null means default attributes, which is also the fallback when the requested stack size is
    // refused.
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0 && pthread_attr_init(&attributes) == 0)
    {
        const int result = pthread_attr_setstacksize(&attributes, stackSize);
        if (result == 0)
            usedAttributes = &attributes;
        else
        {
            ErrorString(FormatString("Thread '%s': stack size %zu refused (error %d), using the default",
                                     m_Name ? m_Name : "", stackSize, result));
            pthread_attr_destroy(&attributes);
        }
    }

    // Set before the thread exists: its entry function may already ask for a join.
    m_HasThread = true;
    const int created = pthread_create(&m_Thread, usedAttributes, ThreadEntry, this);
    if (usedAttributes)
        pthread_attr_destroy(usedAttributes);
    if (created != 0)
    {
        ErrorString(FormatString("Failed to create thread '%s' (error %d)", m_Name ? m_Name : "", created));
        m_HasThread = false;
        m_Running.store(false, std::memory_order_release);
        return;
    }

    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_DefaultPriority = parameters.sched_priority;

    // A priority kept from an earlier run is applied again here. Normal needs no call, since it
    // stands for the priority the thread started with.
    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
}

// Quit is signalled only to a running thread, but the join happens even if the thread has ended,
// because its system resources are held until then.
int Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();

    if (m_HasThread)
    {
        const bool self = pthread_equal(m_Thread, pthread_self()) != 0;
        if (self)
            ErrorString(FormatString("***Thread '%s' tried to join itself!***", m_Name ? m_Name : ""));
        const int result = pthread_join(m_Thread, nullptr);
        if (result != 0)
            ErrorString(FormatString("Error joining threads: %d", result));
        // Cleared whatever the join returned, so a second call has nothing left to join.
        m_HasThread = false;
    }

    m_Running.store(false, std::memory_order_release);
    return 0;
}

// Below normal lies halfway between the minimum and the default: with minimum 1 and default 50 it
// is 1 + 49 / 2 = 25, as integer division drops the half.
int Thread::PriorityForPolicy(int priority, int minimum, int maximum, int defaultPriority)
{
    switch (priority)
    {
    case kHighestPriority:
        return maximum;
    case kNormalPriority:
        return defaultPriority;
    case kBelowNormalPriority:
        return minimum + (defaultPriority - minimum) / 2;
    default:
        return minimum;
    }
}

// Needs a valid m_Thread, so both callers make sure that a thread was created. The policy is left
// as it is and only the priority within it changes.
void Thread::ApplyPriority(int priority)
{
    int policy = SCHED_OTHER;
    sched_param parameters;
    memset(&parameters, 0, sizeof(parameters));
    if (pthread_getschedparam(m_Thread, &policy, &parameters) != 0)
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");

    const int target = PriorityForPolicy(priority, sched_get_priority_min(policy), sched_get_priority_max(policy),
                                         m_DefaultPriority);
    // Under Linux's SCHED_OTHER the minimum and maximum are both 0, so the target equals the
    // current priority and no system call is made.
    if (target != parameters.sched_priority)
    {
        parameters.sched_priority = target;
        if (pthread_setschedparam(m_Thread, policy, &parameters) != 0)
            ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
    }
}

void Thread::SetPriority(int priority)
{
    if (!IsRunning() || priority == m_Priority)
        return;
    // Stored in the object as well as applied, so that the next Run can use it again.
    m_Priority = priority;
    if (m_HasThread)
        ApplyPriority(priority);
}

Thread::ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

void Thread::SetMainThreadID(ThreadID id)
{
    g_MainThreadID = id;
    g_MainThreadRecorded = true;
}

Thread::ThreadID Thread::GetMainThreadID()
{
    // Before an ID is recorded the caller gets its own, which agrees with
    // CurrentThreadIsMainThread answering true.
    return g_MainThreadRecorded ? g_MainThreadID : pthread_self();
}

bool Thread::CurrentThreadIsMainThread()
{
    return !g_MainThreadRecorded || pthread_equal(pthread_self(), g_MainThreadID) != 0;
}

timespec Thread::SleepDuration(double seconds)
{
    timespec request{};
    // Written as a negation so that NaN, which fails every comparison, also gives a zero request.
    if (!(seconds > 0.0))
        return request;
    // About 68 years; keeps the whole seconds inside time_t.
    const double kLongestSleep = 2147483647.0;
    if (seconds > kLongestSleep)
        seconds = kLongestSleep;
    // Whole seconds in double precision: rounding to single precision first can land above the
    // value and leave a negative nanosecond count, which nanosleep refuses.
    const double whole = std::floor(seconds);
    // The cast drops anything below a microsecond: 1.25 leaves 0.25, which becomes 250000
    // microseconds and then 250000000 nanoseconds.
    long nanoseconds = (long)(int)((seconds - whole) * 1000000.0) * 1000L;
    if (nanoseconds < 0)
        nanoseconds = 0;
    // nanosleep fails with EINVAL for a nanosecond count outside 0 to 999999999.
    if (nanoseconds > 999999999L)
        nanoseconds = 999999999L;
    request.tv_sec = (time_t)whole;
    request.tv_nsec = nanoseconds;
    return request;
}

void Thread::Sleep(double seconds)
{
    // nanosleep writes the unslept time back into request, so a retry continues with the remainder
    // instead of starting over. A duration under one microsecond arrives here as zero and returns
    // at once.
    timespec request = SleepDuration(seconds);
    if (request.tv_sec == 0 && request.tv_nsec == 0)
        return;
    // A signal cuts a sleep short; finish the remaining time.
    while (nanosleep(&request, &request) == -1 && errno == EINTR)
    {
    }
}
