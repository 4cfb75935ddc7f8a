#pragma once
// The memory tests that must see a process end (an abort, a fatal report, a heap set up under
// limits of its own) run that part in a forked child.
#include <string>

namespace MemoryTests
{
// Runs body in a child process with its standard output in a pipe; returns what it printed
// and stores its wait status.
std::string RunInChild(void (*body)(), int* status);
} // namespace MemoryTests
