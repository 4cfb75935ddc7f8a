/*
 * Turns a method, a URL and a header map into a newly allocated request, with a folder list looked
 * up afresh on each call.
 */
#include "Classes/WWW/CorvaWWWRequestDefaultProvider.h"

#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Http/HttpTypes.h"
#include "Runtime/Core/Memory/LabelledNew.h"

HttpRequest* CorvaWWWRequestDefaultProvider::allocRequestForHTTPMethod(const std::string& method,
                                                                       const std::string& url,
                                                                       const std::map<std::string, std::string>& headers)
{
    HttpRequest* request = NewObjectWithLabel<HttpRequest>(kMemNetwork);
    request->method = method;
    request->url = url;
    // The map holds each name once and in sorted order, so the fields are added by name, whatever
    // order the caller inserted them in.
    for (const auto& [name, value] : headers)
        request->headers.push_back({name, value});
    // The application's own folders are all a "file" URL may read.
    request->fileFolders = {GetApplicationContentsPath(), GetLibraryFolder(), GetPathForResource(),
                            GetDocumentsFolder(), GetRomsFolder()};
    return request;
}
