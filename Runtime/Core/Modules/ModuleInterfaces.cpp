/*
 * Holds one pointer per optional module and hands it out through plain getters and setters,
 * without locking or ownership. Setting the physics module also passes it on to the mesh collision
 * code. Two helpers for ray segments build boxes around them, to bound a whole batch or to test
 * one segment against a list of boxes.
 */
#include "Runtime/Core/Modules/ModuleInterfaces.h"

#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"

namespace
{
// Written on the main thread during start-up and shut-down only.
struct ModuleSlots
{
    IAudio* audio = nullptr;
    IPhysics* physics = nullptr;
    IRaycast* raycast = nullptr;
    IPhysics2D* physics2D = nullptr;
    IAnimation* animation = nullptr;
    IAnimationStateNetworkProvider* animationNetwork = nullptr;
    ITerrainManager* terrain = nullptr;
};

// Initialised with constants, so the slots are already null before any static constructor runs and
// an early getter call reads null.
ModuleSlots g_Modules;
} // namespace

IAudio* GetIAudio() { return g_Modules.audio; }
void SetIAudio(IAudio* audio) { g_Modules.audio = audio; }
IPhysics* GetIPhysics() { return g_Modules.physics; }
void SetIPhysics(IPhysics* physics)
{
    g_Modules.physics = physics;
    // Null is forwarded too, so tearing the module down clears both pointers together.
    SetMeshCollisionPhysics(physics);
}
IRaycast* GetIRaycast() { return g_Modules.raycast; }
void SetIRaycast(IRaycast* raycast) { g_Modules.raycast = raycast; }
IPhysics2D* GetIPhysics2D() { return g_Modules.physics2D; }
void SetIPhysics2D(IPhysics2D* physics2D) { g_Modules.physics2D = physics2D; }
IAnimation* GetIAnimation() { return g_Modules.animation; }
void SetIAnimation(IAnimation* animation) { g_Modules.animation = animation; }
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return g_Modules.animationNetwork; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { g_Modules.animationNetwork = provider; }
ITerrainManager* GetITerrainManager() { return g_Modules.terrain; }
void SetITerrainManager(ITerrainManager* terrain) { g_Modules.terrain = terrain; }

MinMaxAABB SegmentBoundsUnion(const RaycastSegment* segments, int count)
{
    // With a count of 0 this default-constructed box is returned as it is.
    MinMaxAABB bounds;
    for (int i = 0; i < count; ++i)
    {
        // Both ends count on every axis: a segment may run from its larger to its smaller end.
        bounds.m_Min = Min(bounds.m_Min, Min(segments[i].minimum, segments[i].maximum));
        bounds.m_Max = Max(bounds.m_Max, Max(segments[i].minimum, segments[i].maximum));
    }
    return bounds;
}

bool SegmentOverlapsAny(const RaycastSegment& segment, const AABB* boxes, int count)
{
    const Vector3f center = (segment.minimum + segment.maximum) * 0.5f;
    const Vector3f half = (segment.maximum - segment.minimum) * 0.5f;
    // Extents must not be negative, yet a segment may run backwards: from x = 4 to x = 0 half is
    // -2, and its absolute value gives the box from 0 to 4.
    const AABB box(center, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (int i = 0; i < count; ++i)
    {
        // The segment's bounding box is tested, not its line, so a diagonal segment can count as
        // overlapping a box it merely passes near.
        if (IntersectAABBAABBInclusive(box, boxes[i]))
            return true;
    }
    return false;
}
