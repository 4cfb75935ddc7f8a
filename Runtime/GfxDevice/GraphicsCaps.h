#pragma once
// The process-wide record of what the GPU can do. It starts with conservative values that hold
// until the device's probe fills it in during device creation; the probes only write fields.

#include <cstdint>
#include <string>

constexpr int kTextureFormatCapsCount = 64;
constexpr int kRenderTextureFormatCapsCount = 32;

struct GraphicsCaps
{
    GraphicsCaps();

    // Description texts.
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fullVersionString;
    std::string driverVersionString;

    int shaderCapsLevel = 20;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexUnits = 8;
    int maxTexCoords = 1;
    int maxTexImageUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;
    bool hasFixedFunction = true;
    // 0 none, 1 restricted, 2 full.
    int npotSupport = 0;
    int npotRenderTextureSupport = 0;
    // One byte per texture format and per render-texture format: 1 when supported.
    uint8_t supportsTextureFormat[kTextureFormatCapsCount];
    uint8_t supportsRenderTextureFormat[kRenderTextureFormatCapsCount];

    // Shared GL strings and limits.
    int videoMemoryMB = 0;
    int maxVertexAttributes = 0;
    int maxVaryingVectors = 0;
    int maxVertexTextureUnits = 0;
    int maxSamplesQuery = 0;
    int maxSamples = 0;
    int halfFloatVertexType = 0;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
    bool hasMultisample = false;
    bool hasAppleMultisample = false;
    bool hasMultisampleRenderToTexture = false;
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isAdrenoGLES3 = false;
    bool isMaliEmulator = false;
    bool hasDebugMarker = false;
    bool hasQCOMAlphaTest = false;
    bool hasKHRDebug = false;
    bool useProgramBinaryCache = false;
    bool programBinaryOrNoEmulator = false;
    bool useUniformBuffers = false;
    bool useUniformBufferSkinning = false;
    bool useMappedStreamsGLES3 = false;
    bool fragmentHighpDefault = false;
    bool deferredLightingSupported = false;
    std::string programBinaryCacheFolder;

    // Device probe flags.
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasBlendColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSubtract = false;
    bool hasBlendMinMax = false;
    // Blend operations 5-20 (the logical and advanced ones); neither ES device has them.
    bool hasBlendAdvancedOps = false;
    bool hasRenderTextureMips = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    // Volume textures exist on the device (the ES 3.0 device).
    bool has3DTexture = false;
    bool hasBGRA = false;
    bool hasDXT1 = false;
    bool hasDXT3 = false;
    bool hasDXT5 = false;
    bool hasPVRTC[4] = {};
    bool hasATC[2] = {};
    bool hasETC1 = false;
    bool hasETC2 = false;
    bool hasASTC = false;
    bool hasPackedDepthStencil = false;
    bool hasTwoSidedStencil = false;
    bool hasPackedDepthStencilTexture = false;
    bool hasNativeDepthTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasDepth24 = false;
    bool hasNativeShadowMap = false;
    // The shadow term of a light can be collected into a screen-space texture (no ES device can).
    bool hasShadowCollectorPass = false;
    // Native shadow maps give wrong results for spot lights on this GPU.
    bool buggySpotNativeShadowMap = false;
    // Soft (filtered, screen-space blurred) shadows are off: the ES 2.0 device sets it.
    bool disableSoftShadows = false;
    bool hasVertexHalfFloat = false;
    bool hasSRGB = false;
    bool hasNonLinearDepth = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasMRT = false;
    bool partialColorMaskWorkaround = false;
    bool nearZeroAlphaTestWorkaround = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinearFilter = false;
    // Half-float and normalised-byte vertex attributes; meshes stored with stream compression
    // fall back to float channels without them.
    bool hasHalfVertexFormats = false;
    bool streamVerticesFromClientMemory = false;
    bool finishBeforeTextureReupload = false;
    bool clearPendingOnDiscard = false;
    bool hasTransformFeedbackSkinning = false;
    // The current frame can be copied into a render texture (grab passes need it).
    bool hasScreenGrab = false;
    // Textures that change piece by piece (a dynamic font's glyphs) keep their pixel copy and are
    // uploaded whole instead of by sub-image uploads. No device probe sets it; tests do, to reach
    // that path.
    bool disableSubTextureUpload = false;

    bool IsTextureFormatSupported(int format) const
    {
        return format >= 0 && format < kTextureFormatCapsCount && supportsTextureFormat[format] != 0;
    }
    bool IsRenderTextureFormatSupported(int format) const
    {
        return format >= 0 && format < kRenderTextureFormatCapsCount && supportsRenderTextureFormat[format] != 0;
    }
};

GraphicsCaps& GetGraphicsCaps();

// Why this GPU cannot run the engine; empty when it can (always, on the devices of this system).
const char* GetGPUUnsupportedReason(const GraphicsCaps& caps);
