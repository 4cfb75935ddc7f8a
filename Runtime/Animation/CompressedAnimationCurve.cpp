/*
 * Hands packing and unpacking of a rotation curve to the mesh codec and moves the packed record
 * through serialization. The type tree, read and write passes visit the path, times, values,
 * slopes and two infinity modes in one shared order. The packed vectors are read and written
 * without a name, so a change to the order or to a vector's element kind must be made in all three
 * passes.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

// The global qualifier is required: inside the class the bare name finds this one-argument member,
// which hides the codec's three-argument function. The decompressing counterpart needs it for the
// same reason.
void CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& curve)
{
    ::CompressQuaternionCurve(*this, curve.path, curve.curve);
}

void CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& curve) const
{
    ::DecompressQuaternionCurve(*this, curve.path, curve.curve);
}

// The vectors describe only their contents, so each is wrapped in BeginField and EndField to give
// it a name and type.
void CompressedAnimationCurve::TransferTypeTree(TypeTreeBuilder& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    transfer.BeginField("m_Times", "PackedBitVector", &m_Times, 0);
    m_Times.TransferTypeTreeInt(transfer);
    transfer.EndField();
    transfer.BeginField("m_Values", "PackedBitVector", &m_Values, 0);
    m_Values.TransferTypeTreeQuaternion(transfer);
    transfer.EndField();
    transfer.BeginField("m_Slopes", "PackedBitVector", &m_Slopes, 0);
    m_Slopes.TransferTypeTreeFloat(transfer);
    transfer.EndField();
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

void CompressedAnimationCurve::TransferRead(BinaryReadTransfer& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    m_Times.TransferReadInt(transfer);
    m_Values.TransferReadQuaternion(transfer);
    m_Slopes.TransferReadFloat(transfer);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

void CompressedAnimationCurve::TransferWrite(BinaryWriteTransfer& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    m_Times.TransferWriteInt(transfer);
    m_Values.TransferWriteQuaternion(transfer);
    m_Slopes.TransferWriteFloat(transfer);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}
