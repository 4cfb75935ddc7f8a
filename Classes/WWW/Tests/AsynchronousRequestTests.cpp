// The asynchronous send: one completion, on the queue's thread, for answers and failures alike.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "Classes/WWW/AsynchronousRequest.h"
#include "Classes/WWW/OperationQueue.h"
#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Classes/WWW/WWWConnection.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// What one completion saw, copied out of its pointer arguments so that the test can look at it
// after the call. The had... flags keep a null argument apart from an empty body or an empty error
// text.
struct Outcome
{
    std::mutex mutex;
    int calls = 0;
    bool onQueueThread = false;
    bool hadResponse = false;
    bool hadData = false;
    int status = 0;
    std::string body;
    std::string error;
    bool hadError = false;
};

// Sends one request and returns only after the queue's thread has been joined, so the caller can
// read the outcome without taking its mutex.
void SendAndWait(const std::string& url, Outcome& outcome)
{
    {
        // The inner scope ends the queue before the function returns. The completion holds
        // references to both queue and outcome, and the join in the queue's destructor keeps them
        // valid while it runs.
        OperationQueue queue("AsyncRequestTest");
        HttpRequest request;
        request.url = url;
        customSendAsynchronousRequest(request, queue,
                                      [&outcome, &queue](const HttpResponse* response, const std::vector<uint8_t>* data,
                                                         const std::string* error) {
                                          std::lock_guard<std::mutex> hold(outcome.mutex);
                                          // Counted rather than set to true, so that a second
                                          // completion would show up as 2.
                                          ++outcome.calls;
                                          outcome.onQueueThread = queue.IsCurrentQueueThread();
                                          outcome.hadResponse = response != nullptr;
                                          outcome.hadData = data != nullptr;
                                          outcome.hadError = error != nullptr;
                                          if (response)
                                              outcome.status = response->status;
                                          if (data)
                                              outcome.body.assign(data->begin(), data->end());
                                          if (error)
                                              outcome.error = *error;
                                      });
        // The queue's end runs the operation already added, then joins its thread.
    }
}
} // namespace

// Three endings go through the same helper: a 200 with a body, a 404 with a body, and a connection
// that cannot be made, which must give an error and neither response nor data.
TEST(AsynchronousRequestTest, CompletionRunsOnceOnTheQueuesThreadForAnswersAndFailures)
{
    GetMemoryManager();
    auto server = std::make_unique<LocalHttpServer>();
    ASSERT_TRUE(server->IsRunning());

    Outcome hello;
    SendAndWait(server->URL("/hello"), hello);
    EXPECT_EQ(hello.calls, 1);
    EXPECT_TRUE(hello.onQueueThread);
    EXPECT_TRUE(hello.hadResponse);
    EXPECT_TRUE(hello.hadData);
    EXPECT_FALSE(hello.hadError);
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hello");

    Outcome missing;
    SendAndWait(server->URL("/missing"), missing);
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.status, 404) << "a rejected status is still an answer";
    EXPECT_EQ(missing.body, "nothing here");

    // Nothing listens on the port once the server has ended.
    const int closedPort = server->GetPort();
    // The port is saved first because the server object is gone after this. Its destructor waits
    // for the child process to exit, so the next request finds the port closed.
    server.reset();
    Outcome closed;
    SendAndWait("http://127.0.0.1:" + std::to_string(closedPort) + "/hello", closed);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_TRUE(closed.onQueueThread);
    EXPECT_FALSE(closed.hadResponse);
    EXPECT_FALSE(closed.hadData);
    ASSERT_TRUE(closed.hadError);
    EXPECT_FALSE(closed.error.empty());
}

TEST(AsynchronousRequestTest, HeaderMapBecomesADictionaryInKeyOrder)
{
    EXPECT_TRUE(StringMapToDictionary({}).empty());
    // Inserted out of order on purpose, and with an empty value for "c", which must survive as an
    // entry rather than be dropped.
    const std::map<std::string, std::string> map = {{"b", "2"}, {"a", "1"}, {"c", ""}};
    const WWWHeaderDictionary dictionary = StringMapToDictionary(map);
    // First, second and last entry: with three keys these are a, b and c.
    EXPECT_EQ(std::vector<std::string>({"a", "b", "c"}),
              std::vector<std::string>({dictionary.begin()->first, std::next(dictionary.begin())->first,
                                        std::prev(dictionary.end())->first}));
    EXPECT_EQ(dictionary.at("c"), "");
}
