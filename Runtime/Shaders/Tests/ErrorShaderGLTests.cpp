// The built-in error shader parsed for the real ES device (2.0 or 3.0, one binary each) and drawn
// on llvmpipe: a failing shader falls back to it and draws its magenta, read back from the back
// buffer.

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
const uint8_t kWhite[4] = {255, 255, 255, 255};

class ErrorShaderDraw : public GfxDeviceGLTest
{
protected:
    // A centred quad through the shader's first pass over black: the error shader's magenta inside.
    void DrawWithErrorShader(Shader& shader)
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        const ShaderChannelBindings* channels = shader.ApplyPass(0, 0, 0, Lumacrest::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        EXPECT_TRUE(device->IsShaderActive(kShaderVertex)) << "the error shader's program is current";
        QuadMesh mesh(*device);
        mesh.AddQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, kWhite);
        mesh.Draw(false);
        EXPECT_EQ(Pixel(width / 2, height / 2), (std::vector<int>{255, 0, 255, 255}));
        EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 0, 0, 255}));
    }
};
} // namespace

TEST_F(ErrorShaderDraw, FailingShaderDrawsTheErrorShadersColour)
{
    CORVA_DEVICE_TEST_READY();
    ShaderTesting::EnsureShaderClassesRegistered();
    SetGfxDevice(device);
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    ASSERT_NE(Shader::GetSharedDefaultRuntimeShader(), nullptr) << "the error shader runs on this device";

    // Its one pass carries a vertex program the device made and can run.
    {
        Lumacrest::Pass* pass = Shader::GetSharedDefaultRuntimeShader()->GetSubShader(0).GetPass(0);
        Lumacrest::Program* vp = pass->GetState().GetProgram(1);
        ASSERT_NE(vp, nullptr) << "vertex program";
        ASSERT_GT(vp->GetSubProgramCount(), 0u);
        ASSERT_NE(vp->GetSubProgramAt(0)->GetGpuProgram(), nullptr);
        EXPECT_TRUE(vp->GetSubProgramAt(0)->GetGpuProgram()->IsSupported());
    }
    auto* broken = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    EXPECT_FALSE(broken->SetScriptText("Shader \"Broken\" { SubShader { Pass { ) } } }", true));
    DrawWithErrorShader(*broken);
    DestroySingleObject(broken);
}

// The error shader lives for the process, its programs and state objects do not: made on one device,
// it draws again on the device made after that one went (the first's objects are gone with it).
TEST_F(ErrorShaderDraw, TheErrorShaderDrawsOnTheDeviceMadeAfterTheFirstWent)
{
    CORVA_DEVICE_TEST_READY();
    ShaderTesting::EnsureShaderClassesRegistered();
    ASSERT_NE(Shader::GetDefault(), nullptr);
    auto* broken = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    EXPECT_FALSE(broken->SetScriptText("Shader \"Broken\" { SubShader { Pass { ) } } }", true));
    DrawWithErrorShader(*broken);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "second device" : "third device");
        ASSERT_TRUE(RemakeDeviceInNewContext()) << "no new GL ES context";
        EXPECT_FALSE(broken->IsSupported()) << "the shader still draws as the error shader";
        DrawWithErrorShader(*broken);
    }
    DestroySingleObject(broken);
}
