// Doubles the runner's self-test relies on: one for a call its own assembly declares and nothing
// registers, which is installed, and one under the name of a call the engine registers, which must
// stay out so that the real call answers.
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
int Twice(int value)
{
    return 2 * value;
}

int ClaimedFrameCount()
{
    return -12345;
}

const InternalCallEntry kSelfTestDoubles[] = {
    {"CorvaTests.SelfTest.Doubled::Twice", (const void*)&Twice},
    {"CorvaEngine.Time::get_frameCount", (const void*)&ClaimedFrameCount},
};

struct AddSelfTestDoubles
{
    AddSelfTestDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kSelfTestDoubles)); }
} g_AddSelfTestDoubles;
} // namespace
