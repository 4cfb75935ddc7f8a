/*
 * Composes the machine's picture from the memory image it shares with the board. RunFrame draws
 * playfield and sprites as palette indices into separate areas of one layer buffer, then lets the
 * board run; the Convert methods later turn those indices into RGBA. Initialize must succeed
 * before loading, patching or rendering, which use the buffers without a null check. LoadProgram
 * comes before PatchBootRom and the first frame.
 */
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloMachine.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloBoard.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

namespace
{
// The tile-word table the boot skip writes (twice) into the program ROM, as (word, repeat) runs.
struct TileRun
{
    uint16_t word;
    uint8_t count;
};
// The counts add up to 178 words, exactly the 356 bytes of the table. PatchBootRom fills an
// uninitialised array from them, so a shorter list would copy stray bytes into the ROM.
constexpr TileRun kBootTileRuns[] = {
    {0x2030, 9}, {0x9BB0, 1}, {0x2030, 1}, {0x9BB0, 1}, {0x2030, 4}, {0x9B80, 1}, {0x0910, 1}, {0x9B80, 15},
    {0x2030, 6}, {0x9BB0, 1}, {0x2030, 4}, {0x9B80, 1}, {0x2030, 3}, {0x9B80, 14}, {0x2030, 13}, {0x9BB0, 1},
    {0x2030, 2}, {0x9BB0, 1}, {0x2030, 5}, {0x9BB4, 1}, {0x9B80, 12}, {0x2030, 9}, {0x9BB4, 1}, {0x2030, 5},
    {0x9BB0, 1}, {0x9BB4, 2}, {0x9B80, 12}, {0x0910, 2}, {0x9BB0, 11}, {0x9BB4, 7}, {0x9B80, 10}, {0x0910, 2},
    {0x2030, 3}, {0x9BB0, 1}, {0x2030, 6}, {0x9BB0, 1}, {0x2030, 8},
};
constexpr uint32_t kBootTableBytes = 356;
constexpr uint32_t kBootTableAddresses[] = {0x2F4D8, 0x2FD58};

inline uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Going through bytes keeps R, G, B, A in that memory order on any processor, so an entry can
    // be copied straight into a pixel.
    uint8_t bytes[4] = {r, g, b, a};
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}
} // namespace

DunveloMachine::~DunveloMachine()
{
    Shutdown();
}

bool DunveloMachine::Initialize()
{
    Shutdown();
    M68000MemoryMap map;
    map.fields[M68000MemoryMap::kAddressMask] = DunveloBoard::kAddressMask;
    map.fields[10] = DunveloBoard::kAddressMask;
    board = new DunveloBoard();
    memory = new uint8_t[kMemorySize]();
    graphics = new uint8_t[kGraphicsSize]();
    outputBuffer = new uint8_t[kOutputBytes]();
    for (int i = 0; i < 512; ++i)
    {
        // Index bits 6-8 give red, 0-2 green and 3-5 blue, each level 0-7 scaled to 0-252. Index
        // 0x1C7 holds 7, 7 and 0, so it becomes 252, 252, 0.
        colourTable[3 * i] = uint8_t((i >> 6 & 7) * 36);
        colourTable[3 * i + 1] = uint8_t((i & 7) * 36);
        colourTable[3 * i + 2] = uint8_t((i >> 3 & 7) * 36);
    }
    layerBuffer = new uint8_t[size_t(kLayerRows) * kLayerRowBytes]();
    for (int r = 0; r < kLayerRows; ++r)
        layerRows[r] = layerBuffer + size_t(r) * kLayerRowBytes;
    std::memset(tileCache, 0, sizeof(tileCache));
    std::memset(palette, 0, sizeof(palette));
    return board->Initialize(map, memory) == 1;
}

void DunveloMachine::Shutdown()
{
    // The board goes first because it was given the memory pointer. Nulling each pointer lets the
    // destructor run Shutdown a second time.
    delete board;
    board = nullptr;
    delete[] memory;
    memory = nullptr;
    delete[] graphics;
    graphics = nullptr;
    delete[] layerBuffer;
    layerBuffer = nullptr;
    std::memset(layerRows, 0, sizeof(layerRows));
    delete[] outputBuffer;
    outputBuffer = nullptr;
}

void DunveloMachine::RunFrame()
{
    if (board == nullptr)
        return;
    // Composed before the cycles run, so a change the program makes to video memory appears one
    // frame later.
    RenderLayers();
    board->RunCpuFrame();
}

void DunveloMachine::LoadProgram(const uint8_t* data, uint32_t length)
{
    std::memcpy(memory, data, length);
    board->SelectBoardVariant(3);
    memory[kInputs] = 0xFF;
    memory[kInputs + 1] = 0xFF;
    memory[kJoysticks] = 0xFF;
    memory[kJoysticks + 1] = 0xFF;
    memory[kConfiguration] = 0xFB;
    memory[kConfiguration + 1] = 0x43;
    // Last, because a 68000 reset fetches its stack pointer and start address from the first eight
    // bytes of the ROM just copied.
    board->Reset();
}

void DunveloMachine::LoadGraphics(const uint8_t* data, uint32_t length)
{
    // Load before the first frame: tiles already drawn are not redrawn for new graphics, as
    // RenderLayers compares only code and attribute.
    std::memcpy(graphics, data, length);
}

void DunveloMachine::PressCoinOrStart()
{
    // Inputs are active low. The frame runs at once so that the program can see the cleared bit
    // before UpdateControls rewrites the whole byte.
    memory[kInputs] &= uint8_t(~1);
    RunFrame();
}

namespace
{
// 7 when the first bit is set, else 15 when the second is, else 8 (centred).
uint8_t StickNibble(unsigned bits, unsigned seven, unsigned fifteen)
{
    if (bits & seven)
        return 7;
    if (bits & fifteen)
        return 15;
    return 8;
}
} // namespace

void DunveloMachine::UpdateControls(int, unsigned bits)
{
    if (memory == nullptr)
        return;
    // (bit in `bits`, bit of the input byte at 0xD0000 it clears)
    static constexpr struct
    {
        unsigned control;
        uint8_t input;
    } kButtons[] = {{0x0004, 0x01}, {0x0008, 0x02}, {0x0100, 0x10}, {0x0200, 0x20}, {0x4000, 0x40}, {0x8000, 0x80}};
    uint8_t inputs = 0xFF;
    for (const auto& b : kButtons)
    {
        if (bits & b.control)
            inputs &= uint8_t(~b.input);
    }
    // For bits 0x2104 the buttons 0x0004 and 0x0100 clear 0x01 and 0x10, giving 0xEE, and the
    // joystick bytes become 0x78 and 0x88.
    memory[kInputs] = inputs;
    memory[kInputs + 1] = 0xFF;
    memory[kJoysticks] = uint8_t(StickNibble(bits, 0x2000, 0x1000) << 4 | StickNibble(bits, 0x0800, 0x0400));
    memory[kJoysticks + 1] = uint8_t(StickNibble(bits, 0x0080, 0x0040) << 4 | StickNibble(bits, 0x0020, 0x0010));
}

void DunveloMachine::PatchBootRom()
{
    // 0x20 is the ASCII space, so these fills blank text. The first covers 15 bytes, and the byte
    // at 0x1AE7 is kept.
    std::memset(memory + 0x1AD8, 0x20, 0x1AE6 - 0x1AD8 + 1);
    std::memset(memory + 0x1AE8, 0x20, 190);
    std::memset(memory + 0x3BD63, 0x20, 190);
    uint8_t table[kBootTableBytes];
    uint32_t at = 0;
    for (const TileRun& run : kBootTileRuns)
    {
        for (int i = 0; i < run.count && at + 2 <= kBootTableBytes; ++i)
        {
            table[at++] = uint8_t(run.word >> 8);
            table[at++] = uint8_t(run.word);
        }
    }
    for (uint32_t address : kBootTableAddresses)
        std::memcpy(memory + address, table, kBootTableBytes);
    std::memcpy(memory + 0x397BD, "   VORLEK   ", 12);
}

// ---- video ------------------------------------------------------------------------------------------

void DunveloMachine::RenderLayers()
{
    for (int i = 0; i < 64; ++i)
    {
        // Nine bits of each big-endian word count: 0x01C7 picks colour 0x1C7. Only slots 64-127
        // are filled; the others stay zero, which makes index 0 fully transparent.
        const uint8_t* word = memory + kPaletteRam + 2 * i;
        const int index = (word[0] & 1) << 8 | word[1];
        const uint8_t* rgb = colourTable + 3 * index;
        palette[64 + i] = PackRgba(rgb[0], rgb[1], rgb[2], 0xFF);
    }
    for (int k = 0; k < 1024; ++k)
    {
        const uint8_t code = memory[kPlayfield + 1 + 4 * k];
        const uint8_t attribute = memory[kPlayfield + 3 + 4 * k];
        uint8_t* cached = tileCache + 4 * k;
        // Unchanged cells keep their pixels from earlier frames. A palette change needs no redraw,
        // because the layer holds indices, not colours.
        if (cached[1] == code && cached[3] == attribute)
            continue;
        cached[1] = code;
        cached[3] = attribute;
        DrawTile(k, code, attribute);
    }
    for (int r = 0; r < 512; ++r)
        std::memset(layerRows[r] + kSpriteColumn, 0, 512);
    DrawSprites();
}

void DunveloMachine::DrawTile(int k, uint8_t code, uint8_t a)
{
    // Attribute bits 0-1 and 6-7 extend the code to 12 bits: code 0x25 with attribute 0x91 gives
    // tile 0x925 and base 0x60.
    const int tile = code | ((a & 3) | (a >> 4 & 0xC)) << 8;
    const uint8_t base = uint8_t((a & 0x30) ^ 0x70);
    const bool mirrorColumns = (a & 4) != 0;
    const bool mirrorRows = (a & 8) != 0;
    const uint8_t* pixels = graphics + kTileGraphics + uint32_t(tile) * 64;
    const int row0 = kPlayfieldRow + 16 * (k >> 5);
    const int column0 = 16 * (k & 31);
    for (int i = 0; i < 8; ++i)
    {
        const uint8_t* source = pixels + 8 * (mirrorRows ? 7 - i : i);
        uint8_t* out = layerRows[row0 + 2 * i] + column0;
        for (int j = 0; j < 8; ++j)
        {
            const uint8_t p = uint8_t(source[mirrorColumns ? 7 - j : j] | base);
            out[2 * j] = p;
            out[2 * j + 1] = p;
        }
    }
}

void DunveloMachine::DrawSprites()
{
    for (int n = 1; n < 256; ++n)
    {
        const uint8_t* entry = memory + kSpriteTable + 8 * n;
        const int y = entry[1];
        const uint8_t f = entry[3];
        const int top = 514 - 2 * y;
        // y = 1 gives top 512 and is skipped as well. y = 2 gives 510, and the rows past 511 wrap
        // to 0-29, which ConvertForeground does not show.
        if (y == 0 || top >= 512)
            continue;
        const int sprite = entry[5] | (f >> 3 & 1) << 8 | (f >> 6 & 1) << 9;
        const uint8_t base = uint8_t(((f & 3) << 4) ^ 0x70);
        const int left = 2 * entry[7];
        const bool mirrorColumns = (f & 0x10) != 0;
        const bool mirrorRows = (f & 0x20) != 0;
        const uint8_t* pixels = graphics + uint32_t(sprite) * 1024;
        for (int i = 0; i < 32; ++i)
        {
            const uint8_t* source = pixels + 32 * (mirrorRows ? 31 - i : i);
            uint8_t* out = layerRows[(top + i) & 0x1FF] + kSpriteColumn;
            for (int j = 0; j < 32; ++j)
            {
                const uint8_t p = source[mirrorColumns ? 31 - j : j];
                // A low nibble of 0 is transparent, and later table entries cover earlier ones.
                // Columns wrap, so a sprite at left 510 continues at column 0.
                if (p & 0xF)
                    out[(left + j) & 0x1FF] = uint8_t(p | base);
            }
        }
    }
}

// The playfield's rows are 8 emulated pixels drawn twice wide and only every other layer row is used; each
// used row is shown on two output rows. The converted area is always 512 x 512 whatever the caller's width,
// so the scratch buffer is indexed with its own 512-pixel stride.
void DunveloMachine::ConvertBackground(const RenderTarget& target)
{
    // 240 rows shown twice fill 480 of the scratch buffer's 512 rows. ConvertForeground also
    // writes 480, so the last 32 stay zero and come out transparent.
    for (int m = 0; m < 240; ++m)
    {
        const uint8_t* row = layerRows[kPlayfieldRow + 2 * m];
        std::memcpy(outputBuffer + 1024 * m, row, 512);
        std::memcpy(outputBuffer + 1024 * m + 512, row, 512);
    }
    for (int i = 0; i < kRenderSize; ++i)
    {
        const uint8_t* source = outputBuffer + kRenderSize * i;
        uint8_t* out = target.pixels + size_t(i) * target.rowBytes;
        // All four bytes: an alpha left from the foreground render would make the background see-through
        // wherever no sprite is.
        for (int j = 0; j < kRenderSize; ++j)
            std::memcpy(out + 4 * j, &palette[source[j]], 4);
    }
}

void DunveloMachine::ConvertForeground(const RenderTarget& target)
{
    // Layer row 32 becomes output row 0: a sprite with y = 200 has top 114 and starts at output
    // row 82.
    for (int r = 0; r < 480; ++r)
        std::memcpy(outputBuffer + 512 * r, layerRows[32 + r] + kSpriteColumn, 512);
    for (int i = 0; i < kRenderSize; ++i)
    {
        const uint8_t* source = outputBuffer + kRenderSize * i;
        uint8_t* out = target.pixels + size_t(i) * target.rowBytes;
        // Empty pixels are copied too, since their zero bytes must replace what a background
        // render left in the same target.
        for (int j = 0; j < kRenderSize; ++j)
            std::memcpy(out + 4 * j, &palette[source[j]], 4);
    }
}
