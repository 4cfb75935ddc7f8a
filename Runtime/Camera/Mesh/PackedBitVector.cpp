/*
 * Packs floats, integers and unit quaternions into a continuous stream of bits and restores them.
 * Each packer settles the item count and bit size, lets PrepareData allocate zeroed bytes, then
 * feeds its items to a BitWriter; each unpacker walks the same widths with a BitReader. That order
 * matters, because the writer only ORs bits in and does not check the end of the array. The record
 * holds what unpacking needs except the chunk layout of floats, which the caller supplies again.
 */
#include "Runtime/Camera/Mesh/PackedBitVector.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace
{
// Shifting a 64-bit value by 64 is undefined in C++, hence the separate case. MaskOf(5) is 31.
inline UInt64 MaskOf(int bits)
{
    return bits >= 64 ? ~UInt64(0) : (UInt64(1) << bits) - 1;
}

// Writes items into zero-filled storage.
class BitWriter
{
public:
    explicit BitWriter(UInt8* data) : m_Data(data) {}
    // Splits an item across bytes. With 5-bit items, 15 fills bits 0 to 4 of the first byte; 16
    // then puts its three low zero bits in the room left and its remaining binary 10 into the next
    // byte, giving 0F 02.
    void Write(UInt32 value, int bits)
    {
        UInt64 v = UInt64(value) & MaskOf(bits);
        while (bits > 0)
        {
            const int room = 8 - m_Bit;
            // The cast drops whatever does not fit in this byte; the shift below brings those bits
            // down for the next round.
            m_Data[m_Byte] |= UInt8(v << m_Bit);
            const int used = room < bits ? room : bits;
            v >>= used;
            bits -= used;
            m_Bit += used;
            if (m_Bit == 8)
            {
                m_Bit = 0;
                ++m_Byte;
            }
        }
    }

private:
    UInt8* m_Data;
    size_t m_Byte = 0;
    int m_Bit = 0;
};

// Reads items; never touches a byte past the end (the last bytes are gathered one by one).
class BitReader
{
public:
    BitReader(const UInt8* data, size_t size, UInt64 firstBit) : m_Data(data), m_Size(size), m_Position(firstBit) {}
    // An item of up to 32 bits starting at most 7 bits into a byte spans 39 bits, so one 64-bit
    // window always covers it. The direct copy relies on a little-endian machine.
    UInt32 Read(int bits)
    {
        const size_t byte = size_t(m_Position >> 3);
        const int shift = int(m_Position & 7);
        UInt64 window;
        if (byte + 8 <= m_Size)
            memcpy(&window, m_Data + byte, 8);
        else
        {
            // Bytes past the end count as zero, so reading a stream that is too short yields zero
            // bits instead of failing.
            window = 0;
            for (size_t i = 0; i < 8 && byte + i < m_Size; ++i)
                window |= UInt64(m_Data[byte + i]) << (8 * i);
        }
        m_Position += UInt64(bits);
        return UInt32((window >> shift) & MaskOf(bits));
    }

private:
    const UInt8* m_Data;
    size_t m_Size;
    UInt64 m_Position;
};

void PrepareData(PackedBitVector& vector)
{
    // Clearing first makes the resize zero every byte; old contents would otherwise be ORed into
    // the new items.
    vector.m_Data.clear();
    vector.m_Data.resize_initialized(size_t(vector.GetNeededBytes()), 0);
}

// Gives 0 for 0, 5 for 31 and 6 for 32.
inline int BitLength(UInt32 value)
{
    int bits = 0;
    while (value)
    {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The widest value sets the width for all items. If all are zero the bit size is 0 and no bytes
// are stored, yet the count remains, so unpacking still yields that many zeros.
template <class T>
void PackIntegers(PackedBitVector& vector, const T* source, UInt32 count)
{
    UInt32 maximum = 0;
    for (UInt32 i = 0; i < count; ++i)
        maximum = source[i] > maximum ? UInt32(source[i]) : maximum;
    vector.m_NumItems = count;
    // The integer bit length: a floating-point log2 rounds just above powers of two beyond 2^24.
    vector.m_BitSize = UInt8(count ? BitLength(maximum) : 0);
    PrepareData(vector);
    BitWriter writer(vector.m_Data.data());
    for (UInt32 i = 0; i < count; ++i)
        writer.Write(UInt32(source[i]), vector.m_BitSize);
}

template <class T>
void UnpackIntegers(const PackedBitVector& vector, T* destination)
{
    // Keeps a bit size read from a file within the 32 bits that Read can return. The destination
    // must have room for m_NumItems values.
    const int bits = vector.m_BitSize > 32 ? 32 : vector.m_BitSize;
    BitReader reader(vector.m_Data.data(), vector.m_Data.size(), 0);
    for (UInt32 i = 0; i < vector.m_NumItems; ++i)
        destination[i] = T(reader.Read(bits));
}
}  // namespace

PackedBitVector::PackedBitVector() : m_NumItems(0), m_Range(0), m_Start(0), m_BitSize(0), m_Data(kMemVertexData)
{
}

// Maps the smallest value to code 0 and the largest to the highest code. For example -1, 0 and 2
// in 2 bits have a range of 3 and become 0, 1 and 3.
void PackFloats(PackedBitVector& vector, const float* source, int itemsPerChunk, int chunkStride, int chunkCount,
                int bitSize, bool adjustBitSize)
{
    // All items of all chunks share one range, so a single outlier coarsens the steps for
    // everything. A NaN fails both comparisons and leaves the limits alone.
    float minimum = INFINITY, maximum = -INFINITY;
    const UInt8* base = reinterpret_cast<const UInt8*>(source);
    for (int c = 0; c < chunkCount; ++c)
    {
        // The stride counts bytes, which lets the source be one channel inside interleaved
        // vertices.
        const float* chunk = reinterpret_cast<const float*>(base + size_t(c) * size_t(chunkStride));
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            minimum = chunk[i] < minimum ? chunk[i] : minimum;
            maximum = chunk[i] > maximum ? chunk[i] : maximum;
        }
    }
    if (chunkCount <= 0 || itemsPerChunk <= 0)
        minimum = maximum = 0;
    const float range = maximum - minimum;
    // Keeps the step size roughly steady as the range changes: a range of 6 adds 3 bits, a range
    // of 0.25 takes 2 away.
    if (adjustBitSize && range > 0)
        bitSize += int(std::ceil(std::log2(range)));
    // Tiny ranges would take the bit size below one bit; one bit is the least that still
    // stores the ends.
    if (bitSize < 1)
        bitSize = 1;
    if (bitSize > 32)
        bitSize = 32;

    vector.m_Range = range;
    vector.m_Start = minimum;
    vector.m_BitSize = UInt8(bitSize);
    vector.m_NumItems = UInt32(itemsPerChunk > 0 && chunkCount > 0 ? itemsPerChunk * chunkCount : 0);
    PrepareData(vector);
    BitWriter writer(vector.m_Data.data());
    const float scale = float(MaskOf(bitSize));
    const float inverseRange = 1.0f / range;
    for (int c = 0; c < chunkCount; ++c)
    {
        const float* chunk = reinterpret_cast<const float*>(base + size_t(c) * size_t(chunkStride));
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            float unit = (chunk[i] - minimum) * inverseRange;
            if (!(unit == unit))
                unit = 0;  // a range of 0 gives 0 / 0
            unit = unit < 0 ? 0 : unit > 1 ? 1 : unit;
            writer.Write(FloatToUInt32Saturated(unit * scale), bitSize);
        }
    }
}

// firstItem counts single floats, not chunks: with 3 items per chunk, chunk 2 starts at item 6.
void UnpackFloats(const PackedBitVector& vector, float* destination, int itemsPerChunk, int chunkStride,
                  int firstItem, int chunkCount)
{
    const int bits = vector.m_BitSize > 32 ? 32 : vector.m_BitSize;
    if (chunkCount < 0)
        chunkCount = itemsPerChunk > 0 ? int(vector.m_NumItems / UInt32(itemsPerChunk)) : 0;
    // Codes per unit of value. A range of 0 makes this infinite, so each item comes back as
    // exactly the start value.
    const float divisor = (1.0f / vector.m_Range) * float(MaskOf(bits));
    const float start = vector.m_Start;
    // Multiplied in 64 bits, since the bit position of a late item can exceed 32 bits.
    BitReader reader(vector.m_Data.data(), vector.m_Data.size(), UInt64(firstItem) * UInt64(bits));
    UInt8* base = reinterpret_cast<UInt8*>(destination);
    for (int c = 0; c < chunkCount; ++c)
    {
        float* chunk = reinterpret_cast<float*>(base + size_t(c) * size_t(chunkStride));
        for (int i = 0; i < itemsPerChunk; ++i)
            chunk[i] = start + float(reader.Read(bits)) / divisor;
    }
}

void PackInts(PackedBitVector& vector, const UInt32* source, UInt32 count)
{
    PackIntegers(vector, source, count);
}

void PackInts(PackedBitVector& vector, const UInt16* source, UInt32 count)
{
    PackIntegers(vector, source, count);
}

void UnpackInts(const PackedBitVector& vector, UInt32* destination)
{
    UnpackIntegers(vector, destination);
}

void UnpackInts(const PackedBitVector& vector, UInt16* destination)
{
    UnpackIntegers(vector, destination);
}

// Stores three components and leaves out the one with the largest magnitude, which unit length
// allows to be recomputed. The input must therefore be normalised. Each item takes 3 + 9 + 10 + 10
// = 32 bits.
void PackQuaternions(PackedBitVector& vector, const Quaternionf* source, UInt32 count)
{
    vector.m_NumItems = count;
    // Set only so that PrepareData allocates 4 bytes per item.
    vector.m_BitSize = 32;
    PrepareData(vector);
    vector.m_BitSize = 0;  // the quaternion form has no bit size of its own
    BitWriter writer(vector.m_Data.data());
    for (UInt32 q = 0; q < count; ++q)
    {
        const float c[4] = {source[q].x, source[q].y, source[q].z, source[q].w};
        int largest = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(c[i]) > std::fabs(c[largest]))
                largest = i;
        // The low two bits name the omitted component and the third its sign: a negative w gives 3
        // + 4 = 7.
        writer.Write(UInt32(largest) + (c[largest] < 0 ? 4u : 0u), 3);
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            // The component after the omitted one, wrapping from w to x, gets one bit less to make
            // room for the header. The reader must use the same rule.
            const int bits = i == ((largest + 1) & 3) ? 9 : 10;
            // Maps -1..1 to 0..1. Zero falls between two codes (511.5 of 1023), so it comes back
            // about 0.001 off.
            float unit = (c[i] + 1.0f) * 0.5f;
            unit = unit < 0 ? 0 : unit > 1 ? 1 : unit;
            writer.Write(FloatToUInt32Saturated(unit * float(MaskOf(bits))), bits);
        }
    }
}

void UnpackQuaternions(const PackedBitVector& vector, Quaternionf* destination)
{
    BitReader reader(vector.m_Data.data(), vector.m_Data.size(), 0);
    for (UInt32 q = 0; q < vector.m_NumItems; ++q)
    {
        const UInt32 head = reader.Read(3);
        const int largest = int(head & 3);
        float c[4];
        float sum = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = i == ((largest + 1) & 3) ? 9 : 10;
            c[i] = float(reader.Read(bits)) / (float(MaskOf(bits)) * 0.5f) - 1.0f;
            sum += c[i] * c[i];
        }
        // Stored components of a bad file can sum above 1; the largest then becomes 0, not NaN.
        const float rest = 1.0f - sum;
        c[largest] = rest > 0 ? std::sqrt(rest) : 0.0f;
        // The square root yields only a magnitude; the sign comes from the header.
        if (head & 4)
            c[largest] = -c[largest];
        destination[q] = Quaternionf(c[0], c[1], c[2], c[3]);
    }
}
