/*
 * Exposes one static Plenzo machine through flat C functions. ROM loads, rendering, sounds and
 * high scores go through s_Entries, which is built from the machine and the staging buffer, while
 * frames, controls, coins and starts go straight to the machine. A session creates the memory
 * before it loads the ROMs, then sets up the processor, skips the boot and runs frames. All calls
 * share this one state, so a process has one Plenzo session at a time.
 */
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapEntries.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoMachine.h"

namespace
{
PlenzoMachine s_Machine;
StagingBuffer s_Staging;
// Built from the two objects above, so it has to stay below them: objects in one file are
// constructed in the order they are written.
M6809BitmapEntries s_Entries("Plenzo", s_Machine, s_Staging);
} // namespace

const StagingBuffer& PlenzoStagingBuffer()
{
    return s_Staging;
}

PlenzoMachine& PlenzoStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Plenzo_Initialize(int width, int height)
{
    return s_Entries.Initialize("Plenzo_Initialize", width, height);
}

EMULATION_ENTRY int Plenzo_InitializeMem()
{
    return s_Machine.InitializeMemory() ? 1 : 0;
}

EMULATION_ENTRY int Plenzo_InitializeBaseRom(const uint8_t* rom, int length)
{
    // The buffer pointer is fetched at call time because InitializeMem replaces the buffers; the
    // ROMs have to be loaded again after it.
    return s_Entries.LoadRom("Plenzo_InitializeBaseRom", s_Machine.Board().baseRom, PlenzoBoard::kBaseRomSize, rom,
                             length);
}

EMULATION_ENTRY int Plenzo_InitializeBankRom(const uint8_t* rom, int length)
{
    return s_Entries.LoadRom("Plenzo_InitializeBankRom", s_Machine.Board().bankRom, PlenzoBoard::kBankRomSize, rom,
                             length);
}

EMULATION_ENTRY int Plenzo_InitializeCPU()
{
    return s_Entries.InitializeCpu("Plenzo_InitializeCPU");
}

EMULATION_ENTRY void Plenzo_SkipStartup()
{
    if (!s_Entries.RunToBoot("Plenzo_SkipStartup", PlenzoMachine::kBootAddress))
        return;
    // Runs only once the boot address was reached; a failed boot leaves the CMOS as it was.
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
    s_Entries.Render("Plenzo_Render", texture, width, height);
}

EMULATION_ENTRY void Plenzo_GetPlayedSounds(int32_t* out, int max)
{
    s_Entries.GetPlayedSounds("Plenzo_GetPlayedSounds", out, max);
}

EMULATION_ENTRY void Plenzo_GetHighScoreTable(uint8_t* out)
{
    s_Entries.GetHighScoreTable("Plenzo_GetHighScoreTable", out);
}

EMULATION_ENTRY void Plenzo_SetHighScoreTable(const uint8_t* in)
{
    s_Entries.SetHighScoreTable("Plenzo_SetHighScoreTable", in);
}

EMULATION_ENTRY int Plenzo_ReadMem8(int address)
{
    return s_Entries.ReadMem8("Plenzo_ReadMem8", address);
}

EMULATION_ENTRY int Plenzo_Dispose()
{
    // The static objects themselves live on, so Plenzo_Initialize can start a new session
    // afterwards.
    s_Machine.Shutdown();
    s_Staging.Release();
    return 0;
}
