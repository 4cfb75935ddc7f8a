/*
 * Bounds the memory a test case may use, in one of two ways fixed at compile time. With
 * AddressSanitizer, Run executes the case in this process while allocator hooks add to and
 * subtract from shared atomic counters, then compares the recorded peak with the cap. Otherwise
 * Run forks a child, lowers its data limit, and gets the case's text back through a pipe. Both
 * paths go through RunCase, and an empty result means success.
 */
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CORVA_BOUNDED_WATCH_PEAK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVA_BOUNDED_WATCH_PEAK 1
#endif
#endif

#ifdef CORVA_BOUNDED_WATCH_PEAK
// The sanitizer runtime's allocator interface (g++ ships the runtime without its header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

namespace BoundedMemory
{
namespace
{
std::string RunCase(const std::function<std::string()>& hostileCase)
{
    try
    {
        return hostileCase();
    }
    catch (const std::bad_alloc&)
    {
        return "an allocation failed: the reader allocated past the memory cap";
    }
}

#ifdef CORVA_BOUNDED_WATCH_PEAK
std::atomic<bool> g_Watching{false};
// Signed because frees of older blocks are subtracted too: releasing 100 such bytes first leaves
// -100 here.
std::atomic<long long> g_Held{0};
std::atomic<long long> g_Peak{0};

void OnMalloc(const volatile void*, size_t size)
{
    if (!g_Watching.load(std::memory_order_relaxed))
        return;
    // fetch_add returns the total before the addition, so the size is added again to get this
    // thread's new total.
    const long long held = g_Held.fetch_add((long long)size, std::memory_order_relaxed) + (long long)size;
    long long peak = g_Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one: with held 700 and peak 500, a rival's 800 stops it.
    while (held > peak && !g_Peak.compare_exchange_weak(peak, held, std::memory_order_relaxed))
    {
    }
}

void OnFree(const volatile void* block)
{
    if (!g_Watching.load(std::memory_order_relaxed) || !block)
        return;
    // Blocks made before the watch began count as none held; the total may go below zero.
    g_Held.fetch_sub((long long)__sanitizer_get_allocated_size(block), std::memory_order_relaxed);
}

bool InstallHooks()
{
    return __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
}
#else
// The data size the process holds now, from the kernel's own count (VmData: what RLIMIT_DATA limits).
long long DataBytesNow()
{
    // Gives bytes, or -1 when the file cannot be opened or has no VmData line; 2048 kB becomes
    // 2097152.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long long kilobytes = -1;
    while (std::fgets(line, sizeof(line), status))
        if (std::sscanf(line, "VmData: %lld kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}
#endif
} // namespace

bool WatchesPeak()
{
#ifdef CORVA_BOUNDED_WATCH_PEAK
    return true;
#else
    return false;
#endif
}

std::string Run(size_t capBytes, const std::function<std::string()>& hostileCase)
{
#ifdef CORVA_BOUNDED_WATCH_PEAK
    // The static makes installation happen once per process; the hooks then stay in place, and
    // g_Watching decides whether they count.
    static const bool installed = InstallHooks();
    if (!installed)
        return "the allocator's hooks could not be installed";
    g_Held = 0;
    g_Peak = 0;
    g_Watching = true;
    std::string result = RunCase(hostileCase);
    g_Watching = false;
    // The case's own complaint wins over the peak. With a cap of 1000, a peak of 1000 passes and
    // 1001 is reported.
    if (result.empty() && (unsigned long long)g_Peak.load() > capBytes)
        result = "the reader held " + std::to_string(g_Peak.load()) + " bytes at once, more than the cap of " +
                 std::to_string(capBytes);
    return result;
#else
    const long long now = DataBytesNow();
    if (now < 0)
        return "the process's data size cannot be read";
    int channel[2];
    if (pipe(channel) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return std::string("no child: ") + std::strerror(errno);
    if (child == 0)
    {
        close(channel[0]);
        // The limit covers what the process already holds: 3000000 bytes now and a cap of 1000000
        // give 4000000. It is set in the child, so the parent stays unrestricted.
        const rlim_t limit = (rlim_t)now + (rlim_t)capBytes;
        rlimit cap{limit, limit};
        std::string result = setrlimit(RLIMIT_DATA, &cap) == 0 ? RunCase(hostileCase)
                                                               : std::string("the data size cannot be capped");
        size_t written = 0;
        // One write may take less than the whole text, so the loop continues from what was
        // accepted.
        while (written < result.size())
        {
            const ssize_t count = write(channel[1], result.data() + written, result.size() - written);
            if (count <= 0)
                break;
            written += (size_t)count;
        }
        close(channel[1]);
        // Past the test framework's own exit handlers: the child only reports.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or read would never report end of file.
    close(channel[1]);
    std::string result;
    char buffer[512];
    // Reading to the end comes before waitpid, since a child with more text than the pipe holds
    // blocks until someone reads it.
    for (ssize_t count; (count = read(channel[0], buffer, sizeof(buffer))) != 0;)
    {
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        result.append(buffer, (size_t)count);
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // Text that arrived before the child's death is kept and joined to the reason with "; ".
    if (WIFSIGNALED(status))
        return result + (result.empty() ? "" : "; ") + "the case died of signal " + std::to_string(WTERMSIG(status)) +
               " under the memory cap of " + std::to_string(capBytes) + " bytes";
    // The engine's allocation operators end the process with 3 when memory runs out.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return result + (result.empty() ? "" : "; ") + "an allocation failed under the memory cap of " +
               std::to_string(capBytes) + " bytes (the case's child exited with 3)";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result + (result.empty() ? "" : "; ") + "the case's child exited with " +
               std::to_string(WEXITSTATUS(status));
    return result;
#endif
}
} // namespace BoundedMemory
