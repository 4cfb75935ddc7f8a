/*
 * Keeps one set behind a file-level pointer and queues additions and removals until a caller
 * applies them, so the tree of IDs changes only in ApplyPendingChanges.
 */
#include "Runtime/IMGUI/GUIElementSet.h"

#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
GUIElementSet* g_ElementSet = nullptr;
}

// The tree's nodes come from m_Nodes, which is declared before m_Elements and so is still alive
// when the tree's destructor hands them back.
GUIElementSet::GUIElementSet()
    : m_Nodes("mempoolalloc", 32768, kMemPoolAlloc), m_Elements(std::less<int32_t>(), PoolNodeAllocator<int32_t>(&m_Nodes)),
      m_PendingChanges(kMemManager)
{
}

void GUIElementSet::Create()
{
    if (g_ElementSet == nullptr)
        g_ElementSet = NewObjectWithLabel<GUIElementSet>(kMemManager);
}

void GUIElementSet::Destroy()
{
    DeleteObjectWithLabel(g_ElementSet, kMemManager);
    g_ElementSet = nullptr;
}

GUIElementSet* GUIElementSet::Get()
{
    return g_ElementSet;
}

void GUIElementSet::RequestChange(bool add, int32_t instanceID)
{
    if (g_ElementSet != nullptr)
        g_ElementSet->m_PendingChanges.push_back(PendingChange{add, instanceID});
}

void GUIElementSet::ApplyPendingChanges()
{
    // Order matters: add 7, then remove 7 leaves it out. Adding a present ID or removing an absent
    // one changes nothing.
    for (const PendingChange& change : m_PendingChanges)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_PendingChanges.clear();
}
