// The ES 2.0 probe on Mesa: each field against what the test derives itself from the extension text and
// the limits, and the branches Mesa cannot reach through answers overridden in the recorder.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/Tests/CapsProbeTest.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/GfxDevice/GLES20/ProbeCapabilitiesGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Each call to Probe runs the ES 2.0 probe again and returns the result by value, so a test can
// change the answers GL gives between two calls and compare what comes back.
class ProbeCapabilitiesGLES20Test : public CapsProbeTest
{
protected:
    GraphicsCaps Probe() { return ProbeQuietly([](GraphicsCaps& caps) { ProbeCapabilitiesGLES20(caps); }); }
};
} // namespace

TEST_F(ProbeCapabilitiesGLES20Test, FieldsFollowTheExtensionTextAndLimits)
{
    CORVA_GL_TEST_READY();
    const GraphicsCaps caps = Probe();
    // Each row pairs a probed field with the value the test works out itself. Some fields accept
    // either of two extensions, such as hasDXT5, while hasSRGB and hasMRT need both of theirs.
    const struct
    {
        const char* field;
        bool probed;
        bool expected;
    } flags[] = {
        {"hasAnisoFilter", caps.hasAnisoFilter, Has("GL_EXT_texture_filter_anisotropic")},
        {"hasMipLevelBias", caps.hasMipLevelBias, Has("GL_EXT_texture_lod_bias")},
        {"hasMipMaxLevel", caps.hasMipMaxLevel, Has("GL_APPLE_texture_max_level")},
        {"hasBlendMinMax", caps.hasBlendMinMax, Has("GL_EXT_blend_minmax")},
        {"hasBGRA", caps.hasBGRA, Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888")},
        {"hasDXT1", caps.hasDXT1, Has("GL_EXT_texture_compression_s3tc") || Has("GL_EXT_texture_compression_dxt1")},
        {"hasDXT5", caps.hasDXT5, Has("GL_EXT_texture_compression_s3tc") || Has("GL_CHROMIUM_texture_compression_dxt5")},
        {"hasPVRTC", caps.hasPVRTC[0], Has("GL_IMG_texture_compression_pvrtc")},
        {"hasETC1", caps.hasETC1, Has("GL_OES_compressed_ETC1_RGB8_texture")},
        {"hasPackedDepthStencil", caps.hasPackedDepthStencil, Has("GL_OES_packed_depth_stencil")},
        {"hasTwoSidedStencil", caps.hasTwoSidedStencil, Has("GL_OES_packed_depth_stencil")},
        {"hasNativeDepthTexture", caps.hasNativeDepthTexture, Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture")},
        {"hasDepth24", caps.hasDepth24, Has("GL_OES_depth24")},
        {"hasNativeShadowMap", caps.hasNativeShadowMap, Has("GL_EXT_shadow_samplers")},
        {"hasVertexHalfFloat", caps.hasVertexHalfFloat, Has("GL_OES_vertex_half_float")},
        {"hasSRGB", caps.hasSRGB, Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats")},
        {"hasMapBuffer", caps.hasMapBuffer, Has("GL_OES_mapbuffer")},
        {"hasMapBufferRange", caps.hasMapBufferRange, Has("GL_EXT_map_buffer_range")},
        {"hasMRT", caps.hasMRT, Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments")},
        {"hasDiscardFramebuffer", caps.hasDiscardFramebuffer, Has("GL_EXT_discard_framebuffer")},
        {"hasHalfFloatLinearFilter", caps.hasHalfFloatLinearFilter, Has("GL_OES_texture_half_float_linear")},
        {"nearZeroAlphaTestWorkaround (llvmpipe is neither flagged GPU)", caps.nearZeroAlphaTestWorkaround, false},
        {"partialColorMaskWorkaround (no device information yet)", caps.partialColorMaskWorkaround, false},
        {"streamVerticesFromClientMemory", caps.streamVerticesFromClientMemory, true},
        {"clearPendingOnDiscard", caps.clearPendingOnDiscard, true},
        {"disableSubTextureUpload", caps.disableSubTextureUpload, false},
        {"hasRenderToTexture", caps.hasRenderToTexture, true},
    };
    // EXPECT rather than ASSERT lets one run report each field that differs, with its name in the
    // message.
    for (const auto& flag : flags)
        EXPECT_EQ(flag.probed, flag.expected) << flag.field;
    EXPECT_FALSE(caps.isPowerVR);
    EXPECT_EQ(caps.shaderCapsLevel, 30);
    EXPECT_EQ(caps.maxLights, 4);
    // ES 2.0 itself allows textures whose sizes are not powers of two only with clamped addressing
    // and without mipmaps, which is level 1; the extension lifts those limits and gives level 2.
    EXPECT_EQ(caps.npotSupport, Has("GL_OES_texture_npot") ? 2 : 1);
    EXPECT_EQ(caps.maxTextureSize, Integer(GL_MAX_TEXTURE_SIZE));
    EXPECT_EQ(caps.maxCubeMapSize, Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE));
    EXPECT_EQ(caps.maxRenderTextureSize, Integer(GL_MAX_RENDERBUFFER_SIZE));
    // The query runs only when the extension is there, because GL answers an enum it does not know
    // with an error. Without the extension the level has to be 1.
    EXPECT_EQ(caps.maxAnisoLevel, caps.hasAnisoFilter ? Integer(0x84FF) : 1);
    // The same clamp the probe has to apply: at least 1 and at most 32 units, so an answer of 96
    // becomes 32.
    const int units = std::min(32, std::max(1, static_cast<int>(Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS))));
    EXPECT_EQ(caps.maxTexUnits, units);
    EXPECT_EQ(caps.maxTexImageUnits, units);
    if (caps.hasMRT)
    {
        // At most 4 targets are reported, even when the context offers more.
        EXPECT_EQ(caps.maxMRTs, std::min(4, static_cast<int>(Integer(0x8824))));
    }

    // Render-texture formats: under the 2.0 cap there are half-float colour buffers but no float ones.
    EXPECT_FALSE(Has("GL_EXT_color_buffer_float"));
    // Entries 0 and 4 must be 1 and entries 8 and 11 must be 0 on this context, while 1, 2 and 16
    // follow what the context offers. Entry 1 is compared with a probed field that the table above
    // has already checked.
    EXPECT_EQ(caps.supportsRenderTextureFormat[0], 1);
    EXPECT_EQ(caps.supportsRenderTextureFormat[11], 0);
    EXPECT_EQ(caps.supportsRenderTextureFormat[2], Has("GL_EXT_color_buffer_half_float") ? 1 : 0);
    EXPECT_EQ(caps.supportsRenderTextureFormat[1], caps.hasNativeDepthTexture ? 1 : 0);
    EXPECT_EQ(caps.supportsRenderTextureFormat[16], Has("GL_EXT_texture_rg") ? 1 : 0);
    EXPECT_EQ(caps.supportsRenderTextureFormat[4], 1) << "5-6-5 colour is renderable on every ES 2.0 context";
    EXPECT_EQ(caps.supportsRenderTextureFormat[8], 0);
}

TEST_F(ProbeCapabilitiesGLES20Test, UnitCountsAreClampedAndMultipleTargetsNeedBothExtensions)
{
    CORVA_GL_TEST_READY();
    // One answer inside the range, one below and one above: 8 stays 8, 0 is raised to 1 and 64 is
    // cut to 32.
    for (auto [answer, expected] : {std::pair{8, 8}, std::pair{0, 1}, std::pair{64, 32}})
    {
        // The recorder lives for one pass of the loop, so each override ends before the next
        // begins.
        GLCallRecorder recorder;
        recorder.OverrideInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, answer);
        const GraphicsCaps caps = Probe();
        EXPECT_EQ(caps.maxTexUnits, expected) << answer;
        EXPECT_EQ(caps.maxTexCoords, expected) << answer;
    }
    // The edit below needs the name to be in the text: find would otherwise return npos and
    // replace would throw.
    ASSERT_TRUE(Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments"));
    std::string text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Changing only the last letter hides one extension of the pair and leaves GL_NV_draw_buffers
    // in place, so the probe sees half of what multiple targets need.
    text.replace(text.find("GL_NV_fbo_color_attachments"), std::string("GL_NV_fbo_color_attachments").size(),
                 "GL_NV_fbo_color_attachmentz");
    {
        GLCallRecorder recorder;
        recorder.OverrideString(GL_EXTENSIONS, text);
        const GraphicsCaps caps = Probe();
        EXPECT_FALSE(caps.hasMRT);
        // A default-constructed GraphicsCaps supplies the value, so the check holds whatever that
        // default is.
        EXPECT_EQ(caps.maxMRTs, GraphicsCaps().maxMRTs) << "left unchanged";
    }
    // The probe's context description is read again for the unchanged text.
    EXPECT_TRUE(Probe().hasMRT);
}

TEST_F(ProbeCapabilitiesGLES20Test, TwoByteLuminanceAlphaIsTheOneUncompressedFormatTheDeviceDrops)
{
    CORVA_GL_TEST_READY();
    const GraphicsCaps caps = Probe();
    // Formats 0-14 start supported; format 9 (LumAlpha16) is cleared, so the light attenuation ramp
    // is made as Alpha8 on this device.
    for (int format = 0; format <= 14; ++format)
        EXPECT_EQ(caps.IsTextureFormatSupported(format), format != 9) << "format " << format;
}
