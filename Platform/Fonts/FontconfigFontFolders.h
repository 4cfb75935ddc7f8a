#pragma once
// The system's font folders as fontconfig knows them: every configured font folder and every
// folder below one, so that a one-level scan of each finds all of the system's font files.

#include "Platform/Fonts/SystemFontFolders.h"

class FontconfigFontFolders : public SystemFontFolderSource
{
public:
    // Empty when fontconfig cannot load its configuration.
    std::vector<std::string> GetSystemFontFolders() override;
};
