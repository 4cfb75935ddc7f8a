/*
 * Carries out the entry points shared by the bitmap games: it checks the arguments and the
 * machine's state, then hands the work to the machine, its board or the staging buffer. Refusals
 * come back as 0, false, 0xFF or an untouched output, depending on the entry. Memory must exist
 * before a ROM is loaded or the processor is created, and the processor must exist before the boot
 * run. The entry name passed to each method and the stored game word let one implementation report
 * errors under each game's own names.
 */
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapEntries.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapBoard.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapMachine.h"

#include <cstring>

M6809BitmapEntries::M6809BitmapEntries(const char* gameWord, M6809BitmapMachine& gameMachine,
                                       StagingBuffer& gameStaging)
    : game(gameWord), machine(gameMachine), staging(gameStaging)
{
}

bool M6809BitmapEntries::CheckMemory(const char* entry) const
{
    if (machine.BitmapBoard().HasMemory())
        return true;
    EmulationError("%s: refused, the machine's memory is not initialised (call %s_InitializeMem first)", entry, game);
    return false;
}

bool M6809BitmapEntries::CheckCpu(const char* entry) const
{
    if (machine.Cpu() != nullptr)
        return true;
    EmulationError("%s: refused, there is no processor (call %s_InitializeCPU first)", entry, game);
    return false;
}

int M6809BitmapEntries::Initialize(const char* entry, int width, int height)
{
    // The size is checked first, so a bad width or height is refused before the machine is
    // touched.
    if (!CheckStagingSize(entry, width, height, 3) || !machine.Initialize())
        return 0;
    return staging.Allocate(entry, width, height, 3) ? 1 : 0;
}

int M6809BitmapEntries::LoadRom(const char* entry, uint8_t* destination, uint32_t size, const uint8_t* rom,
                                int length)
{
    if (!CheckArray(entry, rom, "ROM") || !CheckMemory(entry) || !CheckLength(entry, length, 1, size, "ROM"))
        return 0;
    // Copies only the given length; a ROM shorter than the buffer leaves the remaining bytes as
    // they were.
    memcpy(destination, rom, static_cast<size_t>(length));
    return 1;
}

int M6809BitmapEntries::InitializeCpu(const char* entry)
{
    if (!CheckMemory(entry))
        return 0;
    machine.InitializeCpu();
    return 1;
}

bool M6809BitmapEntries::RunToBoot(const char* entry, uint16_t bootAddress)
{
    if (!CheckCpu(entry))
        return false;
    uint32_t steps = 0;
    // The step limit keeps a program that never reaches the boot address from running forever. The
    // steps and the current PC go into the error below.
    if (machine.RunToAddress(bootAddress, M6809BitmapMachine::kBootStepLimit, &steps))
        return true;
    uint16_t pc = 0;
    machine.Cpu()->GetRegister(0, &pc);
    EmulationError("%s: the program did not reach 0x%04X within %u instructions (PC is 0x%04X); "
                   "the ROM images do not match the machine",
                   entry, bootAddress, steps, pc);
    return false;
}

void M6809BitmapEntries::Render(const char* entry, int texture, int width, int height)
{
    RenderTarget target{};
    if (machine.Pixels() == nullptr)
    {
        EmulationError("%s: refused, the machine is not initialised (call %s_Initialize first)", entry, game);
        return;
    }
    // The source size comes from the machine, while width and height describe the requested
    // output. Conversion and upload happen only once the staging buffer has accepted both and set
    // up the target.
    if (!staging.BeginRender(entry, width, height, machine.RenderColumns(), M6809BitmapMachine::kRenderRows,
                             target))
        return;
    machine.ConvertFrame(target);
    UploadStagingBuffer(entry, staging, texture, width, height);
}

void M6809BitmapEntries::GetPlayedSounds(const char* entry, int32_t* out, int max)
{
    if (!CheckArray(entry, out, "output"))
        return;
    // Needs no memory check: the list is a member of the board itself, not part of the allocated
    // buffers.
    machine.BitmapBoard().playedSounds.CopyTo(out, max);
}

void M6809BitmapEntries::GetHighScoreTable(const char* entry, uint8_t* out)
{
    if (!CheckArray(entry, out, "output") || !CheckMemory(entry))
        return;
    // No length is passed, so the caller's array must hold everything the machine's ReadHighScores
    // writes.
    machine.ReadHighScores(out);
}

void M6809BitmapEntries::SetHighScoreTable(const char* entry, const uint8_t* in)
{
    if (!CheckArray(entry, in, "input") || !CheckMemory(entry))
        return;
    machine.WriteHighScores(in);
}

int M6809BitmapEntries::ReadMem8(const char* entry, int address)
{
    // 0xFF is also a legal byte, so only the logged error tells a refusal from a real read.
    if (!CheckMemory(entry))
        return 0xFF;
    // Reads through the board's own bus method, so its memory map applies. A negative address
    // becomes a large unsigned one: -1 arrives as 0xFFFFFFFF.
    return machine.BitmapBoard().Read8(static_cast<uint32_t>(address));
}
