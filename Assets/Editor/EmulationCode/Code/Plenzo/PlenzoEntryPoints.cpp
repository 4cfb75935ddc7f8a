#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoMachine.h"

#include <cstring>

namespace
{
PlenzoMachine s_Machine;
StagingBuffer s_Staging;

// Entries that touch the board's memory need Plenzo_InitializeMem first.
bool CheckMemory(const char* entry)
{
    if (s_Machine.Board().HasMemory())
        return true;
    EmulationError("%s: refused, the machine's memory is not initialised (call Plenzo_InitializeMem first)", entry);
    return false;
}

bool CheckCpu(const char* entry)
{
    if (s_Machine.Cpu() != nullptr)
        return true;
    EmulationError("%s: refused, there is no processor (call Plenzo_InitializeCPU first)", entry);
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

PlenzoMachine& PlenzoStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Plenzo_Initialize(int width, int height)
{
    if (!CheckStagingSize("Plenzo_Initialize", width, height, 3) || !s_Machine.Initialize())
        return 0;
    return s_Staging.Allocate("Plenzo_Initialize", width, height, 3) ? 1 : 0;
}

EMULATION_ENTRY int Plenzo_InitializeMem()
{
    return s_Machine.InitializeMemory() ? 1 : 0;
}

EMULATION_ENTRY int Plenzo_InitializeBaseRom(const uint8_t* rom, int length)
{
    return LoadRom("Plenzo_InitializeBaseRom", s_Machine.Board().baseRom, PlenzoBoard::kBaseRomSize, rom, length);
}

EMULATION_ENTRY int Plenzo_InitializeBankRom(const uint8_t* rom, int length)
{
    return LoadRom("Plenzo_InitializeBankRom", s_Machine.Board().bankRom, PlenzoBoard::kBankRomSize, rom, length);
}

EMULATION_ENTRY int Plenzo_InitializeCPU()
{
    if (!CheckMemory("Plenzo_InitializeCPU"))
        return 0;
    s_Machine.InitializeCpu();
    return 1;
}

EMULATION_ENTRY void Plenzo_SkipStartup()
{
    if (!CheckCpu("Plenzo_SkipStartup"))
        return;
    uint32_t steps = 0;
    if (!s_Machine.RunToAddress(PlenzoMachine::kBootAddress, PlenzoMachine::kBootStepLimit, &steps))
    {
        uint16_t pc = 0;
        s_Machine.Cpu()->GetRegister(0, &pc);
        EmulationError("Plenzo_SkipStartup: the program did not reach 0x%04X within %u instructions (PC is 0x%04X); "
                       "the ROM images do not match the machine",
                       PlenzoMachine::kBootAddress, steps, pc);
        return;
    }
    s_Machine.PatchCmos();
}

EMULATION_ENTRY void Plenzo_RunForOneFrame()
{
    s_Machine.RunFrame();
}

EMULATION_ENTRY void Plenzo_UpdateControls(int player, unsigned bits)
{
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Plenzo_AddCoin(int player)
{
    s_Machine.AddCoin(player);
}

EMULATION_ENTRY void Plenzo_PressStart(int player)
{
    s_Machine.PressStart(player);
}

EMULATION_ENTRY void Plenzo_Render(int texture, int width, int height)
{
    RenderTarget target{};
    if (s_Machine.Pixels() == nullptr)
    {
        EmulationError("Plenzo_Render: refused, the machine is not initialised (call Plenzo_Initialize first)");
        return;
    }
    if (!s_Staging.BeginRender("Plenzo_Render", width, height, PlenzoMachine::kRenderColumns,
                               PlenzoMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Plenzo_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Plenzo_GetPlayedSounds(int32_t* out, int max)
{
    if (!CheckArray("Plenzo_GetPlayedSounds", out, "output"))
        return;
    s_Machine.Board().playedSounds.CopyTo(out, max);
}

EMULATION_ENTRY void Plenzo_GetHighScoreTable(uint8_t* out)
{
    if (!CheckArray("Plenzo_GetHighScoreTable", out, "output") || !CheckMemory("Plenzo_GetHighScoreTable"))
        return;
    s_Machine.ReadHighScores(out);
}

EMULATION_ENTRY void Plenzo_SetHighScoreTable(const uint8_t* in)
{
    if (!CheckArray("Plenzo_SetHighScoreTable", in, "input") || !CheckMemory("Plenzo_SetHighScoreTable"))
        return;
    s_Machine.WriteHighScores(in);
}

EMULATION_ENTRY int Plenzo_ReadMem8(int address)
{
    if (!CheckMemory("Plenzo_ReadMem8"))
        return 0xFF;
    return s_Machine.Board().Read8(static_cast<uint32_t>(address));
}

EMULATION_ENTRY int Plenzo_Dispose()
{
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}
