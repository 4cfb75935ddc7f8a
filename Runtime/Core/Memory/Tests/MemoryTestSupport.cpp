/*
 * Runs a function or this same binary in a forked child, collects what it prints through a pipe
 * and hands back its wait status. Both public runners share one fork routine and differ in the
 * callback and in whether errors are captured. The address-space limit acts on the calling
 * process, so a child can set it without touching its parent.
 */
#include "Runtime/Core/Memory/Tests/MemoryTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace MemoryTests
{
namespace
{
// Forks; the child runs inChild with its standard output (and error, when asked) in the pipe.
std::string RunForked(void (*inChild)(void*), void* context, bool withErrors, int* status)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    // Text still buffered here would be copied into the child and printed twice.
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        if (withErrors)
            dup2(fds[1], STDERR_FILENO);
        inChild(context);
        fflush(stdout);
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
    }
    // While the parent held a write end, the read loop below would never see the end of the pipe.
    close(fds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, (size_t)got);
    close(fds[0]);
    // Waits only after draining the pipe, since a child blocked on a full pipe would never exit.
    waitpid(pid, status, 0);
    return output;
}
} // namespace

std::string RunInChild(void (*body)(), int* status)
{
    return RunForked([](void* context) { reinterpret_cast<void (*)()>(context)(); }, reinterpret_cast<void*>(body),
                     false, status);
}

std::string RunThisBinaryAgain(const char* variable, int* status)
{
    return RunForked(
        [](void* context) {
            setenv(static_cast<const char*>(context), "1", 1);
            execl("/proc/self/exe", "/proc/self/exe", "--gtest_color=no", (char*)nullptr);
            _exit(127);
        },
        const_cast<char*>(variable), true, status);
}

bool LimitAddressSpaceToMappedPlus(rlim_t extra)
{
    long pages = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r"))
    {
        if (fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        fclose(statm);
    }
    if (pages <= 0)
        return false;
    const rlim_t limit = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + extra;
    rlimit rl{limit, limit};
    return setrlimit(RLIMIT_AS, &rl) == 0;
}
} // namespace MemoryTests
