#include "Runtime/ScriptBindings/ScriptRandom.h"

#include <cmath>

namespace
{
// The process-wide state the scripts draw from (main thread only, as every script call).
ScriptRandomState g_State = {0, 1, 1812433254u, 1900727103u};
// The float nearest to 1/8388607: 23 set bits give exactly 1.
const float kDrawScale = 1.0f / 8388607.0f;
bool g_SeedFixed = false;

float DrawFromOutput(uint32_t output)
{
    return (float)(output & 0x7FFFFFu) * kDrawScale;
}
} // namespace

void ScriptRandomSetSeed(uint32_t seed)
{
    g_State.x = seed;
    g_State.y = g_State.x * 1812433253u + 1u;
    g_State.z = g_State.y * 1812433253u + 1u;
    g_State.w = g_State.z * 1812433253u + 1u;
}

void ScriptRandomFixSeed(uint32_t seed)
{
    ScriptRandomSetSeed(seed);
    g_SeedFixed = true;
}

void ScriptRandomSeedAtStart(uint32_t calendarSeconds)
{
    if (!g_SeedFixed)
        ScriptRandomSetSeed(calendarSeconds);
}

uint32_t ScriptRandomNext()
{
    uint32_t t = g_State.x ^ (g_State.x << 11);
    t ^= t >> 8;
    g_State.x = g_State.y;
    g_State.y = g_State.z;
    g_State.z = g_State.w;
    g_State.w = g_State.w ^ (g_State.w >> 19) ^ t;
    return g_State.w;
}

float ScriptRandomValue()
{
    return DrawFromOutput(ScriptRandomNext());
}

float ScriptRandomRange(float min, float max)
{
    const float t = ScriptRandomValue();
    return t * min + (1.0f - t) * max;
}

int ScriptRandomRangeInt(int min, int max)
{
    if (min == max)
        return min;
    const uint32_t u = ScriptRandomNext();
    // The difference in unsigned 32-bit arithmetic: the int range's ends wrap as intended
    // without a signed overflow.
    if (min < max)
        return (int)((uint32_t)min + u % ((uint32_t)max - (uint32_t)min));
    return (int)((uint32_t)min - u % ((uint32_t)min - (uint32_t)max));
}

void ScriptRandomUnitCircle(float& x, float& y)
{
    const float angle = ScriptRandomRange(0.0f, 6.2831855f);
    const float radius = std::sqrt(ScriptRandomRange(0.0f, 1.0f));
    x = std::cos(angle) * radius;
    y = std::sin(angle) * radius;
}

ScriptRandomState ScriptRandomGetState()
{
    return g_State;
}
