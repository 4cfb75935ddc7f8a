#pragma once
// Whether the device's system version reaches the versions the shell's branches depend on;
// computed once by ShellInit and never changed afterwards.

#include <string>

struct OSVersionFlags
{
    bool atLeast4_2 = false;
    bool atLeast4_3 = false;
    bool atLeast5_0 = false;
    bool atLeast6_0 = false;
    bool atLeast7_0 = false;
    bool atLeast8_0 = false;
};

// Compares dotted numbers part by part as numbers (so 4.10 is above 4.2); a missing part counts
// as 0. Answers -1, 0 or 1.
int CompareDottedVersions(const std::string& a, const std::string& b);
// Each flag is set when the version does not compare below the flag's version.
OSVersionFlags ComputeOSVersionFlags(const std::string& systemVersion);

const OSVersionFlags& GetOSVersionFlags();
// ShellInit's step; only before anything reads the flags.
void SetOSVersionFlags(const OSVersionFlags& flags);
