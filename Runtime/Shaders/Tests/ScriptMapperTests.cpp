// Finding shaders by name: the alias table, equal names, hidden shared defaults, dependency
// lists of baked and unbaked shaders, and the stored layout.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Shaders/GraphicsSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using ShaderTesting::ShaderWorld;

namespace
{
// Checks how shaders are found by name through the mapper and through dependency lists, and how
// the mapper and the graphics settings are stored. Named gives the smallest text a test needs, so
// the name is all that tells such shaders apart. PutInt and PutString build streams by hand, which
// are compared with what the serializer writes or fed to it as input. The tests on
// ScriptMapperTest share the fixture's mapper, while the GraphicsSettings tests register the
// classes themselves because they run without that fixture.
std::string Named(const std::string& name)
{
    return "Shader \"" + name + "\" { SubShader { Pass { } } }";
}

// Little-endian bytes of the values, each int32.
void PutInt(std::vector<UInt8>& bytes, SInt32 value)
{
    // The cast to unsigned comes before the shift, so negative instance IDs give well-defined
    // bytes: -2 becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes.push_back((UInt8)((UInt32)value >> (8 * i)));
}

// Writes a length, the characters without a terminator, then zeros up to a multiple of four. The
// padding is measured on the whole buffer, so what precedes the string must itself be aligned. In
// an empty buffer "Alpha" takes 4 + 5 bytes and 3 zeros, 12 in all.
void PutString(std::vector<UInt8>& bytes, const std::string& text)
{
    PutInt(bytes, (SInt32)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

class ScriptMapperTest : public ShaderWorld
{
};
} // namespace

TEST_F(ScriptMapperTest, AliasTableMapsOldNames)
{
    EXPECT_EQ(GetShaderNameAliasCount(), 37);
    struct Case
    {
        const char* oldName;
        const char* currentName;
    };
    // "Decal" maps to itself, so a non-null alias does not mean that the name has changed.
    const Case cases[] = {
        {"Glossy", "Specular"},
        {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
        {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
        {"Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
        {"Decal", "Decal"},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(FindShaderNameAlias(c.oldName), nullptr) << c.oldName;
        EXPECT_STREQ(FindShaderNameAlias(c.oldName), c.currentName);
    }
    // The alias lookup is case-sensitive.
    EXPECT_EQ(FindShaderNameAlias("glossy"), nullptr);

    Shader* specular = MakeShader(Named("Specular"));
    EXPECT_EQ(mapper->FindShader("Glossy"), specular);
    EXPECT_EQ(mapper->FindShader("Specular"), specular);
    EXPECT_EQ(mapper->FindShader("Bumped"), nullptr);
    // A shader really named by the old name wins over the alias.
    Shader* glossy = MakeShader(Named("Glossy"));
    EXPECT_EQ(mapper->FindShader("Glossy"), glossy);
}

// The first match is provisional: a later one replaces it unless its hide flags hold the whole
// kHideFlagsInternal mask. The result therefore goes from second to first when second is hidden,
// and back again when it keeps only part of the mask.
TEST_F(ScriptMapperTest, EqualNamesLaterWinsUnlessHiddenDefault)
{
    Shader* made[2] = {MakeShader(Named("Twin")), MakeShader(Named("Twin"))};
    // Instance-ID order, whatever order the IDs were handed out in.
    const bool ascending = made[0]->GetInstanceID() < made[1]->GetInstanceID();
    Shader* first = ascending ? made[0] : made[1];
    Shader* second = ascending ? made[1] : made[0];
    EXPECT_EQ(mapper->FindShader("Twin"), second);

    second->SetHideFlags(kHideFlagsInternal);
    EXPECT_EQ(mapper->FindShader("Twin"), first);
    // Some of the bits are not enough.
    second->SetHideFlags(kHideFlagsDontUnload);
    EXPECT_EQ(mapper->FindShader("Twin"), second);
    // The first match is taken even when hidden.
    first->SetHideFlags(kHideFlagsInternal);
    second->SetHideFlags(kHideFlagsInternal);
    EXPECT_EQ(mapper->FindShader("Twin"), first);

    // An entry that no longer resolves is skipped.
    Destroy(first);
    // The hidden shader is returned now because, with the other entry skipped, it is the first
    // match.
    EXPECT_EQ(mapper->FindShader("Twin"), second);
}

TEST_F(ScriptMapperTest, BakedLookupsUseOnlyTheListUnbakedOnesRecord)
{
    Shader* target = MakeShader(Named("Target"));
    Shader* specular = MakeShader(Named("Specular"));
    std::vector<PPtr<Shader>> list;
    EXPECT_EQ(FindShaderByNameInDependencies("Target", list, true), nullptr) << "an empty list finds nothing";
    // With the last argument false the search goes beyond the list and appends what it finds, so
    // the caller's list grows. The repeated call must not add a second entry.
    EXPECT_EQ(FindShaderByNameInDependencies("Target", list, false), target);
    EXPECT_EQ(FindShaderByNameInDependencies("Target", list, false), target);
    ASSERT_EQ(list.size(), 1u) << "recorded once";
    EXPECT_EQ(list[0].GetInstanceID(), target->GetInstanceID());

    // Baked: the list alone, aliases compared with the current name.
    std::vector<PPtr<Shader>> baked = {PPtr<Shader>(specular)};
    // "Glossy" is turned into "Specular" before it is compared with the name of the listed shader.
    EXPECT_EQ(FindShaderByNameInDependencies("Glossy", baked, true), specular);
    // "Target" exists and the mapper could find it, but a baked lookup neither asks the mapper nor
    // extends the list.
    EXPECT_EQ(FindShaderByNameInDependencies("Target", baked, true), nullptr);
    EXPECT_EQ(baked.size(), 1u);

    // A reference that resolves to another class is not a shader.
    GraphicsSettings* other = static_cast<GraphicsSettings*>(
        Object::Produce(GraphicsSettings::ClassID, 0, kMemManager, kCreateAndRegister));
    // Building the reference from a bare instance ID bypasses the compile-time type check, so the
    // class has to be checked when it is resolved.
    std::vector<PPtr<Shader>> wrong = {PPtr<Shader>(other->GetInstanceID())};
    EXPECT_EQ(FindShaderByNameInDependencies("GraphicsSettings", wrong, true), nullptr);
    EXPECT_EQ(wrong[0].Resolve(), nullptr);
    DestroySingleObject(other);
}

// Outer's parse reaches Inner through the fallback and parses it on the way. The name being parsed
// must survive that inner parse, or Outer would end up named "Inner" and its warning would blame
// the wrong shader.
TEST_F(ScriptMapperTest, NestedParseKeepsTheAskingShadersName)
{
    CoreTesting::LogCapture console;
    MakeUnparsedShader("Inner", R"(Shader "Inner" { SubShader { Pass { Name "I" } } })");
    Shader* outer = MakeShader(R"(Shader "Outer" { SubShader { Pass { } } Fallback "Inner"
        Dependency "Extra" = "Absent" })");
    EXPECT_EQ(outer->GetShaderName(), "Outer");
    EXPECT_STREQ(outer->GetName(), "Outer");
    ASSERT_TRUE(outer->IsSupported());
    const std::vector<std::string> lines = console.Take();
    EXPECT_EQ(lines, (std::vector<std::string>{"Shader 'Outer': dependency 'Extra' shader 'Absent' not found\n"}));
    // Only the fallback is recorded; the dependency that was not found leaves no empty entry.
    ASSERT_EQ(outer->GetDependencies().size(), 1u);
    Shader* inner = outer->GetDependencies()[0].Resolve();
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->NeedsParse());
    EXPECT_EQ(inner->GetShaderName(), "Inner");
}

// The layout is a count, then for each entry a reference of two ints (instance ID and zero) and
// the name. Here that is 4 + 20 bytes for "Alpha" + 16 for "Beta", 40 in all.
TEST_F(ScriptMapperTest, StoredLayoutRoundTripsAndRebuildsTheNameIndex)
{
    Shader* made[2] = {MakeShader(Named("Alpha")), MakeShader(Named("Beta"))};
    Shader* a = made[0];
    Shader* b = made[1];
    // Stored in instance-ID order.
    const bool ascending = a->GetInstanceID() < b->GetInstanceID();
    Shader* low = ascending ? a : b;
    Shader* high = ascending ? b : a;
    std::vector<UInt8> expected;
    PutInt(expected, 2);
    PutInt(expected, low->GetInstanceID());
    PutInt(expected, 0);
    PutString(expected, low->GetShaderName());
    PutInt(expected, high->GetInstanceID());
    PutInt(expected, 0);
    PutString(expected, high->GetShaderName());
    EXPECT_EQ(SerializeTesting::WriteToBytes(*mapper), expected);

    auto* loaded = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::ClassID, 0, kMemManager, kCreateAndRegister));
    // The same shader twice: the first entry stays.
    std::vector<UInt8> bytes;
    PutInt(bytes, 3);
    PutInt(bytes, b->GetInstanceID());
    PutInt(bytes, 0);
    // The stored name differs from the shader's own name "Beta", which shows that the index is
    // rebuilt from the stored names and not from the shaders.
    PutString(bytes, "Renamed");
    PutInt(bytes, a->GetInstanceID());
    PutInt(bytes, 0);
    PutString(bytes, "Alpha");
    PutInt(bytes, b->GetInstanceID());
    PutInt(bytes, 0);
    PutString(bytes, "Ignored");
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(*loaded, bytes));
    EXPECT_EQ(loaded->GetShaders().objectToName.size(), 2u);
    EXPECT_EQ(loaded->FindShader("Renamed"), b);
    EXPECT_EQ(loaded->FindShader("Alpha"), a);
    EXPECT_EQ(loaded->FindShader("Beta"), nullptr);
    // The dropped duplicate must not leave its name in the index either.
    EXPECT_EQ(loaded->FindShader("Ignored"), nullptr);
    EXPECT_TRUE(loaded->QueryClassFlag());
    DestroySingleObject(loaded);
}

TEST(GraphicsSettingsLayout, AlwaysIncludedShadersRoundTrip)
{
    ShaderTesting::EnsureShaderClassesRegistered();
    auto* settings = static_cast<GraphicsSettings*>(
        Object::Produce(GraphicsSettings::ClassID, 0, kMemManager, kCreateAndRegister));
    std::vector<UInt8> empty;
    PutInt(empty, 0);
    EXPECT_EQ(SerializeTesting::WriteToBytes(*settings), empty);

    // Unlike the mapper, this list keeps duplicates and their order. No object with ID 77 is
    // needed, as only the stored IDs are compared.
    std::vector<UInt8> twice;
    PutInt(twice, 2);
    PutInt(twice, 77);
    PutInt(twice, 0);
    PutInt(twice, 77);
    PutInt(twice, 0);
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(*settings, twice));
    ASSERT_EQ(settings->GetAlwaysIncludedShaders().size(), 2u);
    EXPECT_EQ(settings->GetAlwaysIncludedShaders()[1].GetInstanceID(), 77);
    EXPECT_EQ(SerializeTesting::WriteToBytes(*settings), twice);
    DestroySingleObject(settings);
}

namespace
{
// The hooks are lambdas without captures, so they count in variables at namespace scope.
int s_Created = 0;
int s_Destroyed = 0;
} // namespace

TEST(GraphicsSettingsHooks, RenderManagerFollowsClassStartAndStop)
{
    ShaderTesting::EnsureShaderClassesRegistered();
    // Nothing happens before the render manager's entry points exist.
    GraphicsSettings::InitializeClass();
    GraphicsSettings::SetRenderManagerHooks([] { ++s_Created; }, [] { ++s_Destroyed; });
    Object::CallClassInitCallbacks();
    EXPECT_EQ(s_Created, 1);
    EXPECT_EQ(s_Destroyed, 0);
    Object::CallClassCleanupCallbacks();
    EXPECT_EQ(s_Destroyed, 1);
    // The hooks outlive the test, so they are cleared to keep later class starts and stops from
    // calling these lambdas.
    GraphicsSettings::SetRenderManagerHooks(nullptr, nullptr);
}
