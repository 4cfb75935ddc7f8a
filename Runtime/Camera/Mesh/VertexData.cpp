/*
 * Computes where each channel of a vertex lies, owns the block that holds the vertices and moves
 * them from one layout to another. UpdateStreams only rewrites the tables and totals. Resize saves
 * the old tables, calls it, then either reallocates the block or fills a new one through the free
 * CopyChannels, which uses HalfToFloat for half sources. The tables are the only description of
 * the block, so after UpdateStreams alone they no longer need to match it.
 */
#include "Runtime/Camera/Mesh/VertexData.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// Bit c of a mask stands for channel c. The masks of one layout must not share a bit:
// UpdateStreams would count the channel in both strides but keep only the later stream's entry.
const StreamLayout kStreamLayoutDefault = {{0x3F, 0, 0, 0}};
// 0x23 is bits 0, 1 and 5 (position, normal, tangent); 0x1C is bits 2, 3 and 4 (colour and both
// uvs).
const StreamLayout kStreamLayoutSkinned = {{0x23, 0x1C, 0, 0}};
const ChannelLayout kChannelLayoutFloat = {{{kChannelFormatFloat, 3},
                                            {kChannelFormatFloat, 3},
                                            {kChannelFormatColor, 1},
                                            {kChannelFormatFloat, 2},
                                            {kChannelFormatFloat, 2},
                                            {kChannelFormatFloat, 4}}};
// Half normals carry four components, 8 bytes; three would take 6 and push the channels after them
// off 4-byte boundaries.
const ChannelLayout kChannelLayoutHalf = {{{kChannelFormatFloat, 3},
                                           {kChannelFormatFloat16, 4},
                                           {kChannelFormatColor, 1},
                                           {kChannelFormatFloat16, 2},
                                           {kChannelFormatFloat16, 2},
                                           {kChannelFormatFloat16, 4}}};
const ChannelLayout kChannelLayoutCompact = {{{kChannelFormatFloat, 3},
                                              {kChannelFormatByte, 4},
                                              {kChannelFormatColor, 1},
                                              {kChannelFormatFloat16, 2},
                                              {kChannelFormatFloat16, 2},
                                              {kChannelFormatByte, 4}}};

namespace
{
constexpr int kDataAlignment = 32;
constexpr UInt32 kDataSlack = 16;

// The sum is formed in size_t, so on a 64-bit platform the slack cannot wrap a large dataSize. A
// size of 0 still asks for 16 bytes. Nothing here clears the block.
UInt8* AllocateVertexBlock(UInt32 dataSize)
{
    return static_cast<UInt8*>(
        MallocWithLabel(size_t(dataSize) + kDataSlack, kDataAlignment, kMemVertexData, 0, __FILE__, __LINE__));
}

void FreeVertexBlock(UInt8* data)
{
    if (data)
        FreeWithLabel(data, kMemVertexData);
}
}  // namespace

int GetChannelFormatSize(int format)
{
    // Indexed by the format constants, so the order has to follow theirs.
    static const int kSizes[kChannelFormatCount] = {4, 2, 4, 1};
    return format >= 0 && format < kChannelFormatCount ? kSizes[format] : 0;
}

// Rebuilds the value as float bits: the sign moves up by 16, the mantissa by 13, and the exponent
// gains 127 - 15 = 112. 0xC000 has exponent 16, giving 128 and the bits 0xC0000000, which is -2.
float HalfToFloat(UInt16 half)
{
    const UInt32 sign = UInt32(half & 0x8000u) << 16;
    const UInt32 exponent = (half >> 10) & 0x1Fu;
    UInt32 mantissa = half & 0x3FFu;
    UInt32 bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13);  // infinities, NaNs with their payload
    else if (exponent != 0)
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal: shift the leading one into the implicit bit; each shift lowers the exponent.
        UInt32 e = 113;
        // Ends because the mantissa is not zero here. The smallest one, 1, takes ten shifts,
        // leaving e = 103 and the value 2^(103 - 127) = 2^-24.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --e;
        }
        bits = sign | (e << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float result;
    memcpy(&result, &bits, sizeof(result));
    return result;
}

// Each channel in channelMask must be present in both layouts and both blocks must hold
// vertexCount vertices; none of this is checked. Source and destination must not overlap, since
// the bytes move with memcpy.
void CopyChannels(UInt32 vertexCount, UInt32 channelMask, const ChannelInfo* sourceChannels,
                  const StreamInfo* sourceStreams, const UInt8* sourceData, const ChannelInfo* destinationChannels,
                  const StreamInfo* destinationStreams, UInt8* destinationData)
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        const UInt32 fromStride = sourceStreams[from.stream].stride;
        const UInt32 toStride = destinationStreams[to.stream].stride;
        // Vertex 0 of the channel; adding the stride leads to the next vertex. With uv at offset 4
        // in a stream starting at 128 with stride 20, vertex 2 lies at 128 + 4 + 40 = 172.
        const UInt8* src = sourceData + sourceStreams[from.stream].offset + from.offset;
        UInt8* dst = destinationData + destinationStreams[to.stream].offset + to.offset;
        const UInt32 components = from.dimension < to.dimension ? from.dimension : to.dimension;

        if (from.format == to.format)
        {
            const UInt32 componentSize = UInt32(GetChannelFormatSize(from.format));
            const UInt32 copyBytes = components * componentSize;
            // Two floats copied into four give 8 bytes copied and 8 zeroed.
            const UInt32 zeroBytes = (to.dimension - components) * componentSize;
            for (UInt32 v = 0; v < vertexCount; ++v, src += fromStride, dst += toStride)
            {
                // memcpy of a constant 4, 8 or 12 compiles to single moves.
                switch (copyBytes)
                {
                    case 4: memcpy(dst, src, 4); break;
                    case 8: memcpy(dst, src, 8); break;
                    case 12: memcpy(dst, src, 12); break;
                    default: memcpy(dst, src, copyBytes); break;
                }
                if (zeroBytes)
                    memset(dst + copyBytes, 0, zeroBytes);
            }
        }
        else if (to.format == kChannelFormatFloat &&
                 (from.format == kChannelFormatFloat16 || from.format == kChannelFormatByte))
        {
            const bool half = from.format == kChannelFormatFloat16;
            for (UInt32 v = 0; v < vertexCount; ++v, src += fromStride, dst += toStride)
            {
                // Components missing from the source stay 0, and only to.dimension floats are
                // written, so neighbouring channels are untouched.
                float out[4] = {0, 0, 0, 0};
                for (UInt32 k = 0; k < components; ++k)
                {
                    // Bytes map 0..255 onto -1..1. None gives exactly 0: 127 yields -1/255 and 128
                    // yields 1/255.
                    if (half)
                    {
                        UInt16 h;
                        memcpy(&h, src + k * 2, 2);
                        out[k] = HalfToFloat(h);
                    }
                    else
                        out[k] = float(src[k]) / 255.0f * 2.0f - 1.0f;
                }
                memcpy(dst, out, to.dimension * sizeof(float));
            }
        }
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

VertexData::VertexData()
{
    Clear();
    // Clear leaves the pointer alone, so it has to be set here before the destructor or Resize can
    // test it.
    m_Data = nullptr;
}

VertexData::~VertexData()
{
    FreeVertexBlock(m_Data);
}

void VertexData::Clear()
{
    memset(m_Channels, 0, sizeof(m_Channels));
    memset(m_Streams, 0, sizeof(m_Streams));
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

void VertexData::UpdateStreams(UInt32 channelMask, UInt32 vertexCount, const StreamLayout& streams,
                               const ChannelLayout& channels)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    UInt64 running = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo{};
        const UInt32 mask = channelMask & streams.channelMasks[s];
        stream.channelMask = mask;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        UInt32 stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            const ChannelLayout::Entry& entry = channels.channels[c];
            // The stride summed so far is this channel's offset, so channels lie in index order.
            // The layouts above reach at most 60 bytes, which fits the UInt8 fields.
            m_Channels[c] = ChannelInfo{UInt8(s), UInt8(stride), entry.format, entry.dimension};
            stride += UInt32(GetChannelFormatSize(entry.format)) * entry.dimension;
        }
        // Rounds up to a multiple of 16: 72 + 15 = 87 becomes 80. Streams without channels were
        // skipped above, so they add no padding, and none follows the last stream.
        running = (running + 15) & ~UInt64(15);
        stream.offset = UInt32(running);
        stream.stride = UInt8(stride);
        m_VertexSize += stride;
        running += UInt64(vertexCount) * stride;
    }
    // Entries of an earlier layout would otherwise survive, making HasChannel report channels that
    // are gone.
    for (int c = 0; c < kVertexChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo{};
    m_DataSize = UInt32(running);
}

void VertexData::Resize(UInt32 vertexCount, UInt32 channelMask, const StreamLayout& streams,
                        const ChannelLayout& channels)
{
    // UpdateStreams overwrites the tables, and the copy below still needs the old ones to find its
    // source data.
    ChannelInfo oldChannels[kVertexChannelCount];
    StreamInfo oldStreams[kVertexStreamCount];
    memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const UInt32 oldCount = m_VertexCount;
    const UInt32 oldMask = m_CurrentChannels;
    UInt8* oldData = m_Data;

    UpdateStreams(channelMask, vertexCount, streams, channels);

    // Equal tables mean that surviving vertices keep their place, whatever the count, so the bytes
    // need no rearranging. Comparing with memcmp works because neither struct has padding.
    if (oldData && memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        m_Data = static_cast<UInt8*>(ReallocWithLabel(oldData, size_t(m_DataSize) + kDataSlack, kDataAlignment,
                                                      kMemVertexData, 0, __FILE__, __LINE__));
        return;
    }

    m_Data = AllocateVertexBlock(m_DataSize);
    // Copies the smaller count and the channels common to both layouts; added vertices and
    // channels stay unwritten. The old block is freed only after it was read.
    if (oldData)
    {
        ::CopyChannels(oldCount < vertexCount ? oldCount : vertexCount, oldMask & m_CurrentChannels, oldChannels,
                       oldStreams, oldData, m_Channels, m_Streams, m_Data);
        FreeVertexBlock(oldData);
    }
}

void VertexData::CopyChannels(UInt32 vertexCount, UInt32 channelMask, const VertexData& source,
                              VertexData& destination)
{
    ::CopyChannels(vertexCount, channelMask, source.m_Channels, source.m_Streams, source.m_Data,
                   destination.m_Channels, destination.m_Streams, destination.m_Data);
}

// Exchanges ownership of the blocks without copying a vertex. A field added to the class must be
// swapped here too.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

void VertexData::Deallocate()
{
    FreeVertexBlock(m_Data);
    // Keeps the destructor from freeing the block twice and makes iterators come out null.
    m_Data = nullptr;
}

void* VertexData::GetChannelEnd(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0 || m_Data == nullptr)
        return nullptr;
    const StreamInfo& stream = m_Streams[info.stream];
    // With three vertices of stride 24 and a channel at 12 this is 12 + 72 = 84, past the 72 bytes
    // of data: a bound to compare with, not an address to read.
    return m_Data + stream.offset + info.offset + size_t(m_VertexCount) * stream.stride;
}
