#pragma once
// The analytics service of this platform: nothing leaves the device; every call appends one line to
// an event-log file, so that what the application reported can be read afterwards. A line is
// tab-separated: the kind ("session", "event", "end", "age", "gender", "user", "reports-on-close",
// "reports-on-pause"), then for events the name, the parameters' JSON text and "timed" or "untimed",
// for an ended event its name and parameters, for the others the value. Tabs, line breaks and
// backslashes inside a text are written as \t, \n, \r and \\, so a line is always one call.

#include <string>

#include "Platform/Analytics/AnalyticsService.h"

class EventLogAnalytics final : public AnalyticsService
{
public:
    // The file is created on the first call (its folder must exist) and appended to after that.
    explicit EventLogAnalytics(std::string logPath);

    void StartSession(const std::string& apiKey) override;
    void LogEvent(const std::string& eventName, const std::string& parametersJson, bool timed) override;
    void EndTimedEvent(const std::string& eventName, const std::string& parametersJson) override;
    void SetAge(int age) override;
    void SetGender(const std::string& gender) override;
    void SetUserId(const std::string& userId) override;
    void SetSessionReportsOnCloseEnabled(bool enabled) override;
    void SetSessionReportsOnPauseEnabled(bool enabled) override;

    const std::string& GetLogPath() const { return m_LogPath; }
    // Empty while every line was written; else why the last one was not (naming the file).
    const std::string& GetLastError() const { return m_LastError; }

private:
    void Append(std::initializer_list<std::string> fields);

    std::string m_LogPath;
    std::string m_LastError;
};

// The file name of the event log in the application's data folder.
constexpr const char* kAnalyticsEventLogFileName = "AnalyticsEvents.log";
