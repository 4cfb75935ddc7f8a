#pragma once
// Runs a shell command the way the tests that start the project's programs as children do: its
// standard output and errors together, and how it ended.

#include <string>
#include <vector>

struct CommandRun
{
    // The exit status; 128 + the signal when a signal ended it; -1 when it could not be started.
    int status = -1;
    std::string out;
};

// The command's output and errors together ("2>&1" is added). Every path in it is the caller's.
CommandRun RunCommand(const std::string& command);

// The commands side by side, at most `atOnce` of them running at a time (for children that spend
// much of their time waiting, such as runs paced by a frame clock); their runs in the order given.
std::vector<CommandRun> RunCommands(const std::vector<std::string>& commands, int atOnce);
