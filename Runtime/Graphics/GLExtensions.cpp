#include "Runtime/Graphics/GLExtensions.h"

#include <GLES2/gl2.h>

#include <cstring>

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
    // Asked of the current context each time: a kept pointer would outlive the context that owns
    // the text once the shell rebuilds or replaces its contexts.
    return FindExtensionWord(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}
