// The DMA blitter on a TMS34010 board: every basic mode and the clipping rules against a
// pixel-by-pixel model of the mode table, the extended blitter's operations, flips, clip window,
// skips, scaling and compressed rows, and sources that run off the image ROM.

#include "Assets/Editor/EmulationCode/Code/Chips/DmaBlitter/DmaBlitter.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
const uint32_t kImageRom = 0x02000000;   // bit address of the image ROM window
// One plane is 512 x 512 bytes. The palette byte of the pixel at byte d sits at d + kPlane, so a
// complete picture takes two planes.
const uint32_t kPlane = 0x40000;

// Signed fields let a test ask for a negative offset or position; Load narrows them to 16 bits, so
// -3 reaches the register as 0xFFFD.
struct BasicRegisters
{
    int offset = 0;
    uint32_t source = kImageRom;   // bit address
    int dstX = 0, dstY = 0, width = 0, height = 0;
    uint16_t palette = 0, colour = 0;
};

// ExpectBlit is the main path through this fixture: Expected models the blit on a copy of video
// RAM, Blit runs the real one, and the two pictures are compared over both planes.
class BasicBlitterTest : public ::testing::Test
{
protected:
    // The image pattern and the background are both fixed, so a failure repeats exactly. Pixels
    // start as 0xA0 and palette bytes as 0xA1 (i >> 18 is 0 or 1), which tells an untouched byte
    // in one plane from one in the other.
    void SetUp() override
    {
        // Image ROM: a pattern with zeros every few bytes, so that transparency shows.
        for (size_t i = 0; i < rig.imageRom.size(); ++i)
            rig.imageRom[i] = (i % 5 == 2) ? 0 : (uint8_t)(i * 7 + 1);
        rig.Place(Tms34010Rig::kSmallBase, {0xC0FF});   // idle: JRUC idle
        Tms34010Cpu& c = rig.Start(Tms34010Rig::kSmallBase);
        DmaBlitter::Attach(c);
        cpu = &c;
        // Video RAM and its palette plane start with a background the blits must not touch.
        for (uint32_t i = 0; i < 2 * kPlane; ++i)
            cpu->videoRam[i] = (uint8_t)(0xA0 + (i >> 18));
    }

    // Fills the register file without starting anything. The source is a 32-bit bit address split
    // over two registers, low half first.
    void Load(const BasicRegisters& r)
    {
        uint16_t* regs = DmaBlitter::Registers(*cpu);
        regs[DmaBlitter::kOffset] = (uint16_t)r.offset;
        regs[DmaBlitter::kSourceLow] = (uint16_t)r.source;
        regs[DmaBlitter::kSourceHigh] = (uint16_t)(r.source >> 16);
        regs[DmaBlitter::kDestinationX] = (uint16_t)r.dstX;
        regs[DmaBlitter::kDestinationY] = (uint16_t)r.dstY;
        regs[DmaBlitter::kWidth] = (uint16_t)r.width;
        regs[DmaBlitter::kHeight] = (uint16_t)r.height;
        regs[DmaBlitter::kPalette] = r.palette;
        regs[DmaBlitter::kColour] = r.colour;
    }

    // Runs a blit through the processor's DMA control path.
    void Blit(const BasicRegisters& r, uint16_t control)
    {
        Load(r);
        // A pending bit left by an earlier blit would make X1Raised true whatever this one does,
        // so it is cleared before the start.
        cpu->IoRegisterWord(Tms34010Cpu::kINTPEND) = 0;
        cpu->WriteDmaControl(control);
    }

    bool X1Raised() const { return cpu->IoRegisterWord(Tms34010Cpu::kINTPEND) & Tms34010Cpu::kIntX1; }

    // Returns a copy, so the snapshot stays as it was when a later blit changes the live memory.
    std::vector<uint8_t> VideoRam() const { return std::vector<uint8_t>(cpu->videoRam, cpu->videoRam + 2 * kPlane); }

    // What the mode table says a blit does, pixel by pixel, applied to a copy of video RAM.
    std::vector<uint8_t> Expected(const BasicRegisters& r, int mode) const
    {
        // Starting from the current contents means that a pixel the mode leaves alone is expected
        // to keep what earlier blits drew there.
        std::vector<uint8_t> v = VideoRam();
        // Rows and columns are cut at 512 before the size limits are tested. DST_Y 505 with HEIGHT
        // 30 gives 512 - 505 = 7 rows.
        int rows = r.height + r.dstY >= 512 ? 512 - r.dstY : r.height;
        int columns = r.width + r.dstX >= 512 ? 512 - r.dstX : r.width;
        // The limits apply to the clipped sizes. DST_X -100 with WIDTH 600 ends at 500, so nothing
        // is cut, and the 600 columns left exceed 512 and reject the blit.
        if (rows > 256 || columns > 512 || r.dstY < 0 || r.dstY > 510 || r.dstX > 512 || rows == 0 ||
            columns == 0 || mode < 2)
            return v;
        // S and T are the two source row steps, rounded down to a multiple of 4. WIDTH 13 and
        // OFFSET 6 give S = 22 & ~3 = 20 and T = -4 & ~3 = -4; the mask also rounds negative
        // values downwards.
        const int S = (r.width + r.offset + 3) & ~3;
        const int T = (r.offset + 3 - r.width) & ~3;
        // Bits 2 and 3 both set select a fill whatever the higher bits are, so 12-15, 28-31, 44-47
        // and 60-63 all qualify.
        const bool fill = (mode & 0xC) == 0xC;
        // In these modes the source is read towards lower addresses while the destination still
        // advances to the right, which mirrors the row.
        const bool left = mode == 18 || mode == 50 || mode == 19 || mode == 24 || mode == 26;
        // Modes 40 and 42 take the T step between rows but read forwards within a row, so
        // direction and row step need separate flags.
        const bool stepT = left || mode == 40 || mode == 42;
        const bool transparentSource = mode == 2 || mode == 34 || mode == 18 || mode == 50;
        const bool opaqueSource = mode == 3 || mode == 19;
        const bool transparentColour = mode == 8 || mode == 10 || mode == 24 || mode == 26 || mode == 40 || mode == 42;
        const bool opaqueColour = mode == 9 || mode == 11;
        // A mode in none of the groups draws nothing, and the unchanged copy is the expected
        // result.
        if (!fill && !transparentSource && !opaqueSource && !transparentColour && !opaqueColour)
            return v;
        // The low three bits of the bit address are dropped: the model's sources start on a byte.
        const uint32_t base = r.source >> 3;
        for (int i = 0; i < rows; ++i)
            for (int k = 0; k < columns; ++k)
            {
                // Columns left of the screen still use up source pixels. With DST_X -5 the first
                // visible pixel comes from k = 5, not from the first source byte.
                int x = r.dstX + k;
                if (x < 0)
                    continue;   // a negative DST_X clips at the left edge
                // Unsigned arithmetic lets negative steps wrap, and the mask on the next line
                // keeps the byte address within 29 bits. Source 0xFFFFFFF0 is byte 0x1FFFFFFE, so
                // k = 2 reads byte 0.
                uint32_t at = base + (uint32_t)(i * (stepT ? T : S)) + (uint32_t)(left ? -k : k);
                // The read goes through the processor's own memory map, so unmapped space gives
                // the model the same value that the processor would see there.
                uint8_t s = (uint8_t)cpu->ReadBits((at & 0x1FFFFFFF) * 8, 8);
                size_t d = (size_t)(r.dstY + i) * 512 + (size_t)x;
                bool write = true;
                uint8_t pixel = 0;
                // The transparent modes clear write on a zero source pixel. The opaque modes
                // always write: the source byte itself, or in the colour modes the colour for a
                // nonzero pixel and 0 for a zero one.
                if (fill)
                    pixel = (uint8_t)r.colour;
                else if (transparentSource)
                    write = s != 0, pixel = s;
                else if (opaqueSource)
                    pixel = s;
                else if (transparentColour)
                    write = s != 0, pixel = (uint8_t)r.colour;
                else
                    pixel = s ? (uint8_t)r.colour : 0;
                // Pixel and palette change together or not at all. Just the low byte of the
                // palette register is stored, so 0x1234 leaves 0x34.
                if (write)
                    v[d] = pixel, v[d + kPlane] = (uint8_t)r.palette;
            }
        return v;
    }

    // Checks the picture, the completion interrupt and the control register, and expects the last
    // two even from modes and sizes that draw nothing.
    void ExpectBlit(const BasicRegisters& r, int mode, const char* what)
    {
        // The model has to run first, because it copies live video RAM and some sources lie in
        // video RAM themselves. After the blit it would start from the finished picture.
        std::vector<uint8_t> expected = Expected(r, mode);
        Blit(r, (uint16_t)(0x8000 | mode));
        std::vector<uint8_t> actual = VideoRam();
        // This is an ASSERT because the search below uses one size to index both vectors.
        ASSERT_EQ(actual.size(), expected.size());
        size_t first = 0;
        while (first < actual.size() && actual[first] == expected[first])
            ++first;
        // Equal pictures leave first at the end of the vectors. The message indexes them at first,
        // which is in range because gtest evaluates it just on failure.
        EXPECT_EQ(first, actual.size()) << what << " mode " << mode << ": first differing byte 0x" << std::hex << first
                                        << " is 0x" << int(actual[first]) << ", expected 0x" << int(expected[first]);
        EXPECT_TRUE(X1Raised()) << what << " mode " << mode;
        // Bit 15 starts the blit and must be gone afterwards, leaving the bare mode number.
        EXPECT_EQ(DmaBlitter::Registers(*cpu)[DmaBlitter::kControl], mode) << "CONTROL reads idle afterwards";
    }

    // Board type 0 sends control writes to the basic blitter; the last test in this file builds a
    // type 2 board to reach the extended one.
    Tms34010Rig rig{0, 6};
    Tms34010Cpu* cpu = nullptr;
};

TEST_F(BasicBlitterTest, ModeTwoAndThreeOfTheWorkedExample)
{
    // Source bytes 5 0 7 9 at the start of the image ROM.
    uint8_t* rom = cpu->HostByte(kImageRom);
    const uint8_t bytes[] = {5, 0, 7, 9};
    std::memcpy(rom, bytes, 4);
    BasicRegisters r;
    r.width = 4, r.height = 1, r.dstX = 10, r.dstY = 3, r.palette = 0x21;
    Blit(r, 0x8002);
    // DST_Y 3 and DST_X 10 give byte 3 x 512 + 10 = 1546, so the four pixels fall on 1546 to 1549.
    const uint8_t* v = cpu->videoRam;
    EXPECT_EQ(v[1546], 5);
    EXPECT_EQ(v[1547], 0xA0) << "a zero source pixel leaves mode 2's destination alone";
    EXPECT_EQ(v[1548], 7);
    EXPECT_EQ(v[1549], 9);
    EXPECT_EQ(v[kPlane + 1546], 0x21);
    // The skipped pixel must keep its old palette byte as well as its old colour.
    EXPECT_EQ(v[kPlane + 1547], 0xA1);
    EXPECT_EQ(v[kPlane + 1549], 0x21);
    EXPECT_TRUE(X1Raised());

    // The same source is drawn over the first result. Mode 3 now writes the zero pixel too, so
    // byte 1547 and its palette byte change at last.
    Blit(r, 0x8003);
    EXPECT_EQ(v[1547], 0);
    EXPECT_EQ(v[kPlane + 1547], 0x21);
}

TEST_F(BasicBlitterTest, EveryModeMatchesTheModeTable)
{
    BasicRegisters r;
    // WIDTH 13 with OFFSET 6 makes the row steps S = 20 and T = -4 differ in size and sign, so a
    // mode using the wrong one shows. Palette and colour have nonzero high bytes that must not
    // reach video RAM.
    r.width = 13, r.height = 5, r.dstX = 100, r.dstY = 40, r.offset = 6, r.palette = 0x1234, r.colour = 0x5A6B;
    // Leftward modes read backwards from the source address: start well inside the ROM.
    r.source = kImageRom + 8 * 0x4000 + 8;
    for (int mode = 0; mode < 64; ++mode)
    {
        ExpectBlit(r, mode, "13 x 5");
        // The 20-pixel step exceeds the width of 13, so neighbouring positions do not overlap.
        // They repeat after seven modes, which is harmless because the model starts from the
        // current picture.
        r.dstX = 100 + (mode % 7) * 20;   // move around so that each mode draws over fresh background
    }
}

TEST_F(BasicBlitterTest, NegativeOffsetAndLeftwardRowsStepBackwards)
{
    BasicRegisters r;
    // WIDTH 9 with OFFSET -3 gives S = 9 & ~3 = 8, so forward rows overlap by one source byte, and
    // T = -9 & ~3 = -12.
    r.width = 9, r.height = 4, r.dstX = 7, r.dstY = 300, r.offset = -3, r.colour = 0x44, r.palette = 0x09;
    r.source = kImageRom + 8 * 0x8000 + 8 * 3;
    // The list covers forward modes with step S (2, 3, 9), leftward ones (18, 19, 24), forward
    // reading with step T (40) and a fill that needs no source (12).
    for (int mode : {2, 3, 9, 18, 19, 24, 40, 12})
        ExpectBlit(r, mode, "negative OFFSET");
}

TEST_F(BasicBlitterTest, ClipRules)
{
    struct Case
    {
        // The text is also the failure message, so it states the rule that the row checks.
        const char* what;
        int dstX, dstY, width, height;
    };
    const Case cases[] = {
        {"right edge: DST_X 500, WIDTH 20 draws 12 columns", 500, 10, 20, 2},
        {"bottom edge: rows stop at 511", 20, 505, 6, 30},
        {"DST_Y 510 draws its one row", 30, 510, 6, 4},
        {"DST_Y 511 draws nothing", 40, 511, 6, 1},
        {"DST_Y negative draws nothing", 40, -1, 6, 3},
        {"DST_X 512 draws nothing", 512, 5, 6, 3},
        {"HEIGHT 300 draws nothing", 0, 0, 6, 300},
        {"HEIGHT 256 is drawn", 0, 0, 6, 256},
        {"WIDTH 0 draws nothing", 0, 0, 0, 4},
        {"negative DST_X clips the left columns", -5, 60, 12, 3},
        {"negative DST_X past the whole width draws nothing", -20, 60, 12, 3},
        {"negative DST_X with a width beyond 512 columns draws nothing", -100, 60, 600, 2},
    };
    // A forward copy, a leftward copy and a fill must obey the same clipping. All cases share one
    // screen, and Expected allows for what is already drawn.
    for (const Case& c : cases)
        for (int mode : {3, 19, 12})
        {
            BasicRegisters r;
            r.dstX = c.dstX, r.dstY = c.dstY, r.width = c.width, r.height = c.height, r.palette = 0x33;
            r.colour = 0x77;
            r.source = kImageRom + 8 * 0x2000;
            ExpectBlit(r, mode, c.what);
        }
    // The worked edge: exactly 12 columns of row 10 are drawn.
    const uint8_t* v = cpu->videoRam;
    // Palette bytes are counted because they get 0x33 whatever colour the pixel has. The scan
    // begins at column 480, so pixels drawn too far to the left of 500 would raise the count as
    // well.
    int drawn = 0;
    for (int x = 480; x < 512; ++x)
        drawn += v[kPlane + 10 * 512 + x] == 0x33;
    EXPECT_EQ(drawn, 12);
}

TEST_F(BasicBlitterTest, ControlWithoutStartBitClearsTheSizeRegistersAndRaisesNothing)
{
    BasicRegisters r;
    // All the values are nonzero, so a register that reads 0 afterwards was really cleared by the
    // control write.
    r.width = 4, r.height = 4, r.palette = 0x12, r.colour = 0x34, r.dstX = 3, r.dstY = 3;
    std::vector<uint8_t> before = VideoRam();
    Blit(r, 0x0003);
    const uint16_t* regs = DmaBlitter::Registers(*cpu);
    EXPECT_EQ(regs[DmaBlitter::kControl], 0x0003);
    EXPECT_EQ(regs[DmaBlitter::kWidth], 0);
    EXPECT_EQ(regs[DmaBlitter::kHeight], 0);
    EXPECT_EQ(regs[DmaBlitter::kPalette], 0);
    EXPECT_EQ(regs[DmaBlitter::kColour], 0);
    EXPECT_EQ(regs[DmaBlitter::kDestinationX], 3) << "the position registers are kept";
    EXPECT_FALSE(X1Raised());
    EXPECT_EQ(VideoRam(), before);
}

TEST_F(BasicBlitterTest, ProcessorTakesTheCompletionInterruptEvenWhenNothingIsDrawn)
{
    BasicRegisters r;
    // HEIGHT 300 is over the 256-row limit, so the interrupt cannot depend on a pixel having been
    // written.
    r.width = 4, r.height = 300;
    Load(r);
    // X1 must be enabled here and interrupts allowed in the status register before the control
    // write, because the test expects the interrupt to have been taken when that call returns.
    cpu->IoRegisterWord(Tms34010Cpu::kINTENB) = Tms34010Cpu::kIntX1;
    cpu->SetStatus(cpu->GetStatus() | Tms34010Cpu::kStatusIE);
    // The vector points at an address other than the idle loop, so the PC check below can tell
    // that the jump took place.
    cpu->StoreBits(0xFFFFFFC0, Tms34010Rig::kSmallBase + 0x100, 32);   // trap 1 vector
    cpu->registers[SP] = 0x01010000;
    const uint32_t spBefore = cpu->registers[SP];
    cpu->WriteDmaControl(0x8003);
    // Stack addresses count bits: two 32-bit pushes lower the pointer by 64.
    EXPECT_EQ(cpu->registers[SP], spBefore - 64) << "X1 pushed PC and status";
    EXPECT_EQ(cpu->GetPc(), Tms34010Rig::kSmallBase + 0x100);
}

TEST_F(BasicBlitterTest, SourcesOffTheImageRomReadOpenBusAndWrapWithoutLeavingMemory)
{
    // The image ROM window of this board ends in page 0x41 (bit address 0x02100000): the last 4
    // bytes of a row lie beyond it, in unmapped space that reads all ones.
    BasicRegisters r;
    r.width = 8, r.height = 3, r.dstX = 200, r.dstY = 200, r.palette = 0x55;
    r.source = 0x02100000 - 8 * 4;
    ExpectBlit(r, 3, "source past the window");
    // Column 204 is k = 4 of the first row, the first byte beyond the window. The fixed value also
    // guards against model and blitter sharing a wrong idea of open bus.
    EXPECT_EQ(cpu->videoRam[200 * 512 + 204], 0xFF);
    // At the top of the address space the source wraps to byte 0 (video RAM) rather than past it.
    r.source = 0xFFFFFFF0;
    r.dstY = 250;
    ExpectBlit(r, 3, "source at the top of the address space");
    ExpectBlit(r, 19, "leftward source at address 0");
    // Bit address 0x10 is byte 2, so a leftward row reads bytes 2, 1 and 0, then wraps to the top
    // of the address space.
    r.source = 0x00000010;
    r.dstY = 260;
    ExpectBlit(r, 19, "leftward source below address 0");
}

TEST_F(BasicBlitterTest, CopyRowsWritesColourOrZeroAndThePaletteByte)
{
    // CopyRows writes palette bytes kPlane above the pointer it gets, so the buffer needs both
    // planes. 0xEE marks bytes that nothing has written.
    std::vector<uint8_t> dest(2 * kPlane, 0xEE);
    const uint8_t source[] = {1, 0, 3, 9, 9, 9, 0, 4, 9, 9};
    // Source rows are 6 bytes apart though 4 are drawn: row 1 starts at source[6], and the two 9s
    // at indexes 4 and 5 are passed over. Destination rows are 512 apart.
    DmaBlitter::CopyRows(4, 2, source, dest.data() + 512 + 8, 0x3C, 6, 0x7E);
    const uint8_t row0[] = {0x7E, 0, 0x7E, 0x7E};
    const uint8_t row1[] = {0, 0x7E, 0x7E, 0x7E};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(dest[512 + 8 + i], row0[i]);
        EXPECT_EQ(dest[1024 + 8 + i], row1[i]);
        EXPECT_EQ(dest[kPlane + 512 + 8 + i], 0x3C);
        EXPECT_EQ(dest[kPlane + 1024 + 8 + i], 0x3C);
    }
    // The bytes just right and left of the rectangle must stay as they were.
    EXPECT_EQ(dest[512 + 12], 0xEE);
    EXPECT_EQ(dest[512 + 7], 0xEE);
    // A height of zero must write nothing, not even a first row.
    DmaBlitter::CopyRows(4, 0, source, dest.data(), 0x3C, 6, 0x7E);
    EXPECT_EQ(dest[0], 0xEE);
}

// ---- extended blitter (board types 2 and 3) ----

struct ExtendedRegisters
{
    // Control bit 6 decides how this is read: as one count of pixels skipped at the row's end, or
    // as a start count in the low byte and an end count in the high byte.
    int offset = 0;
    uint32_t source = 0;   // bit offset into the image ROM
    int dstX = 0, dstY = 0, width = 0, height = 0;
    uint16_t palette = 0, colour = 0;
    // 256 is one source pixel per destination step; 512 halves the picture and 128 doubles it.
    int xScale = 256, yScale = 256;
    // With config 0 the two limits are the first and last column. Bit 0x20 of config makes them
    // rows instead.
    int topLeft = 0, bottomRight = 511, config = 0;
};

// Most tests here call WriteControlExtended directly with the fixture's own register array,
// bypassing the board's control path. Expected pictures come from Apply, which handles one pixel,
// and from loops that choose the source pixel for it.
class ExtendedBlitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rom.resize(0x2000);
        for (size_t i = 0; i < rom.size(); ++i)
            rom[i] = (uint8_t)(i * 37 + 11) & ((i % 3 == 0) ? 0x0F : 0xFF);
        rig.Place(Tms34010Rig::kSmallBase, {0xC0FF});
        cpu = &rig.Start(Tms34010Rig::kSmallBase);
        for (uint32_t i = 0; i < 2 * kPlane; ++i)
            cpu->videoRam[i] = (uint8_t)(0xA0 + (i >> 18));
        // The blitter is handed a bare pointer into rom, so the vector must not be resized while
        // it is set.
        DmaBlitter::SetImageRom(rom.data(), rom.size());
    }
    // rom dies with the fixture, so the shared pointer is dropped here rather than left for the
    // next test.
    void TearDown() override { DmaBlitter::SetImageRom(nullptr, 0); }

    uint16_t* Load(const ExtendedRegisters& r)
    {
        uint16_t* g = regs;
        // Clearing the whole array keeps values from an earlier blit, and registers not set below,
        // from leaking into this one.
        std::memset(regs, 0, sizeof(regs));
        g[DmaBlitter::kExtOffset] = (uint16_t)r.offset;
        g[DmaBlitter::kExtSourceLow] = (uint16_t)r.source;
        g[DmaBlitter::kExtSourceHigh] = (uint16_t)(r.source >> 16);
        g[DmaBlitter::kExtDestinationX] = (uint16_t)r.dstX;
        g[DmaBlitter::kExtDestinationY] = (uint16_t)r.dstY;
        g[DmaBlitter::kExtWidth] = (uint16_t)r.width;
        g[DmaBlitter::kExtHeight] = (uint16_t)r.height;
        g[DmaBlitter::kExtPalette] = r.palette;
        g[DmaBlitter::kExtColour] = r.colour;
        g[DmaBlitter::kExtXScale] = (uint16_t)r.xScale;
        g[DmaBlitter::kExtYScale] = (uint16_t)r.yScale;
        g[DmaBlitter::kExtTopLeft] = (uint16_t)r.topLeft;
        g[DmaBlitter::kExtBottomRight] = (uint16_t)r.bottomRight;
        g[DmaBlitter::kExtConfig] = (uint16_t)r.config;
        return g;
    }

    // Gathers a pixel lowest bit first, across byte borders. A 6-bit pixel at bit 13 takes bits
    // 5-7 of byte 1 as its low half and bits 0-2 of byte 2 as its high half.
    uint32_t Bits(uint64_t offset, int bpp) const
    {
        uint32_t v = 0;
        for (int b = 0; b < bpp; ++b)
        {
            // The 64-bit offset does not wrap back to the start of the ROM for sources near
            // 0xFFFFFFFF. Bits past the end stay 0.
            uint64_t bit = offset + b;
            if ((bit >> 3) < rom.size())
                v |= ((rom[bit >> 3] >> (bit & 7)) & 1u) << b;
        }
        return v;
    }

    std::vector<uint8_t> VideoRam() const { return std::vector<uint8_t>(cpu->videoRam, cpu->videoRam + 2 * kPlane); }

    // One pixel of the operation table into a model of video RAM, inside the clip window.
    static void Apply(std::vector<uint8_t>& v, const ExtendedRegisters& r, int op, int x, int y, uint32_t s)
    {
        // The defaults hold for the axis that the window does not restrict: a column window still
        // stops at row 510, so row 511 stays undrawn.
        int left = 0, right = 511, top = 0, bottom = 510;
        if (r.config & 0x20)
            top = r.topLeft, bottom = r.bottomRight;
        else
            left = r.topLeft, right = r.bottomRight;
        // This test also keeps d inside the vector when a flip runs to negative coordinates.
        if (x < left || x > right || y < top || y > bottom)
            return;
        size_t d = (size_t)y * 512 + x;
        // -1 means leave the pixel alone. It has to lie outside 0-255, because 0 is a colour that
        // may be written.
        int pixel = -1;
        switch (op)
        {
        case 1: pixel = s ? -1 : 0; break;
        case 2: pixel = s ? (int)s : -1; break;
        case 3: pixel = (int)s; break;
        case 4: case 5: pixel = s ? -1 : (uint8_t)r.colour; break;
        case 6: case 7: pixel = s ? (int)s : (uint8_t)r.colour; break;
        case 8: case 10: pixel = s ? (uint8_t)r.colour : -1; break;
        case 9: case 11: pixel = s ? (uint8_t)r.colour : 0; break;
        case 12: case 13: case 14: case 15: pixel = (uint8_t)r.colour; break;
        default: break;
        }
        if (pixel >= 0)
            v[d] = (uint8_t)pixel, v[d + kPlane] = (uint8_t)r.palette;
    }

    // Plain rows (no scaling, no compression) as the register description reads.
    std::vector<uint8_t> ExpectedPlain(const ExtendedRegisters& r, uint16_t control) const
    {
        std::vector<uint8_t> v = VideoRam();
        // Control bits 12-14 hold the pixel size, and 0 stands for 8 bits.
        int bpp = (control >> 12) & 7;
        if (!bpp)
            bpp = 8;
        int startSkip = 0, endSkip = r.offset;
        // OFFSET 0x0403 gives 3 skipped at the start and 4 at the end, so m runs from 3 to 15 in a
        // 20-pixel row.
        if (control & 0x40)
            startSkip = r.offset & 0xFF, endSkip = r.offset >> 8;
        for (int l = 0; l < r.height; ++l)
            for (int m = startSkip; m < r.width - endSkip; ++m)
            {
                // Skipped pixels still take up room in the source: rows are WIDTH pixels apart,
                // packed without padding to a byte.
                uint32_t s = Bits(r.source + (uint64_t)(l * r.width + m) * bpp, bpp);
                // A flip mirrors about the destination point itself. DST_X 50 with 11 pixels
                // covers columns 40 to 50, and skipped pixels still count as steps.
                int x = (control & 0x10) ? r.dstX - m : r.dstX + m;
                int y = (control & 0x20) ? r.dstY - l : r.dstY + l;
                Apply(v, r, control & 0xF, x, y, s);
            }
        return v;
    }

    // The caller builds the expected picture as an argument, so it is taken from video RAM before
    // the blit runs.
    void ExpectExtended(const ExtendedRegisters& r, uint16_t control, const std::vector<uint8_t>& expected,
                        const char* what)
    {
        Load(r);
        EXPECT_EQ(DmaBlitter::WriteControlExtended(regs, *cpu, control), 1) << what;
        std::vector<uint8_t> actual = VideoRam();
        size_t first = 0;
        while (first < actual.size() && actual[first] == expected[first])
            ++first;
        EXPECT_EQ(first, actual.size()) << what << " control 0x" << std::hex << control << ": first differing byte 0x"
                                        << first;
        EXPECT_EQ(regs[DmaBlitter::kExtControl], control & 0x7FFF);
    }

    Tms34010Rig rig{0, 6};
    Tms34010Cpu* cpu = nullptr;
    std::vector<uint8_t> rom;
    uint16_t regs[16] = {};
};

TEST_F(ExtendedBlitterTest, EveryOperationFlipAndPixelSize)
{
    ExtendedRegisters r;
    // A source at bit 13 is not on a byte border, so the 8-bit pixels have to be assembled from
    // two bytes as well.
    r.width = 11, r.height = 4, r.dstX = 50, r.dstY = 60, r.palette = 0x2B, r.colour = 0x6C, r.source = 13;
    int placement = 0;
    for (int bpp : {0, 1, 4, 6})
        for (int flips : {0x00, 0x10, 0x20, 0x30})
            for (int op = 0; op < 16; ++op)
            {
                // Flipped and unflipped blits reach 10 columns and 3 rows either way from the
                // start point. Spacing of 22 by 12 keeps the 256 placements apart.
                r.dstX = 40 + (placement % 20) * 22;
                r.dstY = 20 + (placement / 20) * 12;
                ++placement;
                uint16_t control = (uint16_t)(0x8000 | bpp << 12 | flips | op);
                ExpectExtended(r, control, ExpectedPlain(r, control), "plain rows");
            }
}

TEST_F(ExtendedBlitterTest, RowSkipsAndClipWindow)
{
    ExtendedRegisters r;
    r.width = 20, r.height = 6, r.dstX = 100, r.dstY = 100, r.palette = 0x01, r.colour = 0x02, r.source = 5;
    r.offset = 0x0403;   // bit 6: 3 pixels skipped at the start, 4 at the end
    ExpectExtended(r, 0x8043, ExpectedPlain(r, 0x8043), "start and end skips");
    r.offset = 5;        // bit 6 clear: 5 pixels skipped at the end
    r.dstY = 120;
    ExpectExtended(r, 0x8003, ExpectedPlain(r, 0x8003), "end skip");
    r.offset = 0;
    // Mostly fills, so the drawn shape depends on the window alone. The X flip from column 5
    // leaves 6 of 20 columns, and rows from 507 leave 4 of 6.
    struct Window
    {
        const char* what;
        int topLeft, bottomRight, config, dstX, dstY;
        uint16_t control;
    } windows[] = {
        {"columns 105-110", 105, 110, 0, 100, 140, 0x800C},
        {"rows 152-154", 152, 154, 0x20, 100, 150, 0x800C},
        {"X flip across column 0", 0, 511, 0, 5, 170, 0x801C},
        {"Y flip across row 0", 0, 511, 0x20, 200, 3, 0x802C},
        {"rows below 510 are not drawn", 0, 511, 0, 300, 507, 0x800C},
        {"right edge", 0, 511, 0, 505, 180, 0x8003},
    };
    for (const Window& w : windows)
    {
        r.topLeft = w.topLeft, r.bottomRight = w.bottomRight, r.config = w.config, r.dstX = w.dstX, r.dstY = w.dstY;
        ExpectExtended(r, w.control, ExpectedPlain(r, w.control), w.what);
    }
    // Nothing of a fill leaves the clip window.
    const uint8_t* v = cpu->videoRam;
    // The fill covers columns 100 to 119, but just 105 to 110 lie in the window; both borders are
    // checked from either side.
    EXPECT_EQ(v[140 * 512 + 104], 0xA0);
    EXPECT_EQ(v[140 * 512 + 105], 0x02);
    EXPECT_EQ(v[140 * 512 + 110], 0x02);
    EXPECT_EQ(v[140 * 512 + 111], 0xA0);
    EXPECT_EQ(v[511 * 512 + 300], 0xA0);
}

TEST_F(ExtendedBlitterTest, ScaledRowsHalveAndDouble)
{
    ExtendedRegisters r;
    r.width = 16, r.height = 8, r.dstX = 10, r.dstY = 10, r.palette = 0x44, r.source = 8 * 100;
    // Scale 384 is no power of two: steps 0, 1, 2, 3 take columns 0, 1, 3, 4, and 16 source
    // columns shrink to 11.
    for (int scale : {512, 128, 384})
    {
        r.xScale = r.yScale = scale;
        // Doubling draws 16 rows, so moving down by 20 keeps the three pictures apart.
        r.dstY += 20;
        std::vector<uint8_t> v = VideoRam();
        // Destination step m takes source column (m x scale) >> 8, row likewise.
        for (int l = 0; ((l * scale) >> 8) < r.height; ++l)
            for (int m = 0; ((m * scale) >> 8) < r.width; ++m)
                Apply(v, r, 3, r.dstX + m, r.dstY + l,
                      Bits(r.source + (uint64_t)(((l * scale) >> 8) * r.width + ((m * scale) >> 8)) * 8, 8));
        ExpectExtended(r, 0x8003, v, "scaled");
    }
    // A 512 scale draws 8 x 4 pixels.
    const uint8_t* p = cpu->videoRam + kPlane;
    // DST_Y ends at 70 after three passes, so row 70 - 40 = 30 is the first row of the 512 pass.
    int drawnColumns = 0;
    for (int x = 0; x < 64; ++x)
        drawnColumns += p[(r.dstY - 40) * 512 + x] == 0x44;
    EXPECT_EQ(drawnColumns, 8);
}

TEST_F(ExtendedBlitterTest, CompressedRowsSkipTheirBlankPixels)
{
    // Two rows of 8-bit pixels, the start count shifted left by 1 (control bits 8-9 = 1): header
    // 0x21 gives 2 blanks at the start and 2 at the end, then 4 pixels; header 0x10 no blank at the
    // start, 1 at the end, then 7 pixels.
    const uint8_t data[] = {0x21, 1, 0, 3, 4, 0x10, 6, 7, 8, 9, 10, 0, 12};
    std::memcpy(rom.data() + 64, data, sizeof(data));
    ExtendedRegisters r;
    r.width = 8, r.height = 2, r.dstX = 30, r.dstY = 400, r.palette = 0x66, r.source = 8 * 64;
    std::vector<uint8_t> v = VideoRam();
    // -1 marks a blank that is not stored in the data. The stored 0 is a real pixel that takes up
    // a byte, though operation 2 leaves the destination alone for it.
    const int row0[] = {-1, -1, 1, 0, 3, 4, -1, -1};
    const int row1[] = {6, 7, 8, 9, 10, 0, 12, -1};
    for (int m = 0; m < 8; ++m)
    {
        if (row0[m] >= 0)
            Apply(v, r, 2, 30 + m, 400, (uint32_t)row0[m]);
        if (row1[m] >= 0)
            Apply(v, r, 2, 30 + m, 401, (uint32_t)row1[m]);
    }
    // The second header follows directly after the first row's four stored pixels, so a wrong
    // blank count in row 0 would also spoil row 1.
    ExpectExtended(r, 0x8182, v, "compressed");

    // Compressed rows with a scale or an OFFSET draw nothing.
    r.dstY = 420;
    r.xScale = 512;
    // The expected picture is simply the current one, while the call must still return 1 as for a
    // blit that draws.
    ExpectExtended(r, 0x8182, VideoRam(), "compressed and scaled");
    r.xScale = 256;
    r.offset = 1;
    ExpectExtended(r, 0x8182, VideoRam(), "compressed with OFFSET");
}

TEST_F(ExtendedBlitterTest, BitFifteenClearAndSourcesPastTheImageRom)
{
    ExtendedRegisters r;
    r.width = 4, r.height = 4, r.palette = 9, r.colour = 9;
    Load(r);
    // The return value tells whether a blit was started: 0 here, 1 when bit 15 is set.
    EXPECT_EQ(DmaBlitter::WriteControlExtended(regs, *cpu, 0x0003), 0);
    EXPECT_EQ(regs[DmaBlitter::kExtWidth], 0);
    EXPECT_EQ(regs[DmaBlitter::kExtHeight], 0);
    EXPECT_EQ(regs[DmaBlitter::kExtPalette], 0);
    EXPECT_EQ(regs[DmaBlitter::kExtColour], 0);

    // A source beyond the image ROM reads zero pixels: mode 3 writes zeros, never reads past it.
    r.dstX = 10, r.dstY = 10, r.source = 0xFFFFFFF0;
    std::vector<uint8_t> v = VideoRam();
    for (int l = 0; l < 4; ++l)
        for (int m = 0; m < 4; ++m)
            Apply(v, r, 3, 10 + m, 10 + l, 0);
    ExpectExtended(r, 0x8003, v, "source past the image ROM");
}

TEST_F(ExtendedBlitterTest, BoardTypeTwoForwardsControlWritesToTheExtendedBlitter)
{
    // SetUp has already installed the fixture's rom, whose byte 2 is 0x55. Seeing 3, 4 and 5 on
    // the screen shows that Attach switched the source to this board's image ROM.
    Tms34010Rig board(2, 6);
    board.Place(Tms34010Rig::kSmallBase, {0xC0FF});
    for (size_t i = 0; i < board.imageRom.size(); ++i)
        board.imageRom[i] = (uint8_t)(i + 1);
    Tms34010Cpu& c = board.Start(Tms34010Rig::kSmallBase);
    DmaBlitter::Attach(c);
    uint16_t* g = DmaBlitter::Registers(c);
    g[DmaBlitter::kExtWidth] = 3, g[DmaBlitter::kExtHeight] = 1, g[DmaBlitter::kExtDestinationX] = 4;
    g[DmaBlitter::kExtXScale] = g[DmaBlitter::kExtYScale] = 256, g[DmaBlitter::kExtBottomRight] = 511;
    g[DmaBlitter::kExtSourceLow] = 16;   // bit 16: bytes 2, 3, 4 hold 3, 4, 5
    c.WriteDmaControl(0x8003);
    EXPECT_EQ(c.videoRam[4], 3);
    EXPECT_EQ(c.videoRam[5], 4);
    EXPECT_EQ(c.videoRam[6], 5);
    // Completion through the board's control path raises X1, as it does for the basic blitter.
    EXPECT_TRUE(c.IoRegisterWord(Tms34010Cpu::kINTPEND) & Tms34010Cpu::kIntX1);
}
}
