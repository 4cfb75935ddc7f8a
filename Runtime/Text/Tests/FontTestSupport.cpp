/*
 * Copies font files into scratch folders and restarts the FreeType module with a face opener that
 * counts every attempt and can refuse it by file name. The opener is a plain function, so its
 * counts and refusals sit in statics shared by the whole process. The fixture's constructor
 * empties both, so two fixtures alive at once would disturb each other.
 */
#include "Runtime/Text/Tests/FontTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace
{
FT_Error CountingOpener(FT_Library library, const char* path, long faceIndex, FT_Face* face)
{
    // Counted before the refusal check, so a refused open counts too; faces 0 and 1 of one file
    // are separate entries.
    ++FreeTypeModuleFixture::Opens()[{path, faceIndex}];
    for (const std::string& refused : FreeTypeModuleFixture::RefusedFileNames())
    {
        // Only the last path component is compared, so "Arial.ttf" is refused in every folder and
        // for every face index.
        if (GetLastPathNameComponent(path) == refused)
            return FT_Err_Cannot_Open_Resource;
    }
    return FT_New_Face(library, path, faceIndex, face);
}
} // namespace

std::string DejaVuSansPath()
{
    return CORVA_DEJAVU_SANS;
}

std::string DejaVuSansBoldPath()
{
    return CORVA_DEJAVU_SANS_BOLD;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    unsigned char buffer[65536];
    size_t read;
    // A file of 150000 bytes arrives as 65536, 65536 and 18928.
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    std::fclose(file);
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    // An empty file is written too; fwrite must not see an empty vector's null data.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string MakeFixtureFolder(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    // With the variable unset or empty, "search" gives /tmp/fonts/search.
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/fonts/" + name;
    DeleteFileOrDirectory(folder);
    CreateDirectoryRecursive(folder);
    return folder;
}

void CopyFile(const std::string& from, const std::string& to)
{
    WriteBytes(to, ReadBytes(from));
}

std::map<std::pair<std::string, long>, int>& FreeTypeModuleFixture::Opens()
{
    static std::map<std::pair<std::string, long>, int> opens;
    return opens;
}

int FreeTypeModuleFixture::OpenCount()
{
    int total = 0;
    for (const auto& entry : Opens())
        total += entry.second;
    return total;
}

std::vector<std::string>& FreeTypeModuleFixture::RefusedFileNames()
{
    static std::vector<std::string> names;
    return names;
}

FreeTypeModuleFixture::FreeTypeModuleFixture(std::vector<std::string> fixtureFolders) : folders(std::move(fixtureFolders))
{
    Opens().clear();
    RefusedFileNames().clear();
    // The folders and the opener are set between stop and start, so that the module starts with
    // them in place.
    CleanupFreeType();
    SetSystemFontFolderSource(&folders);
    SetFreeTypeFaceOpener(&CountingOpener);
    InitFreeType();
}

FreeTypeModuleFixture::~FreeTypeModuleFixture()
{
    // The module stops first, and the pointer to the folders member is withdrawn before that
    // member is destroyed.
    CleanupFreeType();
    SetFreeTypeFaceOpener(nullptr);
    SetSystemFontFolderSource(nullptr);
    RefusedFileNames().clear();
}
