// CorvaEngine.Gizmos: the player draws no gizmos (they belong to a scene view it does not have);
// the calls are there so that scripts using them run, and they do nothing.
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_set_color(const ColorRGBAf*) {}

const InternalCallEntry kGizmosCalls[] = {
    {"CorvaEngine.Gizmos::INTERNAL_CALL_DrawLine", (const void*)&Gizmos_INTERNAL_CALL_DrawLine},
    {"CorvaEngine.Gizmos::INTERNAL_CALL_DrawWireCube", (const void*)&Gizmos_INTERNAL_CALL_DrawWireCube},
    {"CorvaEngine.Gizmos::INTERNAL_set_color", (const void*)&Gizmos_INTERNAL_set_color},
};
} // namespace

void AddGizmosBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kGizmosCalls));
}
