#pragma once
// AABB in serialized files: node "AABB" with the "Vector3f" fields "m_Center" and "m_Extent".

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"

template <>
struct SerializeTraits<AABB>
{
    CORVA_RECORD_SERIALIZE_TRAITS("AABB", 24, AABB)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};
