#pragma once
// What a request sends and what its response carries, in the HTTP client layer's own terms.

#include <cstdint>
#include <string>
#include <vector>

struct HttpHeaderField
{
    std::string name;
    std::string value;
};

struct HttpRequest
{
    std::string method = "GET";
    std::string url;
    // Sent in this order. A name or value holding CR or LF fails the request.
    std::vector<HttpHeaderField> headers;
    // Sent by methods other than GET.
    std::vector<uint8_t> body;
    // Empty: the server's certificate is checked against the system's CA bundle. Else the server is
    // accepted only when its public key matches this one (a PEM or DER key file, or
    // "sha256//<base64>" hashes separated by ';'), whoever issued its certificate.
    std::string pinnedPublicKey;
    // The folders a "file" URL may read from, as given (links and ".." are resolved on both sides
    // before the check). Empty: every file URL is refused.
    std::vector<std::string> fileFolders;
    // The most body bytes the request takes: a response that announces more fails at its header, one
    // that sends more fails when the byte past the limit arrives (none of it reaches the delegate),
    // a file larger than this is not read.
    size_t maximumBodyBytes = SIZE_MAX;
};

struct HttpResponse
{
    int status = 0;
    // In the order the server sent them.
    std::vector<HttpHeaderField> headers;
    // -1 when the response gives none, or gives one that is not a number.
    int64_t expectedContentLength = -1;
};

struct HttpAuthenticationChallenge
{
    // From the "WWW-Authenticate" field: "Basic", "Digest", ...
    std::string authenticationMethod;
    // How many challenges this connection answered before this one.
    int previousFailureCount = 0;
};

struct HttpCredential
{
    std::string user;
    std::string password;
};
