// The launch image's name parts for the devices the splash knows, the orientation flags and masks, and
// the rotations that turn a view between orientations (quarter turns swap its size).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/UI/LaunchImageName.h"
#include "Classes/UI/OrientationTransforms.h"

TEST(LaunchImageNameTest, PartsForEachDeviceScreenAndOrientation)
{
    const SplashOrientationFlags none;
    const SplashOrientationFlags both =
        ReadSplashOrientationFlags({"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"});
    const SplashOrientationFlags portraitOnly = ReadSplashOrientationFlags({"UIInterfaceOrientationPortrait"});
    struct Case
    {
        const char* label;
        LaunchImageScreen screen;
        SplashOrientationFlags flags;
        int orientation;
        std::array<std::string, 5> parts;
    } cases[] = {
        {"phone OS 8 375x667 @2", {0, 375, 667, 2, true}, none, 1, {"-800", "", "-667h", "@2x", ""}},
        {"same phone reporting scale 3", {0, 375, 667, 3, true}, none, 1, {"-800", "", "-667h", "@2x", ""}},
        {"phone 414x736 @3 landscape left", {0, 414, 736, 3, true}, both, 3,
         {"-800", "-Landscape", "-736h", "@3x", ""}},
        {"phone 414x736 @3 portrait", {0, 414, 736, 3, true}, both, 1, {"-800", "-Portrait", "-736h", "@3x", ""}},
        {"phone 736 wide, no key: landscape", {0, 736, 414, 3, true}, none, 1,
         {"-800", "-Landscape", "-736h", "@3x", ""}},
        {"phone OS 7 320x568 @2", {0, 320, 568, 2, true}, none, 1, {"-700", "", "-568h", "@2x", ""}},
        {"phone OS 6 320x568 @2", {0, 320, 568, 2, false}, none, 1, {"", "", "-568h", "@2x", ""}},
        {"phone 320x480 @1", {0, 320, 480, 1, false}, none, 1, {"", "", "", "", ""}},
        {"tablet OS 7 @2 portrait only", {1, 768, 1024, 2, true}, portraitOnly, 3,
         {"-700", "-Portrait", "", "@2x", "~ipad"}},
        {"idiom unknown", {-1, 768, 1024, 2, true}, portraitOnly, 1, {"-700", "-Portrait", "", "@2x", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchImageNameParts(c.screen, c.flags, c.orientation), c.parts) << c.label;
    EXPECT_EQ(LaunchImageName(cases[2].screen, both, 3), "LaunchImage-800-Landscape-736h@3x");
    EXPECT_FALSE(OrientationSpecificLaunchImages(cases[0].screen));
    EXPECT_TRUE(OrientationSpecificLaunchImages(cases[8].screen));
}

TEST(LaunchImageNameTest, OrientationFlagsMasksAndOldRotationAnswers)
{
    const SplashOrientationFlags flags = ReadSplashOrientationFlags(
        {"UIInterfaceOrientationPortraitUpsideDown", "UIInterfaceOrientationLandscapeRight", "Other"});
    EXPECT_FALSE(flags.portrait);
    EXPECT_TRUE(flags.portraitUpsideDown);
    EXPECT_TRUE(flags.landscapeRight);
    EXPECT_FALSE(flags.landscapeLeft);
    EXPECT_EQ(SplashSupportedInterfaceOrientations(flags), 4 + 8);
    EXPECT_EQ(SplashSupportedInterfaceOrientations(SplashOrientationFlags()), 0);
    const bool answers[] = {false, false, true, true, false, false};
    for (int o = 0; o <= 5; ++o)
        EXPECT_EQ(SplashShouldAutorotateTo(flags, o), answers[o]) << o;
}

TEST(OrientationTransformTest, ConversionsMasksAndRotations)
{
    const int expected[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}, {-1, 1}};
    const int masks[] = {1, 1, 2, 4, 8, 1, 1};
    for (size_t i = 0; i < 7; ++i)
    {
        int mask = 0;
        EXPECT_EQ(ConvertToCorvaScreenOrientationWithMask(expected[i][0], &mask), expected[i][1]);
        EXPECT_EQ(mask, masks[i]) << expected[i][0];
    }
    // A point on the x axis turned by each orientation's rotation (row vector times the matrix).
    struct Case
    {
        int orientation;
        float x, y;
    } turns[] = {{1, 1, 0}, {2, -1, 0}, {3, 0, 1}, {4, 0, -1}, {7, 1, 0}};
    for (const Case& c : turns)
    {
        const AffineTransform2D t = TransformForOrientation(c.orientation);
        EXPECT_NEAR(t.a, c.x, 1e-6f) << c.orientation;
        EXPECT_NEAR(t.b, c.y, 1e-6f) << c.orientation;
        EXPECT_NEAR(t.a * t.d - t.b * t.c, 1.0f, 1e-6f) << "a rotation";
    }
    // From landscape left (+pi/2) to landscape right (-pi/2) is a half turn.
    const AffineTransform2D between = TransformBetweenOrientations(3, 4);
    EXPECT_NEAR(between.a, -1.0f, 1e-6f);
    EXPECT_NEAR(between.b, 0.0f, 1e-6f);
    EXPECT_NEAR(between.d, -1.0f, 1e-6f);
}

TEST(OrientationTransformTest, AQuarterTurnSwapsTheViewsSizeAndAHalfTurnKeepsIt)
{
    OrientedViewGeometry view;
    view.width = 320;
    view.height = 480;
    OrientViewForOrientation(1, view, 3, true);
    EXPECT_NEAR(view.width, 480, 1e-3f);
    EXPECT_NEAR(view.height, 320, 1e-3f);
    EXPECT_NEAR(view.transform.b, 1.0f, 1e-6f);
    // Back upright from the turned view: the size swaps back.
    OrientViewForOrientation(1, view, 1, true);
    EXPECT_NEAR(view.width, 320, 1e-3f);
    EXPECT_NEAR(view.height, 480, 1e-3f);
    OrientViewForOrientation(1, view, 2, true);
    EXPECT_NEAR(view.width, 320, 1e-3f);
    EXPECT_NEAR(view.height, 480, 1e-3f);
    // Before OS 8 the target is the orientation's own rotation, whatever the controller's is.
    OrientedViewGeometry old;
    old.width = 320;
    old.height = 480;
    OrientViewForOrientation(3, old, 4, false);
    EXPECT_NEAR(old.transform.b, -1.0f, 1e-6f);
    EXPECT_NEAR(old.width, 480, 1e-3f);
    // From OS 8 on, a controller already in landscape left needs no turn to reach it.
    OrientedViewGeometry turned;
    turned.width = 480;
    turned.height = 320;
    OrientViewForOrientation(3, turned, 3, true);
    EXPECT_NEAR(turned.transform.a, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.width, 480, 1e-3f);
}
