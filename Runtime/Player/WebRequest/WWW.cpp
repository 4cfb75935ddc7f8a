/*
 * Implements the part of a web request that does not depend on the platform. Arriving bytes are
 * parsed until they prove to be a web file or not; a web file gets a stream, which is then fed
 * each new range once. From that moment the stream, not the transfer, answers whether the request
 * is done, cached or failed. Creation goes through an installed factory, after script headers have
 * been filtered.
 */
#include "Runtime/Player/WebRequest/WWW.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/WebFileHeader.h"
#include "Runtime/Player/WebStream/WebStream.h"
#include "Runtime/Serialize/SerializedFile/EngineVersion.h"

namespace
{
// Installed once by the platform services at start-up.
std::atomic<WWWRequestFactory*> g_Factory{nullptr};

bool HoldsLineBreakOrNul(const std::string& text)
{
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The header name as it can be printed: line breaks and NUL shown escaped.
std::string PrintableHeaderName(const std::string& name)
{
    std::string out;
    for (char c : name)
    {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}
} // namespace

WWW::WWW(bool cached, int cacheVersion, uint32_t crc) : m_Cached(cached), m_CacheVersion(cacheVersion), m_CRC(crc) {}

WWW::~WWW()
{
    if (m_WebStream)
        m_WebStream->Release();
}

void WWW::Retain()
{
    // Relaxed order is enough, since the caller must already hold a reference. The release below
    // needs acquire and release order, so that the deleting thread sees what other threads wrote
    // before dropping theirs.
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void WWW::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool WWW::GetIsDone() const
{
    if (WebStream* stream = GetWebStream())
        return stream->IsDone();
    return IsDownloadingDone();
}

void WWW::StartDownloadStream(bool final)
{
    // While the parser asks for more data the flag stays false, and each arrival parses again from
    // the first byte. Invalid bytes set it for good, so plain data is not examined again.
    if (!m_HeaderExamined)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const size_t size = GetPartialSize();
        WebFileHeader header;
        const int result = data ? ParseWebFileHeader(header, data, data + size) : kWebFileHeaderNeedMoreData;
        UnlockPartialData();
        if (result == kWebFileHeaderInvalid)
            m_HeaderExamined = true;
        else if (result == kWebFileHeaderComplete)
        {
            // An uncached request passes no URL, and an empty cache URL on the stream is later
            // what makes IsCached answer false.
            m_WebStream = m_Cached ? WebStream::Create(GetUrl(), m_CacheVersion, m_CRC) : WebStream::Create(nullptr, 0, m_CRC);
            m_WebStream->GetThread().SetPriority(m_ThreadPriority);
            // This reference is given up in the destructor.
            m_WebStream->Retain();
            m_HeaderExamined = true;
        }
    }
    if (m_WebStream)
    {
        // If the header completes at 700 bytes, all 700 are fed from offset 0; at 1200 the next
        // call feeds 500 from offset 700. A final call without new bytes still passes the end on
        // to the stream.
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const size_t size = GetPartialSize();
        // Only bytes received so far, from where the last feed ended.
        if (size > m_BytesFed)
            m_WebStream->FeedData(data + m_BytesFed, size - m_BytesFed, final);
        else if (final)
            m_WebStream->FeedData(nullptr, 0, true);
        if (size > m_BytesFed)
            m_BytesFed = size;
        UnlockPartialData();
    }
}

const char* WWW::BuildErrorString()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    WebStream* stream = GetWebStream();
    if (stream && stream->IsFailed())
    {
        const char* url = GetUrl();
        // Stored in the member so that the returned pointer outlives this call; it holds until the
        // error text is next changed.
        m_Error = stream->GetError() + " URL: " + (url ? url : "");
        return m_Error.c_str();
    }
    return nullptr;
}

const char* WWW::GetError()
{
    return BuildErrorString();
}

void WWW::SetError(const std::string& error)
{
    m_Error = error;
}

std::string WWW::GetResponseHeaders()
{
    return m_ResponseHeaders;
}

bool WWW::IsCached() const
{
    if (WebStream* stream = GetWebStream())
        return !stream->GetCacheURL().empty();
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    // Kept even without a stream, because a stream attached later takes its priority from here.
    m_ThreadPriority = priority;
    if (WebStream* stream = GetWebStream())
        stream->GetThread().SetPriority(priority);
}

size_t WWW::GetWebStreamSize() const
{
    WebStream* stream = GetWebStream();
    if (!stream || !stream->IsHeaderParsed())
        return 0;
    return stream->GetHeader().completeFileSize;
}

double WWW::EstimateTimeLeft(int received, int total, double startTime)
{
    const double left = (double)total - (double)received;
    // Comes before the test for nothing received, so an empty download gives 0 and not infinity.
    if (!(left > 0.0))
        return 0.0;
    if (received <= 0)
        return std::numeric_limits<double>::infinity();
    double elapsed = GetTimeSinceStartup() - startTime;
    if (!(elapsed >= 0.1))
        elapsed = 0.1;
    const double rate = (double)received / elapsed;
    return left / rate;
}

void SetWWWRequestFactory(WWWRequestFactory* factory)
{
    // Pairs with the acquire load in CreateWWWRequest, so a thread that sees the factory also sees
    // what was written before it was installed.
    g_Factory.store(factory, std::memory_order_release);
}

WWW* CreateWWWRequest(const char* url, const void* postData, int postLength, const WWW::WWWHeaders& headers, bool,
                      bool cached, int cacheVersion, uint32_t crc)
{
    if (!url)
    {
        ErrorString("Can't create a web request without a URL");
        return nullptr;
    }
    WWWRequestFactory* factory = g_Factory.load(std::memory_order_acquire);
    if (!factory)
    {
        ErrorString(FormatString("Can't create a web request for '%s': no platform web request is installed",
                                 StripURLQuery(url).c_str()));
        return nullptr;
    }

    // Script-supplied headers: a line break or NUL would let the HTTP layer send extra header lines.
    WWW::WWWHeaders copy;
    for (const auto& header : headers)
    {
        if (HoldsLineBreakOrNul(header.first) || HoldsLineBreakOrNul(header.second))
        {
            ErrorString(FormatString("Refusing request header '%s': header names and values must not contain CR, LF "
                                     "or NUL",
                                     PrintableHeaderName(header.first).c_str()));
            // Drops just this header; the request still goes out with the others.
            continue;
        }
        copy.insert(header);
    }
    // Done after the copy so that the engine's value replaces one set by a script. The prefix
    // covers "https" too.
    if (strlen(url) >= 4 && strncmp(url, "http", 4) == 0)
        copy["X-Corva-Version"] = kCorvaEngineVersion;
    if (!postData)
        postLength = -1;
    return factory(url, postData, postLength, copy, cached, cacheVersion, crc);
}
