/*
 * Runs transfers on one libcurl multi handle and passes their results to the connections, which
 * tell their delegates. Start sorts a new connection into one of three places: the failed list,
 * the file list or the multi handle. Pump then serves them in that order and finally hands
 * finished transfers to Completed. The client holds plain pointers to connections that its callers
 * own, so Pump asks IsKnown before it uses a pointer it has queued or gathered.
 */
#include "Platform/Http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "Platform/Http/HttpConnection.h"
#include "Platform/Http/HttpConnectionDelegate.h"

namespace
{
std::atomic<HttpClient*> g_MainClient{nullptr};
std::once_flag g_CurlInitialised;
} // namespace

HttpClient::HttpClient()
{
    // libcurl's global setup must come before its other calls and is done once per process,
    // however many clients are made.
    std::call_once(g_CurlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Multi = curl_multi_init();
}

HttpClient::~HttpClient()
{
    // Connections still alive lose their client: nothing more reaches their delegates, and they
    // no longer reach back.
    for (HttpConnection* connection : std::vector<HttpConnection*>(m_Connections))
    {
        // Cancel returns early for a connection that was cancelled before, so Detach follows
        // explicitly. Clearing m_Client then keeps the connection's destructor from calling into a
        // client that is gone.
        connection->Cancel();
        Detach(*connection);
        connection->m_Client = nullptr;
    }
    m_Connections.clear();
    curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
}

// Nothing is told to the delegate from here, because the caller does not hold the connection yet.
// The pointers stored in the lists stay valid until the connection's destructor removes them
// through Forget.
std::unique_ptr<HttpConnection> HttpClient::Start(HttpRequest request, HttpConnectionDelegate& delegate)
{
    std::unique_ptr<HttpConnection> connection(new HttpConnection(*this, std::move(request), delegate));
    m_Connections.push_back(connection.get());
    std::string error;
    if (!connection->Configure(error))
    {
        connection->m_StartError = error;
        m_FailedAtStart.push_back(connection.get());
    }
    else if (connection->m_FromFile)
        m_FileReads.push_back(connection.get());
    else
        Attach(*connection);
    return connection;
}

void HttpClient::Attach(HttpConnection& connection)
{
    curl_multi_add_handle(static_cast<CURLM*>(m_Multi), static_cast<CURL*>(connection.m_Easy));
    connection.m_Attached = true;
}

// Does nothing for a connection that is not attached, so callers need not ask first.
void HttpClient::Detach(HttpConnection& connection)
{
    if (!connection.m_Attached)
        return;
    curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), static_cast<CURL*>(connection.m_Easy));
    connection.m_Attached = false;
}

void HttpClient::Forget(HttpConnection& connection)
{
    Detach(connection);
    m_Connections.erase(std::remove(m_Connections.begin(), m_Connections.end(), &connection), m_Connections.end());
    m_FailedAtStart.erase(std::remove(m_FailedAtStart.begin(), m_FailedAtStart.end(), &connection),
                          m_FailedAtStart.end());
    m_FileReads.erase(std::remove(m_FileReads.begin(), m_FileReads.end(), &connection), m_FileReads.end());
}

// Compares addresses and never follows the pointer, so it can be asked about a connection that has
// been destroyed.
bool HttpClient::IsKnown(const HttpConnection* connection) const
{
    return std::find(m_Connections.begin(), m_Connections.end(), connection) != m_Connections.end();
}

// Ended connections stay in the list until their owner destroys them, so the list's size would
// count too many.
size_t HttpClient::GetActiveCount() const
{
    size_t count = 0;
    for (const HttpConnection* connection : m_Connections)
        if (!connection->m_Ended && !connection->m_Cancelled)
            ++count;
    return count;
}

void HttpClient::Pump()
{
    CURLM* multi = static_cast<CURLM*>(m_Multi);

    std::vector<HttpConnection*> failed;
    // Swapping empties the queue before anyone is told: a request started by a delegate that fails
    // at once lands in the new list for the next Pump, and the vector being looped over does not
    // change.
    failed.swap(m_FailedAtStart);
    for (HttpConnection* connection : failed)
        if (IsKnown(connection) && !connection->m_Cancelled)
            connection->Fail(connection->m_StartError);

    std::vector<HttpConnection*> files;
    files.swap(m_FileReads);
    for (HttpConnection* connection : files)
        if (IsKnown(connection) && !connection->m_Cancelled)
            connection->ServeFile();

    int running = 0;
    // While this is true Cancel only sets its flag, because libcurl does not allow a handle to be
    // removed from inside its callbacks.
    m_InTransfer = true;
    curl_multi_perform(multi, &running);
    m_InTransfer = false;

    // Cancelled inside a callback: they leave the multi handle now that it is not transferring.
    for (HttpConnection* connection : m_Connections)
        if (connection->m_Cancelled)
            Detach(*connection);

    // Gather first: a delegate may destroy its connection, or start another, while it is told.
    std::vector<std::pair<HttpConnection*, CURLcode>> completed;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        HttpConnection* connection = nullptr;
        // Reads back the connection pointer that Configure stored as CURLOPT_PRIVATE.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&connection));
        if (connection)
            completed.emplace_back(connection, message->data.result);
    }
    for (auto& [connection, result] : completed)
    {
        if (!IsKnown(connection))
            continue;
        // Comes before Completed, which may attach the same handle again to send credentials.
        // libcurl runs a finished handle again only after it was removed and added.
        Detach(*connection);
        connection->Completed(result);
    }
}

void HttpClient::Wait(int milliseconds)
{
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(m_Multi), nullptr, 0, milliseconds, &ready);
}

namespace
{
// Collects one transfer into the caller's variables. It does not override the challenge method, so
// the default gives no credential and the request fails. Body bytes are appended to data, which is
// not cleared first.
class SynchronousDelegate final : public HttpConnectionDelegate
{
public:
    HttpResponse& response;
    std::vector<uint8_t>& data;
    std::string& error;
    bool ended = false;
    bool succeeded = false;
    SynchronousDelegate(HttpResponse& r, std::vector<uint8_t>& d, std::string& e) : response(r), data(d), error(e) {}
    void HttpDidReceiveResponse(HttpConnection&, const HttpResponse& received) override { response = received; }
    void HttpDidReceiveData(HttpConnection&, const uint8_t* bytes, size_t length) override
    {
        data.insert(data.end(), bytes, bytes + length);
    }
    void HttpDidFinishLoading(HttpConnection&) override
    {
        ended = true;
        succeeded = true;
    }
    void HttpDidFail(HttpConnection&, const std::string& description) override
    {
        ended = true;
        error = description;
    }
};
} // namespace

bool HttpClient::SendSynchronousRequest(const HttpRequest& request, HttpResponse& response, std::vector<uint8_t>& data,
                                        std::string& error)
{
    HttpClient client;
    SynchronousDelegate delegate(response, data, error);
    // Declared last so that it is destroyed first, while the client and the delegate it refers to
    // still exist.
    std::unique_ptr<HttpConnection> connection = client.Start(request, delegate);
    while (!delegate.ended)
    {
        // File reads and refused requests end in the first Pump, and the test below then skips the
        // wait.
        client.Pump();
        if (!delegate.ended)
            client.Wait(100);
    }
    return delegate.succeeded;
}

void HttpClient::SetMain(HttpClient* client)
{
    // Pairs with the acquire load in GetMain: a thread that gets the pointer also sees the client
    // fully built.
    g_MainClient.store(client, std::memory_order_release);
}

HttpClient* HttpClient::GetMain()
{
    return g_MainClient.load(std::memory_order_acquire);
}
