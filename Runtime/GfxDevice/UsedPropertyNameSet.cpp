/*
 * Holds the IDs in one ascending array without duplicates. Insert places each new ID at its lower
 * bound, which keeps the order that the binary search in Contains depends on.
 */
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryLabels.h"

UsedPropertyNameSet::UsedPropertyNameSet() : m_IDs(kMemDynamicArray) {}

bool UsedPropertyNameSet::Insert(int32_t nameID)
{
    int32_t* position = std::lower_bound(m_IDs.begin(), m_IDs.end(), nameID);
    if (position != m_IDs.end() && *position == nameID)
        return false;
    m_IDs.insert(position, nameID);
    return true;
}

bool UsedPropertyNameSet::Contains(int32_t nameID) const
{
    return std::binary_search(m_IDs.begin(), m_IDs.end(), nameID);
}
