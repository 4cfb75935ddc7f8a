/*
 * Exposes one process-wide Velgard machine to the game session through flat C functions. Calls go
 * either straight to the machine or through a shared entry helper that supplies the checks, the
 * error name and the common operations. A session initialises first, then loads the program and
 * the three graphics ROMs, whose decoders need the buffers that initialisation allocates. After
 * that it sets inputs, runs frames and renders, with the picture passing through the static
 * staging buffer on its way to the texture.
 */
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardMachine.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80BoardEntries.h"

namespace
{
VelgardMachine s_Machine;
StagingBuffer s_Staging;
// Must stay below the two objects above: statics in one source file are constructed in order of
// declaration, and this one is built from references to both.
Z80BoardEntries s_Entries("Velgard", s_Machine, s_Machine, s_Machine.playedSounds, s_Staging);
} // namespace

const StagingBuffer& VelgardStagingBuffer()
{
    return s_Staging;
}

VelgardMachine& VelgardStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Velgard_Initialize(int width, int height)
{
    return s_Entries.Initialize("Velgard_Initialize", width, height, true);
}

EMULATION_ENTRY int Velgard_Dispose()
{
    return s_Entries.Dispose();
}

EMULATION_ENTRY int Velgard_InitProgram(const uint8_t* data, int length)
{
    // LoadProgram takes no length and copies kProgramSize (57,344) bytes, so the size has to be
    // settled here.
    if (!s_Entries.CheckRom("Velgard_InitProgram", data, length, VelgardMachine::kProgramSize))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Velgard_InitTiles(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Velgard_InitTiles", data, length, VelgardMachine::kTileRomSize))
        return 0;
    s_Machine.video.DecodeTiles(data, length);
    return 1;
}

EMULATION_ENTRY int Velgard_InitSprites(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Velgard_InitSprites", data, length, VelgardMachine::kSpriteRomSize))
        return 0;
    s_Machine.video.DecodeSprites(data, length);
    return 1;
}

EMULATION_ENTRY int Velgard_InitAlpha(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Velgard_InitAlpha", data, length, VelgardMachine::kAlphaRomSize))
        return 0;
    // Initialize replaces the glyph buffer with a zeroed one, so this ROM has to be loaded again
    // after each initialisation.
    s_Machine.video.DecodeAlpha(data, length);
    return 1;
}

EMULATION_ENTRY void Velgard_SkipStartup()
{
    if (!s_Entries.CheckMachine("Velgard_SkipStartup"))
        return;
    // The patch writes into the loaded program, so these 30 boot frames run on the program as it
    // was loaded.
    for (int frame = 0; frame < VelgardMachine::kBootFrames; ++frame)
        s_Machine.RunFrame();
    s_Machine.PatchStartupTexts();
}

EMULATION_ENTRY void Velgard_RunForOneFrame()
{
    s_Entries.RunForOneFrame("Velgard_RunForOneFrame");
}

EMULATION_ENTRY void Velgard_UpdateControls(int player, unsigned bits)
{
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Velgard_UpdatePedal(int, int pressed)
{
    // The pedal moves one step per call and is not set to a position, so the calling rate decides
    // how fast it travels. The player number is ignored.
    s_Machine.UpdatePedal(pressed != 0);
}

EMULATION_ENTRY void Velgard_UpdateWheel(int, float value)
{
    s_Machine.UpdateWheel(value);
}

EMULATION_ENTRY void Velgard_AddCoin(int)
{
    // Adding a coin runs a whole emulated frame, so it needs the machine check that the plain
    // input setters above do without.
    if (s_Entries.CheckMachine("Velgard_AddCoin"))
        s_Machine.AddCoin();
}

EMULATION_ENTRY void Velgard_PressStart(int)
{
    if (s_Entries.CheckMachine("Velgard_PressStart"))
        s_Machine.PressStart();
}

EMULATION_ENTRY int Velgard_GetGearShift()
{
    return s_Machine.gear;
}

EMULATION_ENTRY void Velgard_GetLampState(int32_t* out)
{
    if (!CheckArray("Velgard_GetLampState", out, "output"))
        return;
    // The caller's array must hold five 32-bit values; each lamp byte, 0 or 1, is widened into
    // one.
    for (int i = 0; i < VelgardMachine::kLamps; ++i)
        out[i] = s_Machine.lamps[i];
}

EMULATION_ENTRY void Velgard_Render(int texture, int width, int height)
{
    RenderTarget target{};
    // The machine check comes first, so BeginRender is not reached when it fails. The target
    // describes where ConvertFrame writes, and the upload then reads those same pixels.
    if (!s_Entries.CheckMachine("Velgard_Render") ||
        !s_Staging.BeginRender("Velgard_Render", width, height, VelgardMachine::kRenderColumns,
                               VelgardMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Velgard_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Velgard_GetPlayedSounds(int32_t* out, int max)
{
    s_Entries.GetPlayedSounds("Velgard_GetPlayedSounds", out, max);
}

EMULATION_ENTRY void Velgard_GetHighScoreTable(uint8_t* out)
{
    // The pointer comes without a length: the caller must provide room for ten records of seven
    // bytes, 70 in all.
    if (CheckArray("Velgard_GetHighScoreTable", out, "output") && s_Entries.CheckMachine("Velgard_GetHighScoreTable"))
        s_Machine.ReadHighScores(out);
}

EMULATION_ENTRY void Velgard_SetHighScoreTable(const uint8_t* in)
{
    // Reads 70 bytes, the same ten records that the getter fills.
    if (CheckArray("Velgard_SetHighScoreTable", in, "input") && s_Entries.CheckMachine("Velgard_SetHighScoreTable"))
        s_Machine.WriteHighScores(in);
}

EMULATION_ENTRY void Velgard_ReadMemBlock(uint8_t* out, int address, int length)
{
    s_Entries.ReadMemBlock("Velgard_ReadMemBlock", out, address, length);
}
