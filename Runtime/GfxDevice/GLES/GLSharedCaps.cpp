/*
 * Probes the current GL context and records what it finds in a GraphicsCaps record.
 * InitSharedGLCapsGLES20 drives the main sequence: entry points, then multisampling, then strings
 * and limits, then the program-binary cache, each step reading what the earlier ones stored. The
 * remaining functions fill device limits and compressed formats, and derive deferred lighting
 * support from fields that have to be set by then.
 */
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A null answer from GL is replaced here, because constructing a std::string from a null pointer
// is undefined.
std::string StringOrUnknown(GLenum name)
{
    const GLubyte* text = GL().GetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}

bool Contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

constexpr GLenum kGLNumProgramBinaryFormats = 0x87FE;
constexpr int kDefaultMaxSamplesQuery = 0x8D57;
constexpr GLenum kMaxAnisotropy = 0x84FF;
} // namespace

int GetIntegerGLES(unsigned pname, int preset)
{
    GLint value = preset;
    GL().GetIntegerv(pname, &value);
    return value;
}

// Each pass checks the word at the cursor, then moves past the next space. "OpenGL ES 3.2 build 7"
// steps to "ES 3.2 build 7", to "3.2 build 7" and returns "build 7". "OpenGL ES 3.2" gives "n/a",
// because no space follows the version number.
std::string ParseGLDriverVersion(const char* versionText)
{
    if (versionText == nullptr)
        return "n/a";
    const char* at = versionText;
    // Each of the three words must match its rule and be followed by a space.
    for (int word = 0; word < 3; ++word)
    {
        const bool matches = word == 0 ? strncmp(at, "OpenGL", 6) == 0
                           : word == 1 ? strncmp(at, "ES", 2) == 0
                                       : isdigit(static_cast<unsigned char>(*at)) != 0;
        if (!matches)
            return "n/a";
        const char* space = strchr(at, ' ');
        if (space == nullptr)
            return "n/a";
        at = space + 1;
    }
    return at;
}

int VideoMemoryFromPhysicalMB(int physicalMB)
{
    if (physicalMB <= 1)
        return 0;
    // Doubling in 64 bits keeps the loop finite for sizes above 2^30, where an int would overflow.
    // 3000 MB rounds up to 4096 and gives 1024; exactly 4096 gives 1024 too; 2 gives 0 by integer
    // division.
    long long power = 1;
    while (power < physicalMB)
        power <<= 1;
    return static_cast<int>(power / 4);
}

int GetPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 when it cannot tell. The resulting 0 means unknown to
    // UpdateDeferredLightingSupport, not a machine without memory.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // The product is taken in 64 bits because long may have 32: 1048576 pages of 4096 bytes are
    // 2^32 bytes, which gives 4096 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// Expects the entry points to be loaded and the multisample fields to be set, as
// InitSharedGLCapsGLES20 does; the debug and alpha test flags below are built from the table rows.
void ReadGLStringsAndLimits(GraphicsCaps& caps)
{
    caps.rendererString = StringOrUnknown(GL_RENDERER);
    caps.vendorString = StringOrUnknown(GL_VENDOR);
    caps.versionString = StringOrUnknown(GL_VERSION);
    caps.driverVersionString = ParseGLDriverVersion(caps.versionString.c_str());
    caps.fullVersionString = caps.versionString;
    caps.videoMemoryMB = VideoMemoryFromPhysicalMB(GetPhysicalMemoryMB());

    caps.maxVertexAttributes = GetIntegerGLES(GL_MAX_VERTEX_ATTRIBS);
    caps.maxVaryingVectors = GetIntegerGLES(GL_MAX_VARYING_VECTORS);
    caps.maxVertexTextureUnits = GetIntegerGLES(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    // Zero means that multisample detection chose no query name.
    if (caps.maxSamplesQuery == 0)
        caps.maxSamplesQuery = kDefaultMaxSamplesQuery;
    // The limit is asked for only with a multisample extension, since a context without one need
    // not know the name; maxSamples then keeps its earlier value.
    if (caps.hasMultisample)
        caps.maxSamples = GetIntegerGLES(static_cast<GLenum>(caps.maxSamplesQuery));

    const std::string& renderer = caps.rendererString;
    caps.isMali = Contains(renderer, "Mali");
    caps.isAdreno = Contains(renderer, "Adreno");
    caps.isTegra = Contains(renderer, "Tegra");
    // Decided from the renderer like the other families: set on every GPU it would switch that
    // family's driver workarounds on everywhere.
    caps.isPowerVR = Contains(renderer, "PowerVR");
    caps.clearPendingOnDiscard = true;

    const GLProc* rows = g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows : nullptr;
    // Treats a table that has not been loaded like one whose rows are null, so the flags below
    // come out false instead of a null pointer being read.
    auto has = [rows](int row) { return rows != nullptr && rows[row] != nullptr; };
    // Both the extension and the two functions are required, because a group that is pushed has to
    // be popped.
    caps.hasDebugMarker = IsContextExtensionSupported("GL_EXT_debug_marker") && has(kGLPushGroupMarker) &&
                          has(kGLPopGroupMarker);
    caps.hasQCOMAlphaTest = IsContextExtensionSupported("GL_QCOM_alpha_test") && has(kGLAlphaFunc);
    caps.hasKHRDebug = IsContextExtensionSupported("GL_KHR_debug") && has(kGLDebugMessageControl) &&
                       has(kGLDebugMessageCallback);

    PrintfToConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintfToConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintfToConsole("Version:  %s\n", caps.versionString.c_str());
    // Some 4 KB on one line are no use to a reader: the count, then one extension a line for the log
    // file (a terminal drops detail lines).
    const GLubyte* extensions = GL().GetString(GL_EXTENSIONS);
    if (extensions != nullptr)
    {
        std::vector<std::string> names;
        std::istringstream words(reinterpret_cast<const char*>(extensions));
        // Extraction splits on runs of whitespace, so a trailing space in the text adds no empty
        // name to the count.
        for (std::string name; words >> name;)
            names.push_back(name);
        PrintfToConsole("Extensions: %zu\n", names.size());
        for (const std::string& name : names)
            PrintfDetailToConsole("  %s\n", name.c_str());
    }
    else
        PrintfToConsole("glGetString(GL_EXTENSIONS) - failure");
}

// Tests from cheapest to most costly and touches the disk last. Reads rendererString, so it has to
// follow ReadGLStringsAndLimits. The folder is stored only on success, and CompileAndLinkVariant
// checks both the flag and the folder.
bool InitProgramBinaryCache(GraphicsCaps& caps)
{
    if (Contains(caps.rendererString, "Immersion") || Contains(caps.rendererString, "GC1000"))
        return false;
    const GLProc* rows = g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows : nullptr;
    if (rows == nullptr || rows[kGLGetProgramBinary] == nullptr || rows[kGLProgramBinary] == nullptr)
        return false;
    // A driver may export both functions yet support no binary format, in which case there would
    // be nothing to store.
    if (GetIntegerGLES(kGLNumProgramBinaryFormats) <= 0)
        return false;
    // The trailing slash is needed: the cache file name is appended to this text directly.
    const std::string folder = GetCachesFolderPath() + "/CorvaShaderCache/";
    if (!IsDirectoryCreated(folder) && !CreateDirectory(folder))
        return false; // an unwritable caches folder only turns the cache off
    caps.programBinaryCacheFolder = folder;
    return true;
}

void InitSharedGLCapsGLES20(GraphicsCaps& caps)
{
    // Comes first because the steps below read the extension text and table rows it fills.
    LoadGLExtensionEntryPoints();
    DetectMultisampleExtensions(caps.hasAppleMultisample, caps.hasMultisampleRenderToTexture, caps.maxSamplesQuery);
    caps.hasMultisample = caps.hasAppleMultisample || caps.hasMultisampleRenderToTexture;
    ReadGLStringsAndLimits(caps);
    caps.halfFloatVertexType = 0x8D61;
    caps.useProgramBinaryCache = IsContextExtensionSupported("GL_OES_get_program_binary") && InitProgramBinaryCache(caps);
    caps.useUniformBuffers = false;
    // Depends on the GPU family flags set by ReadGLStringsAndLimits. The result is handed to
    // AddFragmentPrecision for each program variant, and so also takes part in the cache key
    // through the finished source.
    caps.fragmentHighpDefault = caps.isTegra ? true : caps.isAdreno;
}

// Reads the shader level and render-texture flags, so ReadDeviceLimitsGLES has to run before it.
// Memory of 449 MB rules the feature out, 450 allows it, and 0 allows it as well because the size
// is then unknown. The size is returned unchanged.
int UpdateDeferredLightingSupport(GraphicsCaps& caps, int physicalMB)
{
    // The depth render-texture format is entry 1 of the render-texture formats.
    constexpr int kDepthRenderTextureFormat = 1;
    caps.deferredLightingSupported = caps.shaderCapsLevel >= 30 && caps.hasRenderToTexture &&
                                     caps.IsRenderTextureFormatSupported(kDepthRenderTextureFormat) &&
                                     caps.hasPackedDepthStencil && caps.hasPackedDepthStencilTexture &&
                                     (physicalMB >= 450 || physicalMB == 0);
    return physicalMB;
}

void ReadDeviceLimitsGLES(GraphicsCaps& caps)
{
    caps.shaderCapsLevel = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = IsContextExtensionSupported("GL_EXT_texture_filter_anisotropic");
    // The limit is queried only with the extension; 1 stands for no anisotropy, both without it
    // and when the query leaves the value alone.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetIntegerGLES(kMaxAnisotropy, 1) : 1;
    // A context reporting 96 combined units is recorded as 32, and one reporting 0 as 1.
    const int units = std::clamp(GetIntegerGLES(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32), 1, 32);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    // The present value is passed as the preset, so a query that writes nothing leaves the field
    // as it was.
    caps.maxTextureSize = GetIntegerGLES(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = GetIntegerGLES(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = GetIntegerGLES(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasRenderTextureMips = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
}

void ReadCompressionExtensionsGLES(GraphicsCaps& caps)
{
    const bool s3tc = IsContextExtensionSupported("GL_EXT_texture_compression_s3tc");
    // The s3tc extension covers the three DXT formats at once; the other names each add a single
    // format.
    caps.hasDXT1 = s3tc || IsContextExtensionSupported("GL_EXT_texture_compression_dxt1");
    caps.hasDXT3 = s3tc || IsContextExtensionSupported("GL_CHROMIUM_texture_compression_dxt3");
    caps.hasDXT5 = s3tc || IsContextExtensionSupported("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = IsContextExtensionSupported("GL_IMG_texture_compression_pvrtc");
    std::fill(caps.hasPVRTC, caps.hasPVRTC + 4, pvrtc);
    // Two extension names stand for the same ATC formats, and either one switches both entries on.
    const bool atc = IsContextExtensionSupported("GL_AMD_compressed_ATC_texture") ||
                     IsContextExtensionSupported("GL_ATI_texture_compression_atitc");
    caps.hasATC[0] = caps.hasATC[1] = atc;
}
