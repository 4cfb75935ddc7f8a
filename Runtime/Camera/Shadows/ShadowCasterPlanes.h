#pragma once
// The planes of the volume that can throw a light's shadows into the camera's shadow range: the
// frustum planes the light lies in front of, and the planes through the frustum's silhouette edges
// as the light sees them. A caster outside one of them cannot shade any visible point.

class Light;
class Matrix4x4f;
struct Plane;
struct Vector3f;

enum
{
    kMaxShadowCasterPlanes = 10
};

// Frustum plane indices: left, right, bottom, top, near, far.
enum ShadowFrustumPlane
{
    kShadowPlaneLeft = 0,
    kShadowPlaneRight,
    kShadowPlaneBottom,
    kShadowPlaneTop,
    kShadowPlaneNear,
    kShadowPlaneFar,
};

// The light vector is the light's travel direction for a directional light, its position
// otherwise. Edge end points with negative clip z are pulled along the eye ray by nearFraction,
// the others by farFraction. Planes flagged in excluded are neither emitted nor used for edges.
void CalculateShadowCasterCullingPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                        const Vector3f& eyePosition, float nearFraction, float farFraction,
                                        int lightType, const Vector3f& lightVector,
                                        Plane outPlanes[kMaxShadowCasterPlanes], int& outPlaneCount,
                                        const bool excluded[6]);
// The light vector from the light's cached transform, with no plane excluded.
void SetupShadowCasterCullingPlanes(const Plane rangePlanes[6], const Matrix4x4f& clipToWorld,
                                    const Vector3f& eyePosition, float nearFraction, float farFraction,
                                    const Light& light, Plane outPlanes[kMaxShadowCasterPlanes], int& outPlaneCount);
// The plane through the edge shared by faces a and b (running along face c's axis); false when a
// directional light runs parallel to the edge.
bool MakeShadowEdgePlane(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& eyePosition,
                         int faceA, int faceB, int faceC, float nearFraction, float farFraction, int lightType,
                         const Vector3f& lightVector, Plane& outPlane);
// The light's travel direction (its local z axis) and the value CalculateShadowCasterCullingPlanes
// takes for it.
Vector3f GetShadowLightVector(const Light& light);
