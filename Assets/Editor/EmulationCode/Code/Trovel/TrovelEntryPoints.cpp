/*
 * Forwards a flat, C-callable set of functions to one machine held in static storage. A call such
 * as Trovel_RunForOneFrame goes to s_Entries, which was built around s_Machine, and its result,
 * where there is one, is handed back unchanged. No handle is passed, so callers in a process share
 * the same session state. The two accessors at the top expose that same machine and its staging
 * buffer, so what they show reflects calls made through the flat functions.
 */
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010Entries.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelMachine.h"

namespace
{
TrovelMachine s_Machine;
// Must stay below s_Machine: statics in one source file are constructed in order of definition and
// destroyed in reverse, so the machine exists for the whole life of the object bound to it.
Tms34010Entries s_Entries(s_Machine);
} // namespace

TrovelMachine& TrovelStaticMachine() { return s_Machine; }
const StagingBuffer& TrovelStagingBuffer() { return s_Entries.Staging(); }

EMULATION_ENTRY int Trovel_Initialize(int width, int height) { return s_Entries.Initialize(width, height); }
EMULATION_ENTRY int Trovel_Dispose() { return s_Entries.Dispose(); }
EMULATION_ENTRY int Trovel_InitializeRom(const uint8_t* bytes, int length) { return s_Entries.LoadProgramRom(bytes, length); }
EMULATION_ENTRY int Trovel_InitializeImageRom(const uint8_t* bytes, int length) { return s_Entries.LoadImageRom(bytes, length); }
EMULATION_ENTRY int Trovel_InitializeEerom(const uint8_t* bytes, int length) { return s_Entries.LoadCmos(bytes, length); }
EMULATION_ENTRY int Trovel_InitializeCPU() { return s_Entries.InitializeCpu(); }
EMULATION_ENTRY void Trovel_SkipStartup() { s_Entries.SkipStartup(); }
EMULATION_ENTRY void Trovel_RunForOneFrame() { s_Entries.RunForOneFrame(); }
EMULATION_ENTRY void Trovel_UpdateControls(int player, unsigned bits) { s_Entries.UpdateControls(player, bits); }
EMULATION_ENTRY void Trovel_AddCoin(int player) { s_Entries.AddCoin(player); }
EMULATION_ENTRY void Trovel_PressStart(int player) { s_Entries.PressStart(player); }
EMULATION_ENTRY void Trovel_Render(int texture, int width, int height) { s_Entries.Render(texture, width, height); }
EMULATION_ENTRY void Trovel_GetPlayedSounds(int32_t* out, int max) { s_Entries.GetPlayedSounds(out, max); }
EMULATION_ENTRY void Trovel_GetHighScoreTable(uint8_t* out) { s_Entries.GetHighScoreTable(out); }
EMULATION_ENTRY void Trovel_SetHighScoreTable(const uint8_t* in) { s_Entries.SetHighScoreTable(in); }
EMULATION_ENTRY void Trovel_ReadMemBlock(uint8_t* out, int address, int length) { s_Entries.ReadMemBlock(out, address, length); }
