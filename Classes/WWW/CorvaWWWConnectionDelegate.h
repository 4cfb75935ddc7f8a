#pragma once
// The shell side of one web request: owns its HTTP connection and the bytes received, and hands
// each connection event to the engine request it serves (udata) through the EngineWWW callbacks.
// Reference counted: the creator owns the first reference.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Http/HttpConnection.h"
#include "Platform/Http/HttpConnectionDelegate.h"
#include "Platform/Http/HttpTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class HttpClient;

// The running application's HTTP client, made at the first call and pumped by its main run loop;
// null while no application runs. Also what HttpClient::GetMain answers from then on.
HttpClient* InstallMainRunLoopHttpClient();
#include "Runtime/Core/Memory/LabelledNew.h"

class CorvaWWWConnectionDelegate : public HttpConnectionDelegate
{
public:
    template <class T>
    static T* Alloc()
    {
        return NewObjectWithLabel<T>(kMemNetwork);
    }
    virtual ~CorvaWWWConnectionDelegate();

    // A new delegate of the class the settings name (the process stops when that is not a
    // registered subclass), initialised with the URL.
    static CorvaWWWConnectionDelegate* newDelegateWithURL(const std::string& url, void* udata);
    static CorvaWWWConnectionDelegate* newDelegateWithCStringURL(const char* url, void* udata);
    // From the provider the settings name, resolved once per process (the process stops when it
    // is not a registered provider). The caller owns the request.
    static HttpRequest* newRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                const std::map<std::string, std::string>& headers);

    void initWithURL(const std::string& url, void* udata);
    // Stores the URL's user and password; answers the URL rebuilt without them, or empty when the
    // text is not a URL.
    std::string extractUserPassFromUrl(const std::string& url);
    // Cancels the connection and drops the URL, the header text and the received bytes.
    void cleanup();

    void Retain() { ++m_References; }
    void Release();

    // The subclass hook for challenges: true when it answered the challenge (with a credential
    // in answer, or none to cancel it).
    virtual bool handleAuthenticationChallenge(HttpConnection& connection, const HttpAuthenticationChallenge& challenge,
                                               std::optional<HttpCredential>& answer);
    // Which servers the connection trusts; the default leaves the system's certificate check.
    virtual void prepareServerTrust(HttpRequest& request);

    void StartConnection(HttpRequest& request);
    const uint8_t* GetBytes() const { return hasData ? data.begin() : nullptr; }
    size_t GetLength() const { return hasData ? data.size() : 0; }
    // The capacity the buffer was made with at the first bytes.
    size_t GetInitialDataCapacity() const { return m_InitialCapacity; }

    void* udata = nullptr;
    std::unique_ptr<HttpConnection> connection;
    std::string url;
    std::string user;
    std::string password;
    std::string _responseHeader;
    int32_t _status = 0;
    uint32_t _estimatedLength = 0;
    int32_t _retryCount = 0;
    dynamic_array<uint8_t> data{kMemNetwork};
    bool hasData = false;
    bool shouldAbort = false;

protected:
    CorvaWWWConnectionDelegate() = default;
    template <class T, class... Arguments>
    friend T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments);

    void HttpDidSendBodyData(HttpConnection& connection, int64_t totalWritten, int64_t totalExpected) override;
    void HttpDidReceiveResponse(HttpConnection& connection, const HttpResponse& response) override;
    void HttpDidReceiveData(HttpConnection& connection, const uint8_t* bytes, size_t length) override;
    void HttpDidFinishLoading(HttpConnection& connection) override;
    void HttpDidFail(HttpConnection& connection, const std::string& description) override;
    std::optional<HttpCredential> HttpDidReceiveAuthenticationChallenge(
        HttpConnection& connection, const HttpAuthenticationChallenge& challenge) override;

private:
    int m_References = 1;
    size_t m_InitialCapacity = 0;
};
