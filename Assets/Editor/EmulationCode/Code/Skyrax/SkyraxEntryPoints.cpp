#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxMachine.h"

#include <cstring>

namespace
{
SkyraxMachine s_Machine;
StagingBuffer s_Staging;

// Entries that touch the board's memory need Skyrax_InitializeMem first.
bool CheckMemory(const char* entry)
{
    if (s_Machine.Board().HasMemory())
        return true;
    EmulationError("%s: refused, the machine's memory is not initialised (call Skyrax_InitializeMem first)", entry);
    return false;
}

bool CheckCpu(const char* entry)
{
    if (s_Machine.Cpu() != nullptr)
        return true;
    EmulationError("%s: refused, there is no processor (call Skyrax_InitializeCPU first)", entry);
    return false;
}

int LoadRom(const char* entry, uint8_t* destination, uint32_t size, const uint8_t* rom, int length)
{
    if (!CheckArray(entry, rom, "ROM") || !CheckMemory(entry) || !CheckLength(entry, length, 1, size, "ROM"))
        return 0;
    memcpy(destination, rom, static_cast<size_t>(length));
    return 1;
}
} // namespace

SkyraxMachine& SkyraxStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Skyrax_Initialize(int width, int height)
{
    if (!CheckStagingSize("Skyrax_Initialize", width, height, 3) || !s_Machine.Initialize())
        return 0;
    return s_Staging.Allocate("Skyrax_Initialize", width, height, 3) ? 1 : 0;
}

EMULATION_ENTRY int Skyrax_InitializeMem()
{
    return s_Machine.InitializeMemory() ? 1 : 0;
}

EMULATION_ENTRY int Skyrax_InitializeBaseRom(const uint8_t* rom, int length)
{
    return LoadRom("Skyrax_InitializeBaseRom", s_Machine.Board().baseRom, SkyraxBoard::kBaseRomSize, rom, length);
}

EMULATION_ENTRY int Skyrax_InitializeBankRom(const uint8_t* rom, int length)
{
    return LoadRom("Skyrax_InitializeBankRom", s_Machine.Board().bankRom, SkyraxBoard::kBankRomSize, rom, length);
}

EMULATION_ENTRY int Skyrax_InitializeCPU()
{
    if (!CheckMemory("Skyrax_InitializeCPU"))
        return 0;
    s_Machine.InitializeCpu();
    return 1;
}

EMULATION_ENTRY void Skyrax_SkipStartup()
{
    if (!CheckCpu("Skyrax_SkipStartup"))
        return;
    uint32_t steps = 0;
    if (!s_Machine.RunToAddress(SkyraxMachine::kBootAddress, SkyraxMachine::kBootStepLimit, &steps))
    {
        uint16_t pc = 0;
        s_Machine.Cpu()->GetRegister(0, &pc);
        EmulationError("Skyrax_SkipStartup: the program did not reach 0x%04X within %u instructions (PC is 0x%04X); "
                       "the ROM images do not match the machine",
                       SkyraxMachine::kBootAddress, steps, pc);
        return;
    }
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
    RenderTarget target{};
    if (s_Machine.Pixels() == nullptr)
    {
        EmulationError("Skyrax_Render: refused, the machine is not initialised (call Skyrax_Initialize first)");
        return;
    }
    if (!s_Staging.BeginRender("Skyrax_Render", width, height, SkyraxMachine::kRenderColumns,
                               SkyraxMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Skyrax_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Skyrax_GetPlayedSounds(int32_t* out, int max)
{
    if (!CheckArray("Skyrax_GetPlayedSounds", out, "output"))
        return;
    s_Machine.Board().playedSounds.CopyTo(out, max);
}

EMULATION_ENTRY void Skyrax_GetHighScoreTable(uint8_t* out)
{
    if (!CheckArray("Skyrax_GetHighScoreTable", out, "output") || !CheckMemory("Skyrax_GetHighScoreTable"))
        return;
    s_Machine.ReadHighScores(out);
}

EMULATION_ENTRY void Skyrax_SetHighScoreTable(const uint8_t* in)
{
    if (!CheckArray("Skyrax_SetHighScoreTable", in, "input") || !CheckMemory("Skyrax_SetHighScoreTable"))
        return;
    s_Machine.WriteHighScores(in);
}

EMULATION_ENTRY int Skyrax_ReadMem8(int address)
{
    if (!CheckMemory("Skyrax_ReadMem8"))
        return 0xFF;
    return s_Machine.Board().Read8(static_cast<uint32_t>(address));
}

EMULATION_ENTRY int Skyrax_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}
