// The ES 3.0 probe on Mesa: each field against what the test derives from the extension text and the
// limits of the context, and the GPU-family branches reached through a renderer text the recorder
// answers.
#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/Tests/CapsProbeTest.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/GfxDevice/GLES30/ProbeCapabilitiesGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Runs the probe against the live context and compares its result with limits and extensions that
// the test reads for itself. Tests that need another GPU or extension list replace a GL string
// through a recorder and probe again.
class ProbeCapabilitiesGLES30Test : public CapsProbeTest
{
protected:
    // Returns the capabilities by value, so a result taken before a string is replaced can stand
    // beside one taken after.
    static GraphicsCaps Probe() { return ProbeQuietly(&ProbeCapabilitiesGLES30); }
};
} // namespace

TEST_F(ProbeCapabilitiesGLES30Test, LimitsAreTheContextsWithTheDevicesCaps)
{
    CORVA_GL_TEST_READY();
    const GraphicsCaps caps = Probe();
    // An ASSERT checks the context and an EXPECT checks the probe. The 11 below is a fixed number
    // that holds for a context with 16 attributes, so on a different driver the test stops here
    // instead of blaming the probe.
    ASSERT_EQ(Integer(GL_MAX_VERTEX_ATTRIBS), 16) << "the caps below are worked out for Mesa's 16 attributes";
    EXPECT_EQ(caps.maxVertexAttributes, 11);
    // Same pattern: the context offers 8 colour attachments, and the probe is expected to report
    // 4.
    ASSERT_EQ(Integer(GL_MAX_COLOR_ATTACHMENTS), 8);
    EXPECT_EQ(caps.maxMRTs, 4);
    // This limit and the next four are passed on as the context reports them, with no cap.
    EXPECT_EQ(caps.maxTextureSize, Integer(GL_MAX_TEXTURE_SIZE));
    EXPECT_EQ(caps.maxCubeMapSize, Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE));
    EXPECT_EQ(caps.maxRenderTextureSize, Integer(GL_MAX_RENDERBUFFER_SIZE));
    EXPECT_EQ(caps.maxUniformBlockSize, Integer(GL_MAX_UNIFORM_BLOCK_SIZE));
    EXPECT_EQ(caps.maxVertexUniformComponents, Integer(GL_MAX_VERTEX_UNIFORM_COMPONENTS));
    EXPECT_TRUE(caps.hasMultisample);
    EXPECT_EQ(caps.maxSamples, Integer(GL_MAX_SAMPLES));
    // The expected unit count is held between 1 and 32: a context that reports 96 gives 32. The
    // three unit fields below share this one value.
    const int units = std::clamp(static_cast<int>(Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS)), 1, 32);
    EXPECT_EQ(caps.maxTexUnits, units);
    EXPECT_EQ(caps.maxTexCoords, units);
    EXPECT_EQ(caps.maxTexImageUnits, units);
    // 0x84FF is GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, which belongs to the extension and not to core
    // ES 3.0. It is queried only where the extension is listed, since GL would otherwise raise an
    // error; without it the level is 1.
    EXPECT_EQ(caps.maxAnisoLevel, Has("GL_EXT_texture_filter_anisotropic") ? Integer(0x84FF) : 1);
    EXPECT_EQ(caps.shaderCapsLevel, 30);
    EXPECT_EQ(caps.maxLights, 4);
    // The OES extension for ES 2.0 uses 0x8D61 for the same type. ES 3.0 vertex attribute calls
    // take 0x140B, so mixing up the two would make half-float attributes fail.
    EXPECT_EQ(caps.halfFloatVertexType, 0x140B) << "GL_HALF_FLOAT, not the OES value";
    EXPECT_TRUE(caps.useUniformBuffers);
    EXPECT_TRUE(caps.fragmentHighpDefault);
    EXPECT_EQ(caps.npotSupport, 2);
    EXPECT_EQ(caps.npotRenderTextureSupport, 2);
}

TEST_F(ProbeCapabilitiesGLES30Test, CoreFeaturesAreOnWithoutTheirExtensions)
{
    CORVA_GL_TEST_READY();
    // Mesa at 3.0 still lists some of the ES 2.0 extensions; the ones it lacks show the flags are core.
    EXPECT_FALSE(Has("GL_EXT_texture_lod_bias") && Has("GL_APPLE_texture_max_level"));
    const GraphicsCaps caps = Probe();
    // One row for each flag, with its name for the failure message. The expected values are fixed
    // except for the anisotropy flag, which follows the extension text. The Adreno and Mali
    // emulator flags are false because this test leaves the renderer text alone.
    const struct
    {
        const char* field;
        bool probed;
        bool expected;
    } flags[] = {
        {"hasMipLevelBias", caps.hasMipLevelBias, true},
        {"hasMipMaxLevel", caps.hasMipMaxLevel, true},
        {"hasBlendMinMax", caps.hasBlendMinMax, true},
        {"hasRenderToTexture", caps.hasRenderToTexture, true},
        {"hasPackedDepthStencil", caps.hasPackedDepthStencil, true},
        {"hasPackedDepthStencilTexture", caps.hasPackedDepthStencilTexture, true},
        {"hasNativeDepthTexture", caps.hasNativeDepthTexture, true},
        {"hasStencilInDepthTexture", caps.hasStencilInDepthTexture, true},
        {"hasNativeShadowMap", caps.hasNativeShadowMap, true},
        {"hasVertexHalfFloat", caps.hasVertexHalfFloat, true},
        {"hasSRGB", caps.hasSRGB, false},
        {"disableSubTextureUpload", caps.disableSubTextureUpload, false},
        {"hasAnisoFilter", caps.hasAnisoFilter, Has("GL_EXT_texture_filter_anisotropic")},
        {"hasTransformFeedbackSkinning", caps.hasTransformFeedbackSkinning, true},
        {"useUniformBufferSkinning (llvmpipe is not Adreno)", caps.useUniformBufferSkinning, true},
        {"useMappedStreamsGLES3", caps.useMappedStreamsGLES3, true},
        {"isAdrenoGLES3", caps.isAdrenoGLES3, false},
        {"isMaliEmulator", caps.isMaliEmulator, false},
        {"programBinaryOrNoEmulator", caps.programBinaryOrNoEmulator, true},
    };
    // EXPECT lets the loop go on, so one run lists every wrong flag by name.
    for (const auto& flag : flags)
        EXPECT_EQ(flag.probed, flag.expected) << flag.field;
}

TEST_F(ProbeCapabilitiesGLES30Test, TextureAndRenderTextureFormatsFollowTheExtensionText)
{
    CORVA_GL_TEST_READY();
    // These extensions must be present for a second reason: the text is edited further down, and
    // std::string::replace throws when find has returned npos.
    ASSERT_TRUE(Has("GL_EXT_color_buffer_float")) << "the float render formats below assume it";
    ASSERT_TRUE(Has("GL_KHR_texture_compression_astc_ldr"));
    // The context must have the EXT form and lack the APPLE form; otherwise the refusal of format
    // 14 below would not show which of the two the probe looks at.
    ASSERT_TRUE(Has("GL_EXT_texture_format_BGRA8888") && !Has("GL_APPLE_texture_format_BGRA8888"));
    const GraphicsCaps caps = Probe();
    // Of the formats 0 to 19, number 10 is the one expected to be refused.
    for (int format = 0; format < 20; ++format)
        EXPECT_EQ(caps.IsRenderTextureFormatSupported(format), format != 10) << "render-texture format " << format;
    EXPECT_FALSE(caps.IsTextureFormatSupported(14)) << "only the APPLE BGRA8888 extension counts on ES 3.0";
    EXPECT_FALSE(caps.hasBGRA);
    for (int format = 41; format <= 47; ++format)
        EXPECT_TRUE(caps.IsTextureFormatSupported(format)) << "EAC / ETC2 format " << format;
    EXPECT_TRUE(caps.IsTextureFormatSupported(34)) << "ETC1 goes as ETC2";
    for (int format = 48; format <= 59; ++format)
        EXPECT_TRUE(caps.IsTextureFormatSupported(format)) << "ASTC format " << format;
    for (int format : {15, 29, 37, 40})
        EXPECT_FALSE(caps.IsTextureFormatSupported(format)) << format;
    // Either the combined S3TC extension or the narrower one for the format is enough.
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    EXPECT_EQ(caps.IsTextureFormatSupported(10), s3tc || Has("GL_EXT_texture_compression_dxt1"));
    EXPECT_EQ(caps.IsTextureFormatSupported(12), s3tc || Has("GL_CHROMIUM_texture_compression_dxt5"));
    EXPECT_EQ(caps.IsTextureFormatSupported(30), Has("GL_IMG_texture_compression_pvrtc"));

    // Without the float colour-buffer extension the float formats go, and nothing else.
    std::string text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Changing the last letter makes the name unknown while the length and the rest of the list
    // stay as they were. The ASTC name below gets the same treatment.
    text.replace(text.find("GL_EXT_color_buffer_float"), std::string("GL_EXT_color_buffer_float").size(),
                 "GL_EXT_color_buffer_floaz");
    text.replace(text.find("GL_KHR_texture_compression_astc_ldr"),
                 std::string("GL_KHR_texture_compression_astc_ldr").size(), "GL_KHR_texture_compression_astc_ldz");
    GLCallRecorder recorder;
    // The probe now reads the edited list, while its limit queries still reach the real context.
    recorder.OverrideString(GL_EXTENSIONS, text);
    const GraphicsCaps without = Probe();
    for (int format = 0; format < 20; ++format)
    {
        // Formats 2, 9 and 11 to 15 depend on the extension. With format 10 refused either way, 12
        // of the 20 remain.
        const bool floatFormat = format == 2 || format == 9 || (format >= 11 && format <= 15);
        EXPECT_EQ(without.IsRenderTextureFormatSupported(format), format != 10 && !floatFormat)
            << "render-texture format " << format;
    }
    for (int format = 48; format <= 59; ++format)
        EXPECT_FALSE(without.IsTextureFormatSupported(format)) << "ASTC format " << format;
    EXPECT_FALSE(without.hasASTC);
    EXPECT_TRUE(without.IsTextureFormatSupported(45)) << "ETC2 needs no extension";
}

// Replaces only the renderer text, so the extensions and limits stay those of Mesa and a changed
// flag comes from the family branch.
TEST_F(ProbeCapabilitiesGLES30Test, RendererTextPicksTheFamilyBranches)
{
    CORVA_GL_TEST_READY();
    {
        // Each family has a block and a recorder of its own, which keeps the two renderer texts
        // apart.
        GLCallRecorder recorder;
        recorder.OverrideString(GL_RENDERER, "Adreno (TM) 330");
        const GraphicsCaps caps = Probe();
        EXPECT_TRUE(caps.isAdreno);
        EXPECT_TRUE(caps.isAdrenoGLES3);
        // Uniform-buffer skinning and mapped streams are both on with Mesa's own renderer text and
        // go off for this family. Transform-feedback skinning stays on.
        EXPECT_FALSE(caps.useUniformBufferSkinning);
        EXPECT_FALSE(caps.useMappedStreamsGLES3);
        EXPECT_TRUE(caps.hasTransformFeedbackSkinning);
    }
    {
        GLCallRecorder recorder;
        recorder.OverrideString(GL_RENDERER, "Mali OpenGL ES Emulator");
        const GraphicsCaps caps = Probe();
        // The one text sets both flags: the emulator also counts as a member of the Mali family.
        EXPECT_TRUE(caps.isMaliEmulator);
        EXPECT_TRUE(caps.isMali);
        // Without an emulator this flag is true. With one it comes down to whether the program
        // binary cache is in use, so the two fields must agree.
        EXPECT_EQ(caps.programBinaryOrNoEmulator, caps.useProgramBinaryCache);
        EXPECT_TRUE(caps.useUniformBufferSkinning);
    }
}
