#pragma once
// One GL framebuffer object per distinct set of attached surfaces, made on first use and kept until
// a surface it holds is destroyed; and the single-sampled renderbuffers that resolves read into.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

class RenderSurfaceGLES30;
class RenderBufferGLES30;

constexpr int kMaxColorSurfacesGLES30 = 4;

struct FramebufferSetupGLES30
{
    int32_t colorCount = 0;
    RenderSurfaceGLES30* color[kMaxColorSurfacesGLES30] = {};
    RenderSurfaceGLES30* depth = nullptr;
    int32_t face = -1;
};

// Negative, zero or positive; colour slots at or above the count are ignored.
int CompareFramebufferSetups(const FramebufferSetupGLES30& a, const FramebufferSetupGLES30& b);
bool FramebufferSetupReferences(const FramebufferSetupGLES30& setup, const RenderSurfaceGLES30* surface);

struct FramebufferGLES30
{
    uint32_t name = 0;
    FramebufferSetupGLES30 setup;
    // The name came from the shell, which deletes it.
    bool adopted = false;
};

struct FramebufferSetupLess
{
    bool operator()(const FramebufferSetupGLES30& a, const FramebufferSetupGLES30& b) const
    {
        return CompareFramebufferSetups(a, b) < 0;
    }
};

class FramebufferCacheGLES30
{
public:
    FramebufferCacheGLES30() = default;
    ~FramebufferCacheGLES30();
    FramebufferCacheGLES30(const FramebufferCacheGLES30&) = delete;
    FramebufferCacheGLES30& operator=(const FramebufferCacheGLES30&) = delete;

    // The framebuffer of an equal setup, else a new one: adopting `existingName` (no attachments, no
    // check) when it is not -1, else generated, attached and checked. The binding is left as it was.
    FramebufferGLES30* GetFramebuffer(const FramebufferSetupGLES30& setup, int64_t existingName);
    RenderBufferGLES30* GetRenderbuffer(unsigned format, int width, int height);
    FramebufferGLES30* GetResolveFramebuffer(unsigned colorFormat, unsigned depthFormat, int width, int height);
    // Deletes every framebuffer that holds the surface; answers how many went.
    int ForgetSurface(const RenderSurfaceGLES30* surface, FramebufferGLES30** removedWatch = nullptr);
    void Clear();
    // The context that owned the names is gone: zero them so Clear deletes nothing.
    void ForgetNames();

    size_t FramebufferCount() const { return framebuffers.size(); }
    bool Holds(const FramebufferGLES30* framebuffer) const;

private:
    std::map<FramebufferSetupGLES30, FramebufferGLES30*, FramebufferSetupLess> framebuffers;
    std::map<std::tuple<unsigned, int, int>, RenderBufferGLES30*> resolveBuffers;
};

// Binds the framebuffer with its draw buffers, invalidating the attachments whose surfaces wait for a
// discard (their bits cleared).
void BindFramebufferGLES30(const FramebufferGLES30& framebuffer);
// Binds the shell's back-buffer framebuffer (0 when the shell set none) with GL_COLOR_ATTACHMENT0 drawn.
void BindBackBufferFramebufferGLES30(const FramebufferGLES30* shellBackBuffer);
