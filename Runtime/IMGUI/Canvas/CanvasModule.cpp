/*
 * Connects the canvas classes to the engine: RegisterCanvasModule registers them, then hands the
 * player loop and the reparenting code pointers to the functions above it. The three frame
 * functions do nothing while no manager exists. The two reparent functions work as a pair, the
 * first reading a rect transform's world position and rect and the second passing them back once
 * the parent has changed.
 */
#include "Runtime/IMGUI/Canvas/CanvasModule.h"

#include "Runtime/Core/GameObjects/RectTransformHooks.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/IMGUI/Canvas/Canvas.h"
#include "Runtime/IMGUI/Canvas/CanvasManager.h"
#include "Runtime/IMGUI/Canvas/RectTransform.h"
#include "Runtime/IMGUI/Canvas/UIRenderer.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace UI
{
namespace
{
bool BeforeReparent(Transform& transform, Vector3f& outWorldPosition, Rectf& outRect)
{
    RectTransform* rect = GetRectTransform(transform);
    // A transform that is no rect transform reports false and leaves both outputs unwritten.
    if (rect == nullptr)
        return false;
    rect->GetRectAndWorldPosition(outWorldPosition, outRect);
    return true;
}

void AfterReparent(Transform& transform, const Vector3f& worldPosition, const Rectf& rect)
{
    if (RectTransform* rectTransform = GetRectTransform(transform))
        rectTransform->KeepRectAndWorldPosition(worldPosition, rect);
}

void UpdateLayout()
{
    // Asks for the pointer, since GetCanvasManager would create a manager here.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UpdateRootRects();
}

void PreRender()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RenderCameraCanvases();
}

void RenderOverlays()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RenderOverlayCanvases();
}
} // namespace

void RegisterCanvasModule()
{
    UIRenderer::RegisterUIRendererClass();
    RectTransform::RegisterRectTransformClass();
    Canvas::RegisterCanvasClass();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasUpdateLayout = &UpdateLayout;
    hooks.canvasPreRender = &PreRender;
    hooks.canvasRenderOverlays = &RenderOverlays;
    RectTransformReparentHooks reparent;
    reparent.beforeReparent = &BeforeReparent;
    reparent.afterReparent = &AfterReparent;
    SetRectTransformReparentHooks(reparent);
}
} // namespace UI
