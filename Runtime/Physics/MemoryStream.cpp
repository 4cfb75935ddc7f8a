/*
 * Reads and writes move separate positions over one buffer. The typed calls all end in ReadBytes
 * or StoreBytes, which hold the bounds checks and the growth.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

MemoryStream::MemoryStream(UInt8* data, UInt32 length) : m_OwnsData(data == nullptr), m_Capacity(length), m_Data(data)
{
    // An owned stream of length 0 has no buffer until its first write.
    if (m_OwnsData && length > 0)
        m_Data = static_cast<UInt8*>(MallocWithLabel(length, 16, kMemPhysics, 0, __FILE__, __LINE__));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsData && m_Data)
        FreeWithLabel(m_Data, kMemPhysics);
}

bool MemoryStream::ReadBytes(void* destination, size_t size)
{
    const UInt32 readable = Readable();
    // Testing the position first keeps the unsigned subtraction from wrapping. With 10 readable
    // bytes and position 8, a read of 4 fails because only 2 remain, and the position stays at 8.
    if (m_ReadPosition > readable || size > readable - m_ReadPosition)
        return false;
    if (size > 0)
        std::memcpy(destination, m_Data + m_ReadPosition, size);
    m_ReadPosition += UInt32(size);
    return true;
}

void MemoryStream::readBuffer(void* destination, UInt32 size)
{
    ReadBytes(destination, size);
}

namespace
{
template <class T>
T ReadValue(MemoryStream& stream)
{
    // The zeroed value is what a failed read returns.
    T value{};
    stream.ReadBytes(&value, sizeof(T));
    return value;
}
} // namespace

UInt8 MemoryStream::readByte()
{
    return ReadValue<UInt8>(*this);
}
UInt16 MemoryStream::readWord()
{
    return ReadValue<UInt16>(*this);
}
UInt32 MemoryStream::readDword()
{
    return ReadValue<UInt32>(*this);
}
float MemoryStream::readFloat()
{
    return ReadValue<float>(*this);
}
double MemoryStream::readDouble()
{
    return ReadValue<double>(*this);
}

void MemoryStream::StoreBytes(const void* source, size_t size)
{
    // Sizes beyond what the counters hold are refused.
    if (size > std::numeric_limits<UInt32>::max() / 4 || size + m_Size > std::numeric_limits<UInt32>::max() / 2)
        return;
    const UInt32 n = UInt32(size);
    // A write that would exactly fill the buffer also grows it: capacity 16 with 12 bytes written
    // and 4 more gives 4112. A write of 5000 adds 10000.
    if (!(m_Size + n < m_Capacity))
    {
        const UInt32 extra = n <= 4096 ? 4096 : 2 * n;
        UInt8* grown = static_cast<UInt8*>(MallocWithLabel(m_Capacity + extra, 16, kMemPhysics, 0, __FILE__, __LINE__));
        if (m_Size > 0)
            std::memcpy(grown, m_Data, m_Size);
        // The old bytes are copied before this release, and a caller's buffer is left to the
        // caller.
        if (m_OwnsData && m_Data)
            FreeWithLabel(m_Data, kMemPhysics);
        m_Data = grown;
        // From here reads are bounded by the bytes written, no longer by the caller's length.
        m_OwnsData = true;
        m_Capacity += extra;
    }
    if (n > 0)
        std::memcpy(m_Data + m_Size, source, n);
    m_Size += n;
}

MemoryStream& MemoryStream::storeBuffer(const void* source, UInt32 size)
{
    StoreBytes(source, size);
    return *this;
}
MemoryStream& MemoryStream::storeByte(UInt8 value)
{
    return storeBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::storeWord(UInt16 value)
{
    return storeBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::storeDword(UInt32 value)
{
    return storeBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::storeFloat(float value)
{
    return storeBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::storeDouble(double value)
{
    return storeBuffer(&value, sizeof(value));
}
