#pragma once
// A frame benchmark's look at what allocates managed memory: with CORVA_BENCH_TRACE_ALLOCATIONS=1 in
// its environment, the runtime reports every allocation to a profiler of ours (which has to be made
// before the runtime starts, and slows every allocation, so it is off in measured runs), and while
// the trace is on, each allocation made on the thread that turned it on is counted by its class and
// the managed methods it was made in; when it is turned off, each such place is printed to stderr
// with its count and bytes.

// Before the engine starts: true when the environment asks for the trace and the runtime took the
// profiler.
bool InstallManagedAllocationTrace();
// From the thread whose allocations are wanted: printing on or off (nothing is printed unless the
// trace was installed).
void TraceManagedAllocations(bool on);
