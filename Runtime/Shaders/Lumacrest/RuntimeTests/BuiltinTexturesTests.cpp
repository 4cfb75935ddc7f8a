/*
 * Runs the shared builtin texture checks on a test device that has both optional features, so both
 * flags are passed as true.
 */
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
// A device with volume textures and LumAlpha16, as the ES 3.0 device is.
TEST(BuiltinTextures, BytesFromTheFormulasWithVolumeTexturesAndLumAlpha16)
{
    ScopedShaderTestDevice device(true);
    // Checked first, so that a device without the format stops here instead of failing later in
    // the attenuation bytes. The textures must exist before the check reads them.
    ASSERT_TRUE(GetGraphicsCaps().IsTextureFormatSupported(kTexFormatLumAlpha16));
    InitBuiltinTextures();
    CheckBuiltinTextures(true, true);
}
} // namespace
