// Materials over real parsed shaders: built sheets, saved values, colour spaces, keywords, hashes,
// copies and the serialized layout.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/BuiltinDiffuseShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using Corva::Material;

namespace
{
// Gives the integer index under which sheets and saved maps store a property. The tests call it
// again and again with the same name and rely on getting the same index each time.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Read through ColorSpaceSource, so a test can change the active colour space midway by assigning
// this variable; the next material call then works in the new space.
int s_ColorSpace = kGammaColorSpace;
int ColorSpaceSource() { return s_ColorSpace; }

// Each property has a part to play. _Cull feeds the pass's render state, _Color and _MainTex feed
// its colour and texture stage, _Unread is used by nothing in the pass, _Tint has four components
// without being a colour, and _MainTex brings the _ST and _TexelSize companions.
const char* kColoredShader = R"(Shader "Test/Colored" {
    Properties {
        _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
        _Shininess ("Shininess", Float) = 0.7
        _Unread ("Unread", Float) = 3
        _Cull ("Cull", Float) = 0
        _Tint ("Tint", Vector) = (1, 2, 3, 4)
        _MainTex ("Base", 2D) = "white" { }
    }
    SubShader { Pass { Cull [_Cull] Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }
})";

// Owns the materials the tests create and puts the colour space back to gamma before each one, so
// a test that ends in linear space does not affect the next.
class MaterialWorld : public ShaderTesting::ShaderWorld
{
protected:
    void SetUp() override
    {
        // SetUp runs for each test, but the class must be registered once per process; the
        // initialiser of a function-local static runs a single time.
        static const bool registered = [] {
            RegisterMaterialClass();
            return true;
        }();
        (void)registered;
        ShaderWorld::SetUp();
        s_ColorSpace = kGammaColorSpace;
        SetActiveColorSpaceSource(ColorSpaceSource);
    }
    void TearDown() override
    {
        // Materials are destroyed before the base fixture is torn down, while the shaders they
        // refer to can still be around. A test must not itself destroy a material it has tracked,
        // or this loop would destroy it a second time.
        for (Material* material : materials)
            DestroySingleObject(material);
        materials.clear();
        // The colour space hook is global, so it is removed here rather than left pointing into
        // this test file.
        SetActiveColorSpaceSource(nullptr);
        ShaderWorld::TearDown();
    }
    // Returns its argument so that a creation call can be wrapped in place. The fixture takes over
    // destruction from then on.
    Material* Track(Material* material)
    {
        materials.push_back(material);
        return material;
    }
    Material* MakeMaterial(Shader& shader) { return Track(Material::CreateMaterial(shader, 0)); }

    std::vector<Material*> materials;
};

// Reads the four floats as the sheet stores them, without the conversion GetColor applies on the
// way back, which is how the tests see linear values. Returns null when the sheet has no vector
// for the ID. The pointer leads into the sheet's own map, so callers read it at once and do not
// keep it.
const float* SheetVector(Material& material, int id)
{
    auto found = material.GetPropertySheet()->GetVectors().find(id);
    return found == material.GetPropertySheet()->GetVectors().end() ? nullptr : &found->second.x;
}

TEST_F(MaterialWorld, BuildPropertiesMergesShaderDefaultsAndSavedValues)
{
    Shader* shader = MakeShader(kColoredShader);
    ASSERT_TRUE(shader->IsSupported());
    // Created without a shader so that the saved maps can be filled first. SetShader then has to
    // merge the shader's defaults into values that already exist, as it would for a loaded
    // material.
    Material* material = Track(Material::CreateObjectFromCode(kMemBaseObject));
    // Saved values as a file would have left them: one declared, one the shader does not know.
    material->GetSavedProperties().m_Floats[PropertyID("_Shininess")] = 0.25f;
    material->GetSavedProperties().m_Floats[PropertyID("_Stale")] = 9.0f;
    material->GetSavedProperties().m_Colors[PropertyID("_Color")] = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    material->SetShader(shader);

    EXPECT_EQ(material->GetFloat(PropertyID("_Shininess")), 0.25f) << "saved value wins over the default";
    EXPECT_EQ(material->GetFloat(PropertyID("_Unread")), 3.0f) << "default where nothing was saved";
    EXPECT_FALSE(material->HasProperty(PropertyID("_Stale"))) << "only IDs the shader declares reach the sheet";
    // The colour space is gamma here, so the saved components should reach the sheet unchanged.
    const float* color = SheetVector(*material, PropertyID("_Color"));
    ASSERT_NE(color, nullptr);
    EXPECT_FLOAT_EQ(color[0], 0.1f);
    EXPECT_FLOAT_EQ(color[3], 0.4f);

    // The defaults were added to the saved maps without overwriting, texture companions excluded.
    const Corva::CorvaPropertySheet& saved = material->GetSavedProperties();
    EXPECT_EQ(saved.m_Floats.at(PropertyID("_Unread")), 3.0f);
    EXPECT_EQ(saved.m_Floats.at(PropertyID("_Shininess")), 0.25f);
    EXPECT_EQ(saved.m_Floats.at(PropertyID("_Stale")), 9.0f);
    // Vector properties share the m_Colors map with colours, so the third component of _Tint, 3,
    // is read back as b.
    EXPECT_EQ(saved.m_Colors.at(PropertyID("_Tint")).b, 3.0f);
    EXPECT_EQ(saved.m_Colors.count(PropertyID("_MainTex_ST")), 0u);
    EXPECT_EQ(saved.m_Colors.count(PropertyID("_MainTex_TexelSize")), 0u);
    ASSERT_EQ(saved.m_TexEnvs.count(PropertyID("_MainTex")), 1u);
    // Scale is kept in the texture entry itself, starting at 1, which is why no separate
    // _MainTex_ST vector is saved. The texture reference stays null although the shader names
    // "white" as its default.
    EXPECT_EQ(saved.m_TexEnvs.at(PropertyID("_MainTex")).m_Scale.x, 1.0f);
    EXPECT_TRUE(saved.m_TexEnvs.at(PropertyID("_MainTex")).m_Texture.IsNull());
}

TEST_F(MaterialWorld, ColourSpaceRules)
{
    Shader* shader = MakeShader(kColoredShader);
    Material* material = MakeMaterial(*shader);
    const int color = PropertyID("_Color");
    const int tint = PropertyID("_Tint");

    // Switched after the material was made: the conversion happens when a colour is set, so the
    // calls below are the ones that see linear space.
    s_ColorSpace = kLinearColorSpace;
    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // A reference into the saved map, so it is checked before the next SetColor on this ID
    // overwrites it. The saved side keeps the colour as given, and the sheet alone holds the
    // converted one.
    const ColorRGBAf& saved = material->GetSavedProperties().m_Colors.at(color);
    EXPECT_EQ(saved.r, 0.5f);
    EXPECT_EQ(saved.a, 0.5f);
    // The sRGB curve worked by hand: 0.555 / 1.055 is about 0.526, and that to the power 2.4 is
    // about 0.214. The next line checks this expected value itself before it is used against the
    // sheet.
    const float expectedLinear = std::pow((0.5f + 0.055f) / 1.055f, 2.4f);
    EXPECT_NEAR(expectedLinear, 0.214f, 0.001f);
    EXPECT_NEAR(SheetVector(*material, color)[0], expectedLinear, 1e-5f);
    EXPECT_EQ(SheetVector(*material, color)[3], 0.5f) << "alpha is never converted";
    const ColorRGBAf back = material->GetColor(color);
    // Red has been through the curve and back, so it is compared with a tolerance. Alpha skips
    // both conversions and must match exactly.
    EXPECT_NEAR(back.r, 0.5f, 1e-3f);
    EXPECT_EQ(back.a, 0.5f);

    // Above 1 the curve is a plain power both ways.
    material->SetColor(color, ColorRGBAf(1.5f, 0.0f, 0.04f, 1.0f));
    // 1.5 to the power 2.4 is about 2.646, so values above 1 are not clamped. Blue at 0.04 lies on
    // the straight part of the curve near black, giving 0.04 / 12.92, about 0.0031.
    EXPECT_NEAR(SheetVector(*material, color)[0], std::pow(1.5f, 2.4f), 1e-4f);
    EXPECT_NEAR(SheetVector(*material, color)[2], 0.04f / 12.92f, 1e-6f);
    EXPECT_NEAR(material->GetColor(color).r, std::pow(std::pow(1.5f, 2.4f), 0.41666f), 1e-3f);

    // Alpha component alone stays as given; red alone is converted.
    material->SetColorComponent(color, 3, 0.5f);
    EXPECT_EQ(SheetVector(*material, color)[3], 0.5f);
    material->SetColorComponent(color, 0, 0.5f);
    EXPECT_NEAR(SheetVector(*material, color)[0], expectedLinear, 1e-5f);

    // A vector property the sheet does not mark as a colour is never converted.
    material->SetColor(tint, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(SheetVector(*material, tint)[0], 0.5f);

    s_ColorSpace = kGammaColorSpace;
    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(SheetVector(*material, color)[0], 0.5f);
    EXPECT_EQ(material->GetColor(color).r, 0.5f);
}

TEST_F(MaterialWorld, SettersOnDeclaredAndUndeclaredProperties)
{
    Shader* shader = MakeShader(kColoredShader);
    Material* material = MakeMaterial(*shader);
    // A declared property is written to both places: the saved map, which is what gets serialized,
    // and the sheet, which GetFloat reads.
    material->SetFloat(PropertyID("_Shininess"), 0.125f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(PropertyID("_Shininess")), 0.125f);
    EXPECT_EQ(material->GetFloat(PropertyID("_Shininess")), 0.125f);

    const int undeclared = PropertyID("_NotDeclared");
    // An undeclared property reaches the sheet and can be read back, but stays out of the saved
    // maps, so it would be lost when the material is written out.
    material->SetFloat(undeclared, 2.0f);
    EXPECT_EQ(material->GetFloat(undeclared), 2.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(undeclared), 0u) << "never saved";
    material->SetColor(undeclared + 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(undeclared), 0u);
    // Reading a property that was never set gives a zero alpha and a null texture instead of
    // failing.
    EXPECT_EQ(material->GetColor(PropertyID("_Absent")).a, 0.0f);
    EXPECT_EQ(material->GetTexture(PropertyID("_Absent")), nullptr);

    // Null keeps the sheet, and the default shader stands in.
    const Lumacrest::PropertySheet* sheet = material->GetPropertySheetIfBuilt();
    material->SetShader(nullptr);
    EXPECT_EQ(material->GetPropertySheetIfBuilt(), sheet);
    EXPECT_EQ(material->GetShader(), Shader::GetDefault());
    EXPECT_EQ(material->GetFloat(PropertyID("_Shininess")), 0.125f);
}

TEST_F(MaterialWorld, PropertiesHashCoversTheValuesPassesReadAndIsRecomputedOnlyForThem)
{
    Shader* shader = MakeShader(kColoredShader);
    Material* material = MakeMaterial(*shader);
    const dynamic_array<int>& ids = shader->GetRuntimeShader()->statePropertyIDs;
    const int cull = PropertyID("_Cull");
    // With a single ID the hashed buffer is exactly four bytes, which lets the test compute the
    // expected hash from one float.
    ASSERT_EQ(ids.size(), 1u) << "the pass's render state reads _Cull alone";
    ASSERT_EQ(ids[0], cull);

    // The buffer: the 32 bits of the float the sheet holds for each used ID.
    const float off = 0.0f;
    // _Cull defaults to 0, so the input is four zero bytes. The seed must match the one the
    // material uses, or no comparison here can hold.
    EXPECT_EQ(material->GetPropertiesHash(), MurmurHash2A(&off, 4, 0x9747b28c));

    // Taken after the hash has been read once, so that any first computation is already counted.
    const int before = material->GetPropertiesHashComputations();
    material->SetFloat(PropertyID("_Unread"), 5.0f);
    material->SetColor(PropertyID("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(material->GetPropertiesHashComputations(), before) << "no render state reads these";
    // The count is checked before GetPropertiesHash is called again, which shows that the setter
    // itself recomputes the hash.
    material->SetFloat(cull, 2.0f);
    EXPECT_EQ(material->GetPropertiesHashComputations(), before + 1);
    const float back = 2.0f;
    EXPECT_EQ(material->GetPropertiesHash(), MurmurHash2A(&back, 4, 0x9747b28c));
    EXPECT_EQ(material->GetShadowCasterHash(), 0u) << "no shadow caster pass";
}

// A reload replaces the runtime shaders; every material then prepares the render states its values
// select in the new passes, as it did for the old ones.
TEST_F(MaterialWorld, ReloadingShadersRecomputesEveryMaterialsHashes)
{
    Shader* shader = MakeShader(kColoredShader);
    Material* culled = MakeMaterial(*shader);
    // Same shader and same defaults; the two materials differ in _Cull alone, 2 against 0, so
    // their keys must differ.
    Material* unculled = MakeMaterial(*shader);
    culled->SetFloat(PropertyID("_Cull"), 2.0f);
    const UInt32 culledKey = culled->GetPropertiesHash();
    const UInt32 unculledKey = unculled->GetPropertiesHash();
    ASSERT_NE(culledKey, unculledKey);
    const int before[2] = {culled->GetPropertiesHashComputations(), unculled->GetPropertiesHashComputations()};

    Shader::ReloadAllShaders();
    // One more computation for each material although no value changed: the reload alone causes
    // it. The counts are compared before the hashes are read again.
    EXPECT_EQ(culled->GetPropertiesHashComputations(), before[0] + 1);
    EXPECT_EQ(unculled->GetPropertiesHashComputations(), before[1] + 1);
    EXPECT_EQ(culled->GetPropertiesHash(), culledKey) << "same values, same key";
    // The new pass holds a device-state entry for each material's key.
    const Lumacrest::ShaderState& state = shader->GetRuntimeShader()->GetSubShader(0).GetPass(0)->GetState();
    for (UInt32 key : {culledKey, unculledKey})
    {
        bool found = false;
        // A search rather than an index, since the pass may hold entries in any order and for
        // other keys too.
        for (const Lumacrest::ShaderState::DeviceStates& entry : state.GetDeviceStates())
            found = found || entry.key == key;
        EXPECT_TRUE(found) << "key " << key;
    }
}

TEST_F(MaterialWorld, KeywordMaskFromNames)
{
    Shader* shader = MakeShader(kColoredShader);
    Material* material = MakeMaterial(*shader);
    // The index given to a new keyword depends on how many others the process has already
    // registered, so the expected mask is worked out from it rather than written down.
    const int custom = ShaderKeywordMap::Create("MATERIAL_TEST_KEYWORD");
    material->SetShaderKeywords({"SPOT", "LIGHTMAP_ON", "MATERIAL_TEST_KEYWORD"});
    // SPOT is bit 0 and LIGHTMAP_ON is bit 13 of the first mask word.
    UInt32 low = (1u << 0) | (1u << 13);
    UInt32 high = 0;
    // Each mask word covers 32 keywords: index 20 would set bit 20 of the first word, and index 40
    // bit 8 of the second.
    if (custom < 32)
        low |= 1u << custom;
    else if (custom < 64)
        high |= 1u << (custom - 32);
    EXPECT_EQ(material->GetKeywordMask()[0], low);
    EXPECT_EQ(material->GetKeywordMask()[1], high);
}

TEST_F(MaterialWorld, InstancingAndCreatingFromMaterials)
{
    // Started before anything is created, so the check at the end of the test covers messages from
    // all the steps in between.
    CoreTesting::LogCapture log;
    Shader* shader = MakeShader(kColoredShader);
    Material* source = MakeMaterial(*shader);
    EXPECT_STREQ(source->GetName(), "Test/Colored");
    source->SetShaderKeywords({"SPOT"});
    source->SetCustomRenderQueue(3000);
    source->SetFloat(PropertyID("_Shininess"), 0.5f);

    // An instance carries over everything set on the source: keywords with their mask, custom
    // queue and values. It also gets "(Instance)" added to its name and records the renderer it
    // was made for.
    Material* copy = Track(Material::GetInstantiatedMaterial(source, 1234, true));
    ASSERT_NE(copy, source);
    EXPECT_STREQ(copy->GetName(), "Test/Colored (Instance)");
    EXPECT_EQ(copy->GetOwnerRenderer(), 1234);
    EXPECT_EQ(copy->GetCustomRenderQueue(), 3000);
    EXPECT_EQ(copy->GetShaderKeywords().size(), 1u);
    EXPECT_EQ(copy->GetKeywordMask()[0], 1u);
    // Both hold the same _Cull value, so they select the same render state.
    EXPECT_EQ(copy->GetPropertiesHash(), source->GetPropertiesHash());
    EXPECT_EQ(copy->GetFloat(PropertyID("_Shininess")), 0.5f);
    EXPECT_NE(copy->GetPropertySheetIfBuilt(), source->GetPropertySheetIfBuilt()) << "its own sheet";
    EXPECT_EQ(copy->GetPropertySheetIfBuilt()->GetOwner(), copy);
    // Asked again for the same renderer: the copy itself.
    EXPECT_EQ(Material::GetInstantiatedMaterial(copy, 1234, true), copy);
    // Written to the copy and read from the source: a shared sheet or shared saved values would
    // let the change through.
    copy->SetFloat(PropertyID("_Shininess"), 0.75f);
    EXPECT_EQ(source->GetFloat(PropertyID("_Shininess")), 0.5f);

    // Creating from a material is narrower than instancing: the shader and the values come along,
    // while keywords and custom queue start afresh.
    Material* made = Track(Material::CreateMaterial(*source, 0));
    EXPECT_STREQ(made->GetName(), "Test/Colored");
    EXPECT_TRUE(made->GetShaderKeywords().empty());
    EXPECT_EQ(made->GetKeywordMask()[0], 0u);
    // -1 means no custom queue is set, and GetRenderQueue then reports 2000, not the 3000 of the
    // source.
    EXPECT_EQ(made->GetCustomRenderQueue(), -1);
    EXPECT_EQ(made->GetRenderQueue(), 2000);
    EXPECT_EQ(made->GetFloat(PropertyID("_Shininess")), 0.5f);
    EXPECT_EQ(made->GetShader(), shader);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MaterialWorld, MaterialWithoutShaderDrawsWithTheDefaultShader)
{
    Material* material = Track(Material::CreateObjectFromCode(kMemBaseObject));
    // The stored reference stays null; the default shader is supplied by GetShader and is not
    // written into the material.
    EXPECT_TRUE(material->GetShaderReference().IsNull());
    EXPECT_EQ(material->GetShader(), Shader::GetDefault());
    // Two calls must give the same object. It is not tracked, because it is shared and does not
    // belong to this test.
    EXPECT_EQ(Material::GetDefaultMaterial(), Material::GetDefaultMaterial());
    EXPECT_EQ(Material::GetDefaultMaterial()->GetHideFlags(), kHideFlagsInternal);
}

TEST_F(MaterialWorld, ShaderReferenceFollowsReassignmentDestructionAndReload)
{
    Shader* first = MakeShader(kColoredShader);
    // Same source text but a separate object, so the pointer comparisons below can tell which of
    // the two is in use.
    Shader* second = MakeShader(kColoredShader);
    Material* material = MakeMaterial(*first);
    EXPECT_EQ(material->GetShader(), first);
    material->SetShader(second);
    EXPECT_EQ(material->GetShader(), second);
    EXPECT_NE(material->SetPass(0, 0), nullptr);

    // Destroyed: the material draws with the default shader, never the freed one.
    const int id = second->GetInstanceID();
    Destroy(second);
    EXPECT_EQ(material->GetShader(), Shader::GetDefault());
    // Another shader registered under the same ID (as a reload from its file does) is the one used.
    auto* reloaded = static_cast<Shader*>(Object::Produce(Shader::ClassID, id, kMemShader, kCreateAndRegister));
    // Handed to the base fixture's list, as this shader was not made through MakeShader. SetShader
    // is not called again: the material finds the new object through the ID it still holds.
    shaders.push_back(reloaded);
    EXPECT_EQ(material->GetShader(), reloaded);
    // Destroying an unrelated shader leaves the reference where it is.
    Destroy(first);
    EXPECT_EQ(material->GetShader(), reloaded);
}

// Little-endian bytes of the binary form.
struct Bytes
{
    std::vector<UInt8> out;
    Bytes& u32(UInt32 v)
    {
        // Lowest byte first: 2500 is 0x9C4 and is written as C4 09 00 00.
        for (int i = 0; i < 4; ++i)
            out.push_back(UInt8(v >> (8 * i)));
        return *this;
    }
    Bytes& f32(float f)
    {
        UInt32 v;
        // Copies the bit pattern; a cast would convert the number, turning 1.5 into 1.
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    Bytes& str(const std::string& s)
    {
        // A string is its length, its characters, then zeros up to a multiple of four. "MY_KEY"
        // takes 4 + 6 = 10 bytes and gets two zeros. The padding is counted from the start of the
        // buffer, which works because every other field is four bytes long.
        u32((UInt32)s.size());
        out.insert(out.end(), s.begin(), s.end());
        while (out.size() % 4)
            out.push_back(0);
        return *this;
    }
};

TEST_F(MaterialWorld, SerializedLayoutAgainstAHandMadeFixture)
{
    // The order of these calls is the layout under test: name, shader reference, keywords, queue,
    // then the texture, float and colour maps, each led by its count.
    Bytes fixture;
    fixture.str("Handmade");
    fixture.u32(0).u32(0);                          // m_Shader: none
    fixture.u32(2).str("SPOT").str("MY_KEY");       // m_ShaderKeywords
    fixture.u32(2500);                              // m_CustomRenderQueue
    // One entry: the property name, two words for a null texture reference, scale (2, 3) and
    // offset (0.5, 0.25).
    fixture.u32(1).str("_MainTex").u32(0).u32(0).f32(2).f32(3).f32(0.5f).f32(0.25f);
    fixture.u32(2).str("_Glow").f32(1.5f).str("_Alpha").f32(0.5f);
    fixture.u32(1).str("_Color").f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f);

    Material* material = Track(static_cast<Material*>(Object::Produce(Material::ClassID, 0, kMemBaseObject,
                                                                      kCreateAndRegister)));
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(fixture.out.data(), fixture.out.data() + fixture.out.size());
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, fixture.out.size());
        material->SerializeRead(transfer);
        EXPECT_FALSE(transfer.HasFailed());
        // The read must end on the last byte of the fixture. A field too many or too few would
        // show here even if the values before it looked right.
        EXPECT_EQ(transfer.GetStream().End(), fixture.out.size());
    }
    EXPECT_STREQ(material->GetName(), "Handmade");
    EXPECT_EQ(material->GetCustomRenderQueue(), 2500);
    ASSERT_EQ(material->GetShaderKeywords().size(), 2u);
    EXPECT_EQ(material->GetShaderKeywords()[1], "MY_KEY");
    const Corva::CorvaPropertySheet& saved = material->GetSavedProperties();
    ASSERT_EQ(saved.m_TexEnvs.size(), 1u);
    const Corva::CorvaTexEnv& env = saved.m_TexEnvs.at(PropertyID("_MainTex"));
    EXPECT_EQ(env.m_Scale.x, 2.0f);
    EXPECT_EQ(env.m_Scale.y, 3.0f);
    EXPECT_EQ(env.m_Offset.x, 0.5f);
    EXPECT_EQ(env.m_Offset.y, 0.25f);
    EXPECT_EQ(saved.m_Floats.at(PropertyID("_Glow")), 1.5f);
    EXPECT_EQ(saved.m_Floats.at(PropertyID("_Alpha")), 0.5f);
    EXPECT_EQ(saved.m_Colors.at(PropertyID("_Color")).b, 0.3f);

    // Written back: the maps in ID order, which is the order the fixture's names got their IDs
    // unless another test named them first, so compare against the written form of the same maps.
    dynamic_array<UInt8> written;
    {
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer(0);
        transfer.GetStream().Init(writer);
        material->SerializeWrite(transfer);
        // Finish has to succeed before the bytes are compared, and it is called while the writer
        // and the transfer still exist.
        ASSERT_TRUE(transfer.GetStream().Finish());
    }
    Bytes expected;
    expected.str("Handmade").u32(0).u32(0).u32(2).str("SPOT").str("MY_KEY").u32(2500);
    expected.u32(1).str("_MainTex").u32(0).u32(0).f32(2).f32(3).f32(0.5f).f32(0.25f);
    expected.u32(2);
    // Property IDs depend on which name was used first in the whole process, so the expected order
    // of the two floats is chosen at run time.
    if (PropertyID("_Glow") < PropertyID("_Alpha"))
        expected.str("_Glow").f32(1.5f).str("_Alpha").f32(0.5f);
    else
        expected.str("_Alpha").f32(0.5f).str("_Glow").f32(1.5f);
    expected.u32(1).str("_Color").f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f);
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()), expected.out);
}

TEST_F(MaterialWorld, AnArrayCountLargerThanTheBytesLeftReadsNothing)
{
    Bytes fixture;
    // Name, null shader reference, no keywords and queue 0: a valid start, so that the reader gets
    // as far as the texture map.
    fixture.str("Bad").u32(0).u32(0).u32(0).u32(0);
    // This claims 268,435,456 entries, while the stream ends right after the count.
    fixture.u32(0x10000000);  // m_TexEnvs count far beyond the data
    CoreTesting::LogCapture log;
    Material* material = Track(static_cast<Material*>(Object::Produce(Material::ClassID, 0, kMemBaseObject,
                                                                      kCreateAndRegister)));
    dynamic_array<UInt8> buffer;
    buffer.assign(fixture.out.data(), fixture.out.data() + fixture.out.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    transfer.GetStream().Init(reader, 0, fixture.out.size());
    material->SerializeRead(transfer);
    // No entry may be made up from data that is not there, so the map has to stay empty.
    EXPECT_TRUE(material->GetSavedProperties().m_TexEnvs.empty());
}

TEST_F(MaterialWorld, TypeTreeCarriesVersionsAndTheScaleOffsetFlag)
{
    Material* material = Track(Material::CreateObjectFromCode(kMemBaseObject));
    TypeTree tree;
    BuildTypeTreeForObject(*material, tree, 0);
    // Declared ahead of its assignment because the lambda calls itself through this variable,
    // which it captures by reference.
    std::function<void(const TypeTree&, int)> walk;
    bool sawScaleFlag = false, sawOffsetFlag = false;
    // Starting at -1 makes the version checks fail if the walk never meets a node of that type.
    int materialVersion = -1, sheetVersion = -1;
    walk = [&](const TypeTree& node, int depth) {
        if (node.m_Type == "Material")
            materialVersion = node.m_Version;
        if (node.m_Type == "CorvaPropertySheet")
            sheetVersion = node.m_Version;
        // The flag is looked up by field name at any depth, since scale and offset sit inside the
        // texture entries, several levels below the material.
        if (node.m_Name == "m_Scale")
            sawScaleFlag = (node.m_MetaFlag & 0x200000) != 0;
        if (node.m_Name == "m_Offset")
            sawOffsetFlag = (node.m_MetaFlag & 0x200000) != 0;
        for (const auto& child : node.m_Children)
            walk(*child, depth + 1);
    };
    walk(tree, 0);
    EXPECT_EQ(materialVersion, 3);
    EXPECT_EQ(sheetVersion, 2);
    EXPECT_TRUE(sawScaleFlag);
    EXPECT_TRUE(sawOffsetFlag);
}
} // namespace

namespace
{
TEST_F(MaterialWorld, DefaultDiffuseMaterialTakesTheShaderNamedDiffuse)
{
    // Must be named exactly "Diffuse", since that name is how the default diffuse material finds
    // its shader.
    Shader* diffuse = MakeShader(R"(Shader "Diffuse" {
        Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
        SubShader { Pass { Color [_Color] } }
    })");
    // Not tracked, because the test destroys this one itself further down and TearDown would
    // destroy it again.
    Material* material = Material::GetDefaultDiffuseMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), diffuse);
    EXPECT_EQ(material->GetHideFlags(), kHideFlagsInternal);
    EXPECT_EQ(Material::GetDefaultDiffuseMaterial(), material) << "kept while it resolves";
    // A null material asks for a copy of the default diffuse one.
    Material* copy = Track(Material::GetInstantiatedMaterial(nullptr, 55, true));
    // The default material is named after its shader, so its instance becomes "Diffuse
    // (Instance)".
    EXPECT_STREQ(copy->GetName(), "Diffuse (Instance)");
    EXPECT_EQ(copy->GetShader(), diffuse);
    // The kept material has to go as well as the shader; otherwise the next request would return
    // it instead of choosing a shader again.
    DestroySingleObject(material);

    // Gone, and no shader of that name among the game's: the engine's own "Diffuse" stands in, made once.
    Destroy(diffuse);
    Material* fallback = Track(Material::GetDefaultDiffuseMaterial());
    ASSERT_NE(fallback, nullptr);
    Shader* builtin = fallback->GetShader();
    ASSERT_NE(builtin, nullptr);
    EXPECT_NE(builtin, Shader::GetDefault());
    EXPECT_STREQ(builtin->GetName(), "Diffuse");
    EXPECT_EQ(builtin->GetHideFlags(), kHideFlagsInternal);
    // Asking for the built-in shader directly returns the same object the material already uses,
    // so no second one was made.
    EXPECT_EQ(GetBuiltinDiffuseShader(), builtin);
}
} // namespace
