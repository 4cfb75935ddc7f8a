#pragma once
// Vector3f in serialized files: node "Vector3f" with the floats "x", "y" and "z".

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<Vector3f>
{
    static const char* GetTypeString() { return "Vector3f"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};
