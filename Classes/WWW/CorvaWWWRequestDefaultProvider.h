#pragma once
// The request with the URL, the method and every header field of the dictionary; the client's own
// time-out, no cache and no cookies.

#include "Classes/WWW/CorvaWWWRequestProvider.h"

class CorvaWWWRequestDefaultProvider final : public CorvaWWWRequestProvider
{
public:
    HttpRequest* allocRequestForHTTPMethod(const std::string& method, const std::string& url,
                                           const std::map<std::string, std::string>& headers) override;
};
