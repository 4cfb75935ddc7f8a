/*
 * Keeps a fixed table of live machines, each slot pairing an address with the word of its game; a
 * null machine marks a free slot. RegisterMachineHandle fills a slot, FindMachineHandle checks
 * both address and word on later calls, and ForgetMachineHandle frees the slot for reuse. Handles
 * are only compared as addresses here, so an unknown pointer can be looked up without being read.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"

#include <cstring>

namespace
{
// One session per game at a time, so a handful of slots is plenty; a full table refuses new handles.
constexpr int kMaxLiveHandles = 16;

struct LiveHandle
{
    const void* machine;
    // Only the pointer is stored, so the text must outlive the entry, as a string literal does.
    const char* word;
};

// Static storage starts zeroed, so every slot is free before the first registration.
LiveHandle s_Live[kMaxLiveHandles];
} // namespace

bool CanRegisterMachineHandle(const char* entry, const char* word)
{
    int used = 0;
    for (const LiveHandle& slot : s_Live)
    {
        // Skips rather than stops, because ForgetMachineHandle can leave a gap before slots still
        // in use.
        if (slot.machine == nullptr)
            continue;
        ++used;
        // Compared by content, since equal literals in different source files may have different
        // addresses.
        if (strcmp(slot.word, word) == 0)
        {
            EmulationError("%s: refused, a %s machine (handle %p) is live already; dispose it first", entry, word,
                           slot.machine);
            return false;
        }
    }
    if (used == kMaxLiveHandles)
    {
        EmulationError("%s: refused, the table of live machines is full (%d machines)", entry, kMaxLiveHandles);
        return false;
    }
    return true;
}

bool RegisterMachineHandle(const char* entry, void* machine, const char* word)
{
    // Null cannot be stored because it means a free slot; it is turned away without a log line.
    if (machine == nullptr || !CanRegisterMachineHandle(entry, word))
        return false;
    for (LiveHandle& slot : s_Live)
    {
        if (slot.machine == nullptr)
        {
            slot.machine = machine;
            slot.word = word;
            return true;
        }
    }
    return false;
}

void ForgetMachineHandle(const void* machine)
{
    for (LiveHandle& slot : s_Live)
    {
        // Without the null test, a null argument would match the free slots. An address not in the
        // table changes nothing.
        if (slot.machine == machine && machine != nullptr)
            slot = LiveHandle{nullptr, nullptr};
    }
}

void* FindMachineHandle(const char* entry, const void* handle, const char* word)
{
    if (handle == nullptr)
    {
        EmulationError("%s: refused, the machine handle is null", entry);
        return nullptr;
    }
    for (const LiveHandle& slot : s_Live)
    {
        if (slot.machine == handle)
        {
            if (strcmp(slot.word, word) == 0)
                return const_cast<void*>(slot.machine);
            EmulationError("%s: refused, handle %p is a %s machine, not %s", entry, handle, slot.word, word);
            return nullptr;
        }
    }
    EmulationError("%s: refused, handle %p is not a live machine (disposed or never created)", entry, handle);
    return nullptr;
}

int LiveMachineHandleCount()
{
    int count = 0;
    for (const LiveHandle& slot : s_Live)
        count += slot.machine != nullptr ? 1 : 0;
    return count;
}

void* LiveMachineHandleOf(const char* word)
{
    for (const LiveHandle& slot : s_Live)
        if (slot.machine != nullptr && strcmp(slot.word, word) == 0)
            return const_cast<void*>(slot.machine);
    return nullptr;
}
