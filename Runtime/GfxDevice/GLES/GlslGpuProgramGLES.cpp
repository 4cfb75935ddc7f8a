/*
 * Builds a GLSL program from one text and applies it for drawing, with a further linked variant
 * for each fog mode that is asked for. The constructor builds variant 0 and keeps its split
 * sources; GetFogVariant later patches copies of them and links the result. Both go through
 * CompileAndLinkVariant, which tries the program-binary cache before compiling. ApplyForDraw only
 * picks among variants already linked, so a fog variant has to be requested beforehand or the draw
 * is unfogged.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Shaders/ShaderFogPatch.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/CurrentShaderName.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"
#include "Runtime/GfxDevice/GLES/GlslShaderCompile.h"
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

namespace
{
// Caps the texture count whatever limit the caps record holds.
constexpr int kMaxTextureUnits = 32;
constexpr GLenum kGLProgramBinaryLength = 0x8741;

using GetProgramBinary = void(GL_APIENTRY*)(GLuint, GLsizei, GLsizei*, GLenum*, void*);
using ProgramBinary = void(GL_APIENTRY*)(GLuint, GLenum, const void*, GLint);

GLProc ExtensionRow(int row)
{
    return g_ActiveGLExtensionEntryPoints != nullptr ? g_ActiveGLExtensionEntryPoints->rows[row] : nullptr;
}

bool LinkStatus(unsigned program)
{
    // Starts at 0 so that a query that writes nothing counts as a failed link.
    GLint status = 0;
    GL().GetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

// Clearing the name makes a second call do nothing, which matters because GetFogVariant deletes a
// failed variant and the destructor later visits the same slot.
void DeleteShader(unsigned& shader)
{
    if (shader != 0)
        GL().DeleteShader(shader);
    shader = 0;
}

void DeleteProgram(unsigned& program)
{
    if (program != 0)
        GL().DeleteProgram(program);
    program = 0;
}
} // namespace

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& text, CreateGpuProgramOutput& output)
{
    output.word = 1;
    m_Kind = kGpuProgramKindGLES;
    // Empty text leaves the object without a program and without the unsupported mark;
    // ApplyForDraw then returns at once.
    if (text.empty())
        return;
    // Set before the work and cleared only at the end, so each early exit leaves the program
    // marked unsupported.
    m_NotSupported = true;
    ShaderChannelBindings& channels = output.CreateChannels();
    if (!BuildGlslProgram(text, channels))
    {
        PrintfToConsole("Warning: Creation of shader '%s' failed.", GetCurrentShaderName().c_str());
        return;
    }
    GpuProgramParameters& params = output.CreateParams();
    BindProgramParameters(m_Programs[0], params, GetRealGfxDevice());
    // The two -1 values stand for the fog colour and fog parameter locations, which variant 0 does
    // not use.
    CreateUniformValueCache(m_Caches[0], params, -1, -1);
    const int units = std::min(GetGraphicsCaps().maxTexImageUnits, kMaxTextureUnits);
    // Linking alone is not enough: a program with 17 textures on a device with 16 units stays
    // marked unsupported, although its GL objects are kept until destruction.
    if (static_cast<int>(params.GetTextureParams().size()) <= units)
    {
        m_NotSupported = false;
        return;
    }
    PrintfToConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.",
                    GetCurrentShaderName().c_str());
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // Covers variants that were never built, whose names are 0, and those loaded from the cache,
    // which have a program but no shaders.
    for (int variant = 0; variant < kGlslFogVariantCount; ++variant)
    {
        DeleteShader(m_VertexShaders[variant]);
        DeleteShader(m_FragmentShaders[variant]);
        DeleteProgram(m_Programs[variant]);
        FreeUniformValueCache(m_Caches[variant]);
    }
}

// On failure the GL objects made so far stay in their members and are released by the destructor.
bool GlslGpuProgramGLES::BuildGlslProgram(const std::string& text, ShaderChannelBindings& channels)
{
    m_Programs[0] = GL().CreateProgram();
    m_GLName = static_cast<int>(m_Programs[0]);
    std::string vertexSource, fragmentSource;
    if (!SplitGlslProgramText(text, vertexSource, fragmentSource))
    {
        LogEngineMessage("GLSL program text of shader '" + GetCurrentShaderName() +
                             "' has a VERTEX or FRAGMENT block without its #endif",
                         0, "", 0, kLogModeError, 0, 0);
        return false;
    }
    if (!CompileAndLinkVariant(0, vertexSource, fragmentSource, channels))
    {
        PrintGlslLog(m_Programs[0], kGlslProgram, nullptr);
        return false;
    }
    // The sources are kept only after a successful link. GetFogVariant takes an empty m_Source as
    // a sign that there is no base to patch.
    m_VertexSource = std::move(vertexSource);
    m_Source = std::move(fragmentSource);
    return true;
}

// Variant 0 works its attribute locations out from the source; the others copy them from program
// 0, so one set of channel bindings fits whichever variant is drawn. That makes variant 0 a
// precondition for the rest. When `made` is given, it receives the bindings for a later
// comparison.
void GlslGpuProgramGLES::BindVariantAttributes(int variant, const std::string& vertexSource,
                                               ShaderChannelBindings& channels, bool& bound, AttributeBindings* made)
{
    if (variant == 0)
        bound = BindAttributesFromSource(vertexSource, channels, m_Programs[0], made);
    else
    {
        CopyAttributeBindings(m_Programs[variant], m_Programs[0], made);
        bound = true;
    }
}

// A false answer is not an error: CompileAndLinkVariant goes on to compile into the same program
// object, and the new link replaces whatever state the rejected binary left.
bool GlslGpuProgramGLES::LinkFromBinaryCache(int variant, const std::string& vertexSource, const std::string& finalFragment,
                                             ShaderChannelBindings& channels, const std::string& cachePath, uint64_t hash)
{
    auto programBinary = reinterpret_cast<ProgramBinary>(ExtensionRow(kGLProgramBinary));
    if (programBinary == nullptr)
        return false;
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    // The file is read before any attribute is bound, so a cache miss costs no GL calls.
    if (!ReadProgramBinaryFile(cachePath, hash, format, binary))
        return false;
    bool bound = false;
    AttributeBindings bindings;
    BindVariantAttributes(variant, vertexSource, channels, bound, &bindings);
    if (!bound)
        return false;
    programBinary(m_Programs[variant], format, binary.data(), static_cast<GLint>(binary.size()));
    // A binary keeps the attribute locations it was linked with, whatever is bound now: one linked
    // when a tangent took another free target would feed its attributes from the wrong arrays.
    if (LinkStatus(m_Programs[variant]) && AttributesSitWhereBound(m_Programs[variant], bindings))
        return true;
    // The driver refused it (another driver build, a damaged binary) or its attributes sit elsewhere:
    // compile, and write a new file.
    return false;
}

// Must follow a successful link, since GL has no binary for an unlinked program. Each failure
// returns quietly, leaving the program usable but not cached.
void GlslGpuProgramGLES::StoreInBinaryCache(int variant, const std::string& cachePath, uint64_t hash)
{
    auto getProgramBinary = reinterpret_cast<GetProgramBinary>(ExtensionRow(kGLGetProgramBinary));
    if (getProgramBinary == nullptr)
        return;
    GLint length = 0;
    GL().GetProgramiv(m_Programs[variant], kGLProgramBinaryLength, &length);
    // The sign is tested first because a negative length cast to unsigned would become a huge
    // number.
    if (length <= 0 || static_cast<uint32_t>(length) > kProgramBinaryMaxBytes)
        return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    getProgramBinary(m_Programs[variant], length, &written, &format, binary.data());
    if (written <= 0)
        return;
    // The driver may write fewer bytes than it announced, so the unused tail is cut off; the
    // minimum keeps the size within the buffer.
    binary.resize(static_cast<size_t>(std::min(written, length)));
    WriteProgramBinaryFile(cachePath, hash, format, binary); // a folder that cannot be written skips the cache
}

bool GlslGpuProgramGLES::CompileAndLinkVariant(int variant, const std::string& vertexSource,
                                               const std::string& fragmentSource, ShaderChannelBindings& channels)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Precision is added before the key is made, so the key is built from the very text that gets
    // compiled.
    const std::string finalFragment = AddFragmentPrecision(fragmentSource, caps.fragmentHighpDefault);
    const bool useCache = caps.useProgramBinaryCache && !caps.programBinaryCacheFolder.empty();
    std::string cachePath;
    uint64_t hash = 0;
    if (useCache)
    {
        // Renderer and version strings go into the key along with both sources, as a binary is
        // tied to the driver that produced it.
        const ProgramBinaryKey key = MakeProgramBinaryKey(vertexSource, finalFragment, caps.rendererString, caps.versionString);
        cachePath = caps.programBinaryCacheFolder + key.fileName;
        hash = key.hash;
        if (LinkFromBinaryCache(variant, vertexSource, finalFragment, channels, cachePath, hash))
            return true;
    }

    // A plain text search over the source, so the word counts wherever it stands. It comes after
    // the cache attempt, which means a cached program that links is accepted without it.
    if ((vertexSource.find("texture2D") != std::string::npos || vertexSource.find("tex2D") != std::string::npos) &&
        caps.maxVertexTextureUnits == 0)
    {
        LogEngineMessage("GLES20: " + GetCurrentShaderName() + ":\n", 0, "", 0, kLogModeError, 0, 0);
        LogEngineMessage("GLES20: vprog textures are used, but not supported.\n", 0, "", 0, kLogModeError, 0, 0);
        return false;
    }

    m_VertexShaders[variant] = GL().CreateShader(GL_VERTEX_SHADER);
    bool bound = false;
    // Has to happen before LinkProgram, because attribute locations bound to a program take effect
    // only at its next link.
    BindVariantAttributes(variant, vertexSource, channels, bound); // a failed binding still compiles
    if (!CompileShaderSource(m_VertexShaders[variant], kGlslVertexShader, vertexSource))
        return false;
    m_FragmentShaders[variant] = GL().CreateShader(GL_FRAGMENT_SHADER);
    if (!CompileShaderSource(m_FragmentShaders[variant], kGlslFragmentShader, finalFragment))
        return false;
    GL().AttachShader(m_Programs[variant], m_VertexShaders[variant]);
    GL().AttachShader(m_Programs[variant], m_FragmentShaders[variant]);
    GL().LinkProgram(m_Programs[variant]);
    if (!LinkStatus(m_Programs[variant]))
    {
        PrintGlslLog(m_Programs[variant], kGlslProgram, nullptr);
        return false;
    }
    // Reached only after a link from source; a program that came from the cache returned earlier
    // and is not written again.
    if (useCache)
        StoreInBinaryCache(variant, cachePath, hash);
    return true;
}

// Returns the variant to use, building it on first request; 0 means the unfogged program. A
// failure is remembered in m_FogFailed, so a broken mode is tried once and not again for each
// request.
int GlslGpuProgramGLES::GetFogVariant(int fogMode, GpuProgramParameters& params, ShaderChannelBindings& channels)
{
    if (fogMode <= 0 || fogMode >= kGlslFogVariantCount || m_FogFailed[fogMode] || m_Source.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;
    // Patching edits the texts in place, so copies are used and the stored sources remain unfogged
    // for the other modes.
    std::string vertexSource = m_VertexSource;
    std::string fragmentSource = m_Source;
    // The lower bound of 0 matters for the cast: a limit of -1 would turn into the largest
    // unsigned value and appear to allow any number of varyings.
    const bool twoVaryings = CanUseTwoFogVaryings(vertexSource, static_cast<unsigned>(std::max(GetGraphicsCaps().maxVaryingVectors, 0)));
    if (!PatchShaderFog(vertexSource, fragmentSource, fogMode, twoVaryings))
    {
        PrintfToConsole("failed to patch fog code into shader");
        m_FogFailed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = GL().CreateProgram();
    if (CompileAndLinkVariant(fogMode, vertexSource, fragmentSource, channels))
    {
        BindProgramParameters(m_Programs[fogMode], params, GetRealGfxDevice());
        // Locations belong to one linked program, so they are looked up for each variant; GL
        // answers -1 when the linker dropped the uniform.
        m_FogParamsLocation[fogMode] = GL().GetUniformLocation(m_Programs[fogMode], "_corva_FogParams");
        m_FogColorLocation[fogMode] = GL().GetUniformLocation(m_Programs[fogMode], "_corva_FogColor");
        params.MakeReady();
        CreateUniformValueCache(m_Caches[fogMode], params, m_FogColorLocation[fogMode], m_FogParamsLocation[fogMode]);
        return fogMode;
    }
    // Resetting the program name to 0 is what makes ApplyForDraw fall back to variant 0 for this
    // mode.
    DeleteShader(m_VertexShaders[fogMode]);
    DeleteShader(m_FragmentShaders[fogMode]);
    DeleteProgram(m_Programs[fogMode]);
    m_FogFailed[fogMode] = true;
    return 0;
}

// Returns the variant that was bound. A 0 can also mean that no program exists, in which case
// nothing was bound or uploaded.
int GlslGpuProgramGLES::ApplyForDraw(GpuProgramParameters& params, const uint8_t* packedValues)
{
    if (m_Programs[0] == 0)
        return 0;
    GfxDevice& device = GetRealGfxDevice();
    const GfxFogParams& fog = device.GetFogParams();
    int variant = fog.mode;
    // A fog mode without a linked variant (its patch or link failed, printed then) draws unfogged rather
    // than with no program at all.
    if (variant < 0 || variant >= kGlslFogVariantCount || m_Programs[variant] == 0)
        variant = 0;
    // Must precede the uploads below, since glUniform calls write to the program in use.
    BindGLProgram(device, m_Programs[variant]);

    const uint8_t* cursor = packedValues;
    // The cursor is passed by address because the texture bindings are read from wherever this
    // call leaves it. The packed block therefore holds the values first, then one binding per
    // texture parameter in list order.
    UploadProgramValues(m_Caches[variant], params, device.GetBuiltinParamValues(), packedValues != nullptr ? &cursor : nullptr);
    if (packedValues != nullptr)
    {
        for (const GpuProgramParameters::TextureParam& texture : params.GetTextureParams())
        {
            TexEnvBinding binding;
            // Copied bytewise because the packed data need not be aligned for the struct. The copy
            // is limited to the smaller of the two sizes, while the cursor moves by the full
            // packed size to stay in step with the writer.
            memcpy(static_cast<void*>(&binding), cursor, std::min(sizeof(binding), static_cast<size_t>(kTextureBindingBytes)));
            cursor += kTextureBindingBytes;
            ApplyTexEnvToDevice(texture.index, texture.samplerUnit, binding);
        }
    }
    if (variant > 0)
    {
        SetUniformCached4(m_Caches[variant], false, m_FogColorLocation[variant], fog.color);
        // The first two components scale with density for the non-linear modes; the last two stay
        // 0 unless linear fog fills them.
        float values[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f};
        if (variant == kFogLinear)
        {
            const float range = fog.end - fog.start;
            // Start and end that nearly coincide would divide by almost zero, so the linear terms
            // are then left at 0.
            if (std::fabs(range) > 0.0001f)
            {
                // With start 10 and end 110 the range is 100, giving -0.01 here and 1.1 below:
                // distance times the first plus the second is 1 at the start and 0 at the end.
                values[2] = -1.0f / range;
                values[3] = fog.end / range;
            }
        }
        SetUniformCached4(m_Caches[variant], false, m_FogParamsLocation[variant], values);
    }
    return variant;
}
