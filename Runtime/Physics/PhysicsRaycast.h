#pragma once
// The raycast module (IRaycast): single rays for lens flares and batches of segments for particle
// collisions. Batches may come from worker threads: the per-shape ray tests are serialised by the
// module's lock; the candidate search is not, so batches must not run while the scene steps.

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Threads/LightweightLock.h"

class PhysicsRaycast final : public IRaycast
{
public:
    // At most this many shapes of a batch's bounds are tested; the rest are not.
    static constexpr int kMaxCandidates = 256;

    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                 HitInfo& hit) override;
    int IntersectSegments(const RaycastSegment* segments, int count, SegmentHit* results, int layerMask,
                          bool staticOnly) override;

private:
    LightweightLock m_Lock;
};
