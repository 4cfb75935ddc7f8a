/*
 * Gives callers flat functions around one static Quendal machine, leaving checks and work common
 * to Z80 boards to a shared helper. A session initialises the machine, loads the ROM and resets
 * the CPU in that order, then for each frame sets the controls, runs and renders. Running a frame
 * draws into the machine's pixel buffer; rendering converts that buffer into the staging pixels
 * and uploads them.
 */
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalMachine.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80BoardEntries.h"

#include <cstring>

namespace
{
QuendalMachine s_Machine;
StagingBuffer s_Staging;
Z80BoardEntries s_Entries("Quendal", s_Machine, s_Machine, s_Machine.playedSounds, s_Staging);
} // namespace

const StagingBuffer& QuendalStagingBuffer()
{
    return s_Staging;
}

QuendalMachine& QuendalStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Quendal_Initialize(int width, int height)
{
    return s_Entries.Initialize("Quendal_Initialize", width, height, false);
}

EMULATION_ENTRY int Quendal_Dispose()
{
    return s_Entries.Dispose();
}

EMULATION_ENTRY int Quendal_InitializeRom(const uint8_t* data, int length)
{
    // LoadProgram copies from fixed offsets up to 0x7010 and takes no length, so the size has to
    // be settled here.
    if (!s_Entries.CheckRom("Quendal_InitializeRom", data, length, QuendalMachine::kRomSize))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Quendal_InitializeCPU()
{
    if (!s_Entries.CheckMachine("Quendal_InitializeCPU"))
        return 0;
    s_Machine.InitializeCpu();
    return 1;
}

EMULATION_ENTRY void Quendal_SkipStartup()
{
    // The patch changes the loaded image in memory, so loading the ROM again undoes it.
    if (s_Entries.CheckMachine("Quendal_SkipStartup"))
        s_Machine.PatchStartupTexts();
}

EMULATION_ENTRY void Quendal_RunForOneFrame()
{
    s_Entries.RunForOneFrame("Quendal_RunForOneFrame");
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
    // ConvertFrame needs the row table, which exists only while the machine is initialised, and
    // the target that BeginRenderWithRowBytes fills.
    if (!s_Entries.CheckMachine("Quendal_Render") ||
        !s_Staging.BeginRenderWithRowBytes("Quendal_Render", width, height, QuendalMachine::kRenderColumns,
                                           QuendalMachine::kRenderRows, QuendalMachine::kRenderRowBytes, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Quendal_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Quendal_GetPlayedSounds(int32_t* out, int max)
{
    s_Entries.GetPlayedSounds("Quendal_GetPlayedSounds", out, max);
}

EMULATION_ENTRY void Quendal_ReadMemBlock(uint8_t* out, int address, int length)
{
    s_Entries.ReadMemBlock("Quendal_ReadMemBlock", out, address, length);
}

EMULATION_ENTRY void Quendal_WriteMemBlock(const uint8_t* in, int address, int length)
{
    if (!CheckArray("Quendal_WriteMemBlock", in, "input") || !s_Entries.CheckMachine("Quendal_WriteMemBlock") ||
        !CheckMemoryRange("Quendal_WriteMemBlock", address, length, 0x10000))
        return;
    // Bypasses OnMemoryWrite: a block below 0x4000 replaces program bytes instead of becoming
    // magic writes, and one over the sound flags reports no sound.
    memcpy(s_Machine.memory + address, in, size_t(length));
}
