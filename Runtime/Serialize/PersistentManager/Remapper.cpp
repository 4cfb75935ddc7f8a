/*
 * Translates both ways between file references and instance IDs through two maps that hold the
 * same pairs in opposite directions and change together. The preallocated range is tried before
 * the maps in both directions and is pure arithmetic.
 */
#include "Runtime/Serialize/PersistentManager/Remapper.h"

SInt32 Remapper::GetOrCreateInstanceID(const GlobalFileReference& reference)
{
    if (reference.fileIndex == -1)
        return 0;
    if (m_PreallocatedFile != -1 && reference.fileIndex == m_PreallocatedFile)
        return m_PreallocatedFirst + 2 * reference.localID;
    auto found = m_ReferenceToID.find(reference);
    if (found != m_ReferenceToID.end())
        return found->second;
    // Nothing in this method or in Remove lowers the counter, so a removed ID is not handed out
    // again.
    m_HighestInstanceID += 2;
    m_ReferenceToID.emplace(reference, m_HighestInstanceID);
    m_IDToReference.emplace(m_HighestInstanceID, reference);
    return m_HighestInstanceID;
}

bool Remapper::InstanceIDToReference(SInt32 instanceID, GlobalFileReference& reference) const
{
    if (IsInPreallocatedRange(instanceID))
    {
        reference = GlobalFileReference{m_PreallocatedFile, (instanceID - m_PreallocatedFirst) / 2};
        return true;
    }
    auto found = m_IDToReference.find(instanceID);
    if (found == m_IDToReference.end())
    {
        reference = GlobalFileReference{-1, 0};
        return false;
    }
    reference = found->second;
    return true;
}

void Remapper::Remove(SInt32 instanceID)
{
    auto found = m_IDToReference.find(instanceID);
    if (found == m_IDToReference.end())
        return;
    // The key is read from the node that the next line frees, so this erase has to come first.
    m_ReferenceToID.erase(found->second);
    m_IDToReference.erase(found);
}

void Remapper::SetPreallocatedRange(SInt32 first, SInt32 last, SInt32 fileIndex)
{
    m_PreallocatedFirst = first;
    m_PreallocatedLast = last;
    m_PreallocatedFile = fileIndex;
}
