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
class ErrorShaderDraw : public GfxDeviceGLTest
{
};

const uint8_t kWhite[4] = {255, 255, 255, 255};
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

    BeginFrame();
    ResetSceneState(*device, width, height);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    const ShaderChannelBindings* channels = broken->ApplyPass(0, 0, 0, Lumacrest::GetGlobalProperties());
    ASSERT_NE(channels, nullptr);
    EXPECT_TRUE(device->IsShaderActive(kShaderVertex)) << "the error shader's program is current";
    QuadMesh mesh(*device);
    mesh.AddQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, kWhite);
    mesh.Draw(false);
    EXPECT_EQ(Pixel(width / 2, height / 2), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 0, 0, 255}));
    DestroySingleObject(broken);
}
