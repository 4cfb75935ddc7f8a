#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"

SInt32 RemapFunctorTempRemapTable::GenerateInstanceID(SInt32 instanceID, UInt32)
{
    auto it = std::lower_bound(m_Table.begin(), m_Table.end(), instanceID,
                               [](const std::pair<SInt32, SInt32>& entry, SInt32 id) { return entry.first < id; });
    if (it != m_Table.end() && it->first == instanceID)
        return it->second;
    return instanceID;
}

PPtrRemapTransfer::PPtrRemapTransfer(UInt32 flags, bool writeBack) : m_Flags(flags), m_WriteBack(writeBack)
{
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(0);
}

void PPtrRemapTransfer::PushMetaFlag(UInt32 flags)
{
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
    const SInt32 result = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = result;
}
