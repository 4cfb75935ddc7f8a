/*
 * Turns a list of textures into one atlas and a normalized rectangle per input. PackTextures folds
 * repeats and nulls away, hands the distinct textures to PackAtlas, spreads the rectangles back
 * over the caller's list and, if asked, uploads the atlas. PackAtlas repeats the whole layout
 * until it fits and only then touches the atlas. The copy mode it settles on decides both the
 * atlas format and whether BlitTexture or CopyTextureBlocks fills the leaves. Sizes and leaves are
 * indexed by input position; a separate order list drives placement and copying.
 */
#include "Runtime/Core/Atlas/TexturePacking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Atlas/AtlasNode.h"
#include "Runtime/Core/Atlas/PackableTexture.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
constexpr int kMaximumReductions = 99;

// The smallest power of two >= value (1 for 0).
SInt64 NextPowerOfTwo(SInt64 value)
{
    SInt64 result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

struct PlacedSize
{
    int width;
    int height;
};

// Copy modes: blit (32-bit atlas), DXT1 blocks, DXT5 blocks.
enum CopyMode
{
    kCopyBlit = 0,
    kCopyDXT1 = 1,
    kCopyDXT5 = 2,
};

// Position and written size halve with each level, so a leaf at x = 64 is written at 32 in level 1
// and at 16 in level 2.
void BlitTexture(PackableTexture& atlas, PackableTexture& texture, const AtlasNode& leaf, PlacedSize size, int spacing)
{
    const int levels = std::min(texture.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = (int)leaf.x;
    int y = (int)leaf.y;
    // The spacing comes off the leaf, so a 66-wide leaf with spacing 2 takes at most 64 pixels;
    // the cap at size.width stops a roomier leaf from stretching the image.
    int width = std::min(std::max((int)leaf.width - spacing, 1), size.width);
    int height = std::min(std::max((int)leaf.height - spacing, 1), size.height);
    int sourceWidth = size.width;
    int sourceHeight = size.height;
    for (int level = 0; level < levels; ++level)
    {
        if (width > 0 && height > 0)
            texture.BlitLevelInto(atlas, level, sourceWidth, sourceHeight, x, y, width, height);
        sourceWidth = std::max(sourceWidth / 2, 1);
        sourceHeight = std::max(sourceHeight / 2, 1);
        x /= 2;
        y /= 2;
        // Unlike the source size, this may reach 0 (4, 2, 1, 0), and the check above then skips
        // the level.
        width /= 2;
        height /= 2;
    }
}

// Works in whole 4x4 blocks, so it can neither scale nor shift by single pixels. Both data
// pointers walk the mip chain, largest level first, until a level no longer falls on block
// boundaries. Levels not copied keep the zeros written by PackAtlas.
void CopyTextureBlocks(PackableTexture& atlas, PackableTexture& texture, const AtlasNode& leaf, PlacedSize size)
{
    const int atlasFormat = atlas.GetTextureFormat();
    const int textureFormat = texture.GetTextureFormat();
    const int bytesPerBlock = atlasFormat == kPackingFormatDXT1 ? 8 : 16;
    const UInt8* source = texture.GetRawImageData();
    if (!source)
    {
        ErrorString(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                                 "enabled in the texture importer advanced settings\n",
                                 texture.GetName()));
        return;
    }
    UInt8* atlasData = atlas.GetRawImageData();
    if (!atlasData)
        return;
    const UInt8* const sourceEnd = source + texture.GetRawImageDataSize();
    UInt8* const atlasEnd = atlasData + atlas.GetRawImageDataSize();
    UInt8* destinationLevel = atlasData;

    const int levels = std::min(texture.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = (int)leaf.x;
    int y = (int)leaf.y;
    int leafWidth = (int)leaf.width;
    int leafHeight = (int)leaf.height;
    int sourceWidth = size.width;
    int sourceHeight = size.height;
    int atlasWidth = atlas.GetDataWidth();
    int atlasHeight = atlas.GetDataHeight();
    for (int level = 0; level < levels; ++level)
    {
        // Blocks are numbered row by row: in a 128-wide DXT1 atlas, a leaf at 64, 64 starts at
        // block 16 * 32 + 16 = 528, byte 4224.
        const size_t offset = ((size_t)(y / 4) * (size_t)(atlasWidth / 4) + (size_t)(x / 4)) * (size_t)bytesPerBlock;
        // The last block row written ends here; a level that would reach past the atlas (or read past
        // the texture) is not copied.
        const size_t sourceBlocksWide = (size_t)std::max(sourceWidth / 4, 1);
        const size_t sourceBlockRows = (size_t)std::max(sourceHeight / 4, 1);
        // Rows before the last advance by the full atlas width. A 64x64 texture at that leaf
        // reaches 4224 + (15 * 32 + 16) * 8 = 8192, exactly the end of a 128x128 level.
        const size_t reach = offset + ((sourceBlockRows - 1) * (size_t)(atlasWidth / 4) + sourceBlocksWide) *
                                          (size_t)bytesPerBlock;
        const size_t sourceLevelSize = texture.CalculateImageSize(sourceWidth, sourceHeight, textureFormat);
        const bool fits = reach <= (size_t)(atlasEnd - destinationLevel) &&
                          sourceLevelSize <= (size_t)(sourceEnd - source) &&
                          (size_t)(atlasWidth / 4) >= sourceBlocksWide;
        // PackAtlas picks DXT5 as soon as one input uses it, so a DXT5 texture does not meet a
        // DXT1 atlas here.
        if (fits && textureFormat == atlasFormat)
            texture.CopyCompressedBlockRows(source, sourceWidth, sourceHeight, destinationLevel + offset, atlasWidth,
                                            bytesPerBlock);
        else if (fits && textureFormat == kPackingFormatDXT1 && atlasFormat == kPackingFormatDXT5)
            texture.ConvertDXT1BlocksToDXT5(source, sourceWidth, sourceHeight, destinationLevel + offset, atlasWidth);

        x /= 2;
        // Blocks start at multiples of 4: from x = 8 the next level sits at 4, and the one after
        // would sit at 2, which ends the copy.
        if (x % 4 != 0)
            break;
        // The pointers must step over the level just copied, so its size is kept before halving;
        // the new sizes stop at 4, one block.
        const int previousSourceWidth = sourceWidth, previousSourceHeight = sourceHeight;
        const int previousAtlasWidth = atlasWidth, previousAtlasHeight = atlasHeight;
        sourceWidth = std::max(sourceWidth / 2, 4);
        sourceHeight = std::max(sourceHeight / 2, 4);
        atlasWidth = std::max(atlasWidth / 2, 4);
        atlasHeight = std::max(atlasHeight / 2, 4);
        y /= 2;
        if (y % 4 != 0 || leafWidth < 8)
            break;
        // Past the level just copied.
        const size_t sourceStep = texture.CalculateImageSize(previousSourceWidth, previousSourceHeight, textureFormat);
        const size_t atlasStep = atlas.CalculateImageSize(previousAtlasWidth, previousAtlasHeight, atlasFormat);
        // Keeps both pointers inside their buffers, so the remaining lengths cast to size_t cannot
        // be negative.
        if (sourceStep > (size_t)(sourceEnd - source) || atlasStep > (size_t)(atlasEnd - destinationLevel))
            break;
        source += sourceStep;
        destinationLevel += atlasStep;
        leafWidth /= 2;
        if (leafHeight < 8)
            break;
        leafHeight /= 2;
    }
}
} // namespace

// Both ends of each range count: 10 and 59 are compressed, while 13, 29, 37 and 60 are not.
bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

// Returns false with rects untouched when the reductions run out, but with rects already filled
// when InitTexture fails.
bool PackAtlas(PackableTexture& atlas, int maximumSize, int count, PackableTexture* const* textures, Rectf* rects,
               int spacing, int initOptions)
{
    // The floor of 8 also keeps the halving loops below finite: under a negative limit, w would
    // stick at 0.
    const int maximum = std::max(maximumSize, 8);
    // A negative spacing would let neighbours overlap.
    spacing = std::max(spacing, 0);
    if (count <= 0)
        count = 0;

    // Sizes and copy mode.
    std::vector<PlacedSize> sizes((size_t)count);
    int mode = kCopyDXT1;
    bool anyMipmaps = false, anyWithoutMipmaps = false;
    for (int i = 0; i < count; ++i)
    {
        PackableTexture& texture = *textures[i];
        int w = std::max(texture.GetDataWidth(), 0);
        int h = std::max(texture.GetDataHeight(), 0);
        bool reduced = false;
        while (w > maximum)
        {
            w /= 2;
            reduced = true;
        }
        while (h > maximum)
        {
            h /= 2;
            reduced = true;
        }
        sizes[(size_t)i] = {w, h};
        const int format = texture.GetTextureFormat();
        // Blocks cannot be scaled, so one reduced input or one of another format forces the blit
        // for all; DXT1 mixed with DXT5 gives a DXT5 atlas.
        if (reduced || (format != kPackingFormatDXT1 && format != kPackingFormatDXT5))
            mode = kCopyBlit;
        else if (format == kPackingFormatDXT5 && mode != kCopyBlit)
            mode = kCopyDXT5;
        if (texture.HasMipMap())
            anyMipmaps = true;
        else
            anyWithoutMipmaps = true;
    }
    // A texture without mipmaps would leave its area of the smaller levels blank, as PackTextures
    // does not rebuild mipmaps for a compressed atlas.
    if (anyMipmaps && anyWithoutMipmaps)
        mode = kCopyBlit;

    // Largest first.
    std::vector<int> order((size_t)count);
    for (int i = 0; i < count; ++i)
        order[(size_t)i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        // The area is computed in 64 bits because 65536 * 65536 would overflow an int.
        return (SInt64)sizes[(size_t)a].width * sizes[(size_t)a].height >
               (SInt64)sizes[(size_t)b].width * sizes[(size_t)b].height;
    });

    // Initial size from the total area.
    SInt64 total = 0;
    for (const PlacedSize& size : sizes)
        total += (SInt64)size.width * size.height;
    // Three 64x64 textures total 12288: the root, 110, rounds up to 128, and so does 12288 / 128 =
    // 96. A total of 0 still gives width 1, so the division is valid.
    int atlasWidth = (int)std::min<SInt64>(maximum, NextPowerOfTwo((SInt64)std::sqrt((double)total)));
    int atlasHeight = (int)std::min<SInt64>(maximum, NextPowerOfTwo(total / atlasWidth));

    AtlasNode root;
    std::vector<AtlasNode*> leaves((size_t)count, nullptr);
    int reductions = 0;
    for (;;)
    {
        // Each attempt starts from an empty tree. Pointers left in leaves by a failed pass are
        // stale, but they are read only after a pass that refilled them all.
        root.Reset();
        root.x = 0.0f;
        root.y = 0.0f;
        root.width = (float)atlasWidth;
        root.height = (float)atlasHeight;
        bool allFit = true;
        for (int index : order)
        {
            leaves[(size_t)index] = root.Insert((float)sizes[(size_t)index].width, (float)sizes[(size_t)index].height,
                                                (float)spacing, mode != kCopyBlit);
            if (!leaves[(size_t)index])
            {
                allFit = false;
                break;
            }
        }
        if (allFit)
            break;
        if (atlasWidth == maximum && atlasHeight == maximum)
        {
            for (PlacedSize& size : sizes)
            {
                // A side of 4 or less exempts a texture from shrinking; otherwise a side of 100
                // becomes 75, then 56.
                if (size.width > 4 && size.height > 4)
                {
                    size.width = size.width * 3 / 4;
                    size.height = size.height * 3 / 4;
                }
            }
            ++reductions;
            // The sizes no longer match the stored blocks, so the next pass lays out for a scaled
            // blit.
            mode = kCopyBlit;
        }
        // Doubling stops at the maximum even when that is not a power of two (a device may report
        // any size), so the loop always reaches the reduction step.
        else if (atlasWidth == maximum)
            atlasHeight = std::min(atlasHeight * 2, maximum);
        else if (atlasHeight == maximum)
            atlasWidth = std::min(atlasWidth * 2, maximum);
        else if (atlasWidth < atlasHeight)
            atlasWidth = std::min(atlasWidth * 2, maximum);
        else
            atlasHeight = std::min(atlasHeight * 2, maximum);
        // The hundredth reduction gives up before its sizes are tried.
        if (reductions > kMaximumReductions)
            return false;
    }

    for (int i = 0; i < count; ++i)
    {
        const AtlasNode& leaf = *leaves[(size_t)i];
        const float w = (float)atlasWidth, h = (float)atlasHeight;
        const float x = leaf.x, y = leaf.y;
        // The rectangle leaves out the spacing: 64 wide at x = 64 in a 128-wide atlas gives x 0.5
        // and width 0.5.
        rects[i] = Rectf(x / w, y / h, ((float)sizes[(size_t)i].width + x) / w - x / w,
                         ((float)sizes[(size_t)i].height + y) / h - y / h);
    }

    const int atlasFormat = mode == kCopyDXT1 ? kPackingFormatDXT1 : mode == kCopyDXT5 ? kPackingFormatDXT5
                                                                                      : kPackingFormatARGB32;
    if (!atlas.InitTexture(atlasWidth, atlasHeight, atlasFormat, initOptions | (anyMipmaps ? 1 : 0), 1))
        return false;
    if (UInt8* pixels = atlas.GetRawImageData())
        std::fill(pixels, pixels + atlas.GetRawImageDataSize(), (UInt8)0);

    for (int index : order)
    {
        PackableTexture& texture = *textures[index];
        const AtlasNode& leaf = *leaves[(size_t)index];
        if (mode == kCopyBlit)
            BlitTexture(atlas, texture, leaf, sizes[(size_t)index], spacing);
        else
            CopyTextureBlocks(atlas, texture, leaf, sizes[(size_t)index]);
    }
    return true;
}

// On failure, only the rectangles of null entries have been written.
bool PackTextures(PackableTexture& atlas, int maximumAtlasSize, int count, PackableTexture* const* textures,
                  Rectf* rects, int spacing, bool apply, bool makeNoLongerReadable)
{
    const int maximum = std::min(maximumAtlasSize, atlas.GetMaxTextureSize());
    count = std::max(count, 0);

    std::vector<PackableTexture*> distinct;
    std::vector<int> indices((size_t)count, -1);
    for (int i = 0; i < count; ++i)
    {
        PackableTexture* texture = textures[i];
        if (!texture)
        {
            rects[i] = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        auto seen = std::find(distinct.begin(), distinct.end(), texture);
        // Computed before push_back, which may invalidate seen; for a new texture it equals the
        // slot about to be filled. Inputs A, null, B, A give 0, -1, 1, 0.
        indices[(size_t)i] = (int)(seen - distinct.begin());
        if (seen == distinct.end())
            distinct.push_back(texture);
    }

    // With no texture to pack, PackAtlas is skipped, yet the apply step still runs and the result
    // is true.
    if (!distinct.empty())
    {
        std::vector<Rectf> distinctRects(distinct.size());
        if (!PackAtlas(atlas, maximum, (int)distinct.size(), distinct.data(), distinctRects.data(), spacing,
                       apply ? 0 : 4))
            return false;
        for (int i = 0; i < count; ++i)
        {
            if (indices[(size_t)i] >= 0)
                rects[i] = distinctRects[(size_t)indices[(size_t)i]];
        }
    }

    // Without apply nothing is uploaded here, and makeNoLongerReadable has no effect.
    if (apply)
    {
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNoLongerReadable)
            atlas.MakeNoLongerReadable();
        atlas.UploadAfterLoad();
    }
    return true;
}
