#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/BuiltinTextureExpectations.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"

namespace
{
#if CORVA_BUILTIN_TEXTURES_ES2_CAPS
// Without volume textures and LumAlpha16, as on the ES 2.0 device.
TEST(BuiltinTextures, BytesFromTheFormulasWithoutVolumeTexturesOrLumAlpha16)
{
    ScopedShaderTestDevice device(false);
    GetGraphicsCaps().supportsTextureFormat[kTexFormatLumAlpha16] = 0;
    InitBuiltinTextures();
    CheckBuiltinTextures(false, false);
    GetGraphicsCaps().supportsTextureFormat[kTexFormatLumAlpha16] = 1;
}
#else
// With volume textures and LumAlpha16, as on the ES 3.0 device.
TEST(BuiltinTextures, BytesFromTheFormulasWithVolumeTexturesAndLumAlpha16)
{
    ScopedShaderTestDevice device(true);
    ASSERT_TRUE(GetGraphicsCaps().IsTextureFormatSupported(kTexFormatLumAlpha16));
    InitBuiltinTextures();
    CheckBuiltinTextures(true, true);
}
#endif
} // namespace
