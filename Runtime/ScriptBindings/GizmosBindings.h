#pragma once
// What scripts ask of CorvaEngine.Gizmos. The player draws no gizmos, so nothing watches by default;
// a tool or test that wants to see what a script's gizmo drawing would draw installs an observer.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

struct GizmoCall
{
    enum Kind
    {
        kSetColor,
        kDrawLine,     // from a to b
        kDrawWireCube, // centre a, size b
    };
    Kind kind;
    Vector3f a;
    Vector3f b;
    ColorRGBAf color;
};

typedef void (*GizmoCallObserver)(const GizmoCall& call);

// Null stops watching.
void SetGizmoCallObserver(GizmoCallObserver observer);
