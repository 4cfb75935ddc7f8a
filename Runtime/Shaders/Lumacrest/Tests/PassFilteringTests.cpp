// Filtering of passes the device cannot run, as a table over the fixed-function capability.
// A grab pass is unsupported while the screen-grab capability is off; normal passes without
// programs are supported here.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Lumacrest/Tests/RuntimeTestSupport.h"

using namespace Lumacrest;
using LumacrestTesting::Build;
using LumacrestTesting::RunnablePass;

namespace
{
// The capabilities and the current device are global, so the fixture has to put both back or later
// tests would run with the values set here.
class PassFiltering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A copy, taken before the first change; TearDown writes it back whole.
        m_Saved = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        // Everything else that a grab pass needs is switched on, so in the table tests the missing
        // screen grab is the one reason why such a pass is unsupported.
        caps.hasRenderToTexture = true;
        caps.npotRenderTextureSupport = 2;
        caps.hasScreenGrab = false;
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The device is a member of the fixture and dies with it, so the global pointer must be
        // cleared first.
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_Saved;
    }

    GraphicsCaps m_Saved;
    LumacrestTesting::ProgramDevice m_Device{8};
};

// One warning reaches the log capture as two strings, the prefix and the message, so it is
// compared as two elements.
std::vector<std::string> Warning(const std::string& line)
{
    return {"WARNING: Shader ", line};
}
} // namespace

TEST_F(PassFiltering, GrabPassSupportFollowsTheCapabilities)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // Passes are reference counted. They are created with new and given back with Release at the
    // end, not with delete.
    Pass* grab = new Pass(kPassGrab);
    Pass* use = new Pass(kPassUse);
    EXPECT_FALSE(grab->IsSupported(nullptr));
    caps.hasScreenGrab = true;
    EXPECT_TRUE(grab->IsSupported(nullptr));
    // Each requirement is removed in turn while the others hold. Support level 0 for such textures
    // is too little, but level 1 is enough, as the last grab check shows.
    caps.npotRenderTextureSupport = 0;
    EXPECT_FALSE(grab->IsSupported(nullptr));
    caps.npotRenderTextureSupport = 1;
    caps.hasRenderToTexture = false;
    EXPECT_FALSE(grab->IsSupported(nullptr));
    caps.hasRenderToTexture = true;
    EXPECT_TRUE(grab->IsSupported(nullptr));
    // All capabilities that the grab pass needs are on at this point, so the refusal comes from
    // the pass type and not from the device.
    EXPECT_FALSE(use->IsSupported(nullptr));
    grab->Release();
    use->Release();
}

TEST_F(PassFiltering, TableOverFixedFunctionSupport)
{
    // Describes the first subshader of a small shader and what must be left of it. arraySize
    // counts every pass still held; passCount leaves out unsupported shadow passes that are held
    // without being used.
    struct Case
    {
        const char* what;
        bool fixedFunction;
        std::string passes;
        bool subShaderKept;
        int arraySize;
        int passCount;
        // Set when shadow passes are all that remains, as in the row where the grab pass is
        // removed and just the shadow caster is left.
        bool needsDefaultPass;
        std::vector<std::string> console;
    };
    // With fixed function an unsupported pass drops the subshader without a message, except for
    // the RGBM lightmap pass, which is removed alone, and shadow passes, which stay uncounted.
    // Without it each removal is logged, and a normal pass left beside a removed one still drops
    // the subshader. Example: A plus an unsupported SHADOWCASTER gives array size 2 and pass count
    // 1.
    const Case cases[] = {
        {"all supported", true, R"(Pass { Name "A" } Pass { Name "B" })", true, 2, 2, false, {}},
        {"lightmap RGBM pass dropped silently", true,
         R"(Pass { Name "A" } GrabPass { Name "G" Tags { "LightMode"="VertexLMRGBM" } })", true, 1, 1, false, {}},
        {"lightmap RGBM value compared exactly", true,
         R"(Pass { Name "A" } GrabPass { Name "G" Tags { "LightMode"="VERTEXLMRGBM" } })", false, 0, 0, false, {}},
        {"other unsupported pass fails silently", true,
         R"(Pass { Name "A" } GrabPass { Name "G" Tags { "LightMode"="ForwardBase" } })", false, 0, 0, false, {}},
        {"unsupported shadow pass kept, not counted", true,
         R"(Pass { Name "A" } GrabPass { Name "G" Tags { "LightMode"="SHADOWCASTER" } })", true, 2, 1, false, {}},
        {"only shadow passes left", false,
         "GrabPass { Name \"G\" } " + RunnablePass("C", "\"LightMode\"=\"SHADOWCASTER\""), true, 1, 1, true,
         Warning("Unsupported: 'F' - Pass 'G' removed.\n")},
        {"a pass without programs", false, "Pass { Name \"N\" } " + RunnablePass("A"), false, 0, 0, false,
         {"WARNING: Shader ", "Unsupported: 'F' - Pass 'N' has no shader programs (Fixed-Function not supported)\n",
          "WARNING: Shader ", "Unsupported: 'F' - Pass 'N' removed.\n", "WARNING: Shader ",
          "Unsupported: 'F' - Has unsupported passes\n"}},
        {"supported pass left beside a removed one", false,
         "GrabPass { Name \"G\" } " + RunnablePass("A"), false, 0, 0, false,
         {"WARNING: Shader ", "Unsupported: 'F' - Pass 'G' removed.\n", "WARNING: Shader ",
          "Unsupported: 'F' - Has unsupported passes\n"}},
        {"every pass removed", false, R"(GrabPass { Name "G" } GrabPass { Name "H" })", false, 0, 0, false,
         {"WARNING: Shader ", "Unsupported: 'F' - Pass 'G' removed.\n", "WARNING: Shader ",
          "Unsupported: 'F' - Pass 'H' removed.\n", "WARNING: Shader ", "Unsupported: 'F' - All passes removed\n"}},
        {"unsupported collector without fixed function", false,
         RunnablePass("A") + R"( GrabPass { Name "G" Tags { "LightMode"="SHADOWCOLLECTOR" } })", true, 2, 1, false, {}},
    };
    for (const Case& c : cases)
    {
        // Must be set before Build, because the passes are filtered while the shader is being
        // built.
        GetGraphicsCaps().hasFixedFunction = c.fixedFunction;
        // Created for each row and before Build, so that it holds the messages of this row alone.
        CoreTesting::LogCapture console;
        // A second subshader that always runs keeps the shader alive, so the first can be seen.
        auto built = Build(std::string(R"(Shader "F" { SubShader { Tags { "Which"="First" } )") + c.passes +
                           " } SubShader { " + RunnablePass("Last") + " } }");
        ASSERT_TRUE(built.shader) << c.what;
        EXPECT_EQ(console.Take(), c.console) << c.what;
        // The second subshader always survives, so the count is 2 or 1. When the first is dropped,
        // index 0 is the second one, and the checks below must be skipped.
        ASSERT_EQ(built.shader->GetSubShaderCount(), c.subShaderKept ? 2 : 1) << c.what;
        if (!c.subShaderKept)
            continue;
        const SubShader& first = built.shader->GetSubShader(0);
        EXPECT_EQ(first.GetArraySize(), c.arraySize) << c.what;
        EXPECT_EQ(first.GetPassCount(), c.passCount) << c.what;
        EXPECT_EQ(first.needsDefaultPass, c.needsDefaultPass) << c.what;
    }
}

TEST_F(PassFiltering, FilterRunsOverFallbackCopiesToo)
{
    GetGraphicsCaps().hasFixedFunction = true;
    auto fallback = Build(R"(Shader "B" { SubShader { Pass { Name "B1" } } })");
    // The map holds a plain pointer that it does not own, so the fallback shader has to stay alive
    // while the second shader is built from it.
    LumacrestTesting::NamedShaders named;
    named.shaders["B"] = fallback.shader.get();
    // The fallback copy runs; the own subshader with an unsupported ForwardBase grab pass does not.
    auto built = Build(R"(Shader "A" { SubShader { GrabPass { Tags { "LightMode"="ForwardBase" } } } Fallback "B" })",
                       named);
    ASSERT_TRUE(built.shader);
    ASSERT_EQ(built.shader->GetSubShaderCount(), 1);
    // The name proves that the remaining subshader came from the fallback, since the own pass has
    // no name.
    EXPECT_EQ(built.shader->GetSubShader(0).GetPass(0)->GetName(), "B1");
}

TEST_F(PassFiltering, StagesTheDeviceCannotCombineMakeThePassUnsupported)
{
    GetGraphicsCaps().hasFixedFunction = true;
    // Four units against five stages: exactly one stage too many for the first subshader, while
    // the second needs one.
    m_Device.combinerUnits = 4;
    std::string stages;
    for (int i = 0; i < 5; ++i)
        stages += "SetTexture [_T" + std::to_string(i) + "] { combine texture * previous } ";
    CoreTesting::LogCapture console;
    auto built = Build(std::string(R"(Shader "F" { SubShader { Pass { Name "FIVE" )") + stages +
                       "} } SubShader { Pass { Name \"ONE\" SetTexture [_T0] { combine texture } } } }");
    ASSERT_TRUE(built.shader);
    // One message in total. The second subshader raises none, and with fixed function on no
    // removal lines follow.
    EXPECT_EQ(console.Take(), Warning("Unsupported: 'F' - Invalid texture combiner\n"));
    // The five-stage subshader is gone; the one-stage pass holds its record, built once.
    ASSERT_EQ(built.shader->GetSubShaderCount(), 1);
    Pass* pass = built.shader->GetSubShader(0).GetPass(0);
    EXPECT_EQ(pass->GetName(), "ONE");
    TextureCombiners* record = pass->GetCombiners();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, 1);
    EXPECT_TRUE(pass->IsSupported(nullptr));
    // Asking for support again must reuse the existing record. A rebuild would show up as a
    // different pointer.
    EXPECT_EQ(pass->GetCombiners(), record);
}
