// CorvaEngine.Random: the scripts' generator.
#include <ctime>

#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptRandom.h"

namespace
{
void Random_set_seed(int seed)
{
    // The cast wraps modulo 2^32, so negative seeds work and stay distinct: -1 becomes 4294967295.
    ScriptRandomSetSeed((uint32_t)seed);
}

float Random_get_value()
{
    return ScriptRandomValue();
}

float Random_Range(float min, float max)
{
    // The draw weights min, not max: a draw of 0.25 between 0 and 10 gives 7.5.
    return ScriptRandomRange(min, max);
}

int Random_RandomRangeInt(int min, int max)
{
    // max is left out: (3, 6) gives 3 to 5, and the reversed (6, 3) gives 6 down to 4. Equal ends
    // return at once without using a draw.
    return ScriptRandomRangeInt(min, max);
}

void Random_GetRandomUnitCircle(float* output)
{
    float x, y;
    // Drawn before the null check, so a call without an output still advances the shared generator
    // by two steps.
    ScriptRandomUnitCircle(x, y);
    if (output)
    {
        output[0] = x;
        output[1] = y;
    }
}

const InternalCallEntry kRandomCalls[] = {
    {"CorvaEngine.Random::set_seed", (const void*)&Random_set_seed},
    {"CorvaEngine.Random::get_value", (const void*)&Random_get_value},
    {"CorvaEngine.Random::Range", (const void*)&Random_Range},
    {"CorvaEngine.Random::RandomRangeInt", (const void*)&Random_RandomRangeInt},
    {"CorvaEngine.Random::GetRandomUnitCircle", (const void*)&Random_GetRandomUnitCircle},
};
} // namespace

void AddRandomBindings()
{
    // Seeded before any script runs, from the calendar time in whole seconds, unless the run
    // fixed its seed.
    ScriptRandomSeedAtStart((uint32_t)time(nullptr));
    AddInternalCallTable(MakeInternalCallTable(kRandomCalls));
}
