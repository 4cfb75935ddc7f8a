#pragma once
// A fixed folder list for tests, counting how often it was asked.

#include <string>
#include <utility>
#include <vector>

#include "Platform/Fonts/SystemFontFolders.h"

class FakeSystemFontFolders : public SystemFontFolderSource
{
public:
    FakeSystemFontFolders() {}
    explicit FakeSystemFontFolders(std::vector<std::string> folders) : folders(std::move(folders)) {}

    std::vector<std::string> GetSystemFontFolders() override
    {
        ++requests;
        return folders;
    }

    std::vector<std::string> folders;
    int requests = 0;
};
