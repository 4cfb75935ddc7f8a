#pragma once
// Where the system keeps its font files. The font lookup scans each folder one level deep, so a
// source lists every folder that holds font files itself, subfolders included.

#include <string>
#include <vector>

class SystemFontFolderSource
{
public:
    virtual ~SystemFontFolderSource() {}
    // Folders in the order they are scanned; an empty list means the system has no font folders.
    virtual std::vector<std::string> GetSystemFontFolders() = 0;
};

// The installed source, or the system's own (fontconfig) when none is installed.
SystemFontFolderSource& GetSystemFontFolderSource();
// Tests install a fake; null goes back to the system's own. The caller keeps the source alive.
void SetSystemFontFolderSource(SystemFontFolderSource* source);
