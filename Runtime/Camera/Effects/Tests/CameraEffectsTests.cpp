// Halo and flare bookkeeping that needs no device: halo handles, the strip of one halo with its
// fade, the flare records and their reuse, and the image rectangles of every flare texture layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// Checks the record keeping of both managers and the two pure geometry functions by calling them
// directly and comparing the results with tables worked out by hand. NewHaloManager registers the
// class and starts the engine on its first call, then returns a new unloaded manager, which the
// calling test must destroy itself. The flare manager is a plain local that uses cameras as keys
// only, and WriteHaloVertices and GetFlareUVRect depend on their arguments alone, so these tests
// can run in any order.
HaloManager& NewHaloManager()
{
    static const bool registered = [] {
        RegisterHaloManagerClass();
        GameObjectTesting::EnsureEngineInitialized();
        return true;
    }();
    (void)registered;
    return *static_cast<HaloManager*>(Object::Produce(HaloManager::ClassID, 0, kMemManager, kCreateAndRegister));
}

// Keeps the order of the records, so comparing the result also shows that a deletion did not
// reorder the rest.
std::vector<int> Handles(const HaloManager& manager)
{
    std::vector<int> out;
    for (const Halo& halo : manager.GetHalos())
        out.push_back(halo.handle);
    return out;
}
} // namespace

// A new handle is the last record's handle plus one, or 1 when there are no records. With 1, 2, 3
// and the third deleted, the last is 2 and 3 is given out again; with the first deleted, the last
// is still 3 and the next is 4.
TEST(HaloManager, HandlesGrowFromTheLastRecord)
{
    struct Step
    {
        // A handle to delete, or 0 to add one.
        int deleteHandle;
        // Read only for steps that add; the deleting steps leave it at 0.
        int expectedAdded;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"three added, the third deleted, one more added", {{0, 1}, {0, 2}, {0, 3}, {3, 0}, {0, 3}}, {1, 2, 3}},
        {"the first deleted: the order of the rest kept, the next after the last", {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {0, 4}},
         {2, 3, 4}},
        {"all deleted: the next is 1 again", {{0, 1}, {0, 2}, {2, 0}, {1, 0}, {0, 1}}, {1}},
        {"deleting a handle nobody has changes nothing", {{0, 1}, {7, 0}, {0, 2}}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        HaloManager& manager = NewHaloManager();
        for (const Step& step : c.steps)
        {
            // Zero can stand for adding because handles start at 1.
            if (step.deleteHandle != 0)
                manager.DeleteHalo(step.deleteHandle);
            else
                EXPECT_EQ(manager.AddHalo(), step.expectedAdded) << c.what;
        }
        EXPECT_EQ(Handles(manager), c.remaining) << c.what;
        DestroySingleObject(&manager);
    }
}

TEST(HaloManager, NewRecordsHaveTheirDefaultsAndUpdatesReachTheirHandleOnly)
{
    HaloManager& manager = NewHaloManager();
    manager.AddHalo();
    manager.AddHalo();
    // A reference into the records, taken after the last AddHalo, since a further one could move
    // them.
    const Halo& fresh = manager.GetHalos()[1];
    EXPECT_EQ(fresh.position.x, 0.0f);
    EXPECT_EQ(fresh.color.r, 0);
    EXPECT_EQ(fresh.color.a, 255);
    EXPECT_EQ(fresh.size, 1.0f);
    EXPECT_EQ(fresh.layers, 1u);
    // Handle 2 is the record at index 1: handles count from 1, the records from 0.
    manager.UpdateHalo(2, Vector3f(1, 2, 3), ColorRGBA32(10, 20, 30, 40), 5.0f, 8u);
    manager.UpdateHalo(9, Vector3f(7, 7, 7), ColorRGBA32(1, 1, 1, 1), 9.0f, 1u);
    const Halo& first = manager.GetHalos()[0];
    const Halo& second = manager.GetHalos()[1];
    EXPECT_EQ(first.size, 1.0f) << "another handle's record is untouched";
    EXPECT_EQ(second.position.z, 3.0f);
    EXPECT_EQ(second.color.g, 20);
    EXPECT_EQ(second.size, 5.0f);
    EXPECT_EQ(second.layers, 8u);
    EXPECT_EQ(manager.GetHalos().size(), 2u) << "an unknown handle adds nothing";
    DestroySingleObject(&manager);
}

// At depth 10 with radius 2 the halo is five radii away, so no fade mixes into the colours checked
// here.
TEST(HaloStrip, TwentyOneVerticesFanAroundTheRaisedCentre)
{
    const Vector3f p(1.0f, -2.0f, -10.0f);
    const float s = 2.0f;
    HaloVertex strip[HaloManager::kVerticesPerHalo];
    ASSERT_TRUE(WriteHaloVertices(p, s, ColorRGBA32(200, 100, 50, 255), strip));
    // The strip of the layout: Z Z W Z SW Z S Z SE Z E Z NE Z N Z NW Z W Z Z, each rim point
    // (dx, dy) radii from the centre at uv ((dx + 1) / 2, (dy + 1) / 2).
    struct Point
    {
        const char* name;
        int dx, dy;
        bool centre;
    };
    const Point Z{"Z", 0, 0, true}, W{"W", -1, 0, false}, SW{"SW", -1, -1, false}, S{"S", 0, -1, false},
        SE{"SE", 1, -1, false}, E{"E", 1, 0, false}, NE{"NE", 1, 1, false}, N{"N", 0, 1, false}, NW{"NW", -1, 1, false};
    // Each rim point is followed by the centre, so triangles such as W Z SW have an area and those
    // between them, such as Z SW Z, have none. W comes twice to close the ring, which makes eight
    // triangles. The doubled centres at both ends let the next halo follow in the same strip
    // without a visible triangle joining the two.
    const Point layout[21] = {Z, Z, W, Z, SW, Z, S, Z, SE, Z, E, Z, NE, Z, N, Z, NW, Z, W, Z, Z};
    for (int i = 0; i < 21; ++i)
    {
        const Point& point = layout[i];
        const std::string what = std::string("vertex ") + std::to_string(i) + " " + point.name;
        // For SW this is x = 1 - 2 = -1 and y = -2 - 2 = -4, with the uv (0, 0).
        EXPECT_FLOAT_EQ(strip[i].position.x, 1.0f + 2.0f * point.dx) << what;
        EXPECT_FLOAT_EQ(strip[i].position.y, -2.0f + 2.0f * point.dy) << what;
        // The centre is pulled a third of a radius (0.333) towards the camera.
        EXPECT_FLOAT_EQ(strip[i].position.z, point.centre ? -10.0f + 0.666f : -10.0f) << what;
        EXPECT_FLOAT_EQ(strip[i].u, (point.dx + 1) * 0.5f) << what;
        EXPECT_FLOAT_EQ(strip[i].v, (point.dy + 1) * 0.5f) << what;
        EXPECT_EQ(strip[i].color.r, 200) << what << ": two radii away or more, the colour as it is";
        EXPECT_EQ(strip[i].color.a, 255) << what;
    }
}

// With d the distance in radii, f is 255 x (d - 1) rounded, and from two radii on the colour is
// left alone. Exactly one radius still counts as drawn, although each byte then becomes 255 x 1 >>
// 8 = 0. A NaN in either input must give false, and a size of zero must not spoil the result.
TEST(HaloStrip, FadesInBetweenOneAndTwoRadiiInFront)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float z, size;
        bool drawn;
        // f + 1 by which each byte is multiplied (then shifted down by 8); 256 for none.
        int factor;
    };
    const Case cases[] = {
        {"2 radii", -4.0f, 2.0f, true, 256},
        {"3 radii", -6.0f, 2.0f, true, 256},
        // f = floor(-255 x -1.5 - 255 + 0.5) = floor(128) = 128.
        {"1.5 radii", -3.0f, 2.0f, true, 129},
        // f = floor(63.75 + 0.5) = 64.
        {"1.25 radii", -2.5f, 2.0f, true, 65},
        {"exactly 1 radius: f = 0", -2.0f, 2.0f, true, 1},
        {"nearer than 1 radius", -1.9f, 2.0f, false, 0},
        {"behind the camera", 5.0f, 2.0f, false, 0},
        {"NaN size", -3.0f, nan, false, 0},
        {"NaN depth", nan, 2.0f, false, 0},
        {"zero size in front", -1.0f, 0.0f, true, 256},
    };
    // Full bytes show a factor one off (255 x 129 >> 8 = 128, 255 x 128 >> 8 = 127).
    const ColorRGBA32 colour(255, 101, 7, 255);
    for (const Case& c : cases)
    {
        HaloVertex strip[HaloManager::kVerticesPerHalo];
        const bool drawn = WriteHaloVertices(Vector3f(0, 0, c.z), c.size, colour, strip);
        ASSERT_EQ(drawn, c.drawn) << c.what;
        // When the halo is not drawn the strip was never written, so there is nothing to compare.
        if (!drawn)
            continue;
        for (const HaloVertex& v : strip)
        {
            // Alpha fades along with the colour. At 1.5 radii the bytes 255, 101 and 7 become 128,
            // 50 and 3, because the shift drops the remainder.
            EXPECT_EQ(v.color.r, (255 * c.factor) >> 8) << c.what;
            EXPECT_EQ(v.color.g, (101 * c.factor) >> 8) << c.what;
            EXPECT_EQ(v.color.b, (7 * c.factor) >> 8) << c.what;
            EXPECT_EQ(v.color.a, (255 * c.factor) >> 8) << c.what;
        }
    }
}

// Flare handles are indices from 0, and a camera's brightness values run parallel to the records.
// That is why a deleted record keeps its place: removing it would shift the values of the flares
// after it.
TEST(FlareManager, RecordsAreReusedAfterDeletionWithBrightnessZeroForEveryCamera)
{
    FlareManager manager;
    // Only the address serves as the key.
    Camera* first = reinterpret_cast<Camera*>(0x1000);
    Camera* second = reinterpret_cast<Camera*>(0x2000);
    manager.AddCamera(*first);
    EXPECT_EQ(manager.AddFlare(), 0);
    EXPECT_EQ(manager.AddFlare(), 1);
    EXPECT_EQ(manager.AddFlare(), 2);
    ASSERT_EQ(manager.GetBrightness(*first)->size(), 3u) << "a camera's values grow with every new record";
    manager.AddCamera(*second);
    ASSERT_EQ(manager.GetBrightness(*second)->size(), 3u) << "a camera added later gets one value per record";
    const FlareRecord& fresh = manager.GetRecords()[2];
    EXPECT_EQ(fresh.fadeSpeed, 3.0f);
    EXPECT_EQ(fresh.layers, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.ignoreLayers, 0xFFFFFFFFu);
    EXPECT_TRUE(fresh.used);
    EXPECT_FALSE(fresh.directional);

    manager.UpdateFlare(1, nullptr, Vector3f(1, 2, 3), true, 0.5f, ColorRGBAf(1, 0, 0, 1), 2.0f, 1u << 4, 6);
    EXPECT_EQ(manager.GetRecords()[1].ignoreLayers, 6u);
    EXPECT_TRUE(manager.GetRecords()[1].directional);
    manager.DeleteFlare(1);
    EXPECT_FALSE(manager.GetRecords()[1].used) << "deleted records stay, marked unused";
    // Pretend the cameras saw the record: its reuse starts from 0 again.
    const_cast<dynamic_array<float>&>(*manager.GetBrightness(*first))[1] = 0.75f;
    const_cast<dynamic_array<float>&>(*manager.GetBrightness(*second))[1] = 0.5f;
    // Index 1 is handed out again rather than 3, so neither the records nor the brightness arrays
    // grow.
    EXPECT_EQ(manager.AddFlare(), 1) << "the freed index comes back";
    EXPECT_TRUE(manager.GetRecords()[1].used);
    EXPECT_EQ((*manager.GetBrightness(*first))[1], 0.0f);
    EXPECT_EQ((*manager.GetBrightness(*second))[1], 0.0f);
    EXPECT_EQ(manager.GetRecords().size(), 3u);
    manager.RemoveCamera(*first);
    EXPECT_EQ(manager.GetBrightness(*first), nullptr);
    EXPECT_NE(manager.GetBrightness(*second), nullptr);
    // Handles outside the records change nothing.
    manager.UpdateFlare(-1, nullptr, Vector3f(0, 0, 0), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 1.0f, 1u, 0);
    // With three records, 3 is the first index past the end, and -1 above is the one just before
    // the start.
    manager.UpdateFlare(3, nullptr, Vector3f(0, 0, 0), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 1.0f, 1u, 0);
    manager.DeleteFlare(99);
    EXPECT_EQ(manager.GetRecords().size(), 3u);
}

// Each image is shrunk by half a texel at its edges, so that filtering does not reach into the
// neighbouring image.
TEST(FlareLayouts, ImageRectanglesOfEveryLayoutInsetByTheHalfTexel)
{
    // Half a texel of a 64 x 32 texture.
    const float hx = 0.5f / 64.0f, hy = 0.5f / 32.0f;
    struct Case
    {
        int layout, image;
        // Before the inset and the flip.
        float uMin, uMax, vMin, vMax;
        // Layout 1's first three images keep their lower edges.
        bool lowerEdgesInset;
    };
    // Layouts 3, 4 and 5 are grids of 2, 3 and 4 columns, counted row by row. Image 6 of layout 5
    // is column 6 % 4 = 2 in row 6 / 4 = 1, so u runs from 0.5 to 0.75 and v from 0.25 to 0.5.
    const float third = 1.0f / 3.0f;
    const Case cases[] = {
        {0, 0, 0.0f, 1.0f, 0.0f, 0.5f, true},
        {0, 1, 0.0f, 0.5f, 0.5f, 0.75f, true},
        {0, 2, 0.5f, 1.0f, 0.5f, 0.75f, true},
        {0, 3, 0.0f, 0.5f, 0.75f, 1.0f, true},
        {0, 4, 0.5f, 1.0f, 0.75f, 1.0f, true},
        {1, 0, 0.0f, 1.0f, 0.0f, 0.5f, false},
        {1, 1, 0.0f, 0.5f, 0.5f, 0.75f, false},
        {1, 2, 0.0f, 0.5f, 0.75f, 1.0f, false},
        {1, 3, 0.5f, 0.75f, 0.5f, 0.625f, true},
        {1, 4, 0.75f, 1.0f, 0.5f, 0.625f, true},
        {1, 5, 0.5f, 0.75f, 0.625f, 0.75f, true},
        {1, 10, 0.75f, 1.0f, 0.875f, 1.0f, true},
        {2, 0, 0.0f, 1.0f, 0.0f, 1.0f, true},
        {3, 0, 0.0f, 0.5f, 0.0f, 0.5f, true},
        {3, 1, 0.5f, 1.0f, 0.0f, 0.5f, true},
        {3, 2, 0.0f, 0.5f, 0.5f, 1.0f, true},
        {3, 3, 0.5f, 1.0f, 0.5f, 1.0f, true},
        {4, 4, third, 2 * third, third, 2 * third, true},
        {4, 5, 2 * third, 1.0f, third, 2 * third, true},
        {4, 8, 2 * third, 1.0f, 2 * third, 1.0f, true},
        {5, 6, 0.5f, 0.75f, 0.25f, 0.5f, true},
        {5, 15, 0.75f, 1.0f, 0.75f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        const FlareUVRect r = GetFlareUVRect(c.layout, c.image, hx, hy);
        const std::string what = "layout " + std::to_string(c.layout) + " image " + std::to_string(c.image);
        // For layout 1, image 3, the u range 0.5 to 0.75 becomes 0.5078125 to 0.7421875. For image
        // 0 of the same layout the lower edge stays at 0 and only the upper one moves, to
        // 0.9921875.
        EXPECT_FLOAT_EQ(r.uMin, c.uMin + (c.lowerEdgesInset ? hx : 0.0f)) << what;
        EXPECT_FLOAT_EQ(r.uMax, c.uMax - hx) << what;
        EXPECT_FLOAT_EQ(r.vMin, c.vMin + (c.lowerEdgesInset ? hy : 0.0f)) << what;
        EXPECT_FLOAT_EQ(r.vMax, c.vMax - hy) << what;
    }
}
