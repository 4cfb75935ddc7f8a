#pragma once
// AnimationCurve in serialized files: node "AnimationCurve" (version 2) with "m_Curve", a vector of
// "Keyframe" ("time", "value", "inSlope", "outSlope"), then "m_PreInfinity" and "m_PostInfinity"
// as the stored wrap modes (0 ping-pong, 1 repeat, 2 clamp). The bytes are the ones the script
// fields' curve writer gives.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

// The curve's wrap modes as files store them, and back to the accessors' values.
inline SInt32 AnimationCurveStoredWrapMode(int managedMode)
{
    return managedMode == 2 ? 1 : managedMode == 4 ? 0 : 2;
}
inline int AnimationCurveManagedWrapMode(SInt32 storedMode)
{
    return storedMode == 1 ? 2 : storedMode == 0 ? 4 : 8;
}

template <>
struct SerializeTraits<Keyframe>
{
    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(Keyframe& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.inSlope, "inSlope");
        transfer.Transfer(data.outSlope, "outSlope");
    }
};

template <>
struct SerializeTraits<AnimationCurve>
{
    static const char* GetTypeString() { return "AnimationCurve"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(AnimationCurve& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(data.GetKeys(), "m_Curve");
        SInt32 pre = AnimationCurveStoredWrapMode(data.GetPreInfinity());
        SInt32 post = AnimationCurveStoredWrapMode(data.GetPostInfinity());
        transfer.Transfer(pre, "m_PreInfinity");
        transfer.Transfer(post, "m_PostInfinity");
        if constexpr (TransferFunction::IsReading())
        {
            data.SetPreInfinity(AnimationCurveManagedWrapMode(pre));
            data.SetPostInfinity(AnimationCurveManagedWrapMode(post));
            data.InvalidateCache();
        }
    }
};
