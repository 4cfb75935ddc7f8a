// The arcade bundle's front end end to end, in child processes on one fresh data folder: the
// application starts in the room (scene 0) with its bootstrap and intro; a scripted mouse taps the
// three intro slides away, the curtain fades to black and back, the welcome panel's enter button
// takes the tour into the arcade at the Ostrak cabinet's stop; the right arrow key walks to the next
// stop and the left one back, a tap focuses the Ostrak cabinet and a tap on the tour panel's play
// button launches it; the Ostrak scene runs the session test program from the resources, whose demo
// reports its two scores; Escape opens the pause menu and a tap on its leave button loads the room
// again, where the ticket label shows the new total. A second run shows that total once the game
// service has signed the player in. The cabinet is tapped where the bundle's "Layout.json" puts it
// (the tour's first stop is the camera's pose in the scene); the rest is worked out from the scene
// descriptions: the sprite plane's camera looks along +z at its position with 2 x orthographicSize
// units over the screen's pixel rows, the game's camera over 1024 units, the script speaks in points
// (pixels / 2); the label's digits are the built-in font's glyphs, each digit in an ink of its
// own. The first run again in a window under Xvfb, on a fresh folder of its own, writes the same
// frames.
#include <cstring>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 800;
constexpr int kSecondRunFrames = 8;
// The first run's script: the three intro slides tapped, the welcome panel's enter, the walk right
// and back (the tour's first move into the arcade takes 1.5 s; a leg 0.5 s), the cabinet's focus
// and play; then the game paused and the pause menu's leave button tapped.
constexpr int kSlideTaps[] = {4, 9, 14};
constexpr int kEnterFrame = 110;
constexpr int kRightFrame = 215;
constexpr int kLeftFrame = 255;
constexpr int kFocusFrame = 290;
constexpr int kPlayFrame = 300;
constexpr int kPauseFrame = 700;
constexpr int kLeaveFrame = 720;
// The bundle's screen, in pixels.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kWidth = kScreen.width, kHeight = kScreen.height;
constexpr double kPointsPerPixel = 0.5;
// The game camera's orthographic view is 1024 units high.
constexpr double kGameViewUnits = 1024.0;
// The label's font: the built-in font's digits at 32 pixels, none wider than this or higher than
// its line.
constexpr int kGlyphAdvance = 22;
constexpr int kGlyphRows = 40;

json Description(const char* file)
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / file));
}

struct Point
{
    int x;
    int y;
};

struct Pixel
{
    int x;
    int y;
};

// A prefab root's place in the sprite plane (a root without one stands at the origin).
double RootAt(const json& root, int axis)
{
    return root.contains("position") ? root["position"][axis].get<double>() : 0.0;
}

// A point of the sprite plane in the frame's pixels, through the room's sprite camera.
Pixel SpritePixel(double x, double y)
{
    const json room = Description("Arcade.scene");
    const json& camera = Named(room["objects"], "SpriteCamera");
    const double pixels = kHeight / (2.0 * camera["camera"]["orthographicSize"].get<double>());
    return Pixel{int(std::lround(kWidth / 2.0 + (x - camera["position"][0].get<double>()) * pixels)),
                 int(std::lround(kHeight / 2.0 - (y - camera["position"][1].get<double>()) * pixels))};
}

// The engine's smooth step from a to b at t (clamped to 0..1): the cubic 3t^2 - 2t^3 between them.
double SmoothStep(double a, double b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    t = -2.0 * t * t * t + 3.0 * t * t;
    return b * t + a * (1.0 - t);
}

std::string Click(Point at, int frame)
{
    const std::string where = " " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    return std::to_string(frame) + " mouse-move" + where + std::to_string(frame + 1) + " mouse-down" + where +
           std::to_string(frame + 2) + " mouse-up" + where;
}

class FrontEndRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!s_Folder.empty())
            return;
        s_Folder = Scratch("FrontEndEndToEnd");
        const json room = Description("Arcade.scene");
        const json ostrak = Description("Ostrak.scene");
        // The cabinet where the bundle's "Layout.json" puts it, the prefabs' buttons in the sprite plane.
        const json layout = json::parse(ReadText(fs::path(CORVA_ARCADE_BUNDLE) / "Layout.json"));
        const json& cabinetRect = layout["buttons"]["OstrakCabinet"];
        const Point cabinet{int(std::lround(cabinetRect["centerX"].get<double>())), int(std::lround(cabinetRect["centerY"].get<double>()))};
        auto prefabButton = [&](const char* prefab, const char* button) {
            const json& root = Named(room["prefabs"], prefab);
            const json& at = Named(root["children"], button)["position"];
            const Pixel p = SpritePixel(RootAt(root, 0) + at[0].get<double>(),
                                        RootAt(root, 1) + at[1].get<double>());
            return Point{int(std::lround(p.x * kPointsPerPixel)), int(std::lround(p.y * kPointsPerPixel))};
        };
        const Point slide = prefabButton("IntroSlideOne", "SlideButton");
        const Point enter = prefabButton("WelcomePanel", "EnterButton");
        const Point play = prefabButton("TourPanel", "PlayButton");
        // The pause menu sits at the origin, the game's camera at its cabinet scene's position.
        const json& screen = Named(ostrak["objects"], "OstrakScreen");
        double cameraZ = 0;
        for (const json& script : screen["scripts"])
            if (script.value("script", "") == "CabinetScene")
                cameraZ = script["fields"]["cameraPosition"][2].get<double>();
        const json& leave = Named(Named(ostrak["prefabs"], "PauseMenu")["children"], "LeaveButton");
        const double gamePixelsPerUnit = kHeight / kGameViewUnits;
        const Point leaveAt{int(std::lround(kWidth / 2.0 * kPointsPerPixel)),
                            int(std::lround((kHeight / 2.0 - (leave["position"][2].get<double>() - cameraZ) *
                                                                   gamePixelsPerUnit) *
                                            kPointsPerPixel))};
        std::string script;
        for (int f : kSlideTaps)
            script += Click(slide, f);
        script += Click(enter, kEnterFrame) + std::to_string(kRightFrame) + " key-down Right\n" +
                  std::to_string(kRightFrame + 1) + " key-up Right\n" + std::to_string(kLeftFrame) + " key-down Left\n" +
                  std::to_string(kLeftFrame + 1) + " key-up Left\n" + Click(cabinet, kFocusFrame) + Click(play, kPlayFrame) +
                  std::to_string(kPauseFrame) +
                                   " key-down Escape\n" + std::to_string(kPauseFrame + 1) + " key-up Escape\n" +
                                   Click(leaveAt, kLeaveFrame);
        WriteText(s_Folder / "input.txt", script);
        const fs::path data = s_Folder / "data";
        fs::create_directories(data);
        const fs::path windowData = s_Folder / "window-data";
        fs::create_directories(windowData);
        for (int run = 0; run < 3; ++run)
        {
            const bool windowed = run == 2;
            const fs::path out = s_Folder / (windowed ? std::string("window") : "run" + std::to_string(run + 1));
            const std::string app =
                "env XDG_DATA_HOME=" + Quoted(windowed ? windowData : data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                Quoted(out.string() + ".raw") + (windowed ? " SDL_VIDEODRIVER=x11" : "") + " CORVA_BUNDLE_DIR=" +
                Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + (windowed ? "" : " --headless") +
                " --frame-time 0.0166667 --frames " + std::to_string(run == 1 ? kSecondRunFrames : kFrames) +
                (run != 1 ? " --input " + Quoted(s_Folder / "input.txt") : std::string()) + " --png " + Quoted(out) +
                " --log " + Quoted(out.string() + ".log");
            s_Runs[run] = RunCommand(windowed ? "timeout 300 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1024x768x24' " + app
                                              : app);
        }
    }

    static void WriteText(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string LogOf(int run) { return ReadText(s_Folder / ("run" + std::to_string(run + 1) + ".log")); }

    // The label's text read from its glyphs (hanging from the label's origin, the text's top left):
    // each digit's glyph is drawn in an ink of its own, so
    // the columns right of the label's origin, over the glyphs' rows, that hold a pixel of a digit's
    // ink are that digit's; a column without any (the glyphs' side bearings, where the edges only
    // blend with the floor) parts two glyphs.
    static std::string LabelOf(const Picture& frame)
    {
        const json room = Description("Arcade.scene");
        const json& label = Named(room["objects"], "TicketTotal");
        const json& inks = Named(room["textures"], "TicketFont")["inks"];
        const Pixel origin = SpritePixel(label["position"][0].get<double>(), label["position"][1].get<double>());
        const int left = origin.x, top = origin.y;
        std::string text;
        int previous = -1;
        for (int x = std::max(0, left - 4); x < std::min(frame.width, left + 12 * kGlyphAdvance); ++x)
        {
            int digit = -1;
            for (int y = std::max(0, top - 8); y < std::min(frame.height, top + kGlyphRows) && digit < 0; ++y)
            {
                const unsigned char* pixel = frame.At(x, y);
                for (int d = 0; d < 10 && digit < 0; ++d)
                {
                    const json& c = inks[d];
                    if (std::abs(pixel[0] - c[0].get<int>()) <= 8 && std::abs(pixel[1] - c[1].get<int>()) <= 8 &&
                        std::abs(pixel[2] - c[2].get<int>()) <= 8)
                        digit = d;
                }
            }
            if (digit >= 0 && digit != previous)
                text += char('0' + digit);
            previous = digit;
        }
        return text;
    }

    static fs::path s_Folder;
    static CommandRun s_Runs[3];
};

fs::path FrontEndRun::s_Folder;
CommandRun FrontEndRun::s_Runs[3];

// The demo's games report 80 x 37 and 40 x 37 at Ostrak's rate of 0.04 tickets a point, each award
// rounded up to 25.
long DemoTickets()
{
    long tickets = 0;
    for (int score : {80 * 37, 40 * 37})
        tickets += RoundUpTo25(long(0.04f * double(score)));
    return tickets;
}

TEST_F(FrontEndRun, TheRoomLaunchesTheFocusedCabinetAndTheLeaveActionBringsItBackWithTheNewTotal)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const std::string log = LogOf(0);
    const char* const inOrder[] = {"Bootstrap: started", "Cabinet focus: OstrakCabinet",
                                   "Cabinet launch: Ostrak from OstrakCabinet", "Session Ostrak: initialising the machine",
                                   "Tickets: score 2960 in Ostrak", "Tickets: score 1480 in Ostrak",
                                   "Front end: leaving the game for Arcade"};
    size_t at = 0;
    for (const char* line : inOrder)
    {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found;
    }
    // One bootstrap: the room's second copy destroys itself.
    EXPECT_EQ(log.find("Bootstrap: started", log.find("Bootstrap: started") + 1), std::string::npos);

    // The room before the launch shows the kept total of a fresh folder; after the return the new one.
    EXPECT_EQ(LabelOf(ReadPng(FramePath(s_Folder / "run1", 5))), "0");
    EXPECT_EQ(LabelOf(ReadPng(FramePath(s_Folder / "run1", kFrames))), std::to_string(DemoTickets()));
    EXPECT_EQ(DemoTickets(), 200);

    // Back in the room the scene controller has taken up the new room: the tour's panel is up, its
    // play button's face where the prefab puts it.
    const json room = Description("Arcade.scene");
    const json& tour = Named(room["prefabs"], "TourPanel");
    const json& play = Named(tour["children"], "PlayButton");
    const json& paper = Named(room["textures"], play["material"].get<std::string>())["paper"];
    // Left of the face's word: 80 units left of the button's centre.
    const Pixel spot = SpritePixel(RootAt(tour, 0) + play["position"][0].get<double>() - 80,
                                   RootAt(tour, 1) + play["position"][1].get<double>());
    const Picture last = ReadPng(FramePath(s_Folder / "run1", kFrames));
    const unsigned char* p = last.At(spot.x, spot.y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], paper[c].get<int>(), 2) << "the play button's face after the return, channel " << c;
}

// The award's ticket banner in the game's picture: the game's camera looks straight down, and the
// banner slides in the camera's own plane from the viewport point (0.5, 1.2), above the picture, to
// (0.5, 0.9) of its 1024 units over 3.0 s on the tweens' default ease, 1 - 2^(-10 t / 3.0), and holds
// there 1.0 s. In a column of the banner's face left of its word, the face's lowest row is its
// centre plus half its height (its top may be above the picture); the slide's first frame is the
// one that fits the slide and the hold best, and every frame of them must then be within 2 rows.
TEST_F(FrontEndRun, TheAwardsTicketBannerSlidesInTheGamesPictureBetweenItsViewportPoints)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    constexpr double kFrameTime = 0.0166667, kSlideSeconds = 3.0;
    constexpr int kSlideFrames = 180, kHoldFrames = 60;
    const json ostrak = Description("Ostrak.scene");
    const json& face = Named(Named(ostrak["prefabs"], "TicketBanner")["children"], "Face");
    const json& paper = Named(ostrak["textures"], face["material"].get<std::string>())["paper"];
    const double pixelsPerUnit = kHeight / kGameViewUnits;
    const double halfHeight = std::abs(face["scale"][2].get<double>()) / 2.0 * pixelsPerUnit;
    // The game's camera stands over x = 0: the banner's centre is the picture's middle column.
    const int column = int(std::lround(kWidth / 2.0 - 100.0 * pixelsPerUnit));
    auto expectedBottom = [&](int k) {
        const double t = std::min(k * kFrameTime / kSlideSeconds, 1.0);
        const double eased = k >= kSlideFrames ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        const double viewportY = 1.2 + (0.9 - 1.2) * eased;
        return kHeight * (1.0 - viewportY) + halfHeight;
    };
    // The last row of the column's last run of at least 3 rows of the face's paper; -1 for none.
    std::vector<int> bottom(kPauseFrame, -1);
    for (int f = kPlayFrame; f < kPauseFrame; ++f)
    {
        const Picture frame = ReadPng(FramePath(s_Folder / "run1", f));
        int run = 0;
        for (int y = 0; y < frame.height; ++y)
        {
            const unsigned char* p = frame.At(column, y);
            bool face = true;
            for (int c = 0; c < 3; ++c)
                face = face && std::abs(p[c] - paper[c].get<int>()) <= 3;
            run = face ? run + 1 : 0;
            if (run >= 3)
                bottom[f] = y;
        }
    }
    auto error = [&](int f, int k) {
        const double expected = expectedBottom(k);
        if (bottom[f] < 0)
            return expected < 3.0 ? 0.0 : 1000.0;
        return std::abs(bottom[f] - expected);
    };
    // The demo's second award crosses the showcase's first price: its unlock banner takes the
    // ticket banner's place, so the slide is seen up to the ticket banner's last frame.
    int last = -1;
    for (int f = kPlayFrame; f < kPauseFrame; ++f)
        if (bottom[f] >= 0)
            last = f;
    ASSERT_GE(last, 0) << "no ticket banner in the game's frames";
    int best = -1;
    double bestError = 1e9;
    for (int start = kPlayFrame; start <= last; ++start)
    {
        double worst = 0;
        for (int k = 0; start + k <= last && worst < bestError; ++k)
            worst = std::max(worst, error(start + k, k));
        if (worst < bestError)
            best = start, bestError = worst;
    }
    EXPECT_LE(bestError, 2.0) << "the ticket banner's slide from frame " << best << " to frame " << last;
    EXPECT_GE(last - best, 60) << "the slide is seen for a second";
    (void)kHoldFrames;
    for (int f = kPlayFrame; f < best; ++f)
        EXPECT_EQ(bottom[f], -1) << "no ticket banner before the award, frame " << f;
    for (int f = last + 1; f < kPauseFrame; ++f)
        EXPECT_EQ(bottom[f], -1) << "no ticket banner with the unlock banner, frame " << f;
    std::printf("ticket banner: slides in from frame %d, seen to frame %d, worst %.2f rows\n", best, last, bestError);
}

// The total is kept per player: the tracker starts as the anonymous player (none kept) and the
// game service's sign-in, a few frames in, loads the signed-in player's total, which the label then
// shows without rolling; no frame shows any other text.
TEST_F(FrontEndRun, ASecondRunShowsTheKeptTotalOnceThePlayerIsSignedIn)
{
    ASSERT_EQ(s_Runs[1].status, 0) << s_Runs[1].out;
    const std::string total = std::to_string(DemoTickets());
    const std::string log = LogOf(1);
    EXPECT_NE(log.find("Tickets: signed in as arcade-player with " + total + " tickets"), std::string::npos) << log;
    bool shown = false;
    for (int f = 1; f <= kSecondRunFrames; ++f)
    {
        const std::string label = LabelOf(ReadPng(FramePath(s_Folder / "run2", f)));
        if (shown)
        {
            EXPECT_EQ(label, total) << "frame " << f;
        }
        else if (label != total)
        {
            EXPECT_EQ(label, "0") << "frame " << f;
        }
        shown = shown || label == total;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(log.find("Cabinet launch"), std::string::npos);
}
// The intro's three slides, then its curtain over the welcome panel's face (its paper colour, under the curtain in the
// sprite plane): black at alpha a leaves paper x (1 - a). The last slide's tap starts the fade to
// black, a = SmoothStep(0, 1, k dt / 0.5) at the k-th frame after it (dt the fixed frame time), then
// the fade back, SmoothStep(1, 0, k dt / 1.0); each fade's first frame is found as the one that fits
// the whole fade best, and every frame of it must then be within 2 of the formula's colour.
TEST_F(FrontEndRun, TheIntroCurtainFadesOverTheWelcomePanelAsTheSmoothStepGoes)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    constexpr double kFrameTime = 0.0166667;
    const json room = Description("Arcade.scene");
    // The slides first, one after another at each tap: at a spot of the slide's face left of its
    // word, the paper colour nearest to the frame's is that of the slide on show.
    const char* const slides[] = {"IntroSlideOne", "IntroSlideTwo", "IntroSlideThree"};
    const json& slideButton = Named(Named(room["prefabs"], slides[0])["children"], "SlideButton");
    const Pixel slideSpot = SpritePixel(slideButton["position"][0].get<double>() - 60, slideButton["position"][1].get<double>());
    for (int shown = 0; shown < 3; ++shown)
    {
        const Picture frame = ReadPng(FramePath(s_Folder / "run1", kSlideTaps[shown] - 1));
        const unsigned char* p = frame.At(slideSpot.x, slideSpot.y);
        int nearest = -1, nearestDistance = 1 << 30;
        for (int i = 0; i < 3; ++i)
        {
            const json& slide = Named(Named(room["prefabs"], slides[i])["children"], "SlideButton");
            const json& paper = Named(room["textures"], slide["material"].get<std::string>())["paper"];
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::abs(p[c] - paper[c].get<int>());
            if (d < nearestDistance)
                nearest = i, nearestDistance = d;
        }
        EXPECT_EQ(nearest, shown) << "frame " << kSlideTaps[shown] - 1;
        EXPECT_LT(nearestDistance, 30) << "frame " << kSlideTaps[shown] - 1;
    }
    const json& panel = Named(room["prefabs"], "WelcomePanel");
    const json& face = Named(panel["children"], "Face");
    const json& paper = Named(room["textures"], face["material"].get<std::string>())["paper"];
    // Away from the face's word: 130 units left of its centre, 45 above.
    const Pixel spot = SpritePixel(panel["position"][0].get<double>() + face["position"][0].get<double>() - 130,
                                   panel["position"][1].get<double>() + face["position"][1].get<double>() + 45);
    std::vector<std::array<int, 3>> seen(kEnterFrame);
    for (int f = 1; f < kEnterFrame; ++f)
    {
        const Picture frame = ReadPng(FramePath(s_Folder / "run1", f));
        const unsigned char* p = frame.At(spot.x, spot.y);
        seen[f] = {p[0], p[1], p[2]};
    }
    auto error = [&](int f, double alpha) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(seen[f][c] - int(std::lround(paper[c].get<double>() * (1.0 - alpha)))));
        return worst;
    };
    auto bestStart = [&](int from, int to, int frames, double seconds, double a, double b) {
        int best = -1, bestError = 256;
        for (int start = from; start <= to; ++start)
        {
            int worst = 0;
            for (int k = 0; k < frames && start + k < kEnterFrame; ++k)
                worst = std::max(worst, error(start + k, SmoothStep(a, b, k * kFrameTime / seconds)));
            if (worst < bestError)
                best = start, bestError = worst;
        }
        return std::make_pair(best, bestError);
    };
    const int lastTap = kSlideTaps[2] + 2;
    const auto [in, inError] = bestStart(lastTap - 2, lastTap + 4, 30, 0.5, 0.0, 1.0);
    EXPECT_LE(inError, 2) << "the fade to black from frame " << in;
    EXPECT_LE(error(in, 0.0), 2) << "the panel shows clear at the fade's start, frame " << in;
    const auto [out, outError] = bestStart(in + 28, in + 36, 60, 1.0, 1.0, 0.0);
    EXPECT_LE(outError, 2) << "the fade back from frame " << out;
    for (int f = in + 30; f < out; ++f)
        EXPECT_LE(error(f, 1.0), 2) << "black between the fades, frame " << f;
    EXPECT_LE(error(out + 60, 0.0), 2) << "clear after the fades";
    std::printf("curtain: fade to black from frame %d, back from frame %d\n", in, out);
}

// The first frame after the tap at frame `tap` that shows the scene it loads (the play button's
// game, the leave button's room): the loaded scene's picture replaces the one before in one frame,
// most of its pixels changed from the frame before (the tour's steps, the game's own frames and its
// pause menu change far fewer). Past the run's frames when none does.
int LoadedSceneFrame(const fs::path& frames, int tap)
{
    Picture previous = ReadPng(FramePath(frames, tap));
    for (int f = tap + 1; f <= kFrames; ++f)
    {
        Picture frame = ReadPng(FramePath(frames, f));
        long changed = 0;
        if (frame.width == previous.width && frame.height == previous.height)
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    changed += std::memcmp(frame.At(x, y), previous.At(x, y), 4) != 0;
        if (2 * changed > long(frame.width) * frame.height)
            return f;
        previous = std::move(frame);
    }
    return kFrames + 1;
}

// The first run's script in a window under Xvfb: the clicks and keys take the window's pump, and
// the window shows the headless run's pictures, byte for byte, in the same order. A scene loaded in
// the background becomes ready after the loader's own time, some frames sooner or later under a
// busy machine, and what follows it moves with it: each window frame is a headless frame at most
// 30 frames apart, or as far apart as the two runs' loads were where more (each load's first frame
// seen in both runs; a later load can finish sooner than an earlier one did, so the offset may go
// back); before the first load the frames are the same frames. While the game is paused the
// machine's picture holds the frame it stopped at, which is as many frames from its start as its
// scene's load left it before the pause: such a frame is a headless one within the same offset
// apart from the game's counter, one 16 x 16 cell of the picture, until the room's load after the
// leave tap is ready, in each run the frame whose picture is the room's again (the load takes the
// loader's own time, more frames on a slow machine). So are the frames up to the Escape when the
// window runs ahead: its game draws as many frames more than the headless run's did before the
// pause as the offset's frames. The leave tap lets the game go on until the room is ready: where the
// window's room comes later than the headless one, its game frames after the headless run's last
// one have no headless frame; each is that last frame outside the machine's picture on the screen.
TEST_F(FrontEndRun, TheSameRunInAWindowWritesTheHeadlessFrames)
{
    ASSERT_EQ(s_Runs[2].status, 0) << s_Runs[2].out << ReadText(s_Folder / "window.log");
    // Where each run's loads showed their scenes: the game after the play tap, the room after the
    // leave tap (which ends the held picture).
    const fs::path windowFrames = s_Folder / "window", headlessFrames = s_Folder / "run1";
    const int windowGame = LoadedSceneFrame(windowFrames, kPlayFrame), headlessGame = LoadedSceneFrame(headlessFrames, kPlayFrame);
    const int windowBack = LoadedSceneFrame(windowFrames, kLeaveFrame), headlessBack = LoadedSceneFrame(headlessFrames, kLeaveFrame);
    EXPECT_LT(windowGame, kPauseFrame) << "the window's game shows after the play tap";
    EXPECT_LT(headlessGame, kPauseFrame) << "the headless game shows after the play tap";
    EXPECT_LE(windowBack, kFrames) << "the window's room comes back after the leave tap";
    EXPECT_LE(headlessBack, kFrames) << "the headless room comes back after the leave tap";
    const int mostShift = std::max({30, std::abs(windowGame - headlessGame), std::abs(windowBack - headlessBack)});
    std::vector<std::string> headless(kFrames + 1), window(kFrames + 1);
    for (int f = 1; f <= kFrames; ++f)
    {
        headless[f] = ReadText(FramePath(s_Folder / "run1", f));
        window[f] = ReadText(FramePath(s_Folder / "window", f));
        ASSERT_FALSE(window[f].empty()) << "frame " << f << " of the window";
    }
    // The counter's cell: 16 texels of the picture (512 across, the texture scale's 0.938 of 512 down)
    // on the quad the Ostrak scene's description places on the screen, a pixel more where it straddles.
    const ScreenQuad quad = BundleSceneQuad(CORVA_ARCADE_BUNDLE, fs::path(CORVA_ARCADE_SOURCE) / "Scenes", "Ostrak",
                                            512.0, 0.938 * 512, false);
    const int cellWidth = int(std::ceil(16 * quad.width / quad.across)) + 1;
    const int cellRows = int(std::ceil(16 * quad.rows / quad.down)) + 1;
    int shifted = 0, unmatched = 0;
    for (int f = 1; f <= kFrames; ++f)
    {
        int found = -1;
        for (int d = 0; d <= mostShift && found < 0; ++d)
            for (const int g : {f - d, f + d})
                if (found < 0 && g >= 1 && g <= kFrames && headless[g] == window[f])
                    found = g;
        // Else the frame against the headless frames within the same offset with a banner's area left
        // out while either shows one (a banner slides on the engine's clock, which follows the wall
        // clock), and the held picture also apart from the counter's cell (the pause and the leave
        // each come some frames sooner or later in the window).
        const bool held = f >= kPauseFrame - mostShift && f < windowBack;
        const Picture a = found < 0 ? ReadPng(FramePath(s_Folder / "window", f)) : Picture();
        for (int d = 0; d <= mostShift && found < 0 && a.width > 0; ++d)
            for (const int g : {f - d, f + d})
            {
                if (found >= 0 || g < 1 || g > kFrames)
                    continue;
                const Picture b = ReadPng(FramePath(s_Folder / "run1", g));
                const BannerArea banner = BannerInEither(a, b, fs::path(CORVA_ARCADE_SOURCE) / "Scenes");
                int left = a.width, top = a.height, right = -1, bottom = -1;
                for (int y = 0; y < std::min(a.height, b.height); ++y)
                    for (int x = 0; x < std::min(a.width, b.width); ++x)
                        if (!banner.Contains(x, y) && std::memcmp(a.At(x, y), b.At(x, y), 4) != 0)
                        {
                            left = std::min(left, x), right = std::max(right, x);
                            top = std::min(top, y), bottom = std::max(bottom, y);
                        }
                if (a.width == b.width && a.height == b.height &&
                    (right < 0 || (held && g < headlessBack && right - left < cellWidth && bottom - top < cellRows)))
                    found = g;
            }
        if (found < 0 && f >= headlessBack && f < windowBack && a.width > 0)
        {
            const Picture last = ReadPng(FramePath(s_Folder / "run1", headlessBack - 1));
            const BannerArea banner = BannerInEither(a, last, fs::path(CORVA_ARCADE_SOURCE) / "Scenes");
            bool same = a.width == last.width && a.height == last.height;
            for (int y = 0; y < a.height && same; ++y)
                for (int x = 0; x < a.width && same; ++x)
                    same = quad.Inside(x, y) || banner.Contains(x, y) || std::memcmp(a.At(x, y), last.At(x, y), 4) == 0;
            if (same)
                found = headlessBack - 1;
        }
        if (found < 0)
        {
            if (++unmatched <= 5)
                ADD_FAILURE() << "frame " << f << " of the window is none of the headless run's within "
                              << mostShift << " frames";
            continue;
        }
        shifted += found != f;
    }
    EXPECT_EQ(unmatched, 0);
    for (int f = 1; f <= 10; ++f)
        EXPECT_EQ(window[f], headless[f]) << "frame " << f << ", before any load";
    std::printf("window frames at another frame of the headless run: %d of %d; the game shown at window frame %d, "
                "headless frame %d; the room back at window frame %d, headless frame %d\n",
                shifted, kFrames, windowGame, headlessGame, windowBack, headlessBack);
    EXPECT_NE(ReadText(s_Folder / "window.log").find("Front end: leaving the game for Arcade"), std::string::npos);
}
} // namespace
