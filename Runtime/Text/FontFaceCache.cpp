/*
 * Owns FreeType faces by key and closes them when a different face replaces them or the cache is
 * emptied, which destruction also does. The FreeType library must outlive the cache, because
 * shutting the library down destroys its remaining faces.
 */
#include "Runtime/Text/FontFaceCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

FontFaceCache::~FontFaceCache()
{
    DestroyFontFaceCache(*this);
}

bool FontFaceCache::Find(const FontFaceKey& key, FT_Face& face) const
{
    auto found = m_Faces.find(key);
    if (found == m_Faces.end())
        return false;
    face = found->second;
    return true;
}

void FontFaceCache::Store(const FontFaceKey& key, FT_Face face)
{
    auto inserted = m_Faces.emplace(key, face);
    if (inserted.second)
        return;
    // Storing the same face again must not close it, or the entry would keep a freed pointer.
    if (inserted.first->second != nullptr && inserted.first->second != face)
        FT_Done_Face(inserted.first->second);
    inserted.first->second = face;
}

void DestroyFontFaceCache(FontFaceCache& cache)
{
    for (auto& entry : cache.m_Faces)
    {
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    }
    cache.m_Faces.clear();
}

int StyleBitsFromFreeTypeStyleFlags(long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_BOLD) ? 1 : 0) | ((styleFlags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
}
