#pragma once
// Query hits handed to scripts: a managed array of CorvaEngine.RaycastHit, one element per hit,
// each with the collider's managed wrapper in place of the native collider.

#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Physics/RaycastHit.h"

// Null when the engine assembly has no RaycastHit or its layout is not the native one.
MonoArray* RaycastHitsToScriptingArray(const std::vector<RaycastHit>& hits);

// Tests run something (a collection) after each element is filled; null runs nothing.
using RaycastHitFillProbe = void (*)(int index);
void SetRaycastHitFillProbe(RaycastHitFillProbe probe);
