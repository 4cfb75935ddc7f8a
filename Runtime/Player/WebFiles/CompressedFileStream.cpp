/*
 * Decodes the LZMA data of a web file as its bytes arrive and hands the result on in steps of up
 * to 262144 bytes. The first Feed takes the 13-byte header, which gives the size, the decoder and
 * the decode buffer; that call and later ones decode into the buffer and call ConsumeDecompressed.
 * The decoded count drives both the loop's end and the progress other threads read.
 */
#include "Runtime/Player/WebFiles/CompressedFileStream.h"

#include "Runtime/Core/Containers/ByteOrder.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"

CompressedFileStream::~CompressedFileStream()
{
    FreeDecoder();
}

void CompressedFileStream::FreeDecoder()
{
    if (m_DecodeBuffer)
    {
        FreeWithLabel(m_DecodeBuffer, kMemFile);
        m_DecodeBuffer = nullptr;
    }
    m_Decoder.End();
}

bool CompressedFileStream::ReadLzmaHeader(const uint8_t* data, size_t length)
{
    if (length < kLzmaHeaderSize)
    {
        SetError(FormatString("Invalid Corva Web File (LZMA header to short, got %d, needed %d).", int(length),
                              int(kLzmaHeaderSize)));
        return false;
    }
    // Only the low 32 bits of the little-endian size are used.
    const uint32_t size = ReadLittleEndian32(data + 5);
    int code = 0;
    if (!m_Decoder.Init(data, size, code))
    {
        SetError(FormatString(
            "Invalid Corva Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)", code,
            data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    m_UncompressedSize = size;
    m_DecodeBuffer = static_cast<uint8_t*>(MallocWithLabel(kWebFileDecodeBufferSize, 16, kMemFile,
                                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!m_DecodeBuffer)
    {
        m_Decoder.End();
        SetError(FormatString("Could not allocate decompress buffer (size %d)", int(kWebFileDecodeBufferSize)));
        return false;
    }
    // Set last, so a header that failed partway is not taken as read.
    m_HeaderRead = true;
    return true;
}

void CompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (!m_HeaderRead)
    {
        // The first piece must hold the whole LZMA header; a shorter one leaves the stream
        // without a decoder.
        if (!ReadLzmaHeader(data, length))
            return;
        data += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    if (!m_Decoder.IsInitialized())
        return;

    while (GetDecodedCount() < m_UncompressedSize)
    {
        const uint32_t decoded = GetDecodedCount();
        // For 300000 bytes the first step has room for 262144 and the second for the remaining
        // 37856.
        uint32_t room = kWebFileDecodeBufferSize;
        if (m_UncompressedSize - decoded < room)
            room = m_UncompressedSize - decoded;
        size_t consumed = 0, produced = 0;
        if (m_Decoder.Decode(data, length, m_DecodeBuffer, room, consumed, produced) != LzmaDecoder::kResultOK)
        {
            SetError("Invalid Corva Web File (Decompression Failure).");
            return;
        }
        data += consumed;
        length -= consumed;
        // The input is used up: the decoder keeps its state and goes on with the next piece.
        if (produced == 0)
            break;
        ConsumeDecompressed(uint32_t(produced));
        if (HasError())
            return;
        // Published after the bytes were consumed, so a thread that reads the new count does not
        // run ahead of them.
        m_Decoded.store(decoded + uint32_t(produced), std::memory_order_release);
    }
}
