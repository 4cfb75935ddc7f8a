#pragma once
// AnimationCurve in serialized files: node "AnimationCurve" (version 2) with "m_Curve", a vector of
// "Keyframe" records of four floats ("time", "value", "inSlope", "outSlope"), then "m_PreInfinity"
// and "m_PostInfinity" as the file stores wrap modes. The bytes are the ones script fields holding
// a curve are written with, so engine and script curves read each other's data.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

static_assert(sizeof(Keyframe) == 16, "keyframes travel as one block of four floats each");

// Wrap modes as the curve stores them in files (0 ping-pong, 1 repeat, 2 clamp) and as the
// curve's accessors give them (2 repeat, 4 ping-pong, 8 clamp).
inline SInt32 StoredCurveWrapMode(int managedMode)
{
    return managedMode == 2 ? 1 : managedMode == 4 ? 0 : 2;
}
inline int ManagedCurveWrapMode(SInt32 storedMode)
{
    return storedMode == 1 ? 2 : storedMode == 0 ? 4 : 8;
}

template <>
struct SerializeTraits<Keyframe>
{
    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = sizeof(Keyframe);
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
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            return;
        else
        {
            if constexpr (TransferFunction::IsBuildingTypeTree())
                transfer.SetVersion(2);
            transfer.Transfer(data.GetKeys(), "m_Curve");
            SInt32 pre = StoredCurveWrapMode(data.GetPreInfinity());
            SInt32 post = StoredCurveWrapMode(data.GetPostInfinity());
            transfer.Transfer(pre, "m_PreInfinity");
            transfer.Transfer(post, "m_PostInfinity");
            if constexpr (TransferFunction::IsReading())
            {
                data.SetPreInfinity(ManagedCurveWrapMode(pre));
                data.SetPostInfinity(ManagedCurveWrapMode(post));
                data.InvalidateCache();
            }
        }
    }
};
