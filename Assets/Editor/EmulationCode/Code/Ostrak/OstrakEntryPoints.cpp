/*
 * Binds one process-wide machine and its staging buffer to C functions, with s_Entries supplying
 * the shared checks and calls. A session initialises, loads the three ROM images, may skip the
 * boot, and then for each frame sets controls, runs, renders and collects sounds. A refused ROM
 * load returns 0, while the void calls give the caller no result. The state sits in file statics,
 * so every caller drives the same machine.
 */
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakMachine.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80BoardEntries.h"

#include <cstring>

namespace
{
OstrakMachine s_Machine;
StagingBuffer s_Staging;
// Must stay below the two objects it is given, since statics in one file are constructed in order
// of declaration.
Z80BoardEntries s_Entries("Ostrak", s_Machine, s_Machine, s_Machine.playedSounds, s_Staging);
} // namespace

const StagingBuffer& OstrakStagingBuffer()
{
    return s_Staging;
}

OstrakMachine& OstrakStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Ostrak_Initialize(int width, int height)
{
    return s_Entries.Initialize("Ostrak_Initialize", width, height, false);
}

EMULATION_ENTRY int Ostrak_Dispose()
{
    return s_Entries.Dispose();
}

EMULATION_ENTRY int Ostrak_InitProgram(const uint8_t* data, int length)
{
    // The length has to be exactly 0x10000, because LoadProgram copies that many bytes without
    // seeing the length.
    if (!s_Entries.CheckRom("Ostrak_InitProgram", data, length, OstrakMachine::kProgramSize))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Ostrak_InitTiles(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Ostrak_InitTiles", data, length, OstrakMachine::kTileRomSize))
        return 0;
    s_Machine.LoadTiles(data);
    return 1;
}

EMULATION_ENTRY int Ostrak_InitSprites(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Ostrak_InitSprites", data, length, OstrakMachine::kSpriteRomSize))
        return 0;
    s_Machine.LoadSprites(data);
    return 1;
}

EMULATION_ENTRY void Ostrak_SkipStartup()
{
    if (!s_Entries.CheckMachine("Ostrak_SkipStartup"))
        return;
    for (int frame = 0; frame < OstrakMachine::kBootFrames; ++frame)
        s_Machine.RunFrame();
    // This changes the loaded image, so a later Ostrak_InitProgram brings the blanked texts back.
    s_Machine.PatchStartupTexts();
}

EMULATION_ENTRY void Ostrak_RunForOneFrame()
{
    s_Entries.RunForOneFrame("Ostrak_RunForOneFrame");
}

EMULATION_ENTRY void Ostrak_Render(int texture, int width, int height)
{
    RenderTarget target{};
    // target is usable only once BeginRender has accepted the size: 256 by 512 is refused, as the
    // converted frame needs 512 by 512.
    if (!s_Entries.CheckMachine("Ostrak_Render") ||
        !s_Staging.BeginRender("Ostrak_Render", width, height, OstrakMachine::kRenderColumns,
                               OstrakMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Ostrak_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Ostrak_UpdateControls(int player, unsigned bits)
{
    // The machine ignores player and takes bits as the word for all players. This overwrites what
    // AddCoin and PressStart set, so call those after it and before the frame runs.
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Ostrak_AddCoin(int player)
{
    if (CheckIndex("Ostrak_AddCoin", player, OstrakMachine::kPlayers, "player"))
        s_Machine.AddCoin(player);
}

EMULATION_ENTRY void Ostrak_PressStart(int player)
{
    if (CheckIndex("Ostrak_PressStart", player, OstrakMachine::kPlayers, "player"))
        s_Machine.PressStart(player);
}

EMULATION_ENTRY void Ostrak_GetPlayedSounds(int32_t* out, int max)
{
    s_Entries.GetPlayedSounds("Ostrak_GetPlayedSounds", out, max);
}

EMULATION_ENTRY void Ostrak_GetHighScoreTable(uint8_t* out)
{
    if (!CheckArray("Ostrak_GetHighScoreTable", out, "output") || !s_Entries.CheckMachine("Ostrak_GetHighScoreTable"))
        return;
    // No length is passed, so out must have room for 21 bytes.
    memcpy(out, s_Machine.memory + OstrakMachine::kHighScoreAddress, OstrakMachine::kHighScoreBytes);
}

EMULATION_ENTRY void Ostrak_SetHighScoreTable(const uint8_t* in)
{
    if (!CheckArray("Ostrak_SetHighScoreTable", in, "input") || !s_Entries.CheckMachine("Ostrak_SetHighScoreTable"))
        return;
    // Fills 0xE638 to 0xE64C directly. That is RAM, so the running program or a newly loaded image
    // can replace the scores.
    memcpy(s_Machine.memory + OstrakMachine::kHighScoreAddress, in, OstrakMachine::kHighScoreBytes);
}

EMULATION_ENTRY void Ostrak_ReadMemBlock(uint8_t* out, int address, int length)
{
    s_Entries.ReadMemBlock("Ostrak_ReadMemBlock", out, address, length);
}
