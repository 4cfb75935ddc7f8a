/*
 * Hands out one index per keyword name from a map built on first use, entering the built-in names
 * first so that their indices match their places in the array.
 */
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"

#include <map>
#include <string>

ShaderKeywordSet g_ShaderKeywords;

namespace
{
typedef std::map<std::string, int> KeywordIndices;
KeywordIndices* s_Keywords = nullptr;

// The render loops rely on these indices: the light types are 0-4 and switch as a group.
const char* const kBuiltinKeywords[] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
    "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",
    "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON",
};
} // namespace

namespace ShaderKeywordMap
{
int Create(const char* name)
{
    if (!s_Keywords)
    {
        s_Keywords = new KeywordIndices;
        for (const char* keyword : kBuiltinKeywords)
            s_Keywords->emplace(keyword, (int)s_Keywords->size());
    }
    KeywordIndices::const_iterator found = s_Keywords->find(name);
    if (found != s_Keywords->end())
        return found->second;
    // Tested after the lookup, so known names are still found in a full map; the 64th name gets
    // 63, the next new one 64.
    if ((int)s_Keywords->size() >= kMaxKeywords)
        return kMaxKeywords;
    const int index = (int)s_Keywords->size();
    s_Keywords->emplace(name, index);
    return index;
}

// Names beyond the built-in ones may get other indices afterwards, so indices stored earlier go
// stale.
void Destroy()
{
    delete s_Keywords;
    s_Keywords = nullptr;
}
} // namespace ShaderKeywordMap
