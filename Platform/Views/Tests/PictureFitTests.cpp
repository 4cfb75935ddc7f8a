// Where the frame shows in a window of any size: the whole frame, scaled to fill one axis, centred
// with bars on the other; and window positions mapped back into the view's points through it. The
// expected rectangles are worked out by hand from the sizes (scale = the smaller of the two ratios,
// the other side rounded to the nearest pixel, the leftover split with the odd pixel after).
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Platform/Views/PictureFit.h"

TEST(PictureFitTest, TheWholePictureFillsOneAxisCentredWithBarsOnTheOther)
{
    struct Row
    {
        int pictureW, pictureH, windowW, windowH;
        PictureRect fit;
    } rows[] = {
        {1136, 640, 1136, 640, {0, 0, 1136, 640}},   // its own size
        {1136, 640, 2272, 1280, {0, 0, 2272, 1280}}, // its shape, twice the size
        {1136, 640, 568, 320, {0, 0, 568, 320}},     // its shape, half the size
        {1136, 640, 1400, 800, {0, 5, 1400, 789}},   // 640 * 1400 / 1136 = 788.7: bars of 5 and 6 rows
        {1136, 640, 800, 800, {0, 174, 800, 451}},   // 640 * 800 / 1136 = 450.7
        {1136, 640, 1200, 500, {156, 0, 888, 500}},  // 1136 * 500 / 640 = 887.5, rounded up
        {750, 1334, 1024, 768, {296, 0, 432, 768}},  // 750 * 768 / 1334 = 431.8
        {1136, 640, 1, 1, {0, 0, 1, 1}},             // 0.56 of a row rounds to one
        {1136, 640, 1136, 1, {567, 0, 2, 1}},        // 1.775 columns round to two
        {1136, 640, 0, 0, {0, 0, 0, 0}},             // no window (minimised): nothing
        {1136, 640, 0, 640, {0, 0, 0, 0}},
        {0, 0, 1136, 640, {0, 0, 0, 0}},             // no picture yet
        {-4, 640, 1136, 640, {0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        const PictureRect fit = FitPicture(row.pictureW, row.pictureH, row.windowW, row.windowH);
        SCOPED_TRACE(std::to_string(row.pictureW) + " x " + std::to_string(row.pictureH) + " in " +
                     std::to_string(row.windowW) + " x " + std::to_string(row.windowH));
        EXPECT_EQ(fit.x, row.fit.x);
        EXPECT_EQ(fit.y, row.fit.y);
        EXPECT_EQ(fit.width, row.fit.width);
        EXPECT_EQ(fit.height, row.fit.height);
        EXPECT_EQ(fit.Empty(), row.fit.width == 0);
    }
}

// The 568 x 320 point view over the rectangle of a 1200 x 500 window (156, 0, 888 x 500): its edges
// are the view's, a point in the bars lies outside it, and every input gives a finite point.
TEST(PictureFitTest, WindowPositionsMapThroughTheRectanglesScaleAndBars)
{
    const PictureRect fit{156, 0, 888, 500};
    struct Row
    {
        float windowX, windowY, x, y;
    } rows[] = {
        {156, 0, 0, 0},
        {1044, 500, 568, 320},
        {600, 250, 284, 160},               // (600 - 156) * 568 / 888
        {100, 250, -35.81982f, 160},        // in the left bar
        {1100, 0, 603.81982f, 0},           // in the right bar
    };
    for (const Row& row : rows)
    {
        float x = -1, y = -1;
        WindowPositionInView(fit, 568, 320, row.windowX, row.windowY, x, y);
        EXPECT_NEAR(x, row.x, 1e-3) << row.windowX;
        EXPECT_NEAR(y, row.y, 1e-3) << row.windowY;
    }
    float x = -1, y = -1;
    WindowPositionInView(PictureRect{}, 568, 320, 10, 10, x, y);
    EXPECT_EQ(x, 0.0f) << "an empty rectangle divides by nothing";
    EXPECT_EQ(y, 0.0f);
    WindowPositionInView(fit, 568, 320, std::numeric_limits<float>::quiet_NaN(), 10, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}
