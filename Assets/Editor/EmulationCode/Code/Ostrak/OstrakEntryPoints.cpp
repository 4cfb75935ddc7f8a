#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakMachine.h"

#include <cstring>

namespace
{
OstrakMachine s_Machine;
StagingBuffer s_Staging;

bool CheckMachine(const char* entry)
{
    return CheckInitialised(entry, s_Machine.HasMemory(), "Ostrak");
}

bool CheckRom(const char* entry, const uint8_t* data, int length, int size)
{
    return CheckRomImage(entry, data, length, size, s_Machine.HasMemory(), "Ostrak");
}
} // namespace

OstrakMachine& OstrakStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Ostrak_Initialize(int width, int height)
{
    if (!CheckStagingSize("Ostrak_Initialize", width, height, 3) || !s_Machine.Initialize())
        return 0;
    return s_Staging.Allocate("Ostrak_Initialize", width, height, 3) ? 1 : 0;
}

EMULATION_ENTRY int Ostrak_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}

EMULATION_ENTRY int Ostrak_InitProgram(const uint8_t* data, int length)
{
    if (!CheckRom("Ostrak_InitProgram", data, length, OstrakMachine::kProgramSize))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Ostrak_InitTiles(const uint8_t* data, int length)
{
    if (!CheckRom("Ostrak_InitTiles", data, length, OstrakMachine::kTileRomSize))
        return 0;
    s_Machine.LoadTiles(data);
    return 1;
}

EMULATION_ENTRY int Ostrak_InitSprites(const uint8_t* data, int length)
{
    if (!CheckRom("Ostrak_InitSprites", data, length, OstrakMachine::kSpriteRomSize))
        return 0;
    s_Machine.LoadSprites(data);
    return 1;
}

EMULATION_ENTRY void Ostrak_SkipStartup()
{
    if (!CheckMachine("Ostrak_SkipStartup"))
        return;
    for (int frame = 0; frame < OstrakMachine::kBootFrames; ++frame)
        s_Machine.RunFrame();
    s_Machine.PatchStartupTexts();
}

EMULATION_ENTRY void Ostrak_RunForOneFrame()
{
    if (CheckMachine("Ostrak_RunForOneFrame"))
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Ostrak_Render(int texture, int width, int height)
{
    RenderTarget target{};
    if (!CheckMachine("Ostrak_Render") ||
        !s_Staging.BeginRender("Ostrak_Render", width, height, OstrakMachine::kRenderColumns,
                               OstrakMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Ostrak_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Ostrak_UpdateControls(int player, unsigned bits)
{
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
    if (CheckArray("Ostrak_GetPlayedSounds", out, "output"))
        s_Machine.playedSounds.CopyTo(out, max);
}

EMULATION_ENTRY void Ostrak_GetHighScoreTable(uint8_t* out)
{
    if (!CheckArray("Ostrak_GetHighScoreTable", out, "output") || !CheckMachine("Ostrak_GetHighScoreTable"))
        return;
    memcpy(out, s_Machine.memory + OstrakMachine::kHighScoreAddress, OstrakMachine::kHighScoreBytes);
}

EMULATION_ENTRY void Ostrak_SetHighScoreTable(const uint8_t* in)
{
    if (!CheckArray("Ostrak_SetHighScoreTable", in, "input") || !CheckMachine("Ostrak_SetHighScoreTable"))
        return;
    memcpy(s_Machine.memory + OstrakMachine::kHighScoreAddress, in, OstrakMachine::kHighScoreBytes);
}

EMULATION_ENTRY void Ostrak_ReadMemBlock(uint8_t* out, int address, int length)
{
    if (!CheckArray("Ostrak_ReadMemBlock", out, "output") || !CheckMachine("Ostrak_ReadMemBlock") ||
        !CheckMemoryRange("Ostrak_ReadMemBlock", address, length, 0x10000))
        return;
    memcpy(out, s_Machine.memory + address, size_t(length));
}
