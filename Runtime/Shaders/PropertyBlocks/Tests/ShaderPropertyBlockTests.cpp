/*
 * Checks how the property block lays out, overwrites, converts and finds its values. The fixture
 * starts each test in gamma space and captures the log, so a test can tell a refused write from an
 * accepted one. Most checks compare the whole float array instead of single lookups, which also
 * catches a write that lands in a neighbouring entry.
 */
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The colour space is supplied through a function, so a test can switch it midway by installing
// the other one.
int LinearSource() { return kLinearColorSpace; }
int GammaSource() { return kGammaColorSpace; }

// Repeats the text the block logs on a refused write; the two must change together.
const char kMismatch[] = "The material property is different from already stored property.";

class ShaderPropertyBlockTest : public testing::Test
{
protected:
    void SetUp() override { SetActiveColorSpaceSource(GammaSource); }
    // Removes the source again so that the chosen space does not leak into tests that run later.
    void TearDown() override { SetActiveColorSpaceSource(nullptr); }
    CoreTesting::LogCapture m_Log;
    static std::vector<float> Values(const ShaderPropertyBlock& block)
    {
        return std::vector<float>(block.GetValuesBegin(), block.GetValuesBegin() + block.GetValueCount());
    }
};

TEST_F(ShaderPropertyBlockTest, SetFloatCreatesThenOverwritesInPlace)
{
    ShaderPropertyBlock block;
    block.SetFloat(7, 2.0f);
    ASSERT_EQ(1, block.GetPropertyCount());
    EXPECT_EQ(2.0f, *block.FindFloat(7));
    block.SetFloat(7, 3.0f);
    EXPECT_EQ(1, block.GetPropertyCount());
    EXPECT_EQ((std::vector<float>{3.0f}), Values(block));

    // A new four-column entry starts behind the float, at offset 1, so component 2 lands in slot 1
    // + 2 = 3 and its siblings read as zero.
    block.SetFloatComponent(9, 0.5f, 4, 2);
    const ShaderPropertyBlock::Property& vector = block.GetPropertiesBegin()[1];
    EXPECT_EQ(1, vector.rows);
    EXPECT_EQ(4, vector.cols);
    EXPECT_EQ(1, vector.startOffset);
    EXPECT_EQ((std::vector<float>{3.0f, 0.0f, 0.0f, 0.5f, 0.0f}), Values(block));
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(ShaderPropertyBlockTest, ShapeMismatchesAndOutOfRangeComponentsAreRefused)
{
    ShaderPropertyBlock block;
    const float vector[4] = {1, 2, 3, 4};
    const float matrix[16] = {};
    block.AddVector(1, vector);
    block.AddMatrix(2, matrix);
    block.AddFloat(3, 5.0f);
    // Holds 4 + 16 + 1 = 21 values; a refused write must leave each of them as it was.
    const std::vector<float> before = Values(block);

    struct Case
    {
        int id, columns, component;
    };
    const Case refused[] = {
        {1, 1, 0},  // a float into a vector
        {2, 4, 1},  // a component of a matrix
        {3, 4, 0},  // a vector component into a float
        {1, 4, 4},  // past the vector's last component
        {1, 4, -1}, // before its first
        {3, 1, 1},  // past a float
        {8, 4, 6},  // a new entry cannot hold the component either
        {8, 0, 0},  // nor be made without columns
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.columns << " " << c.component);
        // Cleared for each case, so that the message found below comes from this call and not from
        // an earlier one.
        m_Log.Clear();
        block.SetFloatComponent(c.id, 9.0f, c.columns, c.component);
        EXPECT_TRUE(m_Log.Contains(kMismatch));
        EXPECT_EQ(before, Values(block));
        EXPECT_EQ(3, block.GetPropertyCount());
    }
    // The last valid component is still accepted, which pins the upper bound from the inside.
    block.SetFloatComponent(1, 9.0f, 4, 3);
    EXPECT_EQ(9.0f, block.FindVector(1)[3]);
}

TEST_F(ShaderPropertyBlockTest, ColoursAreStoredInTheActiveColorSpace)
{
    // The sRGB curve for 0.5: (0.5 + 0.055) / 1.055 is about 0.526, and raised to 2.4 gives about
    // 0.214.
    const float expectedLinear = std::pow(0.555f / 1.055f, 2.4f); // about 0.214
    SetActiveColorSpaceSource(LinearSource);
    ShaderPropertyBlock block;
    block.AddColor(4, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const float* stored = block.FindVector(4);
    ASSERT_NE(nullptr, stored);
    EXPECT_NEAR(0.214f, stored[0], 1e-3f);
    EXPECT_FLOAT_EQ(expectedLinear, stored[1]);
    EXPECT_FLOAT_EQ(expectedLinear, stored[2]);
    EXPECT_EQ(0.5f, stored[3]);
    ColorRGBAf back;
    ASSERT_TRUE(block.GetColor(4, back));
    // The way to linear and back goes through two float conversions, so colour channels get a
    // tolerance while alpha must match exactly.
    EXPECT_NEAR(0.5f, back.r, 1e-4f);
    EXPECT_NEAR(0.5f, back.b, 1e-4f);
    EXPECT_EQ(0.5f, back.a);

    // Alpha is never converted; colour channels are.
    block.SetColorComponent(5, 0.5f, 4, 3);
    EXPECT_EQ(0.5f, block.FindVector(5)[3]);
    // Finds the entry that the alpha write created, now with a channel that is converted.
    block.SetColorComponent(5, 0.5f, 4, 1);
    EXPECT_FLOAT_EQ(expectedLinear, block.FindVector(5)[1]);

    // In gamma space nothing is converted.
    SetActiveColorSpaceSource(GammaSource);
    ShaderPropertyBlock gamma;
    gamma.AddColor(4, ColorRGBAf(0.5f, 0.25f, 1.0f, 0.5f));
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 1.0f, 0.5f}), Values(gamma));
    // The variable still holds the colour read in linear space, so the 0.25 below proves that it
    // was overwritten.
    EXPECT_TRUE(gamma.GetColor(4, back));
    EXPECT_EQ(0.25f, back.g);
    // ID 5 was set in the other block only.
    EXPECT_FALSE(gamma.GetColor(5, back));
}

TEST_F(ShaderPropertyBlockTest, LookupsTakeTheFirstEntryOfMatchingShape)
{
    ShaderPropertyBlock block;
    block.AddFloat(6, 1.0f);
    block.AddFloat(6, 2.0f);
    // A bit pattern whose every byte differs, so a numeric conversion or a swapped byte would
    // show.
    block.AddTexture(11, 2, 0x12345678);
    EXPECT_EQ(3, block.GetPropertyCount());
    EXPECT_EQ(1.0f, *block.FindFloat(6));
    // ID 6 exists, but only as a float, and a vector lookup must not return it.
    EXPECT_EQ(nullptr, block.FindVector(6));
    EXPECT_EQ(nullptr, block.Find(12, 1, 1));
    EXPECT_EQ(nullptr, block.FindFloat(999));

    const ShaderPropertyBlock::Property& texture = block.GetPropertiesBegin()[2];
    EXPECT_EQ(2, texture.texDim);
    int32_t id = 0;
    // Reads the slot as raw bytes, the reverse of how AddTexture stored it.
    memcpy(&id, block.FindFloat(11), sizeof(id));
    EXPECT_EQ(0x12345678, id);
}

TEST_F(ShaderPropertyBlockTest, ValuesAreOneContiguousRunAndEntriesGrowByDoubling)
{
    ShaderPropertyBlock block;
    std::vector<float> expected;
    std::vector<size_t> entryCapacities;
    for (int i = 0; i < 9; ++i)
    {
        float matrix[16];
        // Makes each number tell its origin: entry 3, value 5 is 305, so misplaced or swapped
        // values fail the comparison.
        for (int k = 0; k < 16; ++k)
            matrix[k] = float(i * 100 + k);
        // Cycles through matrix, vector and float, adding 16, 4 and 1 values. The total runs 16,
        // 20, 21, 37 and ends at 63, which the value capacity must match at every step.
        if (i % 3 == 0)
        {
            block.AddMatrix(i, matrix);
            expected.insert(expected.end(), matrix, matrix + 16);
        }
        else if (i % 3 == 1)
        {
            block.AddVector(i, matrix);
            expected.insert(expected.end(), matrix, matrix + 4);
        }
        else
        {
            block.AddFloat(i, matrix[0]);
            expected.push_back(matrix[0]);
        }
        entryCapacities.push_back(block.GetPropertyCapacity());
        EXPECT_EQ(expected.size(), block.GetValueCapacity()) << "values grow to their exact size";
    }
    // Capacity after each of the nine appends: it doubles when the second, third, fifth and ninth
    // entry arrive and stays put in between.
    EXPECT_EQ((std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}), entryCapacities);
    // What the renderer hashes and copies is this one run, in insertion order.
    ASSERT_EQ(expected.size(), size_t(block.GetValueCount()));
    EXPECT_EQ(0, memcmp(expected.data(), block.GetValuesBegin(), expected.size() * sizeof(float)));
    for (int i = 0; i < block.GetPropertyCount(); ++i)
        EXPECT_EQ(i, block.GetPropertiesBegin()[i].nameIndex);
}
} // namespace
