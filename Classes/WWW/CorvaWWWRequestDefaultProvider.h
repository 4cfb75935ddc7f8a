#pragma once
// The request with the URL, the method and every header field of the dictionary; the client's own
// time-out, no cache and no cookies. "file" URLs may read the bundle, Library, Caches, Documents
// and the ROM folder beside Documents.

#include "Classes/WWW/CorvaWWWRequestProvider.h"

class CorvaWWWRequestDefaultProvider final : public CorvaWWWRequestProvider
{
public:
    HttpRequest* allocRequestForHTTPMethod(const std::string& method, const std::string& url,
                                           const std::map<std::string, std::string>& headers) override;
};
