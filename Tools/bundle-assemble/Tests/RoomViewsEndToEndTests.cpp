// Every view of the room a player reaches, in one short headless child run on a fresh data folder,
// with the sample scene feed (Assets/Arcade/Feeds/Tests/SampleSceneFeed.xml) served from the test
// HTTP server on 127.0.0.1: a copy of the arcade bundle (hard links) whose "Configuration.json"
// points the first feed address at it and reports the network reachable. A scripted mouse taps the
// intro slides away and the welcome panel's enter (the tour lands at its first stop, the Ostrak
// cabinet), walks on to the prop shelf with the tour panel's next button (twice a stop: the second
// press of a leg lands it at once) and plays it: the prop panel shows the shelf's cabinets, lit;
// one tapped is shown large in the object viewer. Back twice, the walk goes back to the home view,
// where the posters show the served picture and the movie screen the feed's pictures; a tap on the
// screen hands the feed's movie to the movie glue. Escape opens the main menu without its social
// badge (nobody is logged in); its awards show a row with its icon a game, its unlocks the showcase
// of the watcher's cabinets (black silhouettes: the total is 0), its scores button the list panel
// of the games' best scores. Escape goes back to the room, the walk goes on to the Ostrak cabinet,
// and its play shows the loading popup with its spinner in the game scene's first frame.
// Where things show is worked out from the scene descriptions: the sprite camera looks along +z at
// its position over 2 x its orthographicSize units of the rows; the room's camera at the home view
// stands on its view point looking along +x with the camera's field of view; the script speaks in
// points (pixels / 2).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <png.h>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
using Rgb = std::array<int, 3>;
const Rgb kPoster{200, 40, 90}, kFirst{20, 180, 60}, kSecond{30, 70, 220};
constexpr double kPointsPerPixel = 0.5;

// The frames of the script: each tap's press lands a frame after its move, its release a frame later.
constexpr int kEnterFrame = 110, kToShelfFrame = 205, kShelfPlayFrame = 225, kPropFrame = 250, kPropTapFrame = 255;
constexpr int kViewerFrame = 276, kViewerBackFrame = 280, kPropBackFrame = 295, kToHomeFrame = 310, kHomeFrame = 343;
constexpr int kMovieTapFrame = 345, kMenuFrame = 360, kMainMenuFrame = 379, kAwardsTapFrame = 380, kAwardsFrame = 400;
constexpr int kAwardsCloseFrame = 410, kUnlocksTapFrame = 425, kShowcaseFrame = 445, kShowcaseCloseFrame = 455;
constexpr int kListTapFrame = 470, kListFrame = 488, kListBackFrame = 495, kBackFrame = 510, kToOstrakFrame = 525;
// The game scene loads in the background: room for a slow machine before its first frame.
constexpr int kOstrakPlayFrame = 545, kFrames = 700;

json Description(const char* file)
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / file));
}

struct Pixel
{
    int x, y;
};

// The room's sprite plane on the bundle's screen.
struct SpritePlane
{
    SpritePlane(const json& room, ScreenSize screen) : camera(Named(room["objects"], "SpriteCamera")), screen(screen)
    {
        pixelsPerUnit = screen.height / (2.0 * camera["camera"]["orthographicSize"].get<double>());
    }
    Pixel At(double x, double y) const
    {
        return Pixel{int(std::lround(screen.width / 2.0 + (x - camera["position"][0].get<double>()) * pixelsPerUnit)),
                     int(std::lround(screen.height / 2.0 - (y - camera["position"][1].get<double>()) * pixelsPerUnit))};
    }
    // A child of a prefab (or of a child of it) by its names, moved by (dx, dy) units.
    Pixel Part(const json& prefabs, const std::vector<std::string>& path, double dx = 0, double dy = 0) const
    {
        const json* node = &Named(prefabs, path[0]);
        double x = node->contains("position") ? (*node)["position"][0].get<double>() : 0.0;
        double y = node->contains("position") ? (*node)["position"][1].get<double>() : 0.0;
        for (size_t i = 1; i < path.size(); ++i)
        {
            node = &Named((*node)["children"], path[i]);
            if (node->contains("position"))
            {
                x += (*node)["position"][0].get<double>();
                y += (*node)["position"][1].get<double>();
            }
        }
        return At(x + dx, y + dy);
    }
    const json& camera;
    ScreenSize screen;
    double pixelsPerUnit;
};

std::string Points(Pixel at)
{
    return " " + std::to_string(std::lround(at.x * kPointsPerPixel)) + " " + std::to_string(std::lround(at.y * kPointsPerPixel)) + "\n";
}

std::string Tap(Pixel at, int frame)
{
    return std::to_string(frame) + " mouse-move" + Points(at) + std::to_string(frame + 1) + " mouse-down" + Points(at) +
           std::to_string(frame + 2) + " mouse-up" + Points(at);
}

std::string Presses(Pixel at, int from, int count)
{
    std::string lines = std::to_string(from - 1) + " mouse-move" + Points(at);
    for (int press = 0; press < count; ++press)
        lines += std::to_string(from + 2 * press) + " mouse-down" + Points(at) + std::to_string(from + 2 * press + 1) +
                 " mouse-up" + Points(at);
    return lines;
}

std::string Key(const char* name, int frame)
{
    return std::to_string(frame) + " key-down " + name + "\n" + std::to_string(frame + 1) + " key-up " + name + "\n";
}

bool Near(const unsigned char* p, const Rgb& rgb, int tolerance = 3)
{
    return std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance && std::abs(p[2] - rgb[2]) <= tolerance;
}

// The pixels of the colour in the rectangle between two corners, and the rows holding one.
struct Found
{
    int pixels = 0;
    std::set<int> rows;
};

Found Find(const Picture& frame, Pixel a, Pixel b, const Rgb& rgb, int tolerance = 3)
{
    Found found;
    for (int y = std::max(0, std::min(a.y, b.y)); y < std::min(frame.height, std::max(a.y, b.y)); ++y)
        for (int x = std::max(0, std::min(a.x, b.x)); x < std::min(frame.width, std::max(a.x, b.x)); ++x)
            if (Near(frame.At(x, y), rgb, tolerance))
            {
                ++found.pixels;
                found.rows.insert(y);
            }
    return found;
}

// Runs of neighbouring rows: the lines (or icons) one above the other.
int Bands(const std::set<int>& rows)
{
    int bands = 0, last = -10;
    for (int row : rows)
    {
        if (row > last + 1)
            ++bands;
        last = row;
    }
    return bands;
}

// An object of the description by its name at any depth of the children.
const json* Below(const json& list, const std::string& name)
{
    for (const json& entry : list)
    {
        if (!entry.is_object())
            continue;
        if (entry.value("name", "") == name)
            return &entry;
        if (entry.contains("children"))
            if (const json* found = Below(entry["children"], name))
                return found;
    }
    return nullptr;
}

Rgb Paper(const json& scene, const std::string& texture)
{
    const json& entry = Named(scene["textures"], texture);
    const json& colour = entry.contains("paper") ? entry["paper"] : entry["grid"][0];
    return {colour[0].get<int>(), colour[1].get<int>(), colour[2].get<int>()};
}

std::string Describe(const Picture& frame, Pixel at)
{
    if (at.x < 0 || at.y < 0 || at.x >= frame.width || at.y >= frame.height)
        return "outside the frame";
    const unsigned char* p = frame.At(at.x, at.y);
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ") at " +
           std::to_string(at.x) + ", " + std::to_string(at.y);
}

class RoomViewsRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("RoomViewsEndToEnd");
        const fs::path served = s_Folder / "Served";
        fs::create_directories(served);
        LocalHttpServer::Options options;
        options.filesFolder = served.string();
        options.lifetimeSeconds = 280;
        s_Server = new LocalHttpServer(options);
        WriteSolidPng(served / "poster.png", 16, 16, kPoster);
        WriteSolidPng(served / "first.png", 8, 8, kFirst);
        WriteSolidPng(served / "second.png", 8, 8, kSecond);
        WriteFile(served / "movie.mp4", "a movie the room hands to the movie glue\n");
        std::string feed = ReadText(CORVA_SAMPLE_FEED);
        const std::vector<std::pair<std::string, std::string>> names = {
            {"{server}", s_Server->URL("")}, {"{left}", "poster.png"}, {"{first}", "first.png"}, {"{second}", "second.png"},
            {"{movie}", "movie.mp4"}};
        for (const auto& [from, to] : names)
            for (size_t at = feed.find(from); at != std::string::npos; at = feed.find(from, at + to.size()))
                feed.replace(at, from.size(), to);
        WriteFile(served / "scene.xml", feed);

        // The bundle as a user points it at a feed: its own settings in a copy of the arcade's.
        const fs::path bundle = s_Folder / "Bundle";
        fs::copy(CORVA_ARCADE_BUNDLE, bundle, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        json configuration = json::parse(ReadText(fs::path(CORVA_ARCADE_BUNDLE) / "Configuration.json"));
        configuration["settings"]["firstFeedAddress"] = s_Server->URL("/files/scene.xml");
        configuration["internetReachability"] = 2;
        fs::remove(bundle / "Configuration.json");
        WriteFile(bundle / "Configuration.json", configuration.dump(2));

        const json room = Description("Arcade.scene");
        const json& prefabs = room["prefabs"];
        const SpritePlane sprite(room, BundleScreen(CORVA_ARCADE_BUNDLE));
        const Pixel next = sprite.Part(prefabs, {"TourPanel", "NextButton"});
        const Pixel previous = sprite.Part(prefabs, {"TourPanel", "PreviousButton"});
        const Pixel play = sprite.Part(prefabs, {"TourPanel", "PlayButton"});
        // The shelf's first cabinet: the prop list's first item, below a spacer, near its top.
        const Pixel firstProp = sprite.Part(prefabs, {"PropPanel", "PropList"}, 0, 94);
        // The main menu's buttons have moved one place on once the player has been in the arcade:
        // the awards (button 3) stand where button 2 stood, the unlocks (4) where 3 stood.
        const Pixel awards = sprite.Part(prefabs, {"MainMenuPanel", "MenuButton2"});
        const Pixel unlocks = sprite.Part(prefabs, {"MainMenuPanel", "MenuButton3"});
        // The menus' close bar stands where the layout table puts it, (1000, 215) of the sprite plane.
        const Pixel close = sprite.At(1000, 215);
        std::string script;
        for (int frame : {4, 9, 14})
            script += Tap(sprite.Part(prefabs, {"IntroSlideOne", "SlideButton"}), frame);
        script += Tap(sprite.Part(prefabs, {"WelcomePanel", "EnterButton"}), kEnterFrame) +
                  Presses(next, kToShelfFrame, 2 * 3) + Tap(play, kShelfPlayFrame) + Tap(firstProp, kPropTapFrame) +
                  Tap(sprite.Part(prefabs, {"ViewerPanel", "BackButton"}), kViewerBackFrame) +
                  Tap(sprite.Part(prefabs, {"PropPanel", "BackButton"}), kPropBackFrame) + Presses(previous, kToHomeFrame, 2 * 6) +
                  Tap(Pixel{sprite.screen.width / 2, sprite.screen.height / 2}, kMovieTapFrame) + Key("Escape", kMenuFrame) +
                  Tap(awards, kAwardsTapFrame) + Tap(close, kAwardsCloseFrame) + Tap(unlocks, kUnlocksTapFrame) +
                  Tap(close, kShowcaseCloseFrame) + Tap(sprite.Part(prefabs, {"MainMenuPanel", "ListButton"}), kListTapFrame) +
                  Tap(sprite.Part(prefabs, {"ListPanel", "BackButton"}), kListBackFrame) + Key("Escape", kBackFrame) +
                  Presses(next, kToOstrakFrame, 2 * 3) + Tap(play, kOstrakPlayFrame);
        WriteFile(s_Folder / "input.txt", script);
        const fs::path data = s_Folder / "data";
        fs::create_directories(data);
        s_Run = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" + Quoted(bundle) + " " +
                           CORVA_APP_BINARY + " --headless --frame-time 0.0166667 --frames " + std::to_string(kFrames) +
                           " --input " + Quoted(s_Folder / "input.txt") + " --png " + Quoted(s_Folder / "frames") + " --log " +
                           Quoted(s_Folder / "run.log"));
        s_Log = ReadText(s_Folder / "run.log");
    }

    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }

    // A PNG of one opaque colour, written with libpng's simplified writer.
    static void WriteSolidPng(const fs::path& path, int width, int height, const Rgb& rgb)
    {
        std::vector<unsigned char> pixels(size_t(width) * height * 3);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (unsigned char)rgb[i % 3];
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = unsigned(width);
        image.height = unsigned(height);
        image.format = PNG_FORMAT_RGB;
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << path;
    }

    static Picture Frame(int frame)
    {
        return ReadPng(FramePath(s_Folder / "frames", frame));
    }

    static fs::path s_Folder;
    static LocalHttpServer* s_Server;
    static CommandRun s_Run;
    static std::string s_Log;
};

fs::path RoomViewsRun::s_Folder;
LocalHttpServer* RoomViewsRun::s_Server = nullptr;
CommandRun RoomViewsRun::s_Run;
std::string RoomViewsRun::s_Log;

// The prop panel's cabinets are unlocked (their price is 0): their screens keep their own colour;
// the object viewer shows the tapped one large on its face.
TEST_F(RoomViewsRun, TheShelfOpensThePropPanelWhoseCabinetTheViewerShowsLarge)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    const json room = Description("Arcade.scene");
    const SpritePlane sprite(room, BundleScreen(CORVA_ARCADE_BUNDLE));
    const Rgb screen = Paper(room, "ShowcaseScreenFace"), viewerFace = Paper(room, "ViewerPanelFace");
    const Pixel panelTop = sprite.Part(room["prefabs"], {"PropPanel"}, -150, 165);
    const Pixel panelBottom = sprite.Part(room["prefabs"], {"PropPanel"}, 150, -165);
    // The state change's tint is still fading off the panel: within 14 of the screen's colour.
    const Found shelf = Find(Frame(kPropFrame), panelTop, panelBottom, screen, 14);
    EXPECT_GT(shelf.pixels, 100) << "the shelf's cabinets are lit, their screens their own colour";
    EXPECT_GE(Bands(shelf.rows), 2) << "two cabinets, one above the other";
    const Picture viewer = Frame(kViewerFrame);
    const Found large = Find(viewer, sprite.Part(room["prefabs"], {"ViewerPanel"}, -230, 230),
                             sprite.Part(room["prefabs"], {"ViewerPanel"}, 230, -230), screen, 14);
    EXPECT_GT(large.pixels, 10 * shelf.pixels / 2) << "one cabinet, fitted to 400 units instead of 70";
    EXPECT_EQ(Bands(large.rows), 1) << "the one cabinet";
    const Pixel corner = sprite.Part(room["prefabs"], {"ViewerPanel"}, -200, 200);
    EXPECT_TRUE(Near(viewer.At(corner.x, corner.y), viewerFace)) << "the viewer's face: " << Describe(viewer, corner);
}

// At the home view the room's camera stands on the view point, looking along +x: a point shows
// f x (its offset across, up) / its distance from the frame's middle, f the focal length in pixels.
TEST_F(RoomViewsRun, AtTheHomeViewThePostersAndTheMovieScreenShowTheFeedAndATapPlaysItsMovie)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    const json room = Description("Arcade.scene");
    const json& home = Named(room["objects"], "HomeView");
    const json& point = Named(home["children"], "ViewPoint")["position"];
    const json& target = Named(home["children"], "ViewTarget")["position"];
    const double eye[3] = {home["position"][0].get<double>() + point[0].get<double>(),
                           home["position"][1].get<double>() + point[1].get<double>(),
                           home["position"][2].get<double>() + point[2].get<double>()};
    ASSERT_EQ(point[1], target[1]);
    ASSERT_EQ(point[2], target[2]) << "the view looks along +x";
    ASSERT_LT(point[0].get<double>(), target[0].get<double>());
    const ScreenSize screen = BundleScreen(CORVA_ARCADE_BUNDLE);
    const json* cameraObject = Below(room["objects"], "ArcadeCamera");
    ASSERT_NE(cameraObject, nullptr);
    const json& camera = (*cameraObject)["camera"];
    const double focal = screen.height / 2.0 / std::tan(camera["fieldOfView"].get<double>() * kPi / 360.0);
    auto shown = [&](const char* name) {
        const json& at = Named(room["objects"], name)["position"];
        const double depth = at[0].get<double>() - eye[0];
        // Right of the view along +x (up +y) is -z.
        return Pixel{int(std::lround(screen.width / 2.0 - focal * (at[2].get<double>() - eye[2]) / depth)),
                     int(std::lround(screen.height / 2.0 - focal * (at[1].get<double>() - eye[1]) / depth))};
    };
    const Picture frame = Frame(kHomeFrame);
    for (const char* name : {"PosterLeft", "PosterRight"})
    {
        const Pixel at = shown(name);
        EXPECT_TRUE(Near(frame.At(at.x, at.y), kPoster)) << name << " shows the served picture: " << Describe(frame, at);
    }
    const Pixel plain = shown("PosterPlain");
    EXPECT_TRUE(Near(frame.At(plain.x, plain.y), Paper(room, "PosterFace")))
        << "the entry without a picture keeps the poster's own: " << Describe(frame, plain);
    const Pixel middle = shown("MovieScreen");
    const unsigned char* p = frame.At(middle.x, middle.y);
    EXPECT_TRUE(Near(p, kFirst) || Near(p, kSecond)) << "the screen shows one of the feed's pictures: " << Describe(frame, middle);

    const std::string movie = "_PlayMovie: no movie player for '" + s_Server->URL("/files/movie.mp4") + "'";
    EXPECT_EQ(LinesWith(s_Log, movie).size(), 1u) << "the feed's movie, handed to the movie glue once: " << s_Log;
    EXPECT_EQ(s_Log.find("NullReferenceException"), std::string::npos) << s_Log;
    EXPECT_EQ(s_Log.find("Feed: the fetch failed"), std::string::npos) << s_Log;
}

TEST_F(RoomViewsRun, TheMainMenuHidesItsSocialBadgeAndOpensTheAwardsTheShowcaseAndTheListPanel)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    const json room = Description("Arcade.scene");
    const json shared = Description("Ostrak.scene");
    const json& prefabs = room["prefabs"];
    const SpritePlane sprite(room, BundleScreen(CORVA_ARCADE_BUNDLE));

    // The badge's square on the main menu shows none of its colour; the menu itself is there.
    const Picture menu = Frame(kMainMenuFrame);
    const Pixel badge = sprite.Part(prefabs, {"MainMenuPanel", "SocialBadge"});
    EXPECT_EQ(Find(menu, Pixel{badge.x - 40, badge.y - 40}, Pixel{badge.x + 40, badge.y + 40}, Paper(room, "SocialBadgeFace"), 14).pixels, 0)
        << "the social badge is hidden: " << Describe(menu, badge);
    const Pixel button = sprite.Part(prefabs, {"MainMenuPanel", "MenuButton2"}, -90, 0);
    EXPECT_TRUE(Near(menu.At(button.x, button.y), Paper(room, "MenuOptionsFace"), 12)) << "the main menu, the fade nearly over: " << Describe(menu, button);

    // The menus' body stands at (1000, 420) of the sprite plane, 300 x 330.
    const Pixel bodyTop = sprite.At(850, 585), bodyBottom = sprite.At(1150, 255);
    const Found icons = Find(Frame(kAwardsFrame), bodyTop, bodyBottom, Paper(shared, "AwardIconFace"));
    EXPECT_GE(Bands(icons.rows), 8) << "a row with its icon a game, as many as the list shows";
    EXPECT_GT(icons.pixels, 8 * 100);

    const Picture showcase = Frame(kShowcaseFrame);
    EXPECT_GT(Find(showcase, bodyTop, bodyBottom, Rgb{0, 0, 0}, 1).pixels, 2000) << "the showcase's cabinets, black silhouettes";
    EXPECT_GT(Find(showcase, bodyTop, bodyBottom, Paper(shared, "ShowcasePanelFace")).pixels, 2000) << "on the showcase's face";

    const Pixel listTop = sprite.Part(prefabs, {"ListPanel"}, -150, 165), listBottom = sprite.Part(prefabs, {"ListPanel"}, 150, -165);
    const Picture list = Frame(kListFrame);
    EXPECT_GT(Find(list, listTop, listBottom, Paper(room, "ListPanelFace")).pixels, 2000) << "the list panel";
    EXPECT_GE(Bands(Find(list, listTop, listBottom, Rgb{255, 255, 255}, 20).rows), 8) << "its lines, a game each";
    EXPECT_EQ(s_Log.find("List panel: "), std::string::npos) << s_Log;
    EXPECT_EQ(s_Log.find("Menus: the showcase has"), std::string::npos) << s_Log;
}

// The popup stands only until the session is set up: one of the frames after the play shows it.
TEST_F(RoomViewsRun, TheCabinetsPlayShowsTheLoadingPopupWithItsSpinner)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    EXPECT_NE(s_Log.find("Cabinet launch: Ostrak from OstrakCabinet"), std::string::npos) << s_Log;
    const json shared = Description("Ostrak.scene");
    const Rgb spinner = Paper(shared, "SpinnerFace"), face = Paper(shared, "Loading");
    int shownIn = -1;
    for (int frame = kOstrakPlayFrame + 2; frame < kFrames && shownIn < 0; ++frame)
    {
        const Picture picture = Frame(frame);
        const Pixel all{picture.width, picture.height};
        if (Find(picture, Pixel{0, 0}, all, spinner).pixels > 500 && Find(picture, Pixel{0, 0}, all, face).pixels > 5000)
            shownIn = frame;
    }
    EXPECT_GE(shownIn, 0) << "a frame with the popup's face and its spinner";
}
} // namespace
