#pragma once
// ColorRGBAf in serialized files: node "ColorRGBA" with the floats "r", "g", "b" and "a".

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<ColorRGBAf>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};
