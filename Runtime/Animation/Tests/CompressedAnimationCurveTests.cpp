// Rotation curves in their compressed form: ticks, packed quaternions and 6-bit slopes, the
// consistency check of stored records and the record's serialized form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
typedef KeyframeTpl<Quaternionf> QKey;

// Takes the two slopes separately because the compressed record stores equal and unequal slopes in
// different layouts.
QKey MakeKey(float time, const Quaternionf& value, const Quaternionf& in, const Quaternionf& out)
{
    QKey key(time, value);
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

// Each key is an identity rotation with zero slopes, so only the times and the path matter to the
// tests that use this. An empty list gives a curve without keys.
QuaternionCurve MakeCurve(const std::vector<float>& times, const char* path = "Hips/Spine")
{
    QuaternionCurve curve;
    curve.path = path;
    for (float t : times)
        curve.curve.GetKeys().push_back(MakeKey(t, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)));
    // The keys were pushed straight into the list, past the curve itself, so its cache is reset by
    // hand.
    curve.curve.InvalidateCache();
    return curve;
}

std::vector<UInt32> Ints(const PackedBitVector& v)
{
    // UnpackInts writes through a bare pointer, so the buffer needs its full size first. With no
    // items the call is skipped, as data() of an empty vector may be null.
    std::vector<UInt32> out(v.m_NumItems);
    if (!out.empty())
        UnpackInts(v, out.data());
    return out;
}

// Holder for the record's transfers.
struct Holder
{
    // A reference, so that reading through the holder fills the caller's own record.
    CompressedAnimationCurve& curve;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "m_Curve");
    }
};

// Appends the bytes in the machine's own order, just as memcpy leaves them.
void PutU32(std::vector<UInt8>& bytes, UInt32 value)
{
    UInt8 b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}
// Copies the bit pattern instead of converting the number: 1.0f has to appear as 0x3F800000, not
// as 1.
void PutFloat(std::vector<UInt8>& bytes, float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, bits);
}
// Pads with zeros to a multiple of four, counted from the start of the buffer: 7 bytes become 8,
// and 8 stay 8.
void Align(std::vector<UInt8>& bytes)
{
    while (bytes.size() % 4)
        bytes.push_back(0);
}
} // namespace

// Each key stores the hundredths passed since the key before it. Times 0, 0.5 and 1.25 are ticks
// 0, 50 and 125, so the differences are 0, 50 and 75, and the largest of them sets the bit size
// for all.
TEST(CompressedAnimationCurve, KeyTimesBecomeTickDifferencesWithTheSmallestBitSize)
{
    QuaternionCurve curve = MakeCurve({0.0f, 0.5f, 1.25f});
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    EXPECT_EQ((std::vector<UInt32>{0, 50, 75}), Ints(compressed.m_Times));
    EXPECT_EQ(7, compressed.m_Times.m_BitSize);  // 75 needs seven bits
    QuaternionCurve back;
    compressed.DecompressQuaternionCurve(back);
    ASSERT_EQ(3, back.curve.GetKeyCount());
    // Compared exactly on purpose: adding the differences up again has to give the same floats,
    // not just close ones.
    EXPECT_EQ(0.0f, back.curve.GetKey(0).time);
    EXPECT_EQ(0.5f, back.curve.GetKey(1).time);
    EXPECT_EQ(1.25f, back.curve.GetKey(2).time);
    EXPECT_EQ("Hips/Spine", back.path);
}

// 0.53f x 100 is 52.999996 in floats: truncated, such keys came back a hundredth early.
TEST(CompressedAnimationCurve, TicksAreRoundedSoKeysKeepTheirHundredth)
{
    QuaternionCurve curve = MakeCurve({0.0f, 0.53f, 0.59f, 1.05f});
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    // The rounded ticks are 0, 53, 59 and 105, which leaves the differences 0, 53, 6 and 46.
    EXPECT_EQ((std::vector<UInt32>{0, 53, 6, 46}), Ints(compressed.m_Times));
    QuaternionCurve back;
    compressed.DecompressQuaternionCurve(back);
    EXPECT_EQ(0.53f, back.curve.GetKey(1).time);
    EXPECT_EQ(0.59f, back.curve.GetKey(2).time);
    EXPECT_EQ(1.05f, back.curve.GetKey(3).time);
}

TEST(CompressedAnimationCurve, IdentityStoresIndexThreeAndMiddleValues)
{
    QuaternionCurve curve = MakeCurve({0.0f});
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    // One quaternion fills one 32-bit word: 2 bits for the index of the component left out, 1 sign
    // bit, 9 bits for the next component and 10 for each of the other two.
    ASSERT_EQ(4u, compressed.m_Values.m_Data.size());
    UInt32 word;
    std::memcpy(&word, compressed.m_Values.m_Data.data(), 4);
    EXPECT_EQ(3u, word & 7);              // index 3, sign bit clear
    // Zero is the middle of the range -1 to 1: half of 511 is 255.5 and is stored as 255, half of
    // 1023 is 511.5 and is stored as 511. Zero therefore comes back slightly negative, which is
    // why the checks below allow a step.
    EXPECT_EQ(255u, (word >> 3) & 511);   // x: the component after w, 9 bits
    EXPECT_EQ(511u, (word >> 12) & 1023); // y, 10 bits
    EXPECT_EQ(511u, (word >> 22) & 1023); // z, 10 bits
    QuaternionCurve back;
    compressed.DecompressQuaternionCurve(back);
    const Quaternionf q = back.curve.GetKey(0).value;
    EXPECT_NEAR(0.0f, q.x, 2.0f / 511);
    EXPECT_NEAR(0.0f, q.y, 2.0f / 1023);
    EXPECT_NEAR(0.0f, q.z, 2.0f / 1023);
    // w is not stored but rebuilt from the unit length. The others come back as about -0.00196 and
    // twice -0.00098, which leaves w about 0.000003 short of 1.
    EXPECT_NEAR(1.0f, q.w, 1e-5f);
}

// A negative start has no place in the record: the first difference is 0 and the whole curve moves
// to begin at zero, so -0.5 to 0.5 returns as 0 to 1. A positive start is kept as the first
// difference, which the seeded test below relies on.
TEST(CompressedAnimationCurve, NegativeStartCountsTicksFromItAndComesBackAtZero)
{
    QuaternionCurve curve = MakeCurve({-0.5f, 0.0f, 0.5f});
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    EXPECT_EQ((std::vector<UInt32>{0, 50, 50}), Ints(compressed.m_Times));
    QuaternionCurve back;
    compressed.DecompressQuaternionCurve(back);
    EXPECT_EQ(0.0f, back.curve.GetKey(0).time);
    EXPECT_EQ(1.0f, back.curve.GetKey(2).time);
}

TEST(CompressedAnimationCurve, EqualSlopesStoreFourFloatsPerKeyOtherwiseEight)
{
    QuaternionCurve curve;
    const Quaternionf slopes[3] = {Quaternionf(0.5f, -0.25f, 0, 1), Quaternionf(-1, 0.75f, 0.25f, 0),
                                   Quaternionf(0, 0, -0.5f, 0.5f)};
    for (int k = 0; k < 3; ++k)
        curve.curve.GetKeys().push_back(MakeKey(k * 0.5f, Quaternionf(0, 0, 0, 1), slopes[k], slopes[k]));
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    // Three keys of four components, because the in and out slopes agree in each key.
    EXPECT_EQ(12u, compressed.m_Slopes.m_NumItems);
    EXPECT_EQ(6, compressed.m_Slopes.m_BitSize);
    // The slopes of all three keys share one range, here -1 to 1, so a step is 2 / 63 or about
    // 0.032.
    const float step = (1.0f - -1.0f) / 63;  // range over 6 bits
    QuaternionCurve back;
    compressed.DecompressQuaternionCurve(back);
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(slopes[k][c], back.curve.GetKey(k).inSlope[c], step) << k << c;
            // Exact equality holds because both slopes are restored from the same stored value.
            EXPECT_EQ(back.curve.GetKey(k).inSlope[c], back.curve.GetKey(k).outSlope[c]);
        }

    // One differing key is enough to switch the whole curve to eight floats per key, 3 x 8 = 24.
    // The new slope lies inside the old range, so step stays valid. Compressing into the used
    // record also shows that old items are replaced, not added to.
    curve.curve.GetKeys()[1].outSlope = Quaternionf(0.5f, 0.5f, 0.5f, 0.5f);
    compressed.CompressQuaternionCurve(curve);
    EXPECT_EQ(24u, compressed.m_Slopes.m_NumItems);
    compressed.DecompressQuaternionCurve(back);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(0.5f, back.curve.GetKey(1).outSlope[c], step);
        EXPECT_NEAR(slopes[1][c], back.curve.GetKey(1).inSlope[c], step);
        EXPECT_NEAR(slopes[2][c], back.curve.GetKey(2).outSlope[c], step);
    }
}

TEST(CompressedAnimationCurve, EmptyCurveKeepsWrapModesAndPath)
{
    QuaternionCurve curve = MakeCurve({}, "Root");
    // The two modes differ, so swapping them on the way would show.
    curve.curve.SetStoredPreInfinity(0);
    curve.curve.SetStoredPostInfinity(1);
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    EXPECT_EQ(0u, compressed.m_Times.m_NumItems);
    EXPECT_EQ(0u, compressed.m_Values.m_NumItems);
    EXPECT_EQ(0u, compressed.m_Slopes.m_NumItems);
    EXPECT_EQ("", compressed.CheckConsistency());
    // The target starts with two keys and another path, so that anything decompression fails to
    // replace is noticed.
    QuaternionCurve back = MakeCurve({1.0f, 2.0f}, "Other");
    compressed.DecompressQuaternionCurve(back);
    EXPECT_EQ(0, back.curve.GetKeyCount());
    EXPECT_EQ(0, back.curve.GetStoredPreInfinity());
    EXPECT_EQ(1, back.curve.GetStoredPostInfinity());
    EXPECT_EQ("Root", back.path);
}

// Seeded random rotation curves: each stored component comes back within one step of its bits
// (9 bits for the component after the largest, 10 for the others), the rebuilt largest one within
// the sum of those steps (it is the square root of what they leave, and never smaller than them),
// slopes within one 6-bit step of their range and times within half a hundredth.
TEST(CompressedAnimationCurve, SeededCurvesRoundTripWithinTheirQuantisation)
{
    // The fixed seed repeats the same curves on each run, so a failing trial number can be looked
    // up again.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> gap(0.001f, 0.4f);
    for (int trial = 0; trial < 40; ++trial)
    {
        QuaternionCurve curve;
        curve.path = "Bone" + std::to_string(trial);
        const int keys = 1 + trial % 9;
        // Every third trial starts at zero, the others at a positive time, which has to survive in
        // the first tick difference.
        float t = trial % 3 == 0 ? 0.0f : gap(random);
        float lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < keys; ++k)
        {
            Quaternionf q(unit(random), unit(random), unit(random), unit(random));
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // The component left out is recomputed from a length of one, so the input has to be
            // normalised or that component would come back wrong.
            q = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
            Quaternionf in(unit(random) * 3, unit(random) * 3, unit(random) * 3, unit(random) * 3);
            // Odd trials get out slopes of their own and even trials reuse the in slopes, so both
            // slope layouts are covered.
            Quaternionf out = trial % 2 ? Quaternionf(unit(random), unit(random), unit(random), unit(random)) : in;
            curve.curve.GetKeys().push_back(MakeKey(t, q, in, out));
            for (int c = 0; c < 4; ++c)
            {
                // Follows the lowest and highest slope over all keys and components, since the
                // record keeps one range for the whole curve.
                lo = std::min({lo, in[c], trial % 2 ? out[c] : in[c]});
                hi = std::max({hi, in[c], trial % 2 ? out[c] : in[c]});
            }
            t += gap(random);
        }
        CompressedAnimationCurve compressed;
        compressed.CompressQuaternionCurve(curve);
        ASSERT_EQ("", compressed.CheckConsistency());
        QuaternionCurve back;
        compressed.DecompressQuaternionCurve(back);
        ASSERT_EQ(keys, back.curve.GetKeyCount());
        const float slopeStep = (hi - lo) / 63;
        for (int k = 0; k < keys; ++k)
        {
            const QKey& a = curve.curve.GetKey(k);
            const QKey& b = back.curve.GetKey(k);
            // Rounding to a hundredth moves a key by at most 0.005; the small extra covers float
            // error.
            EXPECT_NEAR(a.time, b.time, 0.005f + 1e-6f) << trial << " key " << k;
            int largest = 0;
            // Finds the component the record leaves out, the one with the largest magnitude.
            for (int c = 1; c < 4; ++c)
                if (std::fabs(a.value[c]) > std::fabs(a.value[largest]))
                    largest = c;
            float stored = 0;
            for (int c = 0; c < 4; ++c)
            {
                if (c == largest)
                    continue;
                // The order wraps around: when w (3) is the largest, (3 + 1) % 4 = 0 gives x the 9
                // bits.
                const int bits = c == (largest + 1) % 4 ? 9 : 10;
                const float step = 2.0f / float((1 << bits) - 1);
                stored += step;
                EXPECT_NEAR(a.value[c], b.value[c], step) << trial << " key " << k << " component " << c;
            }
            // Compares signed values, so the stored sign bit matters: the negated quaternion is
            // the same rotation but would fail here.
            EXPECT_NEAR(a.value[largest], b.value[largest], stored) << trial << " key " << k;
            for (int c = 0; c < 4; ++c)
            {
                // The factor leaves room for float rounding on top of one full step.
                EXPECT_NEAR(a.inSlope[c], b.inSlope[c], slopeStep * 1.0001f) << trial;
                EXPECT_NEAR(a.outSlope[c], b.outSlope[c], slopeStep * 1.0001f) << trial;
            }
        }
    }
}

TEST(CompressedAnimationCurve, ConsistencyNamesWhatIsWrong)
{
    QuaternionCurve curve = MakeCurve({0.0f, 0.5f});
    CompressedAnimationCurve good;
    good.CompressQuaternionCurve(curve);
    ASSERT_EQ("", good.CheckConsistency());

    struct Case
    {
        const char* expect;
        void (*spoil)(CompressedAnimationCurve&);
    };
    // The last two cases enlarge the data together with the count, so the byte check passes and
    // the comparison with the key count is reached. Twelve slope items fit neither layout for two
    // keys, which takes 8 or 16.
    const Case cases[] = {
        {"m_Times has a bit size of 33", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 33; }},
        {"m_Times holds 0 bytes", [](CompressedAnimationCurve& c) { c.m_Times.m_Data.clear(); }},
        {"m_Values holds 4 bytes for 2 items", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize_initialized(4, 0); }},
        {"m_Slopes has a bit size of 40", [](CompressedAnimationCurve& c) { c.m_Slopes.m_BitSize = 40; }},
        {"3 quaternions for 2 key times",
         [](CompressedAnimationCurve& c) { c.m_Values.m_NumItems = 3; c.m_Values.m_Data.resize_initialized(12, 0); }},
        {"12 slope items for 2 keys",
         [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 12; c.m_Slopes.m_Data.resize_initialized(12, 0); }},
    };
    for (const Case& test : cases)
    {
        // Each case spoils a fresh copy, so the faults don't add up and the message belongs to one
        // change.
        CompressedAnimationCurve spoilt = good;
        test.spoil(spoilt);
        // Looks for a part of the message only, so its other words are free to change.
        EXPECT_NE(std::string::npos, spoilt.CheckConsistency().find(test.expect)) << spoilt.CheckConsistency();
    }
}

TEST(CompressedAnimationCurve, SerializedFormFieldByField)
{
    QuaternionCurve curve = MakeCurve({0.0f, 0.5f}, "Arm");
    // Opposite values for the two modes, so that their order at the end of the stream is checked.
    curve.curve.SetStoredPreInfinity(1);
    curve.curve.SetStoredPostInfinity(0);
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    Holder holder{compressed};
    const std::vector<UInt8> bytes = SerializeTesting::WriteToBytes(holder);

    std::vector<UInt8> expect;
    // A string is its length, its characters and then padding: 4 + 3 + 1 bytes here.
    PutU32(expect, 3);
    expect.insert(expect.end(), {'A', 'r', 'm'});
    Align(expect);
    // Times: 2 items of 6 bits (0 and 50) in 2 bytes, the bit size after the data.
    PutU32(expect, 2);
    PutU32(expect, UInt32(compressed.m_Times.m_Data.size()));
    expect.insert(expect.end(), compressed.m_Times.m_Data.begin(), compressed.m_Times.m_Data.end());
    Align(expect);
    // The largest difference is 50, which needs six bits. This one byte is padded to four like the
    // data before it.
    expect.push_back(6);
    Align(expect);
    // Values: 2 items of 4 bytes, no bit size.
    PutU32(expect, 2);
    PutU32(expect, 8);
    // No padding is needed, since two 4-byte quaternions already end on a boundary.
    expect.insert(expect.end(), compressed.m_Values.m_Data.begin(), compressed.m_Values.m_Data.end());
    // Slopes: 8 floats, all 0: range 0, start 0.
    PutU32(expect, 8);
    PutFloat(expect, 0.0f);
    PutFloat(expect, 0.0f);
    PutU32(expect, UInt32(compressed.m_Slopes.m_Data.size()));
    expect.insert(expect.end(), compressed.m_Slopes.m_Data.begin(), compressed.m_Slopes.m_Data.end());
    Align(expect);
    expect.push_back(6);
    Align(expect);
    PutU32(expect, 1);
    PutU32(expect, 0);
    // Two items of 6 bits are 12 bits, rounded up to 2 bytes. Checked on its own, because the
    // expected stream takes this size from the record and would agree with a wrong one.
    ASSERT_EQ(2u, compressed.m_Times.m_Data.size());
    EXPECT_EQ(expect, bytes);

    // Reads into a new record, so the values checked below can only come from the bytes.
    CompressedAnimationCurve read;
    Holder readHolder{read};
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(readHolder, bytes));
    QuaternionCurve back;
    read.DecompressQuaternionCurve(back);
    EXPECT_EQ("Arm", back.path);
    ASSERT_EQ(2, back.curve.GetKeyCount());
    EXPECT_EQ(0.5f, back.curve.GetKey(1).time);
    EXPECT_EQ(1, back.curve.GetStoredPreInfinity());
}

TEST(CompressedAnimationCurve, TypeTreeNamesTheThreeForms)
{
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    CompressedAnimationCurve compressed;
    // The curve needs an open parent field; it then becomes the single child of root.
    builder.BeginField("Base", "Holder", nullptr, 0);
    builder.Transfer(compressed, "m_Curve");
    builder.EndField();
    ASSERT_EQ(1u, root.m_Children.size());
    const TypeTree& node = *root.m_Children[0];
    EXPECT_EQ("CompressedAnimationCurve", node.m_Type);
    std::vector<std::string> names;
    for (const auto& child : node.m_Children)
        names.push_back(child->m_Name + ":" + child->m_Type);
    // The order is compared along with the names and types, since it is the order in which the
    // fields are streamed.
    EXPECT_EQ((std::vector<std::string>{"m_Path:string", "m_Times:PackedBitVector", "m_Values:PackedBitVector",
                                        "m_Slopes:PackedBitVector", "m_PreInfinity:int", "m_PostInfinity:int"}),
              names);
    auto children = [](const TypeTree& n) {
        std::vector<std::string> out;
        for (const auto& child : n.m_Children)
            out.push_back(child->m_Name);
        return out;
    };
    // Children 1 to 3 are the times, values and slopes. Integers need their bit size, quaternions
    // have a fixed 32 bits and store none, and floats also need the range and start that map their
    // bits back to values.
    EXPECT_EQ((std::vector<std::string>{"m_NumItems", "m_Data", "m_BitSize"}), children(*node.m_Children[1]));
    EXPECT_EQ((std::vector<std::string>{"m_NumItems", "m_Data"}), children(*node.m_Children[2]));
    EXPECT_EQ((std::vector<std::string>{"m_NumItems", "m_Range", "m_Start", "m_Data", "m_BitSize"}),
              children(*node.m_Children[3]));
}
