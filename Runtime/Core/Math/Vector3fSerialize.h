#pragma once
// Vector3f in serialized files: node "Vector3f" with the floats "x", "y" and "z".

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<Vector3f>
{
    CORVA_RECORD_SERIALIZE_TRAITS("Vector3f", 12, Vector3f)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};
