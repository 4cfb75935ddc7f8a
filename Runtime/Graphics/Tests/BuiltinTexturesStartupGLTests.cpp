// Graphics start-up on a real headless display makes the builtin textures through the hook the
// textures install: they exist when start-up returns, and the attenuation ramp takes the format of the
// device start-up made (Alpha8 on the ES 2.0 device, which drops LumAlpha16; LumAlpha16 on the ES 3.0
// one). The binary runs once per API.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/GfxDevice/Startup/HeadlessMainDisplay.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/BuiltinTexturesAtStartup.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
int RunApi()
{
    const char* version = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    return version && std::strcmp(version, "2.0") == 0 ? 2 : 3;
}
} // namespace

TEST(BuiltinTexturesStartupGL, StartUpMakesTheBuiltinsInTheFormatsOfTheDeviceItMade)
{
    const int api = RunApi();
    HeadlessGLContext probe(api);
    CORVA_REQUIRE_GL(probe);
    RegisterTextureClasses();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();

    InstallBuiltinTexturesAtGfxStartup();
    HeadlessMainDisplay display(4, 4, api);
    SetMainDisplayContextProvider(&display);
    {
        CoreTesting::LogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    auto* device = dynamic_cast<GfxDeviceGLES20*>(&GetGfxDevice());
    ASSERT_NE(device, nullptr);

    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(white, nullptr) << "start-up made no builtin textures";
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), api == 2 ? kTexFormatAlpha8 : kTexFormatLumAlpha16);

    EXPECT_NE(GetBlackTexture(), nullptr);
    EXPECT_NE(GetDefaultTextureID(2).m_ID, 0);
    EXPECT_NE(GetDefaultTextureID(4).m_ID, 0);

    SetGfxDeviceCreatedHook(nullptr);
    SetMainDisplayContextProvider(nullptr);
}
