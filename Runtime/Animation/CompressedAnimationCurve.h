#pragma once
// A clip's rotation curve as files may store it: the packed form of the mesh codec's compressed
// quaternion curve, with the record's serialized form. It exists only while a clip is written or
// read.

#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Camera/Mesh/CompressedQuaternionCurve.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

struct CompressedAnimationCurve : CompressedQuaternionCurve
{
    void CompressQuaternionCurve(const QuaternionCurve& curve);
    // Replaces the keys, the wrap modes and the path; the curve's caches are invalidated.
    void DecompressQuaternionCurve(QuaternionCurve& curve) const;

    // m_Path, align, m_Times (integers), m_Values (quaternions), m_Slopes (floats), the two modes.
    void TransferTypeTree(TypeTreeBuilder& transfer);
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer);
};

template <>
struct SerializeTraits<CompressedAnimationCurve>
{
    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The path's length, three vectors of at least two words each, two modes.
    static constexpr size_t kMinimumSerializedSize = 4 + 3 * 8 + 8;
    template <class TransferFunction>
    static void Transfer(CompressedAnimationCurve& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            data.TransferTypeTree(transfer);
        else if constexpr (TransferFunction::IsReading())
            data.TransferRead(transfer);
        else if constexpr (TransferFunction::IsWriting())
            data.TransferWrite(transfer);
    }
};
