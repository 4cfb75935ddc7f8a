#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinMachine.h"

#include <cstring>

namespace
{
SaldrinMachine s_Machine;
StagingBuffer s_Staging;

bool CheckMachine(const char* entry)
{
    return CheckInitialised(entry, s_Machine.HasMemory(), "Saldrin");
}

bool CheckRom(const char* entry, const uint8_t* data, int length, int size)
{
    return CheckRomImage(entry, data, length, size, s_Machine.HasMemory(), "Saldrin");
}

// The board has one coin and one start: player 0 (and, as the sessions pass it, any negative number).
bool CheckPlayer(const char* entry, int player)
{
    if (player <= 0)
        return true;
    EmulationError("%s: refused, player %d (the machine has only player 0)", entry, player);
    return false;
}
} // namespace

SaldrinMachine& SaldrinStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Saldrin_Initialize(int width, int height)
{
    if (!CheckStagingSize("Saldrin_Initialize", width, height, 3) || !s_Machine.Initialize())
        return 0;
    if (!s_Staging.Allocate("Saldrin_Initialize", width, height, 3))
        return 0;
    // The frame covers only part of the texture; the rest is uploaded too, so make it black rather than
    // whatever the allocation held (frames stay the same from run to run).
    memset(s_Staging.Data(), 0, s_Staging.ByteCount());
    return 1;
}

EMULATION_ENTRY int Saldrin_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}

EMULATION_ENTRY int Saldrin_InitProgram(const uint8_t* data, int length)
{
    if (!CheckRom("Saldrin_InitProgram", data, length, SaldrinMachine::kProgramSize))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Saldrin_InitTiles(const uint8_t* data, int length)
{
    if (!CheckRom("Saldrin_InitTiles", data, length, SaldrinMachine::kTileRomSize))
        return 0;
    s_Machine.LoadTiles(data);
    return 1;
}

EMULATION_ENTRY int Saldrin_InitSprites(const uint8_t* data, int length)
{
    if (!CheckRom("Saldrin_InitSprites", data, length, SaldrinMachine::kSpriteRomSize))
        return 0;
    s_Machine.LoadSprites(data);
    return 1;
}

EMULATION_ENTRY void Saldrin_SkipStartup()
{
    if (!CheckMachine("Saldrin_SkipStartup"))
        return;
    for (int frame = 0; frame < SaldrinMachine::kBootFramesBeforePatch; ++frame)
        s_Machine.RunFrame();
    s_Machine.PatchStartupTexts();
    for (int frame = 0; frame < SaldrinMachine::kBootFramesAfterPatch; ++frame)
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Saldrin_RunForOneFrame()
{
    if (CheckMachine("Saldrin_RunForOneFrame"))
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Saldrin_Render(int texture, int width, int height)
{
    RenderTarget target{};
    if (!CheckMachine("Saldrin_Render") ||
        !s_Staging.BeginRender("Saldrin_Render", width, height, SaldrinMachine::kRenderColumns,
                               SaldrinMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Saldrin_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Saldrin_UpdateControls(int player, unsigned bits)
{
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Saldrin_AddCoin(int player)
{
    if (CheckPlayer("Saldrin_AddCoin", player) && CheckMachine("Saldrin_AddCoin"))
        s_Machine.AddCoin();
}

EMULATION_ENTRY void Saldrin_PressStart(int player)
{
    if (CheckPlayer("Saldrin_PressStart", player) && CheckMachine("Saldrin_PressStart"))
        s_Machine.PressStart();
}

EMULATION_ENTRY void Saldrin_GetPlayedSounds(int32_t* out, int max)
{
    if (CheckArray("Saldrin_GetPlayedSounds", out, "output"))
        s_Machine.playedSounds.CopyTo(out, max);
}

EMULATION_ENTRY void Saldrin_GetHighScoreTable(uint8_t* out)
{
    if (CheckArray("Saldrin_GetHighScoreTable", out, "output") && CheckMachine("Saldrin_GetHighScoreTable"))
        s_Machine.ReadHighScores(out);
}

EMULATION_ENTRY void Saldrin_SetHighScoreTable(const uint8_t* in)
{
    if (CheckArray("Saldrin_SetHighScoreTable", in, "input") && CheckMachine("Saldrin_SetHighScoreTable"))
        s_Machine.WriteHighScores(in);
}

EMULATION_ENTRY void Saldrin_ReadMemBlock(uint8_t* out, int address, int length)
{
    if (!CheckArray("Saldrin_ReadMemBlock", out, "output") || !CheckMachine("Saldrin_ReadMemBlock") ||
        !CheckMemoryRange("Saldrin_ReadMemBlock", address, length, 0x10000))
        return;
    memcpy(out, s_Machine.memory + address, size_t(length));
}
