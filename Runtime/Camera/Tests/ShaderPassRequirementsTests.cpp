// Which passes of a material's active subshader may draw under the current quality level: a
// pass tagged to require soft vegetation only while the level enables it.
#include <gtest/gtest.h>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
using Corva::Material;

// Each test asks ShaderPassRequirementsMet about passes of this shader while a QualitySettings
// made by the fixture sits in the global slot. SetSoftVegetation flips the flag on the current
// level, and the answers must follow without the material being made again. Pass 0 has no tag,
// pass 1 requires soft vegetation, and pass 2 names an option that puts no condition on it.
const char* kVegetationShader = R"(Shader "Test/Vegetation" {
    SubShader {
        Pass { Color (1, 1, 1, 1) }
        Pass { Tags { "RequireOptions"="SoftVegetation" } Color (1, 0, 0, 1) }
        Pass { Tags { "RequireOptions"="Something Else" } Color (0, 1, 0, 1) }
    }
})";

class PassRequirementWorld : public ShaderTesting::ShaderWorld
{
protected:
    void SetUp() override
    {
        // The static initializer runs once per process, so the class is registered a single time
        // however many tests use the fixture.
        static const bool registered = [] {
            RegisterMaterialClass();
            return true;
        }();
        (void)registered;
        ShaderWorld::SetUp();
        quality = static_cast<QualitySettings*>(
            Object::Produce(QualitySettings::ClassID, 0, kMemManager, kCreateAndRegister));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
    }
    // The material goes first, while the shader world is still up, and the slot is cleared before
    // the settings it points to are destroyed.
    void TearDown() override
    {
        if (material)
            DestroySingleObject(material);
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        DestroySingleObject(quality);
        ShaderWorld::TearDown();
    }
    // Changes the current level only, the one the pass check goes by.
    void SetSoftVegetation(bool enabled)
    {
        quality->GetLevels()[quality->GetCurrentIndex()].softVegetation = enabled;
    }

    QualitySettings* quality = nullptr;
    Material* material = nullptr;
};

TEST_F(PassRequirementWorld, SoftVegetationPassDrawsOnlyWhileTheLevelEnablesIt)
{
    Shader* shader = MakeShader(kVegetationShader);
    ASSERT_TRUE(shader->IsSupported());
    material = Material::CreateMaterial(*shader, 0);
    struct Case
    {
        bool softVegetation;
        int pass;
        bool met;
    };
    // Only pass 1 changes its answer with the flag; passes 0 and 2 are met either way.
    const Case cases[] = {
        {false, 0, true}, {false, 1, false}, {false, 2, true},
        {true, 0, true},  {true, 1, true},   {true, 2, true},
        // Indices the subshader does not have name no drawable pass.
        {true, 3, false}, {false, -1, false},
    };
    for (const Case& c : cases)
    {
        SetSoftVegetation(c.softVegetation);
        EXPECT_EQ(GetSoftVegetationEnabled(), c.softVegetation);
        EXPECT_EQ(ShaderPassRequirementsMet(c.pass, material), c.met)
            << "soft vegetation " << c.softVegetation << ", pass " << c.pass;
    }
    // Pass 0 is met in both states above, so the null material alone makes this false.
    EXPECT_FALSE(ShaderPassRequirementsMet(0, nullptr));
}

TEST_F(PassRequirementWorld, NoQualitySettingsMeansNoSoftVegetation)
{
    // Only the slot is emptied; the settings object lives on through the quality member.
    SetGlobalManager(kQualitySettingsSlot, nullptr);
    EXPECT_FALSE(GetSoftVegetationEnabled());
    SetGlobalManager(kQualitySettingsSlot, quality);
}
} // namespace
