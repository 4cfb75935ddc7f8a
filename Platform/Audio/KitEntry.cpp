// The kit's free functions: creating a system, the memory callbacks, the diagnostics level, and
// the switch that hands them to a test's recording fake.
#include <atomic>

#include "Platform/Audio/DeviceOutput.h"
#include "Platform/Audio/MixerKit.h"

namespace AudioKit
{
namespace
{
// Not owned: nothing here deletes the installed kit, so it must outlive its use. Storing null
// brings the mixer back for later calls; handles already given out keep the kit they point to.
std::atomic<Kit*> g_Installed{nullptr};
std::atomic<DeviceOutputFactory> g_DeviceFactory{nullptr};
std::atomic<unsigned> g_DebugLevel{0};
} // namespace

void InstallKit(Kit* kit)
{
    g_Installed.store(kit);
}

void SetDeviceOutputFactory(DeviceOutputFactory factory)
{
    g_DeviceFactory.store(factory);
}

DeviceOutputFactory GetDeviceOutputFactory()
{
    return g_DeviceFactory.load();
}

int Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                      MemoryFreeCallback free, unsigned typeMask)
{
    if (Kit* kit = g_Installed.load())
        return kit->Memory_Initialize(pool, poolLength, alloc, realloc, free, typeMask);
    return KitMemoryInitialize(pool, poolLength, alloc, realloc, free, typeMask);
}

int Debug_SetLevel(unsigned level)
{
    if (Kit* kit = g_Installed.load())
        return kit->Debug_SetLevel(level);
    // Kept for mixers created later; System_Create passes it on. A mixer that already exists is
    // not told.
    g_DebugLevel.store(level);
    return RESULT_OK;
}

int System_Create(System* system)
{
    if (Kit* kit = g_Installed.load())
        return kit->System_Create(system);
    // Tested before the allocation, so that no mixer is made for which there is nowhere to put a
    // handle.
    if (!system)
        return RESULT_INVALID_PARAM;
    MixerKit* mixer = nullptr;
    try
    {
        mixer = new MixerKit;
    }
    catch (const std::bad_alloc&)
    {
        // The exception stops here and becomes a result code, as callers expect an int.
        return RESULT_MEMORY;
    }
    mixer->Debug_SetLevel(g_DebugLevel.load());
    return mixer->System_Create(system);
}
} // namespace AudioKit
