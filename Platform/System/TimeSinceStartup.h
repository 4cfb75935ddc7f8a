#pragma once
// The engine's real-time clock: seconds since its first reading, from the monotonic counter.

// The first call records the start and answers 0.
double GetTimeSinceStartup();

// Tests drive time by hand: while a source is set, GetTimeSinceStartup answers what it returns.
// Null restores the monotonic clock.
using TimeSinceStartupSource = double (*)();
void SetTimeSinceStartupSource(TimeSinceStartupSource source);
