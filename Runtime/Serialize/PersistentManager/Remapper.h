#pragma once
// Instance IDs of stored objects: every (file index, local ID) pair gets one positive even ID
// the first time it is asked for, and keeps it. A whole-file read may instead preallocate a
// range for one file, whose IDs are computed from local IDs and never enter the maps.

#include <cstddef>
#include <map>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Memory/PoolNodeAllocator.h"

struct GlobalFileReference
{
    SInt32 fileIndex;
    SInt32 localID;
    bool operator<(const GlobalFileReference& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : localID < other.localID;
    }
    bool operator==(const GlobalFileReference& other) const
    {
        return fileIndex == other.fileIndex && localID == other.localID;
    }
};

struct LocalFileReference
{
    SInt32 localFileID;
    SInt32 localID;
};

class Remapper
{
public:
    Remapper() = default;
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    SInt32 GetOrCreateInstanceID(const GlobalFileReference& reference);
    // {-1, 0} and false when the ID names no stored object.
    bool InstanceIDToReference(SInt32 instanceID, GlobalFileReference& reference) const;
    void Remove(SInt32 instanceID);

    SInt32 GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(SInt32 id) { m_HighestInstanceID = id; }
    void SetPreallocatedRange(SInt32 first, SInt32 last, SInt32 fileIndex);
    void ResetPreallocatedRange() { SetPreallocatedRange(0, 0, -1); }
    bool IsInPreallocatedRange(SInt32 instanceID) const
    {
        return m_PreallocatedFile != -1 && instanceID >= m_PreallocatedFirst && instanceID <= m_PreallocatedLast;
    }
    size_t GetMappedCount() const { return m_IDToReference.size(); }
    // The pool both maps take their nodes from (null before the first ID).
    const MemoryPool* GetNodePool() const { return m_NodePool.GetPool(); }

private:
    typedef std::pair<const GlobalFileReference, SInt32> ReferenceToIDEntry;
    typedef std::pair<const SInt32, GlobalFileReference> IDToReferenceEntry;

    // Declared before the maps, so that it outlives their nodes.
    SharedNodePool m_NodePool{"Remapper pool", 16384, kMemPoolAlloc};
    std::map<GlobalFileReference, SInt32, std::less<GlobalFileReference>, PoolNodeAllocator<ReferenceToIDEntry>>
        m_ReferenceToID{PoolNodeAllocator<ReferenceToIDEntry>(&m_NodePool)};
    std::map<SInt32, GlobalFileReference, std::less<SInt32>, PoolNodeAllocator<IDToReferenceEntry>> m_IDToReference{
        PoolNodeAllocator<IDToReferenceEntry>(&m_NodePool)};
    SInt32 m_HighestInstanceID = 0;
    SInt32 m_PreallocatedFirst = 0;
    SInt32 m_PreallocatedLast = 0;
    SInt32 m_PreallocatedFile = -1;
};
