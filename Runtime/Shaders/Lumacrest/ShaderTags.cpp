/*
 * Interns tag texts in a map from text to number, made on first use. Text to ID is a map search;
 * ID to text walks the entries.
 */
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"

#include <map>
#include <string>

namespace Lumacrest
{
namespace
{
typedef std::map<std::string, int> TagTable;
TagTable* s_Tags = nullptr;
} // namespace

int GetShaderTagID(const char* text)
{
    if (!s_Tags)
        s_Tags = new TagTable;
    // emplace ignores this number when the text is already present, so with two entries a new text
    // gets 2.
    const int next = (int)s_Tags->size();
    return s_Tags->emplace(text, next).first->second;
}

const char* GetShaderTagName(int id)
{
    if (s_Tags)
        for (const TagTable::value_type& entry : *s_Tags)
            if (entry.second == id)
                return entry.first.c_str();
    return "<unknown tag>";
}

namespace
{
int s_TagTableGeneration = 0;
}

void ClearShaderTags()
{
    delete s_Tags;
    s_Tags = nullptr;
    ++s_TagTableGeneration;
}

int GetShaderTagTableGeneration()
{
    return s_TagTableGeneration;
}
} // namespace Lumacrest
