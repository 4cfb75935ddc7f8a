// The curve's engine transfer gives the bytes of the script fields' curve writer: a key count,
// four floats a key, then the stored wrap modes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
// The curve as a field of a holder, as the classes that keep curves transfer it.
struct CurveHolder
{
    AnimationCurve& curve;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "m_Curve");
    }
};

std::vector<UInt8> WriteToBytes(AnimationCurve& curve)
{
    CurveHolder holder{curve};
    return SerializeTesting::WriteToBytes(holder);
}

bool ReadFromBytes(AnimationCurve& curve, const std::vector<UInt8>& bytes)
{
    CurveHolder holder{curve};
    return SerializeTesting::ReadFromBytes(holder, bytes);
}

void PutFloat(std::vector<UInt8>& bytes, float value)
{
    UInt8 b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}
void PutInt(std::vector<UInt8>& bytes, SInt32 value)
{
    UInt8 b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}
} // namespace

TEST(AnimationCurveTransfer, WritesCountKeysAndStoredWrapModesAndReadsThemBack)
{
    AnimationCurve curve;
    Keyframe first(0.0f, 1.0f);
    Keyframe second(2.0f, 0.25f);
    second.inSlope = -0.5f;
    second.outSlope = 3.0f;
    curve.AddKey(first);
    curve.AddKey(second);
    curve.SetPreInfinity(2);  // repeat: stored 1
    curve.SetPostInfinity(4); // ping-pong: stored 0

    std::vector<UInt8> expected;
    PutInt(expected, 2);
    for (float f : {0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 0.25f, -0.5f, 3.0f})
        PutFloat(expected, f);
    PutInt(expected, 1);
    PutInt(expected, 0);
    EXPECT_EQ(WriteToBytes(curve), expected);

    AnimationCurve read;
    ASSERT_TRUE(ReadFromBytes(read, expected));
    ASSERT_EQ(read.GetKeyCount(), 2);
    EXPECT_EQ(read.GetKey(1).outSlope, 3.0f);
    EXPECT_EQ(read.GetPreInfinity(), 2);
    EXPECT_EQ(read.GetPostInfinity(), 4);
    EXPECT_FLOAT_EQ(read.Evaluate(2.0f), 0.25f);

    // Clamp is stored as 2; a key count beyond the bytes is refused.
    AnimationCurve clamped;
    clamped.SetPreInfinity(8);
    clamped.SetPostInfinity(1);
    std::vector<UInt8> empty;
    PutInt(empty, 0);
    PutInt(empty, 2);
    PutInt(empty, 2);
    EXPECT_EQ(WriteToBytes(clamped), empty);
    std::vector<UInt8> bad;
    PutInt(bad, 1000);
    PutInt(bad, 2);
    PutInt(bad, 2);
    AnimationCurve refused;
    EXPECT_FALSE(ReadFromBytes(refused, bad));
    EXPECT_EQ(refused.GetKeyCount(), 0);
}
