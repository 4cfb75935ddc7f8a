// The analytics binding's natives: each hands its call to the analytics service. Texts come as
// UTF-8 (a null text as an empty one); parameters come as the JSON text of an object.
#include <memory>
#include <string>

#include "Assets/Editor/NativeBridges/AnalyticsBridge.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Platform/Analytics/EventLogAnalytics.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Null selects the local event log. A service set here is not owned and must stay alive until
// another one or null takes its place.
AnalyticsService* g_Installed = nullptr;

// Logs the first failure to write the log and the first success after one, not every line.
class LoggedEventLog final : public AnalyticsService
{
public:
    explicit LoggedEventLog(const std::string& path) : m_Log(path) {}

    // The comma runs the write first and Check after it, so Check sees the error this very call
    // left. The other overrides follow the same pattern, and a new one has to as well, or its
    // failure goes unnoticed until the next call.
    void StartSession(const std::string& apiKey) override { m_Log.StartSession(apiKey), Check(); }
    void LogEvent(const std::string& name, const std::string& json, bool timed) override { m_Log.LogEvent(name, json, timed), Check(); }
    void EndTimedEvent(const std::string& name, const std::string& json) override { m_Log.EndTimedEvent(name, json), Check(); }
    void SetAge(int age) override { m_Log.SetAge(age), Check(); }
    void SetGender(const std::string& gender) override { m_Log.SetGender(gender), Check(); }
    void SetUserId(const std::string& userId) override { m_Log.SetUserId(userId), Check(); }
    void SetSessionReportsOnCloseEnabled(bool enabled) override { m_Log.SetSessionReportsOnCloseEnabled(enabled), Check(); }
    void SetSessionReportsOnPauseEnabled(bool enabled) override { m_Log.SetSessionReportsOnPauseEnabled(enabled), Check(); }

private:
    // Warns only on the step from working to failing. With calls that succeed, fail, fail, succeed
    // and fail, the warning comes at the second and at the fifth.
    void Check()
    {
        bool failing = !m_Log.GetLastError().empty();
        if (failing && !m_Failing)
            WarningString(m_Log.GetLastError() + "; analytics events are not kept until it can be");
        // Updated on each call; a success clears it, so that a later failure is reported again.
        m_Failing = failing;
    }

    EventLogAnalytics m_Log;
    bool m_Failing = false;
};

AnalyticsService& LocalService()
{
    // The data folder is decided once, at the first event.
    static LoggedEventLog service(AppendPathName(GetPersistentDataPath(), kAnalyticsEventLogFileName));
    // The same object serves later calls, so the failing state is remembered between them.
    return service;
}

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}
} // namespace

void SetBridgeAnalyticsService(AnalyticsService* service)
{
    // Takes effect with the next native call. A session started on the previous service is not
    // started again on the new one.
    g_Installed = service;
}

AnalyticsService& GetBridgeAnalyticsService()
{
    return g_Installed ? *g_Installed : LocalService();
}

NATIVE_BRIDGE_ENTRY void _analyticsStartSession(const char* apiKey)
{
    GetBridgeAnalyticsService().StartSession(Text(apiKey));
}

NATIVE_BRIDGE_ENTRY void _analyticsLogEvent(const char* eventName, int timed)
{
    // An event without parameters is written with the empty JSON object, so the service gets an
    // object's text here too.
    GetBridgeAnalyticsService().LogEvent(Text(eventName), "{}", timed != 0);
}

NATIVE_BRIDGE_ENTRY void _analyticsLogEventWithParameters(const char* eventName, const char* parametersJson, int timed)
{
    // Null becomes "{}" and not the empty text that Text() would give, because an empty text is
    // not a JSON object. Any other text is passed on as it came, without being parsed here.
    GetBridgeAnalyticsService().LogEvent(Text(eventName), parametersJson ? parametersJson : "{}", timed != 0);
}

NATIVE_BRIDGE_ENTRY void _analyticsEndTimedEvent(const char* eventName, const char* parametersJson)
{
    // The same rule for null parameters as when the event is logged.
    GetBridgeAnalyticsService().EndTimedEvent(Text(eventName), parametersJson ? parametersJson : "{}");
}

NATIVE_BRIDGE_ENTRY void _analyticsSetAge(int age)
{
    GetBridgeAnalyticsService().SetAge(age);
}

NATIVE_BRIDGE_ENTRY void _analyticsSetGender(const char* gender)
{
    GetBridgeAnalyticsService().SetGender(Text(gender));
}

NATIVE_BRIDGE_ENTRY void _analyticsSetUserId(const char* userId)
{
    GetBridgeAnalyticsService().SetUserId(Text(userId));
}

NATIVE_BRIDGE_ENTRY void _analyticsSetSessionReportsOnCloseEnabled(int enabled)
{
    // Flags arrive as int, and any value other than 0 turns the setting on.
    GetBridgeAnalyticsService().SetSessionReportsOnCloseEnabled(enabled != 0);
}

NATIVE_BRIDGE_ENTRY void _analyticsSetSessionReportsOnPauseEnabled(int enabled)
{
    GetBridgeAnalyticsService().SetSessionReportsOnPauseEnabled(enabled != 0);
}
