// The analytics natives hand each call, in order and unchanged, to the installed service; null texts
// arrive as empty ones; without an installed service the calls land in the event log of the
// application's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/AnalyticsBridge.h"
#include "Platform/Analytics/EventLogAnalytics.h"
#include "Platform/Analytics/RecordingAnalytics.h"

extern "C" {
void _analyticsStartSession(const char* apiKey);
void _analyticsLogEvent(const char* eventName, int timed);
void _analyticsLogEventWithParameters(const char* eventName, const char* parametersJson, int timed);
void _analyticsEndTimedEvent(const char* eventName, const char* parametersJson);
void _analyticsSetAge(int age);
void _analyticsSetGender(const char* gender);
void _analyticsSetUserId(const char* userId);
void _analyticsSetSessionReportsOnCloseEnabled(int enabled);
void _analyticsSetSessionReportsOnPauseEnabled(int enabled);
int _mediaPlayerIsPlaying();
}

namespace
{
// Flattens a call into one line, as operation, text, parameters, flag and number, so that a whole
// sequence can be compared at once. A timed event named \"Timed\" reads LogEvent|Timed|{}|1|0.
std::string Describe(const RecordingAnalytics::Call& call)
{
    return call.operation + "|" + call.text + "|" + call.parametersJson + "|" + (call.flag ? "1" : "0") + "|" +
           std::to_string(call.number);
}

// Installs a recorder for one test's scope. It is uninstalled in the destructor's body, before the
// recorder itself is destroyed, so the bridge never keeps the address of a dead object.
struct InstalledRecorder
{
    InstalledRecorder() { SetBridgeAnalyticsService(&recorder); }
    ~InstalledRecorder() { SetBridgeAnalyticsService(nullptr); }
    RecordingAnalytics recorder;
};
} // namespace

TEST(AnalyticsEntryPoints, EachNativeReachesTheInstalledServiceInOrder)
{
    InstalledRecorder installed;
    _analyticsStartSession("KEY");
    _analyticsSetSessionReportsOnCloseEnabled(1);
    _analyticsSetSessionReportsOnPauseEnabled(0);
    // An event logged without parameters is recorded with an empty JSON object, the same as one
    // given \"{}\".
    _analyticsLogEvent("Plain", 0);
    _analyticsLogEvent("Timed", 1);
    _analyticsLogEventWithParameters("WithParameters", "{\"k\":\"v\"}", 1);
    _analyticsEndTimedEvent("Timed", "{}");
    // The age travels in the number field, the last one; the other calls leave it at 0.
    _analyticsSetAge(41);
    _analyticsSetGender("m");
    _analyticsSetUserId("G:1");
    std::vector<std::string> described;
    for (const auto& call : installed.recorder.calls)
        described.push_back(Describe(call));
    std::vector<std::string> expected = {
        "StartSession|KEY||0|0",
        "ReportsOnClose|||1|0",
        "ReportsOnPause|||0|0",
        "LogEvent|Plain|{}|0|0",
        "LogEvent|Timed|{}|1|0",
        "LogEvent|WithParameters|{\"k\":\"v\"}|1|0",
        "EndTimedEvent|Timed|{}|0|0",
        "Age|||0|41",
        "Gender|m||0|0",
        "UserId|G:1||0|0",
    };
    EXPECT_EQ(described, expected);
}

TEST(AnalyticsEntryPoints, NullTextsArriveEmptyAndNullParametersAsAnEmptyObject)
{
    InstalledRecorder installed;
    _analyticsStartSession(nullptr);
    // Null parameters become \"{}\" while a null name becomes empty, so the service can parse the
    // parameters without a special case.
    _analyticsLogEventWithParameters(nullptr, nullptr, 0);
    _analyticsEndTimedEvent(nullptr, nullptr);
    _analyticsSetGender(nullptr);
    _analyticsSetUserId(nullptr);
    std::vector<std::string> described;
    for (const auto& call : installed.recorder.calls)
        described.push_back(Describe(call));
    EXPECT_EQ(described, (std::vector<std::string>{"StartSession|||0|0", "LogEvent||{}|0|0", "EndTimedEvent||{}|0|0",
                                                   "Gender|||0|0", "UserId|||0|0"}));
}

TEST(AnalyticsEntryPoints, WithoutAnInstalledServiceTheEventsGoToTheLogInTheDataFolder)
{
    // The application's data folder is the documents folder, which the environment points here.
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    // Checked before the path below is built, since a path cannot be made from a null pointer.
    ASSERT_NE(scratch, nullptr);
    std::filesystem::path documents = std::filesystem::path(scratch) / "documents";
    // A log left by an earlier run would break the exact comparison of lines.
    std::filesystem::remove_all(documents);
    setenv("CORVA_DOCUMENTS_DIR", documents.c_str(), 1);
    _analyticsLogEventWithParameters("Local", "{\"a\":\"1\"}", 1);
    _analyticsEndTimedEvent("Local", "{}");
    // Read straight after the calls, with no closing step, so the events must already be in the
    // file. Fields are separated by tabs, and a timed event ends in \"timed\".
    std::ifstream in(documents / kAnalyticsEventLogFileName);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"event\tLocal\t{\"a\":\"1\"}\ttimed", "end\tLocal\t{}"}));
}

// Nothing is set up first: the native answers 0 without a player or a service being installed.
TEST(MediaPlayerEntryPoints, NothingIsEverPlaying)
{
    EXPECT_EQ(_mediaPlayerIsPlaying(), 0);
}
