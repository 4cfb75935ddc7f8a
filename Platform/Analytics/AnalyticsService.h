#pragma once
// The analytics service as the application's analytics binding uses it: one session under the
// application's key, named events (plain, with parameters as one JSON object text, timed ones that
// stay open until ended), user properties and when sessions are reported. Texts are UTF-8.

#include <string>

class AnalyticsService
{
public:
    virtual ~AnalyticsService() = default;

    virtual void StartSession(const std::string& apiKey) = 0;
    // parametersJson: the JSON text of an object ("{}" when there are none).
    virtual void LogEvent(const std::string& eventName, const std::string& parametersJson, bool timed) = 0;
    virtual void EndTimedEvent(const std::string& eventName, const std::string& parametersJson) = 0;
    virtual void SetAge(int age) = 0;
    virtual void SetGender(const std::string& gender) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetSessionReportsOnCloseEnabled(bool enabled) = 0;
    virtual void SetSessionReportsOnPauseEnabled(bool enabled) = 0;
};
