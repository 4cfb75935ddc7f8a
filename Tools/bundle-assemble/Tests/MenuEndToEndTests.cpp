// The room's menus end to end, in one short headless child run on a fresh data folder: a scripted
// mouse taps the room's help button, the help menu (kind 3) is built in the sprite plane, and a tap
// on its close bar closes it again. The frames are read back: the help panel's and the close bar's
// paper colours where the layout table puts them, the help lines' letters in the menu font in their
// colours, and the room as it was once the menu is closed.
// Where each thing shows is worked out from the scene descriptions: the sprite camera looks along +z
// at its position over 2 x its orthographicSize units; the help button is tapped where the bundle's
// "Layout.json" puts it; the script speaks in points (pixels / 2).
// A second run walks the tour to the jukebox on a music folder of one tone (the intro slides tapped
// away, the welcome panel's enter, then the tour panel's previous-stop button pressed twice a stop:
// the second press of each leg lands it at once) and taps the jukebox, which the stop's camera looks
// straight at: the media picker opens on the system player and the script's picker line picks the
// song. A third taps the room's players button, where "Layout.json" puts it: the player list (kind 2)
// opens in the sprite plane and its close bar closes it; then the room's music button, whose menu
// action reports its event and opens the picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// The bundle's screen, in pixels.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kWidth = kScreen.width, kHeight = kScreen.height;
constexpr double kPointsPerPixel = 0.5;
constexpr int kFrames = 70;
constexpr int kHelpTapFrame = 10;
constexpr int kCloseTapFrame = 40;
// The menu layout table's landscape places in the sprite plane: the body and the close bar.
constexpr double kBodyX = 1000, kBodyY = 420;
constexpr double kCloseX = 1000, kCloseY = 215;
// A spot of the help panel's face away from its centred word: 130 units left of and 140 above the
// centre of the 300 x 330 panel.
constexpr double kPanelSpotDX = -130, kPanelSpotDY = 140;
// Half the help panel's face, 300 x 330.
constexpr double kPanelHalfWidth = 150, kPanelHalfHeight = 165;
// A spot of the close bar's face at its left end (the bar is 240 wide).
constexpr double kCloseSpotDX = -105;

json Description(const char* file)
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / file));
}

struct Pixel
{
    int x;
    int y;
};

// Where a point of the room's sprite plane shows: its camera looks along +z at its position over
// 2 x its orthographicSize units of the screen's pixel rows.
struct SpritePlane
{
    explicit SpritePlane(const json& room)
        : camera(Named(room["objects"], "SpriteCamera")),
          pixels(kHeight / (2.0 * camera["camera"]["orthographicSize"].get<double>()))
    {
    }
    Pixel operator()(double x, double y) const
    {
        return Pixel{int(std::lround(kWidth / 2.0 + (x - camera["position"][0].get<double>()) * pixels)),
                     int(std::lround(kHeight / 2.0 - (y - camera["position"][1].get<double>()) * pixels))};
    }
    const json& camera;
    double pixels;
};

std::string Tap(Pixel at, int frame)
{
    const int x = int(std::lround(at.x * kPointsPerPixel)), y = int(std::lround(at.y * kPointsPerPixel));
    const std::string where = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame) + " mouse-move" + where + std::to_string(frame + 1) + " mouse-down" + where +
           std::to_string(frame + 2) + " mouse-up" + where;
}

// A prefab root's place in the sprite plane (a root without one stands at the origin).
double RootAt(const json& root, int axis)
{
    return root.contains("position") ? root["position"][axis].get<double>() : 0.0;
}

std::array<int, 3> Paper(const json& scene, const std::string& texture)
{
    const json& paper = Named(scene["textures"], texture)["paper"];
    return {paper[0].get<int>(), paper[1].get<int>(), paper[2].get<int>()};
}

bool Shows(const Picture& frame, Pixel at, const std::array<int, 3>& rgb)
{
    const unsigned char* p = frame.At(at.x, at.y);
    return std::abs(p[0] - rgb[0]) <= 2 && std::abs(p[1] - rgb[1]) <= 2 && std::abs(p[2] - rgb[2]) <= 2;
}

std::string Describe(const Picture& frame, Pixel at)
{
    const unsigned char* p = frame.At(at.x, at.y);
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ") at " +
           std::to_string(at.x) + ", " + std::to_string(at.y);
}

// The pixels of a sprite-plane band of the frame whose colour is within 12 of the ink on every
// channel: glyph cores drawn with the menu font (white) tinted by the line's colour.
int InkPixels(const Picture& frame, Pixel topLeft, Pixel bottomRight, const std::array<int, 3>& ink)
{
    int count = 0;
    for (int y = topLeft.y; y <= bottomRight.y; ++y)
        for (int x = topLeft.x; x <= bottomRight.x; ++x)
        {
            const unsigned char* p = frame.At(x, y);
            if (std::abs(p[0] - ink[0]) <= 12 && std::abs(p[1] - ink[1]) <= 12 && std::abs(p[2] - ink[2]) <= 12)
                ++count;
        }
    return count;
}

std::array<int, 3> LineInk(const json& line)
{
    const json& c = line["colour"];
    return {int(std::lround(c[0].get<double>() * 255)), int(std::lround(c[1].get<double>() * 255)),
            int(std::lround(c[2].get<double>() * 255))};
}

TEST(MenuEndToEnd, TheHelpButtonOpensTheHelpMenuInTheSpritePlaneAndItsCloseBarClosesIt)
{
    const fs::path folder = Scratch("MenuEndToEnd");
    const json room = Description("Arcade.scene");
    const json ostrak = Description("Ostrak.scene");
    const json layout = json::parse(ReadText(fs::path(CORVA_ARCADE_BUNDLE) / "Layout.json"));
    const json& help = layout["buttons"]["HelpButton"];
    const Pixel helpAt{int(std::lround(help["centerX"].get<double>() / kPointsPerPixel)),
                       int(std::lround(help["centerY"].get<double>() / kPointsPerPixel))};
    const SpritePlane sprite(room);
    const Pixel panelSpot = sprite(kBodyX + kPanelSpotDX, kBodyY + kPanelSpotDY);
    const Pixel closeAt = sprite(kCloseX, kCloseY);
    const Pixel closeSpot = sprite(kCloseX + kCloseSpotDX, kCloseY);

    WriteFile(folder / "input.txt", Tap(helpAt, kHelpTapFrame) + Tap(closeAt, kCloseTapFrame));
    const fs::path data = folder / "data", out = folder / "frames";
    fs::create_directories(data);
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" +
                                      Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY +
                                      " --headless --frame-time 0.0166667 --frames " + std::to_string(kFrames) +
                                      " --input " + Quoted(folder / "input.txt") + " --png " + Quoted(out) +
                                      " --log " + Quoted(folder / "run.log"));
    ASSERT_EQ(run.status, 0) << run.out;

    const std::array<int, 3> panelPaper = Paper(ostrak, "HelpPanelFace");
    const std::array<int, 3> closePaper = Paper(ostrak, "CloseFace");
    const Picture before = ReadPng(FramePath(out, kHelpTapFrame - 2));
    EXPECT_FALSE(Shows(before, panelSpot, panelPaper)) << "no menu before the tap: " << Describe(before, panelSpot);
    EXPECT_FALSE(Shows(before, closeSpot, closePaper)) << Describe(before, closeSpot);

    const Picture open = ReadPng(FramePath(out, kCloseTapFrame - 2));
    EXPECT_TRUE(Shows(open, panelSpot, panelPaper)) << "the help panel: " << Describe(open, panelSpot);
    EXPECT_TRUE(Shows(open, closeSpot, closePaper)) << "its close bar: " << Describe(open, closeSpot);

    // The help lines in the menu font at the top of the panel: the first two in white above the
    // face's own word (the band of 15 to 60 units below the panel's top), the third in its colour.
    const json& lines = Named(ostrak["prefabs"], "HelpPanel")["children"][1]["scripts"][0]["fields"]["lines"];
    const double panelTop = kBodyY + kPanelHalfHeight;
    const Pixel whiteFrom = sprite(kBodyX - kPanelHalfWidth, panelTop - 15), whiteTo = sprite(kBodyX + kPanelHalfWidth, panelTop - 60);
    const Pixel bandFrom = sprite(kBodyX - kPanelHalfWidth, panelTop), bandTo = sprite(kBodyX + kPanelHalfWidth, panelTop - 100);
    const std::array<int, 3> first = LineInk(lines[0]), third = LineInk(lines[2]);
    EXPECT_EQ(InkPixels(before, bandFrom, bandTo, third), 0) << "no coloured line before the tap";
    EXPECT_GT(InkPixels(open, whiteFrom, whiteTo, first), 150) << "the first two lines' letters";
    EXPECT_GT(InkPixels(open, bandFrom, bandTo, third), 100) << "the third line in its colour";

    // Closed, the room shows again where the panel and the bar were.
    const Picture closed = ReadPng(FramePath(out, kFrames));
    for (Pixel at : {panelSpot, closeSpot})
    {
        const unsigned char* now = closed.At(at.x, at.y);
        const unsigned char* then = before.At(at.x, at.y);
        EXPECT_TRUE(now[0] == then[0] && now[1] == then[1] && now[2] == then[2])
            << "after the close " << Describe(closed, at) << " against " << Describe(before, at);
    }
    fs::remove_all(folder);
}

// The movie screen answers a touch within 20 units (MovieStreamer's reach) while the tour stands at
// the home view: the home view's camera, at its view point, stands that close to the screen's face
// and looks at its middle (the view target).
TEST(MenuEndToEnd, TheHomeViewStandsWithinTheMovieScreensReach)
{
    constexpr double kReach = 20.0;
    const json room = Description("Arcade.scene");
    const json& home = Named(room["objects"], "HomeView");
    const json& screen = Named(room["objects"], "MovieScreen");
    auto at = [&](const char* child, int axis) {
        return home["position"][axis].get<double>() + Named(home["children"], child)["position"][axis].get<double>();
    };
    double distance = 0, aim = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double d = screen["position"][axis].get<double>() - at("ViewPoint", axis);
        distance += d * d;
        aim += std::pow(screen["position"][axis].get<double>() - at("ViewTarget", axis), 2);
    }
    EXPECT_LT(std::sqrt(distance), kReach);
    EXPECT_GT(std::sqrt(distance), 5.0) << "far enough to see the screen whole";
    EXPECT_LT(std::sqrt(aim), 1e-9) << "the view looks at the screen's middle";
}

// The frame's colour at a pixel.
std::array<int, 3> ColourAt(const Picture& frame, Pixel at)
{
    const unsigned char* p = frame.At(at.x, at.y);
    return {p[0], p[1], p[2]};
}

// The tour walked back from its first stop, the Ostrak cabinet (stop 8), on a music folder of one
// tone: the intro slides tapped away, the welcome panel's enter, then the tour panel's previous-stop
// button pressed twice a stop (the second press of a leg lands it at once). At the home view (stop 5)
// Escape opens the main menu: the view's change zooms the camera under the fade overlay, black at
// alpha 0.75 x (1 - t / 0.25) over the menu's buttons (the t-th second of the blend; a button's face
// is its paper colour under it). Escape again goes back to the arcade, a state change at the home
// view: the sign's light sweep shows after its 2 s and runs for 1 s. Then the walk goes on to the
// jukebox (stop 17), which the stop's camera looks straight at: a tap on the screen's middle opens
// the media picker on the system player and the script's picker line picks the song.
TEST(MenuEndToEnd, TheTourWalksToTheHomeViewWhereTheMenuFadesAndTheSignSweepsThenToTheJukeboxWhosePickPlays)
{
    constexpr double kFrameTime = 0.0166667;
    constexpr int kWalkFrame = 205, kToHome = 3, kMenuFrame = kWalkFrame + 4 * kToHome + 4, kBackFrame = kMenuFrame + 20;
    constexpr int kSweepWait = 120, kSweepFrames = 60;
    constexpr int kOnFrame = kBackFrame + kSweepWait + kSweepFrames + 10, kOnToJukebox = 6;
    constexpr int kTapFrame = kOnFrame + 4 * kOnToJukebox + 4, kRunFrames = kTapFrame + 14;
    const fs::path folder = Scratch("JukeboxEndToEnd");
    const json room = Description("Arcade.scene");
    const SpritePlane sprite(room);
    auto button = [&](const char* prefab, const char* name, double dx = 0) {
        const json& root = Named(room["prefabs"], prefab);
        const json& at = Named(root["children"], name)["position"];
        return sprite(RootAt(root, 0) + at[0].get<double>() + dx, RootAt(root, 1) + at[1].get<double>());
    };
    auto points = [](Pixel p) {
        return " " + std::to_string(int(std::lround(p.x * kPointsPerPixel))) + " " + std::to_string(int(std::lround(p.y * kPointsPerPixel))) + "\n";
    };
    auto presses = [&](const std::string& at, int from, int count) {
        std::string lines = std::to_string(from - 1) + " mouse-move" + at;
        for (int press = 0; press < count; ++press)
            lines += std::to_string(from + 2 * press) + " mouse-down" + at + std::to_string(from + 2 * press + 1) + " mouse-up" + at;
        return lines;
    };
    auto key = [](const char* name, int frame) {
        return std::to_string(frame) + " key-down " + name + "\n" + std::to_string(frame + 1) + " key-up " + name + "\n";
    };
    std::string script;
    for (int f : {4, 9, 14})
        script += Tap(button("IntroSlideOne", "SlideButton"), f);
    script += Tap(button("WelcomePanel", "EnterButton"), 110);
    const std::string previous = points(button("TourPanel", "PreviousButton"));
    script += presses(previous, kWalkFrame, 2 * kToHome) + key("Escape", kMenuFrame) + key("Escape", kBackFrame) +
              presses(previous, kOnFrame, 2 * kOnToJukebox);
    // The stop's view looks at the jukebox's centre: the middle of the screen.
    script += Tap(Pixel{kWidth / 2, kHeight / 2}, kTapFrame) + std::to_string(kTapFrame + 3) + " picker pick 1\n";
    const fs::path music = folder / "Music";
    MusicTest::WriteTone(music.string(), {"tune.wav", 440.0, 0.25, 44100, 2, 0.5, "Tune", "Tone Maker", "", ""});
    WriteFile(folder / "input.txt", script);
    const fs::path data = folder / "data", out = folder / "frames";
    fs::create_directories(data);
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_MUSIC_DIR=" +
                                      Quoted(music) + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " +
                                      CORVA_APP_BINARY + " --headless --frame-time 0.0166667 --frames " +
                                      std::to_string(kRunFrames) + " --input " + Quoted(folder / "input.txt") +
                                      " --png " + Quoted(out) + " --log " + Quoted(folder / "run.log"));
    const std::string log = ReadText(folder / "run.log");
    ASSERT_EQ(run.status, 0) << run.out << log;

    // The overlay over a main-menu button's face, left of its word (the face as drawn once the
    // fade is over, just before the menu closes): black at the blend's alpha, a = 1 - colour / face.
    // It is darkest (0.75) in the first frame, lighter in every frame after, within 0.06 of
    // 0.75 x (1 - k dt / 0.25) in the k-th, and clear from the 15th on (0.25 s); none before.
    const Pixel spot = button("MainMenuPanel", "MenuButton0", -90);
    std::vector<double> alpha(kBackFrame + 1, 0.0);
    const std::array<int, 3> face = ColourAt(ReadPng(FramePath(out, kBackFrame - 2)), spot);
    for (int f = kMenuFrame - 2; f <= kBackFrame - 2; ++f)
    {
        const std::array<int, 3> c = ColourAt(ReadPng(FramePath(out, f)), spot);
        alpha[f] = 1.0 - double(c[0] + c[1] + c[2]) / double(face[0] + face[1] + face[2]);
    }
    int start = kMenuFrame - 2;
    while (start < kMenuFrame + 4 && alpha[start] < 0.5)
        ++start;
    ASSERT_LT(start, kMenuFrame + 4) << "the menu opened under the dark overlay";
    for (int k = 0; start + k <= kBackFrame - 2; ++k)
    {
        const double expected = 0.75 * std::clamp(1.0 - k * kFrameTime / 0.25, 0.0, 1.0);
        EXPECT_NEAR(alpha[start + k], expected, 0.06) << "frame " << start + k << " of the fade from " << start;
        if (k > 0 && expected > 0)
        {
            EXPECT_LT(alpha[start + k], alpha[start + k - 1]) << "lighter each frame, frame " << start + k;
        }
    }
    EXPECT_LE(alpha[start], 0.76);

    // The sign's light: both changes of state at the home view start a sweep, the first (into the
    // menu) showing 2 s after it; nothing moves on the sign before that (the zoom back in over
    // first), then the light runs across it.
    const Picture waiting = ReadPng(FramePath(out, kMenuFrame + kSweepWait - 4));
    const Picture settled = ReadPng(FramePath(out, kBackFrame + 45));
    int before = 0, during = 0;
    for (int y = 0; y < kHeight / 3; ++y)
        for (int x = 0; x < kWidth; ++x)
            before += std::memcmp(settled.At(x, y), waiting.At(x, y), 3) != 0;
    for (int f = kMenuFrame + kSweepWait + 8; f < kBackFrame + kSweepWait + kSweepFrames; f += 10)
    {
        const Picture sweeping = ReadPng(FramePath(out, f));
        int changed = 0;
        for (int y = 0; y < kHeight / 3; ++y)
            for (int x = 0; x < kWidth; ++x)
                changed += std::memcmp(sweeping.At(x, y), waiting.At(x, y), 3) != 0;
        during = std::max(during, changed);
    }
    EXPECT_EQ(before, 0) << "the sign waits out the sweep's delay";
    EXPECT_GT(during, 200) << "the light runs across the sign";

    const size_t offered = log.find("Media picker open (1 songs in " + music.string() + "): 1 \"Tone Maker - Tune\"");
    const size_t picked = log.find("Media picker: 1 songs picked, playing \"Tone Maker - Tune\"");
    ASSERT_NE(offered, std::string::npos) << "the tap opened the picker: " << log;
    ASSERT_NE(picked, std::string::npos) << log;
    EXPECT_LT(offered, picked);
    EXPECT_EQ(log.find("Media picker open", offered + 1), std::string::npos) << "one picker a tap: " << log;
    EXPECT_EQ(log.find("Scripted input"), std::string::npos) << "the picker line found the picker open: " << log;
    // The presses on the tour's button were the button's alone: no cabinet behind it was touched.
    EXPECT_EQ(log.find("Cabinet focus"), std::string::npos) << log;
    fs::remove_all(folder);
}

// A tap where the bundle's "Layout.json" puts the button's centre (in points).
std::string TapButton(const json& layout, const char* button, int frame)
{
    const json& at = layout["buttons"][button];
    const double x = at["centerX"].get<double>() / kPointsPerPixel, y = at["centerY"].get<double>() / kPointsPerPixel;
    return Tap(Pixel{int(std::lround(x)), int(std::lround(y))}, frame);
}

TEST(MenuEndToEnd, ThePlayersButtonOpensThePlayerListAndTheMusicButtonNamesTheMenusMusicAction)
{
    constexpr int kPlayersTap = 10, kCloseTap = 30, kMusicTap = 45, kRunFrames = 60;
    const fs::path folder = Scratch("RoomButtonsEndToEnd");
    const json room = Description("Arcade.scene");
    const json ostrak = Description("Ostrak.scene");
    EXPECT_EQ(Named(room["objects"], "PlayersButton")["fields"]["methodName"], "ShowPanelPage2");
    EXPECT_EQ(Named(room["objects"], "MusicButton")["fields"]["methodName"], "MenuPickMusic");
    const json layout = json::parse(ReadText(fs::path(CORVA_ARCADE_BUNDLE) / "Layout.json"));
    const SpritePlane sprite(room);
    // The players body's face is the help panel's size, at the same place of the layout table.
    const Pixel panelSpot = sprite(kBodyX + kPanelSpotDX, kBodyY + kPanelSpotDY);
    const Pixel closeSpot = sprite(kCloseX + kCloseSpotDX, kCloseY);
    const fs::path music = folder / "Music";
    MusicTest::WriteTone(music.string(), {"tune.wav", 440.0, 0.25, 44100, 2, 0.5, "Tune", "Tone Maker", "", ""});
    WriteFile(folder / "input.txt", TapButton(layout, "PlayersButton", kPlayersTap) + Tap(sprite(kCloseX, kCloseY), kCloseTap) +
                                            TapButton(layout, "MusicButton", kMusicTap) + std::to_string(kMusicTap + 3) +
                                            " picker pick 1\n");
    const fs::path data = folder / "data", out = folder / "frames";
    fs::create_directories(data);
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_MUSIC_DIR=" +
                                      Quoted(music) + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " +
                                      CORVA_APP_BINARY + " --headless --frame-time 0.0166667 --frames " +
                                      std::to_string(kRunFrames) + " --input " + Quoted(folder / "input.txt") +
                                      " --png " + Quoted(out) + " --log " + Quoted(folder / "run.log"));
    const std::string log = ReadText(folder / "run.log");
    ASSERT_EQ(run.status, 0) << run.out << log;

    const std::array<int, 3> panelPaper = Paper(ostrak, "PlayersPanelFace");
    const std::array<int, 3> closePaper = Paper(ostrak, "CloseFace");
    const Picture before = ReadPng(FramePath(out, kPlayersTap - 2));
    EXPECT_FALSE(Shows(before, panelSpot, panelPaper)) << "no list before the tap: " << Describe(before, panelSpot);
    const Picture open = ReadPng(FramePath(out, kCloseTap - 2));
    EXPECT_TRUE(Shows(open, panelSpot, panelPaper)) << "the player list's body: " << Describe(open, panelSpot);
    EXPECT_TRUE(Shows(open, closeSpot, closePaper)) << "its close bar: " << Describe(open, closeSpot);
    const Picture closed = ReadPng(FramePath(out, kMusicTap - 2));
    EXPECT_FALSE(Shows(closed, panelSpot, panelPaper)) << "closed: " << Describe(closed, panelSpot);

    // The menu's music action reports its event (7) first, then opens the picker on the system
    // player; the plain pick of the jukebox reports none.
    const std::string events = ReadText(data / "Corva" / "Documents" / "AnalyticsEvents.log");
    EXPECT_EQ(LinesWith(events, "\tFrontEndEvent22\t").size(), 1u) << "the player list opened once: " << events;
    EXPECT_EQ(LinesWith(events, "\tFrontEndEvent07\t").size(), 1u) << events;
    const size_t offered = log.find("Media picker open (1 songs in " + music.string() + ")");
    ASSERT_NE(offered, std::string::npos) << "the tap opened the picker: " << log;
    EXPECT_NE(log.find("Media picker: 1 songs picked, playing \"Tone Maker - Tune\"", offered), std::string::npos) << log;
    EXPECT_EQ(log.find("Media picker open", offered + 1), std::string::npos) << "one picker a tap: " << log;
    fs::remove_all(folder);
}
} // namespace
