/*
 * Moves downloaded bytes from the producer to a file stream on a thread of the web stream's own.
 * FeedData packs them into pooled chunks and queues them; RunThread takes full chunks off the
 * queue, and ProcessChunk parses the header, creates the file stream and feeds it, until
 * CheckLengthAndFinish closes the download. Update, on the main thread, compares the progress with
 * the header's levels and hands files to the registry. The global mutex covers the live list, the
 * reference counts and the file stream pointer, while the queue has a mutex of its own. A thread
 * must not be waited for with the global mutex held, since it takes that mutex itself.
 */
#include "Runtime/Player/WebStream/WebStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/CompressedFileStreamMemory.h"
#include "Runtime/Player/WebFiles/UncompressedFileStream.h"
#include "Runtime/Player/WebStream/DiskCacheFileStreams.h"
#include "Runtime/Player/WebStream/WebStreamChunkPool.h"
#include "Runtime/Player/WebStream/WebStreamFileRegistry.h"

namespace
{
constexpr double kWebStreamPause = 0.05;

struct WebStreamGlobals
{
    Mutex mutex;  // the list, reference counts and the creation of file streams
    std::vector<WebStream*> live;
};

WebStreamGlobals* g_Globals = nullptr;
WebStreamFileRegistry* g_FileRegistry = nullptr;

void CreateWebStreamGlobals()
{
    if (!g_Globals)
        g_Globals = new WebStreamGlobals;
}

void DestroyWebStreamGlobals()
{
    if (!g_Globals)
        return;
    // Has to come before the delete: threads that are shutting down still lock the mutex inside
    // these globals.
    CleanupAllWebStreams();
    delete g_Globals;
    g_Globals = nullptr;
}

// Also creates the globals for callers that come before the registered start-up function. The
// local lock keeps two threads from creating them at once.
WebStreamGlobals& Globals()
{
    static Mutex creationLock;
    Mutex::AutoLock lock(creationLock);
    CreateWebStreamGlobals();
    return *g_Globals;
}

// Does nothing if the stream is no longer listed, so Update and the destructor may both call it.
// Update calls it with the global mutex already held, which relies on the mutex letting its owner
// lock it again.
void RemoveFromLiveList(WebStream* stream)
{
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.mutex);
    globals.live.erase(std::remove(globals.live.begin(), globals.live.end(), stream), globals.live.end());
}

CORVA_REGISTER_STATIC_INIT(CreateWebStreamGlobals, DestroyWebStreamGlobals, 10);
} // namespace

void SetWebStreamFileRegistry(WebStreamFileRegistry* registry)
{
    g_FileRegistry = registry;
}

WebStreamFileRegistry* GetWebStreamFileRegistry()
{
    return g_FileRegistry;
}

std::string StripURLQuery(const std::string& url)
{
    const size_t query = url.find('?');
    return query == std::string::npos ? url : url.substr(0, query);
}

// m_SourceURL copies m_CacheURL, which works because the header declares m_CacheURL first and
// members are initialised in that order. Until SetSourceURL is called, messages therefore name the
// cache URL.
WebStream::WebStream(const char* cacheURL, int cacheVersion, uint32_t expectedCRC)
    : m_CacheURL(cacheURL ? cacheURL : ""), m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC),
      m_SourceURL(m_CacheURL)
{
}

WebStream* WebStream::Create(const char* cacheURL, int cacheVersion, uint32_t expectedCRC)
{
    WebStream* stream = new WebStream(cacheURL, cacheVersion, expectedCRC);
    stream->m_Thread.SetName("CorvaWebStream");
    // The thread may run before the stream is on the live list; with an empty queue and no last
    // flag it only waits.
    stream->m_Thread.Run(ThreadMain, stream);
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.mutex);
    globals.live.push_back(stream);
    return stream;
}

void WebStream::Retain()
{
    Mutex::AutoLock lock(Globals().mutex);
    ++m_ReferenceCount;
}

void WebStream::Release()
{
    bool destroy;
    {
        Mutex::AutoLock lock(Globals().mutex);
        destroy = --m_ReferenceCount <= 0;
    }
    // Outside the global mutex: the thread may need it to finish.
    if (destroy)
        delete this;
}

// The order matters: the thread uses the file stream and the queue, so it is told to abort and
// waited for before either is taken apart. Chunks it did not get to go back to the pool.
WebStream::~WebStream()
{
    m_Abort.store(true, std::memory_order_release);
    m_Thread.WaitForExit();
    delete m_FileStream;
    m_FileStream = nullptr;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (const Chunk& chunk : m_Queue)
            ReturnBuffer(chunk.buffer);
        m_Queue.clear();
    }
    RemoveFromLiveList(this);
}

std::string WebStream::GetError() const
{
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_Error;
}

FileStream* WebStream::GetFileStream() const
{
    Mutex::AutoLock lock(Globals().mutex);
    return m_FileStream;
}

// Keeps the first error and ignores later texts. The text is stored before the flag, so whoever
// sees the flag set also finds the message.
void WebStream::Fail(const std::string& error)
{
    {
        Mutex::AutoLock lock(m_ErrorMutex);
        if (m_Error.empty())
            m_Error = error;
    }
    m_Failed.store(true, std::memory_order_release);
}

// Logs from the main-thread calls IsDone and Update, not from the thread that failed. The flag is
// a plain mutable bool, so this must stay on one thread.
void WebStream::ReportFailureOnce() const
{
    if (!IsFailed() || m_FailureReported)
        return;
    m_FailureReported = true;
    std::string source = !m_SourceURL.empty() ? m_SourceURL : m_CacheURL;
    source = source.empty() ? std::string("(no URL given)") : StripURLQuery(source);
    ErrorString(FormatString("%s (web file %s)", GetError().c_str(), source.c_str()));
}

// Reserves a place first and gives it back if that was one too many: with nine chunks out, the
// tenth caller counts 10, returns to 9 and sleeps before trying again. Returns null when the
// stream has ended or the pool has no buffer, in both cases with the count restored.
uint8_t* WebStream::TakeBuffer()
{
    while (m_Outstanding.fetch_add(1, std::memory_order_acq_rel) + 1 > kWebStreamMaxOutstandingChunks)
    {
        m_Outstanding.fetch_sub(1, std::memory_order_acq_rel);
        // A stream that will take nothing more must not keep its producer waiting.
        if (IsFailed() || IsFinished() || m_Abort.load(std::memory_order_acquire))
            return nullptr;
        Thread::Sleep(kWebStreamPause);
    }
    uint8_t* buffer = TakeWebStreamChunkFromPool();
    if (!buffer)
        m_Outstanding.fetch_sub(1, std::memory_order_acq_rel);
    return buffer;
}

void WebStream::ReturnBuffer(uint8_t* buffer)
{
    m_Outstanding.fetch_sub(1, std::memory_order_acq_rel);
    ReturnWebStreamChunkToPool(buffer);
}

void WebStream::FeedData(const uint8_t* bytes, size_t length, bool last)
{
    while (length > 0)
    {
        Chunk chunk = {0, nullptr};
        {
            Mutex::AutoLock lock(m_QueueMutex);
            // Continues a partly filled last chunk, so all chunks in front of the last are full.
            // The chunk leaves the queue while it is being written, so the thread cannot take it
            // half copied. This relies on a single producer; a second one could queue its data in
            // between.
            if (!m_Queue.empty() && m_Queue.back().fill < int(kWebStreamChunkSize))
            {
                chunk = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (!chunk.buffer)
        {
            chunk.buffer = TakeBuffer();
            // The rest of the data is dropped here, yet the last flag below is still set.
            if (!chunk.buffer)
                break;
        }
        const size_t take = std::min(kWebStreamChunkSize - size_t(chunk.fill), length);
        memcpy(chunk.buffer + chunk.fill, bytes, take);
        chunk.fill += int(take);
        bytes += take;
        length -= take;
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(chunk);
    }
    // Stored after the final push, so a thread that sees the flag also finds all the data in the
    // queue.
    if (last)
        m_AllDataReceived.store(true, std::memory_order_release);
}

void* WebStream::ThreadMain(void* stream)
{
    static_cast<WebStream*>(stream)->RunThread();
    return nullptr;
}

void WebStream::RunThread()
{
    enum Next
    {
        kWait,
        kProcess,
        kComplete,
    };
    while (!m_Abort.load(std::memory_order_acquire))
    {
        // Read before the queue is looked at. The other way round, a chunk pushed between finding
        // the queue empty and seeing the flag would be lost.
        const bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        // Drains everything that can be processed before the thread sleeps again.
        while (!m_Abort.load(std::memory_order_acquire))
        {
            Chunk chunk = {0, nullptr};
            Next next = kWait;
            {
                Mutex::AutoLock lock(m_QueueMutex);
                if (m_Queue.empty())
                    next = allReceived ? kComplete : kWait;
                // A chunk is processed only when full or when the download is complete.
                else if (m_Queue.front().fill == int(kWebStreamChunkSize) || allReceived)
                {
                    chunk = m_Queue.front();
                    m_Queue.pop_front();
                    next = kProcess;
                }
            }
            if (next == kWait)
                break;
            if (next == kComplete)
            {
                // Outside the queue mutex: finishing may write the cache, and the producer
                // must not wait for that.
                CheckLengthAndFinish();
                return;
            }
            const bool processed = ProcessChunk(chunk.buffer, size_t(chunk.fill));
            ReturnBuffer(chunk.buffer);
            if (!processed)
                return;
        }
        Thread::Sleep(kWebStreamPause);
    }

    // Aborted. A download into the cache that was cut off must never be moved into the cache
    // as if it were complete: only in-memory streams are finished.
    Mutex::AutoLock lock(Globals().mutex);
    if (m_FileStream && !m_FileStream->IsDiskCache())
        m_FileStream->Finish();
}

// Picks the kind of file stream by the header and the cache URL, and uses memory when the disk
// cache gives no stream. The pointer is published under the global mutex only after the expected
// size and CRC are set, so other threads do not see a half-prepared stream.
bool WebStream::CreateFileStream(const uint8_t* bytes, size_t count)
{
    Mutex::AutoLock lock(Globals().mutex);
    FileStream* stream = nullptr;
    if (m_Header.compressed)
    {
        if (!m_CacheURL.empty())
            stream = CreateDiskCacheFileStream(true, m_CacheURL, m_CacheVersion);
        if (!stream)
            stream = new CompressedFileStreamMemory;
    }
    else
    {
        // Version 1 files carry no complete size: their data size is unknown, and nothing may
        // be reserved by a size that was never given.
        if (m_Header.version < 2 || m_Header.completeFileSize < m_Header.headerSize)
        {
            Fail(FormatString("Invalid Corva Web File (an uncompressed web file of version %u needs a complete file "
                              "size of at least its %u header bytes, got %u).",
                              m_Header.version, m_Header.headerSize, m_Header.completeFileSize));
            m_Abort.store(true, std::memory_order_release);
            return false;
        }
        // What remains after the header: a complete size of 1000 with a header of 60 leaves 940
        // bytes of data. The check above keeps this from wrapping below zero.
        const uint32_t expected = m_Header.completeFileSize - m_Header.headerSize;
        if (!m_CacheURL.empty())
            stream = CreateDiskCacheFileStream(false, m_CacheURL, m_CacheVersion);
        if (stream)
            static_cast<UncompressedFileStream*>(stream)->SetExpectedSize(expected);
        else
        {
            UncompressedFileStream* memory = new UncompressedFileStream;
            memory->SetExpectedSize(expected);
            stream = memory;
        }
    }
    stream->SetExpectedCRC(m_ExpectedCRC);
    m_FileStream = stream;
    return true;
}

// Returns false when the stream has failed, which ends the thread. The caller keeps the buffer and
// returns it to the pool in either case.
bool WebStream::ProcessChunk(const uint8_t* bytes, size_t count)
{
    size_t skip = 0;
    if (!IsHeaderParsed())
    {
        // The header must lie completely within the first chunk; it is not put together from
        // several.
        if (ParseWebFileHeader(m_Header, bytes, bytes + count) != kWebFileHeaderComplete)
        {
            if (!m_Header.refusal.empty())
                ErrorString(m_Header.refusal);
            Fail("Invalid Corva Web File (Can't parse header).");
            m_Abort.store(true, std::memory_order_release);
            return false;
        }
        skip = m_Header.headerSize;
        m_HeaderParsed.store(true, std::memory_order_release);
    }

    bool created = false;
    if (!GetFileStream())
    {
        if (!CreateFileStream(bytes, count))
            return false;
        created = true;
    }

    const uint8_t* rest = bytes + skip;
    const size_t restCount = count - skip;
    if (restCount > 0)
    {
        m_FileStream->Feed(rest, restCount);
        // Switching to memory is possible only with the chunk that created the stream, because all
        // data received so far is then still at hand. A cache error at a later chunk fails the
        // download.
        if (m_FileStream->HasError() && created && m_FileStream->IsDiskCache())
        {
            // The cache could not take it (no room, no folder): keep the download in memory.
            Mutex::AutoLock lock(Globals().mutex);
            const bool compressed = m_Header.compressed;
            // Read before the old stream is deleted; the uncompressed replacement needs it.
            const uint32_t expected = m_FileStream->GetExpectedSize();
            m_FileStream->Finish();
            delete m_FileStream;
            m_FileStream = nullptr;
            m_CacheURL.clear();
            if (compressed)
                m_FileStream = new CompressedFileStreamMemory;
            else
            {
                UncompressedFileStream* memory = new UncompressedFileStream;
                memory->SetExpectedSize(expected);
                m_FileStream = memory;
            }
            m_FileStream->SetExpectedCRC(m_ExpectedCRC);
            m_FileStream->Feed(rest, restCount);
        }
        if (m_FileStream->HasError())
        {
            Fail(m_FileStream->GetError());
            m_FileStream->Finish();
            return false;
        }
    }
    // Counts the whole chunk, header included, to match the complete file size checked at the end.
    m_Processed.fetch_add(uint32_t(count), std::memory_order_acq_rel);
    return true;
}

// Runs on the stream's thread once the last flag is set and the queue is empty. Each way out sets
// m_Finished last, so a reader that sees it set finds the file stream already finished.
void WebStream::CheckLengthAndFinish()
{
    // Only a download without a single byte arrives here without a file stream, as any other
    // header fault has already ended the thread.
    if (!GetFileStream())
    {
        // Everything arrived and the header never did.
        if (!IsFailed())
            Fail("Invalid Corva Web File (Can't parse header).");
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    if (m_FileStream->GetProcessedSize() != m_FileStream->GetExpectedSize() && !IsFailed())
    {
        Fail("Bad file length.");
        // The file stream's own error keeps a cut-off download out of the cache.
        m_FileStream->SetError("Bad file length.");
        m_FileStream->Finish();
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    // Every byte of a version 2 file or later, header included, is counted by its complete file
    // size: a download of another length is not the file the header describes.
    const uint32_t received = m_Processed.load(std::memory_order_acquire);
    if (m_Header.version >= 2 && received != m_Header.completeFileSize && !IsFailed())
    {
        Fail(FormatString("Invalid Corva Web File (complete file size %u, but %u bytes arrived).",
                          m_Header.completeFileSize, received));
        m_FileStream->SetError("Bad file length.");
        m_FileStream->Finish();
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    m_FileStream->Finish();
    if (m_FileStream->HasError())
        Fail(m_FileStream->GetError());
    m_Finished.store(true, std::memory_order_release);
}

// A failed stream counts as done, so callers have to ask IsFailed as well. Otherwise the answer is
// m_Ready, which only Update sets: a finished stream still needs one update before it is done.
bool WebStream::IsDone() const
{
    ReportFailureOnce();
    if (IsFailed())
        return true;
    // With an expected CRC the stream is done only after the check at the end.
    if (m_ExpectedCRC == 0 || IsFinished())
        return m_Ready;
    return false;
}

void WebStream::Update()
{
    ReportFailureOnce();
    Mutex::AutoLock globalLock(Globals().mutex);
    // The thread creates the file stream after it has parsed the header, under this same mutex, so
    // a non-null pointer also means that m_Header can be read.
    if (IsFailed() || !m_FileStream)
        return;
    const std::vector<std::pair<uint32_t, uint32_t>>& levels = m_Header.levels;
    const bool diskCache = m_FileStream->IsDiskCache();
    if (size_t(m_AvailableLevels) >= levels.size())
    {
        // A file without levels is ready once its data can be used.
        if (levels.empty() && (!diskCache || IsFinished()) && (diskCache || m_FileStream->RefreshDirectory()))
        {
            m_Ready = true;
            RemoveFromLiveList(this);
        }
        return;
    }

    const uint32_t processed = m_FileStream->GetProcessedSize();
    size_t available = size_t(m_AvailableLevels);
    // A level counts once its end has been processed: with ends at 100 and 500, 300 processed
    // bytes make one level available. Several levels may be passed in one update.
    while (available < levels.size() && levels[available].second <= processed)
        ++available;
    if (available == size_t(m_AvailableLevels))
        return;

    if (diskCache)
    {
        if (!IsFinished())
            return;
    }
    else
    {
        // Without a directory the level count stays as it is, so the next update tries again.
        if (!m_FileStream->RefreshDirectory())
            return;
        WebStreamFileRegistry* registry = m_RegisterFiles ? g_FileRegistry : nullptr;
        if (registry)
        {
            // The registry is locked before the file stream's mutex and released after it; other
            // code that needs both must keep to this order. Files opened for an earlier level are
            // skipped by the check in the loop.
            registry->Lock();
            m_FileStream->GetMutex().Lock();
            for (const WebFileEntry& entry : m_FileStream->GetDirectory())
            {
                if (!registry->IsFileLoaded(entry.name))
                    registry->OpenFileFromBlocks(entry.name, *entry.blocks, entry.start, entry.end);
            }
            m_FileStream->GetMutex().Unlock();
            registry->Unlock();
        }
    }
    m_AvailableLevels = int(available);
    m_Ready = uint32_t(m_AvailableLevels) >= m_Header.levelsBeforeStreaming;
    // With all levels available there is nothing left to update, though the thread may still be
    // checking the end of the download.
    if (available == levels.size())
        RemoveFromLiveList(this);
}

// Returns only after the last flag, an abort or a failure has let the thread end; on a healthy
// stream whose download is still open it would wait without end.
void WebStream::StopThread()
{
    m_Thread.WaitForExit();
    Update();
}

void UpdateAllWebStreams()
{
    WebStreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.mutex);
    // Updates may take streams off the list.
    const std::vector<WebStream*> streams = globals.live;
    for (WebStream* stream : streams)
        stream->Update();
}

void CleanupAllWebStreams()
{
    std::vector<WebStream*> streams;
    {
        Mutex::AutoLock lock(Globals().mutex);
        streams = Globals().live;
    }
    // All streams are told to abort before the first wait, so their threads wind down side by side
    // instead of one pause after another.
    for (WebStream* stream : streams)
        stream->m_Abort.store(true, std::memory_order_release);
    for (WebStream* stream : streams)
        stream->m_Thread.WaitForExit();
    Mutex::AutoLock lock(Globals().mutex);
    // The streams are only taken off the list; deleting them is still up to whoever holds the
    // references.
    Globals().live.clear();
}

// Counts streams that still get updates, not existing objects: one with all its levels available
// is gone from the list, while a failed one may stay until it is destroyed.
int GetLiveWebStreamCount()
{
    Mutex::AutoLock lock(Globals().mutex);
    return int(Globals().live.size());
}
