// The table air-hockey game end to end in the application: the test writes a scene of a table
// quad, two paddles and a puck as spheres, a main camera looking straight down and a driver script
// (Assets/Arcade/TableHockey/Tests/EndToEnd) that fills the game's references at Start, adds the
// sprite UI manager with the main camera as its pointer camera, the orientation manager in
// landscape and a push button carrying a tilt button, registers a score keeper and an analytics
// recorder that write lines to the log, and selects and starts the game at frames 2 and 3. The run
// (fixed frame time 0.0333333 s) replays the test's input file: a drag from inside the player's half
// to beyond the table's corner, then, before the first serve ends, a short press released at the
// centre's x + 1.0 on the table's long axis, 0.25 from the puck's home; later 0.6 g along x for
// twelve frames. The frames show the player's red paddle where the game's rules put it, its
// silhouette worked here from the orthographic camera: clamped 0.2 inside the half's far corner
// after the drag, and at the release point in the last frame. Every serve then puts the puck in
// contact with the resting paddle, whose strike sends it into the player's own goal: seven goals,
// the start and timed events, one score of 100; the tilt presses the button on its ninth frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 640;
constexpr int kWidth = 568, kHeight = 320;
// The table's centre; the camera stands 3 above it.
constexpr double kCx = 0.4, kCz = -0.2;
// The default device model (a generation of 16:9 screens) in landscape: orthographic size 1.24.
constexpr double kOrthoSize = 1.24;
constexpr double kPaddleRadius = 0.15;
constexpr int kDragRelease = 12, kCornerFrame = 14;
constexpr int kTiltFrame = 40;

const char kScene[] = R"({
  "targetGlesGraphics": -1,
  "ambientLight": [0.2, 0.2, 0.2, 1],
  "textures": [
    {"name": "Red", "size": 8, "cell": 8, "colors": [[255, 0, 0, 255], [255, 0, 0, 255]]},
    {"name": "Green", "size": 8, "cell": 8, "colors": [[0, 255, 0, 255], [0, 255, 0, 255]]},
    {"name": "Blue", "size": 8, "cell": 8, "colors": [[0, 0, 255, 255], [0, 0, 255, 255]]},
    {"name": "Grey", "size": 8, "cell": 8, "colors": [[128, 128, 128, 255], [128, 128, 128, 255]]}
  ],
  "materials": [
    {"name": "Red", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Red"}},
    {"name": "Green", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Green"}},
    {"name": "Blue", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Blue"}},
    {"name": "Grey", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Grey"}}
  ],
  "scripts": [{"class": "TableGameDriver", "assembly": "TableGameDriver.dll"}],
  "objects": [
    {"name": "Driver", "script": "TableGameDriver"},
    {"name": "TableCamera", "mainCamera": true, "position": [0.4, 3, -0.2], "rotation": {"axis": [1, 0, 0], "degrees": 90},
     "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1]}},
    {"name": "TableRoot", "position": [0.4, 0, -0.2], "rotation": {"axis": [0, 1, 0], "degrees": 90}},
    {"name": "TableTop", "position": [0.4, -0.2, -0.2], "scale": [3.2, 1, 1.5], "mesh": "quad", "material": "Grey"},
    {"name": "PlayerPaddle", "position": [1.3, 0, -0.6], "scale": [0.3, 0.3, 0.3], "mesh": "sphere", "material": "Red"},
    {"name": "OpponentPaddle", "position": [-0.8, 0, -0.2], "scale": [0.3, 0.3, 0.3], "mesh": "sphere", "material": "Blue"},
    {"name": "Puck", "position": [1.65, 0, -0.2], "scale": [0.3, 0.3, 0.3], "mesh": "sphere", "material": "Green"}
  ]
})";

// A table point (offsets from the centre along x and z) as the orthographic camera above the
// centre shows it, in window points (the frame's pixels at scale 1, from the top left): screen up
// is world +z, and the size is half the view's height.
Point2 ToWindow(double dx, double dz)
{
    const double perUnit = (kHeight / 2.0) / kOrthoSize;
    return Point2{kWidth / 2.0 + dx * perUnit, kHeight / 2.0 - dz * perUnit};
}

std::string At(double dx, double dz)
{
    const Point2 p = ToWindow(dx, dz);
    return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y)));
}

// Pixels more than one pixel inside the paddle's circle that are not red, and more than one pixel
// outside it that are.
int Misfits(const Picture& picture, const Point2& centre, double radius)
{
    int misfits = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            const bool red = p[0] == 255 && p[1] == 0 && p[2] == 0;
            const double d = radius - std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            if ((d > 1.0 && !red) || (d < -1.0 && red))
                ++misfits;
        }
    return misfits;
}

class TableHockeyRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("TableHockeyEndToEnd");
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json", R"({"device": {"systemVersion": "8.1", "screenWidth": 568, "screenHeight": 320, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", kScene);
        fs::create_directories(source / "Shaders");
        fs::copy_file(fs::path(CORVA_SAMPLE_SHADERS) / "Textured.shader", source / "Shaders" / "Textured.shader",
                      fs::copy_options::overwrite_existing);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") + " " +
                                 Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ARCADE_DLL) + " " +
                                 Quoted(CORVA_TABLE_DRIVER_DLL));
        std::ostringstream input;
        // The drag: a finger down inside the player's half, moved out past the table's far corner,
        // lifted there.
        input << "6 finger-down 1 " << At(0.8, 0.2) << "\n";
        for (int step = 1; step <= 5; ++step)
            input << 6 + step << " finger-move 1 " << At(0.8 + 0.24 * step, 0.2 + 0.16 * step) << "\n";
        input << kDragRelease << " finger-up 1\n";
        // The short touch: down 0.1 off the axis, moved onto it at x + 1.0 and lifted there, more
        // than the tap's eight points from where it went down, so the lift is a release and not a tap.
        input << "17 finger-down 2 " << At(1.0, 0.1) << "\n"
              << "18 finger-move 2 " << At(1.0, 0.0) << "\n"
              << "19 finger-up 2\n";
        input << kTiltFrame << " acceleration 0.6 0 0\n" << kTiltFrame + 12 << " acceleration 0 0 0\n";
        WriteFile(s_Folder / "input.txt", input.str());
        fs::create_directories(s_Folder / "frames");
        s_Run = RunCommand(ApplicationFolders(s_Folder / "Bundle", s_Folder) + CORVA_APP_BINARY + " --frames " + std::to_string(kFrames) +
                           " --frame-time 0.0333333 --headless --input " + Quoted(s_Folder / "input.txt") + " --png " +
                           Quoted(s_Folder / "frames") + " --log " + Quoted(s_Folder / "app.log"));
        s_Log = ReadText(s_Folder / "app.log");
    }

    static fs::path s_Folder;
    static CommandRun s_Assembled;
    static CommandRun s_Run;
    static std::string s_Log;
};

fs::path TableHockeyRun::s_Folder;
CommandRun TableHockeyRun::s_Assembled;
CommandRun TableHockeyRun::s_Run;
std::string TableHockeyRun::s_Log;

TEST_F(TableHockeyRun, TheFramesShowThePaddleWhereTheDragAndThePressLeftIt)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    ASSERT_NE(s_Log.find("Table driver: selected, orthographic size 1.24"), std::string::npos) << s_Log;
    const double radius = kPaddleRadius * (kHeight / 2.0) / kOrthoSize;
    struct Check
    {
        int frame;
        double dx, dz;
        const char* what;
    };
    const Check checks[] = {
        // 0.2 inside the far corner (x + 1.6, z + 0.75) of the player's half.
        {kCornerFrame, 1.4, 0.55, "after the drag past the corner"},
        {kFrames, 1.0, 0.0, "at the end, where the press was released"},
    };
    for (const Check& check : checks)
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", check.frame));
        ASSERT_EQ(picture.width, kWidth) << "frame " << check.frame;
        ASSERT_EQ(picture.height, kHeight) << "frame " << check.frame;
        EXPECT_EQ(Misfits(picture, ToWindow(check.dx, check.dz), radius), 0) << "frame " << check.frame << ": " << check.what;
    }
}

TEST_F(TableHockeyRun, EveryServeGoesIntoThePlayersGoalAndTheLossIsRecordedOnce)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    const std::vector<std::string> goals = LinesWith(s_Log, "Table driver: goal against the player");
    ASSERT_EQ(goals.size(), 7u) << s_Log;
    for (size_t i = 0; i < goals.size(); ++i)
    {
        EXPECT_NE(goals[i].find("lives " + std::to_string(6 - int(i)) + " "), std::string::npos) << goals[i];
        // Past the player's end line (x + 1.5) inside the goal's mouth (|z| below 0.125).
        double x = 0, z = 0;
        const size_t at = goals[i].find("puck at (");
        ASSERT_NE(at, std::string::npos) << goals[i];
        ASSERT_EQ(std::sscanf(goals[i].c_str() + at, "puck at (%lf, %lf)", &x, &z), 2) << goals[i];
        EXPECT_GT(x, 1.5) << goals[i];
        EXPECT_LT(std::fabs(z), 0.125) << goals[i];
    }
    EXPECT_TRUE(LinesWith(s_Log, "Table driver: goal against the opponent").empty()) << s_Log;
    const std::vector<std::string> scores = LinesWith(s_Log, "Table driver: recorded score");
    ASSERT_EQ(scores.size(), 1u) << s_Log;
    EXPECT_NE(scores[0].find("recorded score 100 PuckTable"), std::string::npos) << scores[0];

    const size_t started = s_Log.find("Table driver: recorded LogEvent PuckGameStarted");
    const size_t timed = s_Log.find("Table driver: recorded LogEvent PuckGameTime timed");
    const size_t ended = s_Log.find("Table driver: recorded EndTimedEvent PuckGameTime");
    ASSERT_NE(started, std::string::npos) << s_Log;
    ASSERT_NE(timed, std::string::npos) << s_Log;
    ASSERT_NE(ended, std::string::npos) << s_Log;
    EXPECT_LT(started, timed) << "event 69, then the timed event 73";
    EXPECT_GT(ended, s_Log.find(goals.back())) << "the timed event ends after the seventh goal";
    EXPECT_EQ(LinesWith(s_Log, "Table driver: recorded EndTimedEvent PuckGameTime").size(), 1u) << "and only then";
}

TEST_F(TableHockeyRun, TwelveFramesOfTiltPressTheButtonOnTheNinth)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    const std::vector<std::string> presses = LinesWith(s_Log, "Table driver: tilt button pressed at frame");
    ASSERT_EQ(presses.size(), 1u) << s_Log;
    // Input frame N is the pass whose frame count is N + 1; the ninth sample of the tilt that
    // starts at kTiltFrame is input frame kTiltFrame + 8.
    EXPECT_NE(presses[0].find("pressed at frame " + std::to_string(kTiltFrame + 8 + 1)), std::string::npos) << presses[0];
}
} // namespace
