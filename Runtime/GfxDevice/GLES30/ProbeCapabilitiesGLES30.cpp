/*
 * Fills the graphics capabilities from the current ES 3.0 context. Entry points are loaded first,
 * then strings and limits are read, and the later steps build on those values. Features that ES
 * 3.0 guarantees are set outright, while optional formats depend on extensions, and a few
 * driver-specific switches are derived at the end.
 */
#include "Runtime/GfxDevice/GLES30/ProbeCapabilitiesGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Matches the immediate-mode layout: position, colour, normal and eight texture coordinate sets.
constexpr int kMaxVertexAttributesGLES30 = 11;
constexpr int kMaxColorAttachmentsUsed = 4;

bool Has(const char* name) { return IsContextExtensionSupported(name); }

// Both ends are inclusive, so 30 to 33 sets four entries. The upper end is cut off at the table
// size, but first is not checked and must not be negative.
void SetTextureFormats(GraphicsCaps& caps, int first, int last, bool supported)
{
    for (int format = first; format <= last && format < kTextureFormatCapsCount; ++format)
        caps.supportsTextureFormat[format] = supported ? 1 : 0;
}

void ProbeTextureFormats(GraphicsCaps& caps)
{
    // Only the APPLE extension counts here; the ES 2.0 device takes the EXT one as well.
    caps.hasBGRA = Has("GL_APPLE_texture_format_BGRA8888");
    // Fills the PVRTC, ATC and DXT flags used below, so it must run before they are read.
    ReadCompressionExtensionsGLES(caps);
    const bool pvrtc = caps.hasPVRTC[0];
    const bool atc = caps.hasATC[0];
    // ETC2 is mandatory in ES 3.0, and its decoders also accept ETC1 data, so neither needs an
    // extension.
    caps.hasETC1 = caps.hasETC2 = true;
    caps.hasASTC = Has("GL_KHR_texture_compression_astc_ldr");

    SetTextureFormats(caps, 10, 10, caps.hasDXT1);
    SetTextureFormats(caps, 11, 11, caps.hasDXT3);
    SetTextureFormats(caps, 12, 12, caps.hasDXT5);
    SetTextureFormats(caps, 14, 14, caps.hasBGRA);
    SetTextureFormats(caps, 15, 29, false);
    SetTextureFormats(caps, 30, 33, pvrtc);
    SetTextureFormats(caps, 34, 34, true);
    SetTextureFormats(caps, 35, 36, atc);
    SetTextureFormats(caps, 37, 40, false);
    SetTextureFormats(caps, 41, 47, true);
    SetTextureFormats(caps, 48, 59, caps.hasASTC);
}

void ProbeRenderTextureFormats(GraphicsCaps& caps)
{
    uint8_t* formats = caps.supportsRenderTextureFormat;
    // Everything starts as unsupported, so a format in neither list stays 0; format 10 is one such
    // case.
    std::fill(formats, formats + kRenderTextureFormatCapsCount, 0);
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        formats[format] = 1;
    // ES 3.0 can sample float textures but does not guarantee rendering to them, so these formats
    // hinge on the extension.
    const uint8_t floatColor = Has("GL_EXT_color_buffer_float") ? 1 : 0;
    for (int format : {2, 9, 11, 12, 13, 14, 15})
        formats[format] = floatColor;
}
} // namespace

void PrepareCapabilitiesGLES30(GraphicsCaps& caps)
{
    caps.hasMultisample = true;
    ReadGLStringsAndLimits(caps);
    // Lowers the limit that the previous call has just read: a device reporting 16 ends up with
    // 11, one reporting 8 keeps 8.
    caps.maxVertexAttributes = std::min(caps.maxVertexAttributes, kMaxVertexAttributesGLES30);
    // The core token has a different value from the OES extension's half-float token used on ES
    // 2.0.
    caps.halfFloatVertexType = GL_HALF_FLOAT;
    caps.useProgramBinaryCache = InitProgramBinaryCache(caps);
    caps.useUniformBuffers = true;
    caps.fragmentHighpDefault = true;
}

void ProbeCapabilitiesGLES30(GraphicsCaps& caps)
{
    // A missing entry point is only logged; the probe carries on and still fills the capabilities.
    if (const char* missing = LoadGLFunctions())
        PrintfToConsole("OpenGL ES entry point %s is missing\n", missing);
    // The context description and the optional rows first: the ES 3.0 core rows are filled over them.
    LoadGLExtensionEntryPoints();
    if (const char* missing = LoadCoreEntryPointsGLES30())
        PrintfToConsole("OpenGL ES 3.0 entry point %s is missing\n", missing);
    PrepareCapabilitiesGLES30(caps);

    ReadDeviceLimitsGLES(caps);
    // A device that reports 8 attachments is treated as having 4; 1 is the fallback passed for the
    // query.
    caps.maxMRTs = std::min(GetIntegerGLES(GL_MAX_COLOR_ATTACHMENTS, 1), kMaxColorAttachmentsUsed);

    // Core in ES 3.0: what the ES 2.0 probe reads from extensions.
    caps.hasMipLevelBias = caps.hasMipMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.npotSupport = caps.npotRenderTextureSupport = 2;
    caps.hasPackedDepthStencil = caps.hasTwoSidedStencil = caps.hasPackedDepthStencilTexture = true;
    caps.hasNativeDepthTexture = caps.hasStencilInDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.disableSoftShadows = false;
    // Sub-image uploads work on every ES device: dynamic textures never need their pixel copy.
    caps.disableSubTextureUpload = false;
    caps.hasVertexHalfFloat = true;
    caps.has3DTexture = true;
    caps.hasSRGB = false;
    // Workarounds of ES 2.0 drivers that this device never applies.
    caps.partialColorMaskWorkaround = caps.nearZeroAlphaTestWorkaround = false;

    ProbeTextureFormats(caps);
    ProbeRenderTextureFormats(caps);

    caps.hasTransformFeedbackSkinning = true;
    // Adreno gets neither uniform-buffer skinning nor mapped streams; other GPUs get both.
    caps.useUniformBufferSkinning = caps.useMappedStreamsGLES3 = !caps.isAdreno;
    caps.isAdrenoGLES3 = caps.isAdreno;
    // Relies on the renderer string read during PrepareCapabilitiesGLES30, so it can't move above
    // that call.
    caps.isMaliEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;
    // False in one case only: the Mali emulator without a usable program binary cache.
    caps.programBinaryOrNoEmulator = caps.useProgramBinaryCache || !caps.isMaliEmulator;
    caps.maxUniformBlockSize = GetIntegerGLES(GL_MAX_UNIFORM_BLOCK_SIZE);
    caps.maxVertexUniformComponents = GetIntegerGLES(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
}
