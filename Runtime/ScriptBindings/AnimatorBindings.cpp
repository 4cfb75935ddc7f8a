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
// The CRC-32 of the name's bytes through the core's table, which exists before anything runs;
// the animation modules' own table may not be built yet. An ASCII name hashes the low byte of
// every unit (NULs included); any other name its UTF-8 text up to the first NUL.
int Animator_StringToHash(MonoString* name)
{
    if (!name)
        return 0;
    const int count = mono_string_length(name);
    const mono_unichar2* units = mono_string_chars(name);
    if (IsASCII((const unsigned short*)units, count))
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (int i = 0; i < count; ++i)
        {
            const unsigned char byte = (unsigned char)units[i];
            crc = CRC32Update(crc, &byte, 1);
        }
        return (int)(crc ^ 0xFFFFFFFFu);
    }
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
