#pragma once
// The scripts' random-number generator: 128 bits of xorshift state shared by every script of
// the process, seeded from the calendar time when scripting starts, unless the run fixed its seed.

#include <cstdint>

struct ScriptRandomState
{
    uint32_t x, y, z, w;
};

void ScriptRandomSetSeed(uint32_t seed);
// Seeds the generator and keeps the seed when scripting starts: a run on a fixed clock draws the
// same numbers every time, so that it repeats.
void ScriptRandomFixSeed(uint32_t seed);
// Scripting's start: the calendar time given is the seed, unless the run fixed one.
void ScriptRandomSeedAtStart(uint32_t calendarSeconds);
// One xorshift step; its output.
uint32_t ScriptRandomNext();
// One draw in [0, 1], both ends included.
float ScriptRandomValue();
float ScriptRandomRange(float min, float max);
int ScriptRandomRangeInt(int min, int max);
void ScriptRandomUnitCircle(float& x, float& y);
ScriptRandomState ScriptRandomGetState();
