#pragma once
// AABB in serialized files: node "AABB" with the "Vector3f" fields "m_Center" and "m_Extent".

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"

template <>
struct SerializeTraits<AABB>
{
    static const char* GetTypeString() { return "AABB"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 24;
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};
