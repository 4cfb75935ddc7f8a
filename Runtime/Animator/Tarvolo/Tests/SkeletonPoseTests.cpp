// Skeleton poses: creation, copies and the local and global conversions of a whole seeded skeleton
// and of single chains, against the tests' own double-precision xform reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using tarvolo::testdata::CountingAllocator;

namespace
{
// A skeleton of n nodes, parents before children, and its local pose, seeded.
struct Rig
{
    // The vectors own every array of the rig, while the skeleton and the three poses hold only the
    // addresses set in the constructor. Elements may be overwritten in place, but resizing or
    // reassigning a vector to a larger size would leave those addresses stale.
    std::vector<Node> nodes;
    std::vector<UInt32> ids;
    Skeleton skeleton;
    std::vector<xform> local, global, back;
    SkeletonPose localPose, globalPose, backPose;

    // Each seed fixes one rig. The draws happen in a set order per node (parent, xform, scale), so
    // moving or adding a draw changes every later node of every seeded test.
    Rig(unsigned seed, UInt32 n) : nodes(n), ids(n), local(n), global(n), back(n)
    {
        Random random(seed);
        for (UInt32 i = 0; i < n; ++i)
        {
            // The bounds keep a parent below its child and at most four places back: node 6 draws
            // between 2 and 5, node 1 can only get 0, and node 0 is the root with -1.
            nodes[i].m_ParentId = i == 0 ? -1 : random.Int(std::max(0, (int)i - 4), (int)i - 1);
            ids[i] = 1000 + i;
            local[i] = random.Xform(1.0f);
            // Scales stay near 1 and away from 0, so products down a long chain and the divisions
            // on the way back remain moderate enough for the fixed tolerances of the tests.
            local[i].s = random.Vector(0.8f, 1.25f);
            local[i].s.w = 1.0f;
        }
        skeleton.m_Count = n;
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        // The first element names its type so that the list has one to deduce; the other two
        // braces then convert to the same pair of pointers.
        for (auto [pose, xs] : {std::pair{&localPose, &local}, {&globalPose, &global}, {&backPose, &back}})
        {
            pose->m_Count = n;
            pose->m_X.Set(xs->data());
        }
    }
    // A member-wise copy would get vectors of its own, but nothing would set its skeleton and
    // poses to them.
    Rig(const Rig&) = delete;

    std::vector<DX> ReferenceGlobals() const
    {
        // One forward pass is enough because a parent's index is below its child's, so g of the
        // parent is already filled when the child reads it.
        std::vector<DX> g(local.size());
        for (size_t i = 0; i < local.size(); ++i)
            g[i] = nodes[i].m_ParentId < 0 ? FromX(local[i]) : XMul(g[nodes[i].m_ParentId], FromX(local[i]));
        return g;
    }
};

xform Marked()
{
    // Only the translation carries the mark; rotation and scale stay as xform() leaves them. An
    // untouched node is therefore recognised by its 777s.
    xform x;
    x.t = float4(777, 777, 777, 777);
    return x;
}
} // namespace

TEST(TarvoloSkeletonPose, LocalToGlobalAndBackOnASeededSkeleton)
{
    for (unsigned seed = 1; seed <= 10; ++seed)
    {
        Rig rig(seed, 40);
        SkeletonPoseLocalToGlobal(rig.skeleton, rig.localPose, rig.globalPose);
        const std::vector<DX> expected = rig.ReferenceGlobals();
        for (UInt32 i = 0; i < 40; ++i)
        {
            ASSERT_TRUE(NearX(rig.global[i], expected[i], 1e-5)) << "node " << i << " seed " << seed;
        }
        // Local -> global -> local returns the input, node by node.
        for (UInt32 i = 0; i < 40; ++i)
            SkeletonPoseComputeLocal(rig.skeleton, rig.globalPose, rig.backPose, (SInt32)i, (SInt32)i);
        // Node and stop were the same index in each call above, which converts one node at a time.
        // The globals are only read, so the order of those calls has no effect on the result.
        for (UInt32 i = 0; i < 40; ++i)
        {
            ASSERT_TRUE(NearX(rig.back[i], FromX(rig.local[i]), 1e-5)) << "node " << i << " seed " << seed;
        }
        // The rotations alone, through the Q forms.
        std::vector<xform> q(40, Marked());
        SkeletonPose qPose;
        qPose.m_Count = 40;
        qPose.m_X.Set(q.data());
        for (UInt32 i = 0; i < 40; ++i)
            SkeletonPoseComputeLocalQ(rig.skeleton, rig.globalPose, qPose, (SInt32)i, (SInt32)i);
        for (UInt32 i = 0; i < 40; ++i)
        {
            EXPECT_TRUE(NearRotation(q[i].q, FromF(rig.local[i].q), 1e-5)) << i;
            EXPECT_EQ(q[i].t, Marked().t) << "the Q form leaves translations alone";
        }
    }
}

TEST(TarvoloSkeletonPose, ChainsRecomputeTheirNodesOnly)
{
    Rig rig(4, 40);
    const std::vector<DX> expected = rig.ReferenceGlobals();
    // A chain from a leaf up to one of its ancestors.
    SInt32 leaf = 39, stop = leaf;
    std::vector<SInt32> chain{leaf};
    // The climb adds up to three parents and stops short of the root, so the top of the chain
    // still has a parent. Node 39 has a parent of at least 35, then 31, then 27, which gives a
    // chain of four nodes. The push also moves stop, so it ends as the last entry.
    for (int i = 0; i < 3 && rig.nodes[stop].m_ParentId > 0; ++i)
        chain.push_back(stop = rig.nodes[stop].m_ParentId);
    const SInt32 above = rig.nodes[stop].m_ParentId;
    ASSERT_GE(above, 0);

    struct Case
    {
        const char* what;
        SInt32 node, stop;
        // The nodes that must come out recomputed: the chain up to stop, or up to the root.
        bool toRoot;
        // How many entries to take from the front of the chain, the leaf being the first. Not read
        // when toRoot is set.
        size_t levels;
    };
    // Index 1000 matches no node of the 40, so the climb in the last case passes every ancestor
    // and ends at the root.
    const Case cases[] = {
        {"chain to an ancestor", leaf, stop, false, chain.size()},
        {"one node", leaf, leaf, false, 1},
        {"stop no ancestor", leaf, 1000, true, 0},
    };
    for (const Case& c : cases)
    {
        // Filled from the node upwards, so back() is the topmost recomputed node; the seeding of
        // the parent below relies on that order.
        std::vector<SInt32> recomputed;
        if (c.toRoot)
            for (SInt32 n = c.node; n != -1; n = rig.nodes[n].m_ParentId)
                recomputed.push_back(n);
        else
            recomputed.assign(chain.begin(), chain.begin() + (long)c.levels);
        // Globals: the parent of the chain's top is valid, every other node is marked.
        std::fill(rig.global.begin(), rig.global.end(), Marked());
        // A partial chain starts from the global of the node above it, so that one must be valid.
        // A chain to the root needs no such start, since the root's global is its local.
        if (!c.toRoot)
            rig.global[rig.nodes[recomputed.back()].m_ParentId] = [&] {
                xform x;
                const DX& e = expected[rig.nodes[recomputed.back()].m_ParentId];
                x.t = ToF(e.t);
                x.q = ToF(e.q);
                x.s = ToF(e.s);
                return x;
            }();
        // Taken after the parent was filled in, so the comparison also catches a write to that
        // parent.
        const std::vector<xform> before = rig.global;
        SkeletonPoseComputeGlobal(rig.skeleton, rig.localPose, rig.globalPose, c.node, c.stop);
        for (UInt32 i = 0; i < 40; ++i)
        {
            const bool inChain = std::find(recomputed.begin(), recomputed.end(), (SInt32)i) != recomputed.end();
            if (inChain)
            {
                EXPECT_TRUE(NearX(rig.global[i], expected[i], 1e-5)) << c.what << " node " << i;
            }
            else
                EXPECT_EQ(rig.global[i], before[i]) << c.what << " node " << i;
        }

        // Locals from the correct globals along the same chain.
        for (UInt32 i = 0; i < 40; ++i)
            rig.global[i] = xform{ToF(expected[i].t), ToF(expected[i].q), ToF(expected[i].s)};
        // The globals are now the reference values rounded to float, not what the call above
        // produced, so an error in the global conversion cannot cancel out in the local one.
        std::fill(rig.back.begin(), rig.back.end(), Marked());
        SkeletonPoseComputeLocal(rig.skeleton, rig.globalPose, rig.backPose, c.node, c.stop);
        for (UInt32 i = 0; i < 40; ++i)
        {
            const bool inChain = std::find(recomputed.begin(), recomputed.end(), (SInt32)i) != recomputed.end();
            if (inChain)
            {
                EXPECT_TRUE(NearX(rig.back[i], FromX(rig.local[i]), 2e-5)) << c.what << " node " << i;
            }
            else
                EXPECT_EQ(rig.back[i], Marked()) << c.what << " node " << i;
        }
        // At the root the local is the global itself.
        if (c.toRoot)
        {
            // Exact equality: no parent means no arithmetic, hence no rounding.
            EXPECT_EQ(rig.back[0], rig.global[0]);
        }

        // The Q form of the chain's globals leaves t and s alone.
        std::fill(rig.global.begin(), rig.global.end(), Marked());
        // Only the parent's rotation is supplied; its translation keeps the mark, as the Q form
        // has to manage with rotations alone.
        if (!c.toRoot)
            rig.global[rig.nodes[recomputed.back()].m_ParentId].q = ToF(expected[rig.nodes[recomputed.back()].m_ParentId].q);
        SkeletonPoseComputeGlobalQ(rig.skeleton, rig.localPose, rig.globalPose, c.node, c.stop);
        for (SInt32 n : recomputed)
        {
            EXPECT_TRUE(NearRotation(rig.global[n].q, expected[n].q, 1e-5)) << c.what << " node " << n;
            EXPECT_EQ(rig.global[n].t, Marked().t);
            EXPECT_EQ(rig.global[n].s, Marked().s);
        }
    }
}

TEST(TarvoloSkeletonPose, OneNodeZeroScaleAndCopies)
{
    // A single root: its global must equal its local exactly, and the mark shows that it was
    // really written.
    Rig one(2, 1);
    one.global[0] = Marked();
    SkeletonPoseLocalToGlobal(one.skeleton, one.localPose, one.globalPose);
    EXPECT_EQ(one.global[0], one.local[0]);

    // A parent scale of 0 in x gives an infinite x in the child's local translation and scale.
    Rig two(3, 2);
    two.global[0] = xform();
    two.global[0].s = float4(0, 1, 1, 1);
    // The x of 2 matters: 2 / 0 is infinite, whereas 0 / 0 would be NaN and fail the isinf check.
    // In y the parent's scale is 1, so the result stays finite.
    two.global[1].t = float4(2, 1, 1, 0);
    SkeletonPoseComputeLocal(two.skeleton, two.globalPose, two.backPose, 1, 1);
    EXPECT_TRUE(std::isinf(two.back[1].t.x));
    EXPECT_TRUE(std::isinf(two.back[1].s.x));
    EXPECT_TRUE(std::isfinite(two.back[1].t.y));

    // Copies: the shorter count; by index to wherever the map points.
    Rig a(5, 6), b(6, 4);
    CopySkeletonPose(a.localPose, b.localPose);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(b.local[i], a.local[i]);
    }
    // Nodes 4 and 5 lie beyond the four that c can supply, so the copy from c must leave them as
    // they are.
    const std::vector<xform> untouched(a.local.begin() + 4, a.local.end());
    Rig c(7, 4);
    CopySkeletonPose(c.localPose, a.localPose);
    EXPECT_EQ(a.local[4], untouched[0]);
    // Entry i names the destination of source node i: a's node 0 goes to b's node 3. Since a has
    // just taken c's nodes, b no longer matches it beforehand, and the equalities show that the
    // copy took place.
    const SInt32 map[3] = {3, 0, 2};
    CopySkeletonPoseByIndex(a.localPose, b.localPose, 3, map);
    EXPECT_EQ(b.local[3], a.local[0]);
    EXPECT_EQ(b.local[0], a.local[1]);
    EXPECT_EQ(b.local[2], a.local[2]);
}

TEST(TarvoloSkeletonPose, IndexMapsAndLookups)
{
    Rig source(8, 5), target(9, 4);
    const UInt32 sourceIds[5] = {7, 8, 9, 8, 5}, targetIds[4] = {8, 9, 9, 3};
    // The IDs are replaced inside the vectors the skeletons already refer to, so no pointer has to
    // be set again.
    std::copy(sourceIds, sourceIds + 5, source.ids.begin());
    std::copy(targetIds, targetIds + 4, target.ids.begin());
    // ID 9 stands at 1 and 2, and the lower index is returned.
    EXPECT_EQ(FindIndexByID(target.skeleton, 9), 1);
    EXPECT_EQ(FindIndexByID(target.skeleton, 4), -1);
    SInt32 map[5];
    BuildSkeletonIndexMap(map, source.skeleton, target.skeleton);
    // Source IDs 7 and 5 are missing from the target and give -1; both 8s give 0, and 9 gives the
    // first of its two places, 1.
    const SInt32 expected[5] = {-1, 0, 1, 0, -1};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(map[i], expected[i]) << i;
    }
    SInt32 inverse[4];
    InvertIndexMap(inverse, map, source.skeleton, target.skeleton);
    // Target 0 is named by sources 1 and 3: the higher wins; targets 2 and 3 stay -1.
    const SInt32 inverted[4] = {3, 2, -1, -1};
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ(inverse[j], inverted[j]) << j;
    }
}

TEST(TarvoloSkeletonPose, CreationAndRefusedAllocations)
{
    Rig rig(1, 12);
    {
        CountingAllocator allocator;
        SkeletonPose* pose = CreateSkeletonPose(rig.skeleton, allocator);
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->m_Count, 12u);
        EXPECT_EQ((uintptr_t)pose->m_X.Get() % 16, 0u);
        for (UInt32 i = 0; i < 12; ++i)
        {
            EXPECT_EQ(pose->m_X[i], xform());
        }
        DestroySkeletonPose(pose, allocator);
        DestroySkeletonPose(nullptr, allocator);
        // A skeleton without nodes still yields a pose object, only with a null array, and
        // destroying it must cope with that.
        Skeleton empty;
        SkeletonPose* none = CreateSkeletonPose(empty, allocator);
        EXPECT_TRUE(none->m_X.IsNull());
        DestroySkeletonPose(none, allocator);
        EXPECT_EQ(CreateIdentityXforms(allocator, 0, 16), nullptr);
    }
    {
        // The xforms refused: the pose keeps its count and a null array.
        CountingAllocator allocator(1);
        SkeletonPose* pose = CreateSkeletonPose(rig.skeleton, allocator);
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->m_Count, 12u);
        EXPECT_TRUE(pose->m_X.IsNull());
        DestroySkeletonPose(pose, allocator);
    }
    // With no allocation granted there is not even a pose object, so the result is null and
    // nothing needs destroying.
    CountingAllocator allocator(0);
    EXPECT_EQ(CreateSkeletonPose(rig.skeleton, allocator), nullptr);
}
