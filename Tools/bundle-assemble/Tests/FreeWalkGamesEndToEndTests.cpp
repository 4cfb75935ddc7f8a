// The two free-walk games that the tour does not reach, end to end, each in a child process on a
// fresh data folder of its own, the two side by side: the intro's slides and the welcome panel's
// enter take the tour into the room at the Ostrak stop (8). For the physics air hockey, two legs back
// to the Plenzo stop (6), free walk, a second of walking backwards on the move pad into the air
// hockey's select trigger beside the Ostrak cabinet, the prompt's play and the close-up's start; the
// player's paddle is then parked touching the puck's serving spot from the opponent's side, so that
// the serves it turns back and the ones going the player's way end in the player's goal, which is
// the whole width of the table: seven goals against, the loss's 100. For the ticket roll, free walk at
// the Ostrak stop itself and the same walk backwards into the ticket roll's trigger beside the Plenzo
// cabinet, its play and start, and a tap for each of the round's three balls once its power is past
// full; the full-power flight from the launch point is worked out by the engine's fixed step and
// gravity to the scoring hole it drops into. Neither game's key has a ticket rate: the score reaches
// the tracker, earns no tickets (said once), and the local game service holds it under its board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/RoomScript.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace fs = std::filesystem;
using namespace EndToEnd;
using namespace RoomScript;

namespace
{
constexpr double kFrameTime = 1.0 / 30.0;
constexpr const char* kPlayer = "arcade-player";
constexpr int kSlideTaps[] = {4, 9, 14};
constexpr int kEnterFrame = 60;
constexpr int kWalkFrames = 30;

// The air hockey's run: the two legs back (a leg takes 0.5 s), the switch, the walk, the prompt's
// play and the start a little over the start button's 3 s later, the paddle parked at once (the
// first serve is launched 1 s after the start). A game takes at least 19 s of serves and pauses
// (1 s before the first launch, 3 s after each of the six goals before the last), about 22 s in
// all; the serves' directions are random, and one sent nearly across the table drifts towards the
// goal for many seconds: the frames leave over a minute for such rallies.
constexpr int kHockeyLegs[] = {120, 140};
constexpr int kHockeySwitch = 300, kHockeyWalk = 320, kHockeyPlay = 400, kHockeyStart = 500, kHockeyPark = 505;
constexpr int kHockeyFrames = 3000;
constexpr int kLoseScore = 100;  // seven goals against: the loss's score by the game's rule

// The ticket roll's run: the switch at the first stop, the walk, play, start; each ball waits 1 s
// after the start or after the ball before it finished, its power rising 0.1 every 0.1 s from
// nothing (past full after 1.1 s); the taps come 2.6 s after the start and 100 frames apart.
constexpr int kRollSwitch = 150, kRollWalk = 170, kRollPlay = 240, kRollStart = 340;
constexpr int kRollTaps[] = {420, 520, 620};
constexpr int kRollFrames = 700;
constexpr int kBallsPerRound = 3;

// The engine's fixed step and the room's gravity.
constexpr double kStep = 0.02;
constexpr double kGravity = 9.81;

// ---- places through a chain of scene objects (parent first): positions turned by the parents'
// rotations, as the engine composes them (the chains here carry no scale) ----

struct Pose
{
    Vec3 position{0, 0, 0};
    Mat4 rotation = Rotation(Vec3{0, 1, 0}, 0);
};

Mat4 RotationOf(const json& object)
{
    const Placement p = PlacementOf(object);
    return Rotation(p.axis, p.degrees);
}

Pose Through(const std::vector<const json*>& chain)
{
    Pose pose;
    for (const json* object : chain)
    {
        pose.position = Add(pose.position, Turned(pose.rotation, PlacementOf(*object).position));
        pose.rotation = pose.rotation * RotationOf(*object);
    }
    return pose;
}

Vec3 At(const Pose& pose, Vec3 local) { return Add(pose.position, Turned(pose.rotation, local)); }

// A world point in window points, unrounded, through a perspective camera of the room's lens (60
// degrees high) at this pose, looking along its +z with its +y up.
struct Exact
{
    double x, y;
};

Exact Seen(const Pose& camera, Vec3 world)
{
    const Vec3 d = Sub(world, camera.position);
    const Vec3 right = Turned(camera.rotation, Vec3{1, 0, 0}), up = Turned(camera.rotation, Vec3{0, 1, 0}),
               forward = Turned(camera.rotation, Vec3{0, 0, 1});
    const double focal = 1.0 / std::tan(std::acos(-1.0) / 6.0), depth = Dot(d, forward);
    const double nx = focal / kAspect * Dot(d, right) / depth, ny = focal * Dot(d, up) / depth;
    return Exact{(1 + nx) / 2 * kWidth, (1 - ny) / 2 * kHeight};
}

Point Rounded(Exact e) { return Point{int(std::lround(e.x)), int(std::lround(e.y))}; }

std::string EnterTheRoom(const json& room)
{
    std::string script;
    for (int f : kSlideTaps)
        script += Click(PrefabButton(room, "IntroSlideOne", "SlideButton", Vec3{0, 0, 0}), f);
    return script + Click(PrefabButton(room, "WelcomePanel", "EnterButton", Vec3{0, 0, 0}), kEnterFrame);
}

// The table's own space (its object, unscaled) and the puck's serving spot in it.
struct HockeyTable
{
    Pose table, camera;
    Vec3 home;
    double reach;  // the paddle's and the puck's radii together: the distance at which they touch
};

HockeyTable HockeyTableOf(const json& room)
{
    const json& table = Game(room, "PuckHockey");
    const json& puck = Named(table["children"], "PuckHockeyPuck");
    const json& paddle = Named(table["children"], "PuckPlayerPaddle");
    HockeyTable t;
    t.table = Through({&table});
    t.camera = Through({&table, &puck, &Named(puck["children"], "ViewPoint")});
    t.home = VecOf(puck["position"]);
    const Vec3 scale = VecOf(paddle["scale"]);
    t.reach = paddle["collider"]["radius"].get<double>() * std::max(scale.x, scale.z) + puck["collider"]["radius"].get<double>();
    return t;
}

// The window point of the table point (x, z) in the close-up.
Exact TableWindow(const HockeyTable& t, double x, double z) { return Seen(t.camera, At(t.table, Vec3{x, t.home.y, z})); }

// The paddle parked touching the puck's serving spot on the opponent's side: the window row nearest
// the touching place whose table point is not past it (the rows run one way or the other along the
// table), so that the paddle turns back the serves it meets without overlapping the puck at its spot.
Point ParkingPoint(const HockeyTable& t)
{
    const double touching = t.home.z - t.reach;
    const Exact exact = TableWindow(t, t.home.x, touching), nearer = TableWindow(t, t.home.x, touching - 0.05);
    const double row = nearer.y > exact.y ? std::ceil(exact.y) : std::floor(exact.y);
    return Point{int(std::lround(exact.x)), int(row)};
}

// ---- the ticket roll: the full-power flight from the launch point, one fixed step at a time (the
// velocity takes gravity, then the ball moves by it), to the first scoring hole the ball enters ----

bool SphereInBox(Vec3 c, double r, Vec3 centre, Vec3 size)
{
    const double p[3] = {c.x, c.y, c.z}, m[3] = {centre.x, centre.y, centre.z}, h[3] = {size.x / 2, size.y / 2, size.z / 2};
    double d = 0;
    for (int a = 0; a < 3; ++a)
    {
        const double out = std::max(0.0, std::abs(p[a] - m[a]) - h[a]);
        d += out * out;
    }
    return d < r * r;
}

int FullPowerPoints(const json& room)
{
    const json& game = Game(room, "TicketRoll");
    const json& fields = game["fields"];
    const json& ball = Named(room["prefabs"], fields["ballPrefab"].get<std::string>());
    const double radius = ball["scale"][0].get<double>() * ball["collider"]["radius"].get<double>();
    Vec3 p = ChildAt(game, "RollStart");
    Vec3 v = Times(Unit(VecOf(fields["rollDirection"])), fields["maxRollSpeed"].get<double>());
    for (int n = 1; n < 200; ++n)
    {
        v.y -= kGravity * kStep;
        p = Add(p, Times(v, kStep));
        for (const json& child : game["children"])
            if (child.value("name", "") == "RollHole" &&
                SphereInBox(p, radius, Add(VecOf(game["position"]), VecOf(child["position"])), VecOf(child["collider"]["size"])))
                return child["fields"]["points"].get<int>();
    }
    return -1;
}

// The best points of one hole of the roll.
int TopHolePoints(const json& room)
{
    int best = 0;
    for (const json& child : Game(room, "TicketRoll")["children"])
        if (child.value("name", "") == "RollHole")
            best = std::max(best, child["fields"]["points"].get<int>());
    return best;
}

class FreeWalkGamesRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("FreeWalkGamesEndToEnd");
        const json room = Room();
        const Vec3 holder{1000, 0, 0};
        const Point walk = PrefabButton(room, "TourPanel", "TourWalkButton", holder);
        const Point promptPlay = PrefabButton(room, "CabinetHud", "PromptPlayButton", holder);
        const Point start = PrefabButton(room, "CloseUpHud", "StartButton", holder);

        std::string hockey = EnterTheRoom(room);
        for (int f : kHockeyLegs)
            hockey += Key("Left", f);
        hockey += Click(walk, kHockeySwitch) + WalkBack(room, kHockeyWalk, kWalkFrames) + Click(promptPlay, kHockeyPlay) +
                  Click(start, kHockeyStart);
        // The paddle taken where it stands, moved onto the parking place and let go.
        const HockeyTable table = HockeyTableOf(room);
        const json& paddle = Named(Game(room, "PuckHockey")["children"], "PuckPlayerPaddle");
        const Vec3 stands = VecOf(paddle["position"]);
        const Point from = Rounded(TableWindow(table, stands.x, stands.z)), to = ParkingPoint(table);
        hockey += Drag({from, Point{(from.x + to.x) / 2, (from.y + to.y) / 2}, to, to, to}, kHockeyPark);

        std::string roll = EnterTheRoom(room) + Click(walk, kRollSwitch) + WalkBack(room, kRollWalk, kWalkFrames) +
                           Click(promptPlay, kRollPlay) + Click(start, kRollStart);
        // A tap anywhere in the room's view rolls the waiting ball.
        for (int f : kRollTaps)
            roll += Click(Point{int(kWidth / 2), int(kHeight / 2)}, f);

        std::ofstream(s_Folder / "hockey.txt", std::ios::binary) << hockey;
        std::ofstream(s_Folder / "roll.txt", std::ios::binary) << roll;
        std::vector<std::string> commands;
        for (int run = 0; run < 2; ++run)
        {
            const std::string name = run == 0 ? "hockey" : "roll";
            fs::create_directories(s_Folder / (name + "-data"));
            commands.push_back("env XDG_DATA_HOME=" + Quoted(s_Folder / (name + "-data")) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" +
                               Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --headless --unpaced --frame-time " +
                               std::to_string(kFrameTime) + " --frames " + std::to_string(run == 0 ? kHockeyFrames : kRollFrames) +
                               " --input " + Quoted(s_Folder / (name + ".txt")) + " --log " + Quoted(s_Folder / (name + ".log")));
        }
        const std::vector<CommandRun> runs = RunCommands(commands, 2);
        for (int run = 0; run < 2; ++run)
        {
            s_Runs[run] = runs[run];
            s_Logs[run] = ReadText(s_Folder / (run == 0 ? "hockey.log" : "roll.log"));
        }
    }

    // The score under its key in the log, earning nothing; the tracker's total and the service's
    // board read back from the run's Library folder.
    static void ExpectScoreWithoutTickets(int run, const std::string& key, int score)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const std::string& log = s_Logs[run];
        EXPECT_EQ(log.find("the game is left out"), std::string::npos) << log;
        EXPECT_EQ(LinesWith(log, "Tickets: score ").size(), 1u) << "one game played to its end\n" << log;
        EXPECT_NE(log.find("Tickets: score " + std::to_string(score) + " in " + key + "\n"), std::string::npos) << log;
        EXPECT_EQ(LinesWith(log, "no reward rate for the game \"" + key + "\"").size(), 1u) << log;
        const fs::path library = s_Folder / ((run == 0 ? "hockey" : "roll") + std::string("-data")) / "Corva" / "Library";
        EXPECT_EQ(Cell(library / "PlayerPrefs.sqlite", "SELECT value FROM prefs WHERE cast(key as text) = '" + std::string(kPlayer) +
                                                           "_TicketsText'"),
                  "0");
        EXPECT_EQ(Cell(library / "GameService.sqlite", "SELECT value FROM best_scores WHERE player = '" + std::string(kPlayer) +
                                                           "' AND category = 'arcade.board." + key + "_Best'"),
                  std::to_string(score));
    }

    static fs::path s_Folder;
    static CommandRun s_Runs[2];
    static std::string s_Logs[2];
};

fs::path FreeWalkGamesRun::s_Folder;
CommandRun FreeWalkGamesRun::s_Runs[2];
std::string FreeWalkGamesRun::s_Logs[2];

TEST_F(FreeWalkGamesRun, ThePhysicsAirHockeyIsReachedInFreeWalkAndLostAtSevenGoalsAgainst)
{
    ExpectScoreWithoutTickets(0, "PuckPhysics", kLoseScore);
    EXPECT_EQ(s_Logs[0].find("no layer is named"), std::string::npos) << s_Logs[0];
}

TEST_F(FreeWalkGamesRun, TheTicketRollIsReachedInFreeWalkAndItsRoundScoresTheHoleEachFullPowerRollDropsInto)
{
    const json room = Room();
    const int points = FullPowerPoints(room);
    // The far hole is the one a roll at full power reaches.
    ASSERT_EQ(points, TopHolePoints(room)) << "the full-power flight's hole";
    ExpectScoreWithoutTickets(1, "TicketRoll", kBallsPerRound * points);
}
} // namespace
