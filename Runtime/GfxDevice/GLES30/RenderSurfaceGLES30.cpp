/*
 * Gives each kind of render surface its GL storage and attaches that storage to the framebuffer
 * currently bound to GL_FRAMEBUFFER. A constructor records the common fields through FillBase,
 * then either defines storage or adopts a name made elsewhere. Texture surfaces keep only a
 * texture ID and go through the host for names, binding and deletion, while renderbuffer surfaces
 * hold their GL name and call GL directly. The caller must bind the framebuffer before calling an
 * Attach method, as none of them does so.
 */
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"

#include <algorithm>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceFormatsGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceHostGLES30.h"

namespace
{
constexpr GLenum kCubeFaces[6] = {
    GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
};

// Keeps the index inside the six-entry face arrays: -1 becomes 0 and 9 becomes 5.
int ClampFace(int face)
{
    return std::clamp(face, 0, 5);
}

void FillBase(RenderSurfaceGLES30& surface, int kind, unsigned format, int width, int height, int samples)
{
    surface.kind = kind;
    surface.format = format;
    surface.width = width;
    surface.height = height;
    surface.samples = samples;
}

// Depth and stencil are separate attachment points, so a packed format is attached to both; with
// the first call alone the framebuffer would get no stencil from it.
void AttachTextureDepth(GLenum target, GLuint name, unsigned format)
{
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0);
    if (IsPackedDepthStencilGLES30(format))
        GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

// Works on the texture bound to the active unit, so the caller binds first. The null pointer
// allocates the level with undefined contents.
void DefineLevel0(GLenum target, unsigned internalFormat, int width, int height)
{
    unsigned format = 0;
    unsigned type = 0;
    FormatAndTypeForInternalFormat(internalFormat, format, type);
    GL().TexImage2D(target, 0, static_cast<GLint>(internalFormat), width, height, 0, format, type, nullptr);
}
} // namespace

RenderTexture2DGLES30::RenderTexture2DGLES30(RenderSurfaceHostGLES30& owner, TextureID texture, unsigned format,
                                             int width, int height, bool wraps)
    : host(&owner), adopted(wraps)
{
    FillBase(*this, kRenderSurfaceTexture2DGLES30, format, width, height, 1);
    textureID = texture;
    // A wrapped texture has its image already; defining level 0 here would replace it.
    if (adopted)
        return;
    // The order is fixed: the ID needs a name before it can be bound, and DefineLevel0 writes to
    // the bound texture. It stays bound afterwards, which CreateDepthSurface relies on.
    host->EnsureTextureName(texture);
    host->BindTextureOnUnit0(texture, 2);
    DefineLevel0(GL_TEXTURE_2D, format, width, height);
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    if (!adopted)
        host->DeleteTexture(textureID);
}

// The name is looked up at each attach instead of being stored, so a name recorded later for the
// same ID is the one attached next.
void RenderTexture2DGLES30::AttachColor(int index, int)
{
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_TEXTURE_2D,
                              host->GetGLTextureName(textureID), 0);
}

void RenderTexture2DGLES30::AttachDepth(int)
{
    AttachTextureDepth(GL_TEXTURE_2D, host->GetGLTextureName(textureID), format);
}

RenderTextureCubeGLES30::RenderTextureCubeGLES30(RenderSurfaceHostGLES30& owner, TextureID texture, unsigned format,
                                                 int width, int height)
    : host(&owner)
{
    FillBase(*this, kRenderSurfaceTextureCubeGLES30, format, width, height, 1);
    textureID = texture;
    host->EnsureTextureName(texture);
    host->BindTextureOnUnit0(texture, 4);
    // A cube map is complete only when all six faces have the same size and format.
    for (GLenum face : kCubeFaces)
        DefineLevel0(face, format, width, height);
}

void RenderTextureCubeGLES30::AttachColor(int index, int face)
{
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, kCubeFaces[ClampFace(face)],
                              host->GetGLTextureName(textureID), 0);
}

void RenderTextureCubeGLES30::AttachDepth(int face)
{
    AttachTextureDepth(kCubeFaces[ClampFace(face)], host->GetGLTextureName(textureID), format);
}

RenderBufferGLES30::RenderBufferGLES30(unsigned format, int width, int height, int samples, unsigned existing)
{
    FillBase(*this, kRenderSurfaceBufferGLES30, format, width, height, samples);
    // GL never generates the name 0, so it can stand for "make a new one". For an adopted name the
    // size, format and samples are only recorded.
    if (existing != 0)
    {
        renderbuffer = existing;
        adopted = true;
        return;
    }
    GL().GenRenderbuffers(1, &renderbuffer);
    GL().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // One sample takes the plain call, because the multisample call treats its count as a minimum
    // and may give more.
    if (samples < 2)
        GL().RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    else
        GL3().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    // An adopted name is the shell's: it deletes it, and deleting it here too would later hit whatever
    // object GL gave the reused name.
    if (renderbuffer != 0 && !adopted)
        GL().DeleteRenderbuffers(1, &renderbuffer);
}

void RenderBufferGLES30::AttachColor(int index, int)
{
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_RENDERBUFFER, renderbuffer);
}

void RenderBufferGLES30::AttachDepth(int)
{
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (IsPackedDepthStencilGLES30(format))
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

RenderBufferCubeGLES30::RenderBufferCubeGLES30(unsigned format, int width, int height, int samples)
{
    FillBase(*this, kRenderSurfaceBufferCubeGLES30, format, width, height, samples);
    // Each face is a full surface owned by this one; the final 0 makes it generate its own
    // renderbuffer.
    for (RenderBufferGLES30*& face : faces)
        face = NewObjectWithLabel<RenderBufferGLES30>(kMemGfxDevice, format, width, height, samples, 0u);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* face : faces)
        DeleteObjectWithLabel(face, kMemGfxDevice);
}

void RenderBufferCubeGLES30::AttachColor(int index, int face)
{
    // The face is used up in choosing the buffer; the inner surface ignores the one passed on.
    faces[ClampFace(face)]->AttachColor(index, face);
}

void RenderBufferCubeGLES30::AttachDepth(int face)
{
    faces[ClampFace(face)]->AttachDepth(face);
}

DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int width, int height)
{
    FillBase(*this, kRenderSurfaceDummyGLES30, 0, width, height, 1);
}

// Both dummies carry the back-buffer flag, which SetRenderTargets needs on colour and depth alike
// to choose the back buffer.
RenderSurfaceGLES30* CreateDummyColorSurfaceGLES30()
{
    auto* surface = NewObjectWithLabel<DummyRenderSurfaceGLES30>(kMemGfxDevice, 0, 0);
    surface->colorSurface = 1;
    surface->backBuffer = 1;
    return surface;
}

RenderSurfaceGLES30* CreateDummyDepthSurfaceGLES30()
{
    auto* surface = NewObjectWithLabel<DummyRenderSurfaceGLES30>(kMemGfxDevice, 0, 0);
    surface->backBuffer = 1;
    return surface;
}

// The virtual destructor lets one call free every kind. The label must match the one the surfaces
// are allocated with.
void DestroyRenderSurfaceGLES30(RenderSurfaceGLES30* surface)
{
    DeleteObjectWithLabel(surface, kMemGfxDevice);
}
