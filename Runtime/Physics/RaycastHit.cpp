#include "Runtime/Physics/RaycastHit.h"

#include "Runtime/Physics/Collider.h"

Vector2f RaycastHit::CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                              int triangleIndex, int uvSet)
{
    // Each kind answers for itself, so that physics need not know the terrain (which links it).
    if (!collider)
        return Vector2f(0, 0);
    return collider->GetRaycastTexCoord(barycentric, point, triangleIndex, uvSet);
}
