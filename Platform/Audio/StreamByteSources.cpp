/*
 * Feeds a decoder from the caller's file callbacks or through a read-ahead block laid over another
 * source. Both factories set a result code and return null when they fail. The buffered source
 * fills its block from the inner one and hands bytes out of it. The result that came with a fill
 * is held back until the block is used up, so bytes that arrived together with an end or a
 * not-ready answer still reach the reader first.
 */
#include "Platform/Audio/StreamByteSources.h"

#include <algorithm>
#include <cstring>

#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
namespace
{
class CallbackByteSource final : public ByteSource, public KitObject
{
public:
    CallbackByteSource(const CreateSoundExInfo& info, void* handle, void* userData, unsigned fileSize)
        : m_Close(info.userClose), m_Read(info.userRead), m_Seek(info.userSeek), m_Handle(handle),
          m_UserData(userData), m_FileSize(fileSize)
    {
    }
    // The object is made only after the open callback succeeded, so a failed open is never
    // followed by a close.
    ~CallbackByteSource() override
    {
        if (m_Close)
            m_Close(m_Handle, m_UserData);
    }
    int Read(void* buffer, size_t size, size_t& got) override
    {
        got = 0;
        // The callback counts in 32 bits: without the cap a request of 0x100000000 bytes would be
        // cut to 0.
        unsigned wanted = unsigned(std::min<size_t>(size, 0x7FFFFFFF));
        unsigned read = 0;
        int result = m_Read(m_Handle, buffer, wanted, &read, m_UserData);
        // A callback that reports more than it was asked for cannot push got past the caller's
        // buffer.
        got = std::min<size_t>(read, wanted);
        if (result == RESULT_OK || result == RESULT_FILE_EOF || result == RESULT_NOT_READY)
            return result;
        // Any other failure of the caller's file ends the bytes there.
        return RESULT_FILE_EOF;
    }
    int Seek(uint64_t position) override
    {
        // Callbacks take a 32-bit position, so 0x100000000 is refused here instead of wrapping
        // round to 0.
        if (!m_Seek || position > 0xFFFFFFFFu)
            return RESULT_FILE_COULDNOTSEEK;
        int result = m_Seek(m_Handle, unsigned(position), m_UserData);
        if (result == RESULT_OK || result == RESULT_NOT_READY)
            return result;
        return RESULT_FILE_COULDNOTSEEK;
    }
    bool Length(uint64_t& length) const override
    {
        // An estimate of "unknown" comes as the largest size.
        if (m_FileSize == 0 || m_FileSize == 0xFFFFFFFFu)
            return false;
        length = m_FileSize;
        return true;
    }

private:
    FileCloseCallback m_Close;
    FileReadCallback m_Read;
    FileSeekCallback m_Seek;
    void* m_Handle;
    void* m_UserData;
    unsigned m_FileSize;
};

class BufferedByteSource final : public ByteSource, public KitObject
{
public:
    BufferedByteSource(std::unique_ptr<ByteSource> inner, unsigned capacity) : m_Inner(std::move(inner)), m_Capacity(capacity)
    {
        // The constructor cannot report a failed allocation, so the factory asks Valid() before
        // anyone reads.
        m_Buffer = static_cast<unsigned char*>(KitAlloc(capacity, MEMORY_STREAM_FILE, "stream file buffer"));
    }
    ~BufferedByteSource() override { KitFree(m_Buffer, MEMORY_STREAM_FILE, "stream file buffer"); }
    bool Valid() const { return m_Buffer != nullptr; }
    // With a capacity of 4 and 6 bytes left, a read of 10 copies 4, refills with 2, copies those,
    // then returns the end with got at 6. A result other than OK can therefore come with bytes.
    int Read(void* buffer, size_t size, size_t& got) override
    {
        unsigned char* out = static_cast<unsigned char*>(buffer);
        got = 0;
        while (got < size)
        {
            if (m_Pos < m_Fill)
            {
                size_t run = std::min(size - got, m_Fill - m_Pos);
                std::memcpy(out + got, m_Buffer + m_Pos, run);
                m_Pos += run;
                got += run;
                continue;
            }
            if (m_Pending != RESULT_OK)
            {
                // Told once: a download may have grown by the next read.
                int result = m_Pending;
                m_Pending = RESULT_OK;
                return result;
            }
            size_t filled = 0;
            int result = m_Inner->Read(m_Buffer, m_Capacity, filled);
            m_Start = m_InnerPosition;
            m_InnerPosition += filled;
            m_Pos = 0;
            m_Fill = filled;
            m_Pending = result;
            // An OK without bytes would keep this loop turning forever, so it counts as the end.
            if (result == RESULT_OK && filled == 0)
                m_Pending = RESULT_FILE_EOF;
        }
        return RESULT_OK;
    }
    int Seek(uint64_t position) override
    {
        // The end of the block counts as inside: with m_Start 4096 and m_Fill 4096, positions 4096
        // to 8192 only move m_Pos. The inner source stays at m_InnerPosition and the held result
        // stays valid.
        if (position >= m_Start && position <= m_Start + m_Fill)
        {
            m_Pos = size_t(position - m_Start);
            return RESULT_OK;
        }
        int result = m_Inner->Seek(position);
        if (result != RESULT_OK)
            return result;
        // Only a seek that worked drops the block; the held result belonged to the old place and
        // goes with it.
        m_Start = m_InnerPosition = position;
        m_Pos = m_Fill = 0;
        m_Pending = RESULT_OK;
        return RESULT_OK;
    }
    bool Length(uint64_t& length) const override { return m_Inner->Length(length); }

private:
    std::unique_ptr<ByteSource> m_Inner;
    unsigned m_Capacity;
    unsigned char* m_Buffer = nullptr;
    uint64_t m_Start = 0;         // inner position of the buffer's first byte
    uint64_t m_InnerPosition = 0; // where the inner source reads next
    size_t m_Pos = 0, m_Fill = 0;
    int m_Pending = RESULT_OK; // the inner result that came with the buffered bytes
};
} // namespace

std::unique_ptr<ByteSource> MakeCallbackByteSource(const char* name, bool unicode, const CreateSoundExInfo& info,
                                                   int& result)
{
    if (!info.userOpen || !info.userRead)
    {
        result = RESULT_INVALID_PARAM;
        return nullptr;
    }
    // Stays 0, an unknown length, when the open callback leaves it alone.
    unsigned fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    result = info.userOpen(name, unicode ? 1 : 0, &fileSize, &handle, &userData);
    if (result != RESULT_OK)
        return nullptr;
    return std::unique_ptr<ByteSource>(new CallbackByteSource(info, handle, userData, fileSize));
}

std::unique_ptr<ByteSource> MakeBufferedByteSource(std::unique_ptr<ByteSource> inner, unsigned bufferBytes, int& result)
{
    auto buffered = std::make_unique<BufferedByteSource>(std::move(inner), bufferBytes);
    if (!buffered->Valid())
    {
        // The inner source was moved in and is destroyed with the buffered one, so the caller has
        // nothing left to close.
        result = RESULT_MEMORY;
        return nullptr;
    }
    result = RESULT_OK;
    return buffered;
}
} // namespace AudioKit
