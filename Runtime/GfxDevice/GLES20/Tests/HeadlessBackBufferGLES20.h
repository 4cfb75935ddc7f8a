#pragma once
// Hands a headless back buffer to the ES 2.0 render targets the way the shell hands its view: two
// external surfaces with the back-buffer flag, the framebuffer registered for them, and the back-buffer
// surfaces set again at the start of each frame.

class HeadlessBackBuffer;
struct RenderSurfaceGLES20;

class HeadlessBackBufferGLES20
{
public:
    explicit HeadlessBackBufferGLES20(const HeadlessBackBuffer& backBuffer);
    ~HeadlessBackBufferGLES20();
    HeadlessBackBufferGLES20(const HeadlessBackBufferGLES20&) = delete;
    HeadlessBackBufferGLES20& operator=(const HeadlessBackBufferGLES20&) = delete;

    // Once per frame, before the engine draws.
    void BeginFrame();
    RenderSurfaceGLES20* Color() const { return m_Color; }
    RenderSurfaceGLES20* Depth() const { return m_Depth; }

private:
    RenderSurfaceGLES20* m_Color;
    RenderSurfaceGLES20* m_Depth;
};
