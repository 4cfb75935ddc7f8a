#pragma once
// The hit record of the scene queries, laid out as the scripts' RaycastHit value type: point,
// normal, face ID, distance, barycentric (u, v) and the collider (a native pointer here, the
// managed wrapper's handle once handed to scripts).

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

class Collider;

namespace PhysicsKit
{
struct RaycastHit;
class Shape;
}

struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    UInt32 faceID;
    float distance;
    Vector2f barycentric;
    Collider* collider;

    // The texture coordinate at a hit: the collider kind's own answer (a terrain's position over
    // its width and length); (0, 0) for no collider and for kinds without texture coordinates.
    static Vector2f CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                             int triangleIndex, int uvSet);
};

static_assert(sizeof(RaycastHit) == 48, "the managed RaycastHit is 48 bytes on 64-bit");
static_assert(offsetof(RaycastHit, collider) == 40, "the managed RaycastHit keeps its collider at byte 40");

// A kit hit as the engine's record: the collider is the hit shape's user data.
void ConvertRaycastHit(const PhysicsKit::RaycastHit& kitHit, RaycastHit& hit);

// The mesh's own triangle for a face the kit reports on a shape. A lone triangle is cooked twice
// (the kit needs two), so a hit on its copy is a hit on triangle 0; every other face is the
// mesh's triangle of that number.
UInt32 MeshFaceOfKitFace(const PhysicsKit::Shape* shape, UInt32 faceID);
