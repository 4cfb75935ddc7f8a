/*
 * Carries out the engine's device calls on OpenGL ES 2.0, mostly by handing them to the
 * DeviceStateGLES20 object it owns and the modules inside it. Creation has a fixed order: load the
 * GL function table, probe the capabilities through it, then build the device. Calls that may
 * change what a draw's matrices depend on bump transformGeneration, so that the next draw uploads
 * them again. InvalidateState returns the cached state to unknown after outside code has used GL,
 * and a context loss forgets the old GL names before resources are reloaded.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramFromText.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/ImageReadbackGLES2.h"
#include "Runtime/GfxDevice/GLES/TextureUploadChecks.h"
#include "Runtime/GfxDevice/GLES/TextureUploadFunctionsGLES.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES2.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFBuiltinSlotsGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/ProbeCapabilitiesGLES20.h"
#include "Runtime/GfxDevice/GLES20/ShellFrameReportGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// The classifier accepts "!!GLES" programs for this renderer code.
constexpr int kRendererGLES20 = 8;

void LogError(const std::string& message)
{
    LogEngineMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
}
} // namespace

// The label here and in operator delete must stay the same, as a block is freed under the label it
// was allocated with.
void* GfxDeviceGLES20::operator new(size_t size)
{
    return MallocWithLabel(size, 16, kMemGfxDevice, 0, __FILE__, __LINE__);
}

void GfxDeviceGLES20::operator delete(void* block) { FreeWithLabel(block, kMemGfxDevice); }

GfxDeviceGLES20* CreateGfxDeviceGLES20() { return CreateGfxDeviceGLES20(DeviceInfoAnswersGLES20{}); }

// Needs a current GL context. A missing entry point is printed to the console and does not stop
// creation.
GfxDeviceGLES20* CreateGfxDeviceGLES20(const DeviceInfoAnswersGLES20& deviceInfo)
{
    // The probe reads the context through the shared table, filled here for the current context.
    if (const char* missing = LoadGLFunctions())
        PrintfToConsole("OpenGL ES entry point %s is missing\n", missing);
    ProbeCapabilitiesGLES20(GetGraphicsCaps(), deviceInfo);
    return new GfxDeviceGLES20();
}

GfxDeviceGLES20::GfxDeviceGLES20()
{
    // The state comes first, since InvalidateState and the lines after it work through m_State.
    m_State = NewObjectWithLabel<DeviceStateGLES20>(kMemGfxDevice, *this);
    // Points into the state object, so it is good only as long as m_State lives.
    m_Immediate = &m_State->immediate;
    m_TextureUploads = &kTextureUploadsGLES2;
    PrintfToConsole("Creating OpenGLES2.0 graphics device\n");
    // A call made in a constructor runs this class's version, even while a derived device is being
    // built.
    InvalidateState();
    // The destructor compares this code to tell a plain ES 2.0 device from one derived from it,
    // and CreateGpuProgram passes it on.
    m_Renderer = kRendererGLES20;
    // GL's back buffer runs bottom-up as the engine's rectangles do: the viewport helper leaves them as
    // they are (the ES 3.0 device inherits this).
    m_FlipBackBuffer = 1;
    m_SecondFlag = 0;
    m_State->shadow.currentBlend = nullptr;
    m_State->shadow.currentStencil = nullptr;
    m_State->shadow.currentRaster = nullptr;
    m_State->auxFramebuffers[0] = m_State->auxFramebuffers[1] = 0;
    SetRenderTargetsGLES20(&m_State->targets);
    // The back-buffer records start out on the target module's own surfaces and can be repointed
    // later through RepointBackBufferRecordsGLES.
    SetBackBufferColorSurface(RenderSurfaceHandle(m_State->targets.BackBufferColor()));
    SetBackBufferDepthSurface(RenderSurfaceHandle(m_State->targets.BackBufferDepth()));
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // The ES 3.0 device tells the layers itself, before its own objects go.
    if (m_Renderer == kRendererGLES20)
        NotifyGfxDeviceDestroyed(*this);
    // The shared pointer is cleared only while it still names this device's targets, so a
    // registration made by another device survives.
    if (GetRenderTargetsGLES20() == &m_State->targets)
        SetRenderTargetsGLES20(nullptr);
    m_State->uniformBuffers.Clear();
    DeleteObjectWithLabel(m_State, kMemGfxDevice);
    m_State = nullptr;
}

void GfxDeviceGLES20::InvalidateState()
{
    DeviceStateGLES20& state = *m_State;
    // state.Invalidate does not cover fog, so it is reset here; -1 marks each value as not set.
    state.fog.mode = -1;
    for (float& component : state.fog.color)
        component = -1.0f;
    state.fog.start = state.fog.end = state.fog.density = -1.0f;
    state.Invalidate();
    state.matrixDirty = kWorldMatrixDirty | kViewMatrixDirty | kProjectionMatrixDirty;
    // Makes the last matrix upload stale: if both generations stood at 7, this one is now 8 and
    // the next draw no longer matches.
    ++state.transformGeneration;
    // During construction no device exists yet and the shell has not handed over its surfaces.
    if (IsGfxDeviceCreated())
        ApplyPendingRenderTarget();

    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    const Vector4f one(1.0f, 1.0f, 1.0f, 1.0f), zero(0.0f, 0.0f, 0.0f, 0.0f);
    // Covers slots 110 to 114, emission to shininess, and relies on their being consecutive.
    for (int slot = kShaderVecFFMaterialEmission; slot <= kShaderVecFFMaterialShininess; ++slot)
        values.SetVectorParam(slot, one);
    values.SetVectorParam(kShaderVecFFAlphaTestReference, zero);
    values.SetVectorParam(kShaderVecFFFogColor, zero);
    values.SetVectorParam(kShaderVecFFFogParams, zero);
    values.SetVectorParam(kShaderVecFFColor, one);
    // Fills slots 102 to 109; a ninth unit would run into material emission at 110.
    for (int unit = 0; unit < 8; ++unit)
        values.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit, zero);
}

// Binds a target that was set but not yet applied, so the plugin draws where the engine last
// pointed.
void GfxDeviceGLES20::BeginPluginEvent() { m_State->targets.ApplyPendingRenderTarget(); }

// The plugin may have changed GL state behind the shadows, so they are all reset.
void GfxDeviceGLES20::EndPluginEvent() { InvalidateState(); }

void GfxDeviceGLES20::BeginFrame()
{
    SetInsideFrame(true);
    m_State->targets.BeginFrameTargets();
}

void GfxDeviceGLES20::EndFrame()
{
    // The depth discard and the texture step both run while the device still counts as inside the
    // frame.
    m_State->targets.DiscardBackBufferDepth();
    m_State->textures.EndFrame();
    SetInsideFrame(false);
}

void GfxDeviceGLES20::PresentToScreen() { PresentFrameToShell(); }

// Blocks until GL has completed all commands issued so far.
void GfxDeviceGLES20::FinishRendering() { GL().Finish(); }

// Textures.

unsigned GfxDeviceGLES20::GetOrCreateGLTextureName(TextureID texture)
{
    return m_State->textures.GetOrCreateGLTextureName(texture);
}

// The shader type, the sampler index and the last value are ignored here; the unit, texture and
// dimension decide the binding.
void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, int dim, float)
{
    TextureStateGLES20& textures = m_State->textures;
    // Read before the call, because SetTexture may change it and the comparison below needs the
    // old value.
    const int used = textures.GetUsedUnits();
    textures.SetTexture(unit, texture, dim);
    // Texture matrices are uploaded for used units only.
    if (textures.GetUsedUnits() != used)
        ++m_State->transformGeneration;
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMaps, int)
{
    m_State->textures.SetTextureParams(texture, dimension, filter, wrap, anisoLevel, hasMipMaps);
    // It binds on unit 0, which may add a used unit.
    ++m_State->transformGeneration;
}

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int width, int height,
                                      int format, int mipCount, uint32_t, int skipMipLevels, int, int colorSpace)
{
    // Comes before the upload because GL's texture upload calls act on the bound texture.
    PrepareTextureUpload(texture, data, dimension);
    const TextureUploadShape shape(format, width, height, mipCount);
    m_TextureUploads->upload2D(texture.m_ID, dimension, data, TextureUploadDataSize(shape), width, height, format,
                               mipCount, skipMipLevels, colorSpace);
}

void GfxDeviceGLES20::BindTextureForUpload(TextureID texture, int dimension)
{
    // Goes through SetTexture so that the record of unit 0 agrees with GL after the upload.
    SetTexture(2, 0, 0, texture, dimension, std::numeric_limits<float>::infinity());
}

// The texture state is told of the upload in either case, but a GL name is made and bound only
// when there is data.
void GfxDeviceGLES20::PrepareTextureUpload(TextureID texture, const uint8_t* data, int dimension)
{
    m_State->textures.BeforeTextureUpload(texture);
    if (data != nullptr)
    {
        GetOrCreateGLTextureName(texture);
        BindTextureForUpload(texture, dimension);
    }
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                                             int width, int height, int format, int colorSpace)
{
    m_State->textures.BeforeTextureUpload(texture);
    // Only a texture that was uploaded before has a level to update.
    if (TextureIdMap::Query(texture) == 0)
        return;
    if (data != nullptr)
        SetTexture(2, 0, 0, texture, 2, std::numeric_limits<float>::infinity());
    const TextureUploadShape shape(format, width, height);
    UploadTextureSubData2DGLES2(texture.m_ID, data, TextureUploadDataSize(shape), mipLevel, x, y, width, height, format,
                                colorSpace);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                                        int mipCount, uint32_t, int colorSpace)
{
    PrepareTextureUpload(texture, data, 4);
    const TextureUploadShape shape(format, size, size, mipCount);
    // faceDataSize is the size of one face, while the size passed after the data is worked out for
    // all six.
    m_TextureUploads->uploadCube(texture.m_ID, data, TextureUploadDataSize(shape, 6, faceDataSize), faceDataSize, size,
                                 format, mipCount, colorSpace);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, uint32_t)
{
    LogError("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    m_State->textures.DeleteTexture(texture);
    // The deleted texture may have been bound to a unit, so the matrices are treated as changed
    // without checking.
    ++m_State->transformGeneration;
}

void* GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    // The pointer carries the GL name as a number and must not be dereferenced; a name of 0 comes
    // out as null.
    return reinterpret_cast<void*>(TextureIdMap::Query(texture));
}

// Buffers.

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = NewObjectWithLabel<GLES2VBO>(kMemGfxDevice, *this, *this);
    // Linking registers the buffer with the device, so every buffer made here has to be freed
    // through DeleteVBO.
    LinkVBO(*vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Unlinked before it is freed, or the device would keep a link to a dead object.
    UnlinkVBO(*vbo);
    DeleteObjectWithLabel(vbo, kMemGfxDevice);
}

// Made on first request. A context loss recreates its contents in place, so the reference stays
// good for the life of the device.
DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (m_State->dynamicVBO == nullptr)
        m_State->dynamicVBO = NewObjectWithLabel<DynamicGLES2VBO>(kMemGfxDevice, *this, *this);
    return *m_State->dynamicVBO;
}

void GfxDeviceGLES20::SetCurrentPrimitiveType(GfxPrimitiveType type) { m_State->primitiveType = type; }

void GfxDeviceGLES20::SetVertexColorPresent(bool present) { m_State->vertexColorPresent = present; }

// GPU programs.

bool GfxDeviceGLES20::IsShaderActive(int) const { return m_State->program != nullptr; }

void GfxDeviceGLES20::DestroySubProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    // Uploads are recognised partly by the address of a program's table, and a later program could
    // get the same address; the new generation rules out a false match.
    ++m_State->transformGeneration;
    // The current program is cleared before the delete, leaving the device on fixed function and
    // not on a dangling pointer.
    if (m_State->program == program)
    {
        m_State->program = nullptr;
        m_State->programParams = nullptr;
    }
    delete program;
}

void GfxDeviceGLES20::SetShaderProgram(GpuProgram* program, GpuProgramParameters* params,
                                       const uint8_t* parameterBuffer)
{
    DeviceStateGLES20& state = *m_State;
    ++state.transformGeneration;
    GlslGpuProgramGLES* glsl = AsGlslProgram(program);
    // Without a GLSL program and its parameters the device falls back to fixed function, and the
    // old parameter bytes go too.
    if (glsl == nullptr || params == nullptr)
    {
        state.program = nullptr;
        state.programParams = nullptr;
        state.parameterBuffer.resize_uninitialized(0);
        return;
    }
    state.program = glsl;
    state.programParams = params;
    const size_t size = static_cast<size_t>(params->GetValuesSize());
    state.parameterBuffer.resize_uninitialized(size);
    // The bytes are copied, so the caller may reuse its buffer after the call. The program and
    // params are kept as pointers and must outlive their use here.
    if (size != 0 && parameterBuffer != nullptr)
        std::memcpy(state.parameterBuffer.data(), parameterBuffer, size);
}

// Returns 0 when the program is not a GLSL one or the chosen fog mode has no parameters. A fogMode
// of 5, for example, is treated as mode 0 and uses paramsPerFogMode[0].
int GfxDeviceGLES20::CreateShaderParameters(GpuProgram* program, GpuProgramParameters* const paramsPerFogMode[4],
                                            ShaderChannelBindings& channels, int fogMode)
{
    GlslGpuProgramGLES* glsl = AsGlslProgram(program);
    if (glsl == nullptr)
        return 0;
    // Fog modes outside 0-3 have no variant: the unfogged one answers.
    const int mode = fogMode < 0 || fogMode >= kGlslFogVariantCount ? 0 : fogMode;
    GpuProgramParameters* params = paramsPerFogMode[mode];
    if (params == nullptr)
        return 0;
    return glsl->GetFogVariant(mode, *params, channels);
}

GpuProgram* GfxDeviceGLES20::CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput& output)
{
    return CreateGpuProgramFromText(text, length, m_Renderer, output);
}

UniformBufferCache* GfxDeviceGLES20::GetUniformBufferCache() { return &m_State->uniformBuffers; }

// Hands out the record itself, so code that binds a program elsewhere can keep it in step;
// Invalidate sets it back to unknown.
unsigned* GfxDeviceGLES20::GetBoundGLProgramRecord() { return &m_State->boundGLProgram; }

// Context loss.

void GfxDeviceGLES20::ResetDynamicResources()
{
    DeviceStateGLES20& state = *m_State;
    // All forgetting comes before the reload, otherwise names made for the new context would be
    // dropped with the old ones.
    ForgetAllVBOBuffers();
    if (state.dynamicVBO != nullptr)
        state.dynamicVBO->Recreate();
    state.immediate.ForgetGLObjects();
    // Every GL name the device knows belongs to the lost context; the new context may hand the same
    // numbers to the objects the reload makes, so nothing of the old context may be deleted.
    GetFFProgramCacheGLES20().Forget();
    TextureStateGLES20::ForgetAllTextureNames();
    state.targets.ForgetFramebuffers();
    state.auxFramebuffers[0] = state.auxFramebuffers[1] = 0;
    // The reload has to start from reset shadows, or it could skip GL calls the new context still
    // needs.
    InvalidateState();
    ReloadGraphicsResources(7);
    // Reloading binds and sets state of its own, so the shadows are reset once more before normal
    // drawing goes on.
    InvalidateState();
}

// Frames' answers.

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = m_State->targets.ActiveColorFormat();
    // Offers the active colour target's format if render textures support it, and format 0
    // otherwise.
    return GetGraphicsCaps().IsRenderTextureFormatSupported(format) ? format : 0;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    // Tries format 2 first, then the default format, which may itself fall back to 0.
    return GetGraphicsCaps().IsRenderTextureFormatSupported(2) ? 2 : GetDefaultRTFormat();
}

bool GfxDeviceGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    // Reads the framebuffer bound at this moment, bottom row first. The buffer needs 4 bytes per
    // pixel: 100 by 50 takes 20000 bytes.
    GL().ReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    // A target set but not drawn into yet is bound first; a multisampled one is read through a resolve.
    m_State->targets.ApplyPendingRenderTarget();
    GLint previous = 0;
    // Queried after the pending target is applied, so the restore below returns to that target and
    // not to the one before it.
    GL().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The handle is valid only if a temporary surface was made, and then it must be destroyed
    // here.
    RenderSurfaceHandle resolved = m_State->targets.PrepareReadback();
    const bool read = ReadbackImageGLES2(image, left, bottom, width, height, destX, destY);
    // The old binding is restored before the temporary surface goes, so the surface is not
    // destroyed while still bound, and it happens whether or not the read succeeded.
    GL().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (resolved.IsValid())
        m_State->targets.DestroySurface(resolved);
    return read;
}
