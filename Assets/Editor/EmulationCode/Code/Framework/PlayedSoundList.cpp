/*
 * Packs sound commands into a fixed array filled from the front, where the first empty slot ends
 * the list. FramePlayedSoundList decides when that array is cleared. While a Keep is held
 * BeginFrame does nothing, and the last Keep to end sets m_Carried, which makes the next
 * BeginFrame skip its clear once.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"

#include <cstring>

void PlayedSoundList::Clear()
{
    // Four 0xFF bytes make an int32 of -1, which is kEmpty.
    memset(entries, 0xFF, sizeof(entries));
}

void PlayedSoundList::Add(int kind, int command)
{
    // Kind 3 with command 48 becomes 0x30030; the mask keeps a negative command out of the kind
    // bits.
    const PlayedSoundEntry entry = static_cast<PlayedSoundEntry>((static_cast<uint32_t>(kind) << 16) |
                                                                 (static_cast<uint32_t>(command) & 0xFFFFu));
    for (PlayedSoundEntry& slot : entries)
    {
        if (slot == kEmpty)
        {
            slot = entry;
            return;
        }
    }
}

void PlayedSoundList::CopyTo(int32_t* out, int max) const
{
    if (out == nullptr || max < 1)
        return;
    const int count = max < kCapacity ? max : kCapacity;
    memcpy(out, entries, static_cast<size_t>(count) * sizeof(PlayedSoundEntry));
}

int PlayedSoundList::Count() const
{
    int count = 0;
    while (count < kCapacity && entries[count] != kEmpty)
        ++count;
    return count;
}

void FramePlayedSoundList::BeginFrame()
{
    if (m_Keeps > 0)
        return;
    if (!m_Carried)
        Clear();
    m_Carried = false;
}

FramePlayedSoundList::Keep::Keep(FramePlayedSoundList& list) : m_List(list)
{
    // A second entry point in the same engine frame adds to the first one's sounds.
    if (m_List.m_Keeps++ == 0 && !m_List.m_Carried)
        m_List.Clear();
}

FramePlayedSoundList::Keep::~Keep()
{
    if (--m_List.m_Keeps == 0)
        m_List.m_Carried = true;
}

