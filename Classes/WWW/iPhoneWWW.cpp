#include "Classes/WWW/iPhoneWWW.h"

#include "Classes/WWW/CorvaWWWConnectionDelegate.h"
#include "Classes/WWW/WWWConnection.h"
#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Player/WebStream/WebStream.h"

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int bodyLength, const WWWHeaders& headers, bool cached,
                     int cacheVersion, uint32_t crc)
    : WWW(cached, cacheVersion, crc), m_StartTime(GetTimeSinceStartup())
{
    const WWWHeaderDictionary dictionary = StringMapToDictionary(headers);
    if (body && bodyLength >= 1)
        m_Delegate = ShellStartWWWPost(this, dictionary, url, body, (size_t)bodyLength);
    else
        m_Delegate = ShellStartWWWGet(this, dictionary, url);
}

iPhoneWWW::~iPhoneWWW()
{
    // The connection goes first, so that no callback reaches this request.
    ShellDestroyWWWConnection(m_Delegate);
    m_Delegate = nullptr;
}

const uint8_t* iPhoneWWW::GetData()
{
    return m_Delegate ? ShellWWWConnectionBytes(m_Delegate) : nullptr;
}

const uint8_t* iPhoneWWW::GetPartialData() const
{
    return m_Delegate ? ShellWWWConnectionBytes(m_Delegate) : nullptr;
}

size_t iPhoneWWW::GetSize()
{
    return m_Delegate ? ShellWWWConnectionLength(m_Delegate) : 0;
}

size_t iPhoneWWW::GetPartialSize() const
{
    return m_Delegate ? ShellWWWConnectionLength(m_Delegate) : 0;
}

double iPhoneWWW::GetETA() const
{
    return m_Done ? 0.0 : m_ETA;
}

bool iPhoneWWW::SetMaximumSize(size_t bytes)
{
    if (m_Delegate)
        ShellLimitWWWConnection(m_Delegate, bytes);
    return true;
}

void iPhoneWWW::Cancel()
{
    if (!m_Done && m_Delegate)
        ShellAbortWWWConnection(m_Delegate);
}

float iPhoneWWW::GetProgress() const
{
    if (m_Done)
        return 1.0f;
    if (m_EstimatedLength == 0)
        return 0.0f;
    return (float)GetPartialSize() / (float)m_EstimatedLength;
}

float iPhoneWWW::GetUploadProgress() const
{
    return m_HeadersReceived ? 1.0f : (float)m_UploadProgress;
}

const char* iPhoneWWW::GetError()
{
    if (!m_ErrorText.empty())
        return m_ErrorText.c_str();
    // A web stream that failed (a bad web file) reports through the base.
    return WWW::GetError();
}

const char* iPhoneWWW::GetUrl() const
{
    return m_Delegate ? ShellWWWConnectionURL(m_Delegate) : "";
}

std::string iPhoneWWW::GetResponseHeaders()
{
    return WWW::GetResponseHeaders();
}

void iPhoneWWW::FinishWebStream()
{
    if (WebStream* stream = GetWebStream())
        stream->StopThread();
}

void iPhoneWWW::FeedWebStream(bool done)
{
    StartDownloadStream(done);
}

size_t iPhoneWWW::GetTotalSize() const
{
    return m_EstimatedLength != 0 ? m_EstimatedLength : GetWebStreamSize();
}

void iPhoneWWW::OnStatusLine(int status, const char* statusText)
{
    m_Done = true;
    // Sized formatting: any status number fits.
    m_ErrorText = std::to_string(status) + ": " + (statusText ? statusText : "");
}

void iPhoneWWW::OnHeaders(uint32_t estimatedLength, const char* headerText)
{
    m_HeadersReceived = true;
    m_EstimatedLength = estimatedLength;
    if (headerText)
        SetResponseHeaders(headerText);
}

void iPhoneWWW::OnData(size_t receivedSoFar, uint32_t estimatedLength)
{
    double remaining = (double)estimatedLength - (double)receivedSoFar;
    if (remaining < 0.0)
        remaining = 0.0;
    double elapsed = GetTimeSinceStartup() - m_StartTime;
    if (!(elapsed >= 0.1))
        elapsed = 0.1;
    m_ETA = remaining / ((double)receivedSoFar / elapsed);
    FeedWebStream(false);
}

void iPhoneWWW::OnFail(const char* description)
{
    m_Done = true;
    m_ErrorText = description ? description : "";
    FeedWebStream(true);
}

void iPhoneWWW::OnFinish()
{
    m_Done = true;
    FeedWebStream(true);
}

void iPhoneWWW::OnUploadProgress(int64_t sent, int64_t toSend)
{
    m_UploadProgress = (double)((float)sent / (float)toSend);
}

WWW* CreateIPhoneWWW(const char* url, const void* postData, int postLength, const WWW::WWWHeaders& headers,
                     bool cached, int cacheVersion, uint32_t crc)
{
    // WWW::Release deletes the request with the global operator.
    return new iPhoneWWW(url, postData, postLength, headers, cached, cacheVersion, crc);
}

void InstallIPhoneWWW()
{
    SetWWWRequestFactory(&CreateIPhoneWWW);
}
