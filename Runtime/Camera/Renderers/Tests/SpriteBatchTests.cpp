// Sprite batches: where runs split under the 2048-index limit (seen through the batches a
// recording device is asked for), fences on the sprites, and the tint's colour conversion.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Camera/Renderers/SpriteBatch.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
// A type-4 renderer of the test's own with a sprite of the given size (or none).
class TestSprite final : public SpriteBatchRenderer
{
public:
    // Makes buffers of the right size, 20 bytes a vertex and 2 an index, filled with zeros; the
    // recording device looks only at the counts. With resolves false the sprite still has buffers
    // but GetSpriteRenderData returns null.
    TestSprite(UInt32 indexCount, UInt32 vertexCount, bool resolves = true)
        : m_Indices(indexCount, 0), m_Vertices(vertexCount * 20, 0), m_Resolves(resolves)
    {
        m_Data.vertices = m_Vertices.data();
        m_Data.vertexBytes = UInt32(m_Vertices.size());
        m_Data.indices = m_Indices.data();
        m_Data.indexBytes = UInt32(m_Indices.size() * 2);
    }
    SpriteRenderData* GetSpriteRenderData() override { return m_Resolves ? &m_Data : nullptr; }
    const ColorRGBAf& GetTint() const override { return m_Tint; }
    // Left empty because the tests go through SpriteRenderer::RenderBatch.
    void Render(int, const ShaderChannelBindings&) override {}

    // Public so that tests can read the fence fields after a batch and set the tint before one.
    SpriteRenderData m_Data;
    ColorRGBAf m_Tint = ColorRGBAf(1, 1, 1, 1);

private:
    std::vector<UInt16> m_Indices;
    std::vector<UInt8> m_Vertices;
    bool m_Resolves;
};

// What one BeginDynamicBatching call asked for, and the index count of each sprite then drawn, in
// order.
struct Batch
{
    UInt32 maxIndices, maxVertices;
    std::vector<UInt32> spriteIndices;
};

// Draws nothing and notes the calls, so the tests see how a run was split. Each Begin opens a new
// Batch, and the sprites that follow are added to it.
class RecordingSpriteDevice final : public NullGfxDevice
{
public:
    void BeginDynamicBatching(const ShaderChannelBindings&, uint32_t channelMask, uint32_t maxVertices,
                              uint32_t maxIndices, GfxPrimitiveType) override
    {
        // Batch lists indices before vertices, the reverse of this method's parameters.
        batches.push_back({maxIndices, maxVertices, {}});
        masks.push_back(channelMask);
    }
    int DynamicBatchSprite(const Matrix4x4f&, const void*, uint32_t, const uint16_t*, uint32_t indexCount,
                           uint32_t color) override
    {
        // Relies on a Begin having come first: back() on an empty list is undefined.
        batches.back().spriteIndices.push_back(indexCount);
        colors.push_back(color);
        return int(batches.back().spriteIndices.size());
    }
    void EndDynamicBatching(int) override {}
    // The first fence is 1, so a sprite's pendingFence tells which acquisition it came from.
    uint32_t AcquireFence() override { return ++fences; }

    std::vector<Batch> batches;
    std::vector<UInt32> masks;
    std::vector<uint32_t> colors;
    uint32_t fences = 0;
};

// Puts the recording device in place of the global one for the length of a test. GoogleTest builds
// a new fixture per test, so the records start empty each time.
class SpriteBatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = &GetGfxDevice();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the global device would point at a dead
        // member.
        SetGfxDevice(previous);
        // Runs after each test, so a colour space source set by one cannot leak into the next.
        SetActiveColorSpaceSource(nullptr);
    }
    // The entries point at the vector's elements, so sprites must not grow or be destroyed while
    // they are in use.
    static std::vector<BatchEntry> EntriesOf(std::vector<TestSprite>& sprites)
    {
        std::vector<BatchEntry> entries;
        for (TestSprite& sprite : sprites)
        {
            BatchEntry entry;
            entry.worldMatrix.SetIdentity();
            entry.renderer = &sprite;
            entry.subsetIndex = 0;
            entry.transformType = 0;
            entries.push_back(entry);
        }
        return entries;
    }

    RecordingSpriteDevice device;
    GfxDevice* previous = nullptr;
};

int s_ColorSpace = kGammaColorSpace;
// Reads the variable on each call, so a test can switch colour space without registering the
// source again.
int ColorSpaceSource() { return s_ColorSpace; }

// Takes the bytes in memory order, not by shifting, so the list reads red, green, blue, alpha as
// laid out in the packed value.
std::vector<int> BytesOf(uint32_t packed)
{
    UInt8 bytes[4];
    std::memcpy(bytes, &packed, 4);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}
} // namespace

TEST_F(SpriteBatchTest, RunsSplitBeforeTheyPassTwoThousandFortyEightIndices)
{
    struct Case
    {
        const char* what;
        std::vector<UInt32> sprites;  // index counts; 0 = no indices
        // The expected batches, each as the index counts of its sprites.
        std::vector<std::vector<UInt32>> batches;
    };
    // A run closes when the next sprite would pass the limit: 1500 + 600 = 2100 splits, while 2000
    // + 48 = 2048 still fits. A sprite over the limit by itself is still drawn, in a batch of its
    // own, and one without indices neither draws nor splits the run.
    const Case cases[] = {
        {"1500, 600, 10", {1500, 600, 10}, {{1500}, {600, 10}}},
        {"exactly the limit", {2000, 48}, {{2000, 48}}},
        {"one past", {2000, 49}, {{2000}, {49}}},
        {"3000 alone, then the rest", {3000, 6, 6}, {{3000}, {6, 6}}},
        {"3000 after a run", {6, 3000, 6}, {{6}, {3000}, {6}}},
        {"a sprite without indices", {6, 0, 6}, {{6, 6}}},
        {"nothing but empties", {0, 0}, {}},
    };
    for (const Case& c : cases)
    {
        // The device lives through all the cases, so the earlier batches have to go first.
        device.batches.clear();
        std::vector<TestSprite> sprites;
        for (UInt32 indices : c.sprites)
            sprites.emplace_back(indices, 4);
        std::vector<BatchEntry> entries = EntriesOf(sprites);
        ShaderChannelBindings channels;
        SpriteRenderer::RenderBatch(entries.data(), int(entries.size()), channels);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same b.
        ASSERT_EQ(device.batches.size(), c.batches.size()) << c.what;
        for (size_t b = 0; b < c.batches.size(); ++b)
        {
            EXPECT_EQ(device.batches[b].spriteIndices, c.batches[b]) << c.what << ", batch " << b;
            UInt32 total = 0, vertices = 0;
            // The sizes asked for must be the exact totals of the batch, not the limit: for {600,
            // 10} that is 610 indices and 8 vertices.
            for (UInt32 indices : c.batches[b])
                total += indices, vertices += 4;
            EXPECT_EQ(device.batches[b].maxIndices, total) << c.what << ", batch " << b;
            EXPECT_EQ(device.batches[b].maxVertices, vertices) << c.what << ", batch " << b;
        }
    }
}

TEST_F(SpriteBatchTest, OnlySpritesWithIndicesGetTheBatchesFence)
{
    std::vector<TestSprite> sprites;
    sprites.emplace_back(6, 4);
    sprites.emplace_back(0, 4);
    // Has 6 indices but resolves to no render data, so it must be passed over like the empty
    // sprite before it.
    sprites.emplace_back(6, 4, false);
    sprites.emplace_back(3, 3);
    std::vector<BatchEntry> entries = EntriesOf(sprites);
    ShaderChannelBindings channels;
    SpriteRenderer::RenderBatch(entries.data(), int(entries.size()), channels);
    ASSERT_EQ(device.batches.size(), 1u);
    EXPECT_EQ(device.batches[0].spriteIndices, (std::vector<UInt32>{6, 3}));
    EXPECT_TRUE(sprites[0].m_Data.hasPendingFence);
    EXPECT_EQ(sprites[0].m_Data.pendingFence, 1u) << "the fence acquired before the batch";
    EXPECT_FALSE(sprites[1].m_Data.hasPendingFence);
    EXPECT_FALSE(sprites[2].m_Data.hasPendingFence);
    EXPECT_TRUE(sprites[3].m_Data.hasPendingFence);
    ASSERT_EQ(device.masks.size(), 1u);
    // 0x0D is binary 1101: bits 0, 2 and 3 are set and bit 1 is clear.
    EXPECT_EQ(device.masks[0], 0x0Du) << "position, colour and texture coordinates without shader needs";

    // Starting at 9 shows that the call itself writes the zeros for a sprite without data.
    UInt32 indexCount = 9, vertexCount = 9;
    SpriteRenderer::GetBatchCounts(sprites[2], indexCount, vertexCount);
    EXPECT_EQ(indexCount, 0u);
    EXPECT_EQ(vertexCount, 0u);
    SpriteRenderer::GetBatchCounts(sprites[3], indexCount, vertexCount);
    EXPECT_EQ(indexCount, 3u);
    EXPECT_EQ(vertexCount, 3u);
}

TEST_F(SpriteBatchTest, TheTintIsConvertedToTheActiveColourSpace)
{
    SetActiveColorSpaceSource(ColorSpaceSource);
    // The sRGB curve (IEC 61966-2-1) as bytes: clamp, times 255, plus 0.5, truncated.
    auto linearByte = [](double x) {
        // Negative input takes the straight segment and input above 1 the plain power; the clamp
        // below then brings both into range. For 0.8 the result is about 0.604, which becomes byte
        // 154.
        const double linear = x <= 0.04045 ? x / 12.92 : (x < 1 ? std::pow((x + 0.055) / 1.055, 2.4) : std::pow(x, 2.4));
        const double clamped = linear < 0 ? 0 : (linear > 1 ? 1 : linear);
        return int(clamped * 255 + 0.5);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int colorSpace;
        ColorRGBAf color;
        std::vector<int> bytes;
    };
    // Alpha is not put through the curve: 0.5 gives 128 in both spaces, while a linear red of 0.5
    // becomes about 0.214 * 255 + 0.5, truncated to 55. Negative and NaN channels are expected as
    // 0, and values above 1 as 255.
    const Case cases[] = {
        {kLinearColorSpace, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), {55, 55, 55, 128}},
        {kGammaColorSpace, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), {128, 128, 128, 128}},
        {kLinearColorSpace, ColorRGBAf(1.5f, 0.02f, 0.8f, 1.5f), {255, linearByte(0.02), linearByte(0.8), 255}},
        {kGammaColorSpace, ColorRGBAf(-0.5f, nan, 1.0f, 0.0f), {0, 0, 255, 0}},
        {kLinearColorSpace, ColorRGBAf(0.04045f, 0.2f, 1.0f, 0.25f),
         {linearByte(0.04045), linearByte(0.2), 255, 64}},
    };
    for (const Case& c : cases)
    {
        // Must be set before the conversion, which learns the space through ColorSpaceSource.
        s_ColorSpace = c.colorSpace;
        EXPECT_EQ(BytesOf(ColorToActiveColorSpace32(c.color)), c.bytes)
            << "(" << c.color.r << ", " << c.color.g << ", " << c.color.b << ", " << c.color.a << ") in "
            << (c.colorSpace == kLinearColorSpace ? "linear" : "gamma");
    }

    // The converted tint reaches every sprite of the batch.
    s_ColorSpace = kLinearColorSpace;
    std::vector<TestSprite> sprites;
    sprites.emplace_back(6, 4);
    // Set before RenderBatch, which passes the converted tint to the device as the sprite's
    // colour.
    sprites[0].m_Tint = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    std::vector<BatchEntry> entries = EntriesOf(sprites);
    ShaderChannelBindings channels;
    SpriteRenderer::RenderBatch(entries.data(), 1, channels);
    ASSERT_EQ(device.colors.size(), 1u);
    EXPECT_EQ(BytesOf(device.colors[0]), (std::vector<int>{55, 55, 55, 128}));
}
