#include "Runtime/Shaders/Lumacrest/ParserProperty.h"

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"

namespace Lumacrest
{
ParserProperty::ParserProperty(const char* name_, const char* description_, int type_,
                               const ParserAttributeList* attributeList)
    : name(name_), description(description_), type(type_), flags(0), values{0, 0, 0, 0}
{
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
ParserProperty& Append(ParserShader& shader, const char* name, const char* description, int type,
                       const ParserAttributeList* attributes)
{
    shader.properties.emplace_back(name, description, type, attributes);
    return shader.properties.back();
}

void AppendFour(ParserShader& shader, const char* name, const char* description, int type,
                const ParserAttributeList* attributes, const float values[4])
{
    ParserProperty& property = Append(shader, name, description, type, attributes);
    for (int i = 0; i < 4; ++i)
        property.values[i] = values[i];
}
} // namespace

void AddFloatProperty(ParserShader& shader, const char* name, const char* description,
                      const ParserAttributeList* attributes, float value)
{
    Append(shader, name, description, kParserPropertyFloat, attributes).values[0] = value;
}

void AddVectorProperty(ParserShader& shader, const char* name, const char* description,
                       const ParserAttributeList* attributes, const float values[4])
{
    AppendFour(shader, name, description, kParserPropertyVector, attributes, values);
}

void AddColorProperty(ParserShader& shader, const char* name, const char* description,
                      const ParserAttributeList* attributes, const float values[4])
{
    AppendFour(shader, name, description, kParserPropertyColor, attributes, values);
}

void AddRangeProperty(ParserShader& shader, const char* name, const char* description,
                      const ParserAttributeList* attributes, float value, float minimum, float maximum)
{
    ParserProperty& property = Append(shader, name, description, kParserPropertyRange, attributes);
    property.values[0] = value;
    property.values[1] = minimum;
    property.values[2] = maximum;
}

void AddTextureProperty(ParserShader& shader, const char* name, const char* description,
                        const ParserAttributeList* attributes, const ParserTextureOptions& options)
{
    Append(shader, name, description, kParserPropertyTexture, attributes).textureOptions = options;
}
} // namespace Lumacrest
