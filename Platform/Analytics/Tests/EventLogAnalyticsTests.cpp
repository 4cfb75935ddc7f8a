// The event log: one line per call, in order, appended across runs; texts that would break a line
// are escaped; a log that cannot be written is reported with its path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Analytics/EventLogAnalytics.h"

namespace
{
// Gives each test an empty folder under the scratch path. Since the log appends, lines left by an
// earlier run would otherwise break the exact comparisons; names must differ between tests, as the
// folder is deleted first.
std::string ScratchFolder(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    std::filesystem::path folder = std::filesystem::path(scratch ? scratch : "/tmp") / "analytics" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Reads the file back without its line breaks. A file that cannot be opened gives an empty list,
// so a missing log fails the comparison rather than the reading.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}
} // namespace

TEST(EventLogAnalytics, EachCallAppendsOneTabSeparatedLineInOrder)
{
    std::string path = ScratchFolder("calls") + "/" + kAnalyticsEventLogFileName;
    EventLogAnalytics log(path);
    log.StartSession("KEY-1");
    log.SetSessionReportsOnCloseEnabled(true);
    log.SetSessionReportsOnPauseEnabled(false);
    log.LogEvent("OstrakStarted", "{}", false);
    log.LogEvent("OstrakPlayed", "{\"a\":\"b\"}", true);
    log.EndTimedEvent("OstrakPlayed", "{}");
    log.SetAge(-3);
    log.SetGender("f");
    // An empty value must still leave its tab, so the expected line ends in one.
    log.SetUserId("");
    EXPECT_EQ(log.GetLastError(), "");
    std::vector<std::string> expected = {
        "session\tKEY-1",
        "reports-on-close\t1",
        "reports-on-pause\t0",
        "event\tOstrakStarted\t{}\tuntimed",
        "event\tOstrakPlayed\t{\"a\":\"b\"}\ttimed",
        "end\tOstrakPlayed\t{}",
        "age\t-3",
        "gender\tf",
        "user\t",
    };
    EXPECT_EQ(Lines(path), expected);
}

TEST(EventLogAnalytics, ALaterLogAppendsToTheFileOfAnEarlierOne)
{
    std::string path = ScratchFolder("append") + "/" + kAnalyticsEventLogFileName;
    // Each temporary object is gone after its call, so the second knows only the path; finding
    // both lines shows that opening does not truncate the file.
    EventLogAnalytics(path).LogEvent("first", "{}", false);
    EventLogAnalytics(path).LogEvent("second", "{}", true);
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"event\tfirst\t{}\tuntimed", "event\tsecond\t{}\ttimed"}));
}

TEST(EventLogAnalytics, TabsLineBreaksAndBackslashesInATextStayOnTheCallsLine)
{
    std::string path = ScratchFolder("escapes") + "/" + kAnalyticsEventLogFileName;
    EventLogAnalytics log(path);
    // The name holds a real tab, line feed, carriage return and backslash. The parameters hold a
    // JSON escape whose single backslash is doubled in the log, so a reader must undo the field
    // escaping before parsing the JSON.
    log.LogEvent("a\tb\nc\rd\\e", "{\"k\":\"\\u00e9\"}", false);
    std::vector<std::string> lines = Lines(path);
    // Checked fatally, because lines[0] below would be out of range if nothing had been written.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "event\ta\\tb\\nc\\rd\\\\e\t{\"k\":\"\\\\u00e9\"}\tuntimed");
}

TEST(EventLogAnalytics, ALogThatCannotBeOpenedIsReportedWithItsPathAndLaterLinesStillTry)
{
    std::string folder = ScratchFolder("missing");
    // The log does not create folders, so opening fails as long as this one is absent.
    std::string path = folder + "/no such folder/" + kAnalyticsEventLogFileName;
    EventLogAnalytics log(path);
    log.LogEvent("lost", "{}", false);
    EXPECT_NE(log.GetLastError().find(path), std::string::npos) << log.GetLastError();
    std::filesystem::create_directories(folder + "/no such folder");
    // The same object is used again: the path is opened anew for each line, so the log recovers
    // once the folder exists, and the error is cleared.
    log.LogEvent("kept", "{}", false);
    EXPECT_EQ(log.GetLastError(), "");
    // Only the second event is there: a line that failed is dropped, not kept for a later call.
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"event\tkept\t{}\tuntimed"}));
}
