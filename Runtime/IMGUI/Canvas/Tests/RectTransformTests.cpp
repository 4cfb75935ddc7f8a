// Rect transforms worked out from their formulas: x = px + pw amin.x + pos.x - size.x pivot.x,
// width = size.x + pw (amax.x - amin.x) (likewise in y), the Transform's local position at the
// pivot, the cached rect about the pivot; nested stretched and anchored rectangles; a change of
// parent that keeps world position and size; the two messages native components hear.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/IMGUI/Canvas/Tests/CanvasTestWorld.h"

using namespace CanvasTesting;
using GameObjectTesting::Events;

namespace
{
UI::RectTransform& RectOf(Corva::GameObject& gameObject)
{
    return *static_cast<UI::RectTransform*>(gameObject.GetComponentExactClass(UI::RectTransform::ClassID));
}

void ExpectRect(const Rectf& actual, const Rectf& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// The parent of the examples: rect (-100, -50, 200, 100) under a parent without a rect transform.
UI::RectTransform& Parent200x100(CanvasScene& scene, Corva::GameObject*& out)
{
    out = &scene.MakeUI("parent");
    UI::RectTransform& parent = RectOf(*out);
    parent.SetSizeDelta(Vector2f(200, 100));
    return parent;
}
} // namespace

TEST(RectTransform, DefaultsUnderAParentWithoutOneAndThePartsExamples)
{
    CanvasScene scene;
    Corva::GameObject* parentObject = nullptr;
    UI::RectTransform& parent = Parent200x100(scene, parentObject);
    Corva::GameObject& lone = scene.MakeUI("lone");
    ExpectRect(RectOf(lone).GetRect(), Rectf(-50, -50, 100, 100), "defaults");
    EXPECT_EQ(lone.GetTransform()->GetLocalPosition(), Vector3f(0, 0, 0));
    ExpectRect(parent.GetRect(), Rectf(-100, -50, 200, 100), "parent");

    Corva::GameObject& stretched = scene.MakeUI("stretched", parentObject);
    UI::RectTransform& s = RectOf(stretched);
    s.SetAnchorMin(Vector2f(0, 0));
    s.SetAnchorMax(Vector2f(1, 1));
    s.SetSizeDelta(Vector2f(0, 0));
    ExpectRect(s.GetRect(), Rectf(-100, -50, 200, 100), "stretched over the parent");
    EXPECT_EQ(stretched.GetTransform()->GetLocalPosition(), Vector3f(0, 0, 0));

    Corva::GameObject& corner = scene.MakeUI("corner", parentObject);
    UI::RectTransform& c = RectOf(corner);
    c.SetAnchorMin(Vector2f(1, 1));
    c.SetAnchorMax(Vector2f(1, 1));
    c.SetSizeDelta(Vector2f(20, 10));
    c.SetPivot(Vector2f(1, 1));
    EXPECT_EQ(corner.GetTransform()->GetLocalPosition(), Vector3f(100, 50, 0));
    ExpectRect(c.GetRect(), Rectf(-20, -10, 20, 10), "anchored to the upper right");
}

// A stretched child with margins inside an anchored, offset parent, and a grandchild anchored to
// its child's left middle: every value from the formulas.
TEST(RectTransform, NestedStretchedAndAnchoredRectanglesFollowTheirParents)
{
    CanvasScene scene;
    Corva::GameObject* rootObject = nullptr;
    Parent200x100(scene, rootObject);
    Corva::GameObject& panel = scene.MakeUI("panel", rootObject);
    UI::RectTransform& p = RectOf(panel);
    // Anchors (0.25, 0)-(0.75, 1) of (-100, -50, 200, 100): x from -50 to 50; size delta (-20, -10)
    // narrows by 10 and 5 a side; pivot (0, 0.5) and position (4, 6).
    p.SetAnchorMin(Vector2f(0.25f, 0));
    p.SetAnchorMax(Vector2f(0.75f, 1));
    p.SetSizeDelta(Vector2f(-20, -10));
    p.SetPivot(Vector2f(0, 0.5f));
    p.SetAnchoredPosition(Vector2f(4, 6));
    // x = -100 + 200 x 0.25 + 4 - (-20) x 0 = -46; y = -50 + 0 + 6 - (-10) x 0.5 = -39;
    // width = -20 + 200 x 0.5 = 80; height = -10 + 100 = 90; local position (-46, -39 + 45).
    EXPECT_EQ(panel.GetTransform()->GetLocalPosition(), Vector3f(-46, 6, 0));
    ExpectRect(p.GetRect(), Rectf(0, -45, 80, 90), "panel about its pivot");

    Corva::GameObject& label = scene.MakeUI("label", &panel);
    UI::RectTransform& l = RectOf(label);
    l.SetAnchorMin(Vector2f(0, 0.5f));
    l.SetAnchorMax(Vector2f(0, 0.5f));
    l.SetSizeDelta(Vector2f(30, 12));
    l.SetAnchoredPosition(Vector2f(10, 0));
    // Parent rect (0, -45, 80, 90): x = 0 + 0 + 10 - 15 = -5, y = -45 + 45 + 0 - 6 = -6.
    EXPECT_EQ(label.GetTransform()->GetLocalPosition(), Vector3f(10, 0, 0));
    ExpectRect(l.GetRect(), Rectf(-15, -6, 30, 12), "label");

    // The root grows: the panel and its label follow (the panel is 80 + 0.5 x 100 wider).
    RectOf(*rootObject).SetSizeDelta(Vector2f(300, 100));
    ExpectRect(p.GetRect(), Rectf(0, -45, 130, 90), "panel after the root grew");
    EXPECT_FLOAT_EQ(panel.GetTransform()->GetLocalPosition().x, -150 + 75 + 4);
    EXPECT_EQ(label.GetTransform()->GetLocalPosition(), Vector3f(10, 0, 0));
}

TEST(RectTransform, AChangeOfParentKeepsWorldPositionAndSize)
{
    CanvasScene scene;
    Corva::GameObject& left = scene.MakeUI("left");
    RectOf(left).SetSizeDelta(Vector2f(200, 100));
    Corva::GameObject& right = scene.MakeUI("right");
    RectOf(right).SetSizeDelta(Vector2f(400, 300));
    RectOf(right).SetAnchoredPosition(Vector2f(500, 20));
    Corva::GameObject& item = scene.MakeUI("item", &left);
    UI::RectTransform& rect = RectOf(item);
    rect.SetAnchorMin(Vector2f(0, 0));
    rect.SetAnchorMax(Vector2f(1, 1));
    rect.SetSizeDelta(Vector2f(-20, -20));
    rect.SetAnchoredPosition(Vector2f(5, 5));
    const Vector3f world = item.GetTransform()->GetPosition();
    const Rectf before = rect.GetRect();
    ExpectRect(before, Rectf(-90, -40, 180, 80), "inside left");
    ASSERT_TRUE(item.GetTransform()->SetParent(right.GetTransform()));
    const Vector3f after = item.GetTransform()->GetPosition();
    EXPECT_NEAR(after.x, world.x, 1e-3);
    EXPECT_NEAR(after.y, world.y, 1e-3);
    ExpectRect(rect.GetRect(), before, "same size under the larger parent");
    // Stretched over (400, 300) the size delta takes the difference: 180 - 400 and 80 - 300.
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(-220, -220));
}

TEST(RectTransform, DimensionChangesAndRemovalReachTheObjectAndItsDescendants)
{
    CanvasScene scene;
    Corva::GameObject& root = scene.MakeUI("root");
    Corva::GameObject& child = scene.MakeUI("child", &root);
    GameObjectTesting::AddRecorder(root, "root");
    GameObjectTesting::AddRecorder(child, "child");
    Events().clear();
    RectOf(root).SetSizeDelta(Vector2f(300, 40));
    EXPECT_EQ(Events(), (std::vector<std::string>{"root:dimensions", "child:dimensions"}));
    Events().clear();
    RectOf(root).SetSizeDelta(Vector2f(300, 40));
    EXPECT_TRUE(Events().empty()) << "nothing changed, nothing heard";
    Events().clear();
    RectOf(root).Deactivate(kWillDestroySingleComponentDeactivate);
    EXPECT_EQ(Events(), (std::vector<std::string>{"root:removed", "child:removed"}));
}

TEST(RectTransform, NaNAndInfiniteFieldsComputeWithoutACrash)
{
    CanvasScene scene;
    Corva::GameObject& parent = scene.MakeUI("parent");
    Corva::GameObject& child = scene.MakeUI("child", &parent);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (Vector2f value : {Vector2f(nan, 0), Vector2f(inf, -inf), Vector2f(nan, nan)})
    {
        RectOf(parent).SetAnchorMin(value);
        RectOf(parent).SetPivot(value);
        RectOf(parent).SetSizeDelta(value);
        RectOf(child).SetAnchoredPosition(value);
        (void)RectOf(child).GetRect();
    }
    SUCCEED();
}

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

// After the component's fields: the five Vector2f in table order; the canvas's six fields after
// the behaviour's, the camera reference as a file reference (file 0, path 0 for none: 8 bytes).
TEST(RectTransform, TheTransfersWriteTheFieldsInOrderAndReadThemBack)
{
    CanvasScene scene;
    Corva::GameObject& gameObject = scene.MakeUI("stored");
    UI::RectTransform& rect = RectOf(gameObject);
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect.SetAnchoredPosition(Vector2f(5, -6));
    rect.SetSizeDelta(Vector2f(70, 80));
    rect.SetPivot(Vector2f(0.25f, 0.75f));
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(rect);
    SerializeTesting::FixtureBytes fields;
    fields.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f).f32(5).f32(-6).f32(70).f32(80).f32(0.25f).f32(0.75f);
    ASSERT_GE(bytes.size(), fields.out.size());
    EXPECT_EQ(std::vector<UInt8>(bytes.end() - (long)fields.out.size(), bytes.end()), fields.out);
    Corva::GameObject& other = scene.MakeUI("read");
    UI::RectTransform& copy = RectOf(other);
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(copy, bytes, true));
    EXPECT_EQ(copy.GetPivot(), Vector2f(0.25f, 0.75f));
    EXPECT_EQ(copy.GetSizeDelta(), Vector2f(70, 80));

    UI::Canvas& canvas = scene.AddCanvas(gameObject, UI::Canvas::kScreenSpaceOverlay);
    canvas.SetAlpha(0.5f);
    canvas.SetNormals(true);
    const std::vector<UInt8> stored = SerializeTesting::WriteObjectToBytes(canvas);
    SerializeTesting::FixtureBytes tail;
    tail.f32(0.5f).u32(0).u32(0).u32(0).u8(1).u8(0).u8(1).align();
    ASSERT_GE(stored.size(), tail.out.size());
    EXPECT_EQ(std::vector<UInt8>(stored.end() - (long)tail.out.size(), stored.end()), tail.out)
        << "alpha, render mode 0, no camera, normals, no position uvs, pixel perfect";
}
