#pragma once
// The scripts' random-number generator: 128 bits of xorshift state shared by every script of
// the process, seeded from the calendar time when scripting starts.

#include <cstdint>

struct ScriptRandomState
{
    uint32_t x, y, z, w;
};

void ScriptRandomSetSeed(uint32_t seed);
// One xorshift step; its output.
uint32_t ScriptRandomNext();
// One draw in [0, 1], both ends included.
float ScriptRandomValue();
float ScriptRandomRange(float min, float max);
int ScriptRandomRangeInt(int min, int max);
void ScriptRandomUnitCircle(float& x, float& y);
ScriptRandomState ScriptRandomGetState();
