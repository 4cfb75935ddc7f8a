/*
 * Forks a child whose standard output feeds a pipe, collects that output in the parent, then waits
 * for the child's status.
 */
#include "Runtime/Core/Memory/Tests/ChildProcess.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace MemoryTests
{
std::string RunInChild(void (*body)(), int* status)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        body();
        fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    // Draining precedes waitpid: a child blocked on a full pipe would never exit.
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, (size_t)got);
    close(fds[0]);
    waitpid(pid, status, 0);
    return output;
}
} // namespace MemoryTests
