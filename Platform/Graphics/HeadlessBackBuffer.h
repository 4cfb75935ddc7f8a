#pragma once
// The back buffer of a headless context. On the surfaceless platform framebuffer 0 is incomplete, so
// the back buffer is a framebuffer object of the size asked: an RGBA8 colour renderbuffer and a depth
// 24 / stencil 8 renderbuffer. It reads its colour back itself, independently of any device.

#include <cstdint>
#include <vector>

class HeadlessBackBuffer
{
public:
    // Needs a current context; Valid() is false when the framebuffer could not be completed.
    HeadlessBackBuffer(int width, int height);
    // samples above 1 need an ES 3.0 context and are capped at GL_MAX_SAMPLES.
    HeadlessBackBuffer(int width, int height, int samples);
    ~HeadlessBackBuffer();
    HeadlessBackBuffer(const HeadlessBackBuffer&) = delete;
    HeadlessBackBuffer& operator=(const HeadlessBackBuffer&) = delete;

    bool Valid() const { return m_Complete; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    unsigned Framebuffer() const { return m_Framebuffer; }
    unsigned ColorRenderbuffer() const { return m_Renderbuffers[0]; }
    unsigned DepthStencilRenderbuffer() const { return m_Renderbuffers[1]; }
    // 1 for a single-sample back buffer.
    int Samples() const { return m_Samples; }

    // RGBA bytes, bottom row first, read from this framebuffer (resolved first when multisampled); the
    // caller's bindings are restored.
    std::vector<uint8_t> ReadPixelsRGBA() const;
    // The completeness GL reports for framebuffer 0 of the current context.
    static unsigned DefaultFramebufferStatus();

private:
    int m_Width;
    int m_Height;
    unsigned m_Framebuffer = 0;
    unsigned m_Renderbuffers[2] = {};
    int m_Samples = 1;
    // The single-sample target of the resolve (multisampled only).
    unsigned m_ResolveFramebuffer = 0;
    unsigned m_ResolveRenderbuffer = 0;
    bool m_Complete = false;
};
