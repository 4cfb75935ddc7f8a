#pragma once
// The in-memory byte stream the kit cooks meshes into and reads them back from. Values are copied
// in the machine's byte order; what the bytes mean is the kit's cooked format.
//
// Over caller data (data given) the stream reads that buffer, capacity = length, not owned;
// without, it allocates length bytes (16-byte aligned, physics label) and owns them. Reads copy
// only when the bytes are there: within the length given for caller data, within the bytes
// written otherwise (never the unwritten rest of a grown buffer); a failed typed read answers 0.
// A write that does not fit below the capacity grows the buffer first by 4096 bytes (writes of
// up to 4096) or twice the write.

#include "Platform/Physics/CollisionMesh.h"
#include "Runtime/Core/BaseTypes.h"

class MemoryStream final : public PhysicsKit::Stream
{
public:
    MemoryStream(UInt8* data, UInt32 length);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    UInt8 readByte();
    UInt16 readWord();
    UInt32 readDword();
    float readFloat();
    double readDouble();
    void readBuffer(void* destination, UInt32 size);

    MemoryStream& storeByte(UInt8 value);
    MemoryStream& storeWord(UInt16 value);
    MemoryStream& storeDword(UInt32 value);
    MemoryStream& storeFloat(float value);
    MemoryStream& storeDouble(double value);
    MemoryStream& storeBuffer(const void* source, UInt32 size);

    bool ReadBytes(void* destination, size_t size) override;
    void StoreBytes(const void* source, size_t size) override;

    UInt32 GetReadPosition() const { return m_ReadPosition; }
    UInt32 GetSize() const { return m_Size; }
    UInt32 GetCapacity() const { return m_Capacity; }
    const UInt8* GetData() const { return m_Data; }
    bool OwnsData() const { return m_OwnsData; }

private:
    // What reads may reach.
    UInt32 Readable() const { return m_OwnsData ? m_Size : m_Capacity; }

    bool m_OwnsData;
    UInt32 m_ReadPosition = 0;
    UInt32 m_Size = 0;
    UInt32 m_Capacity;
    UInt8* m_Data;
};
