// Creation of render surfaces: the engine's render textures and the shell's external surfaces.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <new>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetHostGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
constexpr GLenum kDepthComponent16NonLinearNV = 0x8E2C;
using RenderbufferStorageMultisample = void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);

struct ColorFormatGL
{
    // ES 2.0 wants the internal format of glTexImage2D to match its format, so this one value
    // serves both arguments.
    GLenum format;
    GLenum type;
};

// Format and type of each render-texture format a colour texture can have; format 0 when none.
ColorFormatGL ColorFormat(int format)
{
    // Formats 1 and 3 have no case because CreateColorSurface returns before the lookup for them.
    switch (format)
    {
    case 0: return {GL_RGBA, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGBA, GL_HALF_FLOAT_OES};
    case 4: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case 5: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case 6: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case 11: return {GL_RGBA, GL_FLOAT};
    case 12: return {GL_RG_EXT, GL_FLOAT};
    case 13: return {GL_RG_EXT, GL_HALF_FLOAT_OES};
    case 14: return {GL_RED_EXT, GL_FLOAT};
    case 15: return {GL_RED_EXT, GL_HALF_FLOAT_OES};
    case 16: return {GL_RED_EXT, GL_UNSIGNED_BYTE};
    default: return {0, 0};
    }
}

RenderSurfaceGLES20* NewSurface()
{
    return NewObjectWithLabel<RenderSurfaceGLES20>(kMemGfxDevice);
}

int ClampSamples(int samples)
{
    // The upper bound comes first and the lower bound last, so the result is at least 1 even when
    // the device reports 0. With a maximum of 4, a request for 8 gives 4 and a request for 0 gives
    // 1.
    const int maxSamples = GetGraphicsCaps().maxSamples;
    int clamped = samples < maxSamples ? samples : maxSamples;
    return clamped < 1 ? 1 : clamped;
}

void RenderbufferStorage(GLenum storage, int samples, int width, int height)
{
    GLProc multisample = g_ActiveGLExtensionEntryPoints != nullptr
                             ? g_ActiveGLExtensionEntryPoints->rows[kGLRenderbufferStorageMultisample]
                             : nullptr;
    // Works on whichever renderbuffer is bound. Multisampled storage needs two or more samples,
    // the capability and the entry point; if one is missing, the buffer gets ordinary storage.
    if (samples >= 2 && GetGraphicsCaps().hasMultisample && multisample != nullptr)
        reinterpret_cast<RenderbufferStorageMultisample>(multisample)(GL_RENDERBUFFER, samples, storage, width,
                                                                       height);
    else
        GL().RenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
}

GLuint NewRenderbuffer(GLenum storage, int samples, int width, int height)
{
    GLuint name = 0;
    GL().GenRenderbuffers(1, &name);
    // glGenRenderbuffers only reserves a name; the first bind creates the object, and the storage
    // call acts on the binding. The new buffer is left bound.
    GL().BindRenderbuffer(GL_RENDERBUFFER, name);
    RenderbufferStorage(storage, samples, width, height);
    return name;
}

void FreeSurface(RenderSurfaceGLES20* surface)
{
    // Frees the record alone. The label must be the one NewSurface allocated with, and GL objects
    // have to be dealt with by the caller beforehand.
    DeleteObjectWithLabel(surface, kMemGfxDevice);
}
} // namespace

// Lets DestroySurface, which sits with the framebuffer cache, free a record under the same label
// that allocated it.
void DeleteRenderSurfaceRecordGLES20(RenderSurfaceGLES20* surface) { FreeSurface(surface); }

// Builds a record and, where the format needs one, its GL storage: a valid texture ID gets texture
// storage, an invalid one a renderbuffer. The handle is the address of the heap record, which
// lives until DestroySurface. An unsupported format returns a null handle before anything is
// allocated.
RenderSurfaceHandle RenderTargetsGLES20::CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                            int dimension, int format, uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !caps.IsRenderTextureFormatSupported(format))
        return RenderSurfaceHandle();
    RenderSurfaceGLES20* surface = NewSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // For a texture this count does not affect the storage made here; GetOrCreateFramebuffer uses
    // it when it attaches the texture.
    surface->samples = ClampSamples(samples);
    surface->flags = static_cast<int>(createFlags);
    surface->colorSurface = 1;
    surface->format = format;
    surface->dimension = dimension;
    // A depth format leaves the record without storage, so its renderbuffer stays 0 and
    // GetOrCreateFramebuffer turns the draw buffer off for it.
    if (IsDepthRenderTextureFormat(format))
        return RenderSurfaceHandle(surface);
    if (texture.IsValid())
    {
        m_Host.GetOrCreateGLTextureName(texture);
        ColorFormatGL gl = ColorFormat(format);
        // Flag 4 selects sRGB storage, and only for format 0; with other formats it has no effect
        // here.
        if (format == 0 && (createFlags & 4) != 0)
            gl = {GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE};
        m_Host.BindTextureOnUnit0(texture, dimension);
        const bool mips = (createFlags & 2) != 0;
        if (dimension == 4)
        {
            // The six face targets are consecutive enumerants, so adding the index reaches each
            // one. The null pointer allocates the level without uploading pixels.
            for (int face = 0; face < 6; ++face)
                GL().TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, gl.format, width, height, 0, gl.format,
                                gl.type, nullptr);
            if (mips)
                GL().GenerateMipmap(GL_TEXTURE_CUBE_MAP);
        }
        else
        {
            // GL's default minification filter reads mip levels, which would make a texture with
            // only level 0 incomplete. ES 2.0 core also demands edge clamping and a filter without
            // mips for sizes that are not powers of two.
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            GL().TexImage2D(GL_TEXTURE_2D, 0, gl.format, width, height, 0, gl.format, gl.type, nullptr);
            // Nothing has been drawn yet, so the point of the call is to allocate the smaller
            // levels; ApplyPendingRenderTarget can fill them after rendering.
            if (mips)
                GL().GenerateMipmap(GL_TEXTURE_2D);
        }
    }
    else
    {
        const GLenum storage = format == 0 ? GL_RGBA8_OES : format == 4 ? GL_RGB565 : 0;
        surface->renderbuffer = NewRenderbuffer(storage, surface->samples, width, height);
    }
    return RenderSurfaceHandle(surface);
}

// Picks the depth storage from the request and the device's capabilities, then puts it into a
// texture or a renderbuffer. Format 0 without a texture yields a record with no GL storage at all.
RenderSurfaceHandle RenderTargetsGLES20::CreateDepthSurface(TextureID texture, int width, int height, int samples,
                                                            int depthFormat, uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return RenderSurfaceHandle();
    RenderSurfaceGLES20* surface = NewSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = ClampSamples(samples);
    surface->flags = static_cast<int>(createFlags);
    surface->format = depthFormat;
    GLuint glTexture = texture.IsValid() ? m_Host.GetOrCreateGLTextureName(texture) : 0;

    GLenum storage, textureFormat, type;
    // A request for format 2 falls back in steps: packed 24-bit depth with stencil, then plain
    // 24-bit depth, then 16-bit. Only the packed case sets dimension to 1, which is what later
    // makes GetOrCreateFramebuffer attach the buffer as stencil too.
    if (depthFormat == 2 && caps.hasPackedDepthStencil)
    {
        surface->dimension = 1;
        storage = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
    }
    else if (depthFormat == 2 && caps.hasDepth24)
    {
        storage = GL_DEPTH_COMPONENT24_OES;
        textureFormat = GL_DEPTH_COMPONENT;
        type = GL_UNSIGNED_INT;
    }
    else
    {
        storage = caps.hasNonLinearDepth ? kDepthComponent16NonLinearNV : GL_DEPTH_COMPONENT16;
        textureFormat = GL_DEPTH_COMPONENT;
        type = GL_UNSIGNED_SHORT;
    }

    if (glTexture != 0)
    {
        m_Host.BindTextureOnUnit0(texture, 2);
        GL().TexImage2D(GL_TEXTURE_2D, 0, textureFormat, width, height, 0, textureFormat, type, nullptr);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if ((createFlags & 8) != 0)
        {
            // With the compare mode set, a shadow sampler returns the result of the test instead
            // of the depth: a reference of 0.4 against a stored 0.5 passes GL_LEQUAL and gives 1.
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        // Leaves unit 0 empty, so the texture is not still bound for sampling there when it
        // becomes a depth attachment.
        m_Host.BindTextureOnUnit0(TextureID(), 2);
    }
    else if (depthFormat != 0)
    {
        surface->renderbuffer = NewRenderbuffer(storage, surface->samples, width, height);
    }
    return RenderSurfaceHandle(surface);
}

namespace
{
// Fills a record for buffers the shell has already made. A null record is allocated, while an
// existing one is refilled in place, so its address stays valid as a handle and as a framebuffer
// key.
RenderSurfaceGLES20* InitExternal(RenderSurfaceGLES20* surface, unsigned texture, unsigned renderbuffer, int width,
                                  int height, int samples, bool backBuffer)
{
    if (surface == nullptr)
        surface = NewSurface();
    if (!surface->textureID.IsValid())
        surface->textureID = CreateNextTextureID();
    // The ID is created once and then pointed at the new GL name, so a holder of the ID follows
    // the shell when it replaces its texture.
    TextureIdMap::Update(surface->textureID, static_cast<intptr_t>(texture));
    surface->width = width;
    surface->height = height;
    surface->samples = samples < 1 ? 1 : samples;
    surface->flags = 0;
    surface->renderbuffer = renderbuffer;
    surface->backBuffer = backBuffer ? 1 : 0;
    // Requests left from the record's earlier buffers must not act on the new ones.
    surface->shouldDiscard = 0;
    surface->shouldClear = 0;
    return surface;
}
} // namespace

RenderSurfaceGLES20* CreateExternalColorSurfaceGLES2(RenderSurfaceGLES20* surface, unsigned texture,
                                                     unsigned renderbuffer, int width, int height, bool is32Bit,
                                                     int samples, bool backBuffer)
{
    surface = InitExternal(surface, texture, renderbuffer, width, height, samples, backBuffer);
    surface->colorSurface = 1;
    surface->dimension = 2;
    // The same codes as in ColorFormat: 0 is 8-bit RGBA and 4 is 5-6-5.
    surface->format = is32Bit ? 0 : 4;
    return surface;
}

RenderSurfaceGLES20* CreateExternalDepthSurfaceGLES2(RenderSurfaceGLES20* surface, unsigned texture,
                                                     unsigned renderbuffer, int width, int height, bool is24Bit,
                                                     int samples, bool backBuffer)
{
    surface = InitExternal(surface, texture, renderbuffer, width, height, samples, backBuffer);
    surface->colorSurface = 0;
    surface->format = is24Bit ? 2 : 1;
    // With dimension 0, a framebuffer built by GetOrCreateFramebuffer gets depth from this surface
    // but no stencil attachment.
    surface->dimension = 0;
    return surface;
}

void DestroyExternalColorSurfaceGLES2(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    // The module has to let go first: its cache keys and current sets hold this address, which is
    // invalid after the free. The shell's texture and renderbuffer are not deleted here.
    if (RenderTargetsGLES20* module = GetRenderTargetsGLES20())
        module->ForgetExternalSurface(surface);
    FreeSurface(surface);
}

void DestroyExternalDepthSurfaceGLES2(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    if (RenderTargetsGLES20* module = GetRenderTargetsGLES20())
        module->ForgetExternalSurface(surface);
    FreeSurface(surface);
}

void SetExternalRenderTargetGLES2(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, unsigned framebuffer)
{
    // Without a registered module the call does nothing.
    if (RenderTargetsGLES20* module = GetRenderTargetsGLES20())
        module->SetExternalRenderTarget(color, depth, framebuffer);
}

void SetBackBufferSurfacesGLES2(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    // Both pointers must be non-null, since the module copies the records they point to.
    if (RenderTargetsGLES20* module = GetRenderTargetsGLES20())
        module->SetBackBufferSurfaces(color, depth);
}
