/*
 * Works out what the current ES 2.0 context can do and writes the answers into the caps record.
 * The shared GL ES part and the device limits come first, then one field after another is set from
 * extension strings, loaded entry points and GPU or device traits. The render-texture formats come
 * last, because they copy caps fields set just before. Formats that drivers may refuse are decided
 * by building a small framebuffer and asking GL whether it is complete. A GL context must be
 * current throughout.
 */
#include "Runtime/GfxDevice/GLES20/ProbeCapabilitiesGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr GLenum kMaxDrawBuffersNV = 0x8824;

bool Has(const char* name) { return IsContextExtensionSupported(name); }

// An advertised extension can still lack its function, so caps that lead to calls through the
// table test both. Without a table the answer is false.
bool Loaded(int row) { return g_ActiveGLExtensionEntryPoints != nullptr && g_ActiveGLExtensionEntryPoints->rows[row] != nullptr; }

// Must run after hasNativeDepthTexture and hasNativeShadowMap are set, since entries 1 and 3 copy
// them. Entries not reached below stay 0, which means unsupported.
void ProbeRenderTextureFormats(GraphicsCaps& caps)
{
    uint8_t* formats = caps.supportsRenderTextureFormat;
    std::fill(formats, formats + kRenderTextureFormatCapsCount, 0);
    formats[0] = 1;
    formats[4] = IsColorFormatRenderableGLES20(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    formats[5] = IsColorFormatRenderableGLES20(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    formats[6] = IsColorFormatRenderableGLES20(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    const bool rg = Has("GL_EXT_texture_rg");
    // One extension allows float textures to be created, the other allows rendering into them.
    // Both are needed before the framebuffer test is worth making; the half-float block follows
    // the same pattern.
    if (Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float"))
    {
        formats[11] = IsColorFormatRenderableGLES20(GL_RGBA, GL_RGBA, GL_FLOAT);
        if (rg)
        {
            formats[14] = IsColorFormatRenderableGLES20(GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
            formats[12] = IsColorFormatRenderableGLES20(GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
        }
    }
    if (Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float"))
    {
        formats[2] = IsColorFormatRenderableGLES20(GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES);
        if (rg)
        {
            formats[15] = IsColorFormatRenderableGLES20(GL_RED_EXT, GL_RED_EXT, GL_HALF_FLOAT_OES);
            formats[13] = IsColorFormatRenderableGLES20(GL_RG_EXT, GL_RG_EXT, GL_HALF_FLOAT_OES);
        }
    }
    // Taken from the extension alone, with no framebuffer test.
    formats[16] = rg;
    formats[1] = caps.hasNativeDepthTexture;
    formats[3] = caps.hasNativeShadowMap;
}
} // namespace

// Builds a throwaway framebuffer and reads its status. The earlier framebuffer and renderbuffer
// bindings are put back, but the active unit's 2D texture binding ends at 0, so call it only where
// that is acceptable.
bool IsColorFormatRenderableGLES20(unsigned internalFormat, unsigned format, unsigned type)
{
    const GLint framebufferBefore = GetIntegerGLES(GL_FRAMEBUFFER_BINDING);
    const GLint renderbufferBefore = GetIntegerGLES(GL_RENDERBUFFER_BINDING);
    GLuint framebuffer = 0, renderbuffer = 0, texture = 0;
    GL().GenFramebuffers(1, &framebuffer);
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GL().GenRenderbuffers(1, &renderbuffer);
    GL().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    GL().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    GL().GenTextures(1, &texture);
    GL().BindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, which this single-level texture lacks. Nearest
    // filtering also avoids depending on linear filtering of float texels.
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GL().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 8, 8, 0, format, type, nullptr);
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    const bool complete = GL().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GL().BindTexture(GL_TEXTURE_2D, 0);
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    // The old binding returns before the delete: deleting a bound framebuffer would make GL fall
    // back to framebuffer 0. The renderbuffer below is handled in the same order.
    GL().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
    GL().DeleteFramebuffers(1, &framebuffer);
    GL().BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbufferBefore));
    GL().DeleteRenderbuffers(1, &renderbuffer);
    GL().DeleteTextures(1, &texture);
    return complete;
}

void ProbeCapabilitiesGLES20(GraphicsCaps& caps, const DeviceInfoAnswersGLES20& deviceInfo)
{
    // Has to come first: isAdreno, isPowerVR and versionString are read below but not set here,
    // and the later lines override shared answers.
    InitSharedGLCapsGLES20(caps);
    caps.clearPendingOnDiscard = true;
    // Two-byte luminance-alpha texels have no upload path on this device.
    caps.supportsTextureFormat[9] = 0;

    ReadDeviceLimitsGLES(caps);
    // What ES 3.0 has in core comes from extensions here.
    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    // Both fields get the same level: 2 with either extension, otherwise 1.
    caps.npotSupport = caps.npotRenderTextureSupport =
        Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.hasBGRA = Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888");
    ReadCompressionExtensionsGLES(caps);
    caps.hasETC1 = Has("GL_OES_compressed_ETC1_RGB8_texture");
    caps.hasETC2 = caps.hasASTC = false;
    caps.hasPackedDepthStencil = caps.hasTwoSidedStencil = Has("GL_OES_packed_depth_stencil");
    // Adreno must also offer cube-map depth textures. An Adreno with packed depth-stencil but
    // without that extension gets false here, and so false for hasStencilInDepthTexture too.
    caps.hasPackedDepthStencilTexture =
        caps.hasPackedDepthStencil && !(caps.isAdreno && !Has("GL_OES_depth_texture_cube_map"));
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasStencilInDepthTexture = caps.hasPackedDepthStencilTexture && caps.hasNativeDepthTexture;
    caps.hasDepth24 = Has("GL_OES_depth24");
    caps.hasNativeShadowMap = Has("GL_EXT_shadow_samplers");
    caps.disableSoftShadows = true;
    // Sub-image uploads work on every ES device: dynamic textures never need their pixel copy.
    caps.disableSubTextureUpload = false;
    caps.hasVertexHalfFloat = Has("GL_OES_vertex_half_float");
    caps.hasSRGB = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    caps.hasNonLinearDepth = Has("GL_NV_depth_nonlinear");
    caps.hasMapBuffer = Has("GL_OES_mapbuffer") && Loaded(kGLMapBuffer) && Loaded(kGLUnmapBuffer);
    caps.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && Loaded(kGLMapBufferRange) &&
                             Loaded(kGLFlushMappedBufferRange);
    if (Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") && Loaded(kGLDrawBuffers))
    {
        caps.hasMRT = true;
        // The limit is held between 1 and 4: a driver reporting 8 gives 4, one reporting 0 gives
        // 1.
        caps.maxMRTs = std::clamp(GetIntegerGLES(kMaxDrawBuffersNV, 1), 1, 4);
    }
    else
    {
        caps.hasMRT = false;
    }
    // Both callbacks are checked before either is called, so the default deviceInfo yields false.
    caps.partialColorMaskWorkaround = deviceInfo.deviceGeneration != nullptr && deviceInfo.osVersionInRange != nullptr &&
                                      deviceInfo.deviceGeneration() == 10 && deviceInfo.osVersionInRange("4.3", "5.0");
    caps.nearZeroAlphaTestWorkaround = caps.isPowerVR || caps.isAdreno;
    caps.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && Loaded(kGLDiscardFramebuffer);
    caps.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    // Every ES 2.0 path that streams dynamic vertices relies on client memory.
    caps.streamVerticesFromClientMemory = true;
    caps.finishBeforeTextureReupload = caps.isAdreno && caps.versionString.find("OpenGL ES 2") != std::string::npos;
    ProbeRenderTextureFormats(caps);
}
