/*
 * Checks the gamma and linear conversions against known points of the sRGB curve, then the lookup
 * of the active colour space. The lookup asks a registered callback, and that registration
 * outlasts the call that made it, so the second test depends on starting with none and clears it
 * at the end.
 */
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(ColorSpaceTests, GammaAndLinearFollowTheSrgbCurveAndLeaveAlpha)
{
    struct Case
    {
        float gamma, linear;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.04045f, 0.04045f / 12.92f},                               // end of the linear toe
        {0.5f, std::pow(0.555f / 1.055f, 2.4f)},                     // about 0.214
        {1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.linear, GammaToLinearSpace(c.gamma), 1e-6f) << c.gamma;
        // The way back has a looser tolerance; above 1, for instance, its exponent is 0.41666,
        // slightly less than 1 / 2.4.
        EXPECT_NEAR(c.gamma, LinearToGammaSpace(c.linear), 2e-4f) << c.linear;
    }
    EXPECT_NEAR(0.214f, GammaToLinearSpace(0.5f), 1e-3f);
    // Over-bright values use the plain power curve both ways.
    EXPECT_FLOAT_EQ(std::pow(1.5f, 2.4f), GammaToLinearSpace(1.5f));
    EXPECT_FLOAT_EQ(std::pow(1.5f, 0.41666f), LinearToGammaSpace(1.5f));
    // Negative input clamps to 0 instead of reaching a power function.
    EXPECT_EQ(0.0f, LinearToGammaSpace(-0.5f));
    EXPECT_FLOAT_EQ(0.002f * 12.92f, LinearToGammaSpace(0.002f));

    const ColorRGBAf linear = GammaToLinearSpace(ColorRGBAf(0.5f, 0.0f, 1.0f, 0.5f));
    EXPECT_NEAR(0.214f, linear.r, 1e-3f);
    // Alpha 0.5 stays as it is, while red 0.5 became about 0.214.
    EXPECT_EQ(0.5f, linear.a);
    EXPECT_EQ(0.25f, LinearToGammaSpace(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.25f)).a);
}

int LinearSource() { return 1; }
int GammaSource() { return 0; }
int OutOfRangeSource() { return 7; }

TEST(ColorSpaceTests, ActiveColorSpaceIsUnknownUntilTheSettingsRegister)
{
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace());
    SetActiveColorSpaceSource(LinearSource);
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
    SetActiveColorSpaceSource(GammaSource);
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    // A value that names neither space falls back to gamma, not to uninitialised.
    SetActiveColorSpaceSource(OutOfRangeSource);
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    SetActiveColorSpaceSource(nullptr);
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace());
}
} // namespace
