/*
 * Copies or fills a rectangle of two-pixel bytes within the register write that starts it.
 * WriteRegister stores each byte, and a write to register 0 hands the gathered addresses and sizes
 * to Blit. Blit walks the rows with 16-bit addresses that wrap at 64K, and WritePixel merges each
 * byte with what the destination holds. The count Blit returns sets the cycle cost.
 */
#include "Assets/Editor/EmulationCode/Code/Chips/ByteBlitter/ByteBlitter.h"

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"

namespace
{
constexpr uint32_t kRamSize = 0xC000;
constexpr int kTransferSetupCycles = 20;
// Width and height registers hold their value XOR 4.
constexpr uint8_t kSizeXor = 0x04;
} // namespace

ByteBlitter::ByteBlitter(M6809Bus* board_, uint8_t* ram_) : board(board_), ram(ram_)
{
}

ByteBlitter::~ByteBlitter() = default;

int ByteBlitter::WriteRegister(uint32_t address, uint8_t value)
{
    const int reg = int(address & 7);
    registers[reg] = value;
    // Register 0 starts the transfer, so the others must be loaded first; they keep their values
    // afterwards.
    if (reg != 0)
        return 0;
    const uint16_t source = uint16_t((registers[2] << 8) | registers[3]);
    const uint16_t destination = uint16_t((registers[4] << 8) | registers[5]);
    const int width = registers[6] ^ kSizeXor;
    const int height = registers[7] ^ kSizeXor;
    return kTransferSetupCycles + 2 * Blit(source, destination, width, height, value);
}

void ByteBlitter::WritePixel(uint16_t address, uint8_t value, uint8_t flags, uint8_t keep, uint8_t colour)
{
    const uint8_t old = (address < kRamSize && ram != nullptr) ? ram[address] : board->Read8(address);
    if (flags & kTransparent)
    {
        // Each zero source pixel adds its half to the mask: 0x50 over 0x37 gives keep 0x0F and the
        // result 0x57.
        if ((value & 0xF0) == 0)
            keep |= 0xF0;
        if ((value & 0x0F) == 0)
            keep |= 0x0F;
    }
    // The colour comes in after the transparency test, so the source still decides which pixels
    // are drawn.
    const uint8_t data = (flags & kSolid) ? colour : value;
    board->Write8(address, uint8_t((data & ~keep) | (old & keep)));
}

int ByteBlitter::Blit(uint16_t source, uint16_t destination, int width, int height, uint8_t flags)
{
    const uint8_t keep = uint8_t(((flags & kKeepLow) ? 0x0F : 0) | ((flags & kKeepHigh) ? 0xF0 : 0));
    // With both halves kept, nothing is read or written and only the setup cycles are charged.
    if (keep == 0xFF)
        return 0;
    const uint16_t sourceByteStep = (flags & kSourceStride256) ? 256 : 1;
    const uint16_t sourceRowStep = (flags & kSourceStride256) ? 1 : uint16_t(width);
    const uint16_t destinationByteStep = (flags & kDestinationStride256) ? 256 : 1;
    const bool shift = (flags & kShift) != 0;
    // Shifting moves each source pixel into the other half of a destination byte, so the
    // keep masks and the solid colour's nibbles swap roles.
    const uint8_t lowKeep = (flags & kKeepHigh) ? 0x0F : 0;
    const uint8_t highKeep = (flags & kKeepLow) ? 0xF0 : 0;
    const uint8_t colour = shift ? uint8_t((registers[1] << 4) | (registers[1] >> 4)) : registers[1];

    int count = 0;
    uint16_t sourceRow = source;
    uint16_t destinationRow = destination;
    for (int row = 0; row < height; ++row)
    {
        uint16_t s = sourceRow;
        uint16_t d = destinationRow;
        if (!shift)
        {
            for (int i = 0; i < width; ++i)
            {
                WritePixel(d, board->Read8(s), flags, keep, colour);
                s = uint16_t(s + sourceByteStep);
                d = uint16_t(d + destinationByteStep);
            }
            if (width > 0)
                count += 2 * width;
        }
        else
        {
            // A row of n bytes spreads over n + 1: 0x12, 0x34 over 0xAB, 0xCD, 0xEF gives 0xA1,
            // 0x23, 0x4F. The two outer halves have no source pixel, so they are kept. Width 0
            // still reads one byte and writes two.
            uint8_t b = board->Read8(s);
            WritePixel(d, uint8_t(b >> 4), flags, uint8_t(lowKeep | 0xF0), colour);
            for (int i = 1; i < width; ++i)
            {
                s = uint16_t(s + sourceByteStep);
                d = uint16_t(d + destinationByteStep);
                const uint8_t next = board->Read8(s);
                WritePixel(d, uint8_t(((b & 0x0F) << 4) | (next >> 4)), flags, uint8_t(lowKeep | highKeep), colour);
                b = next;
            }
            d = uint16_t(d + destinationByteStep);
            WritePixel(d, uint8_t((b & 0x0F) << 4), flags, uint8_t(highKeep | 0x0F), colour);
            // From width 1 up this equals n reads plus n + 1 writes; width 0 also counts 3.
            count += width >= 2 ? 2 * width + 1 : 3;
        }
        sourceRow = uint16_t(sourceRow + sourceRowStep);
        // Only the low byte steps here, so row 0x10FF is followed by 0x1000.
        if (flags & kDestinationStride256)
            destinationRow = uint16_t((destinationRow & 0xFF00) | ((destinationRow + 1) & 0x00FF));
        else
            destinationRow = uint16_t(destinationRow + width);
    }
    return count;
}
