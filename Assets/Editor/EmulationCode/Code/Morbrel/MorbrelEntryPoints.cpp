/*
 * Turns flat calls on an opaque handle into calls on a machine object, checking handles and most
 * arguments before anything touches the memory image. Creation registers the handle that the other
 * entries look up; disposal forgets it. Between the two, a session loads the program and graphics,
 * optionally skips the boot, then alternates frame runs with rendering. Rendering goes through one
 * staging buffer shared by all handles, which creation allocates and disposal releases. Refused
 * calls return null or 0, or simply do nothing.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"

#include <climits>
#include <cstring>
#include <new>

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelBoard.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelMachine.h"

namespace
{
constexpr const char* kWord = "Morbrel";
constexpr int kBytesPerPixel = 3;

// One buffer for the whole file, not one per machine: the last successful allocation sets its
// size, and disposing of a machine releases it.
StagingBuffer s_Staging;

// Adds a board test to the handle lookup, because the entries below dereference Board() and
// Memory() without testing them. A machine loses both in Shutdown, so the one test covers both.
MorbrelMachine* Find(const char* entry, const void* handle)
{
    MorbrelMachine* machine = FindMachine<MorbrelMachine>(entry, handle, kWord);
    if (machine != nullptr && machine->Board() == nullptr)
    {
        EmulationError("%s: refused, the machine has no board", entry);
        return nullptr;
    }
    return machine;
}

// The machine computes the input address straight from the player number and has no range test of
// its own, so 0-3 must be enforced here.
bool CheckPlayer(const char* entry, int player)
{
    return CheckIndex(entry, player, MorbrelMachine::kPlayers, "player");
}
} // namespace

const StagingBuffer& MorbrelStagingBuffer()
{
    return s_Staging;
}

EMULATION_ENTRY void* Morbrel_Initialize(int width, int height)
{
    // Both tests come before anything is created, so a refusal here leaves the staging buffer as
    // it was.
    if (!CheckStagingSize("Morbrel_Initialize", width, height, kBytesPerPixel) ||
        !CanRegisterMachineHandle("Morbrel_Initialize", kWord))
        return nullptr;
    MorbrelMachine* machine = new (std::nothrow) MorbrelMachine();
    // The order matters: the handle is registered last, when the machine and the staging buffer
    // are both ready, so a half-built machine can't be looked up. Deleting a null machine is
    // harmless, which lets all four failures share one exit.
    if (machine == nullptr || !machine->Initialize() ||
        !s_Staging.Allocate("Morbrel_Initialize", width, height, kBytesPerPixel) ||
        !RegisterMachineHandle("Morbrel_Initialize", machine, kWord))
    {
        delete machine;
        s_Staging.Release();
        return nullptr;
    }
    return machine;
}

EMULATION_ENTRY void Morbrel_Dispose(void* handle)
{
    // Uses the plain lookup rather than Find, so that a machine that has no board can still be
    // disposed of.
    MorbrelMachine* machine = FindMachine<MorbrelMachine>("Morbrel_Dispose", handle, kWord);
    if (machine == nullptr)
        return;
    // The handle is forgotten before the delete, so the registry does not keep a pointer to freed
    // memory.
    ForgetMachineHandle(machine);
    delete machine;
    s_Staging.Release();
}

// Returns 1 when loaded and 0 when refused. A longer array is accepted, but only its first 0x60000
// bytes are used.
EMULATION_ENTRY int Morbrel_InitializeFixedCPU(void* handle, const uint8_t* data, int length, int mode)
{
    const char* entry = "Morbrel_InitializeFixedCPU";
    MorbrelMachine* machine = Find(entry, handle);
    // The load copies 0x60000 bytes whatever the length; mode picks the bank-chip variant and must be an
    // edition the machine knows.
    if (machine == nullptr || !CheckArray(entry, data, "program ROM") ||
        !CheckLength(entry, length, MorbrelMachine::kProgramSize, INT_MAX, "program ROM"))
        return 0;
    if (mode != 0 && mode != 2)
    {
        EmulationError("%s: refused, mode %d is neither 0 nor 2", entry, mode);
        return 0;
    }
    machine->LoadProgram(data, mode);
    return 1;
}

// Accepts 1 to 0xC0000 bytes. After a shorter load the rest of the graphics keeps its earlier
// content, which is zero on a new machine.
EMULATION_ENTRY int Morbrel_InitializeMobRom(void* handle, const uint8_t* data, int length)
{
    const char* entry = "Morbrel_InitializeMobRom";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, data, "graphics") ||
        !CheckLength(entry, length, 1, MorbrelMachine::kGraphicsSize, "graphics"))
        return 0;
    machine->LoadGraphics(data, uint32_t(length));
    return 1;
}

EMULATION_ENTRY int Morbrel_InitializeAnRom(void* handle, const uint8_t* data, int length)
{
    const char* entry = "Morbrel_InitializeAnRom";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, data, "alphanumerics graphics") ||
        !CheckLength(entry, length, 1, MorbrelMachine::kAlphaGraphicsSize, "alphanumerics graphics"))
        return 0;
    machine->LoadAlphaGraphics(data, uint32_t(length));
    return 1;
}

// The length is only checked, not passed on, so the minimum of 0x1000 bytes is what protects the
// load from reading past the array.
EMULATION_ENTRY int Morbrel_InitializeEEROM(void* handle, const uint8_t* data, int length)
{
    const char* entry = "Morbrel_InitializeEEROM";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, data, "EEPROM") ||
        !CheckLength(entry, length, MorbrelMachine::kEepromSize, INT_MAX, "EEPROM"))
        return 0;
    machine->LoadEeprom(data);
    return 1;
}

// Runs the 160 boot frames in one call. The program and the alphanumerics graphics must be loaded
// first: the program load sets the mode tested here, and a later graphics load would copy over the
// patch.
EMULATION_ENTRY void Morbrel_SkipStartup(void* handle)
{
    MorbrelMachine* machine = Find("Morbrel_SkipStartup", handle);
    if (machine == nullptr)
        return;
    if (machine->Mode() == 2)
        machine->PatchAlphaGraphics();
    for (int i = 0; i < MorbrelMachine::kBootFrames; ++i)
        machine->RunFrame();
}

EMULATION_ENTRY void Morbrel_RunForOneFrame(void* handle)
{
    if (MorbrelMachine* machine = Find("Morbrel_RunForOneFrame", handle))
        machine->RunFrame();
}

EMULATION_ENTRY void Morbrel_UpdateControls(void* handle, int player, unsigned bits)
{
    const char* entry = "Morbrel_UpdateControls";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckPlayer(entry, player))
        return;
    machine->UpdateControls(player, bits);
}

// Advances the machine by one frame as well as adding the coin. The XOR with 3 reverses the
// numbering: players 0, 1, 2, 3 use counters 3, 2, 1, 0.
EMULATION_ENTRY void Morbrel_AddCoin(void* handle, int player)
{
    MorbrelMachine* machine = Find("Morbrel_AddCoin", handle);
    if (machine == nullptr)
        return;
    // Coin counters exist for players 0-3 only; the frame runs in any case.
    if (player >= 0 && player < MorbrelMachine::kPlayers)
        machine->Board()->soundLatch.AddCoin(1, player ^ 3);
    machine->RunFrame();
}

EMULATION_ENTRY void Morbrel_PressStart(void* handle, int player)
{
    const char* entry = "Morbrel_PressStart";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckPlayer(entry, player))
        return;
    machine->PressStart(player);
}

EMULATION_ENTRY void Morbrel_GetPlayedSounds(void* handle, int32_t* out, int max)
{
    const char* entry = "Morbrel_GetPlayedSounds";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, out, "output"))
        return;
    machine->Board()->soundLatch.TakePlayedSounds(out, max);
}

// Copies 200 raw bytes, so the caller's array must hold at least that many; no length is passed
// that could be checked.
EMULATION_ENTRY void Morbrel_GetHighScoreTable(void* handle, uint8_t* out)
{
    const char* entry = "Morbrel_GetHighScoreTable";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, out, "output"))
        return;
    std::memcpy(out, machine->Memory() + MorbrelMachine::kHighScores, MorbrelMachine::kHighScoreBytes);
}

// Call this after the program load, not before: the table at 0x904DE8 lies in the range
// 0x803400-0xFFFFFF that LoadProgram clears.
EMULATION_ENTRY void Morbrel_SetHighScoreTable(void* handle, const uint8_t* in)
{
    const char* entry = "Morbrel_SetHighScoreTable";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, in, "input"))
        return;
    std::memcpy(machine->Memory() + MorbrelMachine::kHighScores, in, MorbrelMachine::kHighScoreBytes);
}

// The image byte at the address, masked to the 16 MB image (no hook, no cycle cost).
EMULATION_ENTRY int Morbrel_ReadMem8(void* handle, int address)
{
    MorbrelMachine* machine = Find("Morbrel_ReadMem8", handle);
    if (machine == nullptr)
        return 0;
    // The mask wraps any address instead of refusing it: -1 reads 0xFFFFFF. A result of 0 can
    // therefore be a zero byte or a refused handle.
    return machine->Memory()[uint32_t(address) & (MorbrelBoard::kMemorySize - 1)];
}

// Unlike the single-byte read this does not wrap, because one memcpy can't continue at address 0;
// the whole range has to lie within the image.
EMULATION_ENTRY void Morbrel_ReadMemBlock(void* handle, uint8_t* out, int address, int length)
{
    const char* entry = "Morbrel_ReadMemBlock";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, out, "output") ||
        !CheckMemoryRange(entry, address, length, MorbrelBoard::kMemorySize))
        return;
    std::memcpy(out, machine->Memory() + address, size_t(length));
}

// Draws the current state without running the processor. The layers compose into the machine's own
// RGB565 frame, which is then converted into the staging buffer and uploaded. If BeginRender
// refuses the size, neither the frame nor the texture is touched.
EMULATION_ENTRY void Morbrel_Render(void* handle, int texture, int width, int height)
{
    const char* entry = "Morbrel_Render";
    MorbrelMachine* machine = Find(entry, handle);
    if (machine == nullptr)
        return;
    RenderTarget target{};
    if (!s_Staging.BeginRender(entry, width, height, MorbrelMachine::kFrameWidth, MorbrelMachine::kFrameHeight,
                               target))
        return;
    machine->ComposeFrame();
    machine->ConvertFrame(target);
    UploadStagingBuffer(entry, s_Staging, texture, width, height);
}
