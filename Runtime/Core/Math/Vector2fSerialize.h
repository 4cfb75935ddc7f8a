#pragma once
// Vector2f in serialized files: node "Vector2f" with the floats "x" and "y".

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<Vector2f>
{
    CORVA_RECORD_SERIALIZE_TRAITS("Vector2f", 8, Vector2f)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};
