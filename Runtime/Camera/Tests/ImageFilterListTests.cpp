// The filter lists of a camera: order by component position whatever the adding order, removal of
// one component's records, the source selection table and the once-per-run missing-support error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

using GameObjectTesting::RecordingComponent;

namespace
{
// Checks how ImageFilters files its records into a normal and an opaque list, and how it behaves
// when render textures are not supported. The fixture gives one game object three components, a, b
// and c, so the position of a component is known from its index. Records pair such a component
// with one of two empty callbacks, which are never run here and serve as two distinct addresses.
// Order turns a list into strings such as "a1", so one comparison covers both content and order.
// Two tests change the global graphics caps and copy the saved ones back at their end.
void First(Corva::Component*, RenderTexture*, RenderTexture*) {}
void Second(Corva::Component*, RenderTexture*, RenderTexture*) {}

class ImageFilterList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObjectTesting::EnsureEngineInitialized();
        gameObject = &GameObjectTesting::MakeGameObject("filters");
        // The adding order sets the component order the tests rely on: components[0] is a,
        // components[1] is b and components[2] is c.
        for (const char* tag : {"a", "b", "c"})
            components.push_back(&GameObjectTesting::AddRecorder(*gameObject, tag));
    }
    void TearDown() override { GameObjectTesting::DestroyHierarchy(*gameObject); }

    // Builds tag plus digit: "1" for First and "2" for any other callback. The downcast holds
    // because the records of these tests carry components made by AddRecorder.
    std::vector<std::string> Order(const dynamic_array<ImageFilter>& list)
    {
        std::vector<std::string> order;
        for (const ImageFilter& f : list)
            order.push_back(static_cast<RecordingComponent*>(f.component)->m_Tag +
                            (f.callback == &First ? "1" : "2"));
        return order;
    }

    Corva::GameObject* gameObject = nullptr;
    std::vector<RecordingComponent*> components;
};
} // namespace

TEST_F(ImageFilterList, FiltersRunInComponentOrderWhateverTheAddingOrder)
{
    ImageFilters filters;
    // c, a, b added in that order; a second method of a after them.
    filters.AddFilter(ImageFilter{components[2], &First, false, false});
    filters.AddFilter(ImageFilter{components[0], &First, false, false});
    filters.AddFilter(ImageFilter{components[1], &First, false, false});
    filters.AddFilter(ImageFilter{components[0], &Second, false, false});
    // The last flag sends this record to the opaque list, so b2 is missing from the normal one.
    filters.AddFilter(ImageFilter{components[1], &Second, false, true});
    EXPECT_EQ((std::vector<std::string>{"a1", "a2", "b1", "c1"}), Order(filters.GetNormalFilters()));
    EXPECT_EQ((std::vector<std::string>{"b2"}), Order(filters.GetOpaqueFilters()));

    // Component and callback both have to match: a1 goes and a2 of the same component stays.
    filters.RemoveFilter(ImageFilter{components[0], &First, false, false});
    EXPECT_EQ((std::vector<std::string>{"a2", "b1", "c1"}), Order(filters.GetNormalFilters()));
    // The record was added with its last flag true and is removed with false. It is still found in
    // the opaque list, and b1 in the normal list is left alone.
    filters.RemoveFilter(ImageFilter{components[1], &Second, false, false});
    EXPECT_TRUE(filters.GetOpaqueFilters().empty());
    EXPECT_EQ(3u, filters.GetNormalFilters().size());
}

TEST_F(ImageFilterList, WithoutRenderTextureSupportTheErrorIsLoggedOncePerRun)
{
    GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().npotRenderTextureSupport = 0;
    ImageFilters filters;
    filters.AddFilter(ImageFilter{components[0], &First, false, false});
    // Capturing starts before the first PrepareTarget, since a message given once per run would
    // not come again.
    CoreTesting::LogCapture log;
    for (int frame = 0; frame < 3; ++frame)
        filters.PrepareTarget(false, false, 1);
    ImageFilters other;
    other.PrepareTarget(true, false, 1);
    const std::vector<std::string> lines = log.Lines();
    // Four calls on two instances share this one line.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos,
              lines[0].find("can't use image filters (npot-RT are not supported or RT are disabled completely)"));
    EXPECT_EQ(nullptr, filters.GetFirstTemporary());
    EXPECT_EQ(nullptr, filters.GetSecondTemporary());
    GetGraphicsCaps() = saved;
}

TEST_F(ImageFilterList, NothingToPrepareWithoutFiltersOrAnOpaqueTarget)
{
    GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().npotRenderTextureSupport = 0;
    ImageFilters filters;
    CoreTesting::LogCapture log;
    // No filter was added and the first argument is false, unlike the call on the second instance
    // in the test above.
    filters.PrepareTarget(false, true, 1);
    EXPECT_TRUE(log.Lines().empty());
    // Without temporaries every selection is null, whichever the table picks.
    EXPECT_EQ(nullptr, filters.SelectSource(false, 1));
    GetGraphicsCaps() = saved;
}
