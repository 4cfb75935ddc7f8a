// CorvaEngine.Gizmos: the player draws no gizmos (they belong to a scene view it does not have);
// the calls are there so that scripts using them run, and they only tell an observer, when one is
// installed, what they were asked.
#include "Runtime/ScriptBindings/GizmosBindings.h"

#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
GizmoCallObserver g_Observer = nullptr;

void Tell(GizmoCall::Kind kind, const Vector3f* a, const Vector3f* b, const ColorRGBAf* color)
{
    if (!g_Observer)
        return;
    GizmoCall call{kind, a ? *a : Vector3f(0, 0, 0), b ? *b : Vector3f(0, 0, 0),
                   color ? *color : ColorRGBAf(0, 0, 0, 0)};
    g_Observer(call);
}

void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f* from, const Vector3f* to)
{
    Tell(GizmoCall::kDrawLine, from, to, nullptr);
}

void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f* centre, const Vector3f* size)
{
    Tell(GizmoCall::kDrawWireCube, centre, size, nullptr);
}

void Gizmos_INTERNAL_set_color(const ColorRGBAf* color)
{
    Tell(GizmoCall::kSetColor, nullptr, nullptr, color);
}

const InternalCallEntry kGizmosCalls[] = {
    {"CorvaEngine.Gizmos::INTERNAL_CALL_DrawLine", (const void*)&Gizmos_INTERNAL_CALL_DrawLine},
    {"CorvaEngine.Gizmos::INTERNAL_CALL_DrawWireCube", (const void*)&Gizmos_INTERNAL_CALL_DrawWireCube},
    {"CorvaEngine.Gizmos::INTERNAL_set_color", (const void*)&Gizmos_INTERNAL_set_color},
};
} // namespace

void SetGizmoCallObserver(GizmoCallObserver observer)
{
    g_Observer = observer;
}

void AddGizmosBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kGizmosCalls));
}
