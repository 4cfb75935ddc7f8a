/*
 * Wraps the renderbuffers of a headless back buffer in two external surfaces, registers its
 * framebuffer for that pair, and destroys the surfaces again when the object goes.
 */
#include "Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.h"

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"

HeadlessBackBufferGLES20::HeadlessBackBufferGLES20(const HeadlessBackBuffer& backBuffer)
{
    m_Color = CreateExternalColorSurfaceGLES2(nullptr, 0, backBuffer.ColorRenderbuffer(), backBuffer.Width(),
                                              backBuffer.Height(), true, 1, true);
    m_Depth = CreateExternalDepthSurfaceGLES2(nullptr, 0, backBuffer.DepthStencilRenderbuffer(), backBuffer.Width(),
                                              backBuffer.Height(), true, 1, true);
    // The registration takes both surface pointers, so it comes after the two creations.
    SetExternalRenderTargetGLES2(m_Color, m_Depth, backBuffer.Framebuffer());
}

HeadlessBackBufferGLES20::~HeadlessBackBufferGLES20()
{
    DestroyExternalColorSurfaceGLES2(m_Color);
    DestroyExternalDepthSurfaceGLES2(m_Depth);
}

// Passes the same pair on each call; nothing is created per frame.
void HeadlessBackBufferGLES20::BeginFrame() { SetBackBufferSurfacesGLES2(m_Color, m_Depth); }
