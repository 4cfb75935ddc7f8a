/*
 * Tests the atlas tree by itself and then the packing as a whole, against in-memory textures that
 * log the work asked of them. A FakeTexture writes blits and block copies to a Recorder shared by
 * the textures of a test, so sizes, positions, byte offsets and their order can be compared with
 * hand-worked values. Blits are merely recorded, while block copies really move bytes into the
 * atlas buffer. A source used in block copies needs SetAtlasOf first, as offsets are measured from
 * that atlas. The last test replaces fixed values with rules that must hold for random sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Atlas/AtlasNode.h"
#include "Runtime/Core/Atlas/PackableTexture.h"
#include "Runtime/Core/Atlas/TexturePacking.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace
{
bool IsBlockFormat(int format)
{
    return format == kPackingFormatDXT1 || format == kPackingFormatDXT5;
}

int BytesPerBlock(int format)
{
    return format == kPackingFormatDXT1 ? 8 : 16;
}

// Partial blocks count as whole ones: a 10 x 10 DXT5 level has 3 x 3 blocks, 144 bytes, and a 1 x
// 1 DXT1 level still takes 8. Other formats are taken as 4 bytes a pixel, and a zero side gives 0
// bytes.
size_t LevelSize(int width, int height, int format)
{
    if (IsBlockFormat(format))
        return (size_t)((width + 3) / 4) * (size_t)((height + 3) / 4) * (size_t)BytesPerBlock(format);
    return (size_t)width * (size_t)height * 4;
}

// Halves the larger side down to 1, so 128 x 64 has 8 levels; a zero-sized texture still has one.
int MipCount(int width, int height)
{
    int count = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++count;
    return count;
}

struct BlitCall
{
    const void* texture;
    int level, sourceWidth, sourceHeight, x, y, width, height;
    bool operator==(const BlitCall& o) const
    {
        return texture == o.texture && level == o.level && sourceWidth == o.sourceWidth &&
               sourceHeight == o.sourceHeight && x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// One block copy or DXT1 to DXT5 conversion. Offsets are bytes from the start of the source's and
// the atlas's whole pixel buffers, mip levels included, while the sizes are in pixels.
struct BlockCall
{
    bool converted;
    size_t sourceOffset, destinationOffset;
    int sourceWidth, sourceHeight, destinationWidth;
    bool operator==(const BlockCall& o) const
    {
        return converted == o.converted && sourceOffset == o.sourceOffset && destinationOffset == o.destinationOffset &&
               sourceWidth == o.sourceWidth && sourceHeight == o.sourceHeight && destinationWidth == o.destinationWidth;
    }
};

// Textures hold it by reference, so it is declared before them in each test and outlives them.
// Sharing one keeps the order of calls across textures.
struct Recorder
{
    std::vector<BlitCall> blits;
    std::vector<BlockCall> blocks;
};

// A texture as the packing sees one: sizes, format, levels and pixel data kept in memory.
class FakeTexture final : public PackableTexture
{
public:
    // Without pixels the buffer stays empty, which GetRawImageData reports as null and
    // BlitLevelInto as a failed read.
    FakeTexture(Recorder& recorder, int width, int height, int format, bool mipmaps, bool withPixels = true,
                std::string name = "texture")
        : m_Recorder(recorder), m_Width(width), m_Height(height), m_Format(format), m_Mipmaps(mipmaps),
          m_Name(std::move(name))
    {
        if (withPixels)
            Allocate();
        // The pattern 1, 8, 15 and so on gives neighbouring bytes different values, so a copy that
        // is a few bytes off shows up in a comparison.
        for (size_t i = 0; i < m_Pixels.size(); ++i)
            m_Pixels[i] = (UInt8)(i * 7 + 1);
    }

    const char* GetName() const override { return m_Name.c_str(); }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetTextureFormat() const override { return m_Format; }
    bool HasMipMap() const override { return m_Mipmaps; }
    int CountDataMipmaps() const override { return m_Mipmaps ? MipCount(m_Width, m_Height) : 1; }
    bool InitTexture(int width, int height, int format, int options, int imageCount) override
    {
        ++initCount;
        m_Width = width;
        m_Height = height;
        m_Format = format;
        m_Mipmaps = (options & 1) != 0;
        initOptions = options;
        EXPECT_EQ(imageCount, 1);
        Allocate();
        // Garbage that the packing must clear.
        std::fill(m_Pixels.begin(), m_Pixels.end(), (UInt8)0xCD);
        return true;
    }
    UInt8* GetRawImageData() override { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    size_t GetRawImageDataSize() const override { return m_Pixels.size(); }
    void RebuildMipMap() override { ++rebuilt; }
    void MakeNoLongerReadable() override { readable = false; }
    void UploadAfterLoad() override { ++uploaded; }
    // Moves no pixels. The rectangle has to lie inside the atlas level, whose sides halve per
    // level but stop at 1: a 512-wide atlas is 32 wide at level 4, and 1 at level 10, where the
    // shift gives 0.
    bool BlitLevelInto(PackableTexture& atlas, int level, int sourceWidth, int sourceHeight, int x, int y, int width,
                       int height) override
    {
        m_Recorder.blits.push_back({this, level, sourceWidth, sourceHeight, x, y, width, height});
        EXPECT_LE(x + width, std::max(atlas.GetDataWidth() >> level, 1));
        EXPECT_LE(y + height, std::max(atlas.GetDataHeight() >> level, 1));
        return !m_Pixels.empty();
    }
    size_t CalculateImageSize(int width, int height, int format) const override
    {
        return LevelSize(width, height, format);
    }
    void CopyCompressedBlockRows(const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                                 int destinationWidth, int bytesPerBlock) const override
    {
        Record(false, source, sourceWidth, sourceHeight, destination, destinationWidth);
        // A 64-wide DXT1 level has 16 blocks to a row, 128 bytes, while a 128-wide atlas steps 256
        // bytes from row to row. Levels under 4 pixels still copy one block.
        const size_t row = (size_t)std::max(sourceWidth / 4, 1) * (size_t)bytesPerBlock;
        for (int r = 0; r < std::max(sourceHeight / 4, 1); ++r)
            std::memcpy(destination + (size_t)r * (size_t)(destinationWidth / 4) * bytesPerBlock, source + r * row, row);
    }
    void ConvertDXT1BlocksToDXT5(const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                                 int destinationWidth) const override
    {
        Record(true, source, sourceWidth, sourceHeight, destination, destinationWidth);
        const int wide = std::max(sourceWidth / 4, 1);
        for (int r = 0; r < std::max(sourceHeight / 4, 1); ++r)
        {
            for (int b = 0; b < wide; ++b)
            {
                // Source blocks are 8 bytes apart and packed, destination blocks 16 bytes apart
                // with the atlas's row length. The opaque alpha half goes first and the colour
                // half follows it.
                UInt8* out = destination + ((size_t)r * (size_t)(destinationWidth / 4) + (size_t)b) * 16;
                std::memset(out, 0xFF, 8);
                std::memcpy(out + 8, source + ((size_t)r * wide + b) * 8, 8);
            }
        }
    }
    int GetMaxTextureSize() const override { return maxTextureSize; }

    void SetAtlasOf(FakeTexture* atlas) { m_Atlas = atlas; }
    const std::vector<UInt8>& Pixels() const { return m_Pixels; }

    int initCount = 0, initOptions = -1, rebuilt = 0, uploaded = 0;
    bool readable = true;
    int maxTextureSize = 4096;
    FakeTexture* m_Atlas = nullptr;

private:
    // Adds up the levels one after another: 64 x 64 DXT1 with mipmaps takes 2048 + 512 + 128 + 32
    // + 8 + 8 + 8 = 2744 bytes. The smaller side can reach 0 before the last level, so each side
    // counts as at least 1.
    void Allocate()
    {
        size_t total = 0;
        int w = m_Width, h = m_Height;
        for (int level = 0; level < CountDataMipmaps(); ++level)
        {
            total += LevelSize(std::max(w, 1), std::max(h, 1), m_Format);
            w /= 2;
            h /= 2;
        }
        m_Pixels.assign(total, 0);
    }
    void Record(bool converted, const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                int destinationWidth) const
    {
        EXPECT_NE(m_Atlas, nullptr);
        const size_t destinationOffset = m_Atlas ? (size_t)(destination - m_Atlas->m_Pixels.data()) : 0;
        m_Recorder.blocks.push_back({converted, (size_t)(source - m_Pixels.data()), destinationOffset, sourceWidth,
                                     sourceHeight, destinationWidth});
    }

    Recorder& m_Recorder;
    int m_Width, m_Height, m_Format;
    bool m_Mipmaps;
    std::string m_Name;
    std::vector<UInt8> m_Pixels;
};

// Clearing the lowest set bit leaves 0 for a single-bit value: 512 & 511 = 0, but 768 & 767 = 512.
// The first condition keeps 0 out.
bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

TEST(AtlasNode, FitsSplitsAndSpacing)
{
    AtlasNode narrow(0, 0, 63.5f, 64);
    // 63.5 - 0 + 0.5 = 64 is not below 64, so the half unit just suffices.
    EXPECT_NE(narrow.Insert(64, 64, 0, false), nullptr);
    AtlasNode spaced(0, 0, 64, 64);
    EXPECT_EQ(spaced.Insert(64, 64, 2, false), nullptr);
    AtlasNode flat(0, 0, 512, 256);
    EXPECT_EQ(flat.Insert(300, 300, 0, false), nullptr);
    AtlasNode square(0, 0, 512, 512);
    // Slack is 212 both ways, so the height is cut first to give 512 x 300, then the width to give
    // 300 x 300, which has no slack and is taken.
    AtlasNode* leaf = square.Insert(300, 300, 0, false);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->x, 0.0f);
    EXPECT_EQ(leaf->width, 300.0f);
    EXPECT_EQ(leaf->height, 300.0f);
    // Equal slack cuts horizontally first; with align the second piece starts on a multiple of 4.
    AtlasNode aligned(0, 0, 64, 32);
    // Slack is 54 by 0, so the cut is vertical at 10 rounded up to 12, leaving 64 - 12 = 52 for
    // the second piece. The first piece stays 10 wide.
    AtlasNode* first = aligned.Insert(10, 32, 0, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(aligned.child[1], nullptr);
    EXPECT_EQ(aligned.child[1]->x, 12.0f);
    EXPECT_EQ(aligned.child[1]->width, 52.0f);
    // Deletes the node that first points to, so first must not be used after this.
    aligned.Reset();
    EXPECT_EQ(aligned.child[0], nullptr);
    EXPECT_FALSE(aligned.used);
}

TEST(TexturePacking, QuartersAndGrowth)
{
    Recorder recorder;
    FakeTexture atlas(recorder, 4, 4, kPackingFormatARGB32, false);
    std::vector<FakeTexture> textures;
    textures.reserve(4);
    for (int i = 0; i < 4; ++i)
        textures.emplace_back(recorder, 256, 256, kPackingFormatRGBA32, false);
    PackableTexture* list[4] = {&textures[0], &textures[1], &textures[2], &textures[3]};
    Rectf rects[4];
    // Four times 256 x 256 is 262144 pixels, exactly 512 x 512, so at spacing 0 the quarters have
    // to fill the atlas with no room left over.
    ASSERT_TRUE(PackTextures(atlas, 2048, 4, list, rects, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 512);
    EXPECT_EQ(atlas.GetDataHeight(), 512);
    EXPECT_EQ(atlas.initCount, 1);
    // Bit 2 alone: the device texture is kept and there are no mipmaps.
    EXPECT_EQ(atlas.initOptions, 4);
    std::vector<std::pair<float, float>> corners;
    for (const Rectf& rect : rects)
    {
        EXPECT_EQ(rect.width, 0.5f);
        EXPECT_EQ(rect.height, 0.5f);
        corners.push_back({rect.x, rect.y});
    }
    // Which texture gets which quarter is left open; sorting checks just that the four corners are
    // taken once.
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<float, float>>{{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}}));
    EXPECT_EQ(atlas.uploaded, 0);

    // 300 x 300: 512 x 256 first, which fails, then 512 x 512.
    FakeTexture big(recorder, 300, 300, kPackingFormatRGBA32, false);
    PackableTexture* one[1] = {&big};
    Rectf rect;
    ASSERT_TRUE(PackTextures(atlas, 2048, 1, one, &rect, 0, true, true));
    EXPECT_EQ(atlas.GetDataWidth(), 512);
    EXPECT_EQ(atlas.GetDataHeight(), 512);
    EXPECT_EQ(rect, Rectf(0, 0, 300.0f / 512.0f, 300.0f / 512.0f));
    EXPECT_EQ(atlas.initOptions, 0);
    EXPECT_EQ(atlas.rebuilt, 1);
    EXPECT_FALSE(atlas.readable);
    EXPECT_EQ(atlas.uploaded, 1);

    // Spacing 2 keeps a 64 x 64 texture out of a 64 x 64 root and out of 64 x 128: 128 x 128.
    FakeTexture small(recorder, 64, 64, kPackingFormatRGBA32, false);
    PackableTexture* spaced[1] = {&small};
    recorder.blits.clear();
    ASSERT_TRUE(PackTextures(atlas, 2048, 1, spaced, &rect, 2, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 128);
    EXPECT_EQ(atlas.GetDataHeight(), 128);
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0], (BlitCall{&small, 0, 64, 64, 0, 0, 64, 64}));
}

TEST(TexturePacking, ReductionsModesAndOddInputs)
{
    Recorder recorder;
    FakeTexture atlas(recorder, 4, 4, kPackingFormatARGB32, false);
    // 4096 x 16 with maximum 1024: 1024 x 16, blitted into a 32-bit atlas.
    FakeTexture wide(recorder, 4096, 16, kPackingFormatDXT1, false);
    wide.SetAtlasOf(&atlas);
    // A null entry gets an empty rectangle, and a texture listed twice is packed once: one blit,
    // and both entries share its rectangle.
    PackableTexture* list[3] = {&wide, nullptr, &wide};
    Rectf rects[3];
    ASSERT_TRUE(PackTextures(atlas, 1024, 3, list, rects, 0, false, false));
    EXPECT_EQ(atlas.GetTextureFormat(), kPackingFormatARGB32);
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0].sourceWidth, 1024);
    EXPECT_EQ(recorder.blits[0].sourceHeight, 16);
    EXPECT_EQ(rects[0].width * (float)atlas.GetDataWidth(), 1024.0f);
    EXPECT_EQ(rects[1], Rectf(0, 0, 0, 0));
    EXPECT_EQ(rects[2], rects[0]);

    // The device's limit applies as well.
    atlas.maxTextureSize = 512;
    recorder.blits.clear();
    ASSERT_TRUE(PackTextures(atlas, 1024, 1, list, rects, 0, false, false));
    // The smaller of the two limits counts, 512 against the 1024 passed in.
    EXPECT_EQ(recorder.blits[0].sourceWidth, 512);
    atlas.maxTextureSize = 4096;

    // A mipmapped and a plain DXT1 texture: a 32-bit atlas.
    FakeTexture mipmapped(recorder, 64, 64, kPackingFormatDXT1, true);
    FakeTexture plain(recorder, 64, 64, kPackingFormatDXT1, false);
    PackableTexture* mixed[2] = {&mipmapped, &plain};
    recorder.blits.clear();
    // The formats match but the mipmaps do not, and the test expects no block copies: the atlas
    // falls back to 32 bits and still has mipmaps.
    ASSERT_TRUE(PackTextures(atlas, 1024, 2, mixed, rects, 0, true, false));
    EXPECT_EQ(atlas.GetTextureFormat(), kPackingFormatARGB32);
    EXPECT_TRUE(atlas.HasMipMap());
    EXPECT_TRUE(recorder.blocks.empty());

    // Nothing to pack: success, and the atlas is still uploaded when applying.
    const int uploads = atlas.uploaded;
    PackableTexture* nulls[2] = {nullptr, nullptr};
    rects[0] = Rectf(1, 1, 1, 1);
    EXPECT_TRUE(PackTextures(atlas, 1024, 2, nulls, rects, 0, true, false));
    EXPECT_EQ(rects[0], Rectf(0, 0, 0, 0));
    EXPECT_TRUE(PackTextures(atlas, 1024, 0, nulls, rects, 0, true, false));
    EXPECT_EQ(atlas.uploaded, uploads + 2);

    // Zero-sized textures pack as empty rectangles and nothing is blitted for them.
    FakeTexture empty(recorder, 0, 0, kPackingFormatRGBA32, false);
    FakeTexture line(recorder, 0, 16, kPackingFormatRGBA32, false);
    FakeTexture some(recorder, 16, 16, kPackingFormatRGBA32, false);
    PackableTexture* zeros[3] = {&empty, &line, &some};
    recorder.blits.clear();
    ASSERT_TRUE(PackTextures(atlas, 1024, 3, zeros, rects, 1, false, false));
    EXPECT_EQ(rects[0].width, 0.0f);
    EXPECT_EQ(rects[1].width, 0.0f);
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0].texture, &some);

    // Never fits: more than 99 reductions fail and leave the atlas alone.
    FakeTexture tiny(recorder, 4, 4, kPackingFormatRGBA32, false);
    PackableTexture* hopeless[1] = {&tiny};
    const int inits = atlas.initCount;
    // With spacing 100 a node of 16 offers 16 - 100 + 0.5, a negative size, so shrinking the
    // texture cannot help. The unchanged count shows that the atlas is not initialised before a
    // layout is found.
    EXPECT_FALSE(PackTextures(atlas, 16, 1, hopeless, rects, 100, true, false));
    EXPECT_EQ(atlas.initCount, inits);

    // A maximum that is not a power of two still ends in the reduction loop.
    FakeTexture huge(recorder, 1000, 1000, kPackingFormatRGBA32, false);
    PackableTexture* odd[2] = {&huge, &tiny};
    // A 1000 x 1000 texture and a 4 x 4 one cannot share 1000 x 1000 pixels at full size, so a
    // reduction is unavoidable.
    ASSERT_TRUE(PackTextures(atlas, 1000, 2, odd, rects, 0, false, false));
    EXPECT_LE(atlas.GetDataWidth(), 1000);
    EXPECT_LE(atlas.GetDataHeight(), 1000);
}

TEST(TexturePacking, BlockCopiesLandAtTheirLeavesLevelByLevel)
{
    Recorder recorder;
    FakeTexture atlas(recorder, 4, 4, kPackingFormatARGB32, false);
    FakeTexture a(recorder, 64, 64, kPackingFormatDXT1, true, true, "a");
    FakeTexture b(recorder, 32, 32, kPackingFormatDXT1, true, true, "b");
    a.SetAtlasOf(&atlas);
    b.SetAtlasOf(&atlas);
    PackableTexture* list[2] = {&b, &a};
    Rectf rects[2];
    // The rectangles follow the order of the list, not of placement: b is listed first, yet a, the
    // larger, is expected at the origin. 4096 + 1024 pixels are too many for 64 x 64 and fit in
    // 128 x 64.
    ASSERT_TRUE(PackTextures(atlas, 2048, 2, list, rects, 0, false, false));
    // Total 5120: 128 x 64. a takes the left half, b the top-left quarter of the right half.
    ASSERT_EQ(atlas.GetDataWidth(), 128);
    ASSERT_EQ(atlas.GetDataHeight(), 64);
    EXPECT_EQ(atlas.GetTextureFormat(), kPackingFormatDXT1);
    EXPECT_EQ(rects[1], Rectf(0, 0, 0.5f, 1));
    EXPECT_EQ(rects[0], Rectf(0.5f, 0, 0.25f, 0.5f));
    // Offsets: ((y/4) * (level width/4) + x/4) * 8 into each atlas level; the levels follow one
    // another (128x64: 4096 bytes, 64x32: 1024, 32x16: 256, 16x8: 64). a stops once its leaf is
    // below 8 wide, b once x is no longer a multiple of 4... or its leaf is too narrow.
    const std::vector<BlockCall> expected = {
        {false, 0, 0, 64, 64, 128},       {false, 2048, 4096, 32, 32, 64}, {false, 2560, 5120, 16, 16, 32},
        {false, 2688, 5376, 8, 8, 16},    {false, 2720, 5440, 4, 4, 8},    {false, 0, 128, 32, 32, 128},
        {false, 512, 4160, 16, 16, 64},   {false, 640, 5152, 8, 8, 32},    {false, 672, 5392, 4, 4, 16},
    };
    // Worked for b at level 1: the level starts at 4096, and x is 64 / 2 = 32 pixels, 8 blocks of
    // 8 bytes, which gives 4096 + 64 = 4160. All of a's levels come before b's, and the comparison
    // checks that order too.
    EXPECT_EQ(recorder.blocks, expected);
    // The copied blocks are where the offsets say: b's first block row at 128.
    const std::vector<UInt8>& pixels = atlas.Pixels();
    // One row of b's blocks is 32 / 4 * 8 = 64 bytes and one of a's is 128, so b begins right
    // behind a's first row.
    EXPECT_TRUE(std::equal(b.Pixels().begin(), b.Pixels().begin() + 64, pixels.begin() + 128));
    EXPECT_TRUE(std::equal(a.Pixels().begin(), a.Pixels().begin() + 128, pixels.begin()));
    // Second block row of b: one atlas row (32 blocks) further.
    EXPECT_TRUE(std::equal(b.Pixels().begin() + 64, b.Pixels().begin() + 128, pixels.begin() + 128 + 256));
}

TEST(TexturePacking, DXT1IntoADXT5AtlasAndUnreadableBlocks)
{
    Recorder recorder;
    FakeTexture atlas(recorder, 4, 4, kPackingFormatARGB32, false);
    FakeTexture five(recorder, 8, 8, kPackingFormatDXT5, false, true, "five");
    FakeTexture one(recorder, 8, 8, kPackingFormatDXT1, false, true, "one");
    FakeTexture none(recorder, 8, 8, kPackingFormatDXT1, false, false, "unreadable");
    for (FakeTexture* texture : {&five, &one, &none})
        texture->SetAtlasOf(&atlas);
    PackableTexture* list[3] = {&five, &one, &none};
    Rectf rects[3];
    CoreTesting::LogCapture log;
    ASSERT_TRUE(PackTextures(atlas, 2048, 3, list, rects, 0, true, false));
    EXPECT_EQ(atlas.GetTextureFormat(), kPackingFormatDXT5);
    // Compressed atlases get no rebuilt mipmaps.
    EXPECT_EQ(atlas.rebuilt, 0);
    EXPECT_EQ(log.Count("Could not read texture data for texture 'unreadable'. Make sure that Read/Write access is "
                        "enabled in the texture importer advanced settings\n"),
              1);
    size_t converted = 0;
    for (const BlockCall& call : recorder.blocks)
        converted += call.converted;
    // Just the DXT1 texture with pixels is converted; the DXT5 one already has the atlas's format
    // and the unreadable one has no blocks to give.
    EXPECT_EQ(converted, 1u);
    // The unreadable texture's area stays zero; the converted one carries the opaque alpha blocks.
    const int atlasBlocksWide = atlas.GetDataWidth() / 4;
    // Turns a rectangle back into pixels, then into blocks of 4 pixels and 16 bytes. In an atlas
    // 16 wide, an x of 0.5 is pixel 8, which is block 2.
    auto blockAt = [&](const Rectf& rect, int bx, int by) {
        const int x = (int)(rect.x * (float)atlas.GetDataWidth()) / 4 + bx;
        const int y = (int)(rect.y * (float)atlas.GetDataHeight()) / 4 + by;
        return atlas.Pixels().data() + ((size_t)y * (size_t)atlasBlocksWide + (size_t)x) * 16;
    };
    // An 8 x 8 texture is 2 x 2 blocks, so its block (1, 1) is the fourth and starts at byte 24 of
    // the DXT1 data.
    for (int by = 0; by < 2; ++by)
    {
        for (int bx = 0; bx < 2; ++bx)
        {
            const UInt8* converted = blockAt(rects[1], bx, by);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(converted[i], 0xFF);
            EXPECT_EQ(std::memcmp(converted + 8, one.Pixels().data() + (by * 2 + bx) * 8, 8), 0);
            const UInt8* blank = blockAt(rects[2], bx, by);
            // InitTexture filled the buffer with 0xCD, so zeros here prove that the packing
            // cleared it.
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(blank[i], 0);
        }
    }
}

TEST(TexturePacking, RandomSizesGiveDisjointRectanglesInsideTheAtlas)
{
    // A fixed seed repeats the same number sequence on every run, so a failing round can be run
    // again; most messages below name the round.
    std::mt19937 random(20261217);
    for (int round = 0; round < 60; ++round)
    {
        Recorder recorder;
        FakeTexture atlas(recorder, 4, 4, kPackingFormatARGB32, false);
        const int count = 1 + (int)(random() % 24);
        const int spacing = (int)(random() % 5);
        const int maximum = 256 << (random() % 3);
        std::vector<FakeTexture> textures;
        textures.reserve((size_t)count);
        for (int i = 0; i < count; ++i)
            textures.emplace_back(recorder, 1 + (int)(random() % 150), 1 + (int)(random() % 150),
                                  kPackingFormatRGBA32, false, false);
        std::vector<PackableTexture*> list;
        for (FakeTexture& texture : textures)
            list.push_back(&texture);
        std::vector<Rectf> rects((size_t)count);
        ASSERT_TRUE(PackTextures(atlas, maximum, count, list.data(), rects.data(), spacing, false, false));
        const int W = atlas.GetDataWidth(), H = atlas.GetDataHeight();
        EXPECT_TRUE(IsPowerOfTwo(W) && W <= maximum) << W;
        EXPECT_TRUE(IsPowerOfTwo(H) && H <= maximum) << H;

        // Placed sizes: the data sizes after the same number of 3/4 reductions for all.
        auto reduced = [](int w, int h, int times) {
            // Whole-number division drops the rest at each step, so 150 x 100 becomes 112 x 75 and
            // then 84 x 56. A texture with a side of 4 or less stays as it is.
            for (int i = 0; i < times; ++i)
            {
                if (w > 4 && h > 4)
                {
                    w = w * 3 / 4;
                    h = h * 3 / 4;
                }
            }
            return std::make_pair(w, h);
        };
        struct Box
        {
            int x, y, w, h;
        };
        bool matched = false;
        std::vector<Box> boxes;
        // The packing does not report how often it reduced, so the count is searched for: the
        // first number of steps at which every box has the expected size wins. The boxes are
        // cleared on each pass, so those left at the end belong to the match.
        for (int times = 0; times <= 100 && !matched; ++times)
        {
            boxes.clear();
            matched = true;
            for (int i = 0; i < count && matched; ++i)
            {
                const auto size = reduced(textures[(size_t)i].GetDataWidth(), textures[(size_t)i].GetDataHeight(), times);
                const Rectf& r = rects[(size_t)i];
                const Box box{(int)std::lround(r.x * W), (int)std::lround(r.y * H), (int)std::lround(r.width * W),
                              (int)std::lround(r.height * H)};
                matched = box.w == size.first && box.h == size.second;
                boxes.push_back(box);
            }
        }
        ASSERT_TRUE(matched) << "round " << round;
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const Box& a = boxes[i];
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            // The spacing has to fit to the right of and below a texture even at the atlas's edge,
            // since its leaf includes it.
            EXPECT_LE(a.x + a.w + spacing, W) << "round " << round;
            EXPECT_LE(a.y + a.h + spacing, H) << "round " << round;
            for (size_t j = i + 1; j < boxes.size(); ++j)
            {
                const Box& b = boxes[j];
                // Two boxes are apart when, along one axis at least, one ends with its spacing
                // before or where the other begins. With spacing 0 they may touch.
                const bool apart = a.x + a.w + spacing <= b.x || b.x + b.w + spacing <= a.x ||
                                   a.y + a.h + spacing <= b.y || b.y + b.h + spacing <= a.y;
                EXPECT_TRUE(apart) << "round " << round << " boxes " << i << " and " << j;
            }
        }
    }
}
} // namespace
