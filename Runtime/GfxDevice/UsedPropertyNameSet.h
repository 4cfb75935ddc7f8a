#pragma once
// The property names a set of programs reads, with the bytes their values take.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class UsedPropertyNameSet
{
public:
    UsedPropertyNameSet();
    // True when the ID was not in the set yet.
    bool Insert(int32_t nameID);
    bool Contains(int32_t nameID) const;
    size_t size() const { return m_IDs.size(); }
    int32_t operator[](size_t i) const { return m_IDs[i]; }

    uint32_t byteTotal = 0;

private:
    dynamic_array<int32_t> m_IDs;
};
