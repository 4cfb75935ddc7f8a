#pragma once
// Receives one connection's events on the thread that pumps its client, in this order: upload
// progress, the response, data, then finish or failure. Nothing follows a cancel. Upload progress
// and the authentication challenge are the delegate's to take: by default the progress goes
// unheard and the challenge gets no credential.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class HttpConnection;
struct HttpAuthenticationChallenge;
struct HttpCredential;
struct HttpResponse;

class HttpConnectionDelegate
{
public:
    virtual void HttpDidSendBodyData(HttpConnection& connection, int64_t totalWritten, int64_t totalExpected);
    virtual void HttpDidReceiveResponse(HttpConnection& connection, const HttpResponse& response) = 0;
    virtual void HttpDidReceiveData(HttpConnection& connection, const uint8_t* bytes, size_t length) = 0;
    virtual void HttpDidFinishLoading(HttpConnection& connection) = 0;
    virtual void HttpDidFail(HttpConnection& connection, const std::string& description) = 0;
    // A 401 with a "WWW-Authenticate" field. A credential sends the request again with it; none
    // cancels the challenge, which fails the connection.
    virtual std::optional<HttpCredential> HttpDidReceiveAuthenticationChallenge(
        HttpConnection& connection, const HttpAuthenticationChallenge& challenge);

protected:
    ~HttpConnectionDelegate() = default;
};
