/*
 * Checks when behaviours join and leave the behaviour manager and in which order a pass calls
 * them. Test behaviours write their tags to a shared log, and RunPasses turns that log into a
 * string such as "a b|b" for comparison. The managers and the log outlive a single test, so each
 * test has to leave the manager without members, which the fixture checks at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/Tests/BehaviourTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

using namespace BehaviourTesting;
using GameObjectTesting::MakeGameObject;

namespace
{
class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureBehaviourClasses();
        Calls().clear();
        m_Object = &MakeGameObject("holder");
    }
    void TearDown() override
    {
        // Null when a test has already destroyed the holder itself.
        if (m_Object)
            DestroyWithDeactivation(*m_Object);
        EXPECT_EQ(GetBehaviourManager().CountMembers(), 0) << "destroyed behaviours leave no node behind";
    }

    // Runs passes of the update manager; the calls of each pass, separated by "|".
    static std::string RunPasses(int passes)
    {
        std::string result;
        for (int i = 0; i < passes; ++i)
        {
            // Emptied for each pass, so tags from the previous pass are not repeated. A pass
            // without calls adds nothing but its separator: calls of "a" and then "a n" give "a|a
            // n", and one empty pass gives "".
            Calls().clear();
            GetBehaviourManager().Update();
            if (i)
                result += "|";
            for (size_t c = 0; c < Calls().size(); ++c)
                result += (c ? " " : "") + Calls()[c];
        }
        return result;
    }

    Corva::GameObject* m_Object = nullptr;
};

// One row of the order table. The expected string holds one bar fewer than the number of passes.
struct PassCase
{
    const char* name;
    // Adds the behaviours (and their actions) to the game object.
    std::function<void(Corva::GameObject&)> build;
    int passes;
    const char* expected;
};

// Runs the action once, on the first call only.
std::function<void(TestBehaviour&)> Once(std::function<void(TestBehaviour&)> action)
{
    // The flag is shared because std::function copies its target: every copy of the returned
    // action sees the same flag, so the action runs once overall and not once per copy.
    auto done = std::make_shared<bool>(false);
    return [action, done](TestBehaviour& self) {
        if (*done)
            return;
        *done = true;
        action(self);
    };
}

TEST_F(BehaviourTest, PassOrderFollowsTheListRules)
{
    const PassCase cases[] = {
        {"orders -1, 0 and 100 joined in any order are called in ascending order",
         [](Corva::GameObject& go) {
             AddTestBehaviour(go, "c", 100, true);
             AddTestBehaviour(go, "a", -1, true);
             AddTestBehaviour(go, "b", 0, true);
         },
         2, "a b c|a b c"},
        {"join order is kept within an order; leaving and rejoining moves to the end",
         [](Corva::GameObject& go) {
             AddTestBehaviour(go, "a", 0, true);
             TestBehaviour& b = AddTestBehaviour(go, "b", 0, true);
             AddTestBehaviour(go, "c", 0, true);
             // Leaving and rejoining puts b behind c, although b was attached first.
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         2, "a c b|a c b"},
        {"a behaviour added during a pass is first called in the next pass",
         [](Corva::GameObject& go) {
             TestBehaviour& late = AddTestBehaviour(go, "n", 0, false);
             // The action runs after this builder has returned. That works because late refers to
             // the behaviour itself, which lives until the case's game object is destroyed;
             // capturing an ordinary local by reference here would dangle.
             AddTestBehaviour(go, "a", 0, true).m_OnUpdate = Once([&late](TestBehaviour&) { late.SetEnabled(true); });
         },
         2, "a|a n"},
        {"disabling a later behaviour skips it in the pass; disabling an earlier one does not undo its call",
         [](Corva::GameObject& go) {
             TestBehaviour& a = AddTestBehaviour(go, "a", 0, true);
             TestBehaviour& b = AddTestBehaviour(go, "b", 0, true);
             TestBehaviour& c = AddTestBehaviour(go, "c", 0, true);
             // In the first pass a has already run when b disables both others, so the pass reads
             // "a b". In the second only b is left.
             b.m_OnUpdate = Once([&a, &c](TestBehaviour&) {
                 a.SetEnabled(false);
                 c.SetEnabled(false);
             });
         },
         2, "a b|b"},
        {"disabling and re-enabling itself inside its Update: not called again, once in the next pass",
         [](Corva::GameObject& go) {
             // Rejoining moves a behind b, so the second pass reads "b a".
             AddTestBehaviour(go, "a", 0, true).m_OnUpdate = Once([](TestBehaviour& self) {
                 self.SetEnabled(false);
                 self.SetEnabled(true);
             });
             AddTestBehaviour(go, "b", 0, true);
         },
         2, "a b|b a"},
        {"a behaviour re-added while it waits in the pass's list is not called again in that pass",
         [](Corva::GameObject& go) {
             TestBehaviour& a = AddTestBehaviour(go, "a", 0, true);
             TestBehaviour& b = AddTestBehaviour(go, "b", 0, true);
             // Here b has not been called yet when it leaves and rejoins. It then counts as a
             // newcomer, so the first pass is just "a" and b returns in the second.
             a.m_OnUpdate = Once([&b](TestBehaviour&) {
                 b.SetEnabled(false);
                 b.SetEnabled(true);
             });
         },
         2, "a|a b"},
        {"a behaviour that disables itself is not called again until re-enabled",
         [](Corva::GameObject& go) {
             // Needs no Once: after the first call the behaviour is out of the list.
             AddTestBehaviour(go, "a", 0, true).m_OnUpdate = [](TestBehaviour& self) { self.SetEnabled(false); };
             AddTestBehaviour(go, "b", 0, true);
         },
         2, "a b|b"},
        {"a behaviour joining a new order during a pass waits for the next pass",
         [](Corva::GameObject& go) {
             // Order 50 sorts after the running order 0, yet z still has to wait for the second
             // pass.
             TestBehaviour& late = AddTestBehaviour(go, "z", 50, false);
             AddTestBehaviour(go, "a", 0, true).m_OnUpdate = Once([&late](TestBehaviour&) { late.SetEnabled(true); });
         },
         2, "a|a z"},
    };
    for (const PassCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own game object and must empty the manager again, or its behaviours
        // would show up in the next case's string.
        Corva::GameObject& go = MakeGameObject("case");
        c.build(go);
        EXPECT_EQ(RunPasses(c.passes), c.expected);
        DestroyWithDeactivation(go);
        EXPECT_EQ(GetBehaviourManager().CountMembers(), 0);
    }
}

TEST_F(BehaviourTest, SetEnabledWithTheCurrentValueCallsNeitherManagerOperation)
{
    TestBehaviour& b = AddTestBehaviour(*m_Object, "b", 0, true);
    // Attaching to the active holder has already joined the manager once, so the counts below
    // start from one add.
    EXPECT_EQ(b.m_Adds, 1);
    b.SetEnabled(true);
    EXPECT_EQ(b.m_Adds, 1);
    EXPECT_EQ(b.m_Removes, 0);
    b.SetEnabled(false);
    b.SetEnabled(false);
    EXPECT_EQ(b.m_Removes, 1);
    EXPECT_EQ(b.m_Adds, 1);
    EXPECT_FALSE(b.IsAddedToManager());
}

TEST_F(BehaviourTest, ActivationOfTheGameObjectDecidesMembership)
{
    Corva::GameObject& inactive = MakeGameObject("inactive", false);
    TestBehaviour& b = AddTestBehaviour(inactive, "b", 0, false);
    // Sets the flag only; the join follows when the object is activated.
    b.SetEnabled(true);
    EXPECT_TRUE(b.GetEnabled());
    EXPECT_FALSE(b.IsAddedToManager()) << "enabled on an inactive game object does not join";
    EXPECT_EQ(RunPasses(1), "");

    inactive.Activate();
    EXPECT_TRUE(b.IsAddedToManager());
    EXPECT_EQ(RunPasses(1), "b");

    inactive.Deactivate(kNormalDeactivate);
    EXPECT_FALSE(b.IsAddedToManager());
    EXPECT_TRUE(b.GetEnabled()) << "deactivation leaves m_Enabled alone";
    EXPECT_EQ(RunPasses(1), "");
    EXPECT_EQ(b.m_Adds, 1);
    EXPECT_EQ(b.m_Removes, 1);

    // A child behaviour follows its parent's activation.
    inactive.Activate();
    Corva::GameObject& child = MakeGameObject("child");
    GameObjectTesting::TransformOf(child).SetParent(&GameObjectTesting::TransformOf(inactive));
    // The child hangs under an active parent by now, so c joins at once and runs after b, which
    // has the same order.
    AddTestBehaviour(child, "c", 0, true);
    EXPECT_EQ(RunPasses(1), "b c");
    inactive.Deactivate(kNormalDeactivate);
    EXPECT_EQ(RunPasses(1), "");
    // Also covers the child, since deactivation and destruction walk the hierarchy.
    DestroyWithDeactivation(inactive);
}

TEST_F(BehaviourTest, EmptyUpdateManagerPassDoesNothing)
{
    EXPECT_EQ(GetUpdateManager().CountMembers(), 0);
    GetUpdateManager().Update();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ(GetUpdateManager().CountMembers(), 0);
}

TEST_F(BehaviourTest, DestroyingAJoinedBehaviourLeavesNoNode)
{
    Corva::GameObject& go = MakeGameObject("doomed");
    TestBehaviour& a = AddTestBehaviour(go, "a", 3, true);
    AddTestBehaviour(go, "b", 3, true);
    EXPECT_EQ(RunPasses(1), "a b");
    // Puts a back among the nodes waiting for the next pass while b stays in the list already run.
    // The count of 2 includes both, and destruction has to clear both.
    a.SetEnabled(false);
    a.SetEnabled(true);  // pending again
    EXPECT_EQ(GetBehaviourManager().CountMembers(), 2);
    DestroyWithDeactivation(go);
    EXPECT_EQ(GetBehaviourManager().CountMembers(), 0);
    EXPECT_EQ(RunPasses(1), "");
}

TEST_F(BehaviourTest, DestroyingTheManagersUnlinksEveryRemainingNode)
{
    TestBehaviour& active = AddTestBehaviour(*m_Object, "a", 1, true);
    TestBehaviour& pending = AddTestBehaviour(*m_Object, "p", 2, true);
    // One pass moves both nodes out of the waiting state. Toggling the second one afterwards sends
    // it back, so the clean-up below meets one node of each kind.
    RunPasses(1);
    pending.SetEnabled(false);
    pending.SetEnabled(true);
    ASSERT_TRUE(active.m_Node.IsInList());
    ASSERT_TRUE(pending.m_Node.IsInList());

    Behaviour::CleanupClass();
    EXPECT_FALSE(active.m_Node.IsInList());
    EXPECT_FALSE(pending.m_Node.IsInList());
    // Creates the managers again, since TearDown and later tests ask for them.
    Behaviour::InitializeClass();
    // The behaviours still think they are members; they leave without touching freed heads.
    DestroyWithDeactivation(*m_Object);
    // Keeps TearDown from destroying the holder a second time.
    m_Object = nullptr;
}
} // namespace
