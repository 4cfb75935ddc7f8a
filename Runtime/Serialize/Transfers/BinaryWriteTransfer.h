#pragma once
// Writes an object's fields as bytes in the running platform's (little-endian) byte order.
// The caller attaches the stream: GetStream().Init(writer), transfer, GetStream().Finish().
// Out-of-line operations are virtual: the Transfer bodies of the core library's classes are
// compiled against this header but must not link the serialization library, which makes every
// transfer and supplies the implementation.

#include <string>
#include <vector>

#include "Runtime/Serialize/Streams/CacheStreamWriter.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"

class BinaryWriteTransfer
{
public:
    // -2: the running platform itself, the only target this system writes for.
    static constexpr SInt32 kRunningPlatform = -2;

    explicit BinaryWriteTransfer(UInt32 flags = 0, SInt32 targetPlatform = kRunningPlatform)
        : m_Flags(flags), m_TargetPlatform(targetPlatform)
    {
    }

    UInt32 GetFlags() const { return m_Flags; }
    SInt32 GetTargetPlatform() const { return m_TargetPlatform; }
    CacheStreamWriter& GetStream() { return m_Stream; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        m_Stream.Write(data);
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, UInt32 metaFlags = 0)
    {
        typedef typename Container::value_type T;
        SInt32 count = (SInt32)data.size();
        m_Stream.Write(count);
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            if (count > 0)
                m_Stream.WriteDirect(&*data.begin(), (size_t)count * sizeof(T));
        }
        else
        {
            for (auto& element : data)
                SerializeTraits<T>::Transfer(element, *this);
        }
    }

    void Align() { m_Stream.Align(); }
    virtual void TransferString(std::string& data);
    virtual void TransferStringVector(std::vector<std::string>& data);
    virtual void TransferPPtr(SInt32& instanceID);
    // A raw data block: the byte count, then the bytes and padding to 4.
    void TransferTypeless(UInt32& byteCount, const char* name, UInt32 metaFlags = 0) { WriteTypelessDataSize(byteCount); }
    void TransferTypelessData(UInt32 byteCount, void* data) { WriteTypelessData(byteCount, data); }
    void WriteTypelessDataSize(UInt32 byteCount) { m_Stream.Write(byteCount); }
    virtual void WriteTypelessData(UInt32 byteCount, const void* data);

private:
    UInt32 m_Flags;
    void* m_UserData = nullptr;
    CacheStreamWriter m_Stream;
    SInt32 m_TargetPlatform;
};
