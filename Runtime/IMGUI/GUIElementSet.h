#pragma once
// The one set of enabled GUI elements every GUI layer draws from, by instance ID in ascending
// order, and the changes requested since the last draw. Enabling and disabling only append a
// change; the set takes them in a batch when a layer draws, the last request for an ID winning.

#include <cstdint>
#include <set>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/PoolNodeAllocator.h"

class GUIElementSet
{
public:
    struct PendingChange
    {
        bool add;
        int32_t instanceID;
    };
    typedef std::set<int32_t, std::less<int32_t>, PoolNodeAllocator<int32_t>> Elements;

    // Made by the GUI layer class's start-up, gone with its shut-down; changes requested while
    // there is no set are dropped (no layer can draw then).
    static void Create();
    static void Destroy();
    static GUIElementSet* Get();

    static void RequestChange(bool add, int32_t instanceID);
    void ApplyPendingChanges();

    const Elements& GetElements() const { return m_Elements; }
    const dynamic_array<PendingChange>& GetPendingChanges() const { return m_PendingChanges; }

    GUIElementSet();
    GUIElementSet(const GUIElementSet&) = delete;
    GUIElementSet& operator=(const GUIElementSet&) = delete;

private:

    SharedNodePool m_Nodes;
    Elements m_Elements;
    dynamic_array<PendingChange> m_PendingChanges;
};
