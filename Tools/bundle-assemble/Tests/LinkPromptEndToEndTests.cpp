// Opening web pages after asking, in the application: a scene whose driver script (Assets/Arcade/
// FrontEnd/Tests/EndToEnd) asks for two pages, and the run's scripted input answers the alerts
// ("alert N"). The URL opener's program is a recorder found first on the PATH. Declining logs only
// event 63 and opens nothing; accepting logs 62, then raises the flag, then opens; addresses that
// are not http or https never reach the opener. With the configuration's reachability at 0 the
// one-button notice shows and nothing is logged or opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// At 0.0333333 seconds a frame, 50 frames make about 1.67 seconds of application time. The numbers
// that open the scripted input lines, 12 and 28, both lie below it; keep it above them when adding
// later answers.
constexpr int kFrames = 50;

// The object's "script" value repeats the class name registered under "scripts", so the two must
// be renamed together.
const char kScene[] = R"({
  "scripts": [{"class": "LinkPromptDriver", "assembly": "LinkPromptDriver.dll"}],
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -5], "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0.2, 0.2, 0.2, 1]}},
    {"name": "Driver", "script": "LinkPromptDriver"}
  ]
})";

// The number is spliced in unquoted between two raw strings, the second of which closes the
// object: 0 gives {"internetReachability": 0, "device": {...}}.
void WriteConfiguration(const fs::path& file, int reachability)
{
    WriteFile(file, R"({"internetReachability": )" + std::to_string(reachability) +
                        R"(, "device": {"systemVersion": "8.1", "screenWidth": 320, "screenHeight": 240, "screenScale": 1, "nativeScale": 1}})");
}

// The suite assembles one bundle and runs the application twice, online and offline; the tests
// only read the captured results and the files left in the scratch folder. Each run's files carry
// its name, as in online.input, online.log and online.opened, so the second run leaves the first
// one's evidence intact.
class LinkPromptRun : public ::testing::Test
{
protected:
    // Runs must follow one another, because each rewrites the shared bundle's configuration and
    // the shared xdg-open script.
    static CommandRun Run(const std::string& name, int reachability, const std::string& input)
    {
        // Overwriting the configuration inside the assembled bundle lets one assembly serve both
        // reachability values.
        WriteConfiguration(s_Folder / "Bundle" / "Configuration.json", reachability);
        WriteFile(s_Folder / (name + ".input"), input);
        // The recorder appends, so a file left from earlier would add stale lines or hide that
        // nothing was opened.
        fs::remove(s_Folder / (name + ".opened"));
        // The record's path is written into the script itself, which is why it is regenerated for
        // each name. Each call adds its first argument as one line.
        WriteFile(s_Folder / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + Quoted(s_Folder / (name + ".opened")) + "\n");
        fs::permissions(s_Folder / "bin" / "xdg-open", fs::perms::owner_all);
        // The scratch bin folder comes first so that its xdg-open wins, while the inherited PATH
        // stays behind it for the other commands.
        return RunCommand("env PATH=" + Quoted(s_Folder / "bin") + ":\"$PATH\" CORVA_BUNDLE_DIR=" + Quoted(s_Folder / "Bundle") +
                          " CORVA_DOCUMENTS_DIR=" + Quoted(s_Folder / "Documents") + " CORVA_LIBRARY_DIR=" +
                          Quoted(s_Folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(s_Folder / "Caches") + " " + CORVA_APP_BINARY +
                          " --headless --frames " + std::to_string(kFrames) + " --frame-time 0.0333333 --input " +
                          Quoted(s_Folder / (name + ".input")) + " --log " + Quoted(s_Folder / (name + ".log")));
    }

    static void SetUpTestSuite()
    {
        s_Folder = Scratch("LinkPromptEndToEnd");
        const CommandRun help = RunCommand(std::string(CORVA_APP_BINARY) + " --help");
        // Support for alert answers is detected from the help text, before any assembling is done.
        s_AlertsAnswered = help.out.find("alert N") != std::string::npos;
        if (!s_AlertsAnswered)
            return;
        const fs::path source = s_Folder / "Source";
        WriteConfiguration(source / "Configuration.json", 2);
        WriteFile(source / "Scenes/Main.scene", kScene);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") + " " +
                                 Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ARCADE_DLL) + " " +
                                 Quoted(CORVA_LINK_DRIVER_DLL));
        // The failed status stays in s_Assembled, where SetUp reports it for each test.
        if (s_Assembled.status != 0)
            return;
        // Button 1 is the first (declining), button 2 the second (opening).
        s_Online = Run("online", 2, "12 alert 1\n28 alert 2\n");
        // The offline notice has a single button, so both answers press button 1.
        s_Offline = Run("offline", 0, "12 alert 1\n28 alert 1\n");
    }

    void SetUp() override
    {
        // The skip has to come before the status check, since without alert support nothing was
        // assembled and s_Assembled holds no result.
        if (!s_AlertsAnswered)
            GTEST_SKIP() << "this build's --input has no alert lines: the application cannot answer alerts yet";
        ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    }

    // Static because googletest builds a new fixture object for each test, while these results are
    // produced once for the suite.
    static fs::path s_Folder;
    static bool s_AlertsAnswered;
    static CommandRun s_Assembled, s_Online, s_Offline;
};

fs::path LinkPromptRun::s_Folder;
bool LinkPromptRun::s_AlertsAnswered = false;
CommandRun LinkPromptRun::s_Assembled, LinkPromptRun::s_Online, LinkPromptRun::s_Offline;

TEST_F(LinkPromptRun, DecliningLogsSixtyThreeAcceptingLogsRaisesAndOpens)
{
    ASSERT_EQ(s_Online.status, 0) << s_Online.out << ReadText(s_Folder / "online.log");
    const std::string log = ReadText(s_Folder / "online.log");
    const size_t declined = log.find("Link driver: recorded FrontEndEvent63 link=PosterA flag False");
    // The line carries the flag's value at logging time, so "flag False" here together with "the
    // flag is True" below proves the order.
    const size_t accepted = log.find("Link driver: recorded FrontEndEvent62 link=PromotionView flag False");
    EXPECT_NE(declined, std::string::npos) << log;
    EXPECT_NE(accepted, std::string::npos) << "62 is logged before the flag is raised\n" << log;
    EXPECT_EQ(log.find("FrontEndEvent62 link=PosterA"), std::string::npos) << "declining logs only 63";
    EXPECT_EQ(log.find("FrontEndEvent63 link=PromotionView"), std::string::npos);
    EXPECT_NE(log.find("Link driver: the flag is True"), std::string::npos) << "accepting raised the flag";
    // The whole file is compared, so a second opening, even of the same page, would add a line and
    // fail.
    EXPECT_EQ(ReadText(s_Folder / "online.opened"), "https://www.example.org/second?x=1\n")
        << "only the accepted page reached the opener, as its one argument";
    EXPECT_NE(log.find("refused -x"), std::string::npos) << log;
    EXPECT_NE(log.find("refused file:///etc/passwd"), std::string::npos) << log;
}

TEST_F(LinkPromptRun, WithoutAConnectionTheNoticeShowsAndNothingIsLogged)
{
    ASSERT_EQ(s_Offline.status, 0) << s_Offline.out << ReadText(s_Folder / "offline.log");
    const std::string log = ReadText(s_Folder / "offline.log");
    // The prefix stops before the event number, so it rules out 62 and 63 alike.
    EXPECT_EQ(log.find("Link driver: recorded"), std::string::npos) << log;
    EXPECT_NE(log.find("Link driver: the flag is False"), std::string::npos) << log;
    // Run deletes this file before launching and the recorder creates it on its first call, so its
    // absence means the opener was never called.
    EXPECT_FALSE(fs::exists(s_Folder / "offline.opened")) << "nothing opened";
    EXPECT_NE(log.find("No connection"), std::string::npos) << "the one-button notice was shown\n" << log;
}
} // namespace
