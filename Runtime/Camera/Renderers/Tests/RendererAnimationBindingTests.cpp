// The renderer's animation bindings: which curve paths they accept and the attributes they make
// (hashes worked out by zlib's CRC-32), material-slot swaps, and material-property reads and
// writes through the renderer's own property block in both colour spaces.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/RendererAnimationBindings.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using Corva::Material;

namespace
{
// Keeps the low 28 bits of the CRC-32, which leaves the top four bits of an attribute free for
// flags. In the table below bits 28 and 29 hold the component (r or x 0, g 1, b or z 2, a or w 3),
// bit 30 marks a colour and bit 31 a plain float, so material._Color.a is the hash | 0x30000000 |
// 0x40000000.
UInt32 Hash28(const char* name)
{
    return UInt32(crc32(0L, reinterpret_cast<const Bytef*>(name), uInt(std::strlen(name)))) & 0x0FFFFFFFu;
}

// Init makes the name known as well as looking it up. A test that needs a name no shader here
// declares calls this before binding, because a hash without a known name binds to property
// 0x0FFFFFFF.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// ColorSpaceSource returns this and SetUp installs that function as the engine's source, so a test
// can change the colour space halfway through by assigning here.
int s_ColorSpace = kGammaColorSpace;
int ColorSpaceSource() { return s_ColorSpace; }

// The sRGB curve (IEC 61966-2-1) from gamma to linear.
double SRGBToLinear(double value)
{
    // The two pieces meet near 0.0031308. An input of 0.5 takes the power branch: (0.555 / 1.055)
    // to the power 2.4 is about 0.2140.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The default values double as expected results: _Shininess 0.7 exists in this shader alone, so
// reading it must reach a material made from it.
const char* kRedShader = R"(Shader "Test/Red" {
    Properties {
        _Color ("Main Color", Color) = (1, 0, 0, 1)
        _Shininess ("Shininess", Float) = 0.7
    }
    SubShader { Pass { Color [_Color] } }
})";
// Its green of 0.75 differs from the 0 in the red shader, so a read of _Color.g shows which
// material answered.
const char* kGreenShader = R"(Shader "Test/Green" {
    Properties {
        _Color ("Main Color", Color) = (0, 0.75, 0, 1)
    }
    SubShader { Pass { Color [_Color] } }
})";
// Has no properties at all, so a material made from it must be passed over when a property is
// looked up.
const char* kPlainShader = R"(Shader "Test/Plain" {
    SubShader { Pass { } }
})";

// Gives each test a fresh renderer with default state, while class registration and engine
// start-up happen once per process. Materials come from MakeMaterial and belong to the fixture, so
// tests must not destroy them.
class RendererBindingWorld : public ShaderTesting::ShaderWorld
{
protected:
    void SetUp() override
    {
        // A function-local static runs its initialiser once, although SetUp runs for each test.
        // The classes must be registered before the class init callbacks below are called.
        static const bool registered = [] {
            RegisterMaterialClass();
            Mesh::RegisterClassCallbacks();
            MeshFilter::RegisterMeshFilterClass();
            MeshRenderer::RegisterMeshRendererClass();
            return true;
        }();
        (void)registered;
        ShaderWorld::SetUp();
        // The binding registry is created before the class init callbacks run. The fixture adds no
        // bindings itself, so the pairs checked in the first test have to come from that start-up.
        static const bool initialized = [] {
            CreateAnimationBindingRegistry();
            MessageHandler::StaticInitialize();
            Object::CallClassInitCallbacks();
            GetMessageHandler()->Initialize();
            return true;
        }();
        (void)initialized;
        // A failed ASSERT can leave a test while the space is still linear, so the value is reset
        // here instead of relying on the test's last lines.
        s_ColorSpace = kGammaColorSpace;
        SetActiveColorSpaceSource(ColorSpaceSource);
        renderer = static_cast<MeshRenderer*>(
            Object::Produce(MeshRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
        renderer->ResetToDefaults();
    }
    void TearDown() override
    {
        // The renderer goes first, while the materials its slots refer to still exist.
        DestroySingleObject(renderer);
        for (Material* material : materials)
            DestroySingleObject(material);
        materials.clear();
        // Takes the test's function out of the engine before the base class tears down, so the
        // colour space no longer depends on this fixture.
        SetActiveColorSpaceSource(nullptr);
        ShaderWorld::TearDown();
    }
    Material* MakeMaterial(const char* shaderText)
    {
        // Each call makes its own shader and material, so two calls with the same text still give
        // different instance IDs.
        Material* material = Material::CreateMaterial(*MakeShader(shaderText), 0);
        materials.push_back(material);
        return material;
    }
    void SetMaterials(const std::vector<Material*>& slots)
    {
        // The count is set before the entries so that each index written below is inside the slot
        // array. The same material may fill several slots.
        renderer->SetMaterialCount(int(slots.size()));
        for (size_t i = 0; i < slots.size(); ++i)
            renderer->SetMaterialEntry(PPtr<Material>(slots[i]), int(i));
    }
    // Generates and binds the path on the renderer; false when the binding refuses it.
    bool Bind(const IAnimationBinding& binding, const char* path, bool objectReference, BoundGenericValue& bound)
    {
        GenericBinding generic;
        if (!binding.GenerateBinding(path, objectReference, generic))
            return false;
        // Later reads and writes receive just the bound value, so it has to carry the renderer
        // they act on.
        bound.targetObject = renderer;
        // The returned kind is dropped here; the test that checks it calls BindValue directly.
        binding.BindValue(*renderer, generic, bound);
        return true;
    }

    // The tests call these two objects directly. The registry's own instances are looked at in the
    // first test alone.
    RendererAnimationBinding slots;
    RendererMaterialAnimationBinding properties;
    MeshRenderer* renderer = nullptr;
    std::vector<Material*> materials;
};
} // namespace

TEST_F(RendererBindingWorld, TheRendererClassRegistersBothBindingsForClass25)
{
    const AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    // The exact count makes the indexing below valid, and the fixed indices also check the order:
    // 21 for material slots, then 22 for material properties.
    ASSERT_EQ(registry.GetRegisteredPairs().size(), 2u);
    EXPECT_EQ(registry.GetRegisteredPairs()[0].classID, 25);
    EXPECT_EQ(registry.GetRegisteredPairs()[0].bindingType, 21);
    // dynamic_cast of a null pointer gives null, so this one check catches both an absent binding
    // and one of the wrong type.
    EXPECT_NE(dynamic_cast<RendererAnimationBinding*>(registry.GetBinding(21)), nullptr);
    EXPECT_EQ(registry.GetRegisteredPairs()[1].classID, 25);
    EXPECT_EQ(registry.GetRegisteredPairs()[1].bindingType, 22);
    EXPECT_NE(dynamic_cast<RendererMaterialAnimationBinding*>(registry.GetBinding(22)), nullptr);
}

TEST_F(RendererBindingWorld, PathsAndTheAttributesTheyGenerate)
{
    struct Case
    {
        bool materialProperty;  // which binding
        const char* path;
        bool objectReference;
        bool accepted;
        // Compared for accepted paths only; the 0 in refused rows is a filler.
        UInt32 attribute;
    };
    // Slot paths need an object reference and property paths need a float, so each kind is also
    // tried the wrong way round. Prefixes are case sensitive, and a dot after the property name
    // must be followed by exactly one known component letter.
    const Case cases[] = {
        {false, "m_Materials.Array.data[2]", true, true, 2},
        {false, "m_Materials.Array.data[0]", true, true, 0},
        {false, "m_Materials.Array.data[2]", false, false, 0},
        {false, "m_Materials.Array.data[-1]", true, false, 0},
        {false, "m_Materials.Array.data2", true, false, 0},
        {false, "m_materials.Array.data[2]", true, false, 0},
        {false, "material._Color.a", true, false, 0},
        {true, "material._Color.a", false, true, Hash28("_Color") | 0x30000000u | 0x40000000u},
        {true, "material._Color.r", false, true, Hash28("_Color") | 0x40000000u},
        {true, "material._Color.g", false, true, Hash28("_Color") | 0x10000000u | 0x40000000u},
        {true, "material._MainTex_ST.z", false, true, Hash28("_MainTex_ST") | 0x20000000u},
        {true, "material._MainTex_ST.x", false, true, Hash28("_MainTex_ST")},
        {true, "material._MainTex_ST.w", false, true, Hash28("_MainTex_ST") | 0x30000000u},
        {true, "material._Shininess", false, true, Hash28("_Shininess") | 0x80000000u},
        {true, "material._Color.a", true, false, 0},
        {true, "material._Color.rg", false, false, 0},
        {true, "material._Color.", false, false, 0},
        {true, "material._Color.q", false, false, 0},
        {true, "Material._Color.a", false, false, 0},
        {true, "m_Materials.Array.data[2]", false, false, 0},
    };
    for (const Case& c : cases)
    {
        const IAnimationBinding& binding = c.materialProperty ? static_cast<const IAnimationBinding&>(properties)
                                                              : static_cast<const IAnimationBinding&>(slots);
        GenericBinding generic;
        generic.attribute = 0;
        const bool accepted = binding.GenerateBinding(c.path, c.objectReference, generic);
        EXPECT_EQ(accepted, c.accepted) << c.path << (c.objectReference ? " (object reference)" : " (float)");
        // When acceptance itself is wrong, the check above has already reported it, so the
        // attribute is compared only if both sides say yes.
        if (accepted && c.accepted)
        {
            EXPECT_EQ(UInt32(generic.attribute), c.attribute) << c.path;
        }
    }
}

TEST_F(RendererBindingWorld, BindingMapsTheHashToThePropertyIDAndKeepsKindAndComponent)
{
    // Makes sure _Color has an ID before binding; this test creates no shader that would name it.
    const int color = PropertyID("_Color");
    BoundGenericValue bound;
    ASSERT_TRUE(Bind(properties, "material._Color.b", false, bound));
    // The property ID takes the place of the hash in the low 28 bits, while component 2 for b and
    // the colour flag pass through unchanged.
    EXPECT_EQ(bound.GetTargetWord(), (UInt32(color) & 0x0FFFFFFF) | 0x20000000u | 0x40000000u);
    GenericBinding generic;
    // Nothing passes this name to ShaderPropertyName, so the hash has no ID to map to. Generating
    // still succeeds because it needs only the text.
    ASSERT_TRUE(properties.GenerateBinding("material._NeverNamedAnywhere", false, generic));
    EXPECT_EQ(properties.BindValue(*renderer, generic, bound), IAnimationBinding::kBindFloat);
    EXPECT_EQ(bound.GetTargetWord(), 0x0FFFFFFFu | 0x80000000u) << "no such name: property 0x0FFFFFFF";
    ASSERT_TRUE(slots.GenerateBinding("m_Materials.Array.data[1]", true, generic));
    // For slots the bound kind is the binding type itself, 21, and the target word is the plain
    // slot index without flags.
    EXPECT_EQ(slots.BindValue(*renderer, generic, bound), 21);
    EXPECT_EQ(bound.GetTargetWord(), 1u);
}

TEST_F(RendererBindingWorld, MaterialSlotCurvesSwapTheSlotsMaterialAndIgnoreSlotsPastTheEnd)
{
    Material* red = MakeMaterial(kRedShader);
    Material* green = MakeMaterial(kGreenShader);
    // Both slots start with the same material, so a write that hit slot 0 by mistake would show up
    // in the checks below.
    SetMaterials({red, red});
    BoundGenericValue slot1, slot5;
    ASSERT_TRUE(Bind(slots, "m_Materials.Array.data[1]", true, slot1));
    // Binding does not compare the index with the slot count of 2. The range matters only when the
    // value is read or written.
    ASSERT_TRUE(Bind(slots, "m_Materials.Array.data[5]", true, slot5));
    EXPECT_EQ(slots.GetPPtrValue(slot1), red->GetInstanceID());
    slots.SetPPtrValue(slot1, green->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1).GetInstanceID(), green->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), red->GetInstanceID());
    slots.SetPPtrValue(slot5, green->GetInstanceID());
    // A write past the end must neither grow the array nor fail, and a read there gives instance
    // ID 0.
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(slots.GetPPtrValue(slot5), 0);
    EXPECT_EQ(slots.GetFloatValue(slot1), 0.0f);
}

TEST_F(RendererBindingWorld, ReadsFallBackToTheFirstMaterialWithThePropertyUntilTheBlockHasIt)
{
    Material* plain = MakeMaterial(kPlainShader);
    Material* green = MakeMaterial(kGreenShader);
    Material* red = MakeMaterial(kRedShader);
    // The order matters: lookup goes from slot 0 upwards, so _Color.g must come from green in slot
    // 1 and not from red in slot 2, whose g is 0.
    SetMaterials({plain, green, red});
    BoundGenericValue g, shininess, missing;
    ASSERT_TRUE(Bind(properties, "material._Color.g", false, g));
    ASSERT_TRUE(Bind(properties, "material._Shininess", false, shininess));
    ASSERT_TRUE(Bind(properties, "material._NotOnAnyMaterial", false, missing));
    // Binding alone creates no property block, so the three reads that follow can only be answered
    // by the materials, or by 0 when none has the property.
    EXPECT_EQ(renderer->GetCustomProperties(), nullptr);
    EXPECT_FLOAT_EQ(properties.GetFloatValue(g), 0.75f) << "slot 1's green; slot 0 lacks _Color";
    EXPECT_FLOAT_EQ(properties.GetFloatValue(shininess), 0.7f) << "only slot 2 has _Shininess";
    EXPECT_EQ(properties.GetFloatValue(missing), 0.0f);

    // The first write creates the block, and from then on the block's value hides the material's.
    properties.SetFloatValue(g, 0.25f);
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    EXPECT_FLOAT_EQ(properties.GetFloatValue(g), 0.25f);
    EXPECT_FLOAT_EQ(green->GetColor(PropertyID("_Color")).g, 0.75f) << "the shared material is untouched";
    EXPECT_NE(renderer->GetCachedCustomPropertiesHash(), 0u) << "the write refreshed the block's hash";
    properties.SetFloatValue(shininess, 2.0f);
    EXPECT_FLOAT_EQ(properties.GetFloatValue(shininess), 2.0f);
    properties.SetFloatValue(missing, 3.0f);
    EXPECT_FLOAT_EQ(properties.GetFloatValue(missing), 3.0f) << "an unnamed property gets its own entry";

    // A vector property whose name is known (as a shader naming it makes it).
    const int offsets = PropertyID("_Offsets");
    BoundGenericValue z;
    ASSERT_TRUE(Bind(properties, "material._Offsets.z", false, z));
    properties.SetFloatValue(z, 5.0f);
    EXPECT_FLOAT_EQ(properties.GetFloatValue(z), 5.0f);
    // The stored vector is indexed by component, so .z lands at index 2.
    const float* vector = renderer->GetCustomProperties()->FindVector(offsets);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector[2], 5.0f);
}

TEST_F(RendererBindingWorld, ColourWritesInLinearSpaceAreStoredLinearAndReadBackInGamma)
{
    s_ColorSpace = kLinearColorSpace;
    BoundGenericValue r, a;
    ASSERT_TRUE(Bind(properties, "material._Color.r", false, r));
    ASSERT_TRUE(Bind(properties, "material._Color.a", false, a));
    // 0.5 is a gamma value and is stored as about 0.2140. Reading through the binding converts it
    // back, so the curve sees 0.5 again.
    properties.SetFloatValue(r, 0.5f);
    properties.SetFloatValue(a, 0.5f);
    // Looks into the block directly, because a read through the binding would hide whether the
    // value was converted at all.
    const float* stored = renderer->GetCustomProperties()->FindVector(PropertyID("_Color"));
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored[0], SRGBToLinear(0.5), 1e-5);
    EXPECT_EQ(stored[3], 0.5f) << "alpha is never converted";
    EXPECT_NEAR(properties.GetFloatValue(r), 0.5f, 1e-5);
    EXPECT_NEAR(properties.GetFloatValue(a), 0.5f, 1e-6);

    // Switching the space affects the next write at once: the same 0.5 is now stored unchanged.
    s_ColorSpace = kGammaColorSpace;
    BoundGenericValue b;
    ASSERT_TRUE(Bind(properties, "material._Color.b", false, b));
    properties.SetFloatValue(b, 0.5f);
    EXPECT_EQ(renderer->GetCustomProperties()->FindVector(PropertyID("_Color"))[2], 0.5f);
}
