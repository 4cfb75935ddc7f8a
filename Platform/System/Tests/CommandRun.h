#pragma once
// Runs a shell command the way the tests that start the project's programs as children do: its
// standard output and errors together, and how it ended.

#include <string>

struct CommandRun
{
    // The exit status; 128 + the signal when a signal ended it; -1 when it could not be started.
    int status = -1;
    std::string out;
};

// The command's output and errors together ("2>&1" is added). Every path in it is the caller's.
CommandRun RunCommand(const std::string& command);
