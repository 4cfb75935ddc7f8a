#pragma once
// Vector2f in serialized files: node "Vector2f" with the floats "x" and "y".

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<Vector2f>
{
    static const char* GetTypeString() { return "Vector2f"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};
