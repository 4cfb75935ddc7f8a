/*
 * Specialises the ES 2.0 device, leaving to the base class whatever ES 3.0 does the same way. The
 * base's render-state shadow, texture state and uniform-buffer cache in m_State stay in use, while
 * m_State30 holds the render targets, immediate mode and the dynamic VBO. Built-in matrices that
 * live in uniform blocks go into the cache, and BeforeDrawCall flushes it ahead of the draw.
 * Colour writes are matched to the bound framebuffer before a blend state or a clear is applied.
 * Vertex buffers draw on one shared pool, which EndFrame advances and a context loss empties
 * before anything is reloaded.
 */
#include "Runtime/GfxDevice/GLES30/GfxDeviceSkinningGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"

#include <GLES3/gl3.h>

#include <limits>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureUploadChecks.h"
#include "Runtime/GfxDevice/GLES/TextureUploadFunctionsGLES.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES3.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/DeviceStateGLES30.h"
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/ProbeCapabilitiesGLES30.h"
#include "Runtime/GfxDevice/GLES30/ScreenCaptureGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/TextureStateGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// The classifier accepts "!!GLES3" programs for this renderer code.
constexpr int kRendererGLES30 = 11;
// The clear of BeginFrame covers any back buffer.
constexpr int kFrameClearSize = 4096;

// Tells whether colour output has anywhere to go. Null slots and dummy surfaces don't count, so a
// depth-only framebuffer whose one colour slot holds a dummy gives false, as does a colorCount of
// 0.
bool HasColorAttachment(const FramebufferGLES30* framebuffer)
{
    if (framebuffer == nullptr)
        return true; // the back buffer
    for (int i = 0; i < framebuffer->setup.colorCount && i < kMaxColorSurfacesGLES30; ++i)
    {
        const RenderSurfaceGLES30* color = framebuffer->setup.color[i];
        if (color != nullptr && color->kind != kRenderSurfaceDummyGLES30)
            return true;
    }
    return false;
}
} // namespace

GfxDeviceGLES30* CreateGfxDeviceGLES30()
{
    // The probe must come first because the device's methods read these capabilities, for example
    // useMappedStreamsGLES3 when a VBO is made.
    ProbeCapabilitiesGLES30(GetGraphicsCaps());
    return new GfxDeviceGLES30();
}

GfxDeviceGLES30::GfxDeviceGLES30()
{
    // The ES 2.0 render targets stay idle on this device: the shell's ES 2.0 entry points see none, and
    // the render-state shadow never applies a target of theirs.
    SetRenderTargetsGLES20(nullptr);
    RenderStateShadowGLES20& shadow = m_State->shadow;
    shadow.applyPendingRenderTarget = nullptr;
    shadow.renderTargetOwner = nullptr;
    shadow.renderTargetPending = false;
    // InvalidateState and the dummy surfaces below are reached through m_State30, so it has to
    // exist before them.
    m_State30 = NewObjectWithLabel<DeviceStateGLES30>(kMemGfxDevice, *this, GetDataBufferPoolGLES30());
    SetRenderTargetsGLES30(&m_State30->targets);
    // The Immediate* calls of the ES 2.0 device feed this device's immediate mode.
    m_Immediate = &m_State30->immediate;
    m_TextureUploads = &kTextureUploadsGLES3;
    PrintfToConsole("Creating OpenGL ES 3.0 graphics device\n");
    ResetFrameStats();
    InvalidateState();
    m_Renderer = kRendererGLES30;
    // With no state recorded as current, the first blend, stencil and raster states set are
    // applied instead of being taken for already active.
    shadow.currentBlend = nullptr;
    shadow.currentStencil = nullptr;
    shadow.currentRaster = nullptr;
    // The back buffer has no surface of its own, so dummy surfaces stand in wherever a handle to
    // it is needed.
    SetBackBufferColorSurface(RenderSurfaceHandle(m_State30->targets.DummyBackBufferColor()));
    SetBackBufferDepthSurface(RenderSurfaceHandle(m_State30->targets.DummyBackBufferDepth()));
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    NotifyGfxDeviceDestroyed(*this);
    DeleteTransformFeedbackSkinning();
    m_State->uniformBuffers.Clear();
    GetFFProgramCacheGLES20().Destroy();
    // The global pointer is cleared only if it still refers to this device's targets; targets
    // registered by another device since then stay in place.
    if (GetRenderTargetsGLES30() == &m_State30->targets)
        SetRenderTargetsGLES30(nullptr);
    // m_Immediate points into m_State30, which is deleted next. The base destructor runs after
    // this body and must not find a dangling pointer.
    m_Immediate = &m_State->immediate;
    DeleteObjectWithLabel(m_State30, kMemGfxDevice);
    m_State30 = nullptr;
    // After the device's own buffers went back to it.
    GetDataBufferPoolGLES30().DeleteAll();
}

RenderTargetsGLES30& GfxDeviceGLES30::GetRenderTargets() { return m_State30->targets; }

// Forgets the cached state of both layers. It dereferences m_State30, so it can't run before the
// constructor has made that object.
void GfxDeviceGLES30::InvalidateState()
{
    GfxDeviceGLES20::InvalidateState();
    m_State30->Invalidate();
}

// Compares the bound framebuffer with the colour-write flag in the shadow and acts only on a
// change. For example, going from the back buffer to a depth-only framebuffer turns the flag from
// true to false, and the next blend state is then applied with colour masked off.
void GfxDeviceGLES30::SyncColorWrites()
{
    RenderStateShadowGLES20& shadow = m_State->shadow;
    const bool allowed = HasColorAttachment(m_State30->targets.CurrentFramebuffer());
    if (allowed == shadow.colorWritesAllowed)
        return;
    shadow.colorWritesAllowed = allowed;
    // The blend state applies the mask: it must apply again.
    shadow.currentBlend = nullptr;
}

void GfxDeviceGLES30::SetBlendState(const GfxBlendState* state, float alphaRef)
{
    // This has to precede the base call: it may clear currentBlend, without which the base could
    // take the requested state for the current one and keep the old mask.
    SyncColorWrites();
    GfxDeviceGLES20::SetBlendState(state, alphaRef);
}

void GfxDeviceGLES30::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    // A clear obeys the colour mask too, so the flag must match the framebuffer before the base
    // class clears.
    SyncColorWrites();
    GfxDeviceGLES20::Clear(clearFlags, color, depth, stencil);
}

// Opens the frame and, on devices with clearPendingOnDiscard, clears the whole back buffer at
// once. The scissor and viewport are changed directly in GL and put back from the shadow, so the
// shadow remains true throughout.
void GfxDeviceGLES30::BeginFrame()
{
    SetInsideFrame(true);
    if (!GetGraphicsCaps().clearPendingOnDiscard)
        return;
    RenderTargetsGLES30& targets = m_State30->targets;
    // The clear is meant for the back buffer, so a framebuffer left bound by earlier work is
    // replaced first.
    if (targets.CurrentFramebuffer() != nullptr)
        targets.SwitchToBackBuffer();
    RenderStateShadowGLES20& shadow = m_State->shadow;
    // An enabled scissor test would confine the clear to its rectangle. It is switched off only if
    // the shadow says it is on, and switched on again below.
    const bool scissor = shadow.scissorEnabled == 1;
    if (scissor)
        GL().Disable(GL_SCISSOR_TEST);
    GL().Viewport(0, 0, kFrameClearSize, kFrameClearSize);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    SyncColorWrites();
    ClearGLES20(shadow, m_State->stateObjects, 7u, black, 1.0f, 0);
    // The shadow still holds the caller's viewport, since the large one went straight to GL.
    GL().Viewport(shadow.viewport[0], shadow.viewport[1], shadow.viewport[2], shadow.viewport[3]);
    if (scissor)
        GL().Enable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES30::EndFrame()
{
    // The back buffer's depth is given up only while the back buffer is bound; with another
    // framebuffer current this step is skipped.
    if (m_State30->targets.CurrentFramebuffer() == nullptr)
        m_State30->targets.InvalidateBackBufferDepth();
    GetDataBufferPoolGLES30().AdvanceFrame();
    SetInsideFrame(false);
}

bool GfxDeviceGLES30::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    return CaptureScreenshotGLES30(m_State30->targets, left, bottom, width, height, rgba32);
}

bool GfxDeviceGLES30::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    return ReadbackImageGLES30(m_State30->targets, image, left, bottom, width, height, destX, destY);
}

// Textures.

void GfxDeviceGLES30::SetTexture(int, int unit, int, TextureID texture, int dim, float bias)
{
    // The shader type and the sampler unit play no part here: the texture unit alone selects the
    // binding.
    SetTextureGLES30(m_State->textures, unit, texture, dim, bias);
}

void GfxDeviceGLES30::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMaps, int)
{
    SetTextureParamsGLES30(m_State->textures, texture, dimension, filter, wrap, anisoLevel, hasMipMaps);
}

void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                                             int width, int height, int format, int)
{
    PrepareTextureUpload(texture, data, 2);
    // The byte count follows from the format and the size of the updated rectangle, not of the
    // whole texture, so data must hold just that rectangle.
    const TextureUploadShape shape(format, width, height);
    UploadTextureSubData2DGLES3(texture.m_ID, data, TextureUploadDataSize(shape), mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES30::BindTextureForUpload(TextureID texture, int dimension)
{
    // Passes an infinite bias where SetTexture passes the caller's; GrabIntoRenderTexture binds
    // its destination the same way.
    BindOnUnit0GLES30(m_State->textures, texture, dimension, std::numeric_limits<float>::infinity());
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                      int format, int mipCount, uint32_t)
{
    PrepareTextureUpload(texture, data, 3);
    // Depth and mip count are part of the shape, so the byte count takes them into account along
    // with width, height and format.
    const TextureUploadShape shape(format, width, height, mipCount, 0, depth);
    UploadTexture3DGLES3(texture.m_ID, data, TextureUploadDataSize(shape), width, height, depth, format, mipCount);
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture)
{
    // The name has to be deleted before the emulator branch runs, because that branch deals with
    // names that have just become free.
    GfxDeviceGLES20::DeleteTexture(texture);
    if (GetGraphicsCaps().isMaliEmulator)
    {
        // The emulator reuses a deleted name too soon; taking one more name moves it on.
        GLuint discarded = 0;
        GL().GenTextures(1, &discarded);
    }
}

void GfxDeviceGLES30::RegisterConstantBuffer(const char* name, int size)
{
    ShaderPropertyName property;
    // The cache is keyed by property index, so the name is turned into one first.
    property.Init(name);
    m_State->uniformBuffers.Register(property.index, size);
}

// Buffers and draws.

VBO* GfxDeviceGLES30::CreateVBO()
{
    GLES3VBO* vbo = NewObjectWithLabel<GLES3VBO>(kMemGfxDevice, *this, *this, GetDataBufferPoolGLES30(),
                                                 GetGraphicsCaps().useMappedStreamsGLES3);
    // Only VBOs made here are linked. The dynamic VBO is not, which is why ResetDynamicResources
    // handles it separately from RecreateAllVBOs.
    LinkVBO(*vbo);
    return vbo;
}

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO()
{
    // Made on first use and kept until m_State30 goes. Mapped streams are refused on Adreno even
    // if the capability is turned on after the probe.
    if (m_State30->dynamicVBO == nullptr)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        m_State30->dynamicVBO = NewObjectWithLabel<DynamicGLES3VBO>(
            kMemGfxDevice, *this, *this, GetDataBufferPoolGLES30(), caps.useMappedStreamsGLES3 && !caps.isAdrenoGLES3);
    }
    return *m_State30->dynamicVBO;
}

void GfxDeviceGLES30::BeforeDrawCall(bool immediateMode)
{
    // Apply comes last so that constants written during the base call are uploaded for this draw;
    // anything written later waits for the next one.
    GfxDeviceGLES20::BeforeDrawCall(immediateMode);
    // Blocks whose bytes changed are uploaded, bindings that changed are bound.
    m_State->uniformBuffers.Apply();
}

// Routes a built-in matrix either to a plain uniform, when cbID is negative, or into the cached
// copy of its uniform block. Nothing reaches GL in the block case until BeforeDrawCall applies the
// cache. Without draw parameters or a matching block the write is silently dropped.
void GfxDeviceGLES30::WriteBuiltinMatrix(const BuiltinShaderParamIndices::MatrixParamData& slot, const float* values,
                                         int rows)
{
    if (slot.cbID < 0)
    {
        GfxDeviceGLES20::WriteBuiltinMatrix(slot, values, rows);
        return;
    }
    // The slot names its block by the block's property name.
    const GpuProgramParameters* params = m_State->drawParams;
    if (params == nullptr)
        return;
    const GpuProgramParameters::ConstantBuffer* found = nullptr;
    for (const GpuProgramParameters::ConstantBuffer& block : params->GetConstantBuffers())
        if (block.name == slot.cbID)
            found = &block;
    if (found == nullptr)
        return;
    const GpuProgramParameters::ConstantBuffer& block = *found;
    UniformBufferCache& cache = m_State->uniformBuffers;
    const int entry = cache.FindEntry(block.name, block.bindIndex, block.size);
    // The source is tightly packed, three floats to a column, while the block pads each column.
    // With gpuIndex 64, the columns from values + 0, + 3 and + 6 land at bytes 64, 80 and 96, 12
    // bytes each.
    if (rows == 3)
    {
        // A mat3 member of a block has its columns 16 bytes apart.
        for (int column = 0; column < 3; ++column)
            cache.SetConstant(entry, slot.gpuIndex + 16 * column, values + 3 * column, 12);
    }
    else
    {
        // Any other row count is written as a full 4x4 matrix: 16 floats, 64 bytes, with no
        // padding needed.
        cache.SetConstant(entry, slot.gpuIndex, values, 64);
    }
}

// Context loss.

void GfxDeviceGLES30::ResetDynamicResources()
{
    // Every GL name the device knows belongs to the lost context. The new context may hand the same
    // numbers to the objects the reload makes, so nothing of the old context is deleted: everything is
    // forgotten before the reload.
    GetDataBufferPoolGLES30().ForgetAll();
    // Must come before InvalidateState, which would return the last batch's buffer to the pool
    // with a name from the lost context.
    m_State30->immediate.ForgetBuffers();
    if (m_State30->dynamicVBO != nullptr)
        m_State30->dynamicVBO->ForgetBuffers();
    RecreateAllVBOs();
    GetFFProgramCacheGLES20().Forget();
    TextureStateGLES20::ForgetAllTextureNames();
    m_State->uniformBuffers.RecreateBuffers();
    m_State30->targets.ForgetNames();
    // Runs before the reload so that no cached binding of the old context suppresses a GL call,
    // and again after it because the reload itself changes bindings.
    InvalidateState();
    ReloadGraphicsResources(7);
    InvalidateState();
}
