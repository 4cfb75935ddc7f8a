#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalMachine.h"

#include <cstring>

namespace
{
QuendalMachine s_Machine;
StagingBuffer s_Staging;

bool CheckMachine(const char* entry)
{
    return CheckInitialised(entry, s_Machine.HasMemory(), "Quendal");
}
} // namespace

QuendalMachine& QuendalStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Quendal_Initialize(int width, int height)
{
    if (!CheckStagingSize("Quendal_Initialize", width, height, 3) || !s_Machine.Initialize())
        return 0;
    return s_Staging.Allocate("Quendal_Initialize", width, height, 3) ? 1 : 0;
}

EMULATION_ENTRY int Quendal_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}

EMULATION_ENTRY int Quendal_InitializeRom(const uint8_t* data, int length)
{
    if (!CheckRomImage("Quendal_InitializeRom", data, length, QuendalMachine::kRomSize, s_Machine.HasMemory(),
                       "Quendal"))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Quendal_InitializeCPU()
{
    if (!CheckMachine("Quendal_InitializeCPU"))
        return 0;
    s_Machine.InitializeCpu();
    return 1;
}

EMULATION_ENTRY void Quendal_SkipStartup()
{
    if (CheckMachine("Quendal_SkipStartup"))
        s_Machine.PatchStartupTexts();
}

EMULATION_ENTRY void Quendal_RunForOneFrame()
{
    if (CheckMachine("Quendal_RunForOneFrame"))
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Quendal_UpdateControls(int player, unsigned bits)
{
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Quendal_AddCoin(int player)
{
    if (CheckIndex("Quendal_AddCoin", player, 2, "player"))
        s_Machine.PressHeld(player == 0 ? 10 : 11);
}

EMULATION_ENTRY void Quendal_PressStart(int player)
{
    if (CheckIndex("Quendal_PressStart", player, 2, "player"))
        s_Machine.PressHeld(player == 0 ? 16 : 17);
}

EMULATION_ENTRY void Quendal_Render(int texture, int width, int height)
{
    RenderTarget target{};
    if (!CheckMachine("Quendal_Render") ||
        !s_Staging.BeginRenderWithRowBytes("Quendal_Render", width, height, QuendalMachine::kRenderColumns,
                                           QuendalMachine::kRenderRows, QuendalMachine::kRenderRowBytes, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Quendal_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Quendal_GetPlayedSounds(int32_t* out, int max)
{
    if (CheckArray("Quendal_GetPlayedSounds", out, "output"))
        s_Machine.playedSounds.CopyTo(out, max);
}

EMULATION_ENTRY void Quendal_ReadMemBlock(uint8_t* out, int address, int length)
{
    if (!CheckArray("Quendal_ReadMemBlock", out, "output") || !CheckMachine("Quendal_ReadMemBlock") ||
        !CheckMemoryRange("Quendal_ReadMemBlock", address, length, 0x10000))
        return;
    memcpy(out, s_Machine.memory + address, size_t(length));
}

EMULATION_ENTRY void Quendal_WriteMemBlock(const uint8_t* in, int address, int length)
{
    if (!CheckArray("Quendal_WriteMemBlock", in, "input") || !CheckMachine("Quendal_WriteMemBlock") ||
        !CheckMemoryRange("Quendal_WriteMemBlock", address, length, 0x10000))
        return;
    memcpy(s_Machine.memory + address, in, size_t(length));
}
