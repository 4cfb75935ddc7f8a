/*
 * Hands out one process-wide font folder source: the installed pointer if set, otherwise a
 * fontconfig one built when first needed.
 */
#include "Platform/Fonts/FontconfigFontFolders.h"
#include "Platform/Fonts/SystemFontFolders.h"

namespace
{
SystemFontFolderSource* g_Installed = nullptr;
}

SystemFontFolderSource& GetSystemFontFolderSource()
{
    if (g_Installed != nullptr)
        return *g_Installed;
    static FontconfigFontFolders system;
    return system;
}

void SetSystemFontFolderSource(SystemFontFolderSource* source)
{
    g_Installed = source;
}
