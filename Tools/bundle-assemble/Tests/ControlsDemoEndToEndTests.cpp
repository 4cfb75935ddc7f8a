// The controls demo end to end: the application runs build/ControlsDemoBundle headless in a
// child process with scripted mouse, text and key input, and its log and frames are checked
// against the demo's layout (ControlsDemo.cs: centres in screen pixels of the 750 x 1334 screen,
// from the lower left; window points are half of them, from the top): the Play button pressed
// and clicked, the toggle stepped through its states, the slider's knob dragged to the middle,
// the Options panel brought in, its list dragged and an item picked, a word typed into the text
// field and confirmed, and the Back button. A bad input file stops the run before it starts.
#include <gtest/gtest.h>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/WindowScript.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <utility>
#include <array>
#include <string>
#include <vector>

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/System/Tests/CommandRun.h"

namespace fs = std::filesystem;

namespace
{
using namespace EndToEnd;
constexpr int kHeight = 1334;
constexpr int kFrames = 90;

// The atlas's colours (Scenes/Main.scene) of the cells the demo draws.
const unsigned char kButtonNormal[3] = {200, 40, 40}, kButtonActive[3] = {40, 40, 200};
const unsigned char kToggle[3][3] = {{230, 200, 20}, {20, 200, 220}, {220, 60, 220}};
const unsigned char kKnob[3] = {255, 255, 255}, kSliderFilled[3] = {250, 150, 40}, kSliderEmpty[3] = {60, 60, 60};
const unsigned char kItem[3] = {90, 60, 160}, kItemSelected[3] = {40, 160, 120}, kField[3] = {30, 30, 90};

std::string AppCommand(const fs::path& folder, const std::string& arguments, const fs::path& log)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(CORVA_CONTROLS_DEMO_BUNDLE) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
           " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " +
           CORVA_APP_BINARY + " --log " + Quoted(log) + " " + arguments;
}

CommandRun RunDemo(const fs::path& folder, const std::string& input, int frames)
{
    fs::create_directories(folder);
    std::ofstream(folder / "input.txt") << input;
    const fs::path log = folder / "app.log";
    CommandRun run = RunCommand("timeout 300 " + AppCommand(folder,
                                                            "--headless --frame-time 0.02 --frames " + std::to_string(frames) +
                                                                " --png " + Quoted(folder / "frames") + " --input " +
                                                                Quoted(folder / "input.txt"),
                                                            log));
    run.out += ReadText(log);
    return run;
}

// The demo's input file (ControlsDemo/DemoInput.txt, the README's): in window points, half the
// screen's pixels, from the top. Play pressed at 6 and let go at 8; the toggle clicked (let go at
// 14 and 20); the knob taken at the bar's left end (pixel 176, 520) at 24 and let go 200 pixels
// right at 27; Options let go at 33; the list dragged 200 pixels up from 37 to 40; an item
// clicked at 61 to 63; the field clicked at 67 to 69, "hello" typed at 71, Return at 73; Back
// let go at 81.
std::string Script()
{
    return ReadText(CORVA_CONTROLS_DEMO_INPUT);
}

bool Near(const unsigned char* p, const unsigned char rgb[3])
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p[c]) - int(rgb[c])) > 2)
            return false;
    return true;
}

// The pixel at screen pixel (x, y) from the lower left.
const unsigned char* At(const Picture& picture, int x, int y)
{
    return picture.At(x, picture.height - 1 - y);
}

class ControlsDemoRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch(std::getenv("MESA_GLES_VERSION_OVERRIDE") && std::string(std::getenv("MESA_GLES_VERSION_OVERRIDE")) == "2.0"
                               ? "controls-demo-es2"
                               : "controls-demo");
        s_Run = RunDemo(s_Folder / "run", Script(), kFrames);
    }

    void SetUp() override
    {
        HeadlessGLContext gl;
        CORVA_REQUIRE_GL(gl);
        ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    }

    static Picture Frame(int n) { return ReadPng(FramePath(s_Folder / "run/frames", n)); }

    static fs::path s_Folder;
    static CommandRun s_Run;
};

fs::path ControlsDemoRun::s_Folder;
CommandRun ControlsDemoRun::s_Run;

TEST_F(ControlsDemoRun, TheHandlersLogTheirLinesInOrder)
{
    const std::vector<std::string> lines = {"demo: clicked Play", "demo: toggle 1", "demo: toggle 2", "demo: slider 0.50",
                                            "demo: clicked Options", "demo: item ", "demo: text hello", "demo: clicked Back"};
    size_t from = s_Run.out.find("demo: clicked Play");
    ASSERT_NE(from, std::string::npos) << s_Run.out;
    for (const std::string& line : lines)
    {
        const size_t at = s_Run.out.find(line, from);
        ASSERT_NE(at, std::string::npos) << "\"" << line << "\" after the lines before it\n" << s_Run.out;
        from = at + line.size();
    }
    EXPECT_EQ(s_Run.out.find("Exception:"), std::string::npos) << s_Run.out;
    EXPECT_EQ(s_Run.out.find("demo: clicked Scores"), std::string::npos) << "no other button clicked";
}

TEST_F(ControlsDemoRun, ThePressedButtonAndTheTogglesStatesAreDrawn)
{
    // Sampled above the labels, which cross the controls' middles.
    EXPECT_TRUE(Near(At(Frame(4), 375, 1100 + 30), kButtonNormal)) << "Play before the press";
    EXPECT_TRUE(Near(At(Frame(7), 375, 1100 + 30), kButtonActive)) << "Play while pressed";
    EXPECT_TRUE(Near(At(Frame(10), 375, 1100 + 35), kButtonNormal) || !Near(At(Frame(10), 375, 1100 + 30), kButtonActive))
        << "Play let go";
    EXPECT_TRUE(Near(At(Frame(10), 375 + 55, 700 + 30), kToggle[0])) << "the toggle's first state";
    EXPECT_TRUE(Near(At(Frame(16), 375 + 55, 700 + 30), kToggle[1])) << "after one click";
    EXPECT_TRUE(Near(At(Frame(22), 375 + 55, 700 + 30), kToggle[2])) << "after two";
}

TEST_F(ControlsDemoRun, TheDraggedKnobStandsAtTheMiddleOfTheBar)
{
    const Picture before = Frame(22), after = Frame(29);
    EXPECT_TRUE(Near(At(before, 175, 520), kKnob)) << "the knob at the bar's left end";
    EXPECT_TRUE(Near(At(after, 375, 520), kKnob)) << "dragged 200 pixels";
    EXPECT_FALSE(Near(At(after, 175, 520), kKnob)) << "gone from the left end";
    // The bar is filled left of the knob and empty right of it.
    EXPECT_TRUE(Near(At(after, 250, 520), kSliderFilled)) << "filled";
    EXPECT_TRUE(Near(At(after, 500, 520), kSliderEmpty)) << "empty";
}

TEST_F(ControlsDemoRun, OptionsBringsInTheListAndTheFieldAndBackTheMenu)
{
    const Picture options = Frame(35);
    EXPECT_FALSE(Near(At(options, 375, 1100 + 30), kButtonNormal)) << "Main has gone";
    EXPECT_TRUE(Near(At(options, 200, 1135), kItem)) << "the list's first item at its top";
    EXPECT_TRUE(Near(At(options, 200, 440), kField)) << "the text field";
    // The typed word: the demo font's white blocks inside the field, right of its left margin.
    const Picture typed = Frame(76);
    int white = 0;
    for (int x = 175; x < 575; ++x)
        for (int y = 410; y < 470; ++y)
            white += Near(At(typed, x, y), kKnob) ? 1 : 0;
    EXPECT_GE(white, 5 * 20 * 20) << "five characters' blocks in the field";
    EXPECT_TRUE(Near(At(Frame(kFrames), 375, 1100 + 30), kButtonNormal)) << "Back brought Main back";
}

// The list after its drag and coast, and the item the click at frame 61 picked (the demo's
// layout: the list's window 400 x 600 centred at (375, 860), so from x 175 and y 560 to 1159;
// items 380 x 50 against its left edge (the list's alignment TopOrLeft), so from x 175 to 554,
// item i's centre 1135 - 50 i + s when the content has moved s pixels up).
// The window is filled with items and nothing of them is drawn outside it; the picked item, the
// one the log names, is drawn selected, one item tall, and stays there; where it stands says
// the list moved past the 200 pixels of the drag: it coasted.
TEST_F(ControlsDemoRun, TheListCoastsAfterItsDragAndThePickedItemIsDrawnSelected)
{
    const std::string logged = "demo: item ";
    const size_t at = s_Run.out.find(logged);
    ASSERT_NE(at, std::string::npos) << s_Run.out;
    const int picked = std::atoi(s_Run.out.c_str() + at + logged.size());
    ASSERT_GT(picked, 0) << s_Run.out.substr(at, 20);

    const Picture selected = Frame(64);
    int low = -1, high = -1;
    for (int y = 0; y < kHeight; ++y)
        if (Near(At(selected, 200, y), kItemSelected))
        {
            if (low < 0)
                low = y;
            high = y;
        }
    ASSERT_GE(low, 560) << "a selected item inside the list's window";
    ASSERT_LE(high, 1159) << "a selected item inside the list's window";
    EXPECT_NEAR(high - low + 1, 50, 1) << "one item drawn selected: " << low << " to " << high;
    for (int y = low; y <= high; ++y)
        ASSERT_TRUE(Near(At(selected, 200, y), kItemSelected)) << "the selected item is whole at " << y;
    EXPECT_TRUE(Near(At(selected, 176, (low + high) / 2), kItemSelected) && Near(At(selected, 553, (low + high) / 2), kItemSelected))
        << "the selected item is 380 pixels wide against the window's left edge";
    EXPECT_FALSE(Near(At(selected, 173, (low + high) / 2), kItemSelected) || Near(At(selected, 556, (low + high) / 2), kItemSelected))
        << "and no wider";
    const double moved = (low + high) / 2.0 - 1135.0 + 50.0 * picked;
    EXPECT_GT(moved, 200.0 + 50.0) << "item " << picked << " stands where the content has moved " << moved
                                   << " pixels: more than the drag's 200 and an item";
    EXPECT_LE(moved, 200.0 * 50.0 - 600.0) << "and no further than the content's end";

    for (int n : {41, 50, 64, 76})
    {
        const Picture frame = Frame(n);
        for (int y = 560; y < 1160; ++y)
            ASSERT_TRUE(Near(At(frame, 200, y), kItem) || Near(At(frame, 200, y), kItemSelected))
                << "frame " << n << ": the window filled with items at " << y;
        EXPECT_FALSE(Near(At(frame, 200, 1160), kItem) || Near(At(frame, 200, 559), kItem))
            << "frame " << n << ": items are clipped to the window";
    }
    for (int n = 65; n <= 78; ++n)
        EXPECT_TRUE(Near(At(Frame(n), 200, (low + high) / 2), kItemSelected)) << "frame " << n << ": the picked item stays";
}

// A label in the demo's font (Fonts/Demo.txt, whose glyphs are white blocks): the columns each of
// its glyphs covers on a row through its line when the line is centred on x, from the font's
// advances, offsets and widths.
std::vector<std::pair<int, int>> LabelColumns(const std::string& text, int centreX)
{
    std::map<int, std::array<int, 3>> glyphs; // character: xoffset, width, xadvance
    std::istringstream font(ReadText(fs::path(CORVA_CONTROLS_DEMO_INPUT).parent_path() / "Fonts" / "Demo.txt"));
    const std::regex entry(R"(^char id=(\d+) .*width=(\d+) .*xoffset=(-?\d+) .*xadvance=(\d+))");
    std::string line;
    std::smatch m;
    while (std::getline(font, line))
        if (std::regex_search(line, m, entry))
            glyphs[std::stoi(m[1])] = {std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[4])};
    int total = 0;
    for (char c : text)
        total += glyphs.at(c)[2];
    std::vector<std::pair<int, int>> columns;
    int pen = centreX - total / 2;
    for (char c : text)
    {
        const std::array<int, 3>& g = glyphs.at(c);
        if (g[1] > 0)
            columns.emplace_back(pen + g[0], pen + g[0] + g[1] - 1);
        pen += g[2];
    }
    return columns;
}

// The runs of the font's white on a row of the frame between two columns.
std::vector<std::pair<int, int>> WhiteRuns(const Picture& frame, int y, int from, int to)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = from; x <= to; ++x)
        if (Near(At(frame, x, y), kKnob))
        {
            if (runs.empty() || runs.back().second != x - 1)
                runs.emplace_back(x, x);
            else
                runs.back().second = x;
        }
    return runs;
}

// Each button, the toggle and each of the list's items shows its label (its object's name) in the
// demo's font, centred on it: Main's controls before the first press, the list's items and Back
// while Options is in. An item's label is "Item N": its digits all draw the same block, so the
// items are told apart by their number of digits only; the list shows a dozen of them, each band
// of white one glyph high.
TEST_F(ControlsDemoRun, TheButtonsTheToggleAndTheItemsShowTheirLabelsInTheDemosFont)
{
    const Picture main = Frame(4);
    for (const auto& [label, y] : std::vector<std::pair<std::string, int>>{{"Play", 1100}, {"Scores", 980}, {"Options", 860}, {"Sound", 700}})
        EXPECT_EQ(WhiteRuns(main, y, 150, 600), LabelColumns(label, 375)) << label;
    const Picture options = Frame(76);
    EXPECT_EQ(WhiteRuns(options, 300, 150, 600), LabelColumns("Back", 375)) << "Back";
    // The items are 380 pixels wide from x 175: centred on 365.
    int bands = 0;
    for (int y = 561; y < 1159; ++y)
    {
        if (WhiteRuns(options, y, 175, 554).empty() || !WhiteRuns(options, y - 1, 175, 554).empty())
            continue;
        int end = y;
        while (end < 1159 && !WhiteRuns(options, end + 1, 175, 554).empty())
            ++end;
        if (end >= 1158)
            break; // cut by the list's window
        ++bands;
        EXPECT_EQ(end - y + 1, 28) << "a band of one glyph's height at " << y;
        const std::vector<std::pair<int, int>> runs = WhiteRuns(options, (y + end) / 2, 175, 554);
        const bool anItem = runs == LabelColumns("Item 0", 365) || runs == LabelColumns("Item 10", 365) ||
                            runs == LabelColumns("Item 100", 365);
        EXPECT_TRUE(anItem) << "an item's label at " << y << ": " << runs.size() << " glyphs from " << (runs.empty() ? 0 : runs[0].first);
        y = end;
    }
    EXPECT_GE(bands, 10) << "the items in the list's window each show a label";
}

// The same run in a window under Xvfb writes the same frames, byte for byte.
TEST_F(ControlsDemoRun, TheSameRunInAWindowWritesTheSameFrames)
{
    ASSERT_EQ(RunCommand("command -v xvfb-run").status, 0) << "xvfb-run (package xvfb) is needed";
    const fs::path folder = s_Folder / "window";
    fs::create_directories(folder);
    const std::string app = AppCommand(folder,
                                       "--frame-time 0.02 --frames " + std::to_string(kFrames) + " --png " +
                                           Quoted(folder / "frames") + " --input " + Quoted(CORVA_CONTROLS_DEMO_INPUT),
                                       folder / "app.log");
    std::string quoted;
    for (char c : "SDL_VIDEODRIVER=x11 " + app)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // Each xvfb-run -a starts its search for a free display at one of its own.
    const CommandRun run = RunCommand("timeout 300 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1024x768x24' sh -c '" +
                                      quoted + "'");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_EQ(ReadText(FramePath(folder / "frames", frame)), ReadText(FramePath(s_Folder / "run/frames", frame)))
            << "frame " << frame << " differs from the headless run's";
    EXPECT_NE(ReadText(folder / "app.log").find("demo: text hello"), std::string::npos) << "the window's run typed too";
}

// A run in a window without --input, worked from outside as a user would with the mouse: xdotool
// clicks Play, clicks the toggle once and drags the knob from the bar's left end to its middle, each
// press and release a few frames apart. The handlers log their lines, and the window's picture
// from the X server shows the toggle in its second state and the knob at the middle.
TEST(ControlsDemoByHand, AClickOnPlayAToggleAndAKnobDraggedByTheXServersMouse)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    for (const char* command : {"xvfb-run", "xwd", "xdotool", "xwininfo"})
        ASSERT_EQ(RunCommand(std::string("command -v ") + command).status, 0) << command << " is needed (.ci/packages)";
    const fs::path folder = Scratch("controls-demo-by-hand");
    // Long enough for the work below at the window's own pace; the run is ended once it is done.
    const std::string app = AppCommand(folder, "--frame-time 0.02 --frames 100000", folder / "app.log");
    // Points from the window's top left, as the input file has them; the window is the frame's size
    // (the screen holds it), two pixels a point.
    const auto press = [](int x, int y) {
        return "xdotool mousemove --window $w " + std::to_string(2 * x) + " " + std::to_string(2 * y) +
               "; sleep 0.3; xdotool mousedown 1; sleep 0.3; ";
    };
    const auto moveTo = [](int x, int y) {
        return "xdotool mousemove --window $w " + std::to_string(2 * x) + " " + std::to_string(2 * y) + "; sleep 0.3; ";
    };
    const std::string release = "xdotool mouseup 1; sleep 0.5; ";
    const std::string script =
        StartInWindow("SDL_VIDEODRIVER=x11 " + app, folder / "app.txt") + "sleep 2; " + press(187, 117) + release +
        press(187, 317) + release + press(88, 407) + moveTo(138, 407) + moveTo(188, 407) + release + "sleep 0.5; " +
        WindowPicture(folder / "window.xwd") + EndRun();
    const CommandRun run = RunCommand(InXvfb(script, 300, 1024, 1400));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.txt") << log;
    size_t from = 0;
    for (const std::string line : {"demo: clicked Play", "demo: toggle 1", "demo: slider 0.50"})
    {
        const size_t at = log.find(line, from);
        ASSERT_NE(at, std::string::npos) << "\"" << line << "\" after the lines before it\n" << log;
        from = at + line.size();
    }
    EXPECT_EQ(log.find("demo: toggle 2"), std::string::npos) << "one click, one step";
    EXPECT_EQ(log.find("demo: clicked Options"), std::string::npos) << "no other button clicked";

    // The window shows the frame at its own size: screen pixel (x, y) from the lower left is window
    // pixel (x, 1334 - y) from the top.
    const Picture window = ReadXwd(folder / "window.xwd");
    ASSERT_EQ(window.width, 750) << "no window picture: " << run.out;
    const auto point = [&window](int x, int y) { return window.At(x, kHeight - y); };
    EXPECT_TRUE(Near(point(375 + 55, 700 + 30), kToggle[1])) << "the toggle in its second state";
    EXPECT_TRUE(Near(point(375, 520), kKnob)) << "the knob at the bar's middle";
    EXPECT_TRUE(Near(point(250, 520), kSliderFilled)) << "filled left of it";
    EXPECT_TRUE(Near(point(500, 520), kSliderEmpty)) << "empty right of it";
    EXPECT_TRUE(Near(point(375, 1100 + 30), kButtonNormal)) << "Play let go";
}

// Each bad input file stops the run with status 2 and a message naming the file and the line.
TEST(ControlsDemoBadInput, EachStopsTheRunWithStatusTwoNamingTheFileAndLine)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    const fs::path folder = Scratch("controls-demo-bad");
    struct Case
    {
        const char* name;
        std::string input;
        int line;
    };
    const std::vector<Case> cases = {
        {"malformed", "3 mouse-move 10 10\n4 mouse-down ten 10\n", 2},
        {"unknown kind", "3 jump 1 2\n", 1},
        {"frames going backwards", "5 mouse-move 1 1\n4 mouse-move 2 2\n", 2},
    };
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        const fs::path run = folder / bad.name;
        const CommandRun app = RunDemo(run, bad.input, 5);
        EXPECT_EQ(app.status, 2) << app.out;
        const std::string named = (run / "input.txt").string() + ":" + std::to_string(bad.line);
        EXPECT_NE(app.out.find(named), std::string::npos) << named << "\n" << app.out;
        EXPECT_FALSE(fs::exists(FramePath(run / "frames", 1))) << "nothing ran";
    }
    const CommandRun missing = RunCommand("timeout 60 " + AppCommand(folder, "--headless --frames 3 --input " + Quoted(folder / "none.txt"),
                                                                     folder / "missing.log"));
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find((folder / "none.txt").string()), std::string::npos) << missing.out;
}
} // namespace
