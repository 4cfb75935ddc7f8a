// The home-made Morbrel test program, tiles and characters (MorbrelTestProgram.s, MorbrelTestGraphics.s,
// MorbrelTestAlpha.s) run through the entry points: the rendered frame is compared with pixels computed here
// from the tables the program writes, and the bank switches, interrupts and sounds are checked.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

CORVA_EMBEDDED_FILE(MorbrelTestProgram);
CORVA_EMBEDDED_FILE(MorbrelTestGraphics);
CORVA_EMBEDDED_FILE(MorbrelTestAlpha);

namespace
{
// ---- the program's tables and the graphics formulas, restated ----

// Palette RAM word at 0x910000 + 2a.
uint16_t PaletteWord(int a)
{
    return uint16_t((a * 0x2F1B + 0x1357) & 0xFFFF);
}

// Intensity scales each 4-bit component; red and blue keep 5 bits, green 6; then back to 8-bit RGB.
void Rgb(uint16_t word, uint8_t out[3])
{
    const int scale = (word >> 12) + 1;
    const int r5 = (((word >> 8) & 15) * scale) >> 3;
    const int g6 = (((word >> 4) & 15) * scale) >> 2;
    const int b5 = ((word & 15) * scale) >> 3;
    out[0] = uint8_t(r5 << 3 | r5 >> 2);
    out[1] = uint8_t(g6 << 2 | g6 >> 4);
    out[2] = uint8_t(b5 << 3 | b5 >> 2);
}

uint16_t MapWord(int x, int y)
{
    return uint16_t(((3 * x + y) & 63) | ((x + y) & 7) << 12 | (x & 1) << 15);
}

int TilePixel(int t, int i, int j)
{
    return t < 64 ? (t + i + 2 * j) & 15 : 0;
}

int CharacterPixel(int c, int i, int j)
{
    return c < 64 ? (c + i + j) & 3 : 0;
}

constexpr int kScrollX = 5;
constexpr int kScrollY = 3;

// Playfield index (palette << 4 | pixel, unmirrored) and colour word at playfield pixel (px, py).
int PlayfieldIndex(int px, int py)
{
    const uint16_t w = MapWord((px & 511) >> 3, (py & 511) >> 3);
    return ((w >> 12) & 7) << 4 | TilePixel(w & 0x7FF, py & 7, px & 7);
}

uint16_t PlayfieldColour(int px, int py)
{
    const uint16_t w = MapWord(px >> 3, py >> 3);
    const int j = (w & 0x8000) ? 7 - (px & 7) : (px & 7);
    return PaletteWord(0x280 + ((w >> 12) & 7) * 16 + TilePixel(w & 0x7FF, py & 7, j));
}

struct Object
{
    int code, x, top, w, h, palette;
};
// Drawn in list order: 1, 2 (list from start entry 0), then 3.
const Object kObjects[] = {{16, 50, 100, 2, 2, 3}, {40, 335, 150, 1, 1, 5}, {50, 508, 20, 2, 1, 7}};

struct AlphaCell
{
    int row, column;
    uint16_t word;
};
const AlphaCell kAlpha[] = {{2, 3, 0x9407}, {2, 4, 0x5009}, {2, 5, 0x8000}, {2, 6, 0x0C00}, {29, 41, 0xFC0C}};

// The expected frame as palette words (or 0xFFFF0000-style marker -1 for black), 336 x 240.
std::vector<int> ExpectedFrame()
{
    std::vector<int> frame(336 * 240);
    for (int r = 0; r < 240; ++r)
        for (int c = 0; c < 336; ++c)
            frame[r * 336 + c] = PlayfieldColour((c + kScrollX) & 511, (r + kScrollY) & 511);
    for (const Object& o : kObjects)
        for (int i = 0; i < 8 * o.h; ++i)
            for (int j = 0; j < 8 * o.w; ++j)
            {
                const int column = (o.x + j - kScrollX) & 511;
                const int row = (o.top + i - kScrollY) & 511;
                if (column >= 336 || row >= 240)
                    continue;
                const int v = TilePixel(o.code + (i / 8) * o.w + j / 8, i % 8, j % 8);
                if (v >= 2)
                    frame[row * 336 + column] = PaletteWord(0x100 + o.palette * 16 + v);
                else if (v == 1)
                    frame[row * 336 + column] = PaletteWord(0x200 + PlayfieldIndex(o.x + j, o.top + i));
            }
    for (const AlphaCell& a : kAlpha)
    {
        const int palette = (a.word >> 10) & 31;
        const int base = palette < 16 ? 4 * palette : 0x80 + 4 * (palette - 16);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
            {
                const int p = CharacterPixel(a.word & 0x1FF, i, j);
                if ((a.word & 0x8000) || ((a.word & 0x1FF) != 0 && p != 0))
                    frame[(8 * a.row + i) * 336 + 8 * a.column + j] = PaletteWord(base + p);
            }
    }
    for (int r = 224; r < 240; ++r)
        for (int c = 240; c < 336; ++c)
            frame[r * 336 + c] = -1; // mode 0: the corner box is black
    return frame;
}

struct TestRomSession
{
    void* handle = Morbrel_Initialize(512, 512);
    TestRomSession()
    {
        std::vector<uint8_t> program = EMBEDDED_BYTES(MorbrelTestProgram);
        std::vector<uint8_t> tiles = EMBEDDED_BYTES(MorbrelTestGraphics);
        std::vector<uint8_t> alpha = EMBEDDED_BYTES(MorbrelTestAlpha);
        std::vector<uint8_t> eeprom(4096, 0xFF);
        EXPECT_EQ(Morbrel_InitializeMobRom(handle, tiles.data(), int(tiles.size())), 1);
        EXPECT_EQ(Morbrel_InitializeAnRom(handle, alpha.data(), int(alpha.size())), 1);
        EXPECT_EQ(Morbrel_InitializeEEROM(handle, eeprom.data(), int(eeprom.size())), 1);
        EXPECT_EQ(Morbrel_InitializeFixedCPU(handle, program.data(), int(program.size()), 0), 1);
        Morbrel_SkipStartup(handle);
    }
    ~TestRomSession() { Morbrel_Dispose(handle); }
    uint32_t Long(int address)
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | uint32_t(Morbrel_ReadMem8(handle, address + i));
        return v;
    }
};

void CompareFrame(const uint8_t* rgb, int stride, const char* what)
{
    const std::vector<int> expected = ExpectedFrame();
    int mismatches = 0;
    for (int r = 0; r < 240; ++r)
        for (int c = 0; c < 336; ++c)
        {
            uint8_t want[3] = {0, 0, 0};
            if (expected[r * 336 + c] >= 0)
                Rgb(uint16_t(expected[r * 336 + c]), want);
            const uint8_t* got = rgb + r * stride + c * (stride == 512 * 4 ? 4 : 3);
            if (std::memcmp(got, want, 3) != 0 && ++mismatches <= 5)
                ADD_FAILURE() << what << " pixel (" << c << ", " << r << "): expected " << int(want[0]) << ","
                              << int(want[1]) << "," << int(want[2]) << " got " << int(got[0]) << "," << int(got[1])
                              << "," << int(got[2]);
        }
    EXPECT_EQ(mismatches, 0) << what;
}
} // namespace

TEST(MorbrelTestRom, FrameMatchesPixelsComputedFromTheProgramsTables)
{
    TestRomSession s;
    ASSERT_NE(s.handle, nullptr);
    Morbrel_Render(s.handle, 0, 512, 512);   // texture 0: the frame is checked in the staging buffer
    CompareFrame(MorbrelStagingBuffer().Data(), 512 * 3, "staging");
}

// The upload of the 68000 boards (Morbrel and Dunvelo share it): the texture holds the frame too.
TEST(MorbrelTestRom, RenderUploadsTheFrameToTheTexture)
{
    TestRomSession s;
    ASSERT_NE(s.handle, nullptr);
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    unsigned texture = gl.CreateTexture(512, 512, 3, 0x33);
    Morbrel_Render(s.handle, int(texture), 512, 512);
    const std::vector<uint8_t> back = gl.ReadTextureRGBA(texture, 512, 512);
    CompareFrame(back.data(), 512 * 4, "texture");
    gl.DeleteTexture(texture);
}

TEST(MorbrelTestRom, BankSequencesShowTheBanksAsTabled)
{
    TestRomSession s;
    // Selector 0x28 -> bank 1; 0x30 ignored in state 1; the long sequence pends bank 2, applied by the bank-0
    // selector; writes: word 0 then the bank-3 selector; word 0 then the bank-0 selector.
    const uint8_t expected[] = {0xB1, 0xB1, 0xB2, 0xB3, 0xB0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Morbrel_ReadMem8(s.handle, 0x800110 + i), expected[i]) << i;
    EXPECT_EQ(Morbrel_ReadMem8(s.handle, 0x38002), 0xB0) << "the window shows bank 0 and was never written";
}

TEST(MorbrelTestRom, EachFrameTakesOneVideoInterruptAndSoundResponsesArriveOnLevelSix)
{
    TestRomSession s;
    // 160 boot frames: the first Execute after the program load only runs one instruction.
    EXPECT_EQ(s.Long(0x800100), 159u);
    const uint32_t responses = s.Long(0x800108);
    EXPECT_EQ(responses, 20u) << "one coin request every 8 video interrupts";
    for (int i = 0; i < 16; ++i)
        Morbrel_RunForOneFrame(s.handle);
    EXPECT_EQ(s.Long(0x800100), 175u);
    EXPECT_EQ(s.Long(0x800108), responses + 2);
    // Coins are reported through the next coin request's response.
    for (int i = 0; i < 3; ++i)
        Morbrel_AddCoin(s.handle, 0);
    while (s.Long(0x800100) % 8 != 6)
        Morbrel_RunForOneFrame(s.handle);
    EXPECT_EQ(Morbrel_ReadMem8(s.handle, 0x800104), 0xC0);
}

TEST(MorbrelTestRom, SoundCommandsAndControlsReachTheirPorts)
{
    TestRomSession s;
    int32_t out[64];
    Morbrel_GetPlayedSounds(s.handle, out, 64);
    // 159 video interrupts: command 59 at counts 1, 9, ..., 153 (20 starts); coin requests add nothing.
    int starts = 0;
    for (int i = 0; i < 64 && out[i] != -1; ++i)
    {
        EXPECT_EQ(out[i], 0x3003B) << i;
        ++starts;
    }
    EXPECT_EQ(starts, 20);
    Morbrel_UpdateControls(s.handle, 0, 0x41);
    Morbrel_RunForOneFrame(s.handle);
    EXPECT_EQ(Morbrel_ReadMem8(s.handle, 0x800120), 0xBE);
}
