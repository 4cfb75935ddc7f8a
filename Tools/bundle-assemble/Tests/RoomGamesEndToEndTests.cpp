// The arcade room's mini-games end to end, in child processes on one fresh data folder: the intro's
// slides and the welcome panel's enter take the tour into the room; the right arrow key walks to the
// pool table (stop 12), the hoop game (stop 14) and the puck table (stop 16). At each the prompt's
// play button (the last one: the tour panel's play) flies the camera in, the close-up's start button
// (shown 3 s after the selection) starts the game and a scripted mouse plays it: the cue ball
// driven head on into the eight ball before the side pocket (the eight down and the game over, a
// score of 8 by the pool rule of the balls' numbers), one throw through the hoop's scoring trigger
// (2 points before the last 15 s, recorded when the 60 s are up), and the player's paddle parked
// between the puck's serving spot and the player's own goal, so that every serve is struck into it
// (seven goals against, the loss's score of 100). The close-up's leave button takes the camera back
// to the tour between the games. Every window point is worked out from the scene description: the
// heads-up's buttons through the sprite camera, the games' points through the camera at each game's
// view point looking at its view target (the perspective camera of the pool and the hoop, the
// orthographic one of the puck table at its screen class's size); the throw is searched for by the
// hoop game's own rule and the engine's fixed step (one step of the force, then gravity alone). The
// ticket total read from the preferences is the sum over the games with a rate of the award rounded
// up to 25; the local game service holds each score under its board; a second run signs in with it.
// The hoop game again in a window under Xvfb, worked by the X server's own mouse and keys.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/RoomScript.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"
#include "Tools/bundle-assemble/Tests/WindowScript.h"

namespace fs = std::filesystem;
using namespace EndToEnd;
using namespace RoomScript;

namespace
{
constexpr double kFrameTime = 1.0 / 30.0;
constexpr int kFrames = 3280;
constexpr int kSecondRunFrames = 8;
constexpr const char* kPlayer = "arcade-player";
// The script: the slides and the enter as the front end's own test taps them, then a leg of the
// tour every 20 frames (a leg takes 0.5 s), the games' starts a little over the start button's 3 s
// after the prompt's play.
constexpr int kSlideTaps[] = {4, 9, 14};
constexpr int kEnterFrame = 60;
constexpr int kPoolArrival = 180;     // the fourth leg from the first stop (8) begins
constexpr int kPoolPlay = 210;
constexpr int kPoolStart = 310;
constexpr int kPoolShot = 320;
constexpr int kPoolLeave = 540;
constexpr int kHoopArrival = 600;
constexpr int kHoopPlay = 630;
constexpr int kHoopStart = 730;
constexpr int kHoopThrow = 745;
constexpr int kHoopLeave = 2560;      // after the 60 s (1800 frames) and the score's record
constexpr int kPuckArrival = 2620;
constexpr int kPuckPlay = 2650;
constexpr int kPuckStart = 2750;
constexpr int kPuckPress = 2755;
// A run of its own, with its frames written, for free walk: the slides and the enter, eight legs to
// the puck table's stop, free walk there, 30 frames of walking backwards (the move pad pulled back,
// away from the table), and the tour again. Then free walk once more, the same walk backwards into
// the alley roll's select trigger, its prompt's play, its start, nine swipes up the lane and the
// close-up left.
constexpr int kWalkRunFrames = 800;
constexpr int kWalkLegs = 8;
constexpr int kWalkSwitch = 300;
constexpr int kWalkKeys = 320, kWalkFrames = 30;
constexpr int kTourSwitch = 390;
constexpr int kAlleySwitch = 420;
constexpr int kAlleyKeys = 440;
constexpr int kAlleyPlay = 490;
constexpr int kAlleyStart = 590;
constexpr int kAlleyThrows = 600, kAlleyThrowGap = 12;
constexpr int kAlleyLeave = 780;

// The alley roll's swipes, as fractions of the window's height from its top, and its nine balls.
constexpr double kSwipeFrom = 0.9, kSwipeTo = 0.1;
constexpr int kAlleyBalls = 9;
constexpr double kRollingBallRate = 5.0;  // the tracker's tickets a point of the alley roll's key

// The hoop game's rule and the engine's physics (the room's gravity and fixed step).
constexpr double kStep = 0.02;
constexpr double kGravity = 9.81;

// ---- the hoop: a throw that goes down through the scoring trigger ----

struct Throw
{
    std::vector<Point> finger;  // the press on the ball, then four moves; the release where the last is
    int entryStep = -1;         // the fixed step after the release at which the ball enters the trigger
};

bool SphereInBox(Vec3 c, double r, Vec3 centre, Vec3 size)
{
    double d = 0;
    for (int a = 0; a < 3; ++a)
    {
        const double p = a == 0 ? c.x : a == 1 ? c.y : c.z, lo = (a == 0 ? centre.x : a == 1 ? centre.y : centre.z) -
                                                              (a == 0 ? size.x : a == 1 ? size.y : size.z) / 2;
        const double hi = lo + (a == 0 ? size.x : a == 1 ? size.y : size.z);
        const double out = p < lo ? lo - p : p > hi ? p - hi : 0;
        d += out * out;
    }
    return d < r * r;
}

Throw WorkOutThrow(const json& room)
{
    const json& game = Game(room, "HoopGame");
    const json camera = CloseUpCamera(room, "HoopGame");
    const Vec3 eye = VecOf(camera["position"]);
    const Vec3 spawn = ChildAt(game, "BallSpawn");
    const json& score = Named(game["children"], "BasketScore");
    const Vec3 box = ChildAt(game, "BasketScore"), boxSize = VecOf(score["collider"]["size"]);
    const json& ball = Named(room["prefabs"], "HoopBall");
    const double radius = ball["scale"][0].get<double>() * ball["collider"]["radius"].get<double>();
    const double mass = ball["rigidbody"]["mass"].get<double>();
    // The drag plane faces the game's forward (+z) through the ball.
    auto onPlane = [&](Point f) {
        const Vec3 d = RayThrough(camera, f.x, f.y);
        return Add(eye, Times(d, (spawn.z - eye.z) / d.z));
    };
    const Point press = Window(camera, spawn);
    Throw best;
    double bestMiss = 1e9;
    for (int dy = -20; dy >= -120; --dy)
    {
        std::vector<Point> finger{press};
        for (int i = 1; i <= 4; ++i)
            finger.push_back(Point{press.x, press.y + dy * (i - 1) / 3});
        // The first move (still on the press) records the grab offset.
        const Vec3 offset = Sub(spawn, onPlane(finger[1]));
        const Vec3 held = Add(onPlane(finger[4]), offset);
        const Vec3 ray = RayThrough(camera, finger[4].x, finger[4].y);
        const Vec3 aim{-offset.x, (-offset.y - 0.2) * 2.0, 0};
        Vec3 force = Add(Times(Unit(Sub(ray, aim)), 350.0), Vec3{0, 100.0, 0});
        force.x *= 0.8;
        if (ray.x > -0.1 && ray.x < 0.1)
            force.x *= -0.8;
        for (int n = 1; n < 60; ++n)
        {
            const Vec3 p = Add(Add(held, Times(force, n * kStep * kStep / mass)), Vec3{0, -kGravity * kStep * kStep * n * (n + 1) / 2.0, 0});
            const double vy = force.y * kStep / mass - kGravity * kStep * (n + 1);
            if (!SphereInBox(p, radius, box, boxSize))
                continue;
            // Coming down, near the trigger's middle: the throw a player aims.
            const double miss = std::hypot(p.x - box.x, p.z - box.z);
            if (vy < 0 && miss < bestMiss)
            {
                bestMiss = miss;
                best.finger = finger;
                best.entryStep = n;
            }
            break;
        }
    }
    return best;
}

// ---- the pool table: the cue ball's press, the pull back along -x, the release ----

std::vector<Point> PoolShot(const json& room)
{
    const json& game = Game(room, "PoolTable");
    const json camera = CloseUpCamera(room, "PoolTable");
    const Vec3 cue = ChildAt(game, "PoolBall0");
    // The shot goes from the drag point through the ball: pulled back 0.11 along -x, a push of
    // 0.11 x 400 towards the eight ball and the side pocket beyond it; slow enough (under 1.5 a
    // second) that the balls' spheres meet before their centres pass.
    std::vector<Point> points{Window(camera, cue)};
    for (int i = 1; i <= 5; ++i)
        points.push_back(Window(camera, Add(cue, Vec3{-0.022 * i, 0, 0})));
    return points;
}

// ---- the puck table: a table point (offsets from its centre) through the orthographic camera
// above it, screen up being +z ----

Point TablePoint(const json& room, double dx, double dz, double size)
{
    const json& game = Game(room, "PuckTable");
    const Vec3 centre = VecOf(game["position"]);
    return Window(CloseUpCamera(room, "PuckTable", size), Add(centre, Vec3{dx, 0, dz}));
}

class RoomGamesRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("RoomGamesEndToEnd");
        const json room = Room();
        s_Throw = WorkOutThrow(room);
        // The landscape size of the puck table's camera on the bundle's 16:9 screen (both of its
        // 16:9 classes).
        const double puckSize = 1.24;
        const Vec3 holder{1000, 0, 0};
        const Point promptPlay = PrefabButton(room, "CabinetHud", "PromptPlayButton", holder);
        const Point start = PrefabButton(room, "CloseUpHud", "StartButton", holder);
        const Point leave = PrefabButton(room, "CloseUpHud", "LeaveGameButton", holder);
        const json& tour = Named(room["prefabs"], "TourPanel");
        const json& tourPlayAt = Named(tour["children"], "PlayButton")["position"];
        const Point tourPlay = SpritePoint(room, tour["position"][0].get<double>() + tourPlayAt[0].get<double>(),
                                           tour["position"][1].get<double>() + tourPlayAt[1].get<double>());
        const json& slideRoot = Named(room["prefabs"], "IntroSlideOne");
        const json& slideAt = Named(slideRoot["children"], "SlideButton")["position"];
        const Point slide = SpritePoint(room, slideAt[0].get<double>(), slideAt[1].get<double>());
        const json& welcome = Named(room["prefabs"], "WelcomePanel");
        const json& enterAt = Named(welcome["children"], "EnterButton")["position"];
        const Point enter = SpritePoint(room, welcome["position"][0].get<double>() + enterAt[0].get<double>(),
                                        welcome["position"][1].get<double>() + enterAt[1].get<double>());
        std::string script;
        for (int f : kSlideTaps)
            script += Click(slide, f);
        script += Click(enter, kEnterFrame);
        for (int leg = 0; leg < 4; ++leg)
            script += Key("Right", kPoolArrival - 60 + 20 * leg);
        script += Click(promptPlay, kPoolPlay) + Click(start, kPoolStart) + Drag(PoolShot(room), kPoolShot) + Click(leave, kPoolLeave);
        for (int leg = 0; leg < 2; ++leg)
            script += Key("Right", kHoopArrival - 20 + 20 * leg);
        script += Click(promptPlay, kHoopPlay) + Click(start, kHoopStart);
        if (!s_Throw.finger.empty())
            script += Drag(s_Throw.finger, kHoopThrow);
        script += Click(leave, kHoopLeave);
        for (int leg = 0; leg < 2; ++leg)
            script += Key("Right", kPuckArrival - 20 + 20 * leg);
        // The puck table from the tour panel's play; the paddle taken 0.25 before the puck's
        // serving spot and 0.1 off the long axis, moved onto it (further than a tap's reach) and
        // left there. The spot is 0.1 before the goal line: a served push (at most 1 a second, in
        // any direction) drifts the struck puck less than the goal mouth's half width on its way.
        const double serve = VecOf(Named(Game(room, "PuckTable")["children"], "PuckTablePuck")["position"]).x;
        const double rest = serve - 0.25;
        script += Click(tourPlay, kPuckPlay) + Click(start, kPuckStart) +
                  Drag({TablePoint(room, rest, 0.1, puckSize), TablePoint(room, rest, 0.05, puckSize), TablePoint(room, rest, 0.0, puckSize)},
                       kPuckPress);
        const Point walk = PrefabButton(room, "TourPanel", "TourWalkButton", holder);
        const Point backToTour = PrefabButton(room, "FreeWalkPanel", "TourButton", holder);
        std::string walking;
        for (int f : kSlideTaps)
            walking += Click(slide, f);
        walking += Click(enter, kEnterFrame);
        for (int leg = 0; leg < kWalkLegs; ++leg)
            walking += Key("Right", 120 + 20 * leg);
        walking += Click(walk, kWalkSwitch) + WalkBack(room, kWalkKeys, kWalkFrames) + Click(backToTour, kTourSwitch);
        // The alley roll: the swipes up the screen's middle column (no sideways force, the ball
        // started on the lane's middle), from near its foot to near its top.
        walking += Click(walk, kAlleySwitch) + WalkBack(room, kAlleyKeys, kWalkFrames) + Click(promptPlay, kAlleyPlay) + Click(start, kAlleyStart);
        for (int ball = 0; ball < kAlleyBalls; ++ball)
        {
            std::vector<Point> swipe;
            for (int i = 0; i <= 4; ++i)
                swipe.push_back(Point{int(kWidth / 2), int(std::lround(kHeight * (kSwipeFrom + (kSwipeTo - kSwipeFrom) * i / 4.0)))});
            walking += Drag(swipe, kAlleyThrows + kAlleyThrowGap * ball);
        }
        walking += Click(leave, kAlleyLeave);
        std::ofstream(s_Folder / "input.txt", std::ios::binary) << script;
        std::ofstream(s_Folder / "walk.txt", std::ios::binary) << walking;
        const fs::path data = s_Folder / "data";
        fs::create_directories(data);
        fs::create_directories(s_Folder / "walk-data");
        // The games, the second run on their folder, and free walk on a folder of its own.
        for (int run = 0; run < 3; ++run)
        {
            const fs::path out = s_Folder / (run == 2 ? std::string("walk") : "run" + std::to_string(run + 1));
            const std::string input = run == 0 ? " --input " + Quoted(s_Folder / "input.txt")
                                    : run == 2 ? " --input " + Quoted(s_Folder / "walk.txt") + " --png " + Quoted(out) : std::string();
            fs::create_directories(out);
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(run == 2 ? s_Folder / "walk-data" : data) +
                                     " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY +
                                     " --headless --frame-time " + std::to_string(kFrameTime) + " --frames " +
                                     std::to_string(run == 0 ? kFrames : run == 1 ? kSecondRunFrames : kWalkRunFrames) + input +
                                     " --log " + Quoted(out.string() + ".log"));
            s_Logs[run] = ReadText(out.string() + ".log");
        }
        s_Prefs = data / "Corva" / "Library" / "PlayerPrefs.sqlite";
        s_Store = data / "Corva" / "Library" / "GameService.sqlite";
    }

    static fs::path s_Folder, s_Prefs, s_Store;
    static Throw s_Throw;
    static CommandRun s_Runs[3];
    static std::string s_Logs[3];
};

fs::path RoomGamesRun::s_Folder, RoomGamesRun::s_Prefs, RoomGamesRun::s_Store;
Throw RoomGamesRun::s_Throw;
CommandRun RoomGamesRun::s_Runs[3];
std::string RoomGamesRun::s_Logs[3];

// The games' scores by their own rules: the pool table's the numbers of the balls down (the eight),
// the hoop's one basket of 2 points, the puck table's loss.
struct GameScore
{
    const char* key;
    int score;
    double rate;  // the tracker's tickets a point; 0 for a game without a rate
};
const GameScore kScores[] = {{"PoolTable", 8, 0.0}, {"HoopGame", 2, 1.0}, {"PuckTable", 100, 2.0}};

TEST_F(RoomGamesRun, EachStopGameIsPlayedFromTheTourToTheScoreItsRulesGive)
{
    ASSERT_FALSE(s_Throw.finger.empty()) << "no throw of the hoop game's rule goes down through its trigger";
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const std::string& log = s_Logs[0];
    EXPECT_EQ(log.find("the game is left out"), std::string::npos) << "every stop game has its parts\n" << log;
    // The physics air hockey's puck takes its cast and guard layers by name from the bundle's tag
    // manager when the room starts.
    EXPECT_EQ(log.find("no layer is named"), std::string::npos) << "the table's two layers are the bundle's\n" << log;
    // The room's balls, tables and cabinets are pressed through the room's own casts: holding the
    // hoop's ball is not a warning on the terminal, frame after frame.
    EXPECT_EQ(s_Runs[0].out.find("which has a collider but no UI object"), std::string::npos) << s_Runs[0].out;
    size_t at = 0;
    for (const GameScore& game : kScores)
    {
        const std::string line = "Tickets: score " + std::to_string(game.score) + " in " + game.key + "\n";
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << log;
        at = found;
    }
    EXPECT_EQ(LinesWith(log, "Tickets: score ").size(), 3u) << "one score a game\n" << log;
    // The pool table has no rate: its score earns nothing, said once.
    EXPECT_EQ(LinesWith(log, "no reward rate for the game \"PoolTable\"").size(), 1u) << log;
}

TEST_F(RoomGamesRun, TheTicketTotalIsTheSumOfTheRatedAwardsAndTheServiceHoldsEachBoardsScore)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    long tickets = 0;
    for (const GameScore& game : kScores)
        tickets += game.rate > 0 ? RoundUpTo25(long(game.rate * game.score)) : 0;
    EXPECT_EQ(tickets, 225);
    EXPECT_EQ(Cell(s_Prefs, "SELECT value FROM prefs WHERE cast(key as text) = '" + std::string(kPlayer) + "_TicketsText'"),
              std::to_string(tickets));
    for (const GameScore& game : kScores)
    {
        const std::string board = std::string("arcade.board.") + game.key + "_Best";
        EXPECT_EQ(Cell(s_Store, "SELECT value FROM best_scores WHERE player = '" + std::string(kPlayer) + "' AND category = '" + board + "'"),
                  std::to_string(game.score))
            << board;
    }
    EXPECT_EQ(Cell(s_Store, "SELECT value FROM best_scores WHERE player = '" + std::string(kPlayer) + "' AND category = 'arcade.tickets'"),
              std::to_string(tickets));
    // The second run signs the player in with the same total.
    ASSERT_EQ(s_Runs[1].status, 0) << s_Runs[1].out;
    EXPECT_NE(s_Logs[1].find("Tickets: signed in as " + std::string(kPlayer) + " with " + std::to_string(tickets) + " tickets"),
              std::string::npos)
        << s_Logs[1];
}

// The puck table's ice (its plain colour) in a frame: how many pixels show it.
int IcePixels(const Picture& frame)
{
    const json room = Room();
    const json& ice = Named(room["materials"], "GameIce")["colors"]["_Color"];
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const unsigned char* p = frame.At(x, y);
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(p[c] - std::lround(ice[c].get<double>() * 255.0)) <= 2;
            count += same ? 1 : 0;
        }
    return count;
}

// Free walk and back at the puck table's stop: the tour panel's walk button gives the free-walk
// panel (its tour button where the walk button was) and the move pad; the pad pulled back walks
// the rig away from the table for a second, the table seen from further away; the tour button
// snaps the view back to the stop.
TEST_F(RoomGamesRun, FreeWalkWalksTheRigAndTheTourButtonBringsTheStopBack)
{
    ASSERT_EQ(s_Runs[2].status, 0) << s_Runs[2].out;
    const fs::path frames = s_Folder / "walk";
    const Picture tour = ReadPng(FramePath(frames, kWalkSwitch - 5));
    const Picture walking = ReadPng(FramePath(frames, kWalkKeys - 5));
    const Picture walked = ReadPng(FramePath(frames, kWalkKeys + kWalkFrames + 10));
    const Picture back = ReadPng(FramePath(frames, kTourSwitch + 10));
    ASSERT_EQ(tour.width, kScreen.width);
    const int atStop = IcePixels(tour), beforeWalk = IcePixels(walking), afterWalk = IcePixels(walked), again = IcePixels(back);
    // The table stands before the stop's view, partly under the sprite plane's buttons.
    ASSERT_GT(atStop, 1000) << "the table in the stop's view";
    // The walker settles on the floor (its controller's skin) as free walk starts.
    EXPECT_NEAR(beforeWalk, atStop, atStop * 0.3) << "free walk starts at the stop's pose";
    EXPECT_LT(afterWalk, atStop / 4) << "walked away from the table";
    EXPECT_NEAR(again, atStop, atStop * 0.02) << "the tour's view of the stop again";
    // The panels' buttons at one place: the walk button's face, then the tour button's.
    const json room = Room();
    const Point button = PrefabButton(room, "TourPanel", "TourWalkButton", Vec3{1000, 0, 0});
    int differing = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -40; dx <= 40; ++dx)
        {
            const unsigned char* a = tour.At(int(button.x / kPointsPerPixel) + dx, int(button.y / kPointsPerPixel) + dy);
            const unsigned char* b = walking.At(int(button.x / kPointsPerPixel) + dx, int(button.y / kPointsPerPixel) + dy);
            const unsigned char* c = back.At(int(button.x / kPointsPerPixel) + dx, int(button.y / kPointsPerPixel) + dy);
            differing += (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ? 1 : 0;
            EXPECT_TRUE(a[0] == c[0] && a[1] == c[1] && a[2] == c[2]) << "the walk button again at " << dx << " " << dy;
        }
    EXPECT_GT(differing, 100) << "the tour button's face in free walk";
}
// The alley roll in free walk, by its rule: a release whose ray starts at least 0.15 higher than its
// press's throws at the game's full force, straight down the lane when both are on the screen's
// middle column. The rays start on the camera's near plane, so the swipe from 90 % to 10 % of the
// window's height rises 0.8 of the plane's height. At full force a ball runs the lane within its
// 2.5 s of life; past the ramp it enters the hole trigger that fills the drop behind it, and scores
// that hole's points: nine balls, nine times the points. The rate of the game's key makes the
// tickets, rounded up to 25.
TEST_F(RoomGamesRun, TheAlleyRollIsReachedInFreeWalkAndPlayedToTheScoreItsRulesGive)
{
    ASSERT_EQ(s_Runs[2].status, 0) << s_Runs[2].out;
    const json room = Room();
    const json& lens = Named(Named(Named(room["objects"], "TourDolly")["children"], "CameraRig")["children"], "Pivot")["children"][0]["camera"];
    const double pi = std::acos(-1.0);
    const double rise = (kSwipeFrom - kSwipeTo) * 2 * lens["near"].get<double>() * std::tan(lens["fieldOfView"].get<double>() * pi / 360.0);
    ASSERT_GE(rise, 0.15) << "each swipe throws at full force";
    const json& game = Game(room, "AlleyRoll");
    const json& hole = Named(game["children"], "AlleyHole");
    const int score = kAlleyBalls * hole["fields"]["points"].get<int>();
    const std::string& log = s_Logs[2];
    EXPECT_EQ(log.find("the game is left out"), std::string::npos) << log;
    EXPECT_EQ(LinesWith(log, "Tickets: score ").size(), 1u) << log;
    EXPECT_NE(log.find("Tickets: score " + std::to_string(score) + " in RollingBall\n"), std::string::npos) << log;
    const fs::path library = s_Folder / "walk-data" / "Corva" / "Library";
    EXPECT_EQ(Cell(library / "PlayerPrefs.sqlite",
                   "SELECT value FROM prefs WHERE cast(key as text) = '" + std::string(kPlayer) + "_TicketsText'"),
              std::to_string(RoundUpTo25(long(kRollingBallRate * score))));
    EXPECT_EQ(Cell(library / "GameService.sqlite", "SELECT value FROM best_scores WHERE player = '" + std::string(kPlayer) +
                                                       "' AND category = 'arcade.board.RollingBall_Best'"),
              std::to_string(score));
}

// ---- the hoop game in a window under Xvfb, worked by the X server's own mouse and keys ----
// (The window script's Click, Key and Drag are named EndToEnd:: apart from the --input script's above.)

// The window at the bundle's pixel size: a window pixel is two script points.
WindowPoint InWindow(Point p)
{
    return WindowPoint{int(std::lround(p.x / kPointsPerPixel)), int(std::lround(p.y / kPointsPerPixel))};
}

// A colour of the scene description (0 to 1 a channel) in 8 bits, as the frame holds it.
std::array<int, 3> Bytes(const json& colour)
{
    return {int(std::lround(colour[0].get<double>() * 255.0)), int(std::lround(colour[1].get<double>() * 255.0)),
            int(std::lround(colour[2].get<double>() * 255.0))};
}

bool Near(const unsigned char* p, const std::array<int, 3>& colour, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - colour[c]) > tolerance)
            return false;
    return true;
}

// The room's camera at the tour's first stop: the rig's pose in the scene, the arcade camera's lens.
json FirstStopCamera(const json& room)
{
    const json& rig = Named(Named(room["objects"], "TourDolly")["children"], "CameraRig");
    json camera = {{"position", rig["position"]}, {"camera", Named(rig["children"], "Pivot")["children"][0]["camera"]}};
    if (rig.contains("rotation"))
        camera["rotation"] = rig["rotation"];
    return camera;
}

// An object's placement as a matrix: its position, its turn, its scale.
Mat4 Pose(const json& object)
{
    const Placement p = PlacementOf(object);
    return Translation(p.position) * Rotation(p.axis, p.degrees) * Scale(p.scale);
}

// A glyph of a sprite text on the hoop's backboard as a window picture shows it: the pixels of a
// box about the text's anchor (its middle), one and a half characters wide and one and a quarter
// high, that are not the board's colour.
struct Glyph
{
    bool onBoard = false;  // the box's edge all the board's colour: the box lies on the board and holds the text
    int inked = 0;
    std::vector<bool> cells;  // the ink over the glyph's bounding box, sampled on a grid of kColumns x kRows
    static constexpr int kColumns = 6, kRows = 8;
};

Glyph GlyphOf(const Picture& window, const json& camera, Vec3 anchor, double characterSize, const std::array<int, 3>& board)
{
    Glyph glyph;
    const Mat4 clip = WorldToClip(camera, kAspect);
    const double halfWidth = 0.75 * characterSize, halfHeight = 0.625 * characterSize;
    const Point2 a = ToPixels(clip, Add(anchor, Vec3{-halfWidth, halfHeight, 0}), kScreen.width, kScreen.height);
    const Point2 b = ToPixels(clip, Add(anchor, Vec3{halfWidth, -halfHeight, 0}), kScreen.width, kScreen.height);
    const int left = int(std::lround(std::min(a.x, b.x))), right = int(std::lround(std::max(a.x, b.x)));
    const int top = int(std::lround(std::min(a.y, b.y))), bottom = int(std::lround(std::max(a.y, b.y)));
    if (window.width != kScreen.width || window.height != kScreen.height || left < 0 || top < 0 || right > window.width ||
        bottom > window.height || right - left < 4 || bottom - top < 4)
        return glyph;
    auto ink = [&](int x, int y) { return !Near(window.At(x, y), board, 3); };
    int edge = 0, inkLeft = right, inkRight = left, inkTop = bottom, inkBottom = top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (ink(x, y))
            {
                ++glyph.inked;
                edge += x == left || x == right - 1 || y == top || y == bottom - 1;
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x + 1);
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y + 1);
            }
    glyph.onBoard = edge == 0;
    if (glyph.inked == 0)
        return glyph;
    for (int r = 0; r < Glyph::kRows; ++r)
        for (int c = 0; c < Glyph::kColumns; ++c)
            glyph.cells.push_back(ink(inkLeft + int((c + 0.5) * (inkRight - inkLeft) / Glyph::kColumns),
                                      inkTop + int((r + 0.5) * (inkBottom - inkTop) / Glyph::kRows)));
    return glyph;
}

// The share of the two glyphs' cells that agree (their bounding boxes scaled to one grid): a text
// drawn at another character size compares as itself. 0 when either is empty.
double Likeness(const Glyph& a, const Glyph& b)
{
    if (a.cells.empty() || b.cells.empty())
        return 0.0;
    int same = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        same += a.cells[i] == b.cells[i];
    return double(same) / double(a.cells.size());
}

// The arcade in a window under Xvfb as a new user works it, with the X server's own mouse and keys
// (xdotool) and no --input: the intro's slides and the welcome panel's enter clicked, the right
// arrow key pressed six times to walk the tour from its first stop (8) to the hoop game's (14), the
// prompt's play clicked to select the game and fly the camera in, the close-up's start clicked once
// its 3 s are up, and the ball thrown by a press, a drag and a release along the headless run's
// throw (the window points are its script points at the window's scale of 2). Each step waits on
// what the run shows: the frames it writes (its clock at the fixed frame time) and the analytics
// events the front end appends as the welcome panel shows, the tour begins, arrives at the hoop,
// and the game is selected and started.
// The X server's pictures of the window: at the first stop the room's cabinets, each one's marquee
// in its face's paper with its name's ink in the middle and its body in its material's colour under
// the room's light, where the tour's pose puts them; in the close-up before the throw the score on
// the backboard a glyph that is not the points a basket gives (the score reset to 0), and after the
// ball has gone through the basket's trigger the score's glyph that of the points text, since one
// basket scores the points a basket gives.
TEST(RoomGamesWindowRun, TheHoopIsReachedSelectedStartedAndThrownWithTheXServersMouseAndKeysAndItsScoreShows)
{
    for (const char* command : {"xvfb-run", "xwd", "xdotool", "xwininfo"})
        ASSERT_EQ(RunCommand(std::string("command -v ") + command).status, 0) << command << " is needed (.ci/packages)";
    const json room = Room();
    const Throw hoopThrow = WorkOutThrow(room);
    ASSERT_FALSE(hoopThrow.finger.empty()) << "no throw of the hoop game's rule goes down through its trigger";
    const fs::path folder = Scratch("RoomGamesWindow");
    const fs::path frames = folder / "frames";
    const fs::path analytics = folder / "data" / "Corva" / "Documents" / "AnalyticsEvents.log";
    const Vec3 holder{1000, 0, 0};
    const json& slideRoot = Named(room["prefabs"], "IntroSlideOne");
    const json& slideAt = Named(slideRoot["children"], "SlideButton")["position"];
    const WindowPoint slide = InWindow(SpritePoint(room, slideAt[0].get<double>(), slideAt[1].get<double>()));
    const WindowPoint enter = InWindow(PrefabButton(room, "WelcomePanel", "EnterButton", holder));
    const WindowPoint promptPlay = InWindow(PrefabButton(room, "CabinetHud", "PromptPlayButton", holder));
    const WindowPoint start = InWindow(PrefabButton(room, "CloseUpHud", "StartButton", holder));
    std::vector<WindowPoint> swipe;
    for (const Point& p : hoopThrow.finger)
        swipe.push_back(InWindow(p));
    // The intro's curtain fades over the welcome panel for 1.5 s, the first move into the arcade
    // takes 1.5 s, a leg of the tour 0.5 s, the start button shows 3 s after the selection; the ball
    // reaches the trigger that many fixed steps after the release.
    const int curtainFrames = int(std::ceil(1.5 / kFrameTime)) + 5;
    const int arrivalFrames = int(std::ceil(1.5 / kFrameTime)) + 15, legFrames = int(std::ceil(0.5 / kFrameTime)) + 5;
    const int startFrames = int(std::ceil(3.0 / kFrameTime)) + 10;
    const int flightFrames = int(std::ceil(hoopThrow.entryStep * kStep / kFrameTime)) + 15;
    constexpr int kLegs = 14 - 8;

    const std::string app = "env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "
                            "CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY +
                            " --frame-time " + std::to_string(kFrameTime) + " --frames 100000 --png " + Quoted(frames) +
                            " --log " + Quoted(folder / "app.log");
    std::string script = OpenWindow(app, folder / "app.txt", frames);
    for (int f : kSlideTaps)
        script += WaitForFrame(frames, f) + EndToEnd::Click(frames, slide);
    script += WaitForText(analytics, "WelcomeShown") + WaitForFramesMore(frames, curtainFrames) +
              EndToEnd::Click(frames, enter) + WaitForText(analytics, "TourShown") + WaitForFramesMore(frames, arrivalFrames) +
              WindowPicture(folder / "room.xwd");
    for (int leg = 0; leg < kLegs; ++leg)
        script += EndToEnd::Key(frames, "Right") + WaitForFramesMore(frames, legFrames);
    script += WaitForText(analytics, "FrontEndEvent21\t{\"cabinet\":\"HoopGame\"}") + EndToEnd::Click(frames, promptPlay) +
              WaitForText(analytics, "ObjectPlayed\t{\"game\":\"HoopGame\"") + WaitForFramesMore(frames, startFrames) +
              EndToEnd::Click(frames, start) + WaitForText(analytics, "HoopGameStarted") + WindowPicture(folder / "before.xwd") +
              EndToEnd::Drag(frames, swipe) + WaitForFramesMore(frames, flightFrames) + WindowPicture(folder / "after.xwd") + EndRun();
    const CommandRun run = RunCommand(InXvfb(script, 420, 1280, 800));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.txt") << log;

    // The clicks and keys reached the room: entered, toured to the hoop, the game selected and started.
    const std::string events = ReadText(analytics);
    size_t at = 0;
    for (const char* line : {"event\tArcadeEnteredFromMenu\t", "event\tTourShown\t{\"game\":\"OstrakCabinet\"}",
                             "event\tFrontEndEvent21\t{\"cabinet\":\"HoopGame\"}\t", "event\tObjectPlayed\t{\"game\":\"HoopGame\"",
                             "event\tHoopGameStarted\t"})
    {
        const size_t found = events.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << events;
        at = found;
    }

    // The room at the first stop: the cabinets where the tour's pose puts them.
    const Picture roomPicture = ReadXwd(folder / "room.xwd");
    ASSERT_EQ(roomPicture.width, kScreen.width) << "the window at the bundle's pixel size";
    ASSERT_EQ(roomPicture.height, kScreen.height);
    const Mat4 stop = WorldToClip(FirstStopCamera(room), kAspect);
    const json& light = Named(room["objects"], "RoomLight")["light"]["color"];
    auto inPicture = [&](const Point2& p) { return p.x >= 0 && p.y >= 0 && p.x < kScreen.width && p.y < kScreen.height; };
    // A point of an object in the picture; off it (-1, -1) behind the camera.
    auto seenAt = [&](const Mat4& pose, Vec3 local) {
        const std::array<double, 4> world = pose.Apply(local);
        const Vec3 at{world[0], world[1], world[2]};
        return stop.Apply(at)[3] > 0 ? ToPixels(stop, at, kScreen.width, kScreen.height) : Point2{-1, -1};
    };
    std::vector<std::string> seen;
    for (const json& cabinet : room["objects"])
    {
        if (cabinet.value("script", "") != "CabinetLauncher")
            continue;
        const std::string name = cabinet["name"].get<std::string>();
        const Mat4 place = Pose(cabinet);
        // The marquee: the face quad (the mesh's unit square in x and z) stood up over the screen.
        const json& face = Named(cabinet["children"], "Face");
        const json& faceMaterial = Named(room["materials"], face["material"].get<std::string>());
        const json& faceTexture = Named(room["textures"], faceMaterial["textures"]["_MainTex"].get<std::string>());
        auto rgb = [](const json& c) { return std::array<int, 3>{c[0].get<int>(), c[1].get<int>(), c[2].get<int>()}; };
        const std::array<int, 3> paper = rgb(faceTexture["paper"]), inkColour = rgb(faceTexture["ink"]);
        const Mat4 facePose = place * Pose(face);
        bool inView = false;
        for (double u : {-0.45, 0.45})
        {
            const Point2 p = seenAt(facePose, Vec3{u, 0, 0});
            if (!inPicture(p))
                continue;
            inView = true;
            const unsigned char* pixel = roomPicture.At(int(p.x), int(p.y));
            EXPECT_TRUE(Near(pixel, paper, 3)) << name << "'s marquee at its end " << u << ", pixel " << int(p.x) << ", "
                                               << int(p.y) << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
        }
        if (!inView)
            continue;
        seen.push_back(name);
        // The name in the marquee's middle fifth: some pixels of its ink.
        int inked = 0;
        for (double u = -0.2; u <= 0.2; u += 0.005)
            for (double v = -0.3; v <= 0.3; v += 0.02)
            {
                const Point2 p = seenAt(facePose, Vec3{u, 0, v});
                inked += inPicture(p) && Near(roomPicture.At(int(p.x), int(p.y)), inkColour, 12);
            }
        EXPECT_GT(inked, 20) << name << "'s name in its marquee";
        // The body's front below the control panel, either side of the coin door: its material's
        // colour times the light's, up to the brightness (the ambient light is grey).
        const json& body = Named(cabinet["children"], "Body");
        const json& bodyColour = Named(room["materials"], body["material"].get<std::string>())["colors"]["_Color"];
        double expected[3], most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, expected[c] = bodyColour[c].get<double>() * light[c].get<double>());
        for (double x : {-25.0, 25.0})
        {
            const Point2 p = seenAt(place, Vec3{x, 35, -0.01});
            if (!inPicture(p))
                continue;
            const unsigned char* pixel = roomPicture.At(int(p.x), int(p.y));
            const double brightest = std::max({pixel[0], pixel[1], pixel[2]});
            ASSERT_GT(brightest, 0) << name << "'s body is black at " << int(p.x) << ", " << int(p.y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[c] / brightest, expected[c] / most, 0.06)
                    << name << "'s body at " << int(p.x) << ", " << int(p.y) << ", channel " << c;
        }
    }
    // The first stop's cabinet in the middle and its neighbour beside it.
    EXPECT_GE(seen.size(), 2u) << "cabinets in the first stop's picture";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "OstrakCabinet"), seen.end());
    std::string names;
    for (const std::string& name : seen)
        names += " " + name;
    std::printf("cabinets in the first stop's window picture:%s\n", names.c_str());

    // The close-up: the score on the backboard before the throw, and after the basket the glyph of
    // the points a basket gives.
    const json camera = CloseUpCamera(room, "HoopGame");
    const json& game = Game(room, "HoopGame");
    const std::array<int, 3> board = Bytes(Named(room["materials"], "GameBoard")["colors"]["_Color"]);
    auto sizeOf = [&](const char* text) { return Named(game["children"], text)["fields"]["characterSize"].get<double>(); };
    const Picture before = ReadXwd(folder / "before.xwd"), after = ReadXwd(folder / "after.xwd");
    const Glyph scoreBefore = GlyphOf(before, camera, ChildAt(game, "HoopScoreText"), sizeOf("HoopScoreText"), board);
    const Glyph scoreAfter = GlyphOf(after, camera, ChildAt(game, "HoopScoreText"), sizeOf("HoopScoreText"), board);
    const Glyph points = GlyphOf(after, camera, ChildAt(game, "HoopPointsText"), sizeOf("HoopPointsText"), board);
    ASSERT_TRUE(scoreBefore.onBoard && scoreAfter.onBoard && points.onBoard) << "the texts on the backboard where the view point shows them";
    ASSERT_GT(scoreBefore.inked, 0) << "a score shown before the throw";
    ASSERT_GT(points.inked, 0) << "the points a basket gives shown";
    ASSERT_GT(scoreAfter.inked, 0) << "a score shown after the throw";
    const double likenessBefore = Likeness(scoreBefore, points), likenessAfter = Likeness(scoreAfter, points);
    EXPECT_LT(likenessBefore, 0.7) << "before the throw the score is not one basket's points";
    EXPECT_GT(likenessAfter, 0.85) << "after the basket the score shows one basket's points";
    std::printf("the score's glyph against the points': %.2f before the throw, %.2f after\n", likenessBefore, likenessAfter);
    // The frames were the run's clock only: the shared disk keeps them when something failed.
    if (!::testing::Test::HasFailure())
        fs::remove_all(frames);
}
} // namespace
