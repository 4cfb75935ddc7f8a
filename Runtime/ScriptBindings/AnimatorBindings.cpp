// CorvaEngine.Animator: the name hash scripts use for states and parameters.
#include <mono/metadata/object.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Hash/CRC32.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// The CRC-32 of the name's UTF-8 bytes (up to a NUL), through the core's table, which exists
// before anything runs; the animation modules' own table may not be built yet.
int Animator_StringToHash(MonoString* name)
{
    if (!name)
        return 0;
    const std::string utf8 = ScriptingStringToStd(name);
    const size_t length = std::strlen(utf8.c_str());
    return (int)(CRC32Update(0xFFFFFFFFu, utf8.data(), length) ^ 0xFFFFFFFFu);
}

const InternalCallEntry kAnimatorCalls[] = {
    {"CorvaEngine.Animator::StringToHash", (const void*)&Animator_StringToHash},
};
} // namespace

void AddAnimatorBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kAnimatorCalls));
}
