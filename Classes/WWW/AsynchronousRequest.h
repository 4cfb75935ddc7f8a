#pragma once
// The asynchronous send that platform plug-ins call on the URL connection: one operation on the
// given queue performs the request synchronously, then calls the completion with the response and
// data (or, when the request failed, with neither and the error), on the queue's thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Http/HttpTypes.h"

class OperationQueue;

// Null response and data on failure; null error on success.
using AsynchronousRequestCompletion =
    std::function<void(const HttpResponse* response, const std::vector<uint8_t>* data, const std::string* error)>;

void customSendAsynchronousRequest(const HttpRequest& request, OperationQueue& queue,
                                   AsynchronousRequestCompletion completion);
