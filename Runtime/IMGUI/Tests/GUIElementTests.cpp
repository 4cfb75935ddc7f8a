// The element set, the GUI layer's draw list and hit test, the element hit test's edges and the
// texture element's rectangle, with values worked out from the placement rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIElementSet.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"

namespace
{
using namespace GUIElementTesting;
using Names = std::vector<std::string>;

// The scene member is constructed before SetUp runs, and by default it creates the render manager,
// so SetUp can already set the window on it. The pixel numbers in the tests below follow from this
// 320 x 480 window.
class GUILayerTest : public ::testing::Test
{
protected:
    void SetUp() override { GetRenderManager().SetWindowRect(Rectf(0, 0, 320, 480)); }
    GUIScene scene;
};
} // namespace

// Enabling and disabling only queue a request. RenderGUILayer applies the queue before it draws,
// while HitTest reads the applied set and so lags behind until a draw. Two elements with opposite
// request orders show that the later request decides.
TEST_F(GUILayerTest, EnablingReachesTheSetOnlyAtTheNextDrawAndTheLastRequestWins)
{
    GUILayer* layer = nullptr;
    scene.MakeCameraWithLayer("camera", ~0u, &layer);
    RecordingGUIElement& flicker = scene.MakeRecorder("flicker", Rectf(0, 0, 10, 10));
    RecordingGUIElement& back = scene.MakeRecorder("back", Rectf(0, 0, 10, 10));
    // The flag is already true although no camera has drawn, so it follows the request and not
    // membership in the set.
    ASSERT_TRUE(flicker.IsAddedToManager());
    // Enabled and disabled again before any camera drew: the remove follows the add.
    flicker.SetEnabled(false);
    // Disabled and enabled again: the add follows the remove.
    back.SetEnabled(false);
    back.SetEnabled(true);
    const GUIElementSet& set = *GUIElementSet::Get();
    EXPECT_TRUE(set.GetElements().count(back.GetInstanceID()) == 0) << "nothing is taken before a draw";
    EXPECT_EQ(nullptr, layer->HitTest(Vector2f(5, 5))) << "the hit test sees the old set";
    layer->RenderGUILayer();
    EXPECT_EQ(Names{"back"}, Draws());
    EXPECT_TRUE(set.GetPendingChanges().empty());
    EXPECT_EQ(1u, set.GetElements().count(back.GetInstanceID()));
    EXPECT_EQ(0u, set.GetElements().count(flicker.GetInstanceID()));
    EXPECT_EQ(&back, layer->HitTest(Vector2f(5, 5)));

    // A disabled element stays hit until the next draw takes its removal.
    back.SetEnabled(false);
    EXPECT_EQ(&back, layer->HitTest(Vector2f(5, 5)));
    // Without this the "back" entry of the first draw would still be there and the check for an
    // empty log would fail.
    Draws().clear();
    layer->RenderGUILayer();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(nullptr, layer->HitTest(Vector2f(5, 5)));
}

// Both layers draw from one shared set, and each filters it by the mask of the camera on its own
// object. The elements are made in the z order 3, -1, 1, 2, so a draw in creation order would not
// pass.
TEST_F(GUILayerTest, ElementsDrawBackToFrontByLocalZForTheCamerasOwnMaskAndRect)
{
    GUILayer* all = nullptr;
    GUILayer* layerFive = nullptr;
    Camera& first = scene.MakeCameraWithLayer("all", ~0u, &all);
    Camera& second = scene.MakeCameraWithLayer("five", 1u << 5, &layerFive);
    // In pixels this is x 0.5 x 320 = 160, width 160 and height 0.25 x 480 = 120.
    second.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.25f));
    scene.MakeRecorder("z3", Rectf(0, 0, 1, 1), 3.0f);
    scene.MakeRecorder("z-1 layer 5", Rectf(0, 0, 1, 1), -1.0f, 5);
    scene.MakeRecorder("z1", Rectf(0, 0, 1, 1), 1.0f);
    scene.MakeRecorder("z2 layer 5", Rectf(0, 0, 1, 1), 2.0f, 5);
    all->RenderGUILayer();
    EXPECT_EQ((Names{"z-1 layer 5", "z1", "z2 layer 5", "z3"}), Draws());
    for (const Rectf& rect : DrawRects())
        EXPECT_EQ(Rectf(0, 0, 320, 480), rect);
    // Both logs are emptied so that entry 0 of the rectangles comes from the second camera's draw.
    Draws().clear();
    DrawRects().clear();
    layerFive->RenderGUILayer();
    EXPECT_EQ((Names{"z-1 layer 5", "z2 layer 5"}), Draws()) << "the second camera sees layer 5 only";
    // An assert and not an expect, because the next check indexes the list.
    ASSERT_EQ(2u, DrawRects().size());
    EXPECT_EQ(Rectf(160, 0, 160, 120), DrawRects()[0]) << "its own pixel viewport";
    (void)first;
}

TEST(GUIElementHitTest, LeftAndBottomEdgesHitRightAndTopEdgesDoNot)
{
    GUIScene scene;
    RecordingGUIElement& element = scene.MakeRecorder("element", Rectf(10, 20, 30, 40));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float x, y;
        bool hit;
        const char* what;
    };
    // The element covers x from 10 up to but not including 40, and y from 20 up to but not
    // including 60. Each NaN case pairs one bad coordinate with a good one. Comparisons with NaN
    // are false, so a check that asks whether the point is inside misses, while one that asks
    // whether it is outside would let it through.
    const Case cases[] = {
        {10, 20, true, "lower-left corner"},   {10, 59.99f, true, "left edge near the top"},
        {39.99f, 20, true, "bottom edge near the right"}, {40, 30, false, "right edge"},
        {20, 60, false, "top edge"},           {9.99f, 30, false, "left of the left edge"},
        {20, 19.99f, false, "below the bottom"}, {nan, 30, false, "NaN x"},
        {20, nan, false, "NaN y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, element.HitTest(Vector2f(c.x, c.y), Rectf(0, 0, 320, 480))) << c.what;
}

TEST_F(GUILayerTest, HitTestTakesTheViewportHalfOpenAndTheTopmostElementOutsideLayerTwo)
{
    GUILayer* layer = nullptr;
    Camera& camera = scene.MakeCameraWithLayer("camera", ~0u, &layer);
    // The viewport covers x 0..160 of the 320-wide window; a point at viewport x is scaled to the
    // window: v x (320, 480).
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    RecordingGUIElement& low = scene.MakeRecorder("low", Rectf(0, 0, 320, 480), 0.0f);
    RecordingGUIElement& high = scene.MakeRecorder("high", Rectf(0, 0, 160, 240), 1.0f);
    // Lies over the whole window above both "low" and "high", so it would win the hits below if
    // layer 2 were not skipped.
    RecordingGUIElement& ignored = scene.MakeRecorder("ignored", Rectf(0, 0, 320, 480), 5.0f, 2);
    RecordingGUIElement& culled = scene.MakeRecorder("culled", Rectf(0, 0, 320, 480), 6.0f, 9);
    camera.SetCullingMask(~(1u << 9));
    // The hit tests need this draw first: until then the four elements are only queued.
    layer->RenderGUILayer();
    EXPECT_EQ((Names{"low", "high", "ignored"}), Draws()) << "layer 2 is drawn; layer 9 is culled";

    EXPECT_EQ(&high, layer->HitTest(Vector2f(0, 0))) << "viewport x 0 can hit; z 1 is over z 0";
    EXPECT_EQ(&high, layer->HitTest(Vector2f(79, 119))) << "v (0.49375, 0.248) is (158, 119) in the window";
    // Unscaled, x 81 would fall inside the high element's 0..160. Hitting the low one shows that
    // the point is scaled first: 81 / 160 x 320 = 162.
    EXPECT_EQ(&low, layer->HitTest(Vector2f(81, 121))) << "(162, 121): right of the high element";
    EXPECT_EQ(nullptr, layer->HitTest(Vector2f(160, 10))) << "viewport x exactly 1";
    EXPECT_EQ(nullptr, layer->HitTest(Vector2f(10, 480))) << "viewport y exactly 1";
    EXPECT_EQ(nullptr, layer->HitTest(Vector2f(-0.01f, 10))) << "left of the viewport";
    (void)ignored;
    (void)culled;
}

TEST_F(GUILayerTest, OfEqualZTheLowerInstanceIDWinsAndWithoutACameraNothingIsHit)
{
    GUILayer* layer = nullptr;
    scene.MakeCameraWithLayer("camera", ~0u, &layer);
    RecordingGUIElement& first = scene.MakeRecorder("first", Rectf(0, 0, 10, 10), 2.0f);
    RecordingGUIElement& second = scene.MakeRecorder("second", Rectf(0, 0, 10, 10), 2.0f);
    // Run-time IDs count down: the later element has the lower ID.
    RecordingGUIElement& lower = first.GetInstanceID() < second.GetInstanceID() ? first : second;
    layer->RenderGUILayer();
    // Choosing the expected element by comparing the IDs keeps this check independent of the
    // direction in which IDs are handed out.
    EXPECT_EQ(&lower, layer->HitTest(Vector2f(5, 5)));

    // This layer's object has no camera to give a viewport or a mask, so it misses at a point
    // where both elements were just hit.
    Corva::GameObject& lone = scene.MakeObject("no camera");
    GUILayer& orphan = scene.AddComponent<GUILayer>(lone);
    EXPECT_EQ(nullptr, orphan.HitTest(Vector2f(5, 5)));
    Draws().clear();
    orphan.RenderGUILayer();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(GUILayerTest, ATextureElementsRectangleIsItsViewportPlacementPlusTheInset)
{
    struct Case
    {
        Vector3f position;
        Vector2f scale;
        Rectf inset;
        Rectf expected;
        const char* what;
    };
    // On each axis the start is position x size - scale x size / 2 + inset start, and the length
    // is scale x size + inset length. For the third case x is 80 - 80 + 2 = 2, y is 360 - 120 - 4
    // = 236, the width is 160 + 6 = 166 and the height 240 + 8 = 248.
    const Case cases[] = {
        // Scale 0: the inset alone, placed at (0.5 x 320, 0.5 x 480).
        {{0.5f, 0.5f, 0}, {0, 0}, {-32, -32, 64, 64}, {128, 208, 64, 64}, "fixed pixel size"},
        // Scale 0.5: a quarter of the viewport around the position, then the inset grows it.
        {{0.25f, 0.75f, 0}, {0.5f, 0.5f}, {0, 0, 0, 0}, {0, 240, 160, 240}, "stretched"},
        {{0.25f, 0.75f, 0}, {0.5f, 0.5f}, {2, -4, 6, 8}, {2, 236, 166, 248}, "stretched with an inset"},
        // A negative width inset gives a negative width, not a crash.
        {{0, 0, 0}, {0, 0}, {10, 10, -20, 0}, {10, 10, -20, 0}, "negative inset"},
    };
    for (const Case& c : cases)
    {
        GUITexture& element = scene.MakeTextureElement(c.what, c.position.x, c.position.y, 0, c.scale.x, c.scale.y);
        element.SetPixelInset(c.inset);
        // The rectangle is computed from the element's own transform and inset, so no draw is
        // needed first. The fractions used are exact in binary, which lets the comparison be
        // exact.
        EXPECT_EQ(c.expected, element.GetScreenRect(Rectf(0, 0, 320, 480))) << c.what;
    }
}
