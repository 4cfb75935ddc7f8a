#pragma once
// The raw monotonic tick counter the frame phases and the scene unload are timed with: one tick
// is a nanosecond of CLOCK_MONOTONIC. Tests replace the source to script the ticks.

#include <cstdint>

using MonotonicTickSource = uint64_t (*)();

uint64_t GetMonotonicTicks();
// Null restores the system clock.
void SetMonotonicTickSource(MonotonicTickSource source);
double MonotonicTicksToSeconds(uint64_t ticks);
