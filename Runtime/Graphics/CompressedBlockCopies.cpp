/*
 * Moves compressed levels as whole 4 x 4 pixel blocks, without decoding them. Sizes in pixels are
 * rounded up to blocks, and source and destination each advance by their own row size, so their
 * widths may differ. A null pointer on either side makes both public functions return without
 * writing.
 */
#include "Runtime/Graphics/CompressedBlockCopies.h"

#include <algorithm>
#include <cstring>

namespace
{
// Every format not listed counts as 16 bytes, so an 8-byte format has to be added here or all row
// offsets double.
size_t BlockBytes(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}

// Rounds up: 4 pixels take one block, 5 take two; zero or negative sizes take none.
size_t BlocksAlong(int size)
{
    return size > 0 ? (static_cast<size_t>(size) + 3) / 4 : 0;
}
} // namespace

void CopyBlockRows(TextureFormat format, const uint8_t* source, int width, int height, size_t sourceSize,
                   uint8_t* destination, int destinationWidth, int destinationHeight, bool clearRest)
{
    if (source == nullptr || destination == nullptr)
        return;
    const size_t blockBytes = BlockBytes(format);
    const size_t sourceRow = blockBytes * BlocksAlong(width);
    const size_t destinationRow = blockBytes * BlocksAlong(destinationWidth);
    const size_t destinationRows = BlocksAlong(destinationHeight);
    // A destination narrower or lower than the source takes what fits rather than overrunning.
    const size_t copiedRow = std::min(sourceRow, destinationRow);
    const size_t copiedRows = std::min(BlocksAlong(height), destinationRows);
    for (size_t row = 0; row < destinationRows; ++row)
    {
        uint8_t* to = destination + row * destinationRow;
        size_t copied = 0;
        // The size test also keeps the unsigned subtraction below from wrapping. For DXT1 at width
        // 16 a row is 32 bytes; with 60 stored, row 1 has 28 left and copies 3 blocks, 24 bytes.
        if (row < copiedRows && row * sourceRow < sourceSize)
        {
            // Whole blocks only: a stored level may end inside its last block.
            const size_t available = std::min(copiedRow, (sourceSize - row * sourceRow) / blockBytes * blockBytes);
            memcpy(to, source + row * sourceRow, available);
            copied = available;
        }
        if (clearRest && copied < destinationRow)
            memset(to + copied, 0, destinationRow - copied);
    }
}

// No destination height is passed, so the destination must have room for every source block row.
void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination,
                             int destinationWidth)
{
    if (source == nullptr || destination == nullptr)
        return;
    const size_t sourceBlocks = BlocksAlong(width);
    const size_t destinationBlocks = BlocksAlong(destinationWidth);
    const size_t copied = std::min(sourceBlocks, destinationBlocks);
    const size_t rows = BlocksAlong(height);
    for (size_t row = 0; row < rows; ++row)
    {
        const uint8_t* from = source + row * sourceBlocks * 8;
        uint8_t* to = destination + row * destinationBlocks * 16;
        for (size_t block = 0; block < copied; ++block, from += 8, to += 16)
        {
            // With both alpha endpoints at 255 and all index bits set, each pixel decodes to alpha
            // 255.
            memset(to, 0xFF, 8);
            memcpy(to + 8, from, 8);
        }
    }
}
