#include "Classes/WWW/WWWConnection.h"

#include <cstring>

#include "Classes/WWW/CorvaWWWConnectionDelegate.h"
#include "Platform/Http/HttpConnection.h"
#include "Platform/Http/HttpTypes.h"

namespace
{
bool IsContentLength(const std::string& name)
{
    return strcasecmp(name.c_str(), "Content-Length") == 0;
}

CorvaWWWConnectionDelegate* Start(void* udata, const WWWHeaderDictionary& headers, const char* url,
                                  const char* method, const void* body, size_t length)
{
    CorvaWWWConnectionDelegate* delegate = CorvaWWWConnectionDelegate::newDelegateWithCStringURL(url, udata);
    HttpRequest* request = CorvaWWWConnectionDelegate::newRequestForHTTPMethod(method, delegate->url, headers);
    if (body)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        request->body.assign(bytes, bytes + length);
        // The body's own length, whatever the script's headers said.
        std::vector<HttpHeaderField>& fields = request->headers;
        for (size_t i = 0; i < fields.size();)
            if (IsContentLength(fields[i].name))
                fields.erase(fields.begin() + (long)i);
            else
                ++i;
        fields.push_back({"Content-Length", std::to_string((int)length)});
    }
    delegate->StartConnection(*request);
    DeleteObjectWithLabel(request, kMemNetwork);
    return delegate;
}
} // namespace

WWWHeaderDictionary StringMapToDictionary(const std::map<std::string, std::string>& map)
{
    WWWHeaderDictionary dictionary;
    for (const auto& [key, value] : map)
        dictionary.emplace_hint(dictionary.end(), key, value);
    return dictionary;
}

CorvaWWWConnectionDelegate* ShellStartWWWGet(void* udata, const WWWHeaderDictionary& headers, const char* url)
{
    return Start(udata, headers, url, "GET", nullptr, 0);
}

CorvaWWWConnectionDelegate* ShellStartWWWPost(void* udata, const WWWHeaderDictionary& headers, const char* url,
                                              const void* body, size_t length)
{
    return Start(udata, headers, url, "POST", body, length);
}

void ShellDestroyWWWConnection(CorvaWWWConnectionDelegate* delegate)
{
    if (!delegate)
        return;
    delegate->cleanup();
    delegate->Release();
}

const uint8_t* ShellWWWConnectionBytes(CorvaWWWConnectionDelegate* delegate)
{
    return delegate->GetBytes();
}

size_t ShellWWWConnectionLength(CorvaWWWConnectionDelegate* delegate)
{
    return delegate->GetLength();
}

const char* ShellWWWConnectionURL(CorvaWWWConnectionDelegate* delegate)
{
    return delegate->url.c_str();
}

void ShellAbortWWWConnection(CorvaWWWConnectionDelegate* delegate)
{
    delegate->shouldAbort = true;
}

void ShellLimitWWWConnection(CorvaWWWConnectionDelegate* delegate, size_t maximumBytes)
{
    if (delegate->connection)
        delegate->connection->SetMaximumBodyBytes(maximumBytes);
}
