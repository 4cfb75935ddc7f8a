// The serialized form of VertexData: the two counts, the channel and stream tables and the raw
// block. A file's tables are checked before they shape the block: formats, streams and
// dimensions inside their tables and a data size that covers the layout.

#include <cstring>
#include <vector>

#include "Runtime/Camera/Mesh/VertexData.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

// The four fields go through the stream in this order, one byte each, which makes up the minimum
// size of 4. The one template serves reading, writing and the type tree, so a reordered line
// changes the format for all of them.
template <>
struct SerializeTraits<ChannelInfo>
{
    static const char* GetTypeString() { return "ChannelInfo"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 4;
    template <class TransferFunction>
    static void Transfer(ChannelInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.stream, "stream", 1);
        transfer.Transfer(data.offset, "offset", 1);
        transfer.Transfer(data.format, "format", 1);
        transfer.Transfer(data.dimension, "dimension", 1);
    }
};

template <>
struct SerializeTraits<StreamInfo>
{
    static const char* GetTypeString() { return "StreamInfo"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(StreamInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.channelMask, "channelMask", 1);
        transfer.Transfer(data.offset, "offset", 1);
        transfer.Transfer(data.stride, "stride", 1);
        transfer.Transfer(data.dividerOp, "dividerOp", 1);
        transfer.Transfer(data.frequency, "frequency", 1);
    }
};

// Describes the layout with placeholder locals, so no member is read or changed and the raw block
// gets size 0 and a null pointer. Names, order and types have to match TransferWrite and
// TransferRead, which walk the same six steps.
void VertexData::TransferTypeTree(TypeTreeBuilder& transfer)
{
    UInt32 channels = 0, count = 0, size = 0;
    std::vector<ChannelInfo> channelTable(1);
    std::vector<StreamInfo> streamTable(1);
    transfer.Transfer(channels, "m_CurrentChannels", 1);
    transfer.Transfer(count, "m_VertexCount", 1);
    transfer.Transfer(channelTable, "m_Channels", 1);
    transfer.Transfer(streamTable, "m_Streams", 1);
    transfer.TransferTypeless(size, "m_DataSize", 1);
    transfer.TransferTypelessData(size, nullptr);
}

void VertexData::TransferWrite(BinaryWriteTransfer& transfer)
{
    // The fixed arrays are copied into vectors so that each table is written with its element
    // count. TransferRead relies on that count to tell whether a table fits its own array.
    std::vector<ChannelInfo> channelTable(m_Channels, m_Channels + kVertexChannelCount);
    std::vector<StreamInfo> streamTable(m_Streams, m_Streams + kVertexStreamCount);
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels", 1);
    transfer.Transfer(m_VertexCount, "m_VertexCount", 1);
    transfer.Transfer(channelTable, "m_Channels", 1);
    transfer.Transfer(streamTable, "m_Streams", 1);
    // A block released after upload writes as empty; the tables still describe the layout.
    UInt32 size = m_Data ? m_DataSize : 0;
    transfer.TransferTypeless(size, "m_DataSize", 1);
    transfer.TransferTypelessData(size, m_Data);
}

// Reads the tables first, checks them, lets UpdateStreams rebuild the layout and only then takes
// the size and the bytes. Every failing path ends in Clear with no block held.
void VertexData::TransferRead(BinaryReadTransfer& transfer)
{
    UInt32 channels = 0, count = 0;
    std::vector<ChannelInfo> channelTable;
    std::vector<StreamInfo> streamTable;
    transfer.Transfer(channels, "m_CurrentChannels", 1);
    transfer.Transfer(count, "m_VertexCount", 1);
    transfer.Transfer(channelTable, "m_Channels", 1);
    transfer.Transfer(streamTable, "m_Streams", 1);

    // A block of the same size is read into again: meshes re-read in place (reverting, copies)
    // skip a large allocation and its first-touch page faults.
    UInt8* oldData = m_Data;
    const UInt32 oldSize = m_DataSize;
    // From here on oldData alone owns the old block and m_Data stays null until the new block is
    // settled. Each exit in between has to call releaseOld, or the block leaks.
    m_Data = nullptr;
    auto releaseOld = [&]() {
        if (oldData)
            FreeWithLabel(oldData, kMemVertexData);
        oldData = nullptr;
    };
    if (transfer.HasFailed())
    {
        releaseOld();
        return Clear();
    }

    CacheStreamReader& stream = transfer.GetStream();
    // Returns void, so a check can end the function with "return refuse(...)". The exits after
    // HasFailed need no MarkFailed because the stream already carries the failure; here the bytes
    // were read well and only their content is refused.
    auto refuse = [&](const std::string& what) {
        ErrorString(FormatString("Refusing the vertex data of '%s': %s", stream.GetCacher()->GetPathName().c_str(),
                                 what.c_str()));
        stream.MarkFailed();
        releaseOld();
        Clear();
    };

    if (channelTable.size() == kVertexChannelCount)
        memcpy(m_Channels, channelTable.data(), sizeof(m_Channels));
    // A stream table of any other length counts as all zero. Its masks then add up to 0 and the
    // layout falls back to the default one for the channels in m_CurrentChannels.
    if (streamTable.size() == kVertexStreamCount)
        memcpy(m_Streams, streamTable.data(), sizeof(m_Streams));
    else
        memset(m_Streams, 0, sizeof(m_Streams));
    m_CurrentChannels = channels;
    m_VertexCount = count;

    // Only the channel masks are gathered from the stream table. The offsets and strides the file
    // states are not passed to UpdateStreams.
    StreamLayout streams = {};
    UInt32 streamMasks = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        streams.channelMasks[s] = m_Streams[s].channelMask;
        streamMasks |= m_Streams[s].channelMask;
    }
    if (streamMasks != 0)
    {
        // Six channels allow the bits 0x3F. A union of 0x41 is refused because bit 6 names no
        // channel.
        if (streamMasks & ~((1u << kVertexChannelCount) - 1))
            return refuse(FormatString("m_Streams names channel mask 0x%x beyond the six channels", streamMasks));
        ChannelLayout layout;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            const ChannelInfo& info = m_Channels[c];
            // The limits on format, stream and dimension hold for unused channels too, since every
            // entry is copied into the layout. The format has to pass before GetChannelFormatSize
            // is asked about it below.
            if (info.format >= kChannelFormatCount)
                return refuse(FormatString("m_Channels[%d].format %u is not a channel format", c, info.format));
            if (info.stream >= kVertexStreamCount)
                return refuse(FormatString("m_Channels[%d].stream %u is not below 4", c, info.stream));
            if (info.dimension > 4)
                return refuse(FormatString("m_Channels[%d].dimension %u is above 4", c, info.dimension));
            // Dimension 0 is fine for a channel that no stream names. For a used one it needs its
            // own test, because 0 bytes would pass the multiple-of-4 test that follows.
            if ((streamMasks & (1u << c)) && info.dimension == 0)
                return refuse(FormatString("m_Channels[%d] is in a stream but has dimension 0", c));
            // Channels are read as floats and words in place: a size that is no multiple of 4
            // would leave later channels and vertices misaligned.
            if ((streamMasks & (1u << c)) && (GetChannelFormatSize(info.format) * info.dimension) % 4 != 0)
                return refuse(FormatString("m_Channels[%d] takes %d bytes per vertex, not a multiple of 4", c,
                                           GetChannelFormatSize(info.format) * info.dimension));
            layout.channels[c] = ChannelLayout::Entry{info.format, info.dimension};
        }
        // The union of the stream masks picks the channels here, not the m_CurrentChannels value
        // read from the file.
        UpdateStreams(streamMasks, count, streams, layout);
    }
    else
        UpdateStreams(channels, count, kStreamLayoutDefault, kChannelLayoutFloat);

    // The layout's own size, computed wide: a huge vertex count must not wrap.
    UInt64 running = 0;
    // Runs after UpdateStreams so that it measures the rebuilt layout. Each used stream starts on
    // a multiple of 16 and the last one gets no padding: 10 vertices with strides 12 and 8 end at
    // 120, start again at 128 and need 128 + 80 = 208 bytes.
    for (int s = 0; s < kVertexStreamCount; ++s)
        if (m_Streams[s].channelMask)
            running = ((running + 15) & ~UInt64(15)) + UInt64(count) * m_Streams[s].stride;
    const UInt64 needed = running;
    // Vertices without any channel take no bytes, so nothing would bound their count.
    if (count != 0 && m_CurrentChannels == 0)
        return refuse(FormatString("m_VertexCount %u has no channels", count));

    UInt32 size = 0;
    transfer.TransferTypeless(size, "m_DataSize", 1);
    if (transfer.HasFailed())
    {
        releaseOld();
        return Clear();
    }
    // A block larger than the layout needs is accepted and kept at its full size, so the read
    // below consumes exactly the bytes the file announced. With 208 needed, 200 is refused and 224
    // passes.
    if (size < needed)
        return refuse(FormatString("m_DataSize %u is below the %llu bytes that %u vertices of its layout take", size,
                                   (unsigned long long)needed, count));
    m_DataSize = size;
    if (oldData && oldSize == size)
    {
        m_Data = oldData;
        // Ownership has moved back to m_Data; a later releaseOld would otherwise free the block in
        // use.
        oldData = nullptr;
    }
    else
    {
        // The old block goes before the new one is allocated, so the two are never held together.
        // The 16 extra bytes are not counted in m_DataSize, and the sum is done in size_t so that
        // a size near the 32-bit limit does not wrap on 64-bit platforms. Size 0 leaves m_Data
        // null.
        releaseOld();
        m_Data = size ? static_cast<UInt8*>(
                            MallocWithLabel(size_t(size) + 16, 32, kMemVertexData, 0, __FILE__, __LINE__))
                      : nullptr;
    }
    transfer.TransferTypelessData(size, m_Data);
    // A short read leaves the block partly filled, so it is dropped whole. m_Data is nulled before
    // Clear so that Clear never sees the freed pointer; oldData is already null by this point.
    if (transfer.HasFailed())
    {
        if (m_Data)
            FreeWithLabel(m_Data, kMemVertexData);
        m_Data = nullptr;
        Clear();
    }
}
