/*
 * Keeps the bounds the window gives the view apart from the size last reported to the engine, so a
 * layout pass can tell whether the surface still fits. A rotation runs WillRotateTo, a bounds
 * change, LayoutSubviews and then DidRotate, and m_RecreateView carries the size change from the
 * layout step to the rebuild.
 */
#include "Classes/UI/CorvaView.h"

#include <cstdint>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/OrientationTransforms.h"
#include "Platform/AppHost/NotificationCenter.h"

const char* const kCorvaViewWillRotate = "kCorvaViewWillRotate";
const char* const kCorvaViewDidRotate = "kCorvaViewDidRotate";

CorvaView::CorvaView(float widthPoints, float heightPoints, float contentScale)
    : m_Bounds{widthPoints, heightPoints}, m_ContentScale(contentScale)
{
    OnUpdateSurfaceSize(widthPoints, heightPoints);
}

void CorvaView::SetBounds(float widthPoints, float heightPoints)
{
    m_Bounds[0] = widthPoints;
    m_Bounds[1] = heightPoints;
}

void CorvaView::OnUpdateSurfaceSize(float widthPoints, float heightPoints)
{
    m_SurfaceSize[0] = widthPoints;
    m_SurfaceSize[1] = heightPoints;
    EngineUpdateSurfaceSize(unsigned(widthPoints * m_ContentScale), unsigned(heightPoints * m_ContentScale),
                            ConvertToCorvaScreenOrientationWithMask(m_CurOrientation, nullptr));
}

void CorvaView::LayoutSubviews()
{
    // The comparison has to come before OnUpdateSurfaceSize, which overwrites m_SurfaceSize with
    // the bounds. After a report of 320x480, bounds of 480x320 set the flag, and it stays set
    // through later passes until RecreateGLESSurface clears it.
    if (m_Bounds[0] != m_SurfaceSize[0] || m_Bounds[1] != m_SurfaceSize[1])
        m_RecreateView = true;
    OnUpdateSurfaceSize(m_Bounds[0], m_Bounds[1]);
}

void CorvaView::WillRotateTo(int screenOrientation)
{
    m_CurOrientation = screenOrientation;
    // The orientation travels in the argument slot itself, as plug-ins read it.
    CallRenderDelegateWithArg(RenderPluginMessage::kOnOrientationChange,
                              reinterpret_cast<void*>(intptr_t(screenOrientation)));
    GetDefaultNotificationCenter().Post(kCorvaViewWillRotate, this);
}

void CorvaView::DidRotate()
{
    // Rebuilding before the post means observers of the did-rotate notification find a surface of
    // the new size.
    if (m_RecreateView)
    {
        RecreateGLESSurface();
        EngineRunFrame();
    }
    GetDefaultNotificationCenter().Post(kCorvaViewDidRotate, this);
}

void CorvaView::RecreateGLESSurfaceIfNeeded()
{
    if (m_RecreateView)
        RecreateGLESSurface();
    else
        ::RecreateGLESSurfaceIfNeeded();
}

void CorvaView::RecreateGLESSurface()
{
    ::RecreateGLESSurface();
    m_RecreateView = false;
}
