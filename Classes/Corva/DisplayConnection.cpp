/*
 * Keeps one screen's size in points and pixels and turns it into a rendering surface that is
 * rebuilt piece by piece and presented. A screen is attached, a view copies its bounds, and
 * RecreateSurface compares the wanted sizes and formats with those stored in the surface to choose
 * which GL objects to make again. A new resolution is just noted by RequestRenderingResolution;
 * Present shows the current frame first and then rebuilds with it. The surface owns its context,
 * and the destructor releases both.
 */
#include "Classes/Corva/DisplayConnection.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "Classes/ContextSwitchGuard.h"
#include "Classes/OSVersionFlags.h"
#include "Platform/Views/Screen.h"
#include "Platform/Graphics/GLESContext.h"
#include "Runtime/Core/Logging/EngineLog.h"

#include <string>

DisplayConnection::DisplayConnection() = default;

DisplayConnection::~DisplayConnection()
{
    ReleaseRenderingSurface(&m_Surface);
}

void DisplayConnection::SetViewBounds(float widthPoints, float heightPoints, float scale)
{
    m_Points[0] = widthPoints;
    m_Points[1] = heightPoints;
    m_Scale = scale;
}

void DisplayConnection::AttachScreen(Screen* screen)
{
    m_Screen = screen;
    if (screen == nullptr)
        return;
    if (screen->hasPreferredMode)
        screen->currentMode = screen->preferredMode;
    if (screen->hasOverscanCompensation)
        screen->overscanCompensation = 2;
    screenSize[0] = screen->currentMode.width;
    screenSize[1] = screen->currentMode.height;
}

void DisplayConnection::CreateView(bool useForRendering, bool showRightAway)
{
    if (m_HasView || m_Screen == nullptr)
        return;
    SetViewBounds(m_Screen->boundsWidth, m_Screen->boundsHeight, m_Screen->scale);
    MeasureView(GetOSVersionFlags().atLeast8_0 ? m_Screen->nativeScale : m_Screen->scale);
    (void)useForRendering; // a view not used for rendering is simply never given a context
    m_WindowShown = showRightAway;
}

void DisplayConnection::MeasureView(float contentScale)
{
    m_HasView = true;
    // Points are rounded before the scale is applied: 375.4 points at scale 2 give 750 pixels, not
    // 751.
    screenSize[0] = std::round(m_Points[0]) * contentScale;
    screenSize[1] = std::round(m_Points[1]) * contentScale;
}

bool DisplayConnection::CreateContext(GLESContext* share)
{
    if (m_Surface.context != nullptr)
        return true;
    m_Surface.layer = &m_Layer;
    m_Surface.context = CreateEAGLContext(share, &m_Layer).release();
    return m_Surface.context != nullptr;
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params, GLESContext* mainContext)
{
    CorvaRenderingSurface& s = m_Surface;
    if (!CreateContext(mainContext))
        return;
    // Measured again from the points and m_Scale, so this replaces a size that MeasureView took
    // from the native scale.
    screenSize[0] = std::round(m_Points[0]) * m_Scale;
    screenSize[1] = std::round(m_Points[1]) * m_Scale;
    const uint32_t newW = uint32_t(screenSize[0]), newH = uint32_t(screenSize[1]);
    {
        // A size GL cannot store would leave the display without a surface: the current one stays.
        ContextSwitchGuard guard(s.context->NativeContext());
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
        // Zero or a negative request stands for the view's own size. 64 bits hold the unsigned and
        // the signed sizes alike, so the comparison cannot wrap.
        const int64_t wantW = params.renderW > 0 ? params.renderW : int64_t(newW);
        const int64_t wantH = params.renderH > 0 ? params.renderH : int64_t(newH);
        if (wantW > maxSize || wantH > maxSize)
        {
            ErrorString("Rendering resolution " + std::to_string(wantW) + "x" + std::to_string(wantH) +
                        " is above the largest renderbuffer size " + std::to_string(maxSize) +
                        "; the current surface stays");
            return;
        }
    }
    const bool multisample = GetGLESExtensionSupport().multisample;
    // The flags compare the request with the surface's old fields, so they have to be worked out
    // before the assignments below.
    const bool systemSizeChanged = newW != s.systemW || newH != s.systemH;
    // With no requested size the target follows the view: a 512 x 384 target on a 1024 x 768
    // surface counts as changed, since 1024 differs from 512, and goes back to full size.
    const bool targetSizeChanged = (params.renderW > 0 && uint32_t(params.renderW) != s.targetW) ||
                                   (params.renderH > 0 && uint32_t(params.renderH) != s.targetH) ||
                                   (params.renderW <= 0 && s.systemW != s.targetW) ||
                                   (params.renderH <= 0 && s.systemH != s.targetH);
    // Without multisample support the stored count is 0, and a request for 4 must not count as a
    // change, or each call would rebuild.
    const bool samplesChanged = params.msaaSamples != s.msaaSamples && multisample;
    const bool colorChanged = params.use32bitColor != s.use32bitColor;
    const bool depthChanged = params.use24bitDepth != s.use24bitDepth;
    const bool cacheChanged = params.useCVTextureCache != s.useCVTextureCache;
    const bool noSystemFB = s.systemFB == 0;

    s.use32bitColor = params.use32bitColor;
    s.use24bitDepth = params.use24bitDepth;
    s.useCVTextureCache = params.useCVTextureCache;
    s.systemW = newW;
    s.systemH = newH;
    s.targetW = params.renderW > 0 ? uint32_t(params.renderW) : s.systemW;
    s.targetH = params.renderH > 0 ? uint32_t(params.renderH) : s.systemH;
    s.msaaSamples = multisample ? params.msaaSamples : 0;
    m_Layer.SetSize(int(newW), int(newH));

    const bool system = systemSizeChanged || colorChanged || noSystemFB;
    const bool rendering = systemSizeChanged || targetSizeChanged || samplesChanged || colorChanged || cacheChanged;
    // The order matters: the depth buffer is attached to the framebuffer that is rendered into,
    // which the first two steps decide, and the engine's records take the GL names made by all
    // three.
    if (system)
        CreateSystemRenderingSurface(&s);
    if (rendering)
        CreateRenderingSurface(&s);
    if (samplesChanged || depthChanged || systemSizeChanged || targetSizeChanged)
        CreateSharedDepthbuffer(&s);
    else if (!system && !rendering)
        return;
    CreateEngineRenderBuffers(&s);
}

void DisplayConnection::Present(GLESContext* mainContext)
{
    if (m_Surface.context == nullptr)
        return;
    PreparePresentRenderingSurface(&m_Surface, mainContext);
    {
        ContextSwitchGuard guard(m_Surface.context->NativeContext());
        // PresentRenderbuffer takes no name; it shows the renderbuffer that is bound.
        glBindRenderbuffer(GL_RENDERBUFFER, m_Surface.systemColorRB);
        CheckGLESError("Classes/Corva/DisplayManager", __LINE__);
        m_Surface.context->PresentRenderbuffer();
    }
    if (needRecreateSurface)
    {
        RenderingSurfaceParams params;
        params.msaaSamples = m_Surface.msaaSamples;
        params.renderW = int32_t(requestedRenderingSize[0]);
        params.renderH = int32_t(requestedRenderingSize[1]);
        params.use32bitColor = m_Surface.use32bitColor;
        params.use24bitDepth = m_Surface.use24bitDepth;
        params.useCVTextureCache = m_Surface.useCVTextureCache;
        RecreateSurface(params, mainContext);
        // Cleared even when RecreateSurface kept the old surface, so a refused size is not tried
        // again at the next present; the request then reads back as the size in use.
        needRecreateSurface = false;
        requestedRenderingSize[0] = float(m_Surface.targetW);
        requestedRenderingSize[1] = float(m_Surface.targetH);
    }
}

void DisplayConnection::RequestRenderingResolution(float width, float height)
{
    requestedRenderingSize[0] = width;
    requestedRenderingSize[1] = height;
    needRecreateSurface = true;
}
