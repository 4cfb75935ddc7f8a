#pragma once
// The engine's abstract web request: one download (with optional upload data and request
// headers) whose bytes, progress, headers and error scripts, textures, audio clips and waiting
// coroutines read. The platform request does the transfer and drives the base: it hands every
// arrival to StartDownloadStream, which attaches a web stream when the bytes turn out to be a
// web file. Requests are reference counted; the creator holds the first reference.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class AudioClip;
class WebStream;

class WWW
{
public:
    typedef std::map<std::string, std::string> WWWHeaders;

    WWW(bool cached, int cacheVersion, uint32_t crc);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() const = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() const = 0;
    virtual double GetETA() const = 0;
    // The received bytes hold still between these two.
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    // The error text, or null; BuildErrorString.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const char* GetUrl() const = 0;
    virtual std::string GetResponseHeaders();
    virtual bool IsDataReady() const = 0;
    virtual void StopWebStreamThread() = 0;
    // 1: scripts may read the data.
    virtual int GetSecurityPolicy() const { return 1; }
    // 1 a plain request, 2 a cached download.
    virtual int GetType() const = 0;
    virtual WebStream* GetWebStream() const { return m_WebStream; }
    virtual bool IsCached() const;
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    virtual bool IsDownloadingDone() const = 0;
    // The most bytes the download takes: past it the request fails with an error that says so, and
    // keeps no more than the limit. Called right after creation, before any byte can arrive. A
    // request that cannot stop its transfer answers false.
    virtual bool SetMaximumSize(size_t) { return false; }

    void Retain();
    // Deletes the request when the last reference goes.
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    // The web stream's state when one is attached, else the transfer's.
    bool GetIsDone() const;
    const char* BuildErrorString();
    // The web file's total size once its header is known, else 0.
    size_t GetWebStreamSize() const;
    bool IsHeaderExamined() const { return m_HeaderExamined; }
    // The clip streaming from this request (it holds a reference), or null.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }
    int GetThreadPriority() const { return m_ThreadPriority; }

    // Seconds until received reaches total at the rate seen since startTime (on the
    // GetTimeSinceStartup clock, at least 0.1 s counted). 0 with nothing left; +infinity while
    // nothing has arrived.
    static double EstimateTimeLeft(int received, int total, double startTime);

protected:
    // The platform request calls this on every arrival (final false) and at the end or on
    // failure (final true).
    void StartDownloadStream(bool final);
    void SetResponseHeaders(const std::string& headers) { m_ResponseHeaders = headers; }

private:
    WebStream* m_WebStream = nullptr;
    AudioClip* m_AudioClip = nullptr;
    bool m_HeaderExamined = false;
    size_t m_BytesFed = 0;
    std::string m_Error;
    bool m_Cached;
    int m_CacheVersion;
    uint32_t m_CRC;
    int m_ThreadPriority = 2;
    std::string m_ResponseHeaders;
    std::atomic<int> m_ReferenceCount{1};
};

// Makes the platform request (url, post data or null with length -1, headers, cached, version, CRC).
typedef WWW* WWWRequestFactory(const char* url, const void* postData, int postLength, const WWW::WWWHeaders& headers,
                               bool cached, int cacheVersion, uint32_t crc);
// The platform services install theirs; null removes it.
void SetWWWRequestFactory(WWWRequestFactory* factory);

// A new request with one reference, or null (logged) without a factory or a URL. Headers whose name
// or value holds CR, LF or NUL are refused and left out; URLs of at least 4 characters beginning
// with "http" get "X-Corva-Version". The flag is not used.
WWW* CreateWWWRequest(const char* url, const void* postData, int postLength, const WWW::WWWHeaders& headers,
                      bool flag, bool cached, int cacheVersion, uint32_t crc);
