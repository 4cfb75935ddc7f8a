#include "Classes/WWW/AsynchronousRequest.h"

#include "Classes/WWW/OperationQueue.h"
#include "Platform/Http/HttpClient.h"

void customSendAsynchronousRequest(const HttpRequest& request, OperationQueue& queue,
                                   AsynchronousRequestCompletion completion)
{
    queue.AddOperation([request, completion = std::move(completion)] {
        HttpResponse response;
        std::vector<uint8_t> data;
        std::string error;
        if (HttpClient::SendSynchronousRequest(request, response, data, error))
            completion(&response, &data, nullptr);
        else
            completion(nullptr, nullptr, &error);
    });
}
