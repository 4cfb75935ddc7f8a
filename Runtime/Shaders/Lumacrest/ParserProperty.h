#pragma once
// The records of a shader's Properties block, in text order.

#include <string>
#include <vector>

namespace Lumacrest
{
struct ParserShader;

enum ParserPropertyType
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};

enum ParserPropertyFlags
{
    kParserPropertyHideInInspector = 1,
    kParserPropertyPerRendererData = 2,
};

// The option block of a texture property; dimension 5 is any, texGenMode 0 none.
struct ParserTextureOptions
{
    std::string matrixName;
    std::string defaultTexture;
    int dimension = 5;
    int texGenMode = 0;
};

typedef std::vector<std::string> ParserAttributeList;

struct ParserProperty
{
    std::string name;
    std::string description;
    // The attributes other than the two flags, in order.
    ParserAttributeList attributes;
    int type;
    unsigned flags;
    float values[4];
    ParserTextureOptions textureOptions;

    // HideInInspector and PerRendererData (any ASCII case) become flags; other attributes are kept.
    ParserProperty(const char* name, const char* description, int type, const ParserAttributeList* attributes);
};

// Appends one property record to the shader. values holds what the type takes: one float for
// Float, four for Color and Vector, default, minimum and maximum for Range.
void AddProperty(ParserShader& shader, const char* name, const char* description,
                 const ParserAttributeList* attributes, int type, const float* values);
// A Texture property with its options.
void AddProperty(ParserShader& shader, const char* name, const char* description,
                 const ParserAttributeList* attributes, const ParserTextureOptions& options);
} // namespace Lumacrest
