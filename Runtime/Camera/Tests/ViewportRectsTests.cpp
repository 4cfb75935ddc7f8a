/*
 * Checks the pixel-rectangle helpers against values worked out by hand: rounding, intersection and
 * the flip against the screen height. The flip depends on state outside its arguments, namely the
 * screen height source, the render manager's window rectangle and the projection inversion flag.
 * The fixture therefore installs a device and a 768-pixel screen for each of its tests and takes
 * them down afterwards. The window rectangle is not restored, so tests that depend on it set it
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
struct RoundCase
{
    Rectf rect;
    RectInt expected;
};

TEST(ViewportRects, RoundingRoundsBothCornersNotTheSize)
{
    // Each expected rectangle worked out as x' = floor(x + 0.5), width' = (int)(x + width + 0.5) - x'.
    const RoundCase cases[] = {
        {Rectf(0, 0, 1024, 768), {0, 0, 1024, 768}},
        // 0.4 + 10.2 + 0.5 = 11.1 -> 11; 0.6 + 10.2 + 0.5 = 11.3 -> 11, minus y' = 1.
        {Rectf(0.4f, 0.6f, 10.2f, 10.2f), {0, 1, 11, 10}},
        // Rounding the size alone would give 10 and 11 here.
        {Rectf(0.5f, 0.5f, 10.4f, 10.6f), {1, 1, 10, 10}},
        // floor, not truncation, for a negative corner: floor(-1.1) = -2; (int)(1.9) = 1, 1 - (-2) = 3.
        {Rectf(-1.6f, -0.2f, 3.0f, 2.0f), {-2, 0, 3, 2}},
    };
    for (const RoundCase& c : cases)
    {
        const RectInt r = RoundRectToInt(c.rect);
        EXPECT_EQ(c.expected.x, r.x) << c.rect.x;
        EXPECT_EQ(c.expected.y, r.y) << c.rect.y;
        EXPECT_EQ(c.expected.width, r.width) << c.rect.x << " " << c.rect.width;
        EXPECT_EQ(c.expected.height, r.height) << c.rect.y << " " << c.rect.height;
    }
}

// Out-of-range and NaN values from files and scripts saturate at the int32 limits (NaN gives 0)
// and the extents never overflow when the corners sit at opposite limits.
TEST(ViewportRects, RoundingSaturatesOutOfRangeAndNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RoundCase cases[] = {
        {Rectf(nan, nan, 10, 10), {0, 0, 0, 0}},
        {Rectf(0, 0, nan, 1e20f), {0, 0, 0, INT32_MAX}},
        {Rectf(-1e20f, 0, 3e20f, 4), {INT32_MIN, 0, INT32_MAX, 4}},
        {Rectf(3e9f, -3e9f, 1, 1), {INT32_MAX, INT32_MIN, 0, 0}},
    };
    // In the third case the x corners saturate at opposite limits, and their difference of
    // 4294967295 is clamped to INT32_MAX; in the last both x corners saturate at the same limit,
    // leaving width 0.
    for (const RoundCase& c : cases)
    {
        const RectInt r = RoundRectToInt(c.rect);
        EXPECT_EQ(c.expected.x, r.x) << c.rect.x;
        EXPECT_EQ(c.expected.y, r.y) << c.rect.y;
        EXPECT_EQ(c.expected.width, r.width) << c.rect.x << " " << c.rect.width;
        EXPECT_EQ(c.expected.height, r.height) << c.rect.y << " " << c.rect.height;
    }
}

TEST(ViewportRects, IntersectionKeepsTheSharedPartAndNeverGoesNegative)
{
    Rectf a(10, 20, 100, 50);
    // Left edge max(10, 50) = 50, right edge min(110, 250) = 110; top max(20, 0) = 20, bottom
    // min(70, 40) = 40. That gives 60 x 20.
    RectIntersect(a, Rectf(50, 0, 200, 40));
    EXPECT_EQ(Rectf(50, 20, 60, 20), a);

    Rectf inside(5, 5, 10, 10);
    RectIntersect(inside, Rectf(0, 0, 100, 100));
    EXPECT_EQ(Rectf(5, 5, 10, 10), inside);

    Rectf apart(0, 0, 10, 10);
    // The right edge min(10, 25) = 10 lies left of the new x of 20, and the -10 is clamped to 0.
    // The corner still moves to (20, 30), so the size alone tells that nothing is shared.
    RectIntersect(apart, Rectf(20, 30, 5, 5));
    EXPECT_EQ(0.0f, apart.width);
    EXPECT_EQ(0.0f, apart.height);
}

class FlagDevice : public NullGfxDevice
{
public:
    void SetUnflippedBackBuffer(bool set) { m_FlipBackBuffer = set ? 1 : 0; }
};

// A plain function, because the screen height source is a bare function pointer and can hold no
// state.
int ScreenOf768() { return 768; }

class ViewportFlip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        SetScreenHeightSource(&ScreenOf768);
    }
    void TearDown() override
    {
        // The inversion flag is read without a device object, so it would carry over into later
        // tests; the device pointer is cleared before m_Device is destroyed with the fixture.
        m_Device.SetInvertProjectionMatrix(false);
        m_Device.SetActiveRenderTexture(nullptr);
        SetScreenHeightSource(nullptr);
        SetGfxDevice(nullptr);
    }
    FlagDevice m_Device;
};

TEST_F(ViewportFlip, BackBufferRectanglesFlipAgainstTheScreenHeight)
{
    // y' = max(0, 768 - 20 - 50) = 698, height' = max(698, 748) - 698 = 50.
    RectInt rect{10, 20, 100, 50};
    SetViewportFromRect(m_Device, rect);
    EXPECT_EQ((RectInt{10, 698, 100, 50}), rect);

    // Reaching above the screen: y' = max(0, -32) = 0, height' = max(-32, 68) - 0 = 68.
    RectInt high{0, 700, 100, 100};
    SetViewportFromRect(m_Device, high);
    EXPECT_EQ((RectInt{0, 0, 100, 68}), high);

    RectInt whole{0, 0, 1024, 768};
    SetViewportFromRect(m_Device, whole);
    EXPECT_EQ((RectInt{0, 0, 1024, 768}), whole);
}

TEST_F(ViewportFlip, NoFlipIntoARenderTextureOrAnUnflippedBackBuffer)
{
    // SetViewportFromRect merely compares the target with null, so a non-null address is enough
    // here.
    m_Device.SetActiveRenderTexture(reinterpret_cast<RenderTexture*>(&m_Device));
    RectInt target{10, 20, 100, 50};
    SetViewportFromRect(m_Device, target);
    EXPECT_EQ((RectInt{10, 20, 100, 50}), target);
    m_Device.SetActiveRenderTexture(nullptr);

    m_Device.SetUnflippedBackBuffer(true);
    RectInt unflipped{10, 20, 100, 50};
    SetViewportFromRect(m_Device, unflipped);
    EXPECT_EQ((RectInt{10, 20, 100, 50}), unflipped);

    // An inverted projection on such a back buffer turns it round again.
    m_Device.SetInvertProjectionMatrix(true);
    RectInt inverted{10, 20, 100, 50};
    SetViewportFromRect(m_Device, inverted);
    EXPECT_EQ((RectInt{10, 698, 100, 50}), inverted);
}

TEST_F(ViewportFlip, WithoutAScreenSourceTheWindowHeightIsTheScreen)
{
    // Undoes the source from SetUp, so the height comes from the window rectangle: y' = 480 - 0 -
    // 80 = 400.
    SetScreenHeightSource(nullptr);
    SetRenderManagerWindowRect(Rectf(0, 0, 640, 480));
    EXPECT_EQ(480, GetViewportScreenHeight());
    RectInt rect{0, 0, 100, 80};
    SetViewportFromRect(m_Device, rect);
    EXPECT_EQ((RectInt{0, 400, 100, 80}), rect);
}
} // namespace

TEST(RenderManagerWindowRect, InstalledGetterAnswersElseTheLastAnnouncedRectangle)
{
    SetRenderManagerWindowRect(Rectf(0, 0, 256, 224));
    EXPECT_EQ(Rectf(0, 0, 256, 224), GetRenderManagerWindowRect());
    SetRenderManagerWindowRectGetter([](Rectf& out) { out = Rectf(4, 8, 320, 200); });
    EXPECT_EQ(Rectf(4, 8, 320, 200), GetRenderManagerWindowRect());
    // The getter answered without replacing the announced rectangle, so removing it brings 256 x
    // 224 back.
    SetRenderManagerWindowRectGetter(nullptr);
    EXPECT_EQ(Rectf(0, 0, 256, 224), GetRenderManagerWindowRect());
}
