#pragma once
// libsndfile's virtual file over one of our byte sources. libsndfile knows only "bytes" or
// "fewer bytes" from a read; a download still arriving needs a third answer, "not yet", that must
// not cost the decoder its place. The decoder asks NotReady() after a call to tell "not yet" from
// the end. Seeks wait for the next read, as a file's do: libsndfile looks at a header's end and
// comes back without reading there, which must not have to wait for a download to reach it.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace AudioKit
{
class ByteSourceStream
{
public:
    explicit ByteSourceStream(std::unique_ptr<ByteSource> source);

    // The callbacks for sf_open_virtual, with this stream as their user data.
    static SF_VIRTUAL_IO& Callbacks();

    // The source answered 54 (not there yet) since the last ClearNotReady.
    bool NotReady() const { return m_NotReady; }
    void ClearNotReady() { m_NotReady = false; }

    // What a read cut short by "not yet" hands libsndfile. By default nothing, the part that did
    // arrive being kept for the next read: PCM is read in whole samples, and a part would lose
    // the rest of its last one. Partial reads hand over the part, for codecs that read a stream
    // and take any count but would take nothing for its end.
    void SetPartialReads(bool partial) { m_Partial = partial; }

    // Reads ahead until at least half of bytes are held past the position (topping up to bytes),
    // or the source has no more: 0, or 54 when too few have arrived. A codec given a whole frame's
    // bytes never meets "not yet" inside its frame, where it would lose its place.
    int ReadAhead(size_t bytes);

    // While a header is read, many reads that meet "not yet" end the bytes: the position moves to
    // the end. Some headers are walked block by block to the end of the file, which for a download
    // of unknown length would never come; the few of a header read ahead to its first frames keep
    // their place.
    void SetOpening(bool opening) { m_Opening = opening; }

    // Looks for the last byte of a source that knows its length. A download whose end has not
    // arrived yet is opened as one of unknown length: libsndfile looks at a file's end for tags
    // and lengths, and would otherwise take the missing end for a broken file.
    void CheckEndArrived();

    // Whether the first count bytes have arrived (or all there are, when fewer).
    bool Arrived(uint64_t count);

    // Reads count bytes at a position of the source's, for a look at a header that libsndfile has
    // already read; libsndfile's own position is kept. False when they cannot all be read.
    bool ReadAt(uint64_t position, void* buffer, size_t count);

    uint64_t Position() const { return m_Position; }
    // The source's length; false while it is not known, or its end has not arrived.
    bool Length(uint64_t& length) const { return !m_EndMissing && m_Source->Length(length); }

    size_t ReadBytes(void* buffer, size_t count);
    sf_count_t SeekTo(sf_count_t offset, int whence);
    sf_count_t FileLength() const;

private:
    bool MakePendingSeek();
    void NotYet();
    size_t HeldCount() const { return m_Held.size() - m_HeldStart; }

    std::unique_ptr<ByteSource> m_Source;
    // Where libsndfile believes it is: the source's own position less the held bytes.
    uint64_t m_Position = 0;
    // Bytes read from the source that libsndfile has not been given yet, from m_HeldStart on.
    std::vector<unsigned char> m_Held;
    size_t m_HeldStart = 0;
    // The source is still to be moved to the position before the next read.
    bool m_SeekPending = false;
    bool m_NotReady = false;
    bool m_Partial = false;
    bool m_EndMissing = false;
    bool m_Opening = false;
    int m_NotYetWhileOpening = 0;
};
} // namespace AudioKit
