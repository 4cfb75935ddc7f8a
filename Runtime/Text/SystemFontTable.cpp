/*
 * Keeps one process-wide map of system font faces and answers lookups from it. The table is
 * created empty, and the first lookup fills it from the installed row source, or the built-in one,
 * for the stored OS version. Version and source must therefore be set before that lookup: once
 * rows are in, later changes have no effect on the table.
 */
#include "Runtime/Text/SystemFontTable.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace
{
SystemFontOSVersion g_Version;
SystemFontRowSource g_RowSource = nullptr;
SystemFontTable* g_Table = nullptr;
} // namespace

void SetSystemFontOSVersion(const SystemFontOSVersion& version)
{
    g_Version = version;
}

const SystemFontOSVersion& GetSystemFontOSVersion()
{
    return g_Version;
}

void SetSystemFontRowSource(SystemFontRowSource source)
{
    g_RowSource = source;
}

void InitSystemFontTable(SystemFontTable& table)
{
    if (!table.empty())
        return;
    std::vector<SystemFontRow> rows;
    (g_RowSource != nullptr ? g_RowSource : &GetBuiltinSystemFontRows)(g_Version, rows);
    for (const SystemFontRow& row : rows)
    {
        // A row with index -1 still creates the file's entry, but with no faces, which
        // LookupSystemFont treats like a missing file.
        std::map<int32_t, SystemFontFaceInfo>& faces = table[row.file];
        // Only the name pointers are copied, so a row source's strings must outlive the table.
        if (row.faceIndex >= 0)
            faces[row.faceIndex] = row.info;
    }
}

void CreateSystemFontTable()
{
    if (g_Table == nullptr)
        g_Table = NewObjectWithLabel<SystemFontTable>(kFreeTypeMemoryLabel);
}

void DestroySystemFontTable()
{
    DeleteObjectWithLabel(g_Table, kFreeTypeMemoryLabel);
    g_Table = nullptr;
}

SystemFontTable* GetSystemFontTable()
{
    return g_Table;
}

bool LookupSystemFont(const std::string& fileBaseName, int32_t faceIndex, std::string& familyName,
                      std::string& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount,
                      uint8_t& found)
{
    if (g_Table == nullptr)
        return false;
    InitSystemFontTable(*g_Table);
    auto file = g_Table->find(fileBaseName);
    if (file == g_Table->end() || file->second.empty())
        return false;
    // The highest index plus one: faces 0 to 4 give 5. It equals the real count only while the
    // file's indexes have no gaps.
    faceCount = file->second.rbegin()->first + 1;
    auto face = file->second.find(faceIndex);
    if (face == file->second.end())
    {
        found = 0;
        return true;
    }
    familyName = face->second.familyName;
    styleName = face->second.styleName;
    styleFlags = face->second.styleFlags;
    faceFlags = face->second.faceFlags;
    found = 1;
    return true;
}
