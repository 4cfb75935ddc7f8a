#pragma once
// A main run loop whose pump hook drives the HTTP client, as the shell installs it, and a
// connection delegate registered by name that records what reaches it.

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/WWW/CorvaWWWConnectionDelegate.h"
#include "Classes/WWW/WWWConnectionSettings.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/HttpConnection.h"

struct WWWEventRecord
{
    std::string event;
    std::thread::id thread;
    bool insidePump;
    float progress;
    size_t capacity;
    const void* request;
    int64_t sent = 0;
    int64_t total = 0;
};

// The events of every recording delegate, in order.
inline std::vector<WWWEventRecord>& RecordedWWWEvents()
{
    static std::vector<WWWEventRecord> events;
    return events;
}

inline bool& InsideWWWPump()
{
    static bool inside = false;
    return inside;
}

class RecordingWWWDelegate : public CorvaWWWConnectionDelegate
{
public:
    static CorvaWWWConnectionDelegate* Make() { return Alloc<RecordingWWWDelegate>(); }
    static void Register() { RegisterWWWDelegateClass("RecordingWWWDelegate", &Make); }
    // The engine's WWW with this delegate for its connections (the settings otherwise their
    // defaults), and no events recorded yet.
    static void Install()
    {
        InstallIPhoneWWW();
        Register();
        GetWWWConnectionSettings() = WWWConnectionSettings();
        GetWWWConnectionSettings().delegateClassName = "RecordingWWWDelegate";
        RecordedWWWEvents().clear();
    }

protected:
    RecordingWWWDelegate() = default;
    template <class T, class... Arguments>
    friend T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments);

    void Record(const char* event, int64_t sent = 0, int64_t total = 0)
    {
        const iPhoneWWW* request = static_cast<const iPhoneWWW*>(udata);
        RecordedWWWEvents().push_back({event, std::this_thread::get_id(), InsideWWWPump(), request->GetProgress(),
                                       GetInitialDataCapacity(), udata, sent, total});
    }
    void HttpDidSendBodyData(HttpConnection& c, int64_t written, int64_t expected) override
    {
        CorvaWWWConnectionDelegate::HttpDidSendBodyData(c, written, expected);
        Record("upload", written, expected);
    }
    void HttpDidReceiveResponse(HttpConnection& c, const HttpResponse& response) override
    {
        CorvaWWWConnectionDelegate::HttpDidReceiveResponse(c, response);
        Record("response");
    }
    void HttpDidReceiveData(HttpConnection& c, const uint8_t* bytes, size_t length) override
    {
        const bool first = !hasData;
        CorvaWWWConnectionDelegate::HttpDidReceiveData(c, bytes, length);
        Record(first ? "first data" : "data");
    }
    void HttpDidFinishLoading(HttpConnection& c) override
    {
        CorvaWWWConnectionDelegate::HttpDidFinishLoading(c);
        Record("finish");
    }
    void HttpDidFail(HttpConnection& c, const std::string& description) override
    {
        CorvaWWWConnectionDelegate::HttpDidFail(c, description);
        Record("fail");
    }
};

class MainLoopWithHttp
{
public:
    MainLoopWithHttp()
    {
        HttpClient::SetMain(&m_Client);
        m_Loop.AddPumpHook([this] {
            InsideWWWPump() = true;
            m_Client.Pump();
            InsideWWWPump() = false;
        });
    }
    ~MainLoopWithHttp() { HttpClient::SetMain(nullptr); }

    HttpClient& GetClient() { return m_Client; }
    RunLoop& GetLoop() { return m_Loop; }

    // Turns the loop until the condition holds; false after the time bound.
    bool TurnUntil(const std::function<bool()>& condition, double seconds = 20.0)
    {
        const auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > stop)
                return false;
            m_Loop.RunTurn(++m_Turn);
            usleep(500);
        }
        return true;
    }

private:
    HttpClient m_Client;
    RunLoop m_Loop;
    double m_Turn = 0;
};
