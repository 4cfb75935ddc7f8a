/*
 * Checks a gradient of up to eight keys, from setting and sorting keys through evaluation to the
 * prebuilt table. Colour and alpha keys share one array of entries but have separate times and
 * counts, so setting one kind must leave the other alone. Times are 16-bit, with 65535 standing
 * for 1.0. Several tests write the fields directly, skipping the checks in the setters, to imitate
 * loaded data.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Core/Math/Gradient.h"

namespace
{
void ExpectColor(int r, int g, int b, int a, const ColorRGBA32& c)
{
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(a, c.a);
}

TEST(Gradient, DefaultIsOpaqueWhite)
{
    Gradient g;
    EXPECT_EQ(2, g.m_NumColorKeys);
    EXPECT_EQ(2, g.m_NumAlphaKeys);
    EXPECT_EQ(65535, g.m_ColorTimes[1]);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), g.m_Keys[2]);
    // Times outside 0 to 1 are accepted and give the end values.
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 7.0f})
        ExpectColor(255, 255, 255, 255, g.Evaluate(t));
}

TEST(Gradient, RedToBlueWithFadingAlpha)
{
    const GradientColorKey colors[2] = {{ColorRGBAf(1, 0, 0), 0.0f}, {ColorRGBAf(0, 0, 1), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    Gradient g;
    g.SetKeys(colors, 2, alphas, 2);
    ExpectColor(255, 0, 0, 255, g.Evaluate(0.0f));
    // The expected bytes are those of the integer blend, not of exact rounding: at 0.75 blue is
    // 190 although 255 * 0.75 is 191.25.
    ExpectColor(191, 0, 63, 191, g.Evaluate(0.25f));
    ExpectColor(127, 0, 127, 127, g.Evaluate(0.5f));
    ExpectColor(64, 0, 190, 64, g.Evaluate(0.75f));
    ExpectColor(0, 0, 255, 0, g.Evaluate(1.0f));
    ExpectColor(255, 0, 0, 255, g.Evaluate(-1.0f));
    ExpectColor(0, 0, 255, 0, g.Evaluate(2.0f));
    // NaN evaluates like the start of the gradient.
    ExpectColor(255, 0, 0, 255, g.Evaluate(std::numeric_limits<float>::quiet_NaN()));
}

TEST(Gradient, KeysAreSortedStably)
{
    const GradientColorKey colors[3] = {
        {ColorRGBAf(1, 0, 0), 0.7f}, {ColorRGBAf(0, 1, 0), 0.2f}, {ColorRGBAf(0, 0, 1), 0.7f}};
    Gradient g;
    g.SetColorKeys(colors, 3);
    ASSERT_EQ(3, g.m_NumColorKeys);
    // 0.2 * 65535 + 0.5 is 13107.5, which truncates to 13107.
    EXPECT_EQ(13107, g.m_ColorTimes[0]);
    EXPECT_EQ(45875, g.m_ColorTimes[1]);
    EXPECT_EQ(45875, g.m_ColorTimes[2]);
    ExpectColor(0, 255, 0, 255, g.m_Keys[0]);  // alpha bytes untouched by colour keys
    // Red and blue share time 0.7 and must keep their input order, since the order decides which
    // of them is seen at that time.
    ExpectColor(255, 0, 0, 255, g.m_Keys[1]);
    ExpectColor(0, 0, 255, 0, g.m_Keys[2]);
    // At a time shared by two keys the earlier key (red) wins.
    ColorRGBA32 end = g.Evaluate(1.0f);
    ExpectColor(255, 0, 0, 255, end);
    // 0.45 is halfway between 0.2 and 0.7, so green and red each contribute about half.
    ColorRGBA32 mid = g.Evaluate(0.45f);
    EXPECT_EQ(127, mid.r);
    EXPECT_EQ(127, mid.g);
    EXPECT_EQ(0, mid.b);
}

TEST(Gradient, SingleAndMissingKeys)
{
    const GradientAlphaKey alpha = {0.5f, 0.3f};
    Gradient g;
    g.SetAlphaKeys(&alpha, 1);
    // A single key is widened to two with equal values at times 0 and 65535, so evaluation has a
    // pair to blend. The key's own time of 0.3 is lost.
    EXPECT_EQ(2, g.m_NumAlphaKeys);
    EXPECT_EQ(128, g.m_Keys[0].a);
    EXPECT_EQ(128, g.m_Keys[1].a);
    EXPECT_EQ(0, g.m_AlphaTimes[0]);
    EXPECT_EQ(65535, g.m_AlphaTimes[1]);
    EXPECT_EQ(128, g.Evaluate(0.9f).a);

    // No colour keys: the first entry keeps the colour it had and becomes a constant.
    const GradientColorKey green = {ColorRGBAf(0, 1, 0), 0.6f};
    g.SetColorKeys(&green, 1);
    // The pointer may be null when the count is zero or negative. Green was set first so that
    // entry 0 holds a recognisable colour to keep.
    g.SetColorKeys(nullptr, 0);
    EXPECT_EQ(2, g.m_NumColorKeys);
    ColorRGBA32 c = g.Evaluate(0.1f);
    EXPECT_EQ(0, c.r);
    EXPECT_EQ(255, c.g);
    g.SetColorKeys(nullptr, -4);
    EXPECT_EQ(2, g.m_NumColorKeys);
}

TEST(Gradient, AtMostEightKeys)
{
    GradientColorKey keys[9];
    for (int i = 0; i < 9; ++i)
        keys[i] = {ColorRGBAf(i / 8.0f, 0, 0), 1.0f - i / 8.0f};  // descending times
    keys[8].color = ColorRGBAf(0, 0, 1);
    Gradient g;
    g.SetColorKeys(keys, 9);
    ASSERT_EQ(8, g.m_NumColorKeys);
    // The ninth key (blue at time 0) was dropped before sorting.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(0, g.m_Keys[i].b);
    EXPECT_EQ(8192, g.m_ColorTimes[0]);  // 0.125 * 65535 + 0.5
    EXPECT_EQ(65535, g.m_ColorTimes[7]);
}

TEST(Gradient, CountsReadFromDataAreRepaired)
{
    Gradient g;
    g.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    g.m_NumColorKeys = 200;  // would read far past the eight entries
    g.m_NumAlphaKeys = 1;
    // A count that is too high is cut to eight. One that is too low becomes two, with entry 0
    // copied to entry 1, which is why alpha 40 appears there.
    g.RepairKeyCountsAfterRead();
    EXPECT_EQ(8, g.m_NumColorKeys);
    EXPECT_EQ(2, g.m_NumAlphaKeys);
    EXPECT_EQ(40, g.m_Keys[1].a);
    EXPECT_EQ(65535, g.m_AlphaTimes[1]);
    g.Evaluate(0.5f);  // stays inside the arrays (checked under sanitizers)

    Gradient h;
    h.m_NumColorKeys = 0;
    h.m_Keys[0] = ColorRGBA32(1, 2, 3, 255);
    h.RepairKeyCountsAfterRead();
    EXPECT_EQ(2, h.m_NumColorKeys);
    ExpectColor(1, 2, 3, 255, h.Evaluate(0.7f));
}

TEST(Gradient, OutOfOrderTimesFromDataStayInRange)
{
    // Data may hold unsorted times; evaluation must stay within the keys' colours.
    Gradient g;
    g.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    g.m_Keys[2] = ColorRGBA32(100, 100, 100, 255);
    g.m_ColorTimes[0] = 60000;
    g.m_ColorTimes[1] = 1000;
    g.m_ColorTimes[2] = 30000;
    g.m_NumColorKeys = 3;
    for (float t : {0.0f, 0.2f, 0.5f, 0.95f, 1.0f})
    {
        ColorRGBA32 c = g.Evaluate(t);
        // All keys are grey, so any blend of them must have equal red and green.
        EXPECT_EQ(c.r, c.g);
    }
}

TEST(Gradient, OptimizedTable)
{
    const GradientColorKey colors[3] = {
        {ColorRGBAf(1, 0, 0), 0.0f}, {ColorRGBAf(0, 1, 0), 0.5f}, {ColorRGBAf(0, 0, 1), 1.0f}};
    const GradientAlphaKey alphas[3] = {{1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}};
    Gradient g;
    g.SetKeys(colors, 3, alphas, 3);
    GradientOptimizedTable table;
    g.BuildOptimizedTable(table);
    // Colour and alpha keys at equal times share one entry, giving three instead of six.
    ASSERT_EQ(3u, table.count);
    EXPECT_EQ(0u, table.times[0]);
    EXPECT_EQ(32768u, table.times[1]);
    EXPECT_EQ(65535u, table.times[2]);
    // Entry i holds the reciprocal of the gap before time i, scaled by 2^24.
    EXPECT_EQ(513u, table.reciprocals[1]);  // 0x1000000 / 32768 + 1
    EXPECT_EQ(513u, table.reciprocals[2]);  // 0x1000000 / 32767 + 1
    ExpectColor(255, 0, 0, 255, table.colors[0]);
    ExpectColor(0, 255, 0, 128, table.colors[1]);
    ExpectColor(0, 0, 255, 0, table.colors[2]);

    // Different colour and alpha times merge into one sorted list.
    const GradientAlphaKey late[2] = {{1.0f, 0.25f}, {0.0f, 0.75f}};
    g.SetAlphaKeys(late, 2);
    g.BuildOptimizedTable(table);
    // Colour times 0, 32768 and 65535 join alpha times 16384 and 49151, making five entries.
    ASSERT_EQ(5u, table.count);
    const uint32_t expected[5] = {0, 16384, 32768, 49151, 65535};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], table.times[i]);
    EXPECT_EQ(0x1000000u / 16384u + 1u, table.reciprocals[1]);
}
}  // namespace
