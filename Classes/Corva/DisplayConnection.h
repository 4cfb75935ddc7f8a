#pragma once
// One screen's rendering: its view's layer and size, and the rendering surface rebuilt when the view's
// size, the requested rendering resolution or the formats change, then presented.

#include "Classes/Corva/GlesHelper.h"
#include "Platform/Graphics/GLDrawableLayer.h"

struct Screen;

class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Takes the screen (not owned): its preferred mode becomes its current one, its overscan
    // compensation 2, and the connection's size is the current mode's until a view is made.
    void AttachScreen(Screen* screen);
    Screen* GetScreen() const { return m_Screen; }
    // A view on another screen than the main one: the screen's bounds, content scale its native
    // scale (OS 8.0 on) or its scale. Nothing when a view exists.
    void CreateView(bool useForRendering, bool showRightAway);
    bool HasView() const { return m_HasView; }
    bool IsWindowShown() const { return m_WindowShown; }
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
    Screen* m_Screen = nullptr;
    bool m_HasView = false;
    bool m_WindowShown = false;
    float m_Points[2] = {0, 0};
    float m_Scale = 1;
    CorvaRenderingSurface m_Surface;
};
