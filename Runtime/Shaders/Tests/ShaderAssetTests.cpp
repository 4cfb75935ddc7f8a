// Shader assets: parsing on text changes, the error shader for texts that fail, shadow passes,
// failed shaders switched at the end of the frame, reloads, cycles between shaders, the layout.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/Tests/RuntimeTestSupport.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace Lumacrest;
using ShaderTesting::ShaderWorld;

namespace
{
class ShaderAsset : public ShaderWorld
{
protected:
    void SetUp() override
    {
        ShaderWorld::SetUp();
        m_Caps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        ASSERT_NE(Shader::GetDefault(), nullptr);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_Caps;
        ShaderWorld::TearDown();
    }
    GraphicsCaps m_Caps;
    // Makes a device program of every program text, so the error shader's programs exist.
    LumacrestTesting::ProgramDevice m_Device{8};
};

void PutInt(std::vector<UInt8>& bytes, SInt32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back((UInt8)((UInt32)value >> (8 * i)));
}

void PutString(std::vector<UInt8>& bytes, const std::string& text)
{
    PutInt(bytes, (SInt32)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
} // namespace

TEST_F(ShaderAsset, ErrorShaderIsTheSharedDefault)
{
    Shader* error = Shader::GetDefault();
    EXPECT_EQ(error->GetShaderName(), "Hidden/InternalErrorShader");
    EXPECT_EQ(error->GetHideFlags(), 13);
    ASSERT_NE(Shader::GetSharedDefaultRuntimeShader(), nullptr);
    EXPECT_EQ(error->GetRuntimeShader(), Shader::GetSharedDefaultRuntimeShader());
    ASSERT_EQ(error->GetRuntimeShader()->GetSubShaderCount(), 1);
    EXPECT_EQ(error->GetRuntimeShader()->GetSubShader(0).GetArraySize(), 1);
    EXPECT_EQ(Shader::GetDefault(), error);
}

TEST_F(ShaderAsset, FailingTextFallsBackToTheErrorShader)
{
    CoreTesting::LogCapture console;
    Shader* broken = MakeShader(R"(Shader "Broken" { SubShader { Pass { ) } } })");
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetRuntimeShader(), Shader::GetSharedDefaultRuntimeShader());
    EXPECT_EQ(broken->GetShaderName(), "Broken");
    EXPECT_EQ(console.Take(), (std::vector<std::string>{"WARNING: Shader ",
                                                        "Unsupported: 'Broken' - Setting to default shader.\n"}));
    // Its text is kept as given.
    EXPECT_EQ(broken->GetScript(), R"(Shader "Broken" { SubShader { Pass { ) } } })");
}

TEST_F(ShaderAsset, SetScriptReplacesTheRuntimeShader)
{
    Shader* shader = MakeShader(R"(Shader "One" { SubShader { Pass { Name "A" } } })");
    ASSERT_TRUE(shader->IsSupported());
    Pass* first = shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    first->Retain();
    EXPECT_TRUE(shader->SetScriptText(R"(Shader "Two" { SubShader { Pass { Name "B" } Pass { Name "C" } } })", true));
    // The old runtime shader was destroyed: its pass lost the shader's reference.
    EXPECT_EQ(first->GetRefCount(), 1);
    first->Release();
    EXPECT_EQ(shader->GetShaderName(), "Two");
    EXPECT_EQ(shader->GetRuntimeShader()->GetSubShader(0).GetArraySize(), 2);
    EXPECT_FALSE(shader->SetScriptText("Shader \"Three\" {", true));
    EXPECT_EQ(shader->GetRuntimeShader(), Shader::GetSharedDefaultRuntimeShader());
}

TEST_F(ShaderAsset, ShadowPassesAndLightModeLookups)
{
    Shader* shader = MakeShader(R"(Shader "S" {
        SubShader { LOD 100 Tags { "RenderType"="Opaque" } Pass { Tags { "LightMode"="ForwardBase" } } }
        SubShader { Tags { "ForceNoShadowCasting"="true" }
            Pass { Name "CASTER" Tags { "LightMode"="sHaDoWcAsTeR" } }
            Pass { Name "COLLECTOR" Tags { "LightMode"="ShadowCollector" } } } })");
    ASSERT_TRUE(shader->IsSupported());
    RuntimeShader& runtime = *shader->GetRuntimeShader();
    Pass* caster = runtime.GetSubShader(1).GetPass(0);
    Pass* collector = runtime.GetSubShader(1).GetPass(1);
    // Found in any subshader, not only the active one.
    EXPECT_EQ(shader->FindPassWithLightMode(kLightModeShadowCaster), caster);
    EXPECT_EQ(shader->FindPassWithLightMode(kLightModeForwardAdd), nullptr);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    // Subshader 0 names none: the shader's passes. Subshader 1 casts no shadows.
    EXPECT_EQ(shader->GetShadowCasterPass(0), caster);
    EXPECT_EQ(shader->GetShadowCollectorPass(0), collector);
    EXPECT_EQ(shader->GetShadowCasterPass(1), nullptr);
    EXPECT_EQ(shader->GetShadowCollectorPass(1), collector);
    EXPECT_EQ(shader->FindSubShaderWithTag(GetShaderTagID("RenderType"), GetShaderTagID("Opaque")), 0);
    EXPECT_EQ(shader->FindSubShaderWithTag(GetShaderTagID("RenderType"), GetShaderTagID("Transparent")), -1);
}

TEST_F(ShaderAsset, FailedShadersSwitchOnceAtTheEndOfTheFrame)
{
    Shader* shader = MakeShader(R"(Shader "F" { SubShader { Pass { } } })");
    ASSERT_TRUE(shader->IsSupported());
    Shader::RegisterFailedShader(shader);
    Shader::RegisterFailedShader(shader);
    Shader::RegisterFailedShader(nullptr);
    EXPECT_EQ(Shader::GetFailedShaderCount(), 3u);
    EXPECT_TRUE(shader->IsSupported()) << "switched only at the end of the frame";
    Shader::ReplaceFailedShaders();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetRuntimeShader(), Shader::GetSharedDefaultRuntimeShader());
    EXPECT_EQ(Shader::GetFailedShaderCount(), 0u);

    // A shader destroyed before the frame ends is skipped.
    Shader* gone = MakeShader(R"(Shader "G" { SubShader { Pass { } } })");
    Shader::RegisterFailedShader(gone);
    Destroy(gone);
    Shader::ReplaceFailedShaders();
    EXPECT_EQ(Shader::GetFailedShaderCount(), 0u);
}

// A reload follows a lost context: the error shader's runtime shader, shared by every shader drawing
// as it, is made again too, and those shaders move to the new one.
TEST_F(ShaderAsset, ReloadParsesEveryShaderAndTheDefault)
{
    Shader* a = MakeShader(R"(Shader "RA" { SubShader { Pass { } } })");
    Shader* b = MakeShader(R"(Shader "RB" { SubShader { Pass { ) } } })");
    RuntimeShader* before = a->GetRuntimeShader();
    Pass* pass = before->GetSubShader(0).GetPass(0);
    pass->Retain();
    RuntimeShader* shared = Shader::GetSharedDefaultRuntimeShader();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(b->GetRuntimeShader(), shared);
    Pass* sharedPass = shared->GetSubShader(0).GetPass(0);
    sharedPass->Retain();
    Shader::ReloadAllShaders();
    EXPECT_EQ(pass->GetRefCount(), 1) << "the old runtime shader was destroyed";
    pass->Release();
    EXPECT_EQ(sharedPass->GetRefCount(), 1) << "the old shared runtime shader was destroyed";
    sharedPass->Release();
    EXPECT_TRUE(a->IsSupported());
    EXPECT_NE(a->GetRuntimeShader()->GetSubShader(0).GetPass(0), nullptr);
    EXPECT_FALSE(a->NeedsParse());
    RuntimeShader* made = Shader::GetSharedDefaultRuntimeShader();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, shared);
    EXPECT_EQ(Shader::GetDefault()->GetRuntimeShader(), made);
    EXPECT_EQ(b->GetRuntimeShader(), made) << "the failed shader draws as the new error shader";
    EXPECT_FALSE(b->IsSupported());
}

TEST_F(ShaderAsset, OnlyShadowPassesLeftGetTheDefaultPass)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasFixedFunction = false;
    caps.hasScreenGrab = false;
    CoreTesting::LogCapture console;
    Shader* shader = MakeShader(R"(Shader "D" { SubShader { GrabPass { Name "G" } )" +
                                LumacrestTesting::RunnablePass("C", R"("LightMode"="SHADOWCASTER")") + " } }");
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(console.Take(), (std::vector<std::string>{"WARNING: Shader ", "Unsupported: 'D' - Pass 'G' removed.\n",
                                                        "WARNING: Shader ",
                                                        "Unsupported: 'D' - Inserting default pass.\n"}));
    SubShader& sub = shader->GetRuntimeShader()->GetSubShader(0);
    ASSERT_EQ(sub.GetArraySize(), 2);
    EXPECT_EQ(sub.GetPassCount(), 2);
    Pass* defaultPass = Shader::GetSharedDefaultRuntimeShader()->GetSubShader(0).GetPass(0);
    EXPECT_EQ(sub.GetPass(0), defaultPass);
    EXPECT_EQ(defaultPass->GetRefCount(), 2);
    EXPECT_EQ(sub.shadowCasterPass, 1);
}

TEST_F(ShaderAsset, LoadedThenParsedAndTheStoredLayout)
{
    Shader* dependency = MakeShader(R"(Shader "Dep" { SubShader { Pass { } } })");
    Shader* shader = MakeShader(R"(Shader "Saved" { SubShader { Pass { } } Fallback "Dep" })");
    ASSERT_EQ(shader->GetDependencies().size(), 1u);
    EXPECT_FALSE(shader->IsBaked());

    std::vector<UInt8> expected;
    PutString(expected, "");
    PutString(expected, shader->GetScript());
    PutString(expected, "");
    PutInt(expected, 1);
    PutInt(expected, dependency->GetInstanceID());
    PutInt(expected, 0);
    expected.push_back(1); // written as baked
    expected.resize(expected.size() + 3, 0);
    const std::vector<UInt8> bytes = SerializeTesting::WriteToBytes(*shader);
    EXPECT_EQ(bytes, expected);

    auto* loaded = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    shaders.push_back(loaded);
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(*loaded, bytes));
    EXPECT_TRUE(loaded->IsBaked());
    loaded->OnAfterLoadThreaded();
    EXPECT_TRUE(loaded->NeedsParse());
    EXPECT_EQ(loaded->GetRuntimeShader(), nullptr);
    loaded->OnAfterLoad(0);
    EXPECT_FALSE(loaded->NeedsParse());
    EXPECT_TRUE(loaded->IsSupported());
    EXPECT_EQ(loaded->GetShaderName(), "Saved");
    // Baked: the fallback came from its own list, which the parse kept.
    EXPECT_EQ(loaded->GetRuntimeShader()->GetSubShaderCount(), 2);
    EXPECT_EQ(loaded->GetDependencies().size(), 1u);
}

TEST_F(ShaderAsset, GetDependencyResolvesThroughTheList)
{
    Shader* base = MakeShader(R"(Shader "Base/Map" { SubShader { Pass { } } })");
    Shader* shader = MakeShader(R"(Shader "User" { SubShader { Pass { } } Dependency "Map" = "Base/Map"
        Dependency "Empty" = "" })");
    EXPECT_EQ(shader->GetDependency("Map"), base);
    EXPECT_EQ(shader->GetDependency("Empty"), nullptr);
    EXPECT_EQ(shader->GetDependency("map"), nullptr);
}

// Cycles and chains between shader files: every parse ends, and nothing reads freed memory
// (these run under the sanitizer build as well).
TEST_F(ShaderAsset, FallbackAndUsePassCyclesEnd)
{
    Shader* a = MakeUnparsedShader("CA", R"(Shader "CA" { SubShader { Pass { Name "P" } } Fallback "CB" })");
    Shader* b = MakeUnparsedShader("CB", R"(Shader "CB" { SubShader { Pass { Name "Q" } } Fallback "CA" })");
    a->OnAfterLoad(0);
    ASSERT_TRUE(a->IsSupported());
    ASSERT_TRUE(b->IsSupported());
    // B parsed inside A's parse, when A had no runtime shader: B has only its own subshader.
    EXPECT_EQ(b->GetRuntimeShader()->GetSubShaderCount(), 1);
    EXPECT_EQ(a->GetRuntimeShader()->GetSubShaderCount(), 2);

    // Parsing A again while B holds copies of nothing of A's: B keeps its state.
    a->SetScriptText(a->GetScript(), true);
    EXPECT_EQ(a->GetRuntimeShader()->GetSubShaderCount(), 2);

    Shader* c = MakeUnparsedShader("UC", R"(Shader "UC" { SubShader { Pass { Name "C" } UsePass "UD/D" } })");
    Shader* d = MakeUnparsedShader("UD", R"(Shader "UD" { SubShader { Pass { Name "D" } UsePass "UC/C" } })");
    c->OnAfterLoad(0);
    // D's UsePass of C found no runtime shader: D's subshader was dropped, D fell back to the
    // error shader, and C took D's passes from the error shader, which has no pass "D".
    EXPECT_FALSE(d->IsSupported());
    EXPECT_FALSE(c->IsSupported());
}

TEST_F(ShaderAsset, SelfReferencesAndDeepChains)
{
    Shader* self = MakeShader(R"(Shader "Loop" { SubShader { Pass { Name "X" } UsePass "Loop/X" } })");
    EXPECT_FALSE(self->IsSupported());

    // A chain of shaders loaded on the loading thread, each falling back to the next.
    const int depth = 60;
    for (int i = depth - 1; i >= 0; --i)
    {
        const std::string name = "Chain" + std::to_string(i);
        std::string text = "Shader \"" + name + "\" { SubShader { Pass { } } ";
        if (i + 1 < depth)
            text += "Fallback \"Chain" + std::to_string(i + 1) + "\" ";
        if (i == depth - 1)
            text += "Fallback \"Chain0\" ";
        MakeUnparsedShader(name, text + "}");
    }
    Shader* head = mapper->FindShader("Chain0");
    ASSERT_NE(head, nullptr);
    head->OnAfterLoad(0);
    ASSERT_TRUE(head->IsSupported());
    EXPECT_EQ(head->GetRuntimeShader()->GetSubShaderCount(), depth);
}

TEST_F(ShaderAsset, ReparseReachingItselfFindsNoRuntimeShader)
{
    Shader* a = MakeShader(R"(Shader "RA2" { SubShader { Pass { Name "OLD" } } })");
    ASSERT_TRUE(a->IsSupported());
    Shader* b = MakeUnparsedShader("RB2", R"(Shader "RB2" { SubShader { Pass { Name "B" } } Fallback "RA2" })");
    // A's new text falls back to B, which is parsed inside and falls back to A: A's old runtime
    // shader is gone by then, so B must find none rather than copy from it.
    a->SetScriptText(R"(Shader "RA2" { SubShader { Pass { Name "NEW" } } Fallback "RB2" })", true);
    ASSERT_TRUE(b->IsSupported());
    ASSERT_EQ(b->GetRuntimeShader()->GetSubShaderCount(), 1);
    EXPECT_EQ(b->GetRuntimeShader()->GetSubShader(0).GetPass(0)->GetName(), "B");
    ASSERT_EQ(a->GetRuntimeShader()->GetSubShaderCount(), 2);
    EXPECT_EQ(a->GetRuntimeShader()->GetSubShader(0).GetPass(0)->GetName(), "NEW");
    EXPECT_EQ(a->GetRuntimeShader()->GetSubShader(1).GetPass(0)->GetName(), "B");
}

TEST_F(ShaderAsset, FragmentOnlyProgramDrawsWithTheErrorShadersPrograms)
{
    Shader* shader = MakeShader(R"(Shader "FragOnly" { SubShader { Pass {
        Program "fp" { SubProgram "gles " { "!!GLES fragment-only" } } } } })");
    ASSERT_TRUE(shader->IsSupported());
    Pass* pass = shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    SubProgram* chosen[6] = {};
    pass->GetState().SelectSubPrograms(shader, chosen);
    // The error shader's vertex and fragment programs stand in.
    SubProgram* expected[6] = {};
    Shader::GetSharedDefaultRuntimeShader()->GetSubShader(0).GetPass(0)->GetState().SelectSubPrograms(
        Shader::GetDefault(), expected);
    ASSERT_NE(expected[1], nullptr);
    EXPECT_EQ(chosen[1], expected[1]);
    EXPECT_EQ(chosen[2], expected[2]);
    EXPECT_EQ(Shader::GetFailedShaderCount(), 1u);
    EXPECT_TRUE(shader->IsSupported());
    Shader::ReplaceFailedShaders();
    EXPECT_FALSE(shader->IsSupported());
}

// The render state's defaults name the built-in fog values; a pass without a Fog block reads no
// material property, so neither it nor its subshader lists one (a renderer's overrides are matched
// against that list).
TEST_F(ShaderAsset, APassWithoutAFogBlockUsesNoMaterialProperty)
{
    Shader* shader = MakeShader(R"(Shader "Plain" { SubShader { Pass { } } })");
    ASSERT_TRUE(shader->IsSupported());
    SubShader& sub = shader->GetRuntimeShader()->GetSubShader(0);
    EXPECT_EQ(sub.GetPass(0)->GetUsedProperties().byteTotal, 0u);
    EXPECT_TRUE(sub.GetUsedPropertyIDs().empty());
}
