#pragma once
// A mesh's vertex storage: up to six channels interleaved in up to four streams inside one
// block. Streams start on 16-byte boundaries and the block is 32-byte aligned with 16 spare
// bytes at its end, so vector loads of the last vertex stay inside it.

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Shaders/VertexChannels.h"


struct ChannelInfo
{
    UInt8 stream;
    UInt8 offset;
    UInt8 format;
    UInt8 dimension;  // 0: the channel is absent
};
static_assert(sizeof(ChannelInfo) == 4, "ChannelInfo is 4 bytes");

struct StreamInfo
{
    UInt32 channelMask;
    UInt32 offset;
    UInt16 frequency;  // carried through serialization only
    UInt8 stride;
    UInt8 dividerOp;  // carried through serialization only
};
static_assert(sizeof(StreamInfo) == 12, "StreamInfo is 12 bytes");

struct StreamLayout
{
    UInt32 channelMasks[kVertexStreamCount];
};

struct ChannelLayout
{
    struct Entry
    {
        UInt8 format;
        UInt8 dimension;
    };
    Entry channels[kVertexChannelCount];
};

extern const StreamLayout kStreamLayoutDefault;
extern const StreamLayout kStreamLayoutSkinned;
extern const ChannelLayout kChannelLayoutFloat;
extern const ChannelLayout kChannelLayoutHalf;
extern const ChannelLayout kChannelLayoutCompact;

// Bytes of one component of the format; 0 for a value outside the table.
int GetChannelFormatSize(int format);

// The exact single-precision value of an IEEE half (subnormals, infinities and NaNs kept).
float HalfToFloat(UInt16 half);

// Copies or converts the first vertexCount vertices of the channels in channelMask between two
// layouts. Same formats copy (extra destination components zeroed); half and byte sources
// convert to float; any other pair logs once for that channel and leaves it untouched.
void CopyChannels(UInt32 vertexCount, UInt32 channelMask, const ChannelInfo* sourceChannels,
                  const StreamInfo* sourceStreams, const UInt8* sourceData, const ChannelInfo* destinationChannels,
                  const StreamInfo* destinationStreams, UInt8* destinationData);

template <class T>
struct StrideIterator
{
    T* pointer;  // channel of vertex 0; null when the channel is absent
    UInt32 stride;
    T& operator[](size_t i) const { return *reinterpret_cast<T*>(reinterpret_cast<UInt8*>(pointer) + i * stride); }
};

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

class VertexData
{
public:
    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    static const char* GetTypeString() { return "VertexData"; }

    void UpdateStreams(UInt32 channelMask, UInt32 vertexCount, const StreamLayout& streams,
                       const ChannelLayout& channels);
    void Resize(UInt32 vertexCount, UInt32 channelMask, const StreamLayout& streams, const ChannelLayout& channels);
    static void CopyChannels(UInt32 vertexCount, UInt32 channelMask, const VertexData& source, VertexData& destination);
    void Swap(VertexData& other);
    // Frees the block; the tables, count and mask stay (the GPU holds the data).
    void Deallocate();

    template <class T>
    StrideIterator<T> MakeStrideIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0 || m_Data == nullptr)
            return StrideIterator<T>{nullptr, 0};
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>{reinterpret_cast<T*>(m_Data + stream.offset + info.offset), stream.stride};
    }
    // One past the channel of the last vertex; null when absent.
    void* GetChannelEnd(int channel) const;

    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    UInt32 GetVertexSize() const { return m_VertexSize; }
    UInt8* GetDataPtr() const { return m_Data; }
    UInt32 GetChannelMask() const { return m_CurrentChannels; }
    UInt32 GetVertexCount() const { return m_VertexCount; }
    UInt32 GetDataSize() const { return m_DataSize; }

    // A refused layout logs an error naming the file and the field, marks the stream failed and
    // leaves the vertex data empty.
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer);
    void TransferTypeTree(TypeTreeBuilder& transfer);
    void Transfer(BinaryReadTransfer& transfer) { TransferRead(transfer); }
    void Transfer(BinaryWriteTransfer& transfer) { TransferWrite(transfer); }
    void Transfer(TypeTreeBuilder& transfer) { TransferTypeTree(transfer); }

private:
    void Clear();

    ChannelInfo m_Channels[kVertexChannelCount];
    StreamInfo m_Streams[kVertexStreamCount];
    UInt32 m_VertexSize;
    UInt8* m_Data;
    UInt32 m_CurrentChannels;
    UInt32 m_VertexCount;
    UInt32 m_DataSize;
};
