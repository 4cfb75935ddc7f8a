#pragma once
// Reads an object's fields back from bytes. The caller attaches the stream:
// GetStream().Init(cacher, start, length), transfer, GetStream().End().
// Counts and lengths come from outside: one that cannot fit in what is left of the object's range
// is refused with a logged error naming the field, nothing is allocated for it, and the stream is
// marked failed so the caller sees the read fail.
// Out-of-line operations are virtual: the Transfer bodies of the core library's classes are
// compiled against this header but must not link the serialization library, which makes every
// transfer and supplies the implementation.

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/Streams/CacheStreamReader.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"

class BinaryReadTransfer
{
public:
    explicit BinaryReadTransfer(UInt32 flags = 0) : m_Flags(flags) {}

    UInt32 GetFlags() const { return m_Flags; }
    CacheStreamReader& GetStream() { return m_Stream; }
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    bool HasFailed() const { return m_Stream.IsOutOfBounds(); }
    // The allocator that records linked by offset pointers are read into (the owning asset's);
    // the serialization library does not know its type.
    void SetAllocator(void* allocator) { m_UserData = allocator; }
    void* GetAllocator() const { return m_UserData; }
    // Marks the read failed, for readers that refuse what they read.
    void MarkFailed() { m_Stream.MarkFailed(); }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0)
    {
        const char* outer = m_FieldName;
        m_FieldName = name;
        SerializeTraits<T>::Transfer(data, *this);
        m_FieldName = outer;
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // A file byte other than 0 or 1 is not a bool value: it is read as a byte and
            // compared, never loaded as a bool.
            UInt8 byte = 0;
            m_Stream.Read(byte);
            data = byte != 0;
        }
        else
            m_Stream.Read(data);
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, UInt32 metaFlags = 0)
    {
        typedef typename Container::value_type T;
        if (m_Stream.HasActiveResourceImage())
        {
            ReadResourceImageArray(data);
            return;
        }
        size_t count;
        if (!ReadCount(SerializeTraits<T>::kMinimumSerializedSize, count))
        {
            ResizeContainer(data, 0);
            return;
        }
        ResizeContainer(data, count);
        if constexpr (SerializeTraits<T>::kIsBasicType && !std::is_same_v<T, bool>)
        {
            if (count > 0)
                m_Stream.ReadDirect(&*data.begin(), count * sizeof(T));
        }
        else
        {
            for (auto& element : data)
                SerializeTraits<T>::Transfer(element, *this);
        }
    }

    void Align() { m_Stream.Align(); }
    void ReadDirect(void* destination, size_t size) { m_Stream.ReadDirect(destination, size); }
    virtual void TransferString(std::string& data);
    virtual void TransferStringVector(std::vector<std::string>& data);
    virtual void TransferPPtr(SInt32& instanceID);
    virtual void TransferTypeless(UInt32& byteCount, const char* name, UInt32 metaFlags = 0);
    void TransferTypelessData(UInt32 byteCount, void* data) { ReadTypelessData(byteCount, data); }
    virtual void ReadTypelessDataSize(UInt32& byteCount);
    // A null destination skips the bytes.
    virtual void ReadTypelessData(UInt32 byteCount, void* destination);

private:
    // Reads an element count and checks it against the bytes left in the range.
    bool ReadCount(size_t minimumElementSize, size_t& count)
    {
        SInt32 value = 0;
        m_Stream.Read(value);
        const UInt64 elementSize = minimumElementSize ? minimumElementSize : 1;
        if (value >= 0 && (UInt64)value * elementSize <= m_Stream.GetRemaining())
        {
            count = (size_t)value;
            return true;
        }
        count = 0;
        if (!m_Stream.IsOutOfBounds())
            RefuseField("element count", value);
        return false;
    }
    virtual void RefuseField(const char* what, long long value);

    template <class Container>
    void ReadResourceImageArray(Container& data)
    {
        typedef typename Container::value_type T;
        // Elements whose file bytes are their memory bytes (traits with kSerializedAsMemoryImage)
        // are copied out of the image; other arrays take no elements from it.
        if constexpr (requires { SerializeTraits<T>::kSerializedAsMemoryImage; })
        {
            static_assert(std::is_trivially_copyable_v<T>, "a memory image is copied byte for byte");
            size_t count = 0;
            const UInt8* bytes = ReadResourceImageElements(sizeof(T), count);
            ResizeContainer(data, count);
            if (count > 0)
                std::memcpy(static_cast<void*>(&*data.begin()), bytes, count * sizeof(T));
        }
        else
        {
            UInt32 size = 0, offset = 0;
            m_Stream.Read(size);
            m_Stream.Read(offset);
            m_Stream.ClearActiveResourceImage();
        }
    }
    // Reads an element count and an offset into the active image and clears the mark; the
    // elements' bytes, or null with count 0 (the stream marked failed) when the image lacks them.
    virtual const UInt8* ReadResourceImageElements(size_t elementSize, size_t& count);
    virtual void ReadResourceImageArray(dynamic_array<UInt8>& data);

    UInt32 m_Flags;
    void* m_UserData = nullptr;
    CacheStreamReader m_Stream;
    const char* m_FieldName = "";
};
