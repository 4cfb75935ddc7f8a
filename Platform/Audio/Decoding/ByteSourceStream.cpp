#include "Platform/Audio/Decoding/ByteSourceStream.h"

#include <cstring>
#include <limits>

namespace AudioKit
{
namespace
{
ByteSourceStream& StreamOf(void* user)
{
    return *static_cast<ByteSourceStream*>(user);
}

sf_count_t GetLength(void* user)
{
    return StreamOf(user).FileLength();
}

sf_count_t SeekStream(sf_count_t offset, int whence, void* user)
{
    return StreamOf(user).SeekTo(offset, whence);
}

sf_count_t ReadStream(void* buffer, sf_count_t count, void* user)
{
    if (count <= 0)
        return 0;
    return static_cast<sf_count_t>(StreamOf(user).ReadBytes(buffer, static_cast<size_t>(count)));
}

sf_count_t WriteStream(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t TellStream(void* user)
{
    return static_cast<sf_count_t>(StreamOf(user).Position());
}
} // namespace

ByteSourceStream::ByteSourceStream(std::unique_ptr<ByteSource> source) : m_Source(std::move(source))
{
}

SF_VIRTUAL_IO& ByteSourceStream::Callbacks()
{
    static SF_VIRTUAL_IO callbacks = {GetLength, SeekStream, ReadStream, WriteStream, TellStream};
    return callbacks;
}

// A header walked past what has arrived this many times is not being read ahead: it is walked to
// the end of the file.
constexpr int MostNotYetWhileOpening = 64;

void ByteSourceStream::NotYet()
{
    m_NotReady = true;
    if (!m_Opening || ++m_NotYetWhileOpening <= MostNotYetWhileOpening)
        return;
    m_Held.clear();
    m_HeldStart = 0;
    m_Position = static_cast<uint64_t>(FileLength());
    m_SeekPending = true;
}

bool ByteSourceStream::MakePendingSeek()
{
    if (!m_SeekPending)
        return true;
    const int result = m_Source->Seek(m_Position);
    if (result == 54)
        NotYet();
    if (result != 0)
        return false;
    m_SeekPending = false;
    return true;
}

size_t ByteSourceStream::ReadBytes(void* buffer, size_t count)
{
    // A position the source cannot reach reads as its end, as past the end of a file.
    if (!MakePendingSeek())
        return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    const size_t taken = HeldCount() < count ? HeldCount() : count;
    if (taken != 0)
        std::memcpy(out, m_Held.data() + m_HeldStart, taken);
    size_t have = taken;
    bool notYet = false;
    while (have < count)
    {
        size_t got = 0;
        const int result = m_Source->Read(out + have, count - have, got);
        have += got < count - have ? got : count - have;
        if (result == 54)
        {
            notYet = true;
            break;
        }
        // 22 is the end; any other answer is a source that cannot go on, which ends the sound too.
        if (result != 0 || got == 0)
            break;
    }
    if (notYet && have < count)
    {
        NotYet();
        if (m_SeekPending)
            return 0;
        if (!m_Partial)
        {
            // Everything read now starts at the position: it is all held for the next try.
            m_Held.assign(out, out + have);
            m_HeldStart = 0;
            return 0;
        }
    }
    m_HeldStart += taken;
    if (m_HeldStart == m_Held.size())
    {
        m_Held.clear();
        m_HeldStart = 0;
    }
    m_Position += have;
    return have;
}

int ByteSourceStream::ReadAhead(size_t bytes)
{
    if (!MakePendingSeek())
        return m_NotReady ? 54 : 0;
    if (HeldCount() >= bytes / 2)
        return 0;
    m_Held.erase(m_Held.begin(), m_Held.begin() + static_cast<std::ptrdiff_t>(m_HeldStart));
    m_HeldStart = 0;
    size_t have = m_Held.size();
    m_Held.resize(bytes);
    int result = 0;
    while (have < bytes)
    {
        size_t got = 0;
        result = m_Source->Read(m_Held.data() + have, bytes - have, got);
        have += got < bytes - have ? got : bytes - have;
        if (result != 0 || got == 0)
            break;
    }
    m_Held.resize(have);
    if (result == 54 && have < bytes / 2)
    {
        m_NotReady = true;
        return 54;
    }
    return 0;
}

void ByteSourceStream::CheckEndArrived()
{
    uint64_t length = 0;
    unsigned char last;
    if (!m_Source->Length(length) || length == 0)
        return;
    const bool notReady = m_NotReady;
    m_NotReady = false;
    if (!ReadAt(length - 1, &last, 1) && m_NotReady)
        m_EndMissing = true;
    m_NotReady = notReady;
}

bool ByteSourceStream::Arrived(uint64_t count)
{
    unsigned char scratch[4096];
    const bool notReady = m_NotReady;
    m_NotReady = false;
    for (uint64_t position = 0; position < count && !m_NotReady; position += sizeof scratch)
        if (!ReadAt(position, scratch, count - position < sizeof scratch ? count - position : sizeof scratch))
            break;
    const bool arrived = !m_NotReady;
    m_NotReady = notReady;
    return arrived;
}

bool ByteSourceStream::ReadAt(uint64_t position, void* buffer, size_t count)
{
    m_Held.clear();
    m_HeldStart = 0;
    m_SeekPending = true;
    int result = m_Source->Seek(position);
    size_t have = 0;
    while (result == 0 && have < count)
    {
        size_t got = 0;
        result = m_Source->Read(static_cast<unsigned char*>(buffer) + have, count - have, got);
        have += got < count - have ? got : count - have;
        if (got == 0)
            break;
    }
    if (result == 54)
        m_NotReady = true;
    return have == count;
}

sf_count_t ByteSourceStream::SeekTo(sf_count_t offset, int whence)
{
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(m_Position);
    else if (whence == SEEK_END)
    {
        uint64_t length = 0;
        if (!Length(length))
            return -1;
        base = static_cast<int64_t>(length);
    }
    else if (whence != SEEK_SET)
        return -1;
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > std::numeric_limits<int64_t>::max() - base))
        return -1;
    const uint64_t target = static_cast<uint64_t>(base + offset);
    // The held bytes start at the position: a seek to where libsndfile already is keeps them.
    if (target == m_Position)
        return static_cast<sf_count_t>(target);
    m_Held.clear();
    m_HeldStart = 0;
    m_Position = target;
    m_SeekPending = true;
    return static_cast<sf_count_t>(target);
}

sf_count_t ByteSourceStream::FileLength() const
{
    uint64_t length = 0;
    if (Length(length))
        return length > static_cast<uint64_t>(std::numeric_limits<sf_count_t>::max())
                   ? std::numeric_limits<sf_count_t>::max()
                   : static_cast<sf_count_t>(length);
    // A download of unknown length so far: as long as a 32-bit size can say, as a download's
    // estimate does at most. Never more: libsndfile walks some headers to the end of the file.
    return 0xffffffff;
}
} // namespace AudioKit
