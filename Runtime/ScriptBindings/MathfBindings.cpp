// CorvaEngine.Mathf: the one math helper scripts call natively.
#include <cstdint>

#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// On unsigned words: inputs above 2^31 wrap the next power to 0 and answer 0; ties go up.
int Mathf_CUSTOM_ClosestPowerOfTwo(int value)
{
    const uint32_t x = (uint32_t)value;
    uint32_t p = x - 1u;
    p |= p >> 16;
    p |= p >> 8;
    p |= p >> 4;
    p |= p >> 2;
    p |= p >> 1;
    p += 1u;
    const uint32_t half = p >> 1;
    return (int)((x - half) < (p - x) ? half : p);
}

const InternalCallEntry kMathfCalls[] = {
    {"CorvaEngine.Mathf::ClosestPowerOfTwo", (const void*)&Mathf_CUSTOM_ClosestPowerOfTwo},
};
} // namespace

void AddMathfBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kMathfCalls));
}
