#pragma once
// The engine entry points the shell's tests link in place of the real ones: each call is
// recorded by name, and the frame rate answer is set by the test.

#include <string>
#include <vector>

namespace RecordingEntryPoints
{
std::vector<std::string>& Calls();
// What EngineTargetFrameRate answers.
extern int targetFrameRate;
extern int requestedOrientation;
} // namespace RecordingEntryPoints
