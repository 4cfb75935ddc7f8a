/*
 * Finds an open FreeType face that can draw a given character. FindFontFaceByNameAndStyle walks
 * the family names, FindFontFaceWithChar checks that the face has the character, and FindFontFace
 * supplies the face from the caches or opens an OS font file. Faces opened on the way are stored
 * in the caller's cache, so later searches meet them there first. LoadFontFromMemory fills the
 * same kind of cache from an embedded file, whose faces are thus found ahead of the OS ones.
 */
#include "Runtime/Text/FontFaceSearch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Text/FontFaceOwner.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/OSFontFaceIndex.h"
#include "Runtime/Text/OSFontLookup.h"

namespace
{
BuiltinFontLookup g_BuiltinFontLookup = nullptr;

// Glyph index 0 is FreeType's missing glyph, so it counts as not having the character. A null face
// answers false, which lets callers pass on a search result untested.
bool HasCharacter(FT_Face face, int code)
{
    return face != nullptr && FT_Get_Char_Index(face, (FT_ULong)code) != 0;
}

// Removes the first occurrence of the word, answering whether there was one.
bool RemoveFirst(std::string& name, const char* word)
{
    const size_t at = name.find(word);
    if (at == std::string::npos)
        return false;
    name.erase(at, std::char_traits<char>::length(word));
    return true;
}
} // namespace

void SetBuiltinFontLookup(BuiltinFontLookup lookup)
{
    g_BuiltinFontLookup = lookup;
}

FontFaceOwner* GetBuiltinFont()
{
    return g_BuiltinFontLookup != nullptr ? g_BuiltinFontLookup() : nullptr;
}

FT_Face FindFontFace(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbackFonts)
{
    FT_Face face = nullptr;
    // A hit can carry a null face, because failed opens are stored too; the search then ends here
    // with null.
    if (cache.Find(key, face))
        return face;
    // Only what a fallback font has opened already; its own fallbacks are not followed.
    for (size_t i = 0, count = fallbackFonts.GetFallbackFontCount(); i < count; ++i)
    {
        const FontFaceCache* fallback = fallbackFonts.GetLoadedFallbackFaceCache(i);
        if (fallback != nullptr && fallback->Find(key, face))
            return face;
    }
    // The index is built by the first search that gets past the caches, and later searches reuse
    // it.
    if (GetOSFontFaceIndex() == nullptr)
        BuildOSFontFaceIndex();
    const OSFontFaceIndex& index = *GetOSFontFaceIndex();
    auto found = index.find(key);
    if (found == index.end() || found->second.path.empty())
        return nullptr;
    if (OpenFreeTypeFace(found->second.path.c_str(), found->second.faceIndex, &face) != 0)
        face = nullptr;
    // Stored even when null, so that a file that does not open is not tried again for this key.
    cache.Store(key, face);
    return face;
}

FT_Face FindFontFaceWithChar(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbackFonts,
                             int code)
{
    FT_Face face = FindFontFace(cache, key, fallbackFonts);
    if (HasCharacter(face, code))
        return face;
    if (key.style == 0)
        return nullptr;
    // Drops straight to style 0: a bold italic key (3) does not try bold (1) or italic (2) alone.
    face = FindFontFace(cache, FontFaceKey(key.name, 0), fallbackFonts);
    return HasCharacter(face, code) ? face : nullptr;
}

FT_Face FindFontFaceByNameAndStyle(FontFaceCache& cache, const std::vector<std::string>& names,
                                   const FallbackFontList& fallbackFonts, int style, int code)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = FindFontFaceWithChar(cache, FontFaceKey(name, style), fallbackFonts, code))
            return face;
        // Styles written into the name become style bits: "Foo Bold Italic" with style 0 is
        // searched again as "Foo" with style 3.
        FontFaceKey derived(name, style);
        if (RemoveFirst(derived.name, " Bold"))
            derived.style |= 1;
        if (RemoveFirst(derived.name, " Italic"))
            derived.style |= 2;
        if (FT_Face face = FindFontFaceWithChar(cache, derived, fallbackFonts, code))
            return face;
    }
    for (const std::string& name : GetFallbackFontNames())
    {
        if (FT_Face face = FindFontFaceWithChar(cache, FontFaceKey(name, style), fallbackFonts, code))
            return face;
    }
    return nullptr;
}

void LoadFontFromMemory(FontFaceOwner& font)
{
    const unsigned char* data = font.GetFontData();
    const size_t size = font.GetFontDataSize();
    if (size == 0)
        return;
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Memory_Face(library, data, (FT_Long)size, 0, &face) != 0)
    {
        ErrorString("Failed to load font from memory");
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    std::vector<std::string>& names = font.GetFontNames();
    // Comparing with the front keeps a repeated load from adding the family again.
    if (names.empty() || names.front() != family)
        names.insert(names.begin(), family);

    const int style = StyleBitsFromFreeTypeStyleFlags(face->style_flags);
    FontFaceCache& cache = font.GetFontFaceCache();
    cache.Store(FontFaceKey(family, style), face);
    // An embedded bold or italic file also answers for the regular style, drawn as it is.
    if (style != 0)
    {
        FT_Face regular = nullptr;
        // When this second open fails nothing is logged, and the embedded file answers for its own
        // style alone.
        if (FT_New_Memory_Face(library, data, (FT_Long)size, 0, &regular) == 0)
            cache.Store(FontFaceKey(family, 0), regular);
    }
}
