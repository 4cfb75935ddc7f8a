#pragma once
// The system's absolute-time ticks and their conversion to nanoseconds. Only differences of
// ticks mean anything; callers multiply the nanoseconds by 1e-9 to print seconds.

#include <cstdint>

// Ticks of the monotonic clock.
uint64_t GetAbsoluteTimeTicks();
// ticks x numerator / denominator of the system timebase, in 64 bits; the timebase is fetched
// once and kept.
uint64_t TicksToNanoseconds(uint64_t ticks);
