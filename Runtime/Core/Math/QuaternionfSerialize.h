#pragma once
// Quaternionf in serialized files: node "Quaternionf" with the floats "x", "y", "z" and "w".

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<Quaternionf>
{
    static const char* GetTypeString() { return "Quaternionf"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};
