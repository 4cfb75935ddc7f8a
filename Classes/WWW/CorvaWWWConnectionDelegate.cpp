#include "Classes/WWW/CorvaWWWConnectionDelegate.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Classes/WWW/CorvaWWWRequestProvider.h"
#include "Classes/WWW/EngineWWWCallbacks.h"
#include "Classes/WWW/WWWConnectionSettings.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/HttpConnection.h"
#include "Platform/Http/HttpStatusText.h"

namespace
{
[[noreturn]] void AssertionFailure(const char* message, int line)
{
    std::fprintf(stderr, "Assertion failure: %s (Classes/Corva/WWWConnection, line %d)\n", message, line);
    std::abort();
}

// One part of a parsed URL; empty when the URL has none.
std::string UrlPart(CURLU* parsed, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(parsed, part, &text, flags) != CURLUE_OK || !text)
        return std::string();
    std::string copy(text);
    curl_free(text);
    return copy;
}

bool HasUrlPart(CURLU* parsed, CURLUPart part)
{
    char* text = nullptr;
    const bool has = curl_url_get(parsed, part, &text, 0) == CURLUE_OK && text;
    curl_free(text);
    return has;
}

// A very large length still reserves a bounded first buffer; it grows as the bytes come.
constexpr size_t kLargestFirstBuffer = 64u << 20;
} // namespace

HttpClient* InstallMainRunLoopHttpClient()
{
    Application* application = GetSharedApplication();
    if (!application)
        return nullptr;
    static HttpClient* client = [application] {
        static HttpClient made;
        application->GetRunLoop().AddPumpHook([] { made.Pump(); });
        return &made;
    }();
    HttpClient::SetMain(client);
    return client;
}

CorvaWWWConnectionDelegate::~CorvaWWWConnectionDelegate() = default;

void CorvaWWWConnectionDelegate::Release()
{
    if (--m_References == 0)
        DeleteObjectWithLabel(this, kMemNetwork);
}

CorvaWWWConnectionDelegate* CorvaWWWConnectionDelegate::newDelegateWithCStringURL(const char* url, void* udata)
{
    return newDelegateWithURL(url ? std::string(url) : std::string(), udata);
}

CorvaWWWConnectionDelegate* CorvaWWWConnectionDelegate::newDelegateWithURL(const std::string& url, void* udata)
{
    WWWDelegateFactory factory = FindWWWDelegateClass(GetWWWConnectionSettings().delegateClassName);
    if (!factory)
        AssertionFailure("You MUST subclass CorvaWWWConnectionDelegate", 85);
    CorvaWWWConnectionDelegate* delegate = factory();
    delegate->initWithURL(url, udata);
    return delegate;
}

HttpRequest* CorvaWWWConnectionDelegate::newRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                                 const std::map<std::string, std::string>& headers)
{
    static CorvaWWWRequestProvider* provider = [] {
        CorvaWWWRequestProvider* found =
            FindWWWRequestProviderClass(GetWWWConnectionSettings().requestProviderClassName);
        if (!found)
            AssertionFailure("You MUST implement CorvaWWWRequestProvider protocol", 101);
        return found;
    }();
    return provider->allocRequestForHTTPMethod(method, url, headers);
}

void CorvaWWWConnectionDelegate::initWithURL(const std::string& text, void* engineRequest)
{
    _retryCount = 0;
    CURLU* parsed = curl_url();
    const bool valid = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    if (valid && HasUrlPart(parsed, CURLUPART_USER))
        url = extractUserPassFromUrl(text);
    else
        url = valid ? text : std::string();
    curl_url_cleanup(parsed);
    udata = engineRequest;
}

std::string CorvaWWWConnectionDelegate::extractUserPassFromUrl(const std::string& text)
{
    CURLU* parsed = curl_url();
    std::string rebuilt;
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK)
    {
        user = UrlPart(parsed, CURLUPART_USER, CURLU_URLDECODE);
        password = UrlPart(parsed, CURLUPART_PASSWORD, CURLU_URLDECODE);
        rebuilt = UrlPart(parsed, CURLUPART_SCHEME) + "://" + UrlPart(parsed, CURLUPART_HOST);
        if (HasUrlPart(parsed, CURLUPART_PORT))
            rebuilt += ":" + UrlPart(parsed, CURLUPART_PORT);
        rebuilt += UrlPart(parsed, CURLUPART_PATH);
        if (HasUrlPart(parsed, CURLUPART_QUERY))
            rebuilt += "?" + UrlPart(parsed, CURLUPART_QUERY);
        if (HasUrlPart(parsed, CURLUPART_FRAGMENT))
            rebuilt += "#" + UrlPart(parsed, CURLUPART_FRAGMENT);
    }
    curl_url_cleanup(parsed);
    return rebuilt;
}

void CorvaWWWConnectionDelegate::cleanup()
{
    connection.reset();
    url.clear();
    _responseHeader.clear();
    data.clear();
    hasData = false;
}

bool CorvaWWWConnectionDelegate::handleAuthenticationChallenge(HttpConnection&, const HttpAuthenticationChallenge&,
                                                               std::optional<HttpCredential>&)
{
    return false;
}

void CorvaWWWConnectionDelegate::prepareServerTrust(HttpRequest&) {}

void CorvaWWWConnectionDelegate::StartConnection(HttpRequest& request)
{
    prepareServerTrust(request);
    HttpClient* client = HttpClient::GetMain();
    if (!client)
        client = InstallMainRunLoopHttpClient();
    if (!client)
    {
        EngineWWWOnFail(udata, "no HTTP client is installed on the main run loop");
        return;
    }
    connection = client->Start(std::move(request), *this);
}

void CorvaWWWConnectionDelegate::HttpDidReceiveResponse(HttpConnection& from, const HttpResponse& response)
{
    _status = 200;
    std::string text;
    text.reserve(1024);
    for (const HttpHeaderField& field : response.headers)
    {
        text += field.name;
        text += ": ";
        text += field.value;
        text += '\n';
    }
    _responseHeader = text;
    _status = response.status;
    const int64_t expected = response.expectedContentLength;
    _estimatedLength = expected > 0 ? (expected > (int64_t)std::numeric_limits<uint32_t>::max()
                                           ? std::numeric_limits<uint32_t>::max()
                                           : (uint32_t)expected)
                                    : 0;
    void* request = udata;
    if (_status < 200 || _status > 299)
    {
        EngineWWWOnStatusLine(request, _status, HttpStatusText(_status));
        from.Cancel();
    }
    EngineWWWOnHeaders(request, _status, _estimatedLength, _responseHeader.c_str());
}

void CorvaWWWConnectionDelegate::HttpDidReceiveData(HttpConnection& from, const uint8_t* bytes, size_t length)
{
    if (!hasData)
    {
        size_t capacity = _estimatedLength != 0 ? _estimatedLength : 1024;
        if (capacity > kLargestFirstBuffer)
            capacity = kLargestFirstBuffer;
        data.reserve(capacity);
        m_InitialCapacity = data.capacity();
        hasData = true;
    }
    const size_t old = data.size();
    data.resize_uninitialized(old + length);
    memcpy(data.begin() + old, bytes, length);
    EngineWWWOnData(udata, data.size(), _estimatedLength);
    if (shouldAbort)
        from.Cancel();
}

std::optional<HttpCredential> CorvaWWWConnectionDelegate::HttpDidReceiveAuthenticationChallenge(
    HttpConnection& from, const HttpAuthenticationChallenge& challenge)
{
    std::optional<HttpCredential> answer;
    if (handleAuthenticationChallenge(from, challenge, answer))
        return answer;
    const int previous = _retryCount++;
    if (previous == 0 && !user.empty() && !password.empty())
        return HttpCredential{user, password};
    return std::nullopt;
}

void CorvaWWWConnectionDelegate::HttpDidFail(HttpConnection&, const std::string& description)
{
    EngineWWWOnFail(udata, description.c_str());
}

void CorvaWWWConnectionDelegate::HttpDidFinishLoading(HttpConnection&)
{
    EngineWWWOnFinish(udata);
}

void CorvaWWWConnectionDelegate::HttpDidSendBodyData(HttpConnection&, int64_t totalWritten, int64_t totalExpected)
{
    EngineWWWOnUploadProgress(udata, totalWritten, totalExpected);
}
