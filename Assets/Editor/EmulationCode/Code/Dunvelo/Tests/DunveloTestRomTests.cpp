// The home-made Dunvelo test program and graphics (DunveloTestProgram.s, DunveloTestGraphics.s) run through
// the entry points; the two rendered layers are compared with pixels computed here from the tables the
// program writes and the graphics formulas, and the frame's interrupts and sounds are counted.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloMachine.h"
#include "Assets/Editor/EmulationCode/Code/Dunvelo/Tests/DunveloTestProgramTiming.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

CORVA_EMBEDDED_FILE(DunveloTestProgram);
CORVA_EMBEDDED_FILE(DunveloTestGraphics);

namespace
{
// ---- what the program and graphics hold, restated from their sources ----

uint16_t PaletteWord(int i)
{
    return uint16_t((i * 37 + 5) & 0x1FF);
}

// RGBA of a palette index: entries 64-127 come from the palette words, all others are transparent black.
void Colour(int index, uint8_t out[4])
{
    if (index < 64 || index >= 128)
    {
        std::memset(out, 0, 4);
        return;
    }
    const int w = PaletteWord(index - 64);
    out[0] = uint8_t((w >> 6 & 7) * 36);
    out[1] = uint8_t((w & 7) * 36);
    out[2] = uint8_t((w >> 3 & 7) * 36);
    out[3] = 255;
}

int TilePixel(int tile, int i, int j)
{
    return tile < 16 ? (tile + 2 * i + j) & 0xF : 0;
}

int SpritePixel(int sprite, int i, int j)
{
    switch (sprite)
    {
    case 1:
        return (3 * i + j) & 0x1F;
    case 2:
        return (i ^ j) & 0xF;
    case 0x103:
        return j < 16 ? 9 : 0;
    default:
        return 0;
    }
}

// Background palette index at output pixel (row, column): each playfield row is drawn on the even layer
// rows, every pixel twice wide, and every used layer row is shown on two output rows; rows 480 on are black.
int ExpectedBackground(int row, int column)
{
    if (row >= 480)
        return 0;
    const int m = row / 2;
    const int k = (m / 8) * 32 + column / 16;
    const int code = k & 15;
    const int a = ((k >> 5) & 3) << 2 | ((k >> 7) & 3) << 4;
    if (code == 0 && a == 0)
        return 0; // equal to the empty tile cache: never drawn
    const int i = (a & 8) ? 7 - m % 8 : m % 8;
    const int j = (a & 4) ? 7 - (column % 16) / 2 : (column % 16) / 2;
    return TilePixel(code, i, j) | ((a & 0x30) ^ 0x70);
}

struct SpriteEntry
{
    int y, f, c, x;
};
// Entries 1-5 of the program's sprite table (entry 0 is never drawn), as it starts.
const SpriteEntry kSprites[] = {{200, 0x00, 1, 40}, {150, 0x11, 2, 60}, {2, 0x22, 1, 250}, {1, 0x00, 1, 90},
                                {60, 0x0B, 3, 180}};

// The sprite layer after the given frame interrupts, which move entry 1 one step right each, and the
// stick's moves of entry 5 (x bytes wrap at 256).
std::vector<uint8_t> ExpectedSpriteLayer(uint32_t frameInterrupts, int stickMoves)
{
    SpriteEntry sprites[5];
    std::memcpy(sprites, kSprites, sizeof(sprites));
    sprites[0].x = int((uint32_t(sprites[0].x) + frameInterrupts) & 0xFF);
    sprites[4].x = (sprites[4].x + stickMoves) & 0xFF;
    std::vector<uint8_t> layer(512 * 512, 0);
    for (const SpriteEntry& s : sprites)
    {
        const int top = 514 - 2 * s.y;
        if (s.y == 0 || top >= 512)
            continue;
        const int sprite = s.c | (s.f >> 3 & 1) << 8 | (s.f >> 6 & 1) << 9;
        const int base = ((s.f & 3) << 4) ^ 0x70;
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
            {
                const int p = SpritePixel(sprite, (s.f & 0x20) ? 31 - i : i, (s.f & 0x10) ? 31 - j : j);
                if (p & 0xF)
                    layer[((top + i) & 511) * 512 + ((2 * s.x + j) & 511)] = uint8_t(p | base);
            }
    }
    return layer;
}

struct TestRomSession
{
    void* handle = Dunvelo_Initialize(512, 512);
    std::vector<uint8_t> program = EMBEDDED_BYTES(DunveloTestProgram);
    std::vector<uint8_t> graphics = EMBEDDED_BYTES(DunveloTestGraphics);

    TestRomSession()
    {
        EXPECT_EQ(Dunvelo_InitializeRom(handle, program.data(), int(program.size())), 1);
        EXPECT_EQ(Dunvelo_InitializeGfx(handle, graphics.data(), int(graphics.size())), 1);
        Dunvelo_SkipStartup(handle);
    }
    ~TestRomSession() { Dunvelo_Dispose(handle); }
    uint32_t Long(int address)
    {
        uint8_t b[4];
        Dunvelo_ReadMemBlock(handle, b, address, 4);
        return uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    }
    uint8_t Byte(int address)
    {
        uint8_t b;
        Dunvelo_ReadMemBlock(handle, &b, address, 1);
        return b;
    }
};

// sprites: the expected sprite layer (foreground only).
void CompareLayer(const uint8_t* rgba, int stride, bool foreground, const char* what,
                  const std::vector<uint8_t>& sprites = {})
{
    int mismatches = 0;
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c)
        {
            const int index = foreground ? (r < 480 ? sprites[(32 + r) * 512 + c] : 0) : ExpectedBackground(r, c);
            uint8_t expected[4];
            Colour(index, expected);
            const uint8_t* got = rgba + r * stride + 4 * c;
            if (std::memcmp(got, expected, 4) != 0 && ++mismatches <= 5)
                ADD_FAILURE() << what << " pixel (" << r << ", " << c << "): index 0x" << std::hex << index
                              << " expected " << int(expected[0]) << "," << int(expected[1]) << ","
                              << int(expected[2]) << "," << int(expected[3]) << " got " << int(got[0]) << ","
                              << int(got[1]) << "," << int(got[2]) << "," << int(got[3]);
        }
    EXPECT_EQ(mismatches, 0) << what;
}
} // namespace

TEST(DunveloTestRom, LayersMatchPixelsComputedFromTheProgramsTables)
{
    DunveloTestProgramTiming timing;
    for (int frame = 0; frame < DunveloMachine::kBootFrames; ++frame)
        timing.RunFrame();
    TestRomSession s;
    ASSERT_NE(s.handle, nullptr);
    // The frame composes the layers from what the boot frames left.
    Dunvelo_RunForOneFrame(s.handle);
    // Texture 0: the layers are checked in the staging buffer (Morbrel's test checks the 68000 boards' upload).
    Dunvelo_RenderBackground(s.handle, 0, 512, 512);
    CompareLayer(DunveloStagingBuffer().Data(), 512 * 4, false, "background staging");
    Dunvelo_RenderForeground(s.handle, 0, 512, 512);
    CompareLayer(DunveloStagingBuffer().Data(), 512 * 4, true, "foreground staging",
                 ExpectedSpriteLayer(timing.FrameInterrupts(), timing.StickMoves()));
    // The next background over the foreground's staging pixels: every pixel gets its own alpha again,
    // so the playfield is opaque where the foreground had no sprite.
    Dunvelo_RenderBackground(s.handle, 0, 512, 512);
    CompareLayer(DunveloStagingBuffer().Data(), 512 * 4, false, "background after a foreground");
}

// The counts the program keeps equal those of its instructions' costs run under the frame loop: one
// frame interrupt per frame except where timer 1's interrupt is entered at the same slice end (the frame
// interrupt then pends under mask 2 and is not delivered in the next frame), one timer interrupt per 1000
// cycles of the slices run.
TEST(DunveloTestRom, FrameAndTimerInterruptsAreThoseOfTheProgramsTiming)
{
    DunveloTestProgramTiming timing;
    for (int frame = 0; frame < DunveloMachine::kBootFrames; ++frame)
        timing.RunFrame();
    TestRomSession s;
    EXPECT_EQ(s.Long(0x60000), timing.FrameInterrupts());
    EXPECT_EQ(s.Long(0x60004), timing.TimerInterrupts());
    for (int frame = 1; frame <= 30; ++frame)
    {
        timing.RunFrame();
        Dunvelo_RunForOneFrame(s.handle);
        EXPECT_EQ(s.Long(0x60000), timing.FrameInterrupts()) << "frame " << frame;
        EXPECT_EQ(s.Long(0x60004), timing.TimerInterrupts()) << "frame " << frame;
    }
}

TEST(DunveloTestRom, ControlsReachTheProgram)
{
    TestRomSession s;
    Dunvelo_UpdateControls(s.handle, 0, 0x0104 | 0x0020 | 0x0080);
    Dunvelo_RunForOneFrame(s.handle);
    Dunvelo_RunForOneFrame(s.handle);
    EXPECT_EQ(s.Byte(0x60020), 0xEE);
    EXPECT_EQ(s.Byte(0x60021), 0x77);
    EXPECT_EQ(s.Byte(0x60022), 0x88);
}

// Each frame interrupt moves sprite entry 1 a step right and sprite entry 5 two steps by the stick
// (right for nibble 7, left for 15, as the preset byte 0xFF gives before any control); the sprite layer
// composed next shows them there.
TEST(DunveloTestRom, TheStickMovesSpriteFiveAndSpriteOneDrifts)
{
    DunveloTestProgramTiming timing;
    for (int frame = 0; frame < DunveloMachine::kBootFrames; ++frame)
        timing.RunFrame();
    TestRomSession s;
    const struct
    {
        unsigned bits;
        int nibble;
        int frames;
    } presses[] = {{0x0020, 7, 6}, {0, 8, 3}, {0x0010, 15, 2}, {0x0030, 7, 20}};
    for (const auto& press : presses)
    {
        Dunvelo_UpdateControls(s.handle, 0, press.bits);
        timing.SetStick(press.nibble);
        for (int frame = 0; frame < press.frames; ++frame)
        {
            timing.RunFrame();
            Dunvelo_RunForOneFrame(s.handle);
        }
        EXPECT_EQ(s.Byte(0x8002F), uint8_t(180 + timing.StickMoves())) << "bits " << press.bits;
        EXPECT_EQ(s.Byte(0x8000F), uint8_t(40 + timing.FrameInterrupts())) << "bits " << press.bits;
    }
    const std::vector<uint8_t> sprites = ExpectedSpriteLayer(timing.FrameInterrupts(), timing.StickMoves());
    Dunvelo_RunForOneFrame(s.handle);
    Dunvelo_RenderForeground(s.handle, 0, 512, 512);
    CompareLayer(DunveloStagingBuffer().Data(), 512 * 4, true, "foreground after the stick", sprites);
}

namespace
{
// The entries the capture rule gives for the program's sounds number first .. first + count - 1 (the
// program sends 48, 49, 5, 0 in turn): a looping sound after the first one is preceded by a stop for itself.
std::vector<int32_t> ExpectedSounds(int first, int count, bool& loopSeen)
{
    const int table[] = {48, 49, 5, 0};
    std::vector<int32_t> entries;
    for (int n = first; n < first + count; ++n)
    {
        const int v = table[n % 4];
        const bool looping = v == 48 || v == 49;
        if (looping && loopSeen)
            entries.push_back(0xA0000 | v);
        if (looping)
            loopSeen = true;
        entries.push_back(0x30000 | v);
    }
    return entries;
}
} // namespace

TEST(DunveloTestRom, SoundCommandsAreCapturedWithStopsBeforeLoopingSounds)
{
    TestRomSession s;
    // One sound every 16 frame interrupts since the start.
    const int sent = int(s.Long(0x60000) / 16);
    bool loopSeen = false;
    std::vector<int32_t> expected = ExpectedSounds(0, sent, loopSeen);
    ASSERT_GE(sent, 6);
    expected.push_back(-1);
    int32_t out[64];
    Dunvelo_GetPlayedSounds(s.handle, out, 64);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out[i], expected[i]) << "entry " << i;
    // Run until the next sound is due: exactly its entries are reported.
    for (int i = 0; i < 40 && int(s.Long(0x60000) / 16) == sent; ++i)
        Dunvelo_RunForOneFrame(s.handle);
    expected = ExpectedSounds(sent, 1, loopSeen);
    expected.push_back(-1);
    Dunvelo_GetPlayedSounds(s.handle, out, 64);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out[i], expected[i]) << "entry " << i;
}
