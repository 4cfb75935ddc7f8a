#pragma once
// One screen's rendering: its view's layer and size, and the rendering surface rebuilt when the view's
// size, the requested rendering resolution or the formats change, then presented.

#include "Classes/Corva/GlesHelper.h"
#include "Platform/Graphics/GLDrawableLayer.h"

class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The view's bounds in points and the screen's scale, which rebuilds measure the surface with.
    void SetViewBounds(float widthPoints, float heightPoints, float scale);
    // The view's size in pixels as its content scale gives it, when the view is made.
    void MeasureView(float contentScale);
    // Nothing when the surface has a context; else the layer becomes the surface's and the context is
    // made in the share context's group. False when no context could be made.
    bool CreateContext(GLESContext* share);
    void RecreateSurface(const RenderingSurfaceParams& params, GLESContext* mainContext);
    // Resolves, presents the system colour renderbuffer and applies a waiting resolution request.
    void Present(GLESContext* mainContext);
    void RequestRenderingResolution(float width, float height);

    CorvaRenderingSurface& Surface() { return m_Surface; }
    GLDrawableLayer& Layer() { return m_Layer; }
    float screenSize[2] = {0, 0};
    bool needRecreateSurface = false;
    float requestedRenderingSize[2] = {-1, -1};

private:
    GLDrawableLayer m_Layer{0, 0};
    float m_Points[2] = {0, 0};
    float m_Scale = 1;
    CorvaRenderingSurface m_Surface;
};
