#pragma once
// HTTP and HTTPS transfers over libcurl's multi interface, driven by whoever pumps the client (the
// main run loop's pump hook): every delegate call happens inside Pump, on the pumping thread. The
// client has no thread of its own. Redirects are followed for http and https only; a transfer that
// receives nothing for 60 seconds fails. "file" URLs are read from disk inside the folders their
// request allows (FileUrlReader); every other scheme is refused.

#include <cstddef>
#include <memory>
#include <vector>

#include "Platform/Http/HttpTypes.h"

class HttpConnection;
class HttpConnectionDelegate;

class HttpClient
{
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The transfer starts at the next Pump. A request that cannot be sent fails there.
    std::unique_ptr<HttpConnection> Start(HttpRequest request, HttpConnectionDelegate& delegate);
    void Pump();
    // Transfers not yet ended or cancelled.
    size_t GetActiveCount() const;
    // Waits up to the time for activity on the transfers' connections.
    void Wait(int milliseconds);

    // Sends the request on the calling thread and waits for its end: true with the response and
    // body, or false with the failure's description. Challenges are cancelled.
    static bool SendSynchronousRequest(const HttpRequest& request, HttpResponse& response,
                                       std::vector<uint8_t>& data, std::string& error);

    // The client the shell's web requests use; installed with the main run loop's pump hook.
    static void SetMain(HttpClient* client);
    static HttpClient* GetMain();

    static constexpr long kIdleTimeoutSeconds = 60;
    static constexpr long kMaximumRedirects = 16;

private:
    friend class HttpConnection;
    void Attach(HttpConnection& connection);
    void Detach(HttpConnection& connection);
    void Forget(HttpConnection& connection);
    bool IsKnown(const HttpConnection* connection) const;

    void* m_Multi = nullptr;
    std::vector<HttpConnection*> m_Connections;
    // Connections that failed before they reached libcurl, told at the next Pump.
    std::vector<HttpConnection*> m_FailedAtStart;
    // "file" URLs, served from disk at the next Pump.
    std::vector<HttpConnection*> m_FileReads;
    bool m_InTransfer = false;
};
