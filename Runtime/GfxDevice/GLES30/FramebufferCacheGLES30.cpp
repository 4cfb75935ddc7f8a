/*
 * Keeps one GL framebuffer object for each distinct set of attached surfaces and builds it on
 * first use. CompareFramebufferSetups orders the map, so equal setups share a record, and resolve
 * targets enter the same map through renderbuffers cached by format and size. The keys hold raw
 * surface pointers, so ForgetSurface has to run for a surface before its address can be reused.
 * BindFramebufferGLES30 later binds a record and carries out the discards its surfaces wait for.
 * After a context loss ForgetNames has to come before Clear, which otherwise issues GL deletes.
 */
#include "Runtime/GfxDevice/GLES30/FramebufferCacheGLES30.h"

#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"

namespace
{
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// The addresses are compared as integers because < on pointers to unrelated objects gives no
// specified order, and the map needs a consistent one.
int OrderPointers(const void* a, const void* b)
{
    return Order(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
}

const char* StatusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
    default: return "unknown error";
    }
}

// A zero name has no GL object to delete: it is the default framebuffer or was wiped by
// ForgetNames. An adopted name stays alive in GL, but its record is freed here all the same.
void DeleteFramebuffer(FramebufferGLES30* framebuffer)
{
    if (framebuffer->name != 0 && !framebuffer->adopted)
        GL().DeleteFramebuffers(1, &framebuffer->name);
    DeleteObjectWithLabel(framebuffer, kMemGfxDevice);
}
} // namespace

int CompareFramebufferSetups(const FramebufferSetupGLES30& a, const FramebufferSetupGLES30& b)
{
    // The counts come first so that the loop below, which runs to a's count, covers the same slots
    // of b. A setup with one colour sorts before one with two, whatever their pointers are.
    if (int c = Order(a.colorCount, b.colorCount))
        return c;
    if (int c = OrderPointers(a.depth, b.depth))
        return c;
    if (int c = Order(a.face, b.face))
        return c;
    for (int i = 0; i < a.colorCount && i < kMaxColorSurfacesGLES30; ++i)
        if (int c = OrderPointers(a.color[i], b.color[i]))
            return c;
    return 0;
}

bool FramebufferSetupReferences(const FramebufferSetupGLES30& setup, const RenderSurfaceGLES30* surface)
{
    // Without this test a null surface would match every setup that has no depth.
    if (surface == nullptr)
        return false;
    if (setup.depth == surface)
        return true;
    for (int i = 0; i < setup.colorCount && i < kMaxColorSurfacesGLES30; ++i)
        if (setup.color[i] == surface)
            return true;
    return false;
}

FramebufferCacheGLES30::~FramebufferCacheGLES30()
{
    Clear();
}

bool FramebufferCacheGLES30::Holds(const FramebufferGLES30* framebuffer) const
{
    for (const auto& entry : framebuffers)
        if (entry.second == framebuffer)
            return true;
    return false;
}

FramebufferGLES30* FramebufferCacheGLES30::GetFramebuffer(const FramebufferSetupGLES30& setup, int64_t existingName)
{
    // On a hit existingName is not looked at; the record keeps the name it already has.
    auto found = framebuffers.find(setup);
    if (found != framebuffers.end())
        return found->second;
    auto* framebuffer = NewObjectWithLabel<FramebufferGLES30>(kMemGfxDevice);
    framebuffer->setup = setup;
    framebuffers.emplace(setup, framebuffer);
    if (existingName != -1)
    {
        framebuffer->name = static_cast<uint32_t>(existingName);
        framebuffer->adopted = true;
        return framebuffer;
    }
    GLint previous = 0;
    GL().GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GL().GenFramebuffers(1, &framebuffer->name);
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    for (int i = 0; i < setup.colorCount && i < kMaxColorSurfacesGLES30; ++i)
    {
        RenderSurfaceGLES30* color = setup.color[i];
        if (color != nullptr && color->kind != kRenderSurfaceDummyGLES30)
            color->AttachColor(i, setup.face);
    }
    if (setup.depth != nullptr)
        setup.depth->AttachDepth(setup.face);
    GLenum status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is logged but stays cached and is returned, so the message comes
    // when the setup is first built and not on each request.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorString(std::string("Framebuffer is not complete: ") + StatusName(status));
    GL().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return framebuffer;
}

RenderBufferGLES30* FramebufferCacheGLES30::GetRenderbuffer(unsigned format, int width, int height)
{
    auto key = std::make_tuple(format, width, height);
    auto found = resolveBuffers.find(key);
    if (found != resolveBuffers.end())
        return found->second;
    auto* buffer = NewObjectWithLabel<RenderBufferGLES30>(kMemGfxDevice, format, width, height, 1, 0u);
    resolveBuffers.emplace(key, buffer);
    return buffer;
}

// Equal formats and sizes give the same renderbuffer pointers, so the setup compares equal to the
// earlier one and GetFramebuffer finds it. A format of 0 leaves that attachment out; with a depth
// format alone the colour count is 0.
FramebufferGLES30* FramebufferCacheGLES30::GetResolveFramebuffer(unsigned colorFormat, unsigned depthFormat,
                                                                 int width, int height)
{
    FramebufferSetupGLES30 setup;
    if (colorFormat != 0)
        setup.color[0] = GetRenderbuffer(colorFormat, width, height);
    if (depthFormat != 0)
        setup.depth = GetRenderbuffer(depthFormat, width, height);
    setup.colorCount = setup.color[0] != nullptr ? 1 : 0;
    return GetFramebuffer(setup, -1);
}

int FramebufferCacheGLES30::ForgetSurface(const RenderSurfaceGLES30* surface, FramebufferGLES30** removedWatch)
{
    std::vector<FramebufferGLES30*> removed;
    for (auto entry = framebuffers.begin(); entry != framebuffers.end();)
    {
        if (!FramebufferSetupReferences(entry->first, surface))
        {
            ++entry;
            continue;
        }
        removed.push_back(entry->second);
        entry = framebuffers.erase(entry);
    }
    for (FramebufferGLES30* framebuffer : removed)
    {
        // The caller's watched pointer is cleared before the record it points to is freed, so it
        // cannot dangle.
        if (removedWatch != nullptr && *removedWatch == framebuffer)
            *removedWatch = nullptr;
        DeleteFramebuffer(framebuffer);
    }
    return static_cast<int>(removed.size());
}

void FramebufferCacheGLES30::Clear()
{
    // Framebuffers go first because their setups point at the resolve renderbuffers destroyed
    // after them.
    for (auto& entry : framebuffers)
        DeleteFramebuffer(entry.second);
    framebuffers.clear();
    for (auto& entry : resolveBuffers)
        DestroyRenderSurfaceGLES30(entry.second);
    resolveBuffers.clear();
}

// The records stay in both maps, so Clear has to follow before the next GetFramebuffer: a hit
// would return a record with name 0, which GL takes as the default framebuffer.
void FramebufferCacheGLES30::ForgetNames()
{
    for (auto& entry : framebuffers)
        entry.second->name = 0;
    for (auto& entry : resolveBuffers)
        entry.second->renderbuffer = 0;
}

void BindFramebufferGLES30(const FramebufferGLES30& framebuffer)
{
    const FramebufferSetupGLES30& setup = framebuffer.setup;
    GLenum drawBuffers[kMaxColorSurfacesGLES30];
    // Room for each colour slot plus depth and stencil: 4 + 2 = 6 entries.
    GLenum invalidate[kMaxColorSurfacesGLES30 + 2];
    int drawCount = 0;
    int invalidateCount = 0;
    const bool defaultFramebuffer = framebuffer.name == 0;
    for (int k = 0; k < setup.colorCount && k < kMaxColorSurfacesGLES30; ++k)
    {
        RenderSurfaceGLES30* color = setup.color[k];
        if (color == nullptr)
            continue;
        drawBuffers[drawCount++] = GL_COLOR_ATTACHMENT0 + k;
        if (color->pendingDiscard & 1u)
        {
            // The default framebuffer is invalidated by GL_COLOR, GL_DEPTH and GL_STENCIL, while
            // the attachment names belong to framebuffer objects. Clearing the bit afterwards
            // makes one request discard once.
            invalidate[invalidateCount++] = defaultFramebuffer ? GL_COLOR : GL_COLOR_ATTACHMENT0 + k;
            color->pendingDiscard &= ~1u;
        }
    }
    RenderSurfaceGLES30* depth = setup.depth;
    if (depth != nullptr && depth->kind != kRenderSurfaceDummyGLES30 && (depth->pendingDiscard & 1u))
    {
        invalidate[invalidateCount++] = defaultFramebuffer ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        invalidate[invalidateCount++] = defaultFramebuffer ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        depth->pendingDiscard &= ~1u;
    }
    // The default framebuffer draws only to its back buffer.
    if (defaultFramebuffer && drawCount > 0)
    {
        drawBuffers[0] = GL_BACK;
        drawCount = 1;
    }
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
    GL3().DrawBuffers(drawCount, drawBuffers);
    if (invalidateCount > 0)
        GL3().InvalidateFramebuffer(GL_FRAMEBUFFER, invalidateCount, invalidate);
}

void BindBackBufferFramebufferGLES30(const FramebufferGLES30* shellBackBuffer)
{
    // A null record and a record named 0 both lead to the default framebuffer. That one takes
    // GL_BACK and no colour attachment, a framebuffer object the reverse, so the draw buffer
    // follows from the name.
    const GLuint name = shellBackBuffer != nullptr ? shellBackBuffer->name : 0;
    const GLenum drawBuffer = name != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK;
    GL().BindFramebuffer(GL_FRAMEBUFFER, name);
    GL3().DrawBuffers(1, &drawBuffer);
}
