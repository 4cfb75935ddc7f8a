/*
 * Passes object references through an ID functor, here one that looks clones up in a table sorted
 * by source ID. TransferPPtr gives the functor each ID with the meta flags in force, which
 * PushMetaFlag and PopMetaFlag keep as a stack around nested fields. Without a functor, references
 * stay as they are.
 */
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"

#include "Runtime/Core/Memory/MemoryLabels.h"

// --- The temporary remap table of one clone operation ---------------------------------------

namespace
{
bool SourceLess(const TempRemapEntry& entry, SInt32 source)
{
    return entry.first < source;
}
} // namespace

TempRemapTable::TempRemapTable() : m_Entries(kMemTempAlloc) {}

std::pair<TempRemapTable::iterator, bool> TempRemapTable::Insert(SInt32 source, SInt32 clone)
{
    // Finds the match or the place that keeps the order: with sources 3 and 9, source 5 goes in
    // before 9.
    iterator it = std::lower_bound(m_Entries.begin(), m_Entries.end(), source, SourceLess);
    if (it != m_Entries.end() && it->first == source)
        return {it, false};
    return {m_Entries.insert(it, TempRemapEntry{source, clone}), true};
}

TempRemapTable::const_iterator TempRemapTable::Find(SInt32 source) const
{
    const_iterator it = std::lower_bound(m_Entries.begin(), m_Entries.end(), source, SourceLess);
    return it != m_Entries.end() && it->first == source ? it : m_Entries.end();
}

SInt32 RemapFunctorTempRemapTable::GenerateInstanceID(SInt32 instanceID, UInt32)
{
    TempRemapTable::const_iterator it = m_Table.Find(instanceID);
    return it != m_Table.end() ? it->second : instanceID;
}

PPtrRemapTransfer::PPtrRemapTransfer(UInt32 flags, bool writeBack) : m_Flags(flags), m_WriteBack(writeBack)
{
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(0);
}

void PPtrRemapTransfer::PushMetaFlag(UInt32 flags)
{
    // Entries accumulate the flags of their parents: pushing 2 under 1 stores 3, and the pop
    // restores 1.
    m_MetaFlags.push_back(flags | m_MetaFlags.back());
    m_CurrentMetaFlags = m_MetaFlags.back();
}

void PPtrRemapTransfer::PopMetaFlag()
{
    // The bottom entry stays: an unbalanced pop must not empty the stack.
    if (m_MetaFlags.size() > 1)
        m_MetaFlags.pop_back();
    m_CurrentMetaFlags = m_MetaFlags.back();
}

void PPtrRemapTransfer::TransferPPtr(SInt32& instanceID)
{
    if (!m_Functor)
        return;
    // Called even without write-back, so a functor can just observe the IDs.
    const SInt32 result = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = result;
}
