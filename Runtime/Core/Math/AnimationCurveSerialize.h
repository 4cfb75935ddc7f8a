#pragma once
// Curves in serialized files: node "AnimationCurve" (version 2) with "m_Curve", a vector of
// "Keyframe" ("time", "value", "inSlope", "outSlope"), then "m_PreInfinity" and "m_PostInfinity"
// as the stored wrap modes (0 ping-pong, 1 repeat, 2 clamp), all three with meta flags 1. A key is
// 16 bytes for a float curve, 40 for a Vector3f curve and 52 for a quaternion curve; the key array
// may come from a resource image. Reading keeps the stored modes as they are and invalidates the
// caches once keys and modes are in place.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/QuaternionfSerialize.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

// Marks a quaternion value of a key in the type tree: the node is shown on one line.
constexpr UInt32 kMetaCurveQuaternionNode = 0x200000;

template <class T>
struct SerializeTraits<KeyframeTpl<T>>
{
    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = sizeof(float) + 3 * sizeof(T);
    // The file's key is the key in memory: four fields of floats with no padding.
    static constexpr bool kSerializedAsMemoryImage = true;
    static_assert(sizeof(KeyframeTpl<T>) == kMinimumSerializedSize, "a key is its fields, unpadded");

    template <class TransferFunction>
    static void Transfer(KeyframeTpl<T>& data, TransferFunction& transfer)
    {
        const UInt32 valueFlags = std::is_same_v<T, Quaternionf> ? kMetaCurveQuaternionNode : 0;
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value", valueFlags);
        transfer.Transfer(data.inSlope, "inSlope", valueFlags);
        transfer.Transfer(data.outSlope, "outSlope", valueFlags);
    }
};

template <class T>
struct SerializeTraits<AnimationCurveTpl<T>>
{
    CORVA_RECORD_SERIALIZE_TRAITS("AnimationCurve", 12, AnimationCurveTpl<T>)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(data.GetKeys(), "m_Curve", 1);
        SInt32 pre = data.GetStoredPreInfinity();
        SInt32 post = data.GetStoredPostInfinity();
        transfer.Transfer(pre, "m_PreInfinity", 1);
        transfer.Transfer(post, "m_PostInfinity", 1);
        if constexpr (TransferFunction::IsReading())
        {
            // Both setters invalidate the caches, after the keys are in place.
            data.SetStoredPreInfinity(pre);
            data.SetStoredPostInfinity(post);
        }
    }
};
