// The Ostrak scene's drawn cabinet end to end on a 16:9 landscape screen (568 x 320 points at scale 2,
// 1136 x 640 pixels), in a child process on a copy of the arcade bundle whose configuration says so.
// Where each part shows is worked out from the scene description: the layout's buttons in world
// units (the orthographic view 1024 units high over 640 pixels, centred on the cabinet scene's camera
// position, the layout one unit up), the stick's insets in points times the device's display scale
// 2, the faces' paper colours. The session test program draws its inputs held as tile row 12, read
// back from the picture, which the 16:9 screen shows at 4/3 of the frame's pixels between the sides.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kWidth = 1136, kHeight = 640;
// Pixels of the frame a window point spans.
constexpr int kDisplayScale = 2;
// The cabinet scene's orthographic size and the layout's height above the session.
constexpr double kOrthographicSize = 512.0, kLayoutZ = 1.0;
constexpr double kUnitsPerPixel = 2.0 * kOrthographicSize / kHeight;
// The picture: the session's quad, 1092.2667 units wide, centred; texture texels at 4/3 pixels.
constexpr double kPictureLeft = kWidth / 2.0 - 1092.2667 / 2.0 / kUnitsPerPixel;
constexpr double kTexelPixels = kHeight / 480.0;

struct Rgb
{
    int r, g, b;
};

int ExpandColour3(int c)
{
    return (c << 5) | (c << 2) | (c >> 1);
}

// The program's palette and test tiles (as the session end-to-end tests read them).
Rgb PaletteEntry(int i)
{
    const int word = ((11 + 37 * i) & 0xFF) | (i & 1) << 8;
    return {ExpandColour3((word >> 6) & 7), ExpandColour3(word & 7), ExpandColour3((word >> 3) & 7)};
}

int TestTilePixel(int t, int x, int y)
{
    return (t * 7 + x + 3 * y + x * y) & 15;
}

// Where the machine's picture lies in a frame: its left column and top row (from the top) and the
// pixels a texel of the screen texture takes.
struct Placement
{
    double left, top, texel;
};
// Landscape: the quad's 1092.2667 x 1024 units, centred, over the 640 rows.
const Placement kLandscape = {kPictureLeft, 0.0, kTexelPixels};

// The digit at picture column `column` of tile row `row`, each of its 8 x 8 machine pixels (two
// texels a side, mirrored left to right) sampled at its middle; -1 when it is no digit.
int DigitAt(const Picture& frame, int column, int row, const Placement& at = kLandscape)
{
    for (int d = 0; d < 16; ++d)
    {
        bool same = true;
        for (int i = 1; i < 16 && same; i += 2)
            for (int j = 1; j < 16 && same; j += 2)
            {
                const Rgb want = PaletteEntry(TestTilePixel(d, (15 - j) / 2, i / 2));
                const int x = int(at.left + (column * 16 + j) * at.texel);
                const int y = int(at.top + (row * 16 + i) * at.texel);
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                    return -1;
                const unsigned char* got = frame.At(x, y);
                same = got[0] == want.r && got[1] == want.g && got[2] == want.b;
            }
        if (same)
            return d;
    }
    return -1;
}

int TwoDigits(const Picture& frame, int column, int row, const Placement& at = kLandscape)
{
    const int high = DigitAt(frame, column, row, at), low = DigitAt(frame, column + 1, row, at);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Inputs held as the machine read them: port 0 (the coin, bit 0) and port 1 (player 0).
struct Held
{
    int coin = -1, player = -1;
};

Held HeldOf(const Picture& frame)
{
    return {TwoDigits(frame, 2, 12), TwoDigits(frame, 4, 12)};
}

// A frame pixel, x from the left and y from the bottom, as the engine places things.
Rgb PixelAt(const Picture& frame, double x, double yFromBottom)
{
    const unsigned char* p = frame.At(int(x), frame.height - 1 - int(yFromBottom));
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 3)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Text(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A view of the cabinet: the frame's size, world units a pixel and the view's centre (z). Window
// points, as --input takes them, keep the launch view's 568 x 320 whatever the orientation: the
// shell scales them to the screen as it is.
struct View
{
    double width, height, unitsPerPixel, centreZ;
};
// Portrait on 16:9: the tall orthographic size 605.8666 and the tall camera position's z, 0.
const View kPortraitView = {kHeight, kWidth, 2.0 * 605.8666 / kWidth, 0.0};

// Where the description puts a button of a layout: its centre in frame pixels (y from the bottom),
// half its size, and the paper colour of its face.
struct Spot
{
    double x = 0, y = 0, halfWidth = 0, halfHeight = 0;
    Rgb paper{};
    View view{};
    // The window point of the centre, as --input takes it (from the top).
    int PointX() const { return int(std::lround(x / view.width * (kWidth / kDisplayScale))); }
    int PointY() const { return int(std::lround((1.0 - y / view.height) * (kHeight / kDisplayScale))); }
};

// An on-screen stick's knob: its centre and half size in frame pixels (y from the bottom).
struct Knob
{
    double x = 0, y = 0, half = 0;
};

struct Layout
{
    std::map<std::string, Spot> buttons;
    // Every stick of the layout by its child's name.
    std::map<std::string, Knob> sticks;
    // The first stick's knob: its centre and half size in pixels, its ink; the ring's ink.
    double knobX = 0, knobY = 0, knobHalf = 0;
    Rgb knobInk{}, ringInk{};
    // The two colours of the cabinet's sides.
    std::vector<Rgb> sideColours;
    // The layout's own drawn parts (the portrait one's panels above and below the picture).
    std::map<std::string, Spot> panels;
};

Rgb ColourOf(const json& list)
{
    return {list[0].get<int>(), list[1].get<int>(), list[2].get<int>()};
}

const json* Named(const json& list, const std::string& name)
{
    for (const json& entry : list)
        if (entry.value("name", "") == name)
            return &entry;
    return nullptr;
}

// A game scene's description in the bundle tool's source (Ostrak's by default).
json SceneDescription(const std::string& sceneName = "Ostrak")
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SCENES_SOURCE) / (sceneName + ".scene")));
}

// The landscape view's centre: the cabinet scene's camera position of the session object.
double LandscapeCentreZ(const json& scene)
{
    for (const json& object : scene["objects"])
        if (object.contains("scripts"))
            for (const json& s : object["scripts"])
                if (s["script"] == "CabinetScene")
                    return s["fields"]["cameraPosition"][2].get<double>();
    return 0.0;
}

// A spot of the description's world position (x, z) in a view.
Spot SpotAt(const View& view, double x, double z, double width, double height)
{
    Spot spot;
    spot.view = view;
    spot.x = view.width / 2.0 + x / view.unitsPerPixel;
    spot.y = view.height / 2.0 + (z - view.centreZ) / view.unitsPerPixel;
    spot.halfWidth = width / 2.0 / view.unitsPerPixel;
    spot.halfHeight = height / 2.0 / view.unitsPerPixel;
    return spot;
}

// The layout of a scene's cabinet variant (the session's first landscape variant) as drawn in a view.
Layout LayoutFromDescription(const char* layoutName = "LandscapeWide", const View* given = nullptr,
                             const std::string& sceneName = "Ostrak")
{
    Layout layout;
    const json scene = SceneDescription(sceneName);
    const View view = given ? *given : View{double(kWidth), double(kHeight), kUnitsPerPixel, LandscapeCentreZ(scene)};
    std::map<std::string, std::string> materialTexture;
    for (const json& m : scene["materials"])
        if (m.contains("textures"))
            materialTexture[m["name"]] = m["textures"]["_MainTex"];
    std::string variantName;
    for (const json& object : scene["objects"])
        if (object.contains("fields") && object["fields"].contains("wideScreenCabinets"))
            variantName = object["fields"]["wideScreenCabinets"][0];
    const json* cabinet = Named(scene["prefabs"], variantName);
    const json* wide = Named((*cabinet)["children"], layoutName);
    for (const json& child : (*wide)["children"])
    {
        const std::string name = child["name"];
        if (child.value("script", "") == "Joystick")
        {
            const json& inset = child["guiTexture"]["pixelInset"];
            Knob knob;
            knob.half = inset[2].get<double>() * kDisplayScale / 2.0;
            knob.x = inset[0].get<double>() * kDisplayScale + knob.half;
            knob.y = inset[1].get<double>() * kDisplayScale + knob.half;
            if (layout.sticks.empty())
            {
                layout.knobHalf = knob.half;
                layout.knobX = knob.x;
                layout.knobY = knob.y;
            }
            layout.sticks[name] = knob;
            layout.knobInk = ColourOf((*Named(scene["textures"], "StickKnob"))["ink"]);
            // A wheel's stick has the wheel's rim for its ring, no ring of its own.
            if (const json* ring = Named(scene["textures"], "StickRing"))
                layout.ringInk = ColourOf((*ring)["ink"]);
            continue;
        }
        if (child.contains("guiTexture"))
            continue;
        if (!child.contains("fields"))
        {
            layout.panels[name] = SpotAt(view, child["position"][0].get<double>(),
                                         child["position"][2].get<double>() + kLayoutZ, child["scale"][0].get<double>(),
                                         -child["scale"][2].get<double>());
            continue;
        }
        Spot spot = SpotAt(view, child["position"][0].get<double>(), child["position"][2].get<double>() + kLayoutZ,
                           child["fields"]["width"].get<double>(), child["fields"]["height"].get<double>());
        spot.paper = ColourOf((*Named(scene["textures"], materialTexture[child["material"]]))["paper"]);
        layout.buttons[name] = spot;
    }
    for (const json& cell : (*Named(scene["textures"], "CabinetSide"))["grid"])
        layout.sideColours.push_back(ColourOf(cell));
    return layout;
}

// The pause menu of the description in a view (made at the origin): its close button, its panel,
// the option list's place and its items' paper.
struct Menu
{
    Spot close, panel, list;
    Rgb optionPaper{};
    std::vector<Rgb> panelColours;
    // The option list's items, top down (the list lays them out from its top, the item spacing
    // before each), and the paper of an item's second face, the selected one.
    std::vector<Spot> items;
    Rgb selectedPaper{};
};

// The registry's menu prefab of the view's orientation ("landscapeMenuPrefab" or "portraitMenuPrefab").
Menu MenuFromDescription(const View& view, const char* registryField = "landscapeMenuPrefab")
{
    Menu menu;
    const json scene = SceneDescription();
    std::map<std::string, std::string> materialTexture;
    for (const json& m : scene["materials"])
        if (m.contains("textures"))
            materialTexture[m["name"]] = m["textures"]["_MainTex"];
    auto paperOf = [&](const json& withMaterial) {
        return ColourOf((*Named(scene["textures"], materialTexture[withMaterial["material"]]))["paper"]);
    };
    const json* registry = Named(scene["prefabs"], "MenuPrefabRegistry");
    const json* pause = Named(scene["prefabs"], (*registry)["fields"][registryField].get<std::string>());
    for (const json& child : (*pause)["children"])
    {
        const std::string name = child["name"];
        const double x = child["position"][0].get<double>(), z = child["position"][2].get<double>();
        if (name == "CloseButton")
        {
            menu.close = SpotAt(view, x, z, child["fields"]["width"].get<double>(), child["fields"]["height"].get<double>());
            menu.close.paper = paperOf(child);
        }
        else if (name == "MenuPanel")
        {
            menu.panel = SpotAt(view, x, z, child["scale"][0].get<double>(), -child["scale"][2].get<double>());
            for (const json& cell : (*Named(scene["textures"], materialTexture[child["material"]]))["grid"])
                menu.panelColours.push_back(ColourOf(cell));
        }
        else if (name == "OptionList")
        {
            menu.list = SpotAt(view, x, z, child["fields"]["viewableArea"][0].get<double>(),
                               child["fields"]["viewableArea"][1].get<double>());
            const json* item = Named(scene["prefabs"], child["fields"]["prefabItems"][0]["item"]);
            menu.optionPaper = paperOf(*item);
            menu.selectedPaper =
                ColourOf((*Named(scene["textures"], materialTexture[(*item)["material"]]))["faces"][0]["paper"]);
            const double spacing = child["fields"]["itemSpacing"].get<double>();
            double top = z + child["fields"]["viewableArea"][1].get<double>() / 2.0;
            for (const json& entry : child["fields"]["prefabItems"])
            {
                const json& fields = (*Named(scene["prefabs"], entry["item"]))["fields"];
                const double width = fields["width"].get<double>(), height = fields["height"].get<double>();
                menu.items.push_back(SpotAt(view, x, top - spacing - height / 2.0, width, height));
                top -= spacing + height;
            }
        }
    }
    return menu;
}

// Pixels of a colour inside a spot.
int PixelsOf(const Picture& frame, const Spot& spot, Rgb colour)
{
    int count = 0;
    for (int y = int(spot.y - spot.halfHeight); y < int(spot.y + spot.halfHeight); ++y)
        for (int x = int(spot.x - spot.halfWidth); x < int(spot.x + spot.halfWidth); ++x)
            count += Near(PixelAt(frame, x, y), colour, 2);
    return count;
}

bool PanelColour(const Menu& menu, Rgb c)
{
    for (const Rgb& p : menu.panelColours)
        if (Near(c, p, 2))
            return true;
    return false;
}

std::string MouseClick(const Spot& at, int down, int up)
{
    const std::string point = " " + std::to_string(at.PointX()) + " " + std::to_string(at.PointY()) + "\n";
    return std::to_string(down - 1) + " mouse-move" + point + std::to_string(down) + " mouse-down" + point +
           std::to_string(up) + " mouse-up" + point;
}

// The mouse script of the drawn controls: the coin button at 11 (let go at 13), the stick's knob
// taken at 31 and pulled right by its half size at 32 (full right) until 40, the first button at 51
// and the second at 61; then the keys for the same inputs: 5 (the coin) at 70, Left Ctrl (button A,
// the player's button) held 80-82 and Space (button C, the start) held 90-92; and the virtual game
// controller's d-pad right held 95-97.
constexpr int kKnobDown = 31, kKnobUp = 40;

std::string MouseScript(const Layout& layout)
{
    const int pull = int(std::lround(layout.knobHalf / kDisplayScale));
    const int x = int(std::lround(layout.knobX / kDisplayScale));
    const int y = int(std::lround((kHeight - layout.knobY) / kDisplayScale));
    const std::string knobAt = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    const std::string knobPulled = " " + std::to_string(x + pull) + " " + std::to_string(y) + "\n";
    return MouseClick(layout.buttons.at("CoinButton"), 11, 13) + std::to_string(kKnobDown - 1) + " mouse-move" + knobAt +
           std::to_string(kKnobDown) + " mouse-down" + knobAt + std::to_string(kKnobDown + 1) + " mouse-move" + knobPulled +
           std::to_string(kKnobUp) + " mouse-up" + knobPulled + MouseClick(layout.buttons.at("FirstButton"), 51, 53) +
           MouseClick(layout.buttons.at("SecondButton"), 61, 63) +
           "70 key-down 5\n71 key-up 5\n80 key-down Left Ctrl\n83 key-up Left Ctrl\n90 key-down Space\n93 key-up Space\n"
           "95 controller-button dpright down\n98 controller-button dpright up\n";
}

class CabinetControlsRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Once for the suites built on this one too.
        if (!s_Bundle.empty())
            return;
        s_Layout = LayoutFromDescription();
        s_Folder = Scratch("cabinet-controls-e2e");
        s_Bundle = s_Folder / "bundle";
        fs::copy(CORVA_ARCADE_BUNDLE, s_Bundle, fs::copy_options::recursive);
        json configuration = json::parse(ReadText(s_Bundle / "Configuration.json"));
        configuration["device"]["screenWidth"] = kWidth / kDisplayScale;
        configuration["device"]["screenHeight"] = kHeight / kDisplayScale;
        configuration["device"]["screenScale"] = kDisplayScale;
        configuration["device"]["nativeScale"] = kDisplayScale;
        std::ofstream(s_Bundle / "Configuration.json") << configuration.dump(2);
    }

    // Runs the script headless for `frames` frames; the frames land in folder/frames, the sound in
    // folder/capture.raw when `capture` is set (SDL's disk driver).
    static CommandRun Run(const fs::path& folder, const std::string& script, int frames, bool capture = false,
                          bool windowed = false, const std::string& scene = "Ostrak")
    {
        return RunCommand(RunLine(folder, script, frames, capture, windowed, scene));
    }

    // The command Run runs, its folder made and its script written.
    static std::string RunLine(const fs::path& folder, const std::string& script, int frames, bool capture = false,
                               bool windowed = false, const std::string& scene = "Ostrak")
    {
        fs::create_directories(folder / "data");
        std::ofstream(folder / "input.txt") << script;
        const std::string audio = capture ? "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(folder / "capture.raw")
                                          : std::string("SDL_AUDIODRIVER=dummy");
        // Input comes by frame number and the clock by the fixed step, so only the capture, whose
        // sound is timed against the frames as they are paced, and the window keep the refresh's pace.
        const std::string unpaced = capture || windowed ? "" : " --unpaced";
        const std::string app = "env XDG_DATA_HOME=" + Quoted(folder / "data") + " " + audio +
                                (windowed ? " SDL_VIDEODRIVER=x11" : "") + " CORVA_BUNDLE_DIR=" + Quoted(s_Bundle) + " " +
                                CORVA_APP_BINARY + (windowed ? "" : " --headless") + unpaced + " --scene " + scene + " --frame-time 0.0333333 --frames " +
                                std::to_string(frames) + " --png " + Quoted(folder / "frames") + " --input " +
                                Quoted(folder / "input.txt") + " --log " + Quoted(folder / "app.log");
        return windowed ? "timeout 180 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x800x24' " + app : app;
    }

    // The runs of the cases below whose scripts need nothing from another run, by folder name: all
    // of them side by side at the first case's call (each child spends much of its run starting the
    // engine and loading, one core's work), the capture's run aside.
    static const CommandRun& Batched(const std::string& name);
    static std::string PauseTurnScript();
    static std::string PlayerPickScript();
    static std::string FingersScript();
    static std::string SquareRunLine();

    static Layout s_Layout;
    static fs::path s_Folder, s_Bundle;
    static std::map<std::string, CommandRun> s_Batched;
};

Layout CabinetControlsRun::s_Layout;
fs::path CabinetControlsRun::s_Folder, CabinetControlsRun::s_Bundle;
std::map<std::string, CommandRun> CabinetControlsRun::s_Batched;

constexpr int kMouseFrames = 100, kPauseTurnFrames = 150, kPlayerPickFrames = 135, kFingersFrames = 50,
              kWindowFrames = 70, kSquareFrames = 22;
// The batched runs at once.
constexpr int kBatchedAtOnce = 4;

const CommandRun& CabinetControlsRun::Batched(const std::string& name)
{
    if (s_Batched.empty())
    {
        const std::string mouse = MouseScript(s_Layout);
        const std::vector<std::pair<std::string, std::string>> lines = {
            {"pause-turn", RunLine(s_Folder / "pause-turn", PauseTurnScript(), kPauseTurnFrames)},
            {"player-pick", RunLine(s_Folder / "player-pick", PlayerPickScript(), kPlayerPickFrames)},
            {"mouse", RunLine(s_Folder / "mouse", mouse, kMouseFrames)},
            {"mouse-window", RunLine(s_Folder / "mouse-window", mouse, kWindowFrames, false, true)},
            {"mouse-headless", RunLine(s_Folder / "mouse-headless", mouse, kWindowFrames)},
            {"fingers", RunLine(s_Folder / "fingers", FingersScript(), kFingersFrames)},
            {"square", SquareRunLine()},
        };
        std::vector<std::string> commands;
        for (const auto& line : lines)
            commands.push_back(line.second);
        const std::vector<CommandRun> runs = RunCommands(commands, kBatchedAtOnce);
        for (size_t i = 0; i < lines.size(); ++i)
            s_Batched[lines[i].first] = runs[i];
    }
    return s_Batched.at(name);
}

// The mouse on the drawn controls and the keys for the same inputs (MouseScript).
TEST_F(CabinetControlsRun, TheDrawnButtonsAndStickTakeTheMouseAndSetTheKeysBits)
{
    const Layout& layout = s_Layout;
    ASSERT_EQ(layout.buttons.size(), 5u) << "menu, coin, rotate, first and second button in the wide layout";
    const int knobDown = kKnobDown, knobMove = kKnobDown + 1, knobUp = kKnobUp;
    const int frames = kMouseFrames;
    const fs::path folder = s_Folder / "mouse";
    const CommandRun& run = Batched("mouse");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");

    std::vector<Picture> shot(frames + 1);
    std::vector<Held> held(frames + 1);
    for (int f = 1; f <= frames; ++f)
    {
        shot[f] = ReadPng(FramePath(folder / "frames", f));
        ASSERT_EQ(shot[f].width, kWidth) << "frame " << f;
        ASSERT_EQ(shot[f].height, kHeight) << "frame " << f;
        held[f] = HeldOf(shot[f]);
        // The machine's picture comes up within the first frames; from then on every frame shows it.
        if (f < 5 && (held[f].coin < 0 || held[f].player < 0))
        {
            held[f] = Held{0, 0};
            continue;
        }
        ASSERT_GE(held[f].coin, 0) << "the inputs row is readable in frame " << f;
        ASSERT_GE(held[f].player, 0) << "the inputs row is readable in frame " << f;
    }

    // Drawn before any input: the shared buttons' faces (their paper beside the label), the sides in
    // their stripes; the game's own buttons and the stick wait for the first coin. After it all five
    // faces show.
    const Picture& before = shot[5];
    const Picture& after = shot[knobDown - 2];
    for (const auto& [name, spot] : layout.buttons)
    {
        const bool shared = name == "MenuButton" || name == "CoinButton" || name == "RotateButton";
        const Rgb got = PixelAt(before, spot.x - spot.halfWidth + 6, spot.y);
        EXPECT_EQ(Near(got, spot.paper, 2), shared) << name << " face at its left edge before the coin: " << Text(got)
                                                    << " for " << Text(spot.paper);
        const Rgb shown = PixelAt(after, spot.x - spot.halfWidth + 6, spot.y);
        EXPECT_TRUE(Near(shown, spot.paper, 2)) << name << " face after the coin: " << Text(shown);
        const Rgb outside = PixelAt(after, spot.x, spot.y + spot.halfHeight + 4);
        EXPECT_FALSE(Near(outside, spot.paper, 30)) << name << " ends at its top edge";
    }
    for (double x : {4.0, kWidth - 4.0})
    {
        const Rgb side = PixelAt(before, x, kHeight / 2.0);
        bool stripe = false;
        for (const Rgb& c : layout.sideColours)
            stripe = stripe || Near(side, c, 2);
        EXPECT_TRUE(stripe) << "the cabinet's side at x " << x << ": " << Text(side);
    }
    EXPECT_FALSE(Near(PixelAt(before, layout.knobX, layout.knobY), layout.knobInk, 30)) << "the stick waits for the coin";

    // The coin by mouse: the coin bit on one frame, the player's start three frames later.
    std::vector<int> coinFrames, startFrames, rightFrames, buttonFrames;
    for (int f = 1; f <= frames; ++f)
    {
        if (held[f].coin & 0x01)
            coinFrames.push_back(f);
        if (held[f].player & 0x20)
            startFrames.push_back(f);
        if (held[f].player & 0x08)
            rightFrames.push_back(f);
        if (held[f].player & 0x10)
            buttonFrames.push_back(f);
        EXPECT_EQ(held[f].player & ~0x38, 0) << "no other input of player 0, frame " << f;
    }
    ASSERT_EQ(coinFrames.size(), 2u) << "the coin button by mouse and the 5 key, one frame each";
    EXPECT_GE(coinFrames[0], 11) << "the coin on the press";
    EXPECT_LE(coinFrames[0], 12) << "the coin on the press";
    EXPECT_GE(coinFrames[1], 70) << "the 5 key sets the same bit";
    EXPECT_LE(coinFrames[1], 71) << "the 5 key sets the same bit";
    ASSERT_FALSE(startFrames.empty());
    EXPECT_EQ(startFrames[0], coinFrames[0] + 3) << "the first coin joins the player three frames later";
    EXPECT_EQ(DigitAt(shot[coinFrames[0] + 4], 2, 10), 1) << "and the game runs";

    // The stick shows with the coin; the knob follows the pulled mouse to the edge of its travel
    // while the ring stays; right is held from the pull to the release and not a frame longer.
    const Picture& shown = after;
    EXPECT_TRUE(Near(PixelAt(shown, layout.knobX, layout.knobY), layout.knobInk, 2)) << "the knob after the coin";
    const double ringAt = layout.knobHalf * 1.8;
    for (double dx : {-ringAt, ringAt})
    {
        const Rgb ring = PixelAt(shown, layout.knobX + dx, layout.knobY);
        EXPECT_TRUE(ring.b > ring.r + 40 && ring.b > ring.g + 40) << "the ring at " << dx << ": " << Text(ring);
    }
    const Picture& pulled = shot[knobMove + 2];
    EXPECT_TRUE(Near(PixelAt(pulled, layout.knobX + ringAt, layout.knobY), layout.knobInk, 2)) << "the knob moved right";
    const Rgb ringLeft = PixelAt(pulled, layout.knobX - ringAt, layout.knobY);
    EXPECT_TRUE(ringLeft.b > ringLeft.r + 40) << "the ring stays around the centre: " << Text(ringLeft);
    ASSERT_FALSE(rightFrames.empty()) << "the pulled stick holds right";
    std::vector<int> padFrames;
    while (!rightFrames.empty() && rightFrames.back() > knobUp)
    {
        padFrames.insert(padFrames.begin(), rightFrames.back());
        rightFrames.pop_back();
    }
    ASSERT_FALSE(rightFrames.empty()) << "the pulled stick holds right";
    EXPECT_GE(rightFrames.front(), knobMove);
    EXPECT_LE(rightFrames.front(), knobMove + 1);
    EXPECT_EQ(rightFrames.back(), knobUp) << "released with the mouse";
    EXPECT_EQ(int(rightFrames.size()), rightFrames.back() - rightFrames.front() + 1) << "held throughout";
    // The controller's d-pad sets the same bit while held, three frames.
    ASSERT_EQ(padFrames.size(), 3u) << "the d-pad's right, held three frames";
    EXPECT_GE(padFrames.front(), 95);
    EXPECT_LE(padFrames.front(), 96);
    EXPECT_EQ(padFrames.back(), padFrames.front() + 2);
    EXPECT_TRUE(Near(PixelAt(shot[knobUp + 1], layout.knobX, layout.knobY), layout.knobInk, 2)) << "the knob back";

    // The first button (the start) and the second (the player's button) by mouse, one frame each on
    // the press; the keys of the same columns while held.
    ASSERT_GE(startFrames.size(), 3u) << "the coin's join, the first button and Space";
    EXPECT_GE(startFrames[1], 51) << "the first button";
    EXPECT_LE(startFrames[1], 52) << "the first button";
    std::vector<int> spaceFrames(startFrames.begin() + 2, startFrames.end());
    ASSERT_FALSE(buttonFrames.empty());
    EXPECT_GE(buttonFrames[0], 61) << "the second button";
    EXPECT_LE(buttonFrames[0], 62) << "the second button";
    std::vector<int> ctrlFrames(buttonFrames.begin() + 1, buttonFrames.end());
    for (const auto* keyed : {&ctrlFrames, &spaceFrames})
    {
        ASSERT_FALSE(keyed->empty());
        const int from = keyed == &ctrlFrames ? 80 : 90;
        EXPECT_GE(keyed->front(), from) << "the key's bit from its press";
        EXPECT_LE(keyed->front(), from + 1) << "the key's bit from its press";
        EXPECT_EQ(keyed->back(), keyed->front() + 2) << "for the three frames it is held, not one longer";
        EXPECT_EQ(int(keyed->size()), 3) << "held throughout";
    }
}
// Paused by the mouse on the menu button at 30 (let go at 32) with Right held from 20 to 80: the
// machine stands still under the kind-0 menu, the touch controls hidden; the menu's close button by
// mouse at 50 (let go at 52, the click) resumes, and the held Right is not seen for the ten frames
// after it. The device turns to portrait at 90: the portrait cabinet with the session at the portrait
// placement; the menu button there at 100 pauses again and the portrait menu's close button by mouse
// at 106 (let go at 108) resumes; the menu button at 114 pauses once more, the turn back at 120
// rebuilds the open menu in landscape, and Escape at 130 resumes for good.
// The portrait layout, the scene and the two pause menus, as the description places them.
struct PauseTurnParts
{
    Layout tall;
    json scene;
    View landscapeView{};
    Menu landscapeMenu, portraitMenu;
};

PauseTurnParts PauseTurnPartsFromDescription()
{
    PauseTurnParts parts;
    parts.tall = LayoutFromDescription("Portrait", &kPortraitView);
    parts.scene = SceneDescription();
    parts.landscapeView = View{double(kWidth), double(kHeight), kUnitsPerPixel, LandscapeCentreZ(parts.scene)};
    parts.landscapeMenu = MenuFromDescription(parts.landscapeView);
    parts.portraitMenu = MenuFromDescription(kPortraitView, "portraitMenuPrefab");
    return parts;
}

std::string CabinetControlsRun::PauseTurnScript()
{
    const Layout& wide = s_Layout;
    const PauseTurnParts parts = PauseTurnPartsFromDescription();
    const Layout& tall = parts.tall;
    const Menu& landscapeMenu = parts.landscapeMenu;
    const Menu& portraitMenu = parts.portraitMenu;
    return MouseClick(wide.buttons.at("CoinButton"), 11, 13) + "20 key-down Right\n" +
           MouseClick(wide.buttons.at("MenuButton"), 30, 32) + MouseClick(landscapeMenu.close, 50, 52) +
           "80 key-up Right\n90 orientation 1\n" + MouseClick(tall.buttons.at("MenuButton"), 100, 102) +
           MouseClick(portraitMenu.close, 106, 108) + MouseClick(tall.buttons.at("MenuButton"), 114, 116) +
           "120 orientation 3\n130 key-down Escape\n131 key-up Escape\n";
}

TEST_F(CabinetControlsRun, PausedByMouseTheMenuCoversTheStillMachineAndATurnRebuildsIt)
{
    const Layout& wide = s_Layout;
    const PauseTurnParts parts = PauseTurnPartsFromDescription();
    const Layout& tall = parts.tall;
    const json& scene = parts.scene;
    const View& landscapeView = parts.landscapeView;
    const Menu& landscapeMenu = parts.landscapeMenu;
    const Menu& portraitMenu = parts.portraitMenu;
    ASSERT_EQ(tall.buttons.size(), 5u) << "the portrait layout's buttons";
    // The portrait placement of the wide cabinet: the session's quad at its scale, centred at z 2.
    const json& placement = (*Named(scene["prefabs"], "WideCabinet"))["fields"]["portrait"];
    const double pictureWidth = placement["scaleX"].get<double>() / kPortraitView.unitsPerPixel;
    const double pictureHeight = -placement["scaleZ"].get<double>() / kPortraitView.unitsPerPixel;
    const double pictureCentre = kPortraitView.height / 2.0 + 2.0 / kPortraitView.unitsPerPixel;
    const Placement portrait = {kPortraitView.width / 2.0 - pictureWidth / 2.0,
                                kPortraitView.height - pictureCentre - pictureHeight / 2.0, pictureHeight / 480.0};

    const int frames = kPauseTurnFrames;
    const fs::path folder = s_Folder / "pause-turn";
    const CommandRun& run = Batched("pause-turn");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");

    std::vector<Picture> shot(frames + 1);
    std::vector<int> counter(frames + 1, -1);
    std::vector<Held> held(frames + 1);
    std::vector<bool> tallFrame(frames + 1, false);
    for (int f = 1; f <= frames; ++f)
    {
        shot[f] = ReadPng(FramePath(folder / "frames", f));
        tallFrame[f] = shot[f].width == kHeight && shot[f].height == kWidth;
        ASSERT_TRUE(tallFrame[f] || (shot[f].width == kWidth && shot[f].height == kHeight)) << "frame " << f;
        const Placement& at = tallFrame[f] ? portrait : kLandscape;
        counter[f] = TwoDigits(shot[f], 2, 2, at);
        held[f] = {TwoDigits(shot[f], 2, 12, at), TwoDigits(shot[f], 4, 12, at)};
        if (f >= 5)
        {
            ASSERT_GE(counter[f], 0) << "the counter is readable in frame " << f << (tallFrame[f] ? " (portrait)" : "");
        }
    }
    // The runs of frames in which the counter stands still.
    std::vector<std::pair<int, int>> still;
    for (int f = 6; f <= frames; ++f)
        if (counter[f] == counter[f - 1])
        {
            if (!still.empty() && still.back().second == f - 1)
                still.back().second = f;
            else
                still.push_back({f, f});
        }
        else if (tallFrame[f] == tallFrame[f - 1])
        {
            EXPECT_EQ(counter[f], (counter[f - 1] + 1) & 0xFF) << "one machine frame a frame, frame " << f;
        }
        else
        {
            // The first frame of a turn is drawn after the machine step the frame before it had not
            // shown yet: it is one step ahead.
            const int step = (counter[f] - counter[f - 1]) & 0xFF;
            EXPECT_TRUE(step == 1 || step == 2) << "the turn's frame " << f << " moves by " << step;
        }
    ASSERT_EQ(still.size(), 3u) << "three pauses";

    // The first pause: from the menu button's press to the close button's click.
    const auto [pausedFrom, pausedTo] = still[0];
    EXPECT_GE(pausedFrom, 30);
    EXPECT_LE(pausedFrom, 32);
    EXPECT_GE(pausedTo, 52) << "until the close button's click";
    EXPECT_LE(pausedTo, 53) << "until the close button's click";
    const Picture& paused = shot[40];
    EXPECT_TRUE(PanelColour(landscapeMenu, PixelAt(paused, landscapeMenu.panel.x - landscapeMenu.panel.halfWidth + 4,
                                                   landscapeMenu.panel.y + landscapeMenu.panel.halfHeight / 2)))
        << "the menu's panel over the cabinet";
    EXPECT_GT(PixelsOf(paused, landscapeMenu.list, landscapeMenu.optionPaper), 2 * 2000) << "the three player choices";
    EXPECT_GT(PixelsOf(paused, landscapeMenu.items[0], landscapeMenu.selectedPaper), 2000) << "the stored first selected";
    EXPECT_TRUE(Near(PixelAt(paused, landscapeMenu.close.x - landscapeMenu.close.halfWidth + 6, landscapeMenu.close.y),
                     landscapeMenu.close.paper, 2))
        << "the close button";
    for (const auto& [name, spot] : wide.buttons)
    {
        EXPECT_FALSE(Near(PixelAt(paused, spot.x - spot.halfWidth + 6, spot.y), spot.paper, 2))
            << name << " hidden while paused";
    }
    EXPECT_FALSE(Near(PixelAt(paused, wide.knobX, wide.knobY), wide.knobInk, 30)) << "the stick hidden while paused";
    EXPECT_FALSE(Near(PixelAt(shot[pausedTo + 2], landscapeMenu.close.x - landscapeMenu.close.halfWidth + 6,
                              landscapeMenu.close.y),
                      landscapeMenu.close.paper, 2))
        << "the menu went with the resume";

    // Right: held before the pause; after the resume, the first running frame and the nine after it
    // see nothing of it, the eleventh does, until the key comes up.
    const int resumed = pausedTo + 1;
    for (int f = 22; f < pausedFrom; ++f)
    {
        EXPECT_EQ(held[f].player & 0x08, 0x08) << "Right held before the pause, frame " << f;
    }
    for (int f = resumed; f < resumed + 10; ++f)
    {
        EXPECT_EQ(held[f].player & 0x08, 0) << "nothing in the ten frames after the resume, frame " << f;
    }
    for (int f = resumed + 10; f <= 80; ++f)
    {
        EXPECT_EQ(held[f].player & 0x08, 0x08) << "Right held again after the block, frame " << f;
    }
    // (The portrait menu's panel covers the inputs row: frames where it cannot be read are left out.)
    for (int f = 82; f <= frames; ++f)
        if (held[f].player >= 0)
        {
            EXPECT_EQ(held[f].player, 0) << "nothing held after the key came up, frame " << f;
        }

    // The turn: portrait frames from the turn until the turn back, the picture at the portrait
    // placement (its counter and inputs read there), the portrait layout's faces and stick.
    for (int f = 92; f <= 119; ++f)
    {
        EXPECT_TRUE(tallFrame[f]) << "portrait after the turn, frame " << f;
    }
    for (int f = 122; f <= frames; ++f)
    {
        EXPECT_FALSE(tallFrame[f]) << "landscape after the turn back, frame " << f;
    }
    const Picture& upright = shot[98];
    for (const auto& [name, spot] : tall.buttons)
    {
        EXPECT_TRUE(Near(PixelAt(upright, spot.x - spot.halfWidth + 6, spot.y), spot.paper, 2))
            << name << " of the portrait layout: " << Text(PixelAt(upright, spot.x - spot.halfWidth + 6, spot.y));
    }
    EXPECT_TRUE(Near(PixelAt(upright, tall.knobX, tall.knobY), tall.knobInk, 2)) << "the portrait stick";
    // The portrait cabinet's panels fill the screen above and below the picture, in the sides'
    // stripes: each reaches the screen's edge and the picture's, and the picture is not under them.
    ASSERT_EQ(tall.panels.size(), 2u) << "the panels above and below the picture";
    const double pictureTopFromBottom = kPortraitView.height - portrait.top;
    const double pictureBottomFromBottom = pictureTopFromBottom - pictureHeight;
    for (const auto& [name, panel] : tall.panels)
    {
        const bool above = panel.y > kPortraitView.height / 2.0;
        EXPECT_NEAR(above ? panel.y + panel.halfHeight : panel.y - panel.halfHeight, above ? kPortraitView.height : 0.0,
                    1.0)
            << name << " reaches the screen's edge";
        EXPECT_NEAR(above ? panel.y - panel.halfHeight : panel.y + panel.halfHeight,
                    above ? pictureTopFromBottom : pictureBottomFromBottom, 1.0)
            << name << " meets the picture";
        for (double x : {6.0, kPortraitView.width - 6.0})
            for (double y : {panel.y - panel.halfHeight + 3, panel.y + panel.halfHeight - 3})
            {
                bool stripe = false;
                for (const Rgb& c : wide.sideColours)
                    stripe = stripe || Near(PixelAt(upright, x, y), c, 2);
                EXPECT_TRUE(stripe) << name << " at (" << x << ", " << y << "): " << Text(PixelAt(upright, x, y));
            }
    }

    // The second pause: from the portrait menu button to the portrait menu's close button by mouse,
    // the menu drawn in portrait; the third from the menu button again to Escape, the open menu
    // rebuilt in landscape by the turn back.
    const auto [againFrom, againTo] = still[1];
    EXPECT_GE(againFrom, 100);
    EXPECT_LE(againFrom, 102);
    EXPECT_GE(againTo, 108) << "until the portrait close button's click";
    EXPECT_LE(againTo, 109) << "until the portrait close button's click";
    EXPECT_TRUE(Near(PixelAt(shot[104], portraitMenu.close.x - portraitMenu.close.halfWidth + 6, portraitMenu.close.y),
                     portraitMenu.close.paper, 2))
        << "the menu in portrait";
    EXPECT_FALSE(Near(PixelAt(shot[againTo + 2], portraitMenu.close.x - portraitMenu.close.halfWidth + 6,
                              portraitMenu.close.y),
                      portraitMenu.close.paper, 2))
        << "the portrait menu went with its close button";
    const auto [thirdFrom, thirdTo] = still[2];
    EXPECT_GE(thirdFrom, 114);
    EXPECT_LE(thirdFrom, 116);
    EXPECT_GE(thirdTo, 130) << "until Escape";
    EXPECT_LE(thirdTo, 131) << "until Escape";
    // Its own panel, taller than the landscape one (below the counter's row, which stays readable):
    // drawn to its ends.
    ASSERT_GT(2 * portraitMenu.panel.halfHeight * kPortraitView.unitsPerPixel,
              2 * landscapeMenu.panel.halfHeight * landscapeView.unitsPerPixel + 100)
        << "the portrait panel is the taller one";
    // (20 pixels in: the filtered texture's edge rows blend with the wrapped opposite edge.)
    for (const double y : {portraitMenu.panel.y + portraitMenu.panel.halfHeight - 20,
                           portraitMenu.panel.y - portraitMenu.panel.halfHeight + 20})
        EXPECT_TRUE(PanelColour(portraitMenu, PixelAt(shot[104], portraitMenu.panel.x - portraitMenu.panel.halfWidth + 4, y)))
            << "the portrait panel at " << y << ": "
            << Text(PixelAt(shot[104], portraitMenu.panel.x - portraitMenu.panel.halfWidth + 4, y));
    EXPECT_GT(PixelsOf(shot[104], portraitMenu.list, portraitMenu.optionPaper), 2 * 2000) << "its option list";
    EXPECT_GT(PixelsOf(shot[104], portraitMenu.items[0], portraitMenu.selectedPaper), 2000) << "its stored choice";
    EXPECT_TRUE(Near(PixelAt(shot[126], landscapeMenu.close.x - landscapeMenu.close.halfWidth + 6, landscapeMenu.close.y),
                     landscapeMenu.close.paper, 2))
        << "the menu rebuilt in landscape";
    EXPECT_GT(PixelsOf(shot[126], landscapeMenu.list, landscapeMenu.optionPaper), 2 * 2000) << "with its option list";
    EXPECT_GT(PixelsOf(shot[126], landscapeMenu.items[0], landscapeMenu.selectedPaper), 2000) << "its stored choice";
}

// Picking a player in the pause menu: the rotate toggle first, by mouse at 6 and 14 (its press turns
// it), shows its second face ("locked") while the rotation is locked and its first again after; the
// coin at 21 starts the stored player 1's game and Right is held from 30 to 130. The menu button at 40
// pauses with the stored first choice selected; "player 2" picked at 50 shows the selected face on it
// and becomes the session's player: after the close at 60 Right is no longer player 1's (the row shows
// player 1's port). Opened again at 80 the menu shows the stored "player 2"; "player 1" picked at 90
// and the close at 100 give Right back to player 1's port once the ten frames after the resume passed.
std::string CabinetControlsRun::PlayerPickScript()
{
    const Layout& wide = s_Layout;
    const View view{double(kWidth), double(kHeight), kUnitsPerPixel, LandscapeCentreZ(SceneDescription())};
    const Menu menu = MenuFromDescription(view);
    const Spot& rotate = wide.buttons.at("RotateButton");
    return MouseClick(rotate, 6, 7) + MouseClick(rotate, 14, 15) + MouseClick(wide.buttons.at("CoinButton"), 21, 23) +
           "30 key-down Right\n" + MouseClick(wide.buttons.at("MenuButton"), 40, 42) + MouseClick(menu.items[1], 50, 52) +
           MouseClick(menu.close, 60, 62) + MouseClick(wide.buttons.at("MenuButton"), 80, 82) +
           MouseClick(menu.items[0], 90, 92) + MouseClick(menu.close, 100, 102) + "130 key-up Right\n";
}

TEST_F(CabinetControlsRun, APlayerPickedInThePauseMenuIsTheSessionsPlayerAndShowsItsFace)
{
    const Layout& wide = s_Layout;
    const json scene = SceneDescription();
    const View view{double(kWidth), double(kHeight), kUnitsPerPixel, LandscapeCentreZ(scene)};
    const Menu menu = MenuFromDescription(view);
    ASSERT_EQ(menu.items.size(), 3u) << "the three player choices";
    const Spot& rotate = wide.buttons.at("RotateButton");
    const Rgb lockedPaper = ColourOf((*Named(scene["textures"], "RotateFace"))["faces"][0]["paper"]);
    const int frames = kPlayerPickFrames;
    const fs::path folder = s_Folder / "player-pick";
    const CommandRun& run = Batched("player-pick");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");

    std::vector<Picture> shot(frames + 1);
    std::vector<int> counter(frames + 1, -1);
    std::vector<Held> held(frames + 1);
    for (int f = 1; f <= frames; ++f)
    {
        shot[f] = ReadPng(FramePath(folder / "frames", f));
        ASSERT_EQ(shot[f].width, kWidth) << "frame " << f;
        counter[f] = TwoDigits(shot[f], 2, 2);
        held[f] = HeldOf(shot[f]);
    }
    auto faceAt = [&](int f, const Spot& spot) { return PixelAt(shot[f], spot.x - spot.halfWidth + 6, spot.y); };

    EXPECT_TRUE(Near(faceAt(5, rotate), rotate.paper, 2)) << "the rotate face first: " << Text(faceAt(5, rotate));
    EXPECT_TRUE(Near(faceAt(10, rotate), lockedPaper, 2)) << "the locked face while locked: " << Text(faceAt(10, rotate));
    EXPECT_TRUE(Near(faceAt(18, rotate), rotate.paper, 2)) << "the rotate face again: " << Text(faceAt(18, rotate));

    // The two pauses by the counter standing still.
    std::vector<std::pair<int, int>> still;
    for (int f = 6; f <= frames; ++f)
        if (counter[f] >= 0 && counter[f] == counter[f - 1])
        {
            if (!still.empty() && still.back().second == f - 1)
                still.back().second = f;
            else
                still.push_back({f, f});
        }
    ASSERT_EQ(still.size(), 2u) << "two pauses";
    EXPECT_GE(still[0].first, 40);
    EXPECT_LE(still[0].first, 42);
    EXPECT_GE(still[1].first, 80);
    EXPECT_LE(still[1].first, 82);

    // The faces of the choices: the stored one selected when the menu opens, the picked one after.
    const auto selected = [&](int f, int item) { return PixelsOf(shot[f], menu.items[item], menu.selectedPaper) > 2000; };
    const auto plain = [&](int f, int item) { return PixelsOf(shot[f], menu.items[item], menu.optionPaper) > 2000; };
    EXPECT_TRUE(selected(46, 0) && plain(46, 1) && plain(46, 2)) << "the stored player 1 selected at the first pause";
    EXPECT_TRUE(plain(56, 0) && selected(56, 1) && plain(56, 2)) << "player 2 selected once picked";
    EXPECT_TRUE(plain(86, 0) && selected(86, 1) && plain(86, 2)) << "the menu opened again shows the stored player 2";
    EXPECT_TRUE(selected(96, 0) && plain(96, 1) && plain(96, 2)) << "player 1 selected once picked";

    // Right on player 1's port: held before the first pause, not while player 2 plays, back after
    // the second resume's ten frames.
    for (int f = 32; f < still[0].first; ++f)
    {
        EXPECT_EQ(held[f].player & 0x08, 0x08) << "player 1's Right before the pick, frame " << f;
    }
    for (int f = still[0].second + 1; f < still[1].first; ++f)
    {
        EXPECT_EQ(held[f].player & 0x08, 0) << "Right is player 2's after the pick, frame " << f;
    }
    for (int f = still[1].second + 11; f < 130; ++f)
    {
        EXPECT_EQ(held[f].player & 0x08, 0x08) << "player 1's Right again, frame " << f;
    }
}
// Two fingers at once: finger 3 taps the coin button at 11 (lifted at 13); finger 1 takes the stick's
// knob at 31, pulls it right by its half size at 32 and holds it until 45; meanwhile finger 2 presses
// the second button at 36 and lifts at 38. Right is held from the pull to the lift and the second
// button's bit comes with it on the press frame, both in one frame: the stick keeps its finger while
// another works a button.
constexpr int kFingerGrab = 31, kFingerMove = 32, kFingerLift = 45, kFingerPress = 36, kFingerRelease = 38;

std::string CabinetControlsRun::FingersScript()
{
    const Layout& layout = s_Layout;
    const int pull = int(std::lround(layout.knobHalf / kDisplayScale));
    const int x = int(std::lround(layout.knobX / kDisplayScale));
    const int y = int(std::lround((kHeight - layout.knobY) / kDisplayScale));
    const Spot& coin = layout.buttons.at("CoinButton");
    const Spot& second = layout.buttons.at("SecondButton");
    auto at = [](int px, int py) { return " " + std::to_string(px) + " " + std::to_string(py) + "\n"; };
    return "11 finger-down 3" + at(coin.PointX(), coin.PointY()) + "13 finger-up 3\n" + std::to_string(kFingerGrab) +
           " finger-down 1" + at(x, y) + std::to_string(kFingerMove) + " finger-move 1" + at(x + pull, y) +
           std::to_string(kFingerPress) + " finger-down 2" + at(second.PointX(), second.PointY()) +
           std::to_string(kFingerRelease) + " finger-up 2\n" + std::to_string(kFingerLift) + " finger-up 1\n";
}

TEST_F(CabinetControlsRun, TwoFingersHoldTheStickAndPressAButtonAtOnce)
{
    const int move = kFingerMove, lift = kFingerLift, press = kFingerPress;
    const int frames = kFingersFrames;
    const fs::path folder = s_Folder / "fingers";
    const CommandRun& run = Batched("fingers");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");

    std::vector<int> coinFrames, rightFrames, buttonFrames;
    for (int f = 5; f <= frames; ++f)
    {
        const Held held = HeldOf(ReadPng(FramePath(folder / "frames", f)));
        ASSERT_GE(held.player, 0) << "the inputs row is readable in frame " << f;
        if (held.coin & 0x01)
            coinFrames.push_back(f);
        if (held.player & 0x08)
            rightFrames.push_back(f);
        if (held.player & 0x10)
            buttonFrames.push_back(f);
    }
    ASSERT_EQ(coinFrames.size(), 1u) << "the coin by finger, one frame";
    EXPECT_GE(coinFrames[0], 11);
    EXPECT_LE(coinFrames[0], 12);
    ASSERT_FALSE(rightFrames.empty()) << "the stick pulled by finger 1 holds right";
    EXPECT_GE(rightFrames.front(), move);
    EXPECT_LE(rightFrames.front(), move + 1);
    EXPECT_EQ(rightFrames.back(), lift) << "released with the finger";
    EXPECT_EQ(int(rightFrames.size()), rightFrames.back() - rightFrames.front() + 1)
        << "held throughout, the second finger's press and lift included";
    ASSERT_EQ(buttonFrames.size(), 1u) << "the second button by finger 2, one frame on the press";
    EXPECT_GE(buttonFrames[0], press);
    EXPECT_LE(buttonFrames[0], press + 1);
    EXPECT_TRUE(buttonFrames[0] >= rightFrames.front() && buttonFrames[0] <= rightFrames.back())
        << "the button's frame is one of the stick's";
}
// The sound stands still with the machine. The demo's third command (57 at tick 136, frame 107: the
// boot skip counts 29) starts its spoken clip; Escape at 109 pauses in it and Escape at 150 resumes.
// The capture (real time, as the frames are paced) sounds until the pause, is silent while paused,
// and the clip goes on after the resume from where it stood: two stretches, apart by the time the
// paused frames took to come, that together sound as long as the clip mixed offline does
// (from its first to its last sample above the whisper; its cut loses at most the quiet samples at
// the cut, within two mixer buffers), where a restart would sound the cut part twice.
TEST_F(CabinetControlsRun, WhilePausedTheCaptureIsSilentAndThePausedClipGoesOnAfterTheResume)
{
    const int pauseAt = 109, resumeAt = 150, frames = 190;
    const fs::path folder = s_Folder / "pause-sound";
    const std::string script = std::to_string(pauseAt) + " key-down Escape\n" + std::to_string(pauseAt + 1) +
                               " key-up Escape\n" + std::to_string(resumeAt) + " key-down Escape\n" +
                               std::to_string(resumeAt + 1) + " key-up Escape\n";
    const CommandRun run = Run(folder, script, frames, true);
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");
    std::string problem;
    const std::vector<float> offline =
        OfflineClip(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken" / "57.wav", 1.0f, problem);
    ASSERT_FALSE(offline.empty()) << problem;
    long first = -1, last = -1;
    for (long k = 0; k < long(offline.size() / 2); ++k)
        if (std::fabs(offline[2 * k] + offline[2 * k + 1]) > kWhisper)
        {
            first = first < 0 ? k : first;
            last = k;
        }
    ASSERT_GE(first, 0);
    const double clip = double(last - first + 1) / 44100;
    // The frames the pause began and ended on, by the counter, and the clock's time between them (the
    // sound follows the fixed step, not the wall clock).
    std::vector<int> counter(frames + 1, -1);
    for (int f = 1; f <= frames; ++f)
        counter[f] = TwoDigits(ReadPng(FramePath(folder / "frames", f)), 2, 2);
    int stillFrom = 0, stillTo = 0;
    for (int f = 6; f <= frames; ++f)
        if (counter[f] >= 0 && counter[f] == counter[f - 1])
        {
            stillFrom = stillFrom ? stillFrom : f;
            stillTo = f;
        }
    ASSERT_GE(stillFrom, pauseAt);
    ASSERT_LE(stillFrom, pauseAt + 2);
    ASSERT_GE(stillTo, resumeAt);
    ASSERT_LE(stillTo, resumeAt + 2);
    const double paused = (stillTo - (stillFrom - 1)) * 0.0333333;
    const auto regions = SoundingRegions(folder / "capture.raw");
    // 8 at tick 40 sounds first, alone; then 57, cut by the pause.
    ASSERT_EQ(regions.size(), 3u) << "8, then 57 before the pause and its rest after the resume, silence between";
    const double before = double(regions[1].second - regions[1].first + 1) / 44100;
    const double after = double(regions[2].second - regions[2].first + 1) / 44100;
    const double gap = double(regions[2].first - regions[1].second) / 44100;
    // Five engine frames and two mixer buffers, as the session's capture test allows a loaded machine.
    const double tolerance = 5.0 / 30 + 2 * 1024.0 / 44100;
    const double buffers = 2 * 1024.0 / 44100;
    EXPECT_LT(before, clip - buffers) << "the pause cut the clip";
    EXPECT_GT(after, 0.0) << "the clip went on after the resume";
    EXPECT_LE(before + after, clip + 1.0 / 44100) << "went on from where it stood, not again from its start";
    EXPECT_GE(before + after, clip - buffers) << "and to its end";
    EXPECT_NEAR(gap, paused, tolerance) << "silent for as long as the machine stood still";
    EXPECT_GT(gap, (resumeAt - pauseAt) / 30.0 - tolerance) << "the frames come at 30 a second at most";
}
// The mouse script in a window under Xvfb writes the headless run's frames: the mouse and the keys
// take the same path through the window's pump as through the headless one.
TEST_F(CabinetControlsRun, TheMouseScriptInAWindowWritesTheHeadlessFrames)
{
    ASSERT_EQ(RunCommand("command -v xvfb-run").status, 0) << "xvfb-run (package xvfb) is needed";
    const int frames = kWindowFrames;
    const fs::path folders[2] = {s_Folder / "mouse-headless", s_Folder / "mouse-window"};
    for (int windowed = 0; windowed < 2; ++windowed)
    {
        const CommandRun& run = Batched(windowed ? "mouse-window" : "mouse-headless");
        ASSERT_EQ(run.status, 0) << run.out << ReadText(folders[windowed] / "app.log");
    }
    for (int f = 1; f <= frames; ++f)
    {
        EXPECT_EQ(ReadText(FramePath(folders[1] / "frames", f)), ReadText(FramePath(folders[0] / "frames", f)))
            << "frame " << f << " of the window differs from the headless run's";
    }
    const Picture pulled = ReadPng(FramePath(folders[1] / "frames", kKnobDown + 3));
    ASSERT_EQ(pulled.width, kWidth);
    EXPECT_EQ(HeldOf(pulled).player & 0x08, 0x08) << "the window's stick pulled right";
}
// A 4:3 screen (1024 x 768 points at scale 2: 2048 x 1536 pixels, a device generation the ratio
// classifies) takes the square cabinet: its sides, 136.5333 units each beside the picture, and the
// square variant's landscape layout, whose buttons and stick sit where the description puts them in
// the 1024-unit-high view. The wide layout's spots show none of its faces.
constexpr int kSquareWidth = 2048, kSquareHeight = 1536;

std::string CabinetControlsRun::SquareRunLine()
{
    const fs::path folder = s_Folder / "square";
    const fs::path bundle = folder / "bundle";
    fs::create_directories(folder);
    fs::copy(s_Bundle, bundle, fs::copy_options::recursive);
    json configuration = json::parse(ReadText(bundle / "Configuration.json"));
    configuration["device"]["model"] = "iPad4,1";
    configuration["device"]["screenWidth"] = kSquareWidth / kDisplayScale;
    configuration["device"]["screenHeight"] = kSquareHeight / kDisplayScale;
    std::ofstream(bundle / "Configuration.json") << configuration.dump(2);
    fs::create_directories(folder / "data");
    // The coin once the cabinet controller's start-up block (ten frames) is over: the game's own
    // buttons and the stick show with it.
    std::ofstream(folder / "input.txt") << "15 key-down 5\n16 key-up 5\n";
    return "env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" + Quoted(bundle) +
           " " + CORVA_APP_BINARY + " --headless --scene Ostrak --frame-time 0.0333333 --frames " +
           std::to_string(kSquareFrames) + " --png " + Quoted(folder / "frames") + " --input " +
           Quoted(folder / "input.txt") + " --log " + Quoted(folder / "app.log");
}

TEST_F(CabinetControlsRun, AFourByThreeScreenTakesTheSquareCabinetAndItsLayout)
{
    const fs::path folder = s_Folder / "square";
    const int frames = kSquareFrames;
    const CommandRun& run = Batched("square");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");
    const Picture frame = ReadPng(FramePath(folder / "frames", frames));
    ASSERT_EQ(frame.width, kSquareWidth);
    ASSERT_EQ(frame.height, kSquareHeight);

    const json scene = SceneDescription();
    const View square{double(kSquareWidth), double(kSquareHeight), 2.0 * kOrthographicSize / kSquareHeight,
                      LandscapeCentreZ(scene)};
    const Layout layout = LayoutFromDescription("Landscape", &square);
    ASSERT_EQ(layout.buttons.size(), 5u);
    for (const auto& [name, spot] : layout.buttons)
    {
        const Rgb got = PixelAt(frame, spot.x - spot.halfWidth + 6, spot.y);
        EXPECT_TRUE(Near(got, spot.paper, 2)) << name << " of the square layout: " << Text(got);
    }
    EXPECT_TRUE(Near(PixelAt(frame, layout.knobX, layout.knobY), layout.knobInk, 2)) << "the square layout's stick";
    // The sides: the square cabinet's quads, the picture between them.
    const json* cabinet = Named(scene["prefabs"], "SquareCabinet");
    const json* left = Named((*cabinet)["children"], "LeftSide");
    const Spot side = SpotAt(square, (*left)["position"][0].get<double>(), (*left)["position"][2].get<double>(),
                             (*left)["scale"][0].get<double>(), -(*left)["scale"][2].get<double>());
    for (double x : {side.x - side.halfWidth + 3, side.x + side.halfWidth - 3, kSquareWidth - side.x - side.halfWidth + 3})
    {
        const Rgb got = PixelAt(frame, x, kSquareHeight * 0.65);
        bool stripe = false;
        for (const Rgb& c : s_Layout.sideColours)
            stripe = stripe || Near(got, c, 2);
        EXPECT_TRUE(stripe) << "the square cabinet's side at x " << x << ": " << Text(got);
    }
    const Rgb picture = PixelAt(frame, side.x + side.halfWidth + 3, kSquareHeight * 0.65);
    bool stripe = false;
    for (const Rgb& c : s_Layout.sideColours)
        stripe = stripe || Near(picture, c, 2);
    EXPECT_FALSE(stripe) << "the picture begins where the side ends";
}
// Each game scene's drawn controls on the 16:9 screen, from its description: before the first coin
// only the shared buttons show; the coin button by mouse brings the game's own buttons and sticks.
// Then each of the game's controls by mouse: a button held three frames, a stick's knob taken and
// pulled up and right by its half size (or the device tilted, for the tilt buttons). The run with the
// coin alone is the reference: a control's press shows the reference's picture (the session's quad
// between the sides) until the press and another within six frames of it (three after a click's
// release), what the machine drew of its inputs: the press reached the machine. A run presses its
// controls in turn, from frame 21 and kControlGap frames apart; a control that leaves the picture as
// the reference's once its frames are over may have others after it in its run, and the frames from
// its window's end to the next press must be the reference's again, so that each difference is the
// next control's. A control whose trace stays (a toggled gear, a game started, a position the program
// keeps, a tilt held) ends its run.
struct SceneControls
{
    const char* scene;
    // The runs, each its controls in the order pressed.
    std::vector<std::vector<std::string>> runs;
    // The sticks sit on the sides, beside the picture (false for a scene whose sticks lie over it).
    bool sticksBeside = true;
};

void PrintTo(const SceneControls& c, std::ostream* os)
{
    *os << c.scene;
}

class SceneControlsRun : public CabinetControlsRun, public ::testing::WithParamInterface<SceneControls>
{
};

const SceneControls kSceneControls[] = {
    {"Plenzo", {{"Bit2Button"}, {"Steering"}}},
    // The program keeps what each of them moved.
    {"Quendal", {{"Bit2Button"}, {"UpButton"}, {"DownButton"}, {"LeftButton"}, {"RightButton"}, {"Stick"}}},
    {"Trovel", {{"Bit2Button", "Bit8Button", "TrovelButton", "Steering", "Bit4Button"}}},
    {"Brixom", {{"Steering", "FireStick", "Bit2Button"}}},
    // "tilt": the device tilted right (1 g along x) from its press on: one of the two tilt buttons
    // presses its control, the one the ship's facing asks for, once the running average passes 0.5.
    {"Skyrax", {{"SecondActionButton", "ThirdActionButton", "TurnButton", "Steering", "FirstActionButton"},
                {"ForwardButton"},
                {"tilt"}}},
    {"Saldrin", {{"FirstButton", "UpButton", "DownButton", "LeftButton", "RightButton", "Stick"}}},
    // Lamp 3 (port 1's bit 3), the pedal and the wheel (port 2) show in the program's row of two bits a
    // glyph, beside the picture.
    {"Velgard",
     {{"LampButton0", "LampButton1", "LampButton3", "LampButton4", "ThrottleButton", "Steering", "GearButton"},
      {"LampButton2"}}},
    // The program draws the bits, the pedal and the steering it reads; the wheel's stick is circled by
    // the knob's pull.
    {"Kovix", {{"ThrottleButton", "Bit2Button"}, {"Bit8Button"}, {"WheelStick"}}},
};

INSTANTIATE_TEST_SUITE_P(GameScenes, SceneControlsRun, ::testing::ValuesIn(kSceneControls),
                         [](const ::testing::TestParamInfo<SceneControls>& info) { return std::string(info.param.scene); });

// The picture's columns of two frames alike, the sticks' rings (and knobs) aside where they lie over
// the picture.
bool SamePicture(const Picture& a, const Picture& b, const Layout& layout)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    auto underAStick = [&](int x, int y) {
        for (const auto& [name, knob] : layout.sticks)
            if (std::fabs(x - knob.x) <= 2 * knob.half + 2 && std::fabs(a.height - 1 - y - knob.y) <= 2 * knob.half + 2)
                return true;
        return false;
    };
    for (int y = 0; y < a.height; ++y)
        for (int x = int(kPictureLeft) + 2; x < a.width - int(kPictureLeft) - 2; ++x)
            for (int c = 0; c < 3; ++c)
                if (a.At(x, y)[c] != b.At(x, y)[c] && !underAStick(x, y))
                    return false;
    return true;
}

// The first control's press, the frames between two presses of a run, and the frames a press has to
// show: a button that acts on its click does so at the release, three frames after the press; a
// tilt's running average of five frames passes its threshold on the fourth sample.
constexpr int kFirstPress = 21, kControlGap = 10;
// The runs of a scene at once: each child spends much of its run starting, one core's work.
constexpr int kRunsAtOnce = 3;

int FramesToShow(const std::string& control)
{
    return control == "tilt" ? 7 : 6;
}

TEST_P(SceneControlsRun, EachDrawnControlShowsWithTheCoinAndReachesTheMachine)
{
    const SceneControls& game = GetParam();
    const Layout layout = LayoutFromDescription("LandscapeWide", nullptr, game.scene);
    ASSERT_TRUE(layout.buttons.count("CoinButton") && layout.buttons.count("MenuButton") && layout.buttons.count("RotateButton"))
        << "the shared buttons";
    const std::string coin = MouseClick(layout.buttons.at("CoinButton"), 11, 13);
    auto at = [](double x, double yFromBottom) {
        return " " + std::to_string(int(std::lround(x / kDisplayScale))) + " " +
               std::to_string(int(std::lround((kHeight - yFromBottom) / kDisplayScale))) + "\n";
    };
    // Each run's frames end one frame after its last control's.
    auto framesOfRun = [](const std::vector<std::string>& controls) {
        return kFirstPress + kControlGap * int(controls.size() - 1) + FramesToShow(controls.back()) + 1;
    };
    int referenceFrames = 0;
    for (const auto& controls : game.runs)
        referenceFrames = std::max(referenceFrames, framesOfRun(controls));
    const fs::path folder = s_Folder / game.scene;
    auto framesOf = [&](const fs::path& runFolder, int frames) {
        std::vector<Picture> shot(frames + 1);
        for (int f = 1; f <= frames; ++f)
            shot[f] = ReadPng(FramePath(runFolder / "frames", f));
        return shot;
    };
    // The reference and the runs side by side: each runs on the fixed clock, however fast the machine
    // makes its frames, and each frame's input comes by frame number.
    std::vector<std::string> commands = {RunLine(folder / "coin", coin, referenceFrames, false, false, game.scene)};
    for (size_t r = 0; r < game.runs.size(); ++r)
    {
        const std::vector<std::string>& controls = game.runs[r];
        std::string script = coin;
        for (size_t k = 0; k < controls.size(); ++k)
        {
            const std::string& name = controls[k];
            const int press = kFirstPress + kControlGap * int(k);
            if (name == "tilt")
                script += std::to_string(press) + " acceleration 1 0 0\n";
            else if (layout.sticks.count(name))
            {
                const Knob& knob = layout.sticks.at(name);
                script += std::to_string(press - 1) + " mouse-move" + at(knob.x, knob.y) + std::to_string(press) +
                          " mouse-down" + at(knob.x, knob.y) + std::to_string(press + 1) + " mouse-move" +
                          at(knob.x + knob.half, knob.y + knob.half) + std::to_string(press + 3) + " mouse-up" +
                          at(knob.x + knob.half, knob.y + knob.half);
            }
            else
            {
                ASSERT_TRUE(layout.buttons.count(name)) << game.scene << " has no drawn " << name;
                script += MouseClick(layout.buttons.at(name), press, press + 3);
            }
        }
        commands.push_back(RunLine(folder / ("run" + std::to_string(r + 1)), script, framesOfRun(controls), false, false,
                                   game.scene));
    }
    const std::vector<CommandRun> runs = RunCommands(commands, kRunsAtOnce);
    const CommandRun& reference = runs[0];
    ASSERT_EQ(reference.status, 0) << reference.out << ReadText(folder / "coin" / "app.log");
    const std::vector<Picture> alone = framesOf(folder / "coin", referenceFrames);
    ASSERT_EQ(alone[referenceFrames].width, kWidth);
    ASSERT_EQ(alone[referenceFrames].height, kHeight);

    // The faces and knobs: the shared buttons from the start, the game's own with the coin.
    const Picture& before = alone[8];
    const Picture& after = alone[kFirstPress - 2];
    for (const auto& [name, spot] : layout.buttons)
    {
        const bool shared = name == "MenuButton" || name == "CoinButton" || name == "RotateButton";
        const Rgb got = PixelAt(before, spot.x - spot.halfWidth + 6, spot.y);
        EXPECT_EQ(Near(got, spot.paper, 2), shared) << name << " before the coin: " << Text(got) << " for " << Text(spot.paper);
        const Rgb shown = PixelAt(after, spot.x - spot.halfWidth + 6, spot.y);
        EXPECT_TRUE(Near(shown, spot.paper, 2)) << name << " after the coin: " << Text(shown);
    }
    for (const auto& [name, knob] : layout.sticks)
    {
        if (game.sticksBeside)
        {
            EXPECT_FALSE(Near(PixelAt(before, knob.x, knob.y), layout.knobInk, 30)) << name << " waits for the coin";
        }
        EXPECT_TRUE(Near(PixelAt(after, knob.x, knob.y), layout.knobInk, 2)) << name << "'s knob after the coin";
        const bool onASide = knob.x < kWidth / 2.0 ? knob.x + 2 * knob.half <= kPictureLeft
                                                   : knob.x - 2 * knob.half >= kWidth - kPictureLeft;
        EXPECT_TRUE(onASide || !game.sticksBeside) << name << " and its ring lie on a side, beside the picture";
    }

    for (size_t r = 0; r < game.runs.size(); ++r)
    {
        const std::vector<std::string>& controls = game.runs[r];
        const int frames = framesOfRun(controls);
        const fs::path runFolder = folder / ("run" + std::to_string(r + 1));
        const CommandRun& run = runs[r + 1];
        ASSERT_EQ(run.status, 0) << run.out << ReadText(runFolder / "app.log");
        const std::vector<Picture> shot = framesOf(runFolder, frames);
        int quietFrom = 1;
        for (size_t k = 0; k < controls.size(); ++k)
        {
            const std::string& name = controls[k];
            const int press = kFirstPress + kControlGap * int(k);
            const int within = FramesToShow(name);
            for (int f = quietFrom; f < press; ++f)
            {
                ASSERT_TRUE(SamePicture(shot[f], alone[f], layout))
                    << name << ": frame " << f << " before the press is the coin run's"
                    << (k > 0 ? " (" + controls[k - 1] + "'s press left a trace)" : std::string());
            }
            bool changed = false;
            for (int f = press; f <= press + within && !changed; ++f)
                changed = !SamePicture(shot[f], alone[f], layout);
            EXPECT_TRUE(changed) << name << (name == "tilt" ? "" : " by mouse") << " at frame " << press
                                 << " reaches the machine's picture";
            quietFrom = press + within + 1;
        }
    }
}
} // namespace
