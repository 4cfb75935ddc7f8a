/*
 * Scans the system's font files, describes each face and keeps one face for each pair of family
 * name and style bits. The map is a single heap object that a build replaces, so a pointer from
 * GetOSFontFaceIndex must not be kept across a rebuild or a destroy. Until a build has run there
 * is no map to search.
 */
#include "Runtime/Text/OSFontFaceIndex.h"

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/OSFontLookup.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
OSFontFaceIndex* g_Index = nullptr;
}

bool GetOSFontFaceInfo(const std::string& path, std::string& familyName, std::string& styleName, int32_t& styleFlags,
                       int32_t& faceFlags, int faceIndex, int32_t& faceCount)
{
    const std::string baseName = DeletePathNameExtension(GetLastPathNameComponent(path));
    uint8_t found = 0;
    // A file the table lists is never opened here: the table's answer is final, even when it has
    // no such face.
    if (LookupSystemFont(baseName, faceIndex, familyName, styleName, styleFlags, faceFlags, faceCount, found))
        return found != 0;

    FT_Face face = nullptr;
    if (OpenFreeTypeFace(path.c_str(), faceIndex, &face) != 0 || face == nullptr)
        return false;
    // Set before the name is checked, so that an unnamed first face does not hide the file's later
    // faces.
    faceCount = (int32_t)face->num_faces;
    const bool named = face->family_name != nullptr;
    if (named)
    {
        // The names belong to the face, so they are copied before FT_Done_Face releases it.
        familyName = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        styleFlags = (int32_t)face->style_flags;
        faceFlags = (int32_t)face->face_flags;
    }
    FT_Done_Face(face);
    return named;
}

bool IsCanonicalStyleName(int styleBits, const std::string& styleName)
{
    // The names fonts give their plain faces besides the four usual ones: DejaVu calls its
    // regular face "Book" and its italic "Oblique", and lighter faces of a family sort first.
    switch (styleBits)
    {
    case 0:
        return styleName == "Regular" || styleName == "Book" || styleName == "Normal" || styleName == "Roman";
    case 1:
        return styleName == "Bold";
    case 2:
        return styleName == "Italic" || styleName == "Oblique";
    case 3:
        return styleName == "Bold Italic" || styleName == "Bold Oblique";
    default:
        return false;
    }
}

void BuildOSFontFaceIndex()
{
    DestroyOSFontFaceIndex();
    g_Index = NewObjectWithLabel<OSFontFaceIndex>(kFreeTypeMemoryLabel);

    std::vector<std::string> paths;
    ScanSystemFontDirectory(paths);
    for (const std::string& path : paths)
    {
        // One is enough to ask for face 0; that call raises the count, so a collection of 3 runs j
        // through 0, 1 and 2. A file that cannot be opened leaves it at 1 and ends the loop.
        int32_t faceCount = 1;
        for (int j = 0; j < faceCount; ++j)
        {
            std::string familyName, styleName;
            int32_t styleFlags = 0, faceFlags = 0;
            if (!GetOSFontFaceInfo(path, familyName, styleName, styleFlags, faceFlags, j, faceCount))
                continue;
            // Faces with only fixed-size bitmaps stay out of the index.
            if (!(faceFlags & FT_FACE_FLAG_SCALABLE))
                continue;
            FontFaceKey key(familyName, StyleBitsFromFreeTypeStyleFlags(styleFlags));
            // emplace keeps an entry that is already there, so the first face of a key stays
            // unless the test below replaces it.
            auto inserted = g_Index->emplace(key, OSFontFaceRef{path, j});
            if (inserted.second)
                continue;
            OSFontFaceRef& existing = inserted.first->second;
            if (existing.path == path && existing.faceIndex == j)
                continue;
            // A "Light" face also has style bits 0 and may come first; "Regular" then takes its
            // place. Between two canonical faces the later one stays.
            if (IsCanonicalStyleName(key.style, styleName))
                existing = OSFontFaceRef{path, j};
        }
    }
}

const OSFontFaceIndex* GetOSFontFaceIndex()
{
    return g_Index;
}

void DestroyOSFontFaceIndex()
{
    DeleteObjectWithLabel(g_Index, kFreeTypeMemoryLabel);
    g_Index = nullptr;
}
