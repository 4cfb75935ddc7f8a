// The arcade bundle's front end end to end, in child processes on one fresh data folder: the
// application starts in the room (scene 0) with its bootstrap; a scripted mouse taps the Ostrak
// cabinet, then the play button; the Ostrak scene runs the session test program from the resources,
// whose demo reports its two scores; Escape opens the pause menu and a tap on its leave button loads
// the room again, where the ticket label shows the new total. A second run shows that total once the
// game service has signed the player in. Where each part shows is worked out from the scene descriptions: the room's camera
// looks straight down with an orthographic view of 2 x orthographicSize units over the 480 pixel
// rows, the game's camera over 1024 units, the script speaks in points (pixels / 2); the label's
// digits are the cells of the room's digit font, each digit's cell a colour of its own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 520;
constexpr int kSecondRunFrames = 8;
constexpr int kWidth = 512;
constexpr int kHeight = 480;
constexpr double kPointsPerPixel = 0.5;
// The game camera's orthographic view is 1024 units high.
constexpr double kGameViewUnits = 1024.0;
// The label's font: glyphs 28 pixels high at size 32 on a 36 pixel line, advance 22.
constexpr int kGlyphAdvance = 22;

json Description(const char* file)
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / file));
}

const json& Named(const json& list, const std::string& name)
{
    for (const json& entry : list)
        if (entry.value("name", "") == name)
            return entry;
    static const json none;
    ADD_FAILURE() << "no entry named " << name;
    return none;
}

struct Point
{
    int x;
    int y;
};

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
        const json& camera = Named(room["objects"], "Main Camera");
        const double size = camera["camera"]["orthographicSize"].get<double>();
        s_RoomPixelsPerUnit = kHeight / (2.0 * size);
        auto roomPoint = [&](const json& object) {
            const json& p = object["position"];
            return Point{int(std::lround((kWidth / 2.0 + p[0].get<double>() * s_RoomPixelsPerUnit) * kPointsPerPixel)),
                         int(std::lround((kHeight / 2.0 - p[2].get<double>() * s_RoomPixelsPerUnit) * kPointsPerPixel))};
        };
        const Point cabinet = roomPoint(Named(room["objects"], "OstrakCabinet"));
        const Point play = roomPoint(Named(room["objects"], "PlayButton"));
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
        const std::string script = Click(cabinet, 10) + Click(play, 20) + "420 key-down Escape\n421 key-up Escape\n" +
                                   Click(leaveAt, 440);
        WriteText(s_Folder / "input.txt", script);
        const fs::path data = s_Folder / "data";
        fs::create_directories(data);
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = s_Folder / ("run" + std::to_string(run + 1));
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                     Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                                     " " + CORVA_APP_BINARY + " --headless --frame-time 0.0166667 --frames " +
                                     std::to_string(run == 0 ? kFrames : kSecondRunFrames) +
                                     (run == 0 ? " --input " + Quoted(s_Folder / "input.txt") : std::string()) +
                                     " --png " + Quoted(out) + " --log " + Quoted(out.string() + ".log"));
        }
    }

    static void WriteText(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string LogOf(int run) { return ReadText(s_Folder / ("run" + std::to_string(run + 1) + ".log")); }

    // The label's text read from its glyphs: each glyph's middle has its digit's cell colour.
    static std::string LabelOf(const Picture& frame)
    {
        const json room = Description("Arcade.scene");
        const json& label = Named(room["objects"], "TicketTotal");
        const json& font = Named(room["textures"], "TicketFont")["grid"];
        const int left = int(std::lround(kWidth / 2.0 + label["position"][0].get<double>() * s_RoomPixelsPerUnit));
        const int top = int(std::lround(kHeight / 2.0 - label["position"][2].get<double>() * s_RoomPixelsPerUnit));
        std::string text;
        for (int i = 0; i < 12; ++i)
        {
            const int x = left + kGlyphAdvance * i + kGlyphAdvance / 2, y = top - 16;
            if (x >= frame.width || y < 0)
                break;
            const unsigned char* pixel = frame.At(x, y);
            int digit = -1;
            for (int d = 0; d < 10; ++d)
            {
                const json& c = font[d];
                if (std::abs(pixel[0] - c[0].get<int>()) <= 8 && std::abs(pixel[1] - c[1].get<int>()) <= 8 &&
                    std::abs(pixel[2] - c[2].get<int>()) <= 8)
                    digit = d;
            }
            if (digit < 0)
                break;
            text += char('0' + digit);
        }
        return text;
    }

    static fs::path s_Folder;
    static CommandRun s_Runs[2];
    static double s_RoomPixelsPerUnit;
};

fs::path FrontEndRun::s_Folder;
CommandRun FrontEndRun::s_Runs[2];
double FrontEndRun::s_RoomPixelsPerUnit = 1.0;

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
} // namespace
