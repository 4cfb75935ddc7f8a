/*
 * Puts checks in front of one game's machine, sound list and staging buffer, so that a failed
 * check returns before anything is run or copied. Initialize has to succeed first, because the
 * later checks take a non-null cpu.memory as the sign that the machine is ready.
 */
#include "Assets/Editor/EmulationCode/Code/Z80/Z80BoardEntries.h"

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

#include <cstring>

Z80BoardEntries::Z80BoardEntries(const char* game, ArcadeMachine& machine, Z80Cpu& cpu,
                                 PlayedSoundList& playedSounds, StagingBuffer& staging)
    : game(game), machine(machine), cpu(cpu), playedSounds(playedSounds), staging(staging)
{
}

bool Z80BoardEntries::CheckMachine(const char* entry) const
{
    return CheckInitialised(entry, cpu.memory != nullptr, game);
}

bool Z80BoardEntries::CheckRom(const char* entry, const uint8_t* data, int length, int size) const
{
    return CheckRomImage(entry, data, length, size, cpu.memory != nullptr, game);
}

int Z80BoardEntries::Initialize(const char* entry, int width, int height, bool clearStaging)
{
    // The size is tested before machine.Initialize runs, so a refused size starts nothing. If the
    // allocation below fails, 0 is returned with the machine already initialised.
    if (!CheckStagingSize(entry, width, height, 3) || !machine.Initialize())
        return 0;
    if (!staging.Allocate(entry, width, height, 3))
        return 0;
    if (clearStaging)
        memset(staging.Data(), 0, staging.ByteCount());
    return 1;
}

int Z80BoardEntries::Dispose()
{
    machine.Shutdown();
    staging.Release();
    return 0;
}

void Z80BoardEntries::RunForOneFrame(const char* entry)
{
    if (CheckMachine(entry))
        machine.RunFrame();
}

void Z80BoardEntries::GetPlayedSounds(const char* entry, int32_t* out, int max) const
{
    if (CheckArray(entry, out, "output"))
        playedSounds.CopyTo(out, max);
}

void Z80BoardEntries::ReadMemBlock(const char* entry, uint8_t* out, int address, int length) const
{
    // The range check has to pass before the copy: with 0x10000 as the limit, memcpy stays inside
    // the 64 KB image.
    if (!CheckArray(entry, out, "output") || !CheckMachine(entry) ||
        !CheckMemoryRange(entry, address, length, 0x10000))
        return;
    memcpy(out, cpu.memory + address, size_t(length));
}
