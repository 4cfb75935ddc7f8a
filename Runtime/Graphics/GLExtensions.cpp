#include "Runtime/Graphics/GLExtensions.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace
{
// The context's extension string: it stays valid as long as the context, which lives as long as the
// process once the device has made it.
const char* g_ExtensionText = nullptr;
} // namespace

bool FindExtensionWord(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || name[0] == '\0' || strchr(name, ' ') != nullptr)
        return false;
    const size_t length = strlen(name);
    for (const char* at = strstr(extensions, name); at != nullptr; at = strstr(at + 1, name))
    {
        const bool startsWord = at == extensions || at[-1] == ' ';
        // Only the end of the text (0x00) or a space (0x20) survives masking with 0xDF.
        const bool endsWord = (static_cast<unsigned char>(at[length]) & 0xDF) == 0;
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool IsGLExtensionSupported(const char* name)
{
    if (g_ExtensionText == nullptr)
    {
        g_ExtensionText = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (g_ExtensionText == nullptr)
            return false;
    }
    return FindExtensionWord(g_ExtensionText, name);
}
