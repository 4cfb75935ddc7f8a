/*
 * Builds a headless GL context and back buffer on request, then wraps the buffer's renderbuffers
 * as external surfaces for the device to draw to. CreateMainDisplayContext comes first; once a
 * device exists, AttachToDevice makes the surfaces, BeginFrame sets them as the back buffer, and
 * DetachFromDevice destroys them. The context's own API, not the reported one, picks between the
 * ES 2.0 and ES 3.0 calls.
 */
#include "Runtime/GfxDevice/Startup/HeadlessMainDisplay.h"

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"

HeadlessMainDisplay::HeadlessMainDisplay(int width, int height, int api, int samples)
    : HeadlessMainDisplay(width, height, api, samples, api)
{
}

HeadlessMainDisplay::HeadlessMainDisplay(int width, int height, int api, int samples, int reportedApi)
    : m_Width(width), m_Height(height), m_Api(api), m_Samples(samples), m_ReportedApi(reportedApi)
{
}

HeadlessMainDisplay::~HeadlessMainDisplay()
{
    // The order matters: the surfaces refer to the back buffer's renderbuffers, and those live in
    // the context, so the context goes last.
    DetachFromDevice();
    m_BackBuffer.reset();
    m_Context.reset();
}

bool HeadlessMainDisplay::CreateMainDisplayContext(MainDisplayContextInfo& info)
{
    // Context and back buffer are kept between calls, so asking again answers with the same pair.
    // One that turned out invalid is kept too and is not rebuilt.
    if (m_Context == nullptr)
        m_Context = std::make_unique<HeadlessGLContext>(m_Api);
    if (!m_Context->Valid())
        return false;
    if (m_BackBuffer == nullptr)
        m_BackBuffer = std::make_unique<HeadlessBackBuffer>(m_Width, m_Height, m_Samples);
    if (!m_BackBuffer->Valid())
        return false;
    info.width = m_Width;
    info.height = m_Height;
    // May differ from m_Api: with api 3 and reportedApi 5 the context is a real ES 3.0 one, yet
    // start-up finds no device for it.
    info.api = m_ReportedApi;
    return true;
}

bool HeadlessMainDisplay::AttachToDevice()
{
    // Without a back buffer m_Attached is still false, so the answer is false. When already
    // attached the answer is true and no second pair of surfaces is made.
    if (m_BackBuffer == nullptr || m_Attached)
        return m_Attached;
    const HeadlessBackBuffer& back = *m_BackBuffer;
    const int samples = back.Samples();
    if (m_Api == 3)
    {
        // Nothing has been made at this point, so the caller can try again once the render targets
        // exist.
        if (GetRenderTargetsGLES30() == nullptr)
            return false;
        m_ColorGLES30 = CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, back.ColorRenderbuffer(), m_Width,
                                                        m_Height, true, samples, true);
        m_DepthGLES30 = CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, back.DepthStencilRenderbuffer(),
                                                        m_Width, m_Height, true, samples, true);
        SetExternalRenderTargetGLES3(m_ColorGLES30, m_DepthGLES30, back.Framebuffer());
    }
    else
    {
        m_ColorGLES20 = CreateExternalColorSurfaceGLES2(nullptr, 0, back.ColorRenderbuffer(), m_Width, m_Height, true,
                                                        samples, true);
        m_DepthGLES20 = CreateExternalDepthSurfaceGLES2(nullptr, 0, back.DepthStencilRenderbuffer(), m_Width,
                                                        m_Height, true, samples, true);
        SetExternalRenderTargetGLES2(m_ColorGLES20, m_DepthGLES20, back.Framebuffer());
    }
    // Set before the call below, because BeginFrame does nothing while this is false.
    m_Attached = true;
    BeginFrame();
    return true;
}

void HeadlessMainDisplay::BeginFrame()
{
    if (!m_Attached)
        return;
    if (m_Api == 3)
        SetBackBufferSurfacesGLES3(m_ColorGLES30, m_DepthGLES30);
    else
        SetBackBufferSurfacesGLES2(m_ColorGLES20, m_DepthGLES20);
}

void HeadlessMainDisplay::DetachFromDevice()
{
    // Lets the destructor detach again after a caller has already done so.
    if (!m_Attached)
        return;
    if (m_Api == 3)
    {
        DestroyExternalColorSurfaceGLES3(m_ColorGLES30);
        DestroyExternalDepthSurfaceGLES3(m_DepthGLES30);
        m_ColorGLES30 = m_DepthGLES30 = RenderSurfaceHandle();
    }
    else
    {
        DestroyExternalColorSurfaceGLES2(m_ColorGLES20);
        DestroyExternalDepthSurfaceGLES2(m_DepthGLES20);
        m_ColorGLES20 = m_DepthGLES20 = nullptr;
    }
    m_Attached = false;
}

std::vector<uint8_t> HeadlessMainDisplay::ReadPixelsRGBA() const
{
    return m_BackBuffer != nullptr ? m_BackBuffer->ReadPixelsRGBA() : std::vector<uint8_t>();
}
