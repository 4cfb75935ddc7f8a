/*
 * Answers single rays through the physics manager and batches of segments through its own search.
 * A batch makes one overlap query for the box around all its segments, bins the shapes found into
 * a grid, and then ray-tests each segment against the shapes near it, keeping the nearest hit that
 * is not a trigger. The grid lives for one batch and only narrows the choice: when it cannot be
 * built, the same tests run over all candidates. Results are packed and carry the index of their
 * segment.
 */
#include "Runtime/Physics/PhysicsRaycast.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Padding for the boxes of shapes and segments. A segment along an axis has a box with no
// thickness, and the margin lets it still overlap a surface it just touches.
constexpr float kGrowth = 0.00001f;

int BodyOrColliderID(Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body ? body->GetInstanceID() : collider.GetInstanceID();
}

// The comparisons are inclusive, so boxes that share only a face, an edge or a corner overlap.
bool Overlaps(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return a.m_Min.x <= b.m_Max.x && b.m_Min.x <= a.m_Max.x && a.m_Min.y <= b.m_Max.y && b.m_Min.y <= a.m_Max.y &&
           a.m_Min.z <= b.m_Max.z && b.m_Min.z <= a.m_Max.z;
}

// The candidates binned into a coarse grid over the batch's bounds, so that a segment is held
// against the few shapes near it rather than all of them. Without memory for it (or with too
// many entries) every candidate is a neighbour of every segment, as without a grid.
class CandidateGrid
{
public:
    static constexpr int kCells = 8;
    // A candidate that spans the whole grid takes 8 x 8 x 8 = 512 entries, so 16 of them fill this
    // limit and a 17th makes the constructor give the grid up.
    static constexpr int kMaxEntries = 8192;

    // Builds the grid as a counting sort: count the entries of each cell, sum the counts into
    // start offsets, then place the candidate indices. The boxes are read only here and need not
    // outlive the constructor.
    CandidateGrid(const MinMaxAABB& bounds, const MinMaxAABB* boxes, int count) : m_Bounds(bounds), m_Count(count)
    {
        const Vector3f size = bounds.m_Max - bounds.m_Min;
        // An axis without extent gets scale 0, which puts everything into cell 0 of that axis and
        // avoids a division by zero.
        for (int a = 0; a < 3; ++a)
            m_Scale[a] = size[a] > 0.0f ? (float)kCells / size[a] : 0.0f;
        // Each row holds the first and last cell on x, then y, then z, both inclusive. The array
        // has a fixed size, so count must not exceed kMaxCandidatesForGrid.
        int ranges[kMaxCandidatesForGrid][6];
        int entries = 0;
        for (int c = 0; c < count; ++c)
        {
            CellRange(boxes[c], ranges[c]);
            entries += (ranges[c][1] - ranges[c][0] + 1) * (ranges[c][3] - ranges[c][2] + 1) *
                       (ranges[c][5] - ranges[c][4] + 1);
        }
        if (entries > kMaxEntries)
            return;
        m_Starts = static_cast<int*>(
            MallocWithLabel(sizeof(int) * (kCells * kCells * kCells + 1), 16, kMemPhysics, 0, __FILE__, __LINE__));
        m_Entries = static_cast<int*>(MallocWithLabel(sizeof(int) * (size_t)(entries > 0 ? entries : 1), 16,
                                                      kMemPhysics, 0, __FILE__, __LINE__));
        // Leaving here keeps m_Ready false, so Gather falls back to all candidates; the destructor
        // frees whichever array was obtained.
        if (!m_Starts || !m_Entries)
            return;
        memset(m_Starts, 0, sizeof(int) * (kCells * kCells * kCells + 1));
        auto each = [&](int c, auto&& visit) {
            const int* r = ranges[c];
            for (int x = r[0]; x <= r[1]; ++x)
                for (int y = r[2]; y <= r[3]; ++y)
                    for (int z = r[4]; z <= r[5]; ++z)
                        visit((x * kCells + y) * kCells + z);
        };
        // Each count goes one slot above its cell, so that the summing below turns the same array
        // into start offsets.
        for (int c = 0; c < count; ++c)
            each(c, [this](int cell) { ++m_Starts[cell + 1]; });
        // For example, cells holding 2, 0 and 3 entries are stored as 0, 2, 0, 3 and become 0, 2,
        // 2, 5: cell 2 owns entries 2 to 4, and the empty cell 1 starts and ends at 2.
        for (int cell = 0; cell < kCells * kCells * kCells; ++cell)
            m_Starts[cell + 1] += m_Starts[cell];
        // A working copy of the starts, because placing an entry advances its cell's position
        // while Gather needs m_Starts unchanged.
        int* fill = static_cast<int*>(
            MallocWithLabel(sizeof(int) * kCells * kCells * kCells, 16, kMemPhysics, 0, __FILE__, __LINE__));
        if (!fill)
            return;
        memcpy(fill, m_Starts, sizeof(int) * kCells * kCells * kCells);
        // In candidate order, so that each cell lists its candidates in ascending index.
        for (int c = 0; c < count; ++c)
            each(c, [this, fill, c](int cell) { m_Entries[fill[cell]++] = c; });
        FreeWithLabel(fill, kMemPhysics);
        // Set last, once both arrays are complete, since Gather reads them on the strength of this
        // flag alone.
        m_Ready = true;
    }
    ~CandidateGrid()
    {
        if (m_Starts)
            FreeWithLabel(m_Starts, kMemPhysics);
        if (m_Entries)
            FreeWithLabel(m_Entries, kMemPhysics);
    }
    // A copy would share the two arrays and free them a second time.
    CandidateGrid(const CandidateGrid&) = delete;
    CandidateGrid& operator=(const CandidateGrid&) = delete;

    // The candidates near box, in ascending order, each once; answers their number.
    int Gather(const MinMaxAABB& box, int* out, UInt8* seen) const
    {
        // Without a grid the answer is every index, already ascending and unique, so seen is not
        // needed.
        if (!m_Ready)
        {
            for (int c = 0; c < m_Count; ++c)
                out[c] = c;
            return m_Count;
        }
        int r[6];
        CellRange(box, r);
        int n = 0;
        for (int x = r[0]; x <= r[1]; ++x)
            for (int y = r[2]; y <= r[3]; ++y)
                for (int z = r[4]; z <= r[5]; ++z)
                {
                    const int cell = (x * kCells + y) * kCells + z;
                    // A shape that spans several cells is listed in each of them; seen lets only
                    // its first appearance through.
                    for (int e = m_Starts[cell]; e < m_Starts[cell + 1]; ++e)
                        if (!seen[m_Entries[e]])
                        {
                            seen[m_Entries[e]] = 1;
                            out[n++] = m_Entries[e];
                        }
                }
        // The caller reuses seen for the next segment, so it must go back all zero. Resetting just
        // the gathered indices avoids clearing the whole array each time.
        for (int i = 0; i < n; ++i)
            seen[out[i]] = 0;
        // Cell order is not index order. Sorting makes equally distant hits resolve to the lowest
        // index, just as they do without a grid.
        std::sort(out, out + n);
        return n;
    }

    static constexpr int kMaxCandidatesForGrid = PhysicsRaycast::kMaxCandidates;

private:
    int Cell(float value, int axis) const
    {
        // With bounds 16 long the scale is 0.5, so a value 5 above the minimum gives 2.5 and cell
        // 2. Values outside the bounds go to the edge cells, so a shape reaching past the bounds
        // is still found. The clamp precedes the cast to keep large values within an int.
        const float f = (value - m_Bounds.m_Min[axis]) * m_Scale[axis];
        const int cell = f <= 0.0f ? 0 : (f >= (float)(kCells - 1) ? kCells - 1 : (int)f);
        return cell;
    }
    void CellRange(const MinMaxAABB& box, int* r) const
    {
        for (int a = 0; a < 3; ++a)
        {
            r[2 * a] = Cell(box.m_Min[a], a);
            r[2 * a + 1] = Cell(box.m_Max[a], a);
        }
    }

    MinMaxAABB m_Bounds;
    float m_Scale[3];
    int m_Count;
    // Cell i owns m_Entries from m_Starts[i] up to but not including m_Starts[i + 1]; the extra
    // last element closes the final cell.
    int* m_Starts = nullptr;
    int* m_Entries = nullptr;
    bool m_Ready = false;
};
} // namespace

bool PhysicsRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                             HitInfo& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    // A hit without a collider counts as a miss, because both instance IDs are read from the
    // collider.
    if (!manager || !manager->Raycast(origin, direction, maxDistance, found, layerMask) || !found.collider)
        return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.colliderInstanceID = found.collider->GetInstanceID();
    hit.rigidbodyOrColliderInstanceID = BodyOrColliderID(*found.collider);
    return true;
}

int PhysicsRaycast::IntersectSegments(const RaycastSegment* segments, int count, SegmentHit* results, int layerMask,
                                      bool staticOnly)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!scene || !segments || !results || count <= 0)
        return 0;
    MinMaxAABB bounds = SegmentBoundsUnion(segments, count);
    PhysicsKit::Bounds query{ToKit(bounds.m_Min - Vector3f(kGrowth, kGrowth, kGrowth)),
                             ToKit(bounds.m_Max + Vector3f(kGrowth, kGrowth, kGrowth))};
    auto* shapes = static_cast<PhysicsKit::Shape**>(
        MallocWithLabel(sizeof(PhysicsKit::Shape*) * kMaxCandidates, 16, kMemPhysics, 0, __FILE__, __LINE__));
    auto* boxes = static_cast<MinMaxAABB*>(
        MallocWithLabel(sizeof(MinMaxAABB) * kMaxCandidates, 16, kMemPhysics, 0, __FILE__, __LINE__));
    int resultCount = 0;
    if (shapes && boxes)
    {
        int candidates = scene->overlapAABBShapes(query, staticOnly ? PhysicsKit::kStaticShapes : PhysicsKit::kAllShapes,
                                                  kMaxCandidates, shapes, UInt32(layerMask));
        for (int i = 0; i < candidates; ++i)
        {
            PhysicsKit::Bounds world;
            shapes[i]->getWorldBounds(world);
            const Vector3f grow(kGrowth, kGrowth, kGrowth);
            boxes[i] = MinMaxAABB(FromKit(world.min) - grow, FromKit(world.max) + grow);
        }
        const CandidateGrid grid(bounds, boxes, candidates);
        // Both arrays are shared by all segments of the batch; Gather overwrites the first and
        // leaves the second zeroed.
        int near[kMaxCandidates];
        UInt8 seen[kMaxCandidates] = {};
        for (int s = 0; s < count && candidates > 0; ++s)
        {
            const RaycastSegment& segment = segments[s];
            Vector3f d = segment.maximum - segment.minimum;
            float length = Magnitude(d);
            // A segment too short to have a direction, or with a NaN length, is passed over before
            // the division below and gets no result.
            if (!(length > 0.000001f))
                continue;
            PhysicsKit::Ray ray{ToKit(segment.minimum), ToKit(d / length)};
            const Vector3f grow(kGrowth, kGrowth, kGrowth);
            const MinMaxAABB segmentBox(Min(segment.minimum, segment.maximum) - grow,
                                        Max(segment.minimum, segment.maximum) + grow);
            float best = INFINITY;
            HitInfo bestHit{};
            const int nearCount = grid.Gather(segmentBox, near, seen);
            for (int n = 0; n < nearCount; ++n)
            {
                const int c = near[n];
                // Sharing a coarse cell does not mean touching, so the exact boxes are compared
                // before the lock is taken for a ray test.
                if (!Overlaps(segmentBox, boxes[c]))
                    continue;
                PhysicsKit::RaycastHit kitHit;
                // Batches come from several particle jobs at once; the kit's ray tests are not
                // safe from several threads.
                m_Lock.Lock();
                bool hitShape = shapes[c]->raycast(ray, length, kitHit);
                m_Lock.Unlock();
                Collider* collider = static_cast<Collider*>(shapes[c]->userData);
                if (!hitShape || !collider || collider->GetIsTrigger())
                    continue;
                Vector3f point = FromKit(kitHit.worldImpact);
                Vector3f offset = point - segment.minimum;
                // The squared distance orders hits just as the distance would, without a square
                // root: impacts 2 and 3 away compare as 4 and 9.
                float distance = Dot(offset, offset);
                if (distance < best)
                {
                    best = distance;
                    bestHit.point = point;
                    bestHit.normal = FromKit(kitHit.worldNormal);
                    bestHit.colliderInstanceID = collider->GetInstanceID();
                    bestHit.rigidbodyOrColliderInstanceID = BodyOrColliderID(*collider);
                }
            }
            // At most one entry per segment, so results needs room for count entries. If segments
            // 0 and 2 of three hit, they fill results[0] and results[1], and the answer is 2.
            if (best != INFINITY)
                results[resultCount++] = SegmentHit{s, bestHit};
        }
    }
    FreeWithLabel(shapes, kMemPhysics);
    FreeWithLabel(boxes, kMemPhysics);
    return resultCount;
}
