// The obstacle component: its crowd record, the messages that keep it in step, the clamps, the
// carving decision and its place between the crowd and carving through the manager's lifecycle;
// and agents kept out of crowd obstacles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/Tests/NavMeshWorldTest.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace NavigationTesting;

namespace
{
// Thirty steps make one simulated second, so the 300 frames of the agent test are ten seconds.
constexpr float kStep = 1.0f / 30.0f;

// Adds obstacles to the world fixture. Their game objects come from MakeObject, so the base
// TearDown destroys them together with their components.
class NavMeshObstacleTest : public NavMeshWorldTest
{
protected:
    // The game object starts inactive so that the defaults and the carve flag are set before
    // activation registers the obstacle; the flag decides whether it joins the crowd or carving.
    // With `active` false it stays unregistered, which suits tests of values alone.
    NavMeshObstacle& MakeObstacle(const Vector3f& position, bool carve = false, bool active = true)
    {
        Corva::GameObject& gameObject = MakeObject(position, "Obstacle", false);
        auto* obstacle = static_cast<NavMeshObstacle*>(
            Object::Produce(NavMeshObstacle::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The reset has to come before SetCarve, because it turns carving off.
        obstacle->ResetToDefaults();
        obstacle->SetCarve(carve);
        gameObject.AddComponentInternal(*obstacle);
        if (active)
            gameObject.Activate();
        return *obstacle;
    }
    static Transform& TransformOf(Corva::Component& component) { return *component.GetGameObject()->GetTransform(); }
    // Needs a loaded mesh and an obstacle that is in the crowd. The result is the crowd's own
    // record, so a test can hold the pointer and watch later changes arrive in it.
    static CrowdObstacle* RecordOf(NavMeshObstacle& obstacle)
    {
        return GetNavMeshManager().GetCrowd()->GetObstacle(obstacle.GetCrowdHandle());
    }
};
} // namespace

TEST_F(NavMeshObstacleTest, CrowdRecordFollowsMovesScaleAndReportedVelocity)
{
    // The mesh comes first: an obstacle registered without one gets no crowd record, and its
    // handle stays -1.
    LoadMesh(LargeFloor(), FourTileSettings());
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(10, 0, 10));
    EXPECT_EQ(obstacle.GetSupportedMessageMask(), 32);
    ASSERT_GE(obstacle.GetCrowdHandle(), 0);
    EXPECT_EQ(obstacle.GetCarvingSlot(), -1);
    // Fetched once and read after every change below. No manager update runs in this test, so each
    // change must reach the record at the moment it is made.
    CrowdObstacle* record = RecordOf(obstacle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->position[0], 10);
    EXPECT_EQ(record->radius, 0.5f);
    EXPECT_EQ(record->height, 2.0f);

    Transform& transform = TransformOf(obstacle);
    transform.SetPosition(Vector3f(4, 1, 7));
    EXPECT_EQ(record->position[0], 4);
    EXPECT_EQ(record->position[1], 1);
    EXPECT_EQ(record->position[2], 7);
    // Radius by the larger horizontal scale, height by the vertical one.
    transform.SetLocalScale(Vector3f(-3, 0.5f, 2));
    // The sign of the scale is dropped: the larger of |-3| and |2| is 3, and 3 × 0.5 = 1.5. The
    // height is 2 × 0.5 = 1.
    EXPECT_FLOAT_EQ(record->radius, 1.5f);
    EXPECT_FLOAT_EQ(record->height, 1.0f);
    // The setters take unscaled sizes and the record gets scaled ones: 0.25 × 3 = 0.75 and 4 × 0.5
    // = 2.
    obstacle.SetRadius(0.25f);
    obstacle.SetHeight(4);
    EXPECT_FLOAT_EQ(record->radius, 0.75f);
    EXPECT_FLOAT_EQ(record->height, 2.0f);

    Vector3f velocity(1, 0, -2);
    MessageData data;
    data.type = kParamVector3;
    // The message carries the address of the vector and not its value, so `velocity` must stay
    // alive until SendMessage returns.
    data.value = reinterpret_cast<intptr_t>(&velocity);
    obstacle.GetGameObject()->SendMessage(kOnDidVelocityChange, data);
    EXPECT_EQ(record->velocity[0], 1);
    EXPECT_EQ(record->velocity[2], -2);
    EXPECT_EQ(obstacle.GetVelocity().z, -2);

    // Removal frees the slot; a later obstacle reuses it with the last reported velocity zeroed.
    obstacle.RemoveFromManager();
    // The game object still exists here; only the registration is gone. `record` is not read
    // again, since its slot no longer belongs to this obstacle.
    EXPECT_EQ(obstacle.GetCrowdHandle(), -1);
    EXPECT_EQ(obstacle.GetManagerIndex(), -1);
    EXPECT_EQ(GetNavMeshManager().GetObstacleCount(), 0);
}

namespace
{
// Overwrites the first four bytes that match the marker, trying every byte offset. The marker must
// therefore be a value that occurs nowhere earlier in the data. Comparing and copying raw bytes
// lets a not-a-number value be written unchanged, and a marker that is not found fails the test.
void PutFloat(std::vector<UInt8>& bytes, float marker, float value)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], &marker, 4) == 0)
        {
            std::memcpy(&bytes[i], &value, 4);
            return;
        }
    ADD_FAILURE() << "marker " << marker << " not in the data";
}
} // namespace

TEST_F(NavMeshObstacleTest, LoadedValuesAreClampedAndNotANumberCountsAsBelowTheBound)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(0, 0, 0), false, false);
    // These uneven values serve as markers: PutFloat finds each field by its value, without
    // knowing where the component's data begins.
    obstacle.SetRadius(0.123f);
    obstacle.SetHeight(0.456f);
    obstacle.SetMoveThreshold(0.789f);
    obstacle.SetCarve(true);
    const std::vector<UInt8> written = SerializeTesting::WriteObjectToBytes(obstacle);
    // radius, height, threshold, then the carve byte with nothing after it.
    ASSERT_GE(written.size(), 13u);
    float tail[3];
    // Three floats and one byte make 13 bytes. They are counted from the end because the fields of
    // the base classes come before them.
    std::memcpy(tail, &written[written.size() - 13], 12);
    EXPECT_EQ(tail[0], 0.123f);
    EXPECT_EQ(tail[1], 0.456f);
    EXPECT_EQ(tail[2], 0.789f);
    EXPECT_EQ(written.back(), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float radius, height, threshold;
        float wantRadius, wantHeight, wantThreshold;
    };
    // Radius and height have a floor of 1e-5 and the threshold one of 0. In the third row 1e-6 is
    // positive but still below the floor, so it is raised; the last row passes unchanged.
    // Not-a-number compares false with everything, so a plain "less than the bound" test would let
    // it through.
    const Case cases[] = {
        {-1, -2, -0.5f, 1e-5f, 1e-5f, 0},
        {nan, nan, nan, 1e-5f, 1e-5f, 0},
        {0, 1e-6f, 0, 1e-5f, 1e-5f, 0},
        {0.3f, 5, 2, 0.3f, 5, 2},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a fresh copy, because patching replaces the markers that the next
        // case has to find.
        std::vector<UInt8> bytes = written;
        PutFloat(bytes, 0.123f, c.radius);
        PutFloat(bytes, 0.456f, c.height);
        PutFloat(bytes, 0.789f, c.threshold);
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(obstacle, bytes, true));
        obstacle.CheckConsistency();
        EXPECT_EQ(obstacle.GetRadius(), c.wantRadius) << c.radius;
        EXPECT_EQ(obstacle.GetHeight(), c.wantHeight) << c.height;
        EXPECT_EQ(obstacle.GetMoveThreshold(), c.wantThreshold) << c.threshold;
        // The setters clamp alike.
        obstacle.SetRadius(c.radius);
        obstacle.SetHeight(c.height);
        EXPECT_EQ(obstacle.GetRadius(), c.wantRadius) << c.radius;
        EXPECT_EQ(obstacle.GetHeight(), c.wantHeight) << c.height;
    }

    TypeTree tree;
    BuildTypeTreeForObject(obstacle, tree, 0);
    EXPECT_EQ(tree.m_Type, "NavMeshObstacle");
    ASSERT_GE(tree.m_Children.size(), 4u);
    // Counted from the end again, since inherited fields come first: the radius is child n - 4 and
    // the carve flag child n - 1.
    const size_t n = tree.m_Children.size();
    const char* names[] = {"m_Radius", "m_Height", "m_MoveThreshold", "m_Carve"};
    const char* types[] = {"float", "float", "float", "bool"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(tree.m_Children[n - 4 + i]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[n - 4 + i]->m_Type, types[i]);
    }

    // The last case left 0.3, 5 and 2 with carving on, so each of the four defaults differs from
    // what it replaces.
    obstacle.ResetToDefaults();
    EXPECT_EQ(obstacle.GetRadius(), 0.5f);
    EXPECT_EQ(obstacle.GetHeight(), 2.0f);
    EXPECT_EQ(obstacle.GetMoveThreshold(), 0.0f);
    EXPECT_FALSE(obstacle.GetCarve());
}

// Each case: the change the obstacle hears after its snapshot, the threshold, and whether it must
// be carved again.
TEST_F(NavMeshObstacleTest, NeedsCarvingWeighsEachChangeAgainstTheThreshold)
{
    // The obstacle stays inactive and no manager update runs, so the snapshots taken by this test
    // are the only ones that clear its flags.
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(0, 0, 0), false, false);
    // Local extents (1, 1, 1): no renderer, so (radius, height, radius).
    obstacle.SetRadius(1);
    obstacle.SetHeight(1);
    Transform& transform = TransformOf(obstacle);
    // A new obstacle asks to be carved before any snapshot exists to compare it with.
    EXPECT_EQ(obstacle.GetChangeFlags(), (UInt32)NavMeshObstacle::kMustCarve);
    EXPECT_TRUE(obstacle.NeedsCarving());
    enum Change
    {
        kNone,
        kMove,
        kTurn,
        kScale,
    };
    struct Case
    {
        Change change;
        float amount;
        float threshold;
        bool expected;
    };
    // The thresholds for turning and scaling lie 0.01 to either side of the computed change, so
    // rounding does not decide a case. Scaling by 0.2 on each axis gives a difference of √3 × 0.2
    // = 0.346, and times the extents' length √3 that is 0.6.
    const Case cases[] = {
        {kNone, 0, 0, false},
        {kMove, 0.001f, 0, true},   // threshold 0: every move re-carves
        {kMove, 0.5f, 0.6f, false}, // within the threshold
        {kMove, 0.7f, 0.6f, true},
        {kTurn, 0.1f, 0.29f, true}, // 0.1 rad × √3 × √3 = 0.3
        {kTurn, 0.1f, 0.31f, false},
        {kScale, 0.2f, 0.59f, true}, // √3 × √3 × 0.2 = 0.6
        {kScale, 0.2f, 0.61f, false},
    };
    for (const Case& c : cases)
    {
        // Putting the transform back is itself a change and raises flags. The snapshot must come
        // after it, so that it records this pose and clears them.
        transform.SetPosition(Vector3f(0, 0, 0));
        transform.SetRotation(Quaternionf::identity());
        transform.SetLocalScale(Vector3f(1, 1, 1));
        obstacle.SetMoveThreshold(c.threshold);
        Matrix4x4f matrix;
        Vector3f extents;
        obstacle.SnapshotForCarving(matrix, extents);
        EXPECT_EQ(extents.x, 1);
        EXPECT_EQ(extents.y, 1);
        EXPECT_EQ(obstacle.GetChangeFlags(), 0u);
        EXPECT_FALSE(obstacle.NeedsCarving());
        // Stays 0 for kNone, which makes the two flag checks below hold without a change.
        UInt32 flag = 0;
        if (c.change == kMove)
        {
            transform.SetPosition(Vector3f(c.amount, 0, 0));
            flag = NavMeshObstacle::kMoved;
        }
        else if (c.change == kTurn)
        {
            transform.SetRotation(EulerToQuaternion(Vector3f(0, c.amount, 0)));
            flag = NavMeshObstacle::kRotated;
        }
        else if (c.change == kScale)
        {
            transform.SetLocalScale(Vector3f(1 + c.amount, 1 + c.amount, 1 + c.amount));
            flag = NavMeshObstacle::kScaled;
        }
        // Only the bit of the change made is looked at; other bits may be raised along with it.
        EXPECT_EQ(obstacle.GetChangeFlags() & flag, flag) << c.change;
        // The question is asked between two looks at the flags: answering it, either way, must not
        // use the change up.
        EXPECT_EQ(obstacle.NeedsCarving(), c.expected) << c.change << " " << c.amount << " " << c.threshold;
        // A change below the threshold stays pending.
        EXPECT_EQ(obstacle.GetChangeFlags() & flag, flag);
    }
}

TEST_F(NavMeshObstacleTest, LifecycleMovesObstaclesBetweenTheCrowdAndCarving)
{
    // Registered before any mesh: no crowd obstacle. (The carving state, made by the first load
    // of the process, outlives meshes.)
    LoadMesh(LargeFloor(), FourTileSettings());
    GetNavMeshManager().Cleanup();
    NavMeshCarving* carving = GetNavMeshManager().GetCarving();
    ASSERT_NE(carving, nullptr);
    // The slot numbers 0 and 1 expected below depend on starting with no carving records.
    ASSERT_EQ(carving->GetObstacleCount(), 0);
    NavMeshObstacle& early = MakeObstacle(Vector3f(5, 0, 5), true);
    EXPECT_GE(early.GetManagerIndex(), 0);
    EXPECT_EQ(early.GetCrowdHandle(), -1);
    EXPECT_EQ(early.GetCarvingSlot(), 0);

    // After a load every obstacle gets a crowd obstacle, a carving one included, and is marked;
    // a later carving-state update keeps it.
    GetNavMeshManager().LoadNavMesh(m_Assets.back()->GetDetourMesh(), nullptr);
    // The obstacle is now in the crowd and in carving at once, unlike one that is added with
    // carving on while a mesh is loaded.
    EXPECT_GE(early.GetCrowdHandle(), 0);
    EXPECT_NE(early.GetChangeFlags() & NavMeshObstacle::kMustCarve, 0u);
    early.OnAfterLoad(0);
    EXPECT_EQ(early.GetCarvingSlot(), 0);
    EXPECT_GE(early.GetCrowdHandle(), 0);

    // Added with carving on: carving only.
    NavMeshObstacle& carver = MakeObstacle(Vector3f(12, 0, 12), true);
    EXPECT_EQ(carver.GetCarvingSlot(), 1);
    EXPECT_EQ(carver.GetCrowdHandle(), -1);
    EXPECT_EQ(carving->GetObstacleCount(), 2);
    // Carving switched off and loaded again: back in the crowd, out of carving.
    carver.SetCarve(false);
    // OnAfterLoad applies the changed flag here; further down UpdateCarvingState does the same
    // when called directly.
    carver.OnAfterLoad(0);
    EXPECT_EQ(carver.GetCarvingSlot(), -1);
    EXPECT_GE(carver.GetCrowdHandle(), 0);
    EXPECT_EQ(carving->GetObstacleCount(), 1);
    EXPECT_NE(carver.GetChangeFlags() & NavMeshObstacle::kMustCarve, 0u);
    carver.SetCarve(true);
    carver.UpdateCarvingState();
    EXPECT_EQ(carver.GetCarvingSlot(), 1);
    EXPECT_EQ(carver.GetCrowdHandle(), -1);

    // Removing the first record moves the last into its slot and marks its bounds.
    const int dirty = carving->GetDirtyBoundsCount();
    early.RemoveFromManager();
    EXPECT_EQ(early.GetCarvingSlot(), -1);
    EXPECT_EQ(early.GetCrowdHandle(), -1);
    EXPECT_EQ(carver.GetCarvingSlot(), 0);
    EXPECT_EQ(carving->GetRecord(0).obstacle, &carver);
    EXPECT_EQ(carving->GetDirtyBoundsCount(), dirty + 1);

    // Cleanup drops crowd obstacles; the components stay registered.
    carver.SetCarve(false);
    carver.UpdateCarvingState();
    ASSERT_GE(carver.GetCrowdHandle(), 0);
    GetNavMeshManager().Cleanup();
    EXPECT_EQ(carver.GetCrowdHandle(), -1);
    EXPECT_GE(carver.GetManagerIndex(), 0);
}

TEST_F(NavMeshObstacleTest, AgentsKeepTheSumOfRadiiFromCrowdObstacles)
{
    LoadMesh(LargeFloor(), FourTileSettings());
    // Agents without avoidance walk straight at the obstacles; collision resolution alone must
    // keep them out.
    NavMeshObstacle& pillar = MakeObstacle(Vector3f(10, 0, 10));
    // Set after registration, so it reaches the crowd record through the setter. With agents of
    // radius 0.5 the pillar must be kept at 1 + 0.5 = 1.5 and the post, at its default 0.5, at 1.
    pillar.SetRadius(1);
    NavMeshObstacle& post = MakeObstacle(Vector3f(10, 0, 5));
    std::vector<NavMeshAgent*> agents;
    // Two agents walk straight at a centre, the pillar at z = 10 and the post at z = 5. The other
    // two are 0.2 and 0.4 off the pillar's centre, so they are pushed out sideways.
    const float rows[] = {10, 10.2f, 5, 9.6f};
    for (float z : rows)
    {
        NavMeshAgent& agent = MakeAgent(Vector3f(3, 0, z));
        agent.m_ObstacleAvoidanceType = 0;
        // The avoidance type is a plain field, so the crowd hears of it only through this call.
        agent.UpdateCrowdParameters();
        ASSERT_TRUE(agent.SetDestination(Vector3f(17, 0, z)));
        agents.push_back(&agent);
    }
    // The record pointers are held through the whole run, during which no obstacle is added or
    // removed.
    const CrowdObstacle* records[] = {RecordOf(pillar), RecordOf(post)};
    for (int frame = 0; frame < 300; ++frame)
    {
        GetNavMeshManager().UpdateWithDelta(kStep);
        for (NavMeshAgent* agent : agents)
        {
            const dtCrowdAgent* crowdAgent = GetNavMeshManager().GetCrowd()->GetAgent(agent->GetCrowdHandle());
            for (const CrowdObstacle* record : records)
            {
                const float dx = crowdAgent->npos[0] - record->position[0];
                const float dz = crowdAgent->npos[2] - record->position[2];
                // The distance is measured on the ground plane, with 1e-3 allowed for rounding. It
                // is checked after every step, so that passing through an obstacle between two
                // good positions cannot go unseen.
                ASSERT_GE(std::sqrt(dx * dx + dz * dz), record->radius + 0.5f - 1e-3f) << "frame " << frame;
            }
        }
    }
}
