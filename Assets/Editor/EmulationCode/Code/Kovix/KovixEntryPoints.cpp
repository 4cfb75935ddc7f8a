/*
 * Drives one machine and one staging buffer, both static, through flat C functions. A session
 * calls Kovix_Initialize, then the ROM loaders, then Kovix_InitializeCPU, and after that runs
 * frames and renders them. Most calls first check how far this sequence has come and, when it is
 * too early, log an error under their own name and do nothing. Rendering composes an indexed
 * frame, expands it through the palette into the staging buffer and uploads that to the caller's
 * texture.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixEntryPoints.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixMachine.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSoundBoard.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

namespace
{
KovixMachine s_Machine;
StagingBuffer s_Staging;

constexpr int kBytesPerPixel = 4;
constexpr int kRenderModes = 3;
// Kovix_AddCoin stops counting here; further coins are dropped.
constexpr int kMaxCoins = 25;
constexpr int kPagedRomBytes = KovixMachine::kPagedRomKb * 1024;
// _ReadMemBlock and _WriteMem8 address the image from emulated address 0 on.
constexpr int64_t kAddressableBytes = T11Cpu::kImageSize - T11Cpu::kLowMemoryOffset;

bool CheckInitialized(const char* entry)
{
    if (s_Machine.IsInitialized())
        return true;
    EmulationError("%s: refused, the machine is not initialised (call Kovix_Initialize first)", entry);
    return false;
}

// A stricter test than CheckInitialized: the playfield layer serves as the sign that the game has
// been started. Initialisation is checked first so that the log names the earliest missing step.
bool CheckStarted(const char* entry)
{
    if (!CheckInitialized(entry))
        return false;
    if (s_Machine.playfieldLayer)
        return true;
    EmulationError("%s: refused, the game is not started (call Kovix_InitializeCPU first)", entry);
    return false;
}

// Shared path of the three graphics loaders. The minimum and maximum length are both `size`, so an
// image must match exactly, because the decoders read a fixed number of bytes. The decoder runs
// after all checks have passed, so a refused image leaves the decoded pixels as they were.
int LoadGraphics(const char* entry, const uint8_t* data, int length, uint32_t size, uint8_t* out,
                 void (*decode)(const uint8_t*, uint8_t*))
{
    if (!CheckInitialized(entry) || !CheckArray(entry, data, "ROM") || !CheckLength(entry, length, size, size, "ROM"))
        return 0;
    decode(data, out);
    return 1;
}
} // namespace

KovixMachine& KovixStaticMachine()
{
    return s_Machine;
}

const StagingBuffer& KovixStagingBuffer()
{
    return s_Staging;
}

EMULATION_ENTRY int Kovix_Initialize(int width, int height)
{
    // Checked before the machine is touched, so a bad size does not disturb a machine that is
    // already running.
    if (!CheckStagingSize("Kovix_Initialize", width, height, kBytesPerPixel))
        return 0;
    if (!s_Machine.Initialize())
        return 0;
    if (!s_Staging.Allocate("Kovix_Initialize", width, height, kBytesPerPixel))
        return 0;
    return 1;
}

EMULATION_ENTRY void Kovix_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
}

EMULATION_ENTRY int Kovix_LoadFixedCPU(const uint8_t* data, int length)
{
    const char* entry = "Kovix_LoadFixedCPU";
    if (!CheckInitialized(entry) || !CheckArray(entry, data, "ROM") ||
        !CheckLength(entry, length, 1, KovixMachine::kFixedRomSize, "ROM"))
        return 0;
    // A shorter image is accepted and placed at the start of the fixed ROM area; the bytes after
    // it keep their old contents.
    memcpy(s_Machine.cpu->image + T11Cpu::kFixedRomOffset, data, static_cast<size_t>(length));
    return 1;
}

EMULATION_ENTRY int Kovix_LoadPagedRom(const uint8_t* data, int length)
{
    const char* entry = "Kovix_LoadPagedRom";
    if (!CheckInitialized(entry) || !CheckArray(entry, data, "ROM") ||
        !CheckLength(entry, length, 1, kPagedRomBytes, "ROM"))
        return 0;
    // A shorter image fills the first banks; the rest keep what they held.
    memcpy(s_Machine.cpu->image + T11Cpu::kPagedRomOffset, data, static_cast<size_t>(length));
    return 1;
}

EMULATION_ENTRY int Kovix_LoadAlphaRom(const uint8_t* data, int length)
{
    // The pixel pointer is read before the initialisation check, but LoadGraphics uses it after
    // that check has passed.
    return LoadGraphics("Kovix_LoadAlphaRom", data, length, KovixGraphics::kAlphaRomSize, s_Machine.alphaPixels,
                        KovixGraphics::DecodeAlphaRom);
}

EMULATION_ENTRY int Kovix_LoadPlayfieldRom(const uint8_t* data, int length)
{
    return LoadGraphics("Kovix_LoadPlayfieldRom", data, length, KovixGraphics::kPlayfieldRomSize,
                        s_Machine.playfieldPixels, KovixGraphics::DecodePlayfieldRom);
}

EMULATION_ENTRY int Kovix_LoadMobRom(const uint8_t* data, int length)
{
    return LoadGraphics("Kovix_LoadMobRom", data, length, KovixGraphics::kSpriteRomSize, s_Machine.spritePixels,
                        KovixGraphics::DecodeSpriteRom);
}

EMULATION_ENTRY int Kovix_InitializeCPU()
{
    if (!CheckInitialized("Kovix_InitializeCPU"))
        return 0;
    return s_Machine.StartGame() ? 1 : 0;
}

EMULATION_ENTRY void Kovix_SkipStartup()
{
    if (CheckStarted("Kovix_SkipStartup"))
        s_Machine.SkipStartup();
}

EMULATION_ENTRY void Kovix_RunForOneFrame()
{
    if (CheckStarted("Kovix_RunForOneFrame"))
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Kovix_UpdateControls(int player, unsigned bits)
{
    if (CheckInitialized("Kovix_UpdateControls"))
        s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Kovix_UpdatePedal(int player, float value)
{
    // Scales the position to the machine's range: 0.5 becomes 127 and 1.0 becomes 254.
    s_Machine.pedal = value * 254.0f;
}

EMULATION_ENTRY void Kovix_UpdateWheel(int player, int value)
{
    s_Machine.wheel = value;
}

EMULATION_ENTRY void Kovix_AddCoin(int player)
{
    if (!CheckInitialized("Kovix_AddCoin"))
        return;
    KovixSoundBoard* board = s_Machine.soundBoard;
    if (board->coinCount < kMaxCoins)
        ++board->coinCount;
}

EMULATION_ENTRY void Kovix_PressStart(int player)
{
}

EMULATION_ENTRY void Kovix_GetPlayedSounds(int32_t* out, int max)
{
    if (!CheckInitialized("Kovix_GetPlayedSounds") || !CheckArray("Kovix_GetPlayedSounds", out, "output"))
        return;
    s_Machine.soundBoard->playedSounds.CopyTo(out, max);
}

EMULATION_ENTRY void Kovix_Render(int texture, int mode, int width, int height)
{
    const char* entry = "Kovix_Render";
    // A mode above 2 leaves the texture untouched, so the previous picture stays.
    if (mode > 2)
        return;
    RenderTarget target;
    // Refuses a texture smaller than the 384 x 512 frame. The subtractions below rely on this:
    // they are unsigned and would wrap to huge sizes if a row were shorter than the frame's.
    if (!s_Staging.BeginRender(entry, width, height, KovixFrame::kWidth, KovixFrame::kHeight, target))
        return;
    if (!s_Machine.IsInitialized())
    {
        // With no machine there is no frame to compose, so the texture is filled with zeros
        // instead of keeping an old picture.
        memset(s_Staging.Data(), 0, s_Staging.ByteCount());
        UploadStagingBuffer(entry, s_Staging, texture, width, height);
        return;
    }
    s_Machine.Compose(mode < kRenderModes ? mode : -1);
    // The palette as whole RGBA words, so that each pixel is one word-sized store.
    uint32_t palette[256];
    // Copying bytes keeps each entry's RGBA order in memory whatever the byte order of the
    // processor; the words are moved whole and their value is not interpreted.
    memcpy(palette, s_Machine.outputPalette, sizeof(palette));
    const uint8_t* frame = s_Machine.frame;
    // 384 x 4 = 1536 bytes. For a target row of 2048 bytes, the last 512 of each row are cleared.
    const size_t frameBytes = size_t(KovixFrame::kWidth) * 4;
    for (int y = 0; y < KovixFrame::kHeight; ++y)
    {
        uint8_t* out = target.pixels + static_cast<size_t>(y) * target.rowBytes;
        const uint8_t* in = frame + y * KovixFrame::kWidth;
        for (int x = 0; x < KovixFrame::kWidth; ++x)
            memcpy(out + 4 * x, &palette[in[x]], 4);
        // Only what the frame does not cover is cleared: the rest of the row, then the rows below.
        memset(out + frameBytes, 0, size_t(target.rowBytes) - frameBytes);
    }
    // The frame's 512 rows at the target's row length: at 2048 bytes a row that is 1048576, and
    // the buffer is zeroed from there to its end.
    const size_t covered = size_t(KovixFrame::kHeight) * target.rowBytes;
    memset(s_Staging.Data() + covered, 0, s_Staging.ByteCount() - covered);
    UploadStagingBuffer(entry, s_Staging, texture, width, height);
}

EMULATION_ENTRY void Kovix_GetHighScoreTable(uint8_t* out)
{
    if (CheckInitialized("Kovix_GetHighScoreTable") && CheckArray("Kovix_GetHighScoreTable", out, "output"))
        s_Machine.GetHighScoreTable(out);
}

EMULATION_ENTRY void Kovix_SetHighScoreTable(const uint8_t* in)
{
    // Writing the table needs a started game, whereas reading it above needs just an initialised
    // machine.
    if (CheckStarted("Kovix_SetHighScoreTable") && CheckArray("Kovix_SetHighScoreTable", in, "input"))
        s_Machine.SetHighScoreTable(in);
}

EMULATION_ENTRY void Kovix_ReadMemBlock(uint8_t* out, int address, int length)
{
    const char* entry = "Kovix_ReadMemBlock";
    // The range is checked before the copy, since `address` and `length` come straight from the
    // caller. Address 0 is the byte at kLowMemoryOffset in the image, not the image's first byte.
    if (!CheckInitialized(entry) || !CheckArray(entry, out, "output") ||
        !CheckMemoryRange(entry, address, length, kAddressableBytes))
        return;
    memcpy(out, s_Machine.cpu->image + T11Cpu::kLowMemoryOffset + address, static_cast<size_t>(length));
}

EMULATION_ENTRY void Kovix_WriteMem8(uint8_t value, int address)
{
    const char* entry = "Kovix_WriteMem8";
    if (!CheckInitialized(entry) || !CheckMemoryRange(entry, address, 1, kAddressableBytes))
        return;
    // Stores directly into the image, so no CPU write handling takes part.
    s_Machine.cpu->image[T11Cpu::kLowMemoryOffset + address] = value;
}
