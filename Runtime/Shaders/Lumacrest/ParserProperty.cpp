/*
 * Appends property records to a shader: the constructor sorts the attributes into flags and kept
 * strings, then the add functions fill in either the numbers or the texture options.
 */
#include "Runtime/Shaders/Lumacrest/ParserProperty.h"

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"

namespace Lumacrest
{
ParserProperty::ParserProperty(const char* name_, const char* description_, int type_,
                               const ParserAttributeList* attributeList)
    : name(name_), description(description_), type(type_), flags(0), values{0, 0, 0, 0}
{
    // Null means no attributes; the flags are already 0 here.
    if (!attributeList)
        return;
    for (const std::string& attribute : *attributeList)
    {
        if (StrICmp(attribute.c_str(), "HideInInspector") == 0)
            flags |= kParserPropertyHideInInspector;
        else if (StrICmp(attribute.c_str(), "PerRendererData") == 0)
            flags |= kParserPropertyPerRendererData;
        else
            attributes.push_back(attribute);
    }
}

namespace
{
// How many floats are read from the caller's array. A Range takes 3, so its fourth value stays 0;
// a texture or unknown type takes none, and the array is then not touched.
int ValueCount(int type)
{
    switch (type)
    {
        case kParserPropertyColor:
        case kParserPropertyVector: return 4;
        case kParserPropertyFloat: return 1;
        case kParserPropertyRange: return 3;
        default: return 0;
    }
}
} // namespace

void AddProperty(ParserShader& shader, const char* name, const char* description,
                 const ParserAttributeList* attributes, int type, const float* values)
{
    shader.properties.emplace_back(name, description, type, attributes);
    // Valid only until the next property is appended, since growing the vector may move the
    // records.
    ParserProperty& property = shader.properties.back();
    for (int i = 0; i < ValueCount(type); ++i)
        property.values[i] = values[i];
}

void AddProperty(ParserShader& shader, const char* name, const char* description,
                 const ParserAttributeList* attributes, const ParserTextureOptions& options)
{
    shader.properties.emplace_back(name, description, kParserPropertyTexture, attributes);
    shader.properties.back().textureOptions = options;
}
} // namespace Lumacrest
