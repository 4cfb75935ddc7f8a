#pragma once
// The registration check's stand-ins for the pending material, light and renderer calls: test
// entries, like the host's own test calls, that the check does not count as registrations.

#include <string>
#include <vector>

std::vector<std::string> PendingRenderingCallNames();
