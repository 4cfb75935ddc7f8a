#pragma once
// One run of a managed test assembly inside the engine: a scratch bundle naming the engine
// assembly, the runner, the script assemblies it needs and the test assembly, written by the bundle tool; the engine started on
// it as the player starts it without graphics (with the headless GL device too for --gl), every
// internal call registered with the test-only ones, time on a fake clock; then the runner's steps
// with a run-loop turn of the shared application and a player-loop frame between them.

#include <string>
#include <vector>

#include "Runtime/ScriptBindings/PendingInternalCalls.h"

struct ManagedTestRun
{
    std::string testAssembly;
    // Script assemblies the test assembly is compiled against (the application's, in their
    // order), loaded before it as the player loads them.
    std::vector<std::string> scriptAssemblies;
    // "Namespace.Type.Method" contains it; empty: every test.
    std::string filter;
    bool gl = false;
    std::vector<PendingInternalCall> pending;
};

// The fake clock's step per frame: the display's refresh.
constexpr double kManagedTestFrameSeconds = 1.0 / 60.0;

// Moves the fake clock on by this many seconds at once, as a long stop of the application does
// (a negative or non-finite amount is ignored: the clock never runs back).
void AdvanceManagedTestClock(double seconds);

// The process's exit status: 0 only when the runner closed with no failure.
int RunManagedTests(const ManagedTestRun& run);
