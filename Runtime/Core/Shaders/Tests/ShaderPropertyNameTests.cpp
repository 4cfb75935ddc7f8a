/*
 * Exercises the numbering of shader property names against a small fake of the graphics layer's
 * tables. Named runs a name through Init, and the tests compare the resulting ID, the name read
 * back and the hash lookup, while counters in the fake show when the tables are set up and cleaned
 * up. The ordinary-ID counter is shared by the whole process, so the first test, which expects
 * exact numbers from 0, has to run before anything else numbers a name. Each test withdraws its
 * fake before that local object is destroyed.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"

namespace
{
// Small stand-in tables of the graphics layer.
struct FakeBuiltins : BuiltinShaderParamNames
{
    // Positions matter: an entry's index forms the low bits of its ID, so reordering a table
    // changes the expected values below.
    std::vector<std::string> vectors = {"_WorldSpaceCameraPos", "_Time"};
    std::vector<std::string> matrices = {"glstate_matrix_mvp"};
    std::vector<std::string> textures = {"_LightTexture0", "_ShadowMapTexture"};
    int inits = 0, cleanups = 0;

    // The match is exact, and index is left untouched on a miss.
    static bool Find(const std::vector<std::string>& table, const char* name, int& index)
    {
        for (size_t i = 0; i < table.size(); ++i)
        {
            if (table[i] == name)
            {
                index = (int)i;
                return true;
            }
        }
        return false;
    }
    void Init() override { ++inits; }
    void Cleanup() override { ++cleanups; }
    bool FindVectorParam(const char* name, int& index) override { return Find(vectors, name, index); }
    bool FindMatrixParam(const char* name, int& index) override { return Find(matrices, name, index); }
    bool FindTexture(const char* name, int& index) override { return Find(textures, name, index); }
    // at() throws for an index outside the table, so an ID decoded wrongly fails the test instead
    // of reading stray memory.
    const char* GetVectorParamName(int index) override { return vectors.at(index).c_str(); }
    const char* GetMatrixParamName(int index) override { return matrices.at(index).c_str(); }
    const char* GetTextureName(int index) override { return textures.at(index).c_str(); }
};

ShaderPropertyName Named(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property;
}

// One test: the ordinary-ID counter runs for the whole process.
TEST(ShaderPropertyName, IDsNamesAndHashes)
{
    FakeBuiltins builtins;
    SetBuiltinShaderParamNames(&builtins);
    EXPECT_EQ(ShaderPropertyName::FindByHash(ShaderPropertyNameHash("_Color")), -1) << "no table yet";
    EXPECT_STREQ(ShaderPropertyName().GetName(), "<noninit>");

    EXPECT_EQ(Named("_MainTex").index, 0) << "the first ordinary name of the run";
    EXPECT_EQ(builtins.inits, 1);
    EXPECT_EQ(Named("_Color").index, 1);
    // A repeated name gets its first number back and uses up no new one.
    EXPECT_EQ(Named("_MainTex").index, 0);
    EXPECT_STREQ(Named("_Color").GetName(), "_Color");

    const ShaderPropertyName camera = Named("_Time");
    // "_Time" is entry 1 of the vector table, so its ID is 0x40000000 + 1. IDs are compared as
    // unsigned because those with the top bit set are negative as int.
    EXPECT_EQ((UInt32)camera.index, 0x40000001u);
    EXPECT_STREQ(camera.GetName(), "_Time");
    EXPECT_EQ((UInt32)Named("glstate_matrix_mvp").index, 0x80000000u);
    EXPECT_EQ((UInt32)Named("_ShadowMapTexture").index, 0xC0000001u);
    EXPECT_STREQ(Named("_ShadowMapTexture").GetName(), "_ShadowMapTexture");
    EXPECT_EQ(Named("_Cutoff").index, 2) << "built-in names take no ordinary number";

    // 77 is far above the numbers handed out so far in this test, so no name has it.
    ShaderPropertyName unknown;
    unknown.index = 77;
    EXPECT_STREQ(unknown.GetName(), "<noninit>");

    // The hash is zlib's CRC-32 cut to 28 bits.
    for (const char* name : {"_Color", "_MainTex", "", "a much longer property name with spaces"})
    {
        // The reference is computed by zlib itself, and includes the empty name, whose CRC is 0.
        const UInt32 reference = (UInt32)crc32(0L, (const Bytef*)name, (uInt)strlen(name)) & 0x0FFFFFFFu;
        EXPECT_EQ(ShaderPropertyNameHash(name), reference) << name;
    }
    // The well-known CRC-32 check value, which the mask cuts to 0x0BF43926.
    EXPECT_EQ(ShaderPropertyNameHash("123456789"), 0xCBF43926u & 0x0FFFFFFFu);
    EXPECT_EQ(ShaderPropertyName::FindByHash(ShaderPropertyNameHash("_Color")), 1);
    EXPECT_EQ((UInt32)ShaderPropertyName::FindByHash(ShaderPropertyNameHash("_Time")), 0x40000001u);
    EXPECT_EQ(ShaderPropertyName::FindByHash(ShaderPropertyNameHash("_NoSuchName")), -1);

    ShaderPropertyName::Cleanup();
    EXPECT_EQ(builtins.cleanups, 1);
    EXPECT_STREQ(Named("_Color").GetName(), "_Color");
    // 0, 1 and 2 went to "_MainTex", "_Color" and "_Cutoff", so "_Color" comes back as 3. An ID
    // kept from before a clean-up therefore no longer stands for its name.
    EXPECT_EQ(Named("_Color").index, 3) << "the counter is not reset by the clean-up";
    EXPECT_EQ(builtins.inits, 2);
    ShaderPropertyName::Cleanup();
    SetBuiltinShaderParamNames(nullptr);
}

TEST(ShaderPropertyName, ABuiltinNameLookedUpBeforeTheTablesArriveIsBuiltinFromThenOn)
{
    SetBuiltinShaderParamNames(nullptr);
    EXPECT_EQ((UInt32)Named("_Time").index & kShaderPropertyKindMask, (UInt32)kShaderPropertyOrdinary)
        << "without tables every name is ordinary";
    // The number is stored and not written as a constant because it depends on how many names
    // earlier tests used.
    const int cutoff = Named("_Cutoff").index;

    FakeBuiltins builtins;
    SetBuiltinShaderParamNames(&builtins);
    EXPECT_EQ(builtins.inits, 1) << "tables that arrive after the first lookup are still set up";
    // The same name was ordinary a moment ago; once tables are present its built-in ID must win
    // over the number it already had.
    EXPECT_EQ((UInt32)Named("_Time").index, 0x40000001u);
    EXPECT_STREQ(Named("_Time").GetName(), "_Time");
    EXPECT_EQ((UInt32)Named("_LightTexture0").index, 0xC0000000u);
    EXPECT_EQ(Named("_Cutoff").index, cutoff) << "an ordinary name keeps its number";
    EXPECT_EQ((UInt32)ShaderPropertyName::FindByHash(ShaderPropertyNameHash("_Time")), 0x40000001u);
    ShaderPropertyName::Cleanup();
    SetBuiltinShaderParamNames(nullptr);
}
} // namespace
