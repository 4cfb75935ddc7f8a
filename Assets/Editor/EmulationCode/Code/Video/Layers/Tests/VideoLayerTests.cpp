// The layer base: destination rule, shared render target, ownership of buffer and mapper.

#include <gtest/gtest.h>

#include <vector>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

namespace
{
// Draws a 2 x 2 block of pixel value `value` (one byte per pixel) at its destination.
class BlockLayer : public VideoLayer
{
public:
    explicit BlockLayer(uint8_t v) : value(v) {}
    int Render(int, int) override
    {
        Destination d;
        if (!GetDestination(d))
            return 0;
        // Stepping by the destination's own row and pixel sizes lets the same loop draw into a
        // private buffer or the shared target. At 2 bytes per pixel only the first byte of each
        // pixel is written.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                d.first[y * d.rowBytes + x * d.bytesPerPixel] = value;
        return 1;
    }
    uint8_t value;
};

// Adds one to the caller's counter when destroyed, so the counter has to outlive the mapper.
class CountingMapper : public PaletteMapper
{
public:
    explicit CountingMapper(int* deletions) : deleted(deletions) {}
    ~CountingMapper() override { ++*deleted; }
    int Update() override { return 0; }
    int ColorBase(int palette) override { return 16 * palette; }
    int* deleted;
};

class MappedLayer : public PalettedVideoLayer
{
public:
    int Render(int, int) override { return 0; }
};

TEST(VideoLayer, FreshLayerDefaultsAndNoDestination)
{
    // The target is static and carries over from test to test; it must be null here for Render to
    // find no destination and return 0.
    VideoLayer::SetRenderTarget(nullptr, 0, 0);
    BlockLayer layer(7);
    EXPECT_EQ(layer.pixels, nullptr);
    EXPECT_EQ(layer.width, 0);
    EXPECT_EQ(layer.height, 0);
    EXPECT_EQ(layer.bytesPerPixel, 2);
    EXPECT_EQ(layer.originX, 0);
    EXPECT_EQ(layer.originY, 0);
    EXPECT_EQ(layer.source, nullptr);
    EXPECT_EQ(layer.videoRam, nullptr);
    EXPECT_EQ(layer.Render(0, 0), 0);
    layer.Invalidate();
    layer.Configure();
}

TEST(VideoLayer, DrawsIntoTheTargetAtItsOrigin)
{
    std::vector<uint8_t> frame(8 * 4 * 2, 0);  // pitch 8, 4 rows, 2 bytes per pixel
    VideoLayer::SetRenderTarget(frame.data(), 8, 2);
    BlockLayer layer(9);
    layer.originX = 3;
    layer.originY = 1;
    ASSERT_EQ(layer.Render(0, 0), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // With origin (3, 1) the block covers columns 3-4 of rows 1-2; its first byte is (1 *
            // 8 + 3) * 2 = 22.
            bool inside = y >= 1 && y < 3 && x >= 3 && x < 5;
            EXPECT_EQ(frame[(y * 8 + x) * 2], inside ? 9 : 0) << x << "," << y;
            EXPECT_EQ(frame[(y * 8 + x) * 2 + 1], 0);
        }
    // The static pointer would otherwise still refer to the frame after the vector is destroyed.
    VideoLayer::SetRenderTarget(nullptr, 0, 0);
}

TEST(VideoLayer, OwnBufferWinsOverTheTarget)
{
    std::vector<uint8_t> frame(16, 0);
    VideoLayer::SetRenderTarget(frame.data(), 4, 1);
    BlockLayer layer(5);
    layer.width = 3;
    layer.height = 3;
    layer.bytesPerPixel = 1;
    // The layer's destructor uses delete[], so the buffer has to come from new[]. The parentheses
    // zero it, which the expected zeros rely on.
    layer.pixels = new uint8_t[9]();
    layer.originX = 1;
    ASSERT_EQ(layer.Render(0, 0), 1);
    // Rows are 3 bytes here, so column 1 of rows 0 and 1 gives bytes 1, 2, 4 and 5. The target's
    // pitch of 4 would give 1, 2, 5 and 6.
    const uint8_t expected[9] = {0, 5, 5, 0, 5, 5, 0, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(layer.pixels[i], expected[i]) << i;
    for (uint8_t b : frame)
        EXPECT_EQ(b, 0);
    VideoLayer::SetRenderTarget(nullptr, 0, 0);
}

// Two machines set the target one after the other: every layer sees the last one.
TEST(VideoLayer, TheLastTargetSetIsShared)
{
    std::vector<uint8_t> first(16, 0), second(16, 0);
    BlockLayer a(1), b(2);
    VideoLayer::SetRenderTarget(first.data(), 4, 1);
    VideoLayer::SetRenderTarget(second.data(), 4, 1);
    // Both layers were built before any target was set; the target is looked up during Render, so
    // they still draw into the second one.
    a.Render(0, 0);
    b.originX = 2;
    b.Render(0, 0);
    for (uint8_t v : first)
        EXPECT_EQ(v, 0);
    const uint8_t expected[16] = {1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(second[i], expected[i]) << i;
    VideoLayer::SetRenderTarget(nullptr, 0, 0);
}

TEST(VideoLayer, PalettedLayerDeletesItsMapper)
{
    // Declared outside the inner scope so that it can be read after the layer and its mapper are
    // gone.
    int deleted = 0;
    {
        MappedLayer layer;
        layer.SetMapper(new CountingMapper(&deleted));
        EXPECT_EQ(layer.mapper->ColorBase(2), 32);
        layer.SetMapper(new CountingMapper(&deleted));  // replacing deletes the old one
        EXPECT_EQ(deleted, 1);
    }
    // The second deletion comes from the layer's destructor at the end of the scope.
    EXPECT_EQ(deleted, 2);
    {
        MappedLayer bare;  // no mapper, no buffer: nothing to release
    }
    EXPECT_EQ(deleted, 2);
}
} // namespace
