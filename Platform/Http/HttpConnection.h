#pragma once
// One request in flight on an HttpClient. Its delegate hears of it only while the client is pumped.
// Destroy it outside its own callbacks, or from its finish or failure callback; destroying it
// cancels it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Http/HttpTypes.h"

class HttpClient;
class HttpConnectionDelegate;

class HttpConnection
{
public:
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;
    ~HttpConnection();

    // Nothing more reaches the delegate.
    void Cancel();
    bool IsCancelled() const { return m_Cancelled; }
    bool IsEnded() const { return m_Ended; }
    const std::string& GetURL() const { return m_Request.url; }
    // Lowers the request's body limit (HttpRequest::maximumBodyBytes) before its body arrives.
    void SetMaximumBodyBytes(size_t bytes) { m_Request.maximumBodyBytes = bytes; }

private:
    friend class HttpClient;
    HttpConnection(HttpClient& client, HttpRequest request, HttpConnectionDelegate& delegate);

    // False with the reason when the request cannot be sent as given.
    bool Configure(std::string& error);
    void ResetResponseState();
    void HeaderLine(const char* line, size_t length);
    void EndOfHeaderBlock();
    size_t Body(const char* bytes, size_t length);
    bool UploadProgress(int64_t sent, int64_t total);
    // The transfer ended with this libcurl result.
    void Completed(int result);
    void Fail(const std::string& description);
    void Finish();
    // A "file" URL's whole answer, from disk: response, data and finish, or the refusal.
    void ServeFile();

    static size_t HeaderCallback(char* line, size_t size, size_t count, void* connection);
    static size_t WriteCallback(char* bytes, size_t size, size_t count, void* connection);
    static int ProgressCallback(void* connection, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                int64_t uploaded);

    // Null once the client has gone before the connection.
    HttpClient* m_Client;
    HttpRequest m_Request;
    HttpConnectionDelegate& m_Delegate;
    void* m_Easy = nullptr;
    void* m_HeaderList = nullptr;
    std::array<char, 256> m_ErrorText{};
    std::string m_StartError;

    // The header block being read; a redirect, an interim or a challenged response has one too.
    std::vector<HttpHeaderField> m_BlockHeaders;
    bool m_DiscardBody = false;
    bool m_ResponseDelivered = false;
    bool m_ChallengePending = false;
    std::string m_ChallengeMethod;
    int m_ChallengesAnswered = 0;
    int64_t m_UploadReported = -1;

    // A "file" URL: served by ServeFile at the next pump, never handed to libcurl.
    bool m_FromFile = false;
    bool m_Attached = false;
    bool m_Cancelled = false;
    bool m_Ended = false;
    // Set when the body went past its limit: the transfer's failure is this, not libcurl's.
    std::string m_LimitError;
    size_t m_BodyBytes = 0;
};
