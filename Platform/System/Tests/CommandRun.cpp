/*
 * Runs shell commands through a pipe and collects their output and status, one at a time or spread
 * over a few threads that share a counter.
 */
#include "Platform/System/Tests/CommandRun.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <sys/wait.h>

CommandRun RunCommand(const std::string& command)
{
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t got = 0;
    // Reading to the end before pclose keeps a child with much output from blocking on a full
    // pipe.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.status = 128 + WTERMSIG(status);
    return run;
}

std::vector<CommandRun> RunCommands(const std::vector<std::string>& commands, int atOnce)
{
    std::vector<CommandRun> runs(commands.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each worker takes a distinct index, so no two write the same slot and the results need
        // no lock.
        for (size_t i = next++; i < commands.size(); i = next++)
            runs[i] = RunCommand(commands[i]);
    };
    std::vector<std::thread> workers;
    // Five commands with atOnce 3 get three workers; 0 or less counts as 1.
    const size_t count = std::min(commands.size(), size_t(std::max(atOnce, 1)));
    for (size_t k = 0; k < count; ++k)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
    return runs;
}
