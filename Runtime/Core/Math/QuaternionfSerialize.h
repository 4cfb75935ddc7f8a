#pragma once
// Quaternionf in serialized files: node "Quaternionf" with the floats "x", "y", "z" and "w".

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<Quaternionf>
{
    CORVA_RECORD_SERIALIZE_TRAITS("Quaternionf", 16, Quaternionf)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};
