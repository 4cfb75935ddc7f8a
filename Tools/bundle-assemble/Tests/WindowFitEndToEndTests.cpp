// The arcade in a window under Xvfb, resized by the X server's own tools to three sizes: the window
// opens at the bundle's pixel size (1136 x 640, its 568 x 320 points at scale 2) and, at each size,
// shows the whole frame scaled to fill the window's shorter side, with black bars on the other; the
// X server's mouse taps the intro's slides away and clicks the room's "enter" button where the
// picture shows it, and the room takes the click (its analytics log records the arcade entered from
// the menu). Before its last size, the first run's window is made 1 x 1 and unmapped for a while:
// the run goes on and the frame after it is whole. Whatever the window's size, the frames written
// with --png keep the bundle's size.
//
// Where the buttons are comes from the scene's description: the sprite plane's camera looks along +z
// at its position with 2 x orthographicSize units over the frame's pixel rows. Where the frame shows
// is worked out here from the sizes: the scale is the smaller of the two ratios, the rectangle
// centred, its other side rounded to the nearest pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"
#include "Tools/bundle-assemble/Tests/WindowScript.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
const ScreenSize kFrame = BundleScreen(CORVA_ARCADE_BUNDLE);
// The frames the slides are tapped at, the enter button clicked at, and the picture taken at once
// the tour has settled. A click's move, press and release each wait for a frame of their own (see
// Click), so that they reach the run at these frames however slowly it draws.
constexpr int kSlideFrames[] = {4, 9, 14};
constexpr int kEnterFrame = 110;
constexpr int kPictureFrame = 200;

struct Fit
{
    int x, y, width, height;
};

// The frame's rectangle in a window of that size.
Fit ExpectedFit(int windowW, int windowH)
{
    const double scale = std::min(double(windowW) / kFrame.width, double(windowH) / kFrame.height);
    const int width = int(std::lround(kFrame.width * scale)), height = int(std::lround(kFrame.height * scale));
    return Fit{(windowW - width) / 2, (windowH - height) / 2, width, height};
}

// A prefab's button in the frame's pixels, through the room's sprite camera.
std::array<double, 2> ButtonPixel(const char* prefab, const char* button)
{
    const json room = json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / "Arcade.scene"));
    const json& camera = Named(room["objects"], "SpriteCamera");
    const json& root = Named(room["prefabs"], prefab);
    const json& at = Named(root["children"], button)["position"];
    const double rootX = root.contains("position") ? root["position"][0].get<double>() : 0.0;
    const double rootY = root.contains("position") ? root["position"][1].get<double>() : 0.0;
    const double pixels = kFrame.height / (2.0 * camera["camera"]["orthographicSize"].get<double>());
    return {kFrame.width / 2.0 + (rootX + at[0].get<double>() - camera["position"][0].get<double>()) * pixels,
            kFrame.height / 2.0 - (rootY + at[1].get<double>() - camera["position"][1].get<double>()) * pixels};
}

// Where a frame pixel shows in the window.
WindowPoint InWindow(const Fit& fit, const std::array<double, 2>& pixel)
{
    return WindowPoint{int(std::lround(fit.x + pixel[0] * fit.width / kFrame.width)),
                       int(std::lround(fit.y + pixel[1] * fit.height / kFrame.height))};
}

std::string Resize(int width, int height)
{
    // At the screen's top left, so that the whole window is on it for its picture.
    return "xdotool windowmove --sync $w 0 0; xdotool windowsize $w " + std::to_string(width) + " " + std::to_string(height) + "; i=0; until xwininfo -id $w | "
           "grep -q 'Width: " + std::to_string(width) + "$' && xwininfo -id $w | grep -q 'Height: " +
           std::to_string(height) + "$' || [ $i -gt 100 ]; do i=$((i + 1)); sleep 0.05; done; ";
}

struct SizedRun
{
    int width, height;
    bool throughBadSizes;
};

class WindowFitRun : public ::testing::TestWithParam<SizedRun>
{
};

TEST_P(WindowFitRun, ThePictureFillsTheShorterSideWithBarsAndTheEnterButtonTakesTheClick)
{
    for (const char* command : {"xvfb-run", "xwd", "xdotool", "xwininfo"})
        ASSERT_EQ(RunCommand(std::string("command -v ") + command).status, 0) << command << " is needed (.ci/packages)";
    const SizedRun size = GetParam();
    const fs::path folder =
        Scratch(("WindowFitEndToEnd-" + std::to_string(size.width) + "x" + std::to_string(size.height)).c_str());
    const fs::path frames = folder / "frames";
    const Fit fit = ExpectedFit(size.width, size.height);
    const WindowPoint slide = InWindow(fit, ButtonPixel("IntroSlideOne", "SlideButton"));
    const WindowPoint enter = InWindow(fit, ButtonPixel("WelcomePanel", "EnterButton"));

    const std::string app = "env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "
                            "CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY +
                            " --frame-time 0.0166667 --frames 100000 --png " + Quoted(frames) + " --log " +
                            Quoted(folder / "app.log");
    std::string script = OpenWindow(app, folder / "app.txt", frames) + "xwininfo -id $w > " + Quoted(folder / "opened.txt") + "; ";
    if (size.throughBadSizes)
        // Unmapped, the window is minimised (the application goes to the background); mapped again it
        // is restored, and given the focus back as a window manager would. Each waits for the
        // application to have taken it: a click while it is still in the background is not the room's.
        script += Resize(1, 1) + WaitForFrame(frames, 3) + "xdotool windowunmap --sync $w; " +
                  WaitForText(folder / "app.log", "-> applicationDidEnterBackground()") +
                  "xdotool windowmap --sync $w; xdotool windowfocus --sync $w; " +
                  WaitForText(folder / "app.log", "-> applicationDidBecomeActive()", 2);
    script += Resize(size.width, size.height);
    for (int f : kSlideFrames)
        script += WaitForFrame(frames, f) + Click(frames, slide);
    // The enter button once the last slide's tap has put the welcome panel up (its analytics event).
    script += WaitForFrame(frames, kEnterFrame) +
              WaitForText(folder / "data" / "Corva" / "Documents" / "AnalyticsEvents.log", "event\tWelcomeShown\t") +
              Click(frames, enter) + WaitForFrame(frames, kPictureFrame) + WindowPicture(folder / "window.xwd") + EndRun();
    // A screen that holds every size.
    const CommandRun run = RunCommand(InXvfb(script, 400, 1600, 1000));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.txt") << log;

    // Through the 1 x 1 and the unmapped window the run went on: to the background and back.
    if (size.throughBadSizes)
    {
        const size_t background = log.find("-> applicationDidEnterBackground()");
        EXPECT_NE(background, std::string::npos) << log;
        EXPECT_NE(log.find("-> applicationDidBecomeActive()", background), std::string::npos) << log;
    }

    // It opened at the bundle's pixel size, the screen holding it.
    const std::string opened = ReadText(folder / "opened.txt");
    EXPECT_NE(opened.find("Width: " + std::to_string(kFrame.width) + "\n"), std::string::npos) << opened;
    EXPECT_NE(opened.find("Height: " + std::to_string(kFrame.height) + "\n"), std::string::npos) << opened;

    // The click on enter reached the room's button.
    const std::string analytics = ReadText(folder / "data" / "Corva" / "Documents" / "AnalyticsEvents.log");
    EXPECT_NE(analytics.find("event\tArcadeEnteredFromMenu\t"), std::string::npos)
        << "enter clicked at window " << enter.x << ", " << enter.y << "\n" << analytics;

    // The frames keep the bundle's size.
    for (int f : {1, kPictureFrame})
    {
        const Picture frame = ReadPng(FramePath(frames, f));
        EXPECT_EQ(frame.width, kFrame.width) << "frame " << f;
        EXPECT_EQ(frame.height, kFrame.height) << "frame " << f;
    }

    // The window's picture: black outside the fitted rectangle, inside it one of the frames around the
    // picture's time scaled (sampled at each window pixel's centre).
    const Picture window = ReadXwd(folder / "window.xwd");
    ASSERT_EQ(window.width, size.width) << "no window picture of the size asked: " << run.out;
    ASSERT_EQ(window.height, size.height);
    EXPECT_TRUE(fit.width == size.width || fit.height == size.height) << "the picture fills one side";
    int lit = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
        {
            const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            const unsigned char* p = window.At(x, y);
            if (!inside)
                lit += (p[0] | p[1] | p[2]) != 0;
        }
    EXPECT_EQ(lit, 0) << "pixels lit in the bars";
    double best = 1e30;
    for (int f = kPictureFrame - 20; f <= kPictureFrame + 40; ++f)
    {
        const Picture frame = ReadPng(FramePath(frames, f));
        if (frame.width != kFrame.width)
            continue;
        // The window draws the frame through a linear filter: each window pixel's centre sampled
        // between the four frame pixels around it (the room's stills are fine patterns, which a
        // nearest sample would not match).
        double difference = 0;
        for (int y = fit.y; y < fit.y + fit.height; ++y)
            for (int x = fit.x; x < fit.x + fit.width; ++x)
            {
                const double u = std::clamp((x - fit.x + 0.5) * kFrame.width / fit.width - 0.5, 0.0, kFrame.width - 1.0);
                const double v = std::clamp((y - fit.y + 0.5) * kFrame.height / fit.height - 0.5, 0.0, kFrame.height - 1.0);
                const int x0 = int(u), y0 = int(v);
                const int x1 = std::min(x0 + 1, kFrame.width - 1), y1 = std::min(y0 + 1, kFrame.height - 1);
                const double a = u - x0, b = v - y0;
                for (int c = 0; c < 3; ++c)
                {
                    const double top = (1 - a) * frame.At(x0, y0)[c] + a * frame.At(x1, y0)[c];
                    const double bottom = (1 - a) * frame.At(x0, y1)[c] + a * frame.At(x1, y1)[c];
                    difference += std::abs((1 - b) * top + b * bottom - window.At(x, y)[c]);
                }
            }
        best = std::min(best, difference / (double(fit.width) * fit.height * 3));
    }
    EXPECT_LT(best, 2.0) << "the window's picture is none of the frames scaled into its rectangle";
}

// Larger than the frame and narrower (bars above and below), square and smaller (bars above and
// below), and wide and low (bars left and right).
INSTANTIATE_TEST_SUITE_P(Sizes, WindowFitRun,
                         ::testing::Values(SizedRun{1500, 900, true}, SizedRun{800, 800, false}, SizedRun{1200, 500, false}),
                         [](const ::testing::TestParamInfo<SizedRun>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
} // namespace
