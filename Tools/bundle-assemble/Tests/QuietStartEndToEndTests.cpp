// A first run of the arcade on a fresh data folder, as a new user starts it: the terminal shows the
// line naming the bundle, the scene and the log file, and nothing else; the log file keeps the
// engine's full format. Whatever a run warns of reaches the terminal as one line of its own, the
// engine's file-and-line trailer left to the log: a run on a copy of the bundle whose settings
// name a feed address that cannot be fetched shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 30;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The run's terminal (standard output and error, as a user sees them) and its data folder.
CommandRun FirstRun(const fs::path& bundle, const fs::path& data)
{
    return RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" + Quoted(bundle) +
                      " timeout 300 " + CORVA_APP_BINARY + " --headless --frame-time 0.0166667 --frames " +
                      std::to_string(kFrames));
}

std::string StartLine(const fs::path& bundle, const fs::path& data)
{
    return "corva-arcade: bundle '" + bundle.string() + "', scene 'Assets/Scenes/Arcade.scene', log '" +
           (data / "Corva" / "Library" / "Player.log").string() + "'";
}

TEST(QuietStart, AFirstRunOnAFreshDataFolderPrintsOnlyWhereItRuns)
{
    const fs::path folder = Scratch("QuietStartEndToEnd");
    const CommandRun run = FirstRun(CORVA_ARCADE_BUNDLE, folder / "data");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Lines(run.out), std::vector<std::string>{StartLine(CORVA_ARCADE_BUNDLE, folder / "data")}) << run.out;
}

// The bundle's own files under a folder of links, with a Configuration.json whose settings name a
// feed on a host that does not resolve: the fetch's failure is a warning of the run.
TEST(QuietStart, EachWarningIsOneLineOnTheTerminalAndWholeInTheLog)
{
    const fs::path folder = Scratch("QuietStartEndToEndWarnings");
    const fs::path bundle = folder / "bundle";
    fs::create_directories(bundle);
    for (const auto& entry : fs::directory_iterator(CORVA_ARCADE_BUNDLE))
        if (entry.path().filename() != "Configuration.json")
            fs::create_directory_symlink(entry.path(), bundle / entry.path().filename());
    nlohmann::json configuration = nlohmann::json::parse(ReadText(fs::path(CORVA_ARCADE_BUNDLE) / "Configuration.json"));
    configuration["settings"]["firstFeedAddress"] = "https://feeds.corva-arcade.invalid/scene.xml";
    configuration["settings"]["secondFeedAddress"] = "";
    WriteFile(bundle / "Configuration.json", configuration.dump());
    const fs::path data = folder / "data";
    const CommandRun run = FirstRun(bundle, data);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], StartLine(bundle, data));
    const std::string log = ReadText(data / "Corva" / "Library" / "Player.log");
    int fetchFailures = 0;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        EXPECT_TRUE(!line.empty() && line != " " && line.find("(Filename: ") == std::string::npos)
            << "the terminal's line " << i + 1 << " is \"" << line << "\"";
        // In the log the same text is followed by the engine's trailer.
        bool whole = false;
        for (const char* trailer : {"\n \n(Filename: ", " \n(Filename: ", " (Filename: "})
            whole = whole || log.find(line + trailer) != std::string::npos;
        EXPECT_TRUE(whole) << "\"" << line << "\" in the log's own format";
        fetchFailures += line.rfind("Feed: the fetch failed: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(fetchFailures, 1) << run.out;
}
} // namespace
