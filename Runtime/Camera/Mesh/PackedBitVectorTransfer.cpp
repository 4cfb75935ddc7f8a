// The three serialized forms of PackedBitVector: the data bytes come before the bit size.

#include "Runtime/Camera/Mesh/PackedBitVector.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
// One template serves the type tree, reading and writing, so the field order cannot differ between
// them. The order is the file format: moving a line breaks existing data.
template <class TransferFunction>
void TransferFloatForm(PackedBitVector& v, TransferFunction& transfer)
{
    transfer.Transfer(v.m_NumItems, "m_NumItems");
    transfer.Transfer(v.m_Range, "m_Range");
    transfer.Transfer(v.m_Start, "m_Start");
    transfer.Transfer(v.m_Data, "m_Data");
    // The byte array can end at any offset, so the stream is aligned before the next field, and
    // again after the single-byte bit size.
    transfer.Align();
    transfer.Transfer(v.m_BitSize, "m_BitSize");
    transfer.Align();
}

// Integers are packed as they are, counted from zero, so there is no range or start to store.
template <class TransferFunction>
void TransferIntForm(PackedBitVector& v, TransferFunction& transfer)
{
    transfer.Transfer(v.m_NumItems, "m_NumItems");
    transfer.Transfer(v.m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(v.m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void TransferQuaternionForm(PackedBitVector& v, TransferFunction& transfer)
{
    transfer.Transfer(v.m_NumItems, "m_NumItems");
    transfer.Transfer(v.m_Data, "m_Data");
    transfer.Align();
    // Stands where the other forms align after their bit size.
    transfer.Align();
}
}  // namespace

void PackedBitVector::TransferTypeTreeFloat(TypeTreeBuilder& transfer)
{
    TransferFloatForm(*this, transfer);
}

// Fields are taken as they come; IsConsistent tells afterwards whether the data covers the item
// count.
void PackedBitVector::TransferReadFloat(BinaryReadTransfer& transfer)
{
    TransferFloatForm(*this, transfer);
}

void PackedBitVector::TransferWriteFloat(BinaryWriteTransfer& transfer)
{
    TransferFloatForm(*this, transfer);
}

void PackedBitVector::TransferTypeTreeInt(TypeTreeBuilder& transfer)
{
    TransferIntForm(*this, transfer);
}

void PackedBitVector::TransferReadInt(BinaryReadTransfer& transfer)
{
    TransferIntForm(*this, transfer);
}

void PackedBitVector::TransferWriteInt(BinaryWriteTransfer& transfer)
{
    TransferIntForm(*this, transfer);
}

void PackedBitVector::TransferTypeTreeQuaternion(TypeTreeBuilder& transfer)
{
    TransferQuaternionForm(*this, transfer);
}

void PackedBitVector::TransferReadQuaternion(BinaryReadTransfer& transfer)
{
    TransferQuaternionForm(*this, transfer);
    // The quaternion form has no bit size of its own (its items are 32 bits each).
    m_BitSize = 0;
}

// Leaves the bit size out, in line with PackQuaternions, which sets it to 0 once the storage is
// allocated.
void PackedBitVector::TransferWriteQuaternion(BinaryWriteTransfer& transfer)
{
    TransferQuaternionForm(*this, transfer);
}
