/*
 * Collects the font files of the system's folders and supplies the fallback family names. Both
 * lists live on the heap and are created by whichever accessor needs them first, so calls work
 * without CreateOSFontLookupLists. The public accessors return references into them, which end
 * with DestroyOSFontLookupLists.
 */
#include "Runtime/Text/OSFontLookup.h"

#include <set>

#include "Platform/Fonts/SystemFontFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace
{
std::vector<std::string>* g_Folders = nullptr;
std::vector<std::string>* g_FallbackNames = nullptr;

std::vector<std::string>& Folders()
{
    if (g_Folders == nullptr)
        g_Folders = NewObjectWithLabel<std::vector<std::string>>(kFreeTypeMemoryLabel);
    return *g_Folders;
}

std::vector<std::string>& FallbackNames()
{
    if (g_FallbackNames == nullptr)
        g_FallbackNames = NewObjectWithLabel<std::vector<std::string>>(kFreeTypeMemoryLabel);
    return *g_FallbackNames;
}

bool IsFontFileExtension(std::string extension)
{
    // Folds ASCII letters only, in the function's own copy.
    for (char& c : extension)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}
} // namespace

void ScanSystemFontDirectory(std::vector<std::string>& paths)
{
    paths.clear();
    std::vector<std::string>& folders = Folders();
    // Stored in the shared list, which is what GetSystemFontFolders reports afterwards.
    folders = GetSystemFontFolderSource().GetSystemFontFolders();
    for (const std::string& folder : folders)
    {
        // The set yields a folder's entries sorted and without duplicates, while the folders
        // themselves keep the source's order.
        std::set<std::string> entries;
        // A folder that cannot be read is skipped and the others are still scanned.
        if (!GetFolderContents(folder, entries))
            continue;
        for (const std::string& path : entries)
        {
            if (IsFontFileExtension(GetPathNameExtension(path)))
                paths.push_back(path);
        }
    }
}

const std::vector<std::string>& GetFallbackFontNames()
{
    std::vector<std::string>& names = FallbackNames();
    // The list is created empty and filled on the first request.
    if (names.empty())
    {
        names = {"Arial",    "Arial Unicode MS", "Microsoft Sans Serif",      "Microsoft YaHei",
                 "Gulim",    "MS Gothic",        "Hiragino Kaku Gothic ProN", "Heiti TC",
                 "AppleGothic", ".LastResort",   "LastResort"};
    }
    return names;
}

const std::vector<std::string>& GetSystemFontFolders()
{
    return Folders();
}

void CreateOSFontLookupLists()
{
    Folders();
    FallbackNames();
}

void DestroyOSFontLookupLists()
{
    DeleteObjectWithLabel(g_Folders, kFreeTypeMemoryLabel);
    // With the pointer reset, the next access creates a new list instead of using the deleted one.
    g_Folders = nullptr;
    DeleteObjectWithLabel(g_FallbackNames, kFreeTypeMemoryLabel);
    g_FallbackNames = nullptr;
}
