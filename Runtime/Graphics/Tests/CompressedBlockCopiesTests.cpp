#include "Runtime/Graphics/CompressedBlockCopies.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Blocks whose every byte names the block: 16 * block + byte index within it.
std::vector<uint8_t> NumberedBlocks(int count, int blockBytes)
{
    std::vector<uint8_t> data(count * blockBytes);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(16 * (i / blockBytes) + i % blockBytes);
    return data;
}

TEST(CompressedBlockCopiesTests, BlockRowsLandAtTheDestinationPitch)
{
    // 8 x 4 DXT1 (two blocks) into 16 x 12 (four blocks by three rows).
    const std::vector<uint8_t> source = NumberedBlocks(2, 8);
    for (bool clearRest : {false, true})
    {
        SCOPED_TRACE(clearRest);
        std::vector<uint8_t> destination(4 * 3 * 8, 0xEE);
        CopyBlockRows(kTexFormatDXT1, source.data(), 8, 4, source.size(), destination.data(), 16, 12, clearRest);
        std::vector<uint8_t> expected(4 * 3 * 8, clearRest ? 0 : 0xEE);
        std::copy(source.begin(), source.end(), expected.begin());
        EXPECT_EQ(expected, destination);
    }

    // 16-byte blocks for DXT5: 5 x 6 is two by two blocks, copied into 8 x 8.
    const std::vector<uint8_t> dxt5 = NumberedBlocks(4, 16);
    std::vector<uint8_t> destination(4 * 16, 0xEE);
    CopyBlockRows(kTexFormatDXT5, dxt5.data(), 5, 6, dxt5.size(), destination.data(), 8, 8, false);
    EXPECT_EQ(dxt5, destination);
}

TEST(CompressedBlockCopiesTests, ShortSourcesAndSmallDestinationsAreNotOverrun)
{
    // A 5 x 5 ETC level is stored as 13 bytes: one whole block of the first row is there.
    const std::vector<uint8_t> full = NumberedBlocks(4, 8);
    const std::vector<uint8_t> stored(full.begin(), full.begin() + 13);
    std::vector<uint8_t> destination(4 * 8, 0xEE);
    CopyBlockRows(kTexFormatETC_RGB4, stored.data(), 5, 5, stored.size(), destination.data(), 8, 8, true);
    std::vector<uint8_t> expected(4 * 8, 0);
    std::copy(full.begin(), full.begin() + 8, expected.begin());
    EXPECT_EQ(expected, destination);

    // 12 x 8 into 4 x 4 takes the first block only; a guard block after it stays.
    const std::vector<uint8_t> wide = NumberedBlocks(6, 8);
    std::vector<uint8_t> small(2 * 8, 0xEE);
    CopyBlockRows(kTexFormatETC2_RGB, wide.data(), 12, 8, wide.size(), small.data(), 4, 4, true);
    EXPECT_EQ(std::vector<uint8_t>(wide.begin(), wide.begin() + 8), std::vector<uint8_t>(small.begin(), small.begin() + 8));
    EXPECT_EQ(std::vector<uint8_t>(8, 0xEE), std::vector<uint8_t>(small.begin() + 8, small.end()));
}

TEST(CompressedBlockCopiesTests, DXT1BlocksGainOpaqueAlpha)
{
    // 8 x 8 DXT1 (two by two blocks) into a DXT5 level 12 wide (three blocks per row).
    const std::vector<uint8_t> source = NumberedBlocks(4, 8);
    std::vector<uint8_t> destination(3 * 2 * 16, 0xEE);
    ConvertDXT1BlocksToDXT5(source.data(), 8, 8, destination.data(), 12);
    std::vector<uint8_t> expected(3 * 2 * 16, 0xEE);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
        {
            uint8_t* block = &expected[(row * 3 + column) * 16];
            std::fill(block, block + 8, 0xFF);
            std::copy(source.begin() + (row * 2 + column) * 8, source.begin() + (row * 2 + column + 1) * 8, block + 8);
        }
    EXPECT_EQ(expected, destination);
}
} // namespace
