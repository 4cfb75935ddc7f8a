/*
 * Turns a managed string into a shader property index. Short names that convert to ASCII go
 * through a stack buffer, which avoids a heap allocation; the rest take a UTF-8 copy made by the
 * runtime.
 */
#include "Runtime/ScriptBindings/ShaderPropertyIDFromScriptingString.h"

#include <mono/metadata/object.h>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Mono/ScriptingStrings.h"

bool CopyShaderPropertyNameToLocalBuffer(MonoString* name, char (&buffer)[kShaderPropertyLocalNameBufferSize])
{
    const int count = mono_string_length(name);
    // A name of exactly the buffer's size is refused too, since the terminator needs the last
    // place.
    if (count >= kShaderPropertyLocalNameBufferSize)
        return false;
    if (!CopyUTF16ToASCII(buffer, (const unsigned short*)mono_string_chars(name), count))
        return false;
    buffer[count] = '\0';
    return true;
}

int ShaderPropertyIDFromScriptingString(MonoString* name)
{
    if (!name)
        return -1;
    ShaderPropertyName property;
    char buffer[kShaderPropertyLocalNameBufferSize];
    if (CopyShaderPropertyNameToLocalBuffer(name, buffer))
    {
        property.Init(buffer);
        return property.index;
    }
    MonoError error;
    char* utf8 = mono_string_to_utf8_checked(name, &error);
    if (!mono_error_ok(&error))
        mono_error_cleanup(&error);
    if (!utf8)
        return -1;
    property.Init(utf8);
    // The runtime allocated this copy, so it goes back through mono_free, and only after Init has
    // read it.
    mono_free(utf8);
    return property.index;
}
