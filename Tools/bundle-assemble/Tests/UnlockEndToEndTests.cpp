// The room's unlock showcase end to end, in one short headless child run: the data folder holds the
// signed-in player's ticket total of 100, written in the preferences file as the application keeps
// it (a text value under the player's key), so the first award of the Ostrak demo crosses the
// showcase's lowest price. A scripted mouse taps the three intro slides away and the welcome
// panel's enter button, whose tour move takes the camera to the Ostrak cabinet's stop in 1.5 s; then
// it taps the cabinet where the bundle's "Layout.json" puts it (the tour's first stop is the camera's
// pose in the scene) and the tour panel's play button (the sprite plane's buttons where the sprite
// camera, looking along +z one pixel a unit, sees them; the script speaks in points, pixels / 2).
// The demo's first game scores 80 x 37 at Ostrak's 0.04 tickets a point,
// rounded up to 25. The award lifts the total over 150 and not over 1500: the watcher, kept from the
// room with its list, announces the first showcase cabinet (the cheapest entry of the room's list)
// and the award shows no ticket banner. The banner's cabinet model loads from the resources.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kSlideTaps[] = {4, 9, 14};
constexpr int kEnterFrame = 110;
constexpr int kFocusFrame = 215;
constexpr int kPlayFrame = 225;
// Enough for the background load of the game scene and the demo's first game under a busy machine.
constexpr int kFrames = kPlayFrame + 255;
// The bundle's screen, in pixels.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kWidth = kScreen.width, kHeight = kScreen.height;
constexpr double kPointsPerPixel = 0.5;
constexpr long kStoredTotal = 100;
constexpr const char* kPlayer = "arcade-player";

// A click at a point given in points.
std::string Click(double x, double y, int frame)
{
    const std::string where = " " + std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)) + "\n";
    return std::to_string(frame) + " mouse-move" + where + std::to_string(frame + 1) + " mouse-down" + where +
           std::to_string(frame + 2) + " mouse-up" + where;
}

// A click on a button of one of the room's sprite-plane prefabs: the prefab's place and the button's
// through the sprite camera.
std::string ClickPrefabButton(const json& room, const char* prefab, const char* button, int frame)
{
    const json& root = Named(room["prefabs"], prefab);
    const json& at = Named(root["children"], button)["position"];
    const json& camera = Named(room["objects"], "SpriteCamera");
    const double pixels = kHeight / (2.0 * camera["camera"]["orthographicSize"].get<double>());
    const double x = (root.contains("position") ? root["position"][0].get<double>() : 0.0) + at[0].get<double>();
    const double y = (root.contains("position") ? root["position"][1].get<double>() : 0.0) + at[1].get<double>();
    return Click((kWidth / 2.0 + (x - camera["position"][0].get<double>()) * pixels) * kPointsPerPixel,
                 (kHeight / 2.0 - (y - camera["position"][1].get<double>()) * pixels) * kPointsPerPixel, frame);
}

// The preferences file as the application makes it, with one text entry.
void StoreTicketTotal(const fs::path& file, const std::string& key, long total)
{
    fs::create_directories(file.parent_path());
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << (message ? message : "");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "INSERT INTO prefs (key, type, value) VALUES (?1, 't', ?2)", -1, &insert, nullptr),
              SQLITE_OK);
    const std::string value = std::to_string(total);
    sqlite3_bind_blob(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(database);
}

TEST(UnlockEndToEnd, AnAwardThatCrossesTheLowestPriceShowsThatCabinetsUnlockBannerAndNoTicketBanner)
{
    const fs::path folder = Scratch("UnlockEndToEnd");
    const json room = json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / "Arcade.scene"));
    // The room's list: its entries in price order, the first one the showcase's first cabinet.
    const json& watcher = Named(room["objects"], "UnlockWatcher");
    ASSERT_EQ(watcher["fields"]["unlockList"], "UnlockWatcher") << "the list is on the watcher's own object";
    json entries = watcher["scripts"][0]["fields"]["entries"];
    ASSERT_EQ(entries.size(), 4u);
    std::sort(entries.begin(), entries.end(),
              [](const json& a, const json& b) { return a["price"].get<long>() < b["price"].get<long>(); });
    long prices[4];
    for (int i = 0; i < 4; ++i)
        prices[i] = entries[i]["price"].get<long>();
    EXPECT_EQ(prices[0], 150);
    EXPECT_EQ(prices[1], 1500);
    EXPECT_EQ(prices[2], 4200);
    EXPECT_EQ(prices[3], 8250);
    const std::string first = entries[0]["title"].get<std::string>();
    for (const json& entry : entries)
    {
        const std::string path = "Cabinets/" + entry["resourceName"].get<std::string>();
        bool listed = false;
        for (const json& resource : room["resources"])
            listed = listed || resource.value("path", "") == path;
        EXPECT_TRUE(listed) << path << " is a resource of the room";
    }

    const long award = RoundUpTo25(long(0.04f * double(80 * 37)));
    const long total = kStoredTotal + award;
    ASSERT_LT(kStoredTotal, prices[0]);
    ASSERT_GE(total, prices[0]);
    ASSERT_LT(total, prices[1]) << "one price crossed";

    const fs::path data = folder / "data";
    StoreTicketTotal(data / "Corva" / "Library" / "PlayerPrefs.sqlite", std::string(kPlayer) + "_TicketsText", kStoredTotal);
    const json layout = json::parse(ReadText(fs::path(CORVA_ARCADE_BUNDLE) / "Layout.json"));
    std::string script;
    for (int frame : kSlideTaps)
        script += ClickPrefabButton(room, "IntroSlideOne", "SlideButton", frame);
    const json& cabinet = layout["buttons"]["OstrakCabinet"];
    script += ClickPrefabButton(room, "WelcomePanel", "EnterButton", kEnterFrame) +
              Click(cabinet["centerX"].get<double>(), cabinet["centerY"].get<double>(), kFocusFrame) +
              ClickPrefabButton(room, "TourPanel", "PlayButton", kPlayFrame);
    WriteFile(folder / "input.txt", script);
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" +
                                      Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY +
                                      " --headless --frame-time 0.0166667 --frames " + std::to_string(kFrames) +
                                      " --input " + Quoted(folder / "input.txt") + " --log " + Quoted(folder / "run.log"));
    const std::string log = ReadText(folder / "run.log");
    ASSERT_EQ(run.status, 0) << run.out << log;

    const size_t signedIn = log.find("Tickets: signed in as " + std::string(kPlayer) + " with " + std::to_string(kStoredTotal) + " tickets");
    const size_t launched = log.find("Cabinet launch: Ostrak from OstrakCabinet");
    const size_t scored = log.find("Tickets: score " + std::to_string(80 * 37) + " in Ostrak");
    ASSERT_NE(signedIn, std::string::npos) << log;
    ASSERT_NE(launched, std::string::npos) << log;
    ASSERT_NE(scored, std::string::npos) << "the demo's first game ended within the run: " << log;
    EXPECT_LT(signedIn, launched);
    EXPECT_LT(launched, scored);
    const std::string unlocked = "Unlocks: " + first + " unlocked at " + std::to_string(prices[0]) + " tickets (" +
                                 std::to_string(kStoredTotal) + " to " + std::to_string(total) + ")";
    const size_t announced = log.find(unlocked);
    ASSERT_NE(announced, std::string::npos) << "missing: " << unlocked << "\n" << log;
    EXPECT_GT(announced, scored);
    EXPECT_EQ(LinesWith(log, "Unlocks: ").size(), 1u) << "one cabinet, once: " << log;
    // The award's own report names its tickets only when it unlocks nothing (its ticket banner).
    const std::string next = log.substr(scored + 1);
    const size_t nextScore = next.find("Tickets: score ");
    const std::string awardPart = next.substr(0, nextScore);
    EXPECT_EQ(awardPart.find("tickets awarded, no cabinet unlocked"), std::string::npos) << awardPart;
    EXPECT_EQ(log.find("Showcase: "), std::string::npos) << "the banner's model loaded: " << log;
    EXPECT_EQ(log.find("Unlocks: no banner prefab"), std::string::npos) << log;
    EXPECT_EQ(log.find("NullReferenceException"), std::string::npos) << log;
    fs::remove_all(folder);
}
} // namespace
