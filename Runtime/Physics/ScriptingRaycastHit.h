#pragma once
// Writing a query's hit into the script's RaycastHit. The query fills a native record (with the
// native Collider pointer); the managed record is written only once the collider's wrapper exists,
// the value fields first and then the wrapper through the collector's barrier, so a collection
// while the wrapper is made never meets a native pointer in a managed field.

#include <cstddef>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Physics/RaycastHit.h"

// The script's record: the same bytes as RaycastHit, a managed reference at the collider's place.
struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    UInt32 faceID;
    float distance;
    Vector2f barycentric;
    MonoObject* collider;
};
static_assert(sizeof(ScriptingRaycastHit) == 48, "the managed RaycastHit is 48 bytes on 64-bit");
static_assert(offsetof(ScriptingRaycastHit, normal) == 12 && offsetof(ScriptingRaycastHit, faceID) == 24 &&
                  offsetof(ScriptingRaycastHit, distance) == 28 && offsetof(ScriptingRaycastHit, barycentric) == 32 &&
                  offsetof(ScriptingRaycastHit, collider) == 40,
              "the managed RaycastHit's field offsets");
static_assert(offsetof(ScriptingRaycastHit, collider) == offsetof(RaycastHit, collider),
              "the native record's value fields are the managed record's");

// The script's Ray: origin then direction.
struct ScriptingRay
{
    Vector3f origin;
    Vector3f direction;
};
static_assert(sizeof(ScriptingRay) == 24, "the managed Ray is 24 bytes");

// Clears the record's collider reference; the value fields stay as the caller passed them.
void ClearScriptingRaycastHitCollider(ScriptingRaycastHit* target);
// The hit's value fields, then the given wrapper (made by the caller after the query).
void WriteScriptingRaycastHit(ScriptingRaycastHit* target, const RaycastHit& hit, MonoObject* collider);
