/*
 * Drives the emulated machine through C functions. Every call after Dunvelo_Initialize turns its
 * handle back into a machine, gives up if that yields nullptr, checks its arguments where needed
 * and passes the work on. Program and graphics are loaded first; then Dunvelo_SkipStartup or
 * Dunvelo_RunForOneFrame advances the emulation. The render entries convert the picture composed
 * by the latest frame into one staging buffer and upload it to a texture.
 */
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloEntryPoints.h"

#include <cstring>
#include <new>

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloBoard.h"
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"

namespace
{
constexpr const char* kWord = "Dunvelo";
constexpr int kBytesPerPixel = 4;

// Belongs to the file, not to a machine: both layers are rendered through it, so each render
// uploads its result before the next one overwrites it.
StagingBuffer s_Staging;

DunveloMachine* Find(const char* entry, const void* handle)
{
    return FindMachine<DunveloMachine>(entry, handle, kWord);
}

void Render(const char* entry, void* handle, int texture, int width, int height, bool foreground)
{
    DunveloMachine* machine = Find(entry, handle);
    if (machine == nullptr)
        return;
    RenderTarget target{};
    // The Convert methods write 512 x 512 pixels without checking the target, so a failed
    // BeginRender must end the call here.
    if (!s_Staging.BeginRender(entry, width, height, DunveloMachine::kRenderSize, DunveloMachine::kRenderSize,
                               target))
        return;
    if (foreground)
        machine->ConvertForeground(target);
    else
        machine->ConvertBackground(target);
    UploadStagingBuffer(entry, s_Staging, texture, width, height);
}
} // namespace

const StagingBuffer& DunveloStagingBuffer()
{
    return s_Staging;
}

EMULATION_ENTRY void* Dunvelo_Initialize(int width, int height)
{
    // Both checks come before anything is created, so a refused call leaves the shared staging
    // buffer as it was.
    if (!CheckStagingSize("Dunvelo_Initialize", width, height, kBytesPerPixel) ||
        !CanRegisterMachineHandle("Dunvelo_Initialize", kWord))
        return nullptr;
    DunveloMachine* machine = new (std::nothrow) DunveloMachine();
    // The handle is registered last, once the machine and its buffer are ready. A failure at any
    // step reaches the same cleanup, which copes with a half-built machine because Shutdown may
    // delete null pointers.
    if (machine == nullptr || !machine->Initialize() ||
        !s_Staging.Allocate("Dunvelo_Initialize", width, height, kBytesPerPixel) ||
        !RegisterMachineHandle("Dunvelo_Initialize", machine, kWord))
    {
        if (machine != nullptr)
            machine->Shutdown();
        delete machine;
        s_Staging.Release();
        return nullptr;
    }
    return machine;
}

EMULATION_ENTRY void Dunvelo_Dispose(void* handle)
{
    DunveloMachine* machine = Find("Dunvelo_Dispose", handle);
    if (machine == nullptr)
        return;
    s_Staging.Release();
    // Forgotten while the machine still exists; deleting first would leave a registered pointer to
    // freed memory.
    ForgetMachineHandle(machine);
    machine->Shutdown();
    delete machine;
}

EMULATION_ENTRY int Dunvelo_InitializeRom(void* handle, const uint8_t* data, int length)
{
    const char* entry = "Dunvelo_InitializeRom";
    DunveloMachine* machine = Find(entry, handle);
    // LoadProgram copies length bytes unchecked, so the limit of 0x60000 bytes has to be enforced
    // here.
    if (machine == nullptr || !CheckArray(entry, data, "program ROM") ||
        !CheckLength(entry, length, 1, DunveloMachine::kProgramRomSize, "program ROM"))
        return 0;
    machine->LoadProgram(data, uint32_t(length));
    return 1;
}

EMULATION_ENTRY int Dunvelo_InitializeGfx(void* handle, const uint8_t* data, int length)
{
    const char* entry = "Dunvelo_InitializeGfx";
    DunveloMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, data, "graphics") ||
        !CheckLength(entry, length, 1, DunveloMachine::kGraphicsSize, "graphics"))
        return 0;
    machine->LoadGraphics(data, uint32_t(length));
    return 1;
}

EMULATION_ENTRY void Dunvelo_SkipStartup(void* handle)
{
    DunveloMachine* machine = Find("Dunvelo_SkipStartup", handle);
    if (machine == nullptr)
        return;
    // Must follow Dunvelo_InitializeRom, whose copy would overwrite the patches, and must precede
    // the frames that run through the startup code.
    machine->PatchBootRom();
    for (int i = 0; i < DunveloMachine::kBootFrames; ++i)
        machine->RunFrame();
}

EMULATION_ENTRY void Dunvelo_RunForOneFrame(void* handle)
{
    if (DunveloMachine* machine = Find("Dunvelo_RunForOneFrame", handle))
        machine->RunFrame();
}

EMULATION_ENTRY void Dunvelo_UpdateControls(void* handle, int player, unsigned bits)
{
    if (DunveloMachine* machine = Find("Dunvelo_UpdateControls", handle))
        machine->UpdateControls(player, bits);
}

// Coin and start share one input bit; the player is not used.
EMULATION_ENTRY void Dunvelo_AddCoin(void* handle, int)
{
    if (DunveloMachine* machine = Find("Dunvelo_AddCoin", handle))
        machine->PressCoinOrStart();
}

EMULATION_ENTRY void Dunvelo_PressStart(void* handle, int)
{
    if (DunveloMachine* machine = Find("Dunvelo_PressStart", handle))
        machine->PressCoinOrStart();
}

EMULATION_ENTRY void Dunvelo_GetPlayedSounds(void* handle, int32_t* out, int max)
{
    const char* entry = "Dunvelo_GetPlayedSounds";
    DunveloMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, out, "output"))
        return;
    machine->Board()->soundLatch.TakePlayedSounds(out, max);
}

EMULATION_ENTRY void Dunvelo_RenderBackground(void* handle, int texture, int width, int height)
{
    Render("Dunvelo_RenderBackground", handle, texture, width, height, false);
}

EMULATION_ENTRY void Dunvelo_RenderForeground(void* handle, int texture, int width, int height)
{
    Render("Dunvelo_RenderForeground", handle, texture, width, height, true);
}

EMULATION_ENTRY void Dunvelo_ReadMemBlock(void* handle, uint8_t* out, int address, int length)
{
    const char* entry = "Dunvelo_ReadMemBlock";
    DunveloMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, out, "output") ||
        !CheckMemoryRange(entry, address, length, DunveloMachine::kMemorySize))
        return;
    // Copies from the raw image, not through the board, so no timer register is touched and the
    // address is not masked to 20 bits: 0x170000 means that very byte here, while the emulated
    // program would reach 0x70000.
    std::memcpy(out, machine->Memory() + address, size_t(length));
}

EMULATION_ENTRY void Dunvelo_WriteMemBlock(void* handle, const uint8_t* in, int address, int length)
{
    const char* entry = "Dunvelo_WriteMemBlock";
    DunveloMachine* machine = Find(entry, handle);
    if (machine == nullptr || !CheckArray(entry, in, "input") ||
        !CheckMemoryRange(entry, address, length, DunveloMachine::kMemorySize))
        return;
    // Unlike a write by the emulated program, this can also change the ROM area below 0x60000.
    // Changed video memory shows once the next frame has composed it.
    std::memcpy(machine->Memory() + address, in, size_t(length));
}
