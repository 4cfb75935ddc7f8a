#pragma once
// A managed string's text, for the tests that read what managed code noted.

#include <string>

#include <mono/metadata/object.h>

namespace EnginePlatformTesting
{
// The string's UTF-8 text; "<null>" for none.
inline std::string ManagedText(MonoObject* text)
{
    if (!text)
        return "<null>";
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    std::string result = utf8;
    mono_free(utf8);
    return result;
}
} // namespace EnginePlatformTesting
