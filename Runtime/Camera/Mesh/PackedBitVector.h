#pragma once
// Quantised values in a continuous little-endian bit stream: each item's bits are written least
// significant first from the current bit position on. Three forms share the record: floats
// (range, start and bit size), integers (bit size) and quaternions (32 bits per item).
// The data bytes come before the bit size in every serialized form.

#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

struct Quaternionf;
class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

class PackedBitVector
{
public:
    PackedBitVector();

    UInt32 m_NumItems;
    float m_Range;
    float m_Start;
    UInt8 m_BitSize;
    dynamic_array<UInt8> m_Data;

    // Bytes the items need: (bit size x item count + 7) / 8, computed wide.
    UInt64 GetNeededBytes() const { return (UInt64(m_BitSize) * m_NumItems + 7) / 8; }
    // True when the bit size is at most 32 and the data holds every item.
    bool IsConsistent() const { return m_BitSize <= 32 && m_Data.size() >= GetNeededBytes(); }

    void TransferTypeTreeFloat(TypeTreeBuilder& transfer);
    void TransferReadFloat(BinaryReadTransfer& transfer);
    void TransferWriteFloat(BinaryWriteTransfer& transfer);
    void TransferTypeTreeInt(TypeTreeBuilder& transfer);
    void TransferReadInt(BinaryReadTransfer& transfer);
    void TransferWriteInt(BinaryWriteTransfer& transfer);
    // Quaternions: the item count and 4 bytes per item, no bit size.
    void TransferTypeTreeQuaternion(TypeTreeBuilder& transfer);
    void TransferReadQuaternion(BinaryReadTransfer& transfer);
    void TransferWriteQuaternion(BinaryWriteTransfer& transfer);
};

// Packs chunkCount chunks of itemsPerChunk floats, chunks chunkStride bytes apart. With
// adjustBitSize the bit size grows by ceil(log2(range)) (at least 1 bit, at most 32).
void PackFloats(PackedBitVector& vector, const float* source, int itemsPerChunk, int chunkStride, int chunkCount,
                int bitSize, bool adjustBitSize);
// chunkCount -1: every item. Reads items from firstItem on; the caller sizes the destination.
void UnpackFloats(const PackedBitVector& vector, float* destination, int itemsPerChunk, int chunkStride,
                  int firstItem = 0, int chunkCount = -1);

// The bit size is the bit length of the largest value (0 for none or all zero).
void PackInts(PackedBitVector& vector, const UInt32* source, UInt32 count);
void PackInts(PackedBitVector& vector, const UInt16* source, UInt32 count);
void UnpackInts(const PackedBitVector& vector, UInt32* destination);
void UnpackInts(const PackedBitVector& vector, UInt16* destination);

void PackQuaternions(PackedBitVector& vector, const Quaternionf* source, UInt32 count);
void UnpackQuaternions(const PackedBitVector& vector, Quaternionf* destination);
