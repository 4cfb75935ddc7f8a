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
constexpr GLenum kMaxAnisotropy = 0x84FF;
constexpr int kMaxVertexAttributesGLES30 = 11;
constexpr int kMaxColorAttachmentsUsed = 4;

bool Has(const char* name) { return IsContextExtensionSupported(name); }

GLint Integer(GLenum pname, GLint preset)
{
    GLint value = preset;
    GL().GetIntegerv(pname, &value);
    return value;
}

void SetTextureFormats(GraphicsCaps& caps, int first, int last, bool supported)
{
    for (int format = first; format <= last && format < kTextureFormatCapsCount; ++format)
        caps.supportsTextureFormat[format] = supported ? 1 : 0;
}

void ProbeTextureFormats(GraphicsCaps& caps)
{
    caps.hasBGRA = Has("GL_APPLE_texture_format_BGRA8888");
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    caps.hasDXT1 = s3tc || Has("GL_EXT_texture_compression_dxt1");
    caps.hasDXT3 = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3");
    caps.hasDXT5 = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    std::fill(caps.hasPVRTC, caps.hasPVRTC + 4, pvrtc);
    const bool atc = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    caps.hasATC[0] = caps.hasATC[1] = atc;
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
    std::fill(formats, formats + kRenderTextureFormatCapsCount, 0);
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        formats[format] = 1;
    const uint8_t floatColor = Has("GL_EXT_color_buffer_float") ? 1 : 0;
    for (int format : {2, 9, 11, 12, 13, 14, 15})
        formats[format] = floatColor;
}
} // namespace

void PrepareCapabilitiesGLES30(GraphicsCaps& caps)
{
    caps.hasMultisample = true;
    ReadGLStringsAndLimits(caps);
    caps.maxVertexAttributes = std::min(caps.maxVertexAttributes, kMaxVertexAttributesGLES30);
    caps.halfFloatVertexType = GL_HALF_FLOAT;
    caps.useProgramBinaryCache = InitProgramBinaryCache(caps);
    caps.useUniformBuffers = true;
    caps.fragmentHighpDefault = true;
}

void ProbeCapabilitiesGLES30(GraphicsCaps& caps)
{
    if (const char* missing = LoadGLFunctions())
        PrintfToConsole("OpenGL ES entry point %s is missing\n", missing);
    // The context description and the optional rows first: the ES 3.0 core rows are filled over them.
    LoadGLExtensionEntryPoints();
    if (const char* missing = LoadCoreEntryPointsGLES30())
        PrintfToConsole("OpenGL ES 3.0 entry point %s is missing\n", missing);
    PrepareCapabilitiesGLES30(caps);

    caps.shaderCapsLevel = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = caps.hasAnisoFilter ? Integer(kMaxAnisotropy, 1) : 1;
    const int units = std::clamp(static_cast<int>(Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32)), 1, 32);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    caps.maxMRTs = std::min(static_cast<int>(Integer(GL_MAX_COLOR_ATTACHMENTS, 1)), kMaxColorAttachmentsUsed);
    caps.maxTextureSize = Integer(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = Integer(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);

    // Core in ES 3.0: what the ES 2.0 probe reads from extensions.
    caps.hasMipLevelBias = caps.hasMipMaxLevel = true;
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = true;
    caps.hasRenderTextureMips = true;
    caps.npotSupport = caps.npotRenderTextureSupport = 2;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasPackedDepthStencil = caps.hasTwoSidedStencil = caps.hasPackedDepthStencilTexture = true;
    caps.hasNativeDepthTexture = caps.hasStencilInDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.disableSoftShadows = false;
    caps.hasVertexHalfFloat = true;
    caps.has3DTexture = true;
    caps.hasSRGB = false;
    // Workarounds of ES 2.0 drivers that this device never applies.
    caps.partialColorMaskWorkaround = caps.nearZeroAlphaTestWorkaround = false;

    ProbeTextureFormats(caps);
    ProbeRenderTextureFormats(caps);

    caps.hasTransformFeedbackSkinning = true;
    caps.useUniformBufferSkinning = caps.useMappedStreamsGLES3 = !caps.isAdreno;
    caps.isAdrenoGLES3 = caps.isAdreno;
    caps.isMaliEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;
    caps.programBinaryOrNoEmulator = caps.useProgramBinaryCache || !caps.isMaliEmulator;
    caps.maxUniformBlockSize = Integer(GL_MAX_UNIFORM_BLOCK_SIZE, 0);
    caps.maxVertexUniformComponents = Integer(GL_MAX_VERTEX_UNIFORM_COMPONENTS, 0);
}
