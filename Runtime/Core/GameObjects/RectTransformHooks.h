#pragma once
// What a change of parent asks of a rect transform, installed by the canvas library so that the
// core never links the UI: before the change the element's world position and rectangle are
// recorded; after it they are restored, so the element keeps its place and size.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class Transform;

struct RectTransformReparentHooks
{
    // False when the transform's game object has no rect transform (nothing is recorded).
    bool (*beforeReparent)(Transform& transform, Vector3f& outWorldPosition, Rectf& outRect) = nullptr;
    void (*afterReparent)(Transform& transform, const Vector3f& worldPosition, const Rectf& rect) = nullptr;
};

void SetRectTransformReparentHooks(const RectTransformReparentHooks& hooks);
const RectTransformReparentHooks& GetRectTransformReparentHooks();
