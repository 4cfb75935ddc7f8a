// The Kovix machine through its flat entry points: the home-made test ROM's frames in each
// render mode against pixels computed from the raw ROM formats, the played sounds, the
// high-score transfer, and the refusal of bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixMachine.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSoundBoard.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixReference.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixTestRom.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

namespace
{
using namespace KovixTestRom;
using KovixReference::Color;

// Built on first use and then shared, so the loaders and the expected frames work from the same
// bytes.
const Roms& TestRoms()
{
    static const Roms roms = Build();
    return roms;
}

// Reads a little-endian word by CPU address. The fixed ROM starts at 0x8000, so that address is
// byte 0 of the vector; lower addresses are not valid here.
uint16_t RomWord(uint32_t address)
{
    const auto& rom = TestRoms().fixed;
    return static_cast<uint16_t>(rom[address - 0x8000] | rom[address - 0x8000 + 1] << 8);
}

// What the test program copied into colour RAM (word i at 0x1000 + 2 i) and video RAM.
uint16_t ColorRam(int i) { return RomWord(kColorTable + 2 * i); }
// The map is 128 words wide, so row 1, column 2 is word 130.
uint16_t PlayfieldMap(int m, int n) { return RomWord(kPlayfieldMap + 2 * (m * 128 + n)); }
uint16_t AlphaMap(int row, int column) { return RomWord(kAlphaMap + 2 * (row * 64 + column)); }
uint16_t ObjectWord(int entry, int w) { return RomWord(kMotionObjects + 8 * entry + 2 * w); }

// A scroll word holds two things: the position from bit 6 up and a graphics bank in the low four
// bits.
constexpr int kSx = kScrollA >> 6, kSy = kScrollB >> 6;
// A bank is 0x400 tiles, so bank 3 starts at tile 0xC00. Bit 10 of a map word chooses between the
// two banks.
constexpr int kBankA = (kScrollA & 0xF) * 0x400, kBankB = (kScrollB & 0xF) * 0x400;

// Plane point (u, v) of the playfield: pixel value and the map word it came from.
int PlanePixel(int u, int v, uint16_t& word)
{
    // Point (10, 20) falls in map row 2, column 1, at pixel (2, 4) of the tile. The word is handed
    // back because callers also need its colour and class bits.
    word = PlayfieldMap(v / 8, u / 8);
    const int tile = ((word & 0x400) ? kBankB : kBankA) + (word & 0x3FF);
    return KovixReference::PlayfieldPixel(TestRoms().playfield, tile, u % 8, v % 8);
}

struct Rgba
{
    // Four plain bytes in the staging buffer's order, so a pixel can be compared with memcmp.
    uint8_t c[4];
};
// A colour RAM word gives only red, green and blue, so the caller supplies the alpha.
Rgba FromColorRam(int i, uint8_t alpha)
{
    Rgba p;
    Color(ColorRam(i), p.c);
    p.c[3] = alpha;
    return p;
}

// The expected 384 x 512 RGBA frame of a render mode, frame pixel (x = V, y = 511 - U).
std::vector<Rgba> ExpectedFrame(int mode)
{
    std::vector<Rgba> frame(384 * 512);
    // Clear pixels still carry the colour of word 0x40; only their alpha is 0, and the comparison
    // checks all four bytes.
    const Rgba transparent = FromColorRam(0x40, 0);  // colour-table entry 0: alphanumerics word 0
    // Turns the picture: point (0, 0) goes to the first pixel of the last row, 511.
    auto put = [&](int u, int v, const Rgba& p) { frame[(511 - u) * 384 + v] = p; };
    if (mode == 0)
    {
        for (int u = 0; u < 512; ++u)
            for (int v = 0; v < 384; ++v)
            {
                uint16_t word;
                const int p = PlanePixel((kSx + u) % 1024, (kSy + v) % 512, word);
                // Bits 11-13 choose one of eight sets of 16 colours from word 0x80. Set 2 with
                // pixel 5 is 0x80 + 32 + 5 = 0xA5. Pixel 0 is opaque here, unlike in the other
                // modes.
                put(u, v, FromColorRam(0x80 + 16 * ((word >> 11) & 7) + p, 0xFF));
            }
        return frame;
    }
    if (mode == 2)
    {
        for (int u = 0; u < 512; ++u)
            for (int v = 0; v < 384; ++v)
            {
                // This map is read without the scroll offsets, so it stays fixed on the screen.
                const uint16_t word = AlphaMap(v / 8, u / 8);
                const int code = word & 0x3FF;
                const int p = code ? KovixReference::AlphaPixel(TestRoms().alpha, code, u % 8, v % 8) : 0;
                // The top three bits choose a set of four colours from word 0x40: a word of 0x6000
                // gives set 3, starting at 0x4C. Pixel 0 and every pixel of character 0 are clear.
                put(u, v, p ? FromColorRam(0x40 + 4 * (word >> 13) + p, 0xFF) : transparent);
            }
        return frame;
    }
    // Mode 1: every band walks the same motion-object RAM; the lists by priority are drawn
    // in order 0-3, each in walk order.
    for (Rgba& p : frame)
        p = transparent;
    const int tops[6] = {256, 320, 0, 64, 128, 192};
    const int bottoms[6] = {384, 64, 128, 192, 256, 320};
    struct Item
    {
        int entry, u, top, bottom;
    };
    // These vectors have no limit, while the layer keeps at most 256 items per list, so the two
    // are only sure to agree while the test objects stay within that.
    std::vector<Item> lists[4];
    for (int b = 0; b < 6; ++b)
    {
        bool seen[256] = {};
        int e = 0, u = 0;
        while (!seen[e])
        {
            seen[e] = true;
            // The position carries over from entry to entry, so it must be updated even when the
            // code is 0 and nothing is listed.
            u = (ObjectWord(e, 1) & 0x8000) ? u + 16 : ObjectWord(e, 2) >> 6;
            const int code = (ObjectWord(e, 1) & 0x7FF) | (ObjectWord(e, 0) & 7) << 11;
            if (code)
                lists[ObjectWord(e, 3) >> 14].push_back({e, u, tops[b], bottoms[b]});
            e = (ObjectWord(e, 3) >> 3) & 0xFF;
        }
    }
    const uint8_t classBits[4] = {1, 2, 4, 8};
    // Read with classBits, class c hides priorities 0 to c. Class 2 has bit 4, which is in 0xF,
    // 0xE and 0xC but not in 0x8, so priority 3 stays in front of it.
    const uint8_t hiddenBy[4] = {0xF, 0xE, 0xC, 0x8};
    for (const auto& list : lists)
        for (const Item& item : list)
        {
            const uint16_t w0 = ObjectWord(item.entry, 0), w1 = ObjectWord(item.entry, 1), w3 = ObjectWord(item.entry, 3);
            const int code = (w1 & 0x7FF) | (w0 & 7) << 11;
            const int h = ((w1 >> 11) & 7) + 1;
            // A sprite must fit whole: code 8190 with two tiles ends exactly at 8192 and is drawn,
            // with three it is skipped.
            if (code + h > 8192)
                continue;
            const int vLast = 0x1FF - ((w0 >> 6) & 0x1FF);
            // The remainder of a negative number is negative in C++, hence the second step. With
            // vLast 20 and h 2 the start is -11, which becomes 501 and then -11 again below.
            int s = ((vLast + 1 - 16 * h) % 512 + 512) % 512;
            if (s >= 384)
                s -= 512;
            for (int n = 0; n < 16 * h; ++n)
            {
                const int v = s + n;
                if (v < item.top || v >= item.bottom || v < 0)
                    continue;
                for (int k = 0; k < 16; ++k)
                {
                    const int column = (item.u + k) % 1024;
                    if (column >= 512)
                        continue;
                    // Flipping mirrors the 16 columns within the sprite; the sprite's place on
                    // screen does not change.
                    const int kk = (w1 & 0x4000) ? 15 - k : k;
                    const int p = KovixReference::SpriteByte(TestRoms().mob, code * 256 + 16 * n + kk);
                    if (!p)
                        continue;
                    uint16_t word;
                    const int under = PlanePixel((kSx + column) % 1024, (kSy + v) % 512, word);
                    // Only playfield pixels 8 to 15 belong to a class. Pixels 0 to 7 give 0 and
                    // never hide a sprite, whatever the map word says.
                    const uint8_t cls = (under & 8) ? classBits[word >> 14] : 0;
                    if (cls & hiddenBy[w3 >> 14])
                        continue;
                    // The raw values count down through the colours: raw 1 is colour 14 of its set
                    // and raw 15 is colour 0. Bits 12-13 of w3 choose the set, so sprites use
                    // words 0 to 63.
                    put(column, v, FromColorRam(16 * ((w3 >> 12) & 3) + 15 - p, 0xFF));
                }
            }
        }
    return frame;
}

// Compares the staging rows (512 pixels of 4 bytes) with the expected frame; columns
// 384-511 must be clear.
void ExpectStaging(const uint8_t* staging, const std::vector<Rgba>& expected, int mode)
{
    // Both loops stop after five differences, so a wholly wrong frame does not flood the test
    // output.
    int mismatches = 0;
    for (int y = 0; y < 512 && mismatches < 5; ++y)
        for (int x = 0; x < 512 && mismatches < 5; ++x)
        {
            const uint8_t* got = staging + (y * 512 + x) * 4;
            const uint8_t clear[4] = {0, 0, 0, 0};
            // The staging rows are 512 pixels wide but the frame only 384, so the two need
            // different row steps.
            const uint8_t* want = x < 384 ? expected[y * 384 + x].c : clear;
            if (memcmp(got, want, 4) != 0)
            {
                ++mismatches;
                ADD_FAILURE() << "mode " << mode << " pixel (" << x << ", " << y << "): got " << int(got[0]) << ","
                              << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " want " << int(want[0])
                              << "," << int(want[1]) << "," << int(want[2]) << "," << int(want[3]);
            }
        }
}

// Gives each test a newly initialised 512 x 512 machine without ROMs and disposes of it
// afterwards. The entry points share one static machine, so state would otherwise carry over into
// the next test.
class KovixSession : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(Kovix_Initialize(512, 512), 1); }
    void TearDown() override { Kovix_Dispose(); }

    void LoadTestRoms()
    {
        const Roms& roms = TestRoms();
        ASSERT_EQ(Kovix_LoadFixedCPU(roms.fixed.data(), static_cast<int>(roms.fixed.size())), 1);
        ASSERT_EQ(Kovix_LoadPagedRom(roms.paged.data(), static_cast<int>(roms.paged.size())), 1);
        ASSERT_EQ(Kovix_LoadAlphaRom(roms.alpha.data(), static_cast<int>(roms.alpha.size())), 1);
        ASSERT_EQ(Kovix_LoadPlayfieldRom(roms.playfield.data(), static_cast<int>(roms.playfield.size())), 1);
        ASSERT_EQ(Kovix_LoadMobRom(roms.mob.data(), static_cast<int>(roms.mob.size())), 1);
        // Comes after the loaders, so the program is in place when the CPU starts.
        ASSERT_EQ(Kovix_InitializeCPU(), 1);
    }
};

TEST_F(KovixSession, TestRomFramesMatchTheRomFormats)
{
    // Created before the ROMs are loaded, so the later check for an empty log covers loading,
    // running and rendering.
    EmulationLogCapture log;
    LoadTestRoms();

    Kovix_RunForOneFrame();
    int32_t sounds[64];
    Kovix_GetPlayedSounds(sounds, 64);
    std::vector<int32_t> expected;
    // An entry packs two numbers, one in the upper 16 bits and one in the lower: the first is
    // 0x000A0026. The loop gives 15 entries.
    for (int n = 0x26; n <= 0x34; ++n)
        expected.push_back(10 << 16 | n);     // 0x35: stop the group
    expected.push_back(3 << 16 | 0x84);       // 0x85
    expected.push_back(3 << 16 | 0x0A);       // command 10
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sounds[i], expected[i]) << i;
    // The value -1 ends the list; here it must stand at index 17, after 15 + 2 sounds.
    EXPECT_EQ(sounds[expected.size()], -1);

    Kovix_RunForOneFrame();
    Kovix_RunForOneFrame();
    Kovix_GetPlayedSounds(sounds, 64);
    EXPECT_EQ(sounds[0], -1) << "the list is cleared every frame";
    uint8_t answer[2];
    Kovix_ReadMemBlock(answer, kAnswerCopy, 2);
    EXPECT_EQ(answer[0], 0xAA) << "BISB @#1C00 read the board's answer to command 10";
    EXPECT_EQ(answer[1], 0x00);

    const int texture = 0;   // the frames are checked in the staging buffer
    for (int mode : {2, 0, 1})  // entry 0 of mode 1 is the alphanumerics colour converted before
    {
        Kovix_Render(texture, mode, 512, 512);
        ExpectStaging(KovixStagingBuffer().Data(), ExpectedFrame(mode), mode);
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    // Mode 3 changes nothing; mode -1 draws no layer and shows the last frame with entry 0 opaque.
    std::vector<uint8_t> before(KovixStagingBuffer().Data(), KovixStagingBuffer().Data() + 512 * 512 * 4);
    Kovix_Render(static_cast<int>(texture), 3, 512, 512);
    EXPECT_EQ(memcmp(before.data(), KovixStagingBuffer().Data(), before.size()), 0);
    Kovix_Render(static_cast<int>(texture), -1, 512, 512);
    // Mode 1 was the last one drawn in the loop above, so its frame is the one expected here, with
    // every alpha raised to 0xFF.
    std::vector<Rgba> opaque = ExpectedFrame(1);
    for (Rgba& p : opaque)
        p.c[3] = 0xFF;
    ExpectStaging(KovixStagingBuffer().Data(), opaque, -1);
}

// The T-11 board's upload: the texture holds the frame of each render mode.
TEST_F(KovixSession, RenderUploadsEveryModesFrameToTheTexture)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    LoadTestRoms();
    for (int i = 0; i < 3; ++i)
        Kovix_RunForOneFrame();
    const unsigned texture = gl.CreateTexture(512, 512, 4);
    for (int mode : {2, 0, 1})
    {
        Kovix_Render(static_cast<int>(texture), mode, 512, 512);
        // Checked inside the loop because the next mode refills the same staging buffer.
        EXPECT_EQ(FirstTextureDifference(gl, texture, KovixStagingBuffer(), 512, 512), -1) << "mode " << mode;
    }
    gl.DeleteTexture(texture);
}

TEST_F(KovixSession, HighScoreTableRoundTrip)
{
    LoadTestRoms();
    uint8_t table[175];
    // Multiplying by 7 gives 175 different byte values modulo 256, so a byte that comes back in
    // the wrong place is noticed.
    for (int i = 0; i < 175; ++i)
        table[i] = static_cast<uint8_t>(i * 7 + 1);
    Kovix_SetHighScoreTable(table);
    uint8_t back[175];
    Kovix_GetHighScoreTable(back);
    for (int r = 0; r < 25; ++r)
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(back[r * 7 + b], b == 3 ? 0 : table[r * 7 + b]) << "record " << r << " byte " << b;
    // The records sit at their game-RAM addresses.
    uint8_t ram[2];
    // The first two bytes of the records form a table with two bytes per record, so record 4 is at
    // 0x0F5C + 8 = 0x0F64.
    Kovix_ReadMemBlock(ram, 0x0F5C + 2 * 4, 2);
    EXPECT_EQ(ram[0], table[4 * 7]);
    EXPECT_EQ(ram[1], table[4 * 7 + 1]);
    // The last byte of the records has its own table with one byte per record; record 24 is at
    // 0x0FDC.
    Kovix_ReadMemBlock(ram, 0x0FC4 + 24, 1);
    EXPECT_EQ(ram[0], table[24 * 7 + 6]);
    // The wheel swept down to -59 while the game read the table.
    EXPECT_EQ(KovixStaticMachine().wheel, -59);
}

TEST_F(KovixSession, SkipStartupBlanksTheMessageAndRunsFrames)
{
    LoadTestRoms();
    Kovix_SkipStartup();
    uint8_t text[19];
    Kovix_ReadMemBlock(text, 0xF00F - 0x8000, 19);  // paged bank 2 at image 0xF00F
    // The text becomes 18 spaces, and the 19th byte must be 0.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(text[i], 0x20);
    EXPECT_EQ(text[18], 0);
    EXPECT_EQ(KovixStaticMachine().cpu->scrollA, kScrollA) << "the program ran";
}

TEST_F(KovixSession, ControlsPedalWheelAndCoins)
{
    LoadTestRoms();
    KovixMachine& machine = KovixStaticMachine();
    T11Cpu& cpu = *machine.cpu;
    Kovix_UpdatePedal(0, 0.5f);
    Kovix_UpdateWheel(0, 0x1234);
    Kovix_UpdateControls(0, 0x0041);  // bits 0 and 6 pressed
    // Pressed buttons read as 0. The mask leaves out bits 4 and 5, so the expected value is 0xCF
    // without 0x41, which is 0x8E.
    EXPECT_EQ(cpu.LowWord(0x1800) & 0xCF, 0xCF & ~0x41);
    // The pedal is read here only after Kovix_UpdateControls, and the later pedal checks keep that
    // order too.
    EXPECT_EQ(cpu.analogValues[1], 127);
    // The 16-bit wheel value is split: 0x12 goes to the high part and 0x34 to the accumulator.
    EXPECT_EQ(machine.soundBoard->steeringHigh, 0x12);
    EXPECT_EQ(machine.soundBoard->steeringAccumulator, 0x34);
    // A pedal value from outside that is not a number, or too large, converts like the
    // original's processor: NaN gives 0, the rest saturates.
    Kovix_UpdatePedal(0, std::numeric_limits<float>::quiet_NaN());
    Kovix_UpdateControls(0, 0);
    EXPECT_EQ(cpu.analogValues[1], 0);
    Kovix_UpdatePedal(0, -1e30f);
    Kovix_UpdateControls(0, 0);
    EXPECT_EQ(cpu.analogValues[1], 0xFF);  // INT_MAX, low byte
    for (int i = 0; i < 30; ++i)
        Kovix_AddCoin(0);
    // Thirty coins go in, but the count must stop at 25.
    EXPECT_EQ(machine.soundBoard->coinCount, 25);
    Kovix_PressStart(0);
}

TEST_F(KovixSession, PlayedSoundCopyLimits)
{
    LoadTestRoms();
    Kovix_RunForOneFrame();
    // The array is longer than the list and filled with a marker, so entries that were not written
    // can be told apart.
    std::vector<int32_t> out(200, 0x7777);
    Kovix_GetPlayedSounds(out.data(), 0);
    Kovix_GetPlayedSounds(out.data(), -5);
    // A count of zero or less must leave the array alone.
    EXPECT_EQ(out[0], 0x7777);
    Kovix_GetPlayedSounds(out.data(), 200);
    EXPECT_EQ(out[63], -1);
    EXPECT_EQ(out[64], 0x7777) << "at most 64 entries are copied";
}

TEST_F(KovixSession, LoadersCheckArraysAndLengths)
{
    EmulationLogCapture log;
    // Larger than the longest length tried, 1048577, so even the refused lengths describe memory
    // that exists.
    std::vector<uint8_t> big(2 * 1024 * 1024, 0x11);
    struct Loader
    {
        const char* name;
        int (*load)(const uint8_t*, int);
        // Equal limits mean that the ROM must have exactly that size; the two program ROMs may be
        // shorter.
        int minimum, maximum;
    };
    const Loader loaders[] = {
        {"Kovix_LoadFixedCPU", Kovix_LoadFixedCPU, 1, 32768},
        {"Kovix_LoadPagedRom", Kovix_LoadPagedRom, 1, 393216},
        {"Kovix_LoadAlphaRom", Kovix_LoadAlphaRom, 16384, 16384},
        {"Kovix_LoadPlayfieldRom", Kovix_LoadPlayfieldRom, 524288, 524288},
        {"Kovix_LoadMobRom", Kovix_LoadMobRom, 1048576, 1048576},
    };
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        log.Clear();
        // The length is valid here, so the null array alone must cause the refusal.
        EXPECT_EQ(l.load(nullptr, l.maximum), 0);
        EXPECT_TRUE(log.Contains(l.name, "ROM array is null"));
        // For the fixed ROM these are 0, 32769 and -1; the log must quote the refused number.
        for (int bad : {l.minimum - 1, l.maximum + 1, -1})
        {
            log.Clear();
            EXPECT_EQ(l.load(big.data(), bad), 0) << bad;
            EXPECT_TRUE(log.Contains(l.name, "length " + std::to_string(bad))) << bad;
        }
        EXPECT_EQ(l.load(big.data(), l.maximum), 1);
        EXPECT_EQ(l.load(big.data(), l.minimum), 1);
    }
    // A short program image fills the start of the fixed ROM only.
    const uint8_t two[2] = {0xAB, 0xCD};
    ASSERT_EQ(Kovix_LoadFixedCPU(two, 2), 1);
    EXPECT_EQ(KovixStaticMachine().cpu->image[0], 0xAB);
    // Byte 2 still holds the 0x11 of the full-length load in the loop above.
    EXPECT_EQ(KovixStaticMachine().cpu->image[2], 0x11);
}

TEST_F(KovixSession, MemoryAccessStaysInsideTheImage)
{
    EmulationLogCapture log;
    LoadTestRoms();
    const int size = T11Cpu::kImageSize - 0x8000;  // addresses 0 .. end of the paged ROM area
    std::vector<uint8_t> out(16, 0);
    struct Range
    {
        int address, length;
        bool accepted;
    };
    // A zero length is accepted even at the end of the range. In the last row address plus length
    // is 0x80000000, which does not fit in an int, so the range check must cope with that.
    const Range ranges[] = {{0, 16, true},       {size - 1, 1, true},  {size, 0, true},     {size, 1, false},
                            {-1, 1, false},      {0, -1, false},       {size - 4, 8, false}, {0x7FFFFFF0, 16, false}};
    for (const Range& r : ranges)
    {
        log.Clear();
        Kovix_ReadMemBlock(out.data(), r.address, r.length);
        // The read returns no status, so an empty log stands for acceptance.
        EXPECT_EQ(log.Lines().empty(), r.accepted) << r.address << " " << r.length;
        log.Clear();
        // Kovix_WriteMem8 writes a single byte, so only the rows of length 1 apply to it.
        if (r.length == 1)
        {
            Kovix_WriteMem8(0x5A, r.address);
            EXPECT_EQ(log.Lines().empty(), r.accepted) << r.address;
        }
    }
    Kovix_WriteMem8(0x5A, 0x0123);
    Kovix_ReadMemBlock(out.data(), 0x0123, 1);
    EXPECT_EQ(out[0], 0x5A);
    Kovix_ReadMemBlock(nullptr, 0, 1);
    EXPECT_TRUE(log.Contains("Kovix_ReadMemBlock", "output array is null"));
    Kovix_GetPlayedSounds(nullptr, 4);
    EXPECT_TRUE(log.Contains("Kovix_GetPlayedSounds", "output array is null"));
    Kovix_GetHighScoreTable(nullptr);
    Kovix_SetHighScoreTable(nullptr);
    EXPECT_TRUE(log.Contains("Kovix_SetHighScoreTable", "input array is null"));
}

TEST_F(KovixSession, RenderChecksTheTextureSize)
{
    EmulationLogCapture log;
    LoadTestRoms();
    Kovix_Render(1, 0, 256, 512);
    EXPECT_TRUE(log.Contains("Kovix_Render", "smaller than the 384 x 512 frame"));
    log.Clear();
    // Wide and tall enough for the frame, but larger than the 512 x 512 given to Kovix_Initialize
    // in SetUp.
    Kovix_Render(1, 0, 1024, 1024);
    EXPECT_TRUE(log.Contains("Kovix_Render", "does not fit"));
}

// Uses no fixture because it needs a machine that is not initialised. It moves through three
// states in order: disposed, initialised but not started, and started.
TEST(KovixEntryOrder, EntriesBeforeSetUpAreRefused)
{
    EmulationLogCapture log;
    Kovix_Dispose();
    const uint8_t rom[4] = {};
    EXPECT_EQ(Kovix_LoadFixedCPU(rom, 4), 0);
    EXPECT_TRUE(log.Contains("Kovix_LoadFixedCPU", "not initialised"));
    EXPECT_EQ(Kovix_InitializeCPU(), 0);
    Kovix_RunForOneFrame();
    EXPECT_TRUE(log.Contains("Kovix_RunForOneFrame", "not initialised"));
    uint8_t byte;
    Kovix_ReadMemBlock(&byte, 0, 1);
    EXPECT_TRUE(log.Contains("Kovix_ReadMemBlock", "not initialised"));
    Kovix_Render(1, 0, 512, 512);
    EXPECT_TRUE(log.Contains("Kovix_Render", "no staging buffer"));

    ASSERT_EQ(Kovix_Initialize(512, 512), 1);
    // Drops the earlier messages, so the checks below see only what the initialised machine
    // reports.
    log.Clear();
    Kovix_RunForOneFrame();
    EXPECT_TRUE(log.Contains("Kovix_RunForOneFrame", "not started"));
    Kovix_SkipStartup();
    EXPECT_TRUE(log.Contains("Kovix_SkipStartup", "not started"));
    EXPECT_EQ(Kovix_Initialize(-4, 512), 0);
    EXPECT_TRUE(log.Contains("Kovix_Initialize", "negative"));
    // Initialising twice gives a fresh machine.
    ASSERT_EQ(Kovix_Initialize(512, 512), 1);
    ASSERT_EQ(Kovix_Initialize(512, 512), 1);
    // Starting the CPU succeeds although no ROM has been loaded since the machine was made.
    EXPECT_EQ(Kovix_InitializeCPU(), 1);
    Kovix_Dispose();
    // A second dispose in a row must be tolerated, as must the one at the top of this test.
    Kovix_Dispose();
}
} // namespace
