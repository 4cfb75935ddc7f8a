// Shader property IDs from managed strings: null, the local buffer's boundary and non-ASCII names
// give what a direct lookup of the same text gives.
#include <gtest/gtest.h>

#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/ShaderPropertyIDFromScriptingString.h"

namespace
{
int DirectLookup(const std::string& utf8)
{
    ShaderPropertyName property;
    property.Init(utf8.c_str());
    return property.index;
}
} // namespace

TEST(ShaderPropertyIDFromScriptingString, NullHasNoID)
{
    EXPECT_EQ(ShaderPropertyIDFromScriptingString(nullptr), -1);
}

TEST(ShaderPropertyIDFromScriptingString, LocalBufferUpTo255AsciiUnitsAndTheSameIDEitherWay)
{
    struct Case
    {
        std::string utf8;
        bool local;
    };
    const Case cases[] = {
        {"_MainTex", true},
        {std::string(255, 'a'), true},
        {std::string(256, 'b'), false},
        {std::string(300, 'c'), false},
        // U+00E9: two UTF-8 bytes, one code unit above 0x7F.
        {"_Tint\xC3\xA9", false},
        {std::string(254, 'd') + "\xC3\xA9", false},
    };
    for (const Case& c : cases)
    {
        MonoString* managed = CreateScriptingString(c.utf8.c_str());
        char buffer[kShaderPropertyLocalNameBufferSize];
        EXPECT_EQ(CopyShaderPropertyNameToLocalBuffer(managed, buffer), c.local) << c.utf8.size();
        if (c.local)
        {
            EXPECT_EQ(std::string(buffer), c.utf8);
        }
        const int id = ShaderPropertyIDFromScriptingString(managed);
        EXPECT_NE(id, -1) << c.utf8.size();
        EXPECT_EQ(id, DirectLookup(c.utf8)) << c.utf8.size();
    }
    // Names that differ only past the 255th unit still get IDs of their own.
    EXPECT_NE(ShaderPropertyIDFromScriptingString(CreateScriptingString(std::string(256, 'b').c_str())),
              ShaderPropertyIDFromScriptingString(CreateScriptingString((std::string(255, 'b') + "x").c_str())));
}
