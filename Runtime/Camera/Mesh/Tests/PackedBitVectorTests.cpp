/*
 * Checks the packing of floats, integers and unit quaternions into items of a chosen number of
 * bits, and the validation of a mesh made of such vectors. Expected bits are worked out by hand
 * where the input is small; random quaternions are held to an error bound derived from the step
 * sizes. Unpacking takes its item size from the vector itself, so each round trip also covers the
 * stored bit size, start and range. The last test damages a valid compressed mesh and looks for
 * the message that names the field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Camera/Mesh/CompressedMesh.h"
#include "Runtime/Camera/Mesh/PackedBitVector.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace
{
// Copies the packed data into a standard vector, so that gtest can compare and print it.
std::vector<UInt8> Bytes(const PackedBitVector& v)
{
    return std::vector<UInt8>(v.m_Data.begin(), v.m_Data.end());
}

// The arguments after the source are floats per chunk, bytes between chunks, number of chunks and
// bits per item. An item is cut down to its step, not rounded: 0.5 becomes step 1 of 3 and comes
// back as 1/3.
TEST(PackedBitVector, FloatsPackLowBitsFirstAndUnpackToTheirSteps)
{
    // 0, 0.5 x 3 = 1.5 -> 1, 3 in 2-bit items: 00, 01, 11 from bit 0 on = 0b110100.
    const float values[3] = {0.0f, 0.5f, 1.0f};
    PackedBitVector v;
    PackFloats(v, values, 1, 4, 3, 2, false);
    EXPECT_EQ(3u, v.m_NumItems);
    EXPECT_EQ(2, v.m_BitSize);
    EXPECT_EQ(0.0f, v.m_Start);
    EXPECT_EQ(1.0f, v.m_Range);
    EXPECT_EQ(std::vector<UInt8>{0x34}, Bytes(v));
    float back[3];
    UnpackFloats(v, back, 1, 4);
    EXPECT_EQ(0.0f, back[0]);
    EXPECT_EQ(1.0f / 3.0f, back[1]);
    EXPECT_EQ(1.0f, back[2]);

    // A constant channel (range 0) comes back as its start exactly.
    const float constant[4] = {-3.3f, -3.3f, -3.3f, -3.3f};
    PackFloats(v, constant, 2, 8, 2, 7, true);
    // Filled with another value first, so an element that unpacking skipped would be noticed.
    float again[4] = {1, 1, 1, 1};
    UnpackFloats(v, again, 2, 8);
    for (float f : again)
        EXPECT_EQ(-3.3f, f);
}

TEST(PackedBitVector, ChunksStrideAndFirstItemSelectWhatIsRead)
{
    // Chunks of 2 floats every 12 bytes (the third float of each chunk is not packed).
    const float source[9] = {0, 1, 99, 2, 3, 99, 4, 5, 99};
    PackedBitVector v;
    // The last argument lets the range add to the bits. Only 0 to 5 count towards the range; had
    // the 99s been included, it would be 99 and the bit size larger.
    PackFloats(v, source, 2, 12, 3, 4, true);  // range 5: 4 + ceil(log2 5) = 7 bits
    EXPECT_EQ(7, v.m_BitSize);
    EXPECT_EQ(6u, v.m_NumItems);
    EXPECT_EQ(6u, v.m_Data.size());  // 42 bits
    float out[4] = {-1, -1, -1, -1};
    // Reads one item per chunk, starting at item 3. 3 / 5 x 127 = 76.2 is stored as 76 and comes
    // back as about 2.992; the second float of each output chunk must stay -1.
    UnpackFloats(v, out, 1, 8, 3, 2);  // items 3 and 4, one per chunk of 8 bytes
    const float step = 5.0f / 127.0f;
    EXPECT_NEAR(3.0f, out[0], step);
    EXPECT_EQ(-1.0f, out[1]);
    EXPECT_NEAR(4.0f, out[2], step);
    EXPECT_LE(out[0], 3.0f);  // truncation never rounds up
}

// The bit size is that of the largest value: 7 needs 3 bits, 8 needs 4. All-zero input takes 0
// bits and no data but still keeps its item count.
TEST(PackedBitVector, IntsTakeTheIntegerBitLength)
{
    struct Case
    {
        std::vector<UInt32> values;
        int bits;
    };
    const Case cases[] = {
        {{0x01000000u, 7}, 25},  // 2^24 + 1 is 2^24 as a float: a float log2 gets 24
        {{0x80000000u, 1}, 32},
        {{0xFFFFFFFFu, 0}, 32},
        {{5, 3, 7}, 3},
        {{8}, 4},
        {{0, 0}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
    {
        PackedBitVector v;
        PackInts(v, c.values.data(), UInt32(c.values.size()));
        EXPECT_EQ(c.bits, v.m_BitSize) << c.values.size();
        // Bits are packed without gaps between items and rounded up to whole bytes once: two items
        // of 25 bits take 50 bits, so 7 bytes.
        EXPECT_EQ((c.bits * c.values.size() + 7) / 8, v.m_Data.size());
        // The filler shows that zero-bit items are really written as 0 and not left out.
        std::vector<UInt32> back(c.values.size(), 0xDEAD);
        UnpackInts(v, back.data());
        EXPECT_EQ(c.values, back);
    }

    const UInt16 indices[5] = {0, 1, 2, 65535, 3};
    PackedBitVector v;
    PackInts(v, indices, 5);
    EXPECT_EQ(16, v.m_BitSize);
    UInt16 back[5];
    UnpackInts(v, back);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(indices[i], back[i]);
}

TEST(PackedBitVector, QuaternionOfMinusWPacksToItsHandWorkedBits)
{
    // Largest w (index 3) negative: 3 + 4 = 0b111. x (after w) gets 9 bits: 0.5 x 511 -> 255;
    // y, z 10 bits: 0.5 x 1023 -> 511. 111 | 011111111 | 0111111111 | 0111111111 from bit 0 on
    // is every bit set but 11, 21 and 31: 0x7FDFF7FF.
    const Quaternionf q(0, 0, 0, -1);
    PackedBitVector v;
    PackQuaternions(v, &q, 1);
    EXPECT_EQ((std::vector<UInt8>{0xFF, 0xF7, 0xDF, 0x7F}), Bytes(v));
    Quaternionf back;
    UnpackQuaternions(v, &back);
    EXPECT_NEAR(0.0f, back.x, 2.0f / 511);
    EXPECT_NEAR(0.0f, back.y, 2.0f / 1023);
    EXPECT_NEAR(0.0f, back.z, 2.0f / 1023);
    // The largest component is not stored but computed from the others. They come back as -1/511,
    // -1/1023 and -1/1023, whose squares sum to about 0.0000057, so w is off by about half of
    // that.
    EXPECT_NEAR(-1.0f, back.w, 1e-5);
}

// Compares components directly, without accepting the negated quaternion, so the sign of the
// dropped component must survive as well.
TEST(PackedBitVector, RandomUnitQuaternionsStayWithinTheirSteps)
{
    // A fixed seed keeps the sequence of the generator the same from run to run.
    std::mt19937 random(3);
    std::normal_distribution<float> normal;
    std::vector<Quaternionf> source(2000);
    for (Quaternionf& q : source)
    {
        // Four normally distributed values scaled to length 1 spread evenly over all rotations, so
        // each component gets its turn as the largest.
        float c[4] = {normal(random), normal(random), normal(random), normal(random)};
        const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
        q = Quaternionf(c[0] / length, c[1] / length, c[2] / length, c[3] / length);
    }
    PackedBitVector v;
    PackQuaternions(v, source.data(), UInt32(source.size()));
    // 3 + 9 + 10 + 10 bits make 4 bytes per quaternion.
    EXPECT_EQ(source.size() * 4, v.m_Data.size());
    std::vector<Quaternionf> back(source.size());
    UnpackQuaternions(v, back.data());
    for (size_t i = 0; i < source.size(); ++i)
    {
        const float a[4] = {source[i].x, source[i].y, source[i].z, source[i].w};
        const float b[4] = {back[i].x, back[i].y, back[i].z, back[i].w};
        int largest = 0;
        for (int k = 1; k < 4; ++k)
            largest = std::fabs(a[k]) > std::fabs(a[largest]) ? k : largest;
        // Each stored component truncates by less than one step 2 / (2^bits - 1) (plus float
        // rounding); the largest, sqrt(1 - s), moves by at most |s - s'| / |largest|.
        double sumError = 0;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The component after the largest, wrapping from w to x, is the one with 9 bits: if z
            // is largest, that is w.
            const double step = 2.0 / ((k == ((largest + 1) & 3)) ? 511.0 : 1023.0) + 1e-6;
            ASSERT_LE(std::fabs(double(a[k]) - b[k]), step) << i << " component " << k;
            // Bounds the change of the square: |a² - b²| = |a - b| x |a + b|, which is at most
            // step x (2|a| + step).
            sumError += (2.0 * std::fabs(a[k]) + step) * step;
        }
        // The division stays bounded because the largest of four components of a unit quaternion
        // is at least 0.5.
        ASSERT_LE(std::fabs(double(a[largest]) - b[largest]), sumError / std::fabs(a[largest]) + 1e-6) << i;
    }
}
// Items of 0 bits need no data, so a size check alone would accept a billion of them. Validation
// must also hold the counts against the vertices and bones, and it returns an empty string when
// nothing is wrong.
TEST(CompressedMesh, ZeroBitVectorsCannotClaimItemsForFree)
{
    struct Case
    {
        const char* name;
        void (*edit)(CompressedMesh&);
        const char* message;
    };
    const Case cases[] = {
        {"weights", [](CompressedMesh& m) { m.m_Weights.m_NumItems = 1000000000; },
         "m_Weights holds 1000000000 items of 0 bits for 1 vertices"},
        {"bind poses", [](CompressedMesh& m) { m.m_BindPoses.m_NumItems = 16; }, "m_BindPoses holds 16 items of 0 bits"},
        {"bit size 33", [](CompressedMesh& m) { m.m_Triangles.m_BitSize = 33; }, "m_Triangles.m_BitSize 33 is above 32"},
        {"uv count", [](CompressedMesh& m) {
             const float uv[3] = {0, 0.5f, 1};
             PackFloats(m.m_UV, uv, 1, 4, 3, 4, false);
         },
         "m_UV holds 3 items for 1 vertices"},
        {"weights without bones", [](CompressedMesh& m) {
             const UInt32 w = 31;
             PackInts(m.m_Weights, &w, 1);
         },
         "m_Weights or m_BoneIndices runs out at vertex 0"},
    };
    for (const Case& c : cases)
    {
        CompressedMesh mesh;
        const float position[3] = {1, 2, 3};
        // One vertex of three 8-bit components. It is valid before the edit, so the message found
        // afterwards comes from the edit.
        PackFloats(mesh.m_Vertices, position, 3, 12, 1, 8, false);
        ASSERT_EQ("", mesh.Validate());
        c.edit(mesh);
        EXPECT_NE(std::string::npos, mesh.Validate().find(c.message)) << c.name << ": " << mesh.Validate();
    }
}
}  // namespace
