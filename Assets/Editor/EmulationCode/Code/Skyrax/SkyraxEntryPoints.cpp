#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapEntries.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxMachine.h"

namespace
{
SkyraxMachine s_Machine;
StagingBuffer s_Staging;
M6809BitmapEntries s_Entries("Skyrax", s_Machine, s_Staging);
} // namespace

const StagingBuffer& SkyraxStagingBuffer()
{
    return s_Staging;
}

SkyraxMachine& SkyraxStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Skyrax_Initialize(int width, int height)
{
    return s_Entries.Initialize("Skyrax_Initialize", width, height);
}

EMULATION_ENTRY int Skyrax_InitializeMem()
{
    return s_Machine.InitializeMemory() ? 1 : 0;
}

EMULATION_ENTRY int Skyrax_InitializeBaseRom(const uint8_t* rom, int length)
{
    return s_Entries.LoadRom("Skyrax_InitializeBaseRom", s_Machine.Board().baseRom, SkyraxBoard::kBaseRomSize, rom,
                             length);
}

EMULATION_ENTRY int Skyrax_InitializeBankRom(const uint8_t* rom, int length)
{
    return s_Entries.LoadRom("Skyrax_InitializeBankRom", s_Machine.Board().bankRom, SkyraxBoard::kBankRomSize, rom,
                             length);
}

EMULATION_ENTRY int Skyrax_InitializeCPU()
{
    return s_Entries.InitializeCpu("Skyrax_InitializeCPU");
}

EMULATION_ENTRY void Skyrax_SkipStartup()
{
    if (!s_Entries.RunToBoot("Skyrax_SkipStartup", SkyraxMachine::kBootAddress))
        return;
    s_Machine.PatchBankRom();
    for (int frame = 0; frame < SkyraxMachine::kBootFrames; ++frame)
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Skyrax_RunForOneFrame()
{
    s_Machine.RunFrame();
}

EMULATION_ENTRY void Skyrax_UpdateControls(int player, unsigned bits)
{
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Skyrax_AddCoin(int player)
{
    s_Machine.AddCoin();
}

EMULATION_ENTRY void Skyrax_PressStart(int player)
{
    s_Machine.PressStart();
}

EMULATION_ENTRY void Skyrax_Render(int texture, int width, int height)
{
    s_Entries.Render("Skyrax_Render", texture, width, height);
}

EMULATION_ENTRY void Skyrax_GetPlayedSounds(int32_t* out, int max)
{
    s_Entries.GetPlayedSounds("Skyrax_GetPlayedSounds", out, max);
}

EMULATION_ENTRY void Skyrax_GetHighScoreTable(uint8_t* out)
{
    s_Entries.GetHighScoreTable("Skyrax_GetHighScoreTable", out);
}

EMULATION_ENTRY void Skyrax_SetHighScoreTable(const uint8_t* in)
{
    s_Entries.SetHighScoreTable("Skyrax_SetHighScoreTable", in);
}

EMULATION_ENTRY int Skyrax_ReadMem8(int address)
{
    return s_Entries.ReadMem8("Skyrax_ReadMem8", address);
}

EMULATION_ENTRY int Skyrax_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}
