/*
 * Stores the service calls in memory so that a test can compare them with what it expects. Each
 * override appends one record to the same public list, whose order is therefore the order of the
 * calls. Values an operation does not have stay empty, false or zero.
 */
#pragma once
// An analytics service for tests: every call kept in order as one record.

#include <string>
#include <vector>

#include "Platform/Analytics/AnalyticsService.h"

class RecordingAnalytics final : public AnalyticsService
{
public:
    // The overrides fill this by position, so reordering or inserting fields means changing all of
    // them.
    struct Call
    {
        // The operation's name without its Set prefix: "StartSession", "LogEvent", "EndTimedEvent",
        // "Age", "Gender", "UserId", "ReportsOnClose", "ReportsOnPause".
        std::string operation;
        // The API key, event name, gender or user id, depending on the operation.
        std::string text;
        std::string parametersJson;
        // Whether an event is timed, or whether a kind of session report is enabled.
        bool flag = false;
        int number = 0;
    };

    void StartSession(const std::string& apiKey) override { calls.push_back({"StartSession", apiKey, "", false, 0}); }
    void LogEvent(const std::string& eventName, const std::string& parametersJson, bool timed) override
    {
        calls.push_back({"LogEvent", eventName, parametersJson, timed, 0});
    }
    void EndTimedEvent(const std::string& eventName, const std::string& parametersJson) override
    {
        calls.push_back({"EndTimedEvent", eventName, parametersJson, false, 0});
    }
    void SetAge(int age) override { calls.push_back({"Age", "", "", false, age}); }
    void SetGender(const std::string& gender) override { calls.push_back({"Gender", gender, "", false, 0}); }
    void SetUserId(const std::string& userId) override { calls.push_back({"UserId", userId, "", false, 0}); }
    void SetSessionReportsOnCloseEnabled(bool enabled) override { calls.push_back({"ReportsOnClose", "", "", enabled, 0}); }
    void SetSessionReportsOnPauseEnabled(bool enabled) override { calls.push_back({"ReportsOnPause", "", "", enabled, 0}); }

    // Nothing here empties the list; a test that reuses the object clears it itself.
    std::vector<Call> calls;
};
