// The Quaternion, Matrix4x4 and Mathf internal calls, called from C# with values worked by hand.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

std::vector<float> Math(const char* what, const std::vector<float>& arguments)
{
    MonoString* name = String(what);
    MonoArray* values = FloatArray(arguments);
    return Floats(Call("MathProbe", "Call", {name, values}));
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected, float tolerance, const char* what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], tolerance) << what << " element " << i;
}

// A rotation and its negation are the same rotation.
void ExpectSameRotation(const std::vector<float>& got, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(got.size(), 4u) << what;
    const float sign = got[0] * expected[0] + got[1] * expected[1] + got[2] * expected[2] + got[3] * expected[3] < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[(size_t)i] * sign, expected[(size_t)i], 1e-5f) << what << " element " << i;
}

TEST(MathCalls, ClosestPowerOfTwoOnUnsignedWords)
{
    struct Case
    {
        int in, out;
    };
    // Ties (3, 6, 12) go to the larger power; negatives wrap the next power to 0.
    const Case cases[] = {{0, 0},   {1, 1},     {2, 2},      {3, 4},   {5, 4},           {6, 8},
                          {7, 8},   {12, 16},   {100, 128},  {-1, 0},  {-5, 0},          {1 << 30, 1 << 30},
                          {INT_MIN, INT_MIN}, {(1 << 30) + 1, 1 << 30}, {INT_MAX, INT_MIN}};
    for (const Case& c : cases)
    {
        int value = c.in;
        EXPECT_EQ(Int(Call("MathProbe", "ClosestPowerOfTwo", {&value})), c.out) << c.in;
    }
}

TEST(MathCalls, AngleAxisHalvesTheAngleAndDividesByTheAxisLength)
{
    // 90 degrees about (0, 2, 0): half angle pi/4, sin/L * 2 = sin(pi/4).
    ExpectNear(Math("AngleAxis", {90, 0, 2, 0}), {0, 0.7071068f, 0, 0.7071068f}, 1e-6f, "90 about 2y");
    // 180 about (3, 0, 4) (length 5): (0.6, 0, 0.8) * sin(pi/2), cos(pi/2).
    ExpectNear(Math("AngleAxis", {180, 3, 0, 4}), {0.6f, 0, 0.8f, std::cos(3.1415927f * 0.5f)}, 1e-6f, "180 about 3x4z");
    for (float angle : {0.0f, 45.0f, 720.0f})
    {
        EXPECT_EQ(Math("AngleAxis", {angle, 0, 0, 0}), (std::vector<float>{0, 0, 0, 1})) << angle;
        // Below the 1e-6 length the axis counts as zero too.
        EXPECT_EQ(Math("AngleAxis", {angle, 5e-7f, 0, 0}), (std::vector<float>{0, 0, 0, 1})) << angle;
    }
}

TEST(MathCalls, InverseFlipsTheSignsWithoutNormalising)
{
    EXPECT_EQ(Math("Inverse", {1, 2, 3, 4}), (std::vector<float>{-1, -2, -3, 4}));
    const std::vector<float> zero = Math("Inverse", {0, 0, 0, 1});
    ASSERT_EQ(zero.size(), 4u);
    EXPECT_TRUE(std::signbit(zero[0]) && std::signbit(zero[1]) && std::signbit(zero[2]));
}

TEST(MathCalls, SlerpClampsItsParameterAndUnclampedDoesNot)
{
    const std::vector<float> a = {0, 0, 0, 1};
    const std::vector<float> b = {0, 0.7071068f, 0, 0.7071068f}; // 90 degrees about y
    auto slerp = [&](const char* what, float t) {
        std::vector<float> arguments = a;
        arguments.insert(arguments.end(), b.begin(), b.end());
        arguments.push_back(t);
        return Math(what, arguments);
    };
    EXPECT_EQ(slerp("Slerp", 1.5f), slerp("Slerp", 1.0f));
    EXPECT_EQ(slerp("Slerp", -0.2f), slerp("Slerp", 0.0f));
    ExpectSameRotation(slerp("Slerp", 1.5f), b, "t 1.5");
    ExpectSameRotation(slerp("Slerp", -0.2f), a, "t -0.2");
    // Half way: 45 degrees about y.
    ExpectSameRotation(slerp("Slerp", 0.5f), {0, std::sin(3.1415927f / 8), 0, std::cos(3.1415927f / 8)}, "t 0.5");
    // Unclamped goes on past the end: 135 degrees about y at t = 1.5.
    ExpectSameRotation(slerp("UnclampedSlerp", 1.5f), {0, std::sin(3 * 3.1415927f / 8), 0, std::cos(3 * 3.1415927f / 8)},
                       "unclamped 1.5");
}

TEST(MathCalls, LookRotationFallsBackToFromToAndLogsAZeroForward)
{
    const float h = 0.70710678f;
    // Along +x with up y: 90 degrees about y.
    ExpectSameRotation(Math("LookRotation", {1, 0, 0, 0, 1, 0}), {0, h, 0, h}, "forward x");
    // Forward parallel to up: the rotation that turns (0, 0, 1) onto (0, 1, 0), -90 degrees about x.
    ExpectSameRotation(Math("LookRotation", {0, 5, 0, 0, 1, 0}), {-h, 0, 0, h}, "forward parallel to up");
    MonoTesting::ClearCaptured();
    EXPECT_EQ(Math("LookRotation", {0, 0, 0, 0, 1, 0}), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(MonoTesting::CountLog("Look rotation viewing vector is zero"), 1);
    bool plainLog = false;
    for (const MonoTesting::LogEntry& entry : MonoTesting::LogEntries())
        plainLog |= entry.message == "Look rotation viewing vector is zero" && entry.modeFlags == 4;
    EXPECT_TRUE(plainLog);
}

TEST(MathCalls, EulerConversionsNormaliseAndFallBackToIdentity)
{
    EXPECT_EQ(Math("ToEulerRad", {0, 0, 0, 0}), (std::vector<float>{0, 0, 0}));
    // An unnormalised quaternion is divided by its length first: 90 degrees about y, doubled.
    ExpectNear(Math("ToEulerRad", {0, 1.4142136f, 0, 1.4142136f}), {0, 3.1415927f / 2, 0}, 1e-5f, "2 * 90 about y");
    ExpectSameRotation(Math("FromEulerRad", {0, 3.1415927f / 2, 0}), {0, 0.70710678f, 0, 0.70710678f}, "from euler");
    EXPECT_EQ(Math("FromToRotation", {1e-6f, 0, 0, 0, 1, 0}), (std::vector<float>{0, 0, 0, 1}));
    ExpectSameRotation(Math("FromToRotation", {1, 0, 0, 0, 1, 0}), {0, 0, 0.70710678f, 0.70710678f}, "x onto y");
}

TEST(MathCalls, MatrixInverseAndTranslationRotationScale)
{
    // A matrix with a zero row is singular: sixteen zeros.
    std::vector<float> singular = {1, 0, 5, 0, 2, 0, 6, 0, 3, 0, 7, 0, 4, 0, 8, 1};
    EXPECT_EQ(Math("MatrixInverse", singular), std::vector<float>(16, 0.0f));
    // Scale (2, 4, 5) then translate (1, 2, 3): inverse scales by the reciprocals and moves back.
    std::vector<float> m = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 1, 2, 3, 1};
    ExpectNear(Math("MatrixInverse", m), {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.2f, 0, -0.5f, -0.5f, -0.6f, 1}, 1e-6f,
               "scale and translate");
    // 90 degrees about z, scale (2, 3, 4), position (1, 2, 3): columns R x * 2, R y * 3, z * 4, then the position.
    const float h = 0.70710678f;
    ExpectNear(Math("TRS", {1, 2, 3, 0, 0, h, h, 2, 3, 4}), {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}, 1e-5f, "TRS");
}
} // namespace
