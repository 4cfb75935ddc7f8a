#pragma once
// Makes the request a web request's connection sends.

#include <map>
#include <string>

struct HttpRequest;

class CorvaWWWRequestProvider
{
public:
    // The caller owns the request.
    virtual HttpRequest* allocRequestForHTTPMethod(const std::string& method, const std::string& url,
                                                   const std::map<std::string, std::string>& headers) = 0;

protected:
    ~CorvaWWWRequestProvider() = default;
};
