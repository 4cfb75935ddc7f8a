#pragma once
// ColorRGBAf in serialized files: node "ColorRGBA" with the floats "r", "g", "b" and "a".

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<ColorRGBAf>
{
    CORVA_RECORD_SERIALIZE_TRAITS("ColorRGBA", 16, ColorRGBAf)
    {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};
