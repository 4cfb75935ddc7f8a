// A deactivated child is left out of its parent's change walks; what the walks would have done
// to it is there all the same when it is read, and its listeners hear of it when it wakes.
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
using namespace GameObjectTesting;
using Corva::GameObject;

class TransformDormancyTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { EnsureEngineInitialized(); }
    void TearDown() override
    {
        for (GameObject* root : m_Roots)
            DestroyHierarchy(*root);
    }
    // A parent with the given number of listening children, each at y = -index, every one
    // but the first and the last hidden, the caches computed and "has changed" cleared.
    Transform& List(int count, std::vector<Transform*>& children)
    {
        GameObject& holder = MakeGameObject("list");
        m_Roots.push_back(&holder);
        Transform& parent = TransformOf(holder);
        for (int i = 0; i < count; ++i)
        {
            GameObject& item = MakeGameObject(("item" + std::to_string(i)).c_str());
            Transform& t = TransformOf(item);
            t.SetParent(&parent);
            t.SetLocalPosition(Vector3f(0.0f, -(float)i, 0.0f));
            AddRecorder(item, ("i" + std::to_string(i)).c_str());
            t.SetSupportedMessageMask(kSupportsTransformChanged);
            children.push_back(&t);
        }
        for (int i = 1; i + 1 < count; ++i)
            children[(size_t)i]->GetGameObject()->SetActive(false);
        for (Transform* t : children)
        {
            t->GetLocalToWorldMatrix();
            t->SetHasChanged(false);
        }
        Events().clear();
        return parent;
    }
    std::vector<GameObject*> m_Roots;
};

Quaternionf QuarterTurnAboutZ()
{
    return Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f);
}

void ExpectNear(const Vector3f& a, const Vector3f& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Below 64 children each child is looked at in the walk; from 64 on the walk reads a bit per child.
INSTANTIATE_TEST_SUITE_P(FewAndMany, TransformDormancyTest, ::testing::Values(5, 100));

TEST_P(TransformDormancyTest, HiddenChildrenAreLeftOutOfMovesAndHearOfThemWhenShown)
{
    const int count = GetParam();
    std::vector<Transform*> items;
    Transform& list = List(count, items);
    const std::string last = "i" + std::to_string(count - 1);

    list.SetLocalPosition(Vector3f(0.0f, 10.0f, 0.0f));
    list.SetLocalPosition(Vector3f(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(Events(), (std::vector<std::string>{"i0:transform:1", last + ":transform:1", "i0:transform:1",
                                                  last + ":transform:1"}))
        << "the shown children hear each move in list order, the hidden ones nothing yet";

    Transform& hidden = *items[2];
    EXPECT_TRUE(hidden.GetHasChanged()) << "a hidden child has changed with its parent";
    EXPECT_FALSE(items[3]->IsCacheValid());
    ExpectNear(hidden.GetPosition(), Vector3f(0.0f, 18.0f, 0.0f));
    list.SetLocalRotation(QuarterTurnAboutZ());
    // (0, -2) turned a quarter about z is (2, 0), then moved up by 20.
    ExpectNear(hidden.GetPosition(), Vector3f(2.0f, 20.0f, 0.0f));
    ExpectNear(hidden.GetLocalToWorldMatrix().GetPosition(), Vector3f(2.0f, 20.0f, 0.0f));
    EXPECT_FALSE(hidden.IsCacheValid()) << "a dormant transform keeps no cache a later move would leave stale";

    Events().clear();
    hidden.GetGameObject()->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"i2:transform:3", "i2:transform:11", "i2:afterload:8"}))
        << "shown, it hears once of the moves and the turn it missed, before its activation";
    Events().clear();
    list.SetLocalPosition(Vector3f(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(Events(), (std::vector<std::string>{"i0:transform:1", "i2:transform:1", last + ":transform:1"}))
        << "shown, it is walked again in its place";
    ExpectNear(hidden.GetLocalToWorldMatrix().GetPosition(), Vector3f(2.0f, 30.0f, 0.0f));
    EXPECT_TRUE(hidden.IsCacheValid());
}

TEST_P(TransformDormancyTest, ClearingHasChangedOfOneHiddenChildLeavesTheOthersChanged)
{
    std::vector<Transform*> items;
    Transform& list = List(GetParam(), items);
    list.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    items[1]->SetHasChanged(false);
    EXPECT_FALSE(items[1]->GetHasChanged());
    EXPECT_TRUE(items[2]->GetHasChanged());
    items[2]->SetHasChanged(false);
    list.SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(items[1]->GetHasChanged());
    EXPECT_TRUE(items[2]->GetHasChanged());
    items[1]->SetHasChanged(false);
    EXPECT_FALSE(items[1]->GetHasChanged()) << "cleared after the move, it stays cleared";
    EXPECT_TRUE(items[2]->GetHasChanged());
}

TEST_P(TransformDormancyTest, AHiddenSubtreeFollowsItsParentAndWakesWhenTakenOut)
{
    std::vector<Transform*> items;
    Transform& list = List(GetParam(), items);
    GameObject& leaf = MakeGameObject("leaf");
    Transform& leafTransform = TransformOf(leaf);
    leafTransform.SetParent(items[1]);
    leafTransform.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    AddRecorder(leaf, "leaf");
    leafTransform.SetSupportedMessageMask(kSupportsTransformChanged);
    // Hidden again with the leaf below it (taking the leaf in woke it).
    items[1]->GetGameObject()->SetActive(true);
    items[1]->GetGameObject()->SetActive(false);
    ExpectNear(leafTransform.GetPosition(), Vector3f(5.0f, -1.0f, 0.0f));
    Events().clear();
    list.SetLocalPosition(Vector3f(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Events().size(), 2u) << "the leaf below a hidden child is not walked";
    ExpectNear(leafTransform.GetPosition(), Vector3f(5.0f, 3.0f, 0.0f));
    EXPECT_TRUE(leafTransform.GetHasChanged());

    // Taken out of the hidden child, the leaf hears what it missed and then every move again.
    GameObject& other = MakeGameObject("other");
    m_Roots.push_back(&other);
    Events().clear();
    leafTransform.SetParent(&TransformOf(other));
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().front(), "i1:transform:1") << "the hidden child woke and heard of its move first";
    // Re-parenting keeps the world place.
    ExpectNear(leafTransform.GetPosition(), Vector3f(5.0f, 3.0f, 0.0f));
    Events().clear();
    TransformOf(other).SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Events(), (std::vector<std::string>{"leaf:transform:1"}));
    Events().clear();
    list.SetLocalPosition(Vector3f(0.0f, 6.0f, 0.0f));
    EXPECT_EQ(Events().size(), 3u) << "the child it left stays awake (though hidden) and is walked again";
}
} // namespace
