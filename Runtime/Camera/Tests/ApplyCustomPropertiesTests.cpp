// A renderer's property overrides reach the shared material's built sheet for its own draw only.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
// Registers or looks up the name and returns its index. Shader, material and block all key their
// values by this number, so the test has to ask for it rather than assume one.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Handed over as a function pointer in SetUp. With linear space active, SetColor has to convert
// what it is given, which is what lets the test tell converted colours from unconverted ones.
int LinearSource() { return kLinearColorSpace; }

// The least that makes BaseRenderer concrete. The empty material pointer does no harm here because
// the test passes the material and shader to ApplyCustomProperties itself.
class OverrideRenderer : public BaseRenderer
{
public:
    OverrideRenderer() : BaseRenderer(1) {}
    void Render(int, const ShaderChannelBindings&) override {}
    void RefreshTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Corva::Material> GetMaterial(int) const override { return PPtr<Corva::Material>(); }
};

class CustomPropertiesWorld : public ShaderTesting::ShaderWorld
{
protected:
    void SetUp() override
    {
        // A function-local static runs the registration once per process, however many tests use
        // the fixture, and before the base class sets up its world.
        static const bool registered = [] {
            RegisterMaterialClass();
            return true;
        }();
        (void)registered;
        ShaderWorld::SetUp();
        SetActiveColorSpaceSource(LinearSource);
    }
    void TearDown() override
    {
        // The material is still null if the test stops at its IsSupported assertion, hence the
        // check. It is destroyed while the base class's world still stands.
        if (material)
            DestroySingleObject(material);
        // The source is global, so leaving it set would carry linear space over into later tests.
        SetActiveColorSpaceSource(nullptr);
        ShaderWorld::TearDown();
    }
    Corva::Material* material = nullptr;
};

// Copies the four floats starting at x, so a result taken before an override keeps the old values.
// The id must already be in the sheet's vectors: at() throws otherwise.
std::vector<float> SheetVector(Corva::Material& material, int id)
{
    const float* v = &material.GetPropertySheet()->GetVectors().at(id).x;
    return std::vector<float>(v, v + 4);
}

TEST_F(CustomPropertiesWorld, OverridesLastOneDrawAndLeaveTheSharedMaterialAlone)
{
    // The pass refers to _Color, _Cull, _Tint and _Shine but not to _Other. That difference
    // decides which overrides may reach the sheet.
    Shader* shader = MakeShader(R"(Shader "Test/Overrides" {
        Properties {
            _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
            _Cull ("Cull", Float) = 0
            _Tint ("Tint", Vector) = (1, 1, 1, 1)
            _Other ("Other", Float) = 4
            _Shine ("Shine", Float) = 0.5
            _MainTex ("Base", 2D) = "white" { }
        }
        SubShader { Pass { Cull [_Cull] Color [_Color] Material { Diffuse [_Tint] Shininess [_Shine] }
            SetTexture [_MainTex] { combine texture * primary } } }
    })");
    ASSERT_TRUE(shader->IsSupported());
    material = Corva::Material::CreateMaterial(*shader, 0);
    const int color = PropertyID("_Color"), cull = PropertyID("_Cull"), tint = PropertyID("_Tint"),
              other = PropertyID("_Other"), shine = PropertyID("_Shine");
    const dynamic_array<int>& used = shader->GetRuntimeShader()->GetSubShader(0).GetUsedPropertyIDs();
    auto uses = [&](int id) {
        for (int u : used)
            if (u == id)
                return true;
        return false;
    };
    // The later checks mean something only if this split holds: an override ignored because the
    // pass does not use it must not be confused with one skipped for its type or size.
    ASSERT_TRUE(uses(color) && uses(cull) && uses(tint) && uses(shine));
    ASSERT_FALSE(uses(other));

    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    const std::vector<float> materialColor = SheetVector(*material, color);
    // The sRGB curve by hand: (0.5 + 0.055) / 1.055 is about 0.526, and to the power 2.4 about
    // 0.214. The sheet holds this while the saved colour stays 0.5.
    const float linearHalf = std::pow((0.5f + 0.055f) / 1.055f, 2.4f);
    ASSERT_NEAR(materialColor[0], linearHalf, 1e-5f);
    const UInt32 materialHash = material->GetPropertiesHash();
    const float cullOff = 0.0f;
    // The expected hash covers just the four bytes of the _Cull value. Of the properties here it
    // is the one that drives render state, so changing the colour does not enter the hash.
    ASSERT_EQ(materialHash, MurmurHash2A(&cullOff, 4, 0x9747b28c));

    // The block holds colours already in the active (linear) space.
    ShaderPropertyBlock block;
    const float overrideColor[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    block.AddVector(color, overrideColor);
    block.AddFloat(cull, 2.0f);
    block.AddFloat(other, 9.0f);
    // A texture entry under a used name holds a texture ID, not a value.
    block.AddTexture(shine, 2, 77);
    const float two[2] = {5.0f, 6.0f};
    // Only two values back this entry while _Tint has four, so applying it would leave a
    // half-written vector. The sheet is expected to keep (1, 1, 1, 1).
    block.AddProperty(tint, two, 1, 2, 1);
    OverrideRenderer withOverrides;
    withOverrides.SetCustomProperties(&block);
    OverrideRenderer plain;

    {
        // The braces matter: restore has to go out of scope before the next renderer applies its
        // properties, as that is when the overridden sheet values go back.
        CustomPropertiesRestore restore;
        withOverrides.ApplyCustomProperties(*material, shader, 0, restore);
        // Compared exactly. A second conversion to linear would turn the 0.1 into about 0.01.
        EXPECT_EQ(SheetVector(*material, color), std::vector<float>(overrideColor, overrideColor + 4))
            << "written unconverted";
        EXPECT_EQ(material->GetPropertySheet()->GetFloats().at(cull), 2.0f);
        const float cullBack = 2.0f;
        EXPECT_EQ(material->GetPropertiesHash(), MurmurHash2A(&cullBack, 4, 0x9747b28c))
            << "the draw's state follows the override";
        EXPECT_EQ(material->GetPropertySheet()->GetFloats().at(other), 4.0f) << "not used by the pass";
        EXPECT_EQ(material->GetPropertySheet()->GetFloats().at(shine), 0.5f) << "texture entries are skipped";
        EXPECT_EQ(SheetVector(*material, tint), (std::vector<float>{1, 1, 1, 1})) << "two components: skipped";
        // The saved values are the asset's, not the renderer's.
        EXPECT_EQ(material->GetSavedProperties().m_Colors.at(color).r, 0.5f);
        EXPECT_EQ(material->GetSavedProperties().m_Floats.at(cull), 0.0f);
    }
    // The next renderer with the same material draws with the material's own values.
    {
        CustomPropertiesRestore restore;
        plain.ApplyCustomProperties(*material, shader, 0, restore);
        // A renderer without a block overrides nothing, so there is nothing to put back.
        EXPECT_TRUE(restore.IsEmpty());
        // Exact equality with the copy taken before the first draw: the old floats return as they
        // were, not recomputed from the saved colour.
        EXPECT_EQ(SheetVector(*material, color), materialColor);
        EXPECT_EQ(material->GetPropertySheet()->GetFloats().at(cull), 0.0f);
        EXPECT_EQ(material->GetPropertiesHash(), materialHash);
        EXPECT_NEAR(material->GetColor(color).r, 0.5f, 1e-4f);
    }
}
} // namespace
