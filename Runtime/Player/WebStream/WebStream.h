#pragma once
// Turns the bytes of a web request into a usable web file while the download still runs: a
// thread of the stream's own takes the received bytes in chunks, parses the web-file header,
// creates the matching file stream (in memory, or into the download cache) and feeds it; the
// main thread's update makes levels available as their data arrives.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/WebFiles/WebFileHeader.h"

class FileStream;

// A web stream refuses more than this many chunks waiting at once; the producer then waits.
constexpr int kWebStreamMaxOutstandingChunks = 9;

class WebStream
{
public:
    // cacheURL null or empty keeps the file in memory. The stream starts with no reference:
    // the creator retains it.
    static WebStream* Create(const char* cacheURL, int cacheVersion, uint32_t expectedCRC);
    void Retain();
    void Release();

    // Main thread. The last flag marks that the download is complete.
    void FeedData(const uint8_t* bytes, size_t length, bool last);
    bool IsDone() const;
    void Update();
    // Waits until the thread has ended, then updates once.
    void StopThread();

    // The URL the bytes came from, for messages only (its query is never shown).
    void SetSourceURL(const std::string& url) { m_SourceURL = url; }
    // Hand completed files to the persistent manager.
    void SetRegisterFiles(bool registerFiles) { m_RegisterFiles = registerFiles; }
    Thread& GetThread() { return m_Thread; }

    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsReady() const { return m_Ready; }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // Read after the thread has ended, or once the stream failed.
    std::string GetError() const;
    int GetAvailableLevelCount() const { return m_AvailableLevels; }
    uint32_t GetProcessedSize() const { return m_Processed.load(std::memory_order_acquire); }
    const WebFileHeader& GetHeader() const { return m_Header; }
    // Null until the header was parsed on the thread.
    FileStream* GetFileStream() const;
    const std::string& GetCacheURL() const { return m_CacheURL; }

private:
    struct Chunk
    {
        int fill;
        uint8_t* buffer;
    };

    WebStream(const char* cacheURL, int cacheVersion, uint32_t expectedCRC);
    ~WebStream();

    static void* ThreadMain(void* stream);
    void RunThread();
    bool ProcessChunk(const uint8_t* bytes, size_t count);
    bool CreateFileStream(const uint8_t* bytes, size_t count);
    void CheckLengthAndFinish();
    void Fail(const std::string& error);
    uint8_t* TakeBuffer();
    void ReturnBuffer(uint8_t* buffer);
    void ReportFailureOnce() const;

    std::atomic<int> m_Outstanding{0};
    std::string m_CacheURL;
    int m_CacheVersion;
    uint32_t m_ExpectedCRC;
    std::string m_SourceURL;
    WebFileHeader m_Header;
    int m_AvailableLevels = 0;
    std::atomic<uint32_t> m_Processed{0};

    bool m_RegisterFiles = false;
    bool m_Ready = false;
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Abort{false};
    std::atomic<bool> m_AllDataReceived{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    mutable bool m_FailureReported = false;

    mutable Mutex m_ErrorMutex;
    std::string m_Error;
    int m_ReferenceCount = 0;  // under the global web-stream mutex

    Thread m_Thread;
    FileStream* m_FileStream = nullptr;  // owned; created under the global web-stream mutex

    Mutex m_QueueMutex;
    std::list<Chunk> m_Queue;

    friend void UpdateAllWebStreams();
    friend void CleanupAllWebStreams();
};

// Main thread, once per frame from the player loop.
void UpdateAllWebStreams();
// Runtime clean-up: aborts every live stream and waits for its thread.
void CleanupAllWebStreams();
int GetLiveWebStreamCount();

// The URL without its query ("?" and after): URLs are shown without it.
std::string StripURLQuery(const std::string& url);
