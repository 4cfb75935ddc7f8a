// Finding the avatar root in hierarchies of real game objects: path matches below each candidate,
// name matches of direct children, round-robin child probing, first-wins ties and the early stop.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Runtime/Animator/AvatarRootSearch.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

namespace
{
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

// Gives the finished CRC of a whole path. The searches take the unfinished state instead, since
// only that can be extended by another path part, so the tests pass a state through FinishCRC32
// before comparing it with this.
UInt32 Hash(const char* path)
{
    return tarvolo::CRC32String(path);
}

// Owns its objects through the root alone: Add parents each new object under an existing one, so
// destroying the root's hierarchy takes them along. Call Root once, before Add.
struct Hierarchy
{
    Corva::GameObject* root = nullptr;
    ~Hierarchy()
    {
        if (root)
            GameObjectTesting::DestroyHierarchy(*root);
    }
    Transform& Root(const char* name)
    {
        root = &MakeGameObject(name);
        return TransformOf(*root);
    }
    Transform& Add(Transform& parent, const char* name)
    {
        Transform& child = TransformOf(MakeGameObject(name));
        // Children keep the order of the Add calls, and the probing and tie tests depend on that
        // order.
        child.SetParent(&parent);
        return child;
    }
};

TEST(AvatarRootSearch, ChildByPathHashProbesRoundRobin)
{
    Hierarchy h;
    Transform& root = h.Root("Root");
    Transform& first = h.Add(root, "Arm");
    h.Add(root, "Leg");
    Transform& third = h.Add(root, "Arm");
    // Receives the matched child's unfinished path state, the form in which a parent's state is
    // passed in.
    UInt32 state = 0;
    EXPECT_EQ(FindChildByPathHash(root, tarvolo::kCRC32EmptyState, Hash("Arm"), state, 0), &first);
    EXPECT_EQ(tarvolo::FinishCRC32(state), Hash("Arm"));
    EXPECT_EQ(FindChildByPathHash(root, tarvolo::kCRC32EmptyState, Hash("Arm"), state, 2), &third);
    // Start 4 modulo 3 children is 1, the Leg. It does not match, so the probe moves on to index
    // 2, the second Arm.
    EXPECT_EQ(FindChildByPathHash(root, tarvolo::kCRC32EmptyState, Hash("Arm"), state, 4), &third) << "modulo 3";
    // The parent state holds no slash. The search adds the separator itself, but not after the
    // empty state, where the child's name alone is the path.
    const UInt32 parent = tarvolo::CRC32AppendString(tarvolo::kCRC32EmptyState, "Hips");
    EXPECT_EQ(FindChildByPathHash(root, parent, Hash("Hips/Leg"), state, 0)->GetName(), std::string("Leg"));
    EXPECT_EQ(tarvolo::FinishCRC32(state), Hash("Hips/Leg"));
    EXPECT_EQ(FindChildByPathHash(root, tarvolo::kCRC32EmptyState, Hash("Hand"), state, 0), nullptr);
    EXPECT_EQ(FindChildByPathHash(first, tarvolo::kCRC32EmptyState, Hash("Arm"), state, 0), nullptr) << "no children";
}

TEST(AvatarRootSearch, SkeletonMatchesFollowParents)
{
    tarvolo::memory::ChainedAllocator allocator;
    // Root, Hips, Hips/Spine, Hips/LegL, Hips/Spine/Head, and Tail whose transform is missing.
    tarvolo::Skeleton& skeleton = tarvolo::testdata::MakeSkeleton(
        allocator, {-1, 0, 1, 1, 2, 0},
        {0, Hash("Hips"), Hash("Hips/Spine"), Hash("Hips/LegL"), Hash("Hips/Spine/Head"), Hash("Tail")});
    Hierarchy h;
    Transform& scene = h.Root("Scene");
    Transform& decoy = h.Add(scene, "Props");
    // The decoy comes before the rig but holds only Hips and Spine, so it scores 2 and the rig can
    // win only by score.
    h.Add(h.Add(decoy, "Hips"), "Spine");
    Transform& rig = h.Add(scene, "Rig");
    Transform& hips = h.Add(rig, "Hips");
    h.Add(hips, "LegL");
    h.Add(h.Add(hips, "Spine"), "Head");

    // Hips, Spine, LegL and Head count. The missing Tail does not, nor does the candidate itself,
    // which stands for node 0.
    EXPECT_EQ(CountSkeletonMatches(rig, skeleton, 0, tarvolo::kCRC32EmptyState), 4);
    EXPECT_EQ(CountSkeletonMatches(decoy, skeleton, 0, tarvolo::kCRC32EmptyState), 2);
    // Hips lies two levels below the scene, not directly under it, so the first path part already
    // fails.
    EXPECT_EQ(CountSkeletonMatches(scene, skeleton, 0, tarvolo::kCRC32EmptyState), 0);
    EXPECT_EQ(FindAvatarRoot(skeleton, nullptr, scene, true), &rig);
    EXPECT_EQ(FindAvatarRoot(skeleton, nullptr, hips, true), nullptr) << "nothing matches below the hips";
}

TEST(AvatarRootSearch, EarlierCandidateWinsTies)
{
    tarvolo::memory::ChainedAllocator allocator;
    tarvolo::Skeleton& skeleton = tarvolo::testdata::MakeSkeleton(allocator, {-1, 0}, {0, Hash("Hips")});
    Hierarchy h;
    Transform& scene = h.Root("Scene");
    Transform& a = h.Add(scene, "A");
    h.Add(a, "Hips");
    Transform& b = h.Add(scene, "B");
    h.Add(b, "Hips");
    // Both score 1, so a later candidate must score strictly more to replace an earlier one.
    EXPECT_EQ(FindAvatarRoot(skeleton, nullptr, scene, true), &a);
}

TEST(AvatarRootSearch, NameMatchesAndTheEarlyStop)
{
    tarvolo::memory::ChainedAllocator allocator;
    tarvolo::Skeleton& skeleton = tarvolo::testdata::MakeSkeleton(allocator, {-1, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6});
    // Five name IDs of x, one of y, one of z: a child named x counts five pairs.
    const UInt32 names[7] = {Hash("x"), Hash("x"), Hash("x"), Hash("x"), Hash("x"), Hash("y"), Hash("z")};
    Hierarchy h;
    Transform& root = h.Root("R");
    h.Add(root, "x");
    Transform& y = h.Add(root, "y");
    h.Add(y, "x");
    h.Add(y, "y");
    h.Add(y, "z");
    // x gives 5 and y gives 1; z is a grandchild and adds nothing.
    EXPECT_EQ(CountNameMatches(root, skeleton, names), 6);
    EXPECT_EQ(CountNameMatches(y, skeleton, names), 7);
    // The root's 6 covers the 5 transforms left, so y (which would score 7) is never scored.
    EXPECT_EQ(FindAvatarRoot(skeleton, names, root, false), &root);
    // Scored from y itself, y wins.
    EXPECT_EQ(FindAvatarRoot(skeleton, names, y, false), &y);
    EXPECT_EQ(CountNameMatches(root, skeleton, nullptr), 0);
}
} // namespace
