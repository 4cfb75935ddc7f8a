#include "Platform/Fonts/FontconfigFontFolders.h"

#include <fontconfig/fontconfig.h>

std::vector<std::string> FontconfigFontFolders::GetSystemFontFolders()
{
    std::vector<std::string> folders;
    // The folder list of the current configuration includes the subfolders fontconfig found
    // while it built its cache, which only a configuration with its fonts loaded has.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return folders;
    FcStrList* list = FcConfigGetFontDirs(config);
    if (list != nullptr)
    {
        while (FcChar8* folder = FcStrListNext(list))
            folders.emplace_back(reinterpret_cast<const char*>(folder));
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return folders;
}
