#pragma once
// What several memory tests share: parts that must see a process end (an abort, a fatal report,
// a heap set up under limits of its own) run in a forked child, some under an address-space
// limit, and the layout the new/delete marks can take in this build.
#include <sys/resource.h>

#include <string>

namespace MemoryTests
{
// A thread sanitizer build leaves no room for the flat table of new/delete marks: every run
// there keeps the directory layout.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kFlatMarksPossible = false;
#else
inline constexpr bool kFlatMarksPossible = true;
#endif

// Runs body in a child process with its standard output in a pipe; returns what it printed
// and stores its wait status.
std::string RunInChild(void (*body)(), int* status);
// Runs this test binary again in a child, with the environment variable set to "1" and its
// standard output and error in a pipe; returns what it printed and stores its wait status.
std::string RunThisBinaryAgain(const char* variable, int* status);
// Lowers the process's address-space limit to what it has mapped now plus extra bytes; false
// when the mapped size cannot be read or the limit cannot be set.
bool LimitAddressSpaceToMappedPlus(rlim_t extra);
} // namespace MemoryTests
