/*
 * Converts text between the engine's UTF-8 or UTF-16 buffers and managed strings. The creating
 * functions share one fallback: a null input, a negative length or a null result from the runtime
 * ends as the current domain's empty string. The way back tries a stack copy first and turns to
 * the runtime's checked conversion for long or non-ASCII text.
 */
#include "Runtime/Mono/ScriptingStrings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
MonoString* EmptyString()
{
    return mono_string_empty(mono_domain_get());
}
} // namespace

MonoString* CreateScriptingString(const char* utf8)
{
    MonoString* string = utf8 ? mono_string_new_wrapper(utf8) : nullptr;
    return string ? string : EmptyString();
}

MonoString* CreateScriptingStringFromUTF16(const unsigned short* utf16)
{
    MonoString* string = utf16 ? mono_string_from_utf16((mono_unichar2*)utf16) : nullptr;
    return string ? string : EmptyString();
}

MonoString* ScriptingStringNewLen(const char* text, int byteLength)
{
    // The length counts bytes, not characters, and 0 is accepted. The sign is tested before the
    // cast, since -1 would become 4294967295.
    MonoString* string = text && byteLength >= 0 ? mono_string_new_len(mono_domain_get(), text, (unsigned)byteLength)
                                                 : nullptr;
    return string ? string : EmptyString();
}

bool IsASCII(const unsigned short* units, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

// Writes no terminator and stops at the first unit of 128 or above, so after false the destination
// holds only the part before it.
bool CopyUTF16ToASCII(char* destination, const unsigned short* units, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
        destination[i] = (char)units[i];
    }
    return true;
}

std::string ScriptingStringToStd(MonoString* string)
{
    if (!string)
        return std::string();
    const int count = mono_string_length(string);
    if (count == 0)
        return std::string();
    const unsigned short* units = (const unsigned short*)mono_string_chars(string);
    if (count <= kScriptingStringLocalBufferSize)
    {
        char buffer[kScriptingStringLocalBufferSize];
        // One non-ASCII unit abandons the buffer, and the whole string is then converted below.
        if (CopyUTF16ToASCII(buffer, units, count))
            return std::string(buffer, (size_t)count);
    }
    MonoError error;
    char* utf8 = mono_string_to_utf8_checked(string, &error);
    if (!mono_error_ok(&error) || !utf8)
    {
        mono_error_cleanup(&error);
        ErrorString("A managed string could not be converted to UTF-8 (it holds an unpaired surrogate); it reads as "
                    "empty");
        return std::string();
    }
    std::string result(utf8);
    // The runtime allocated this text, so it goes back through mono_free once copied.
    mono_free(utf8);
    return result;
}

int ScriptingStringLength(MonoString* string)
{
    return string ? mono_string_length(string) : 0;
}

void ConvertSeparatorsToForwardSlashes(std::string& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}
