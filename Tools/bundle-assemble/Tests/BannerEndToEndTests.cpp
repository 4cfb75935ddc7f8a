// The front end's banners end to end, in one short headless child run: the test writes a first
// scene from the arcade's own entries (Ostrak.scene's menu font, achievement and ticket banners, icon
// library and the registry's fields for them; Arcade.scene's unlock watcher with its list, the
// unlock banner and the showcase cabinets' models, textures, materials and shaders; the ticket
// tracker) with a camera looking along +z at the first scene's banner point, one pixel a unit, and a
// driver script (Assets/Arcade/FrontEnd/Tests/EndToEnd) that reaches "played_Ostrak" at its frame 3
// and records 600 points of the bonus game (0.25 tickets a point: 150 tickets) at frame 45, as game
// sessions do. At 0.1 s a frame each banner slides down to (1000, 400) in 3.0 s (30 frames) and
// holds there 1.0 s; a frame of each hold is read back.
// - The achievement banner's title "Ostrak played" in the menu font, white over its paper: its two
//   words are the two runs of inked columns parted by the space, and the ratio of their widths is
//   FreeType's for the font file the tool draws the menu font from, at its pixel size (without the
//   capital the first word loses its widest glyph).
// - The award makes the total 150, the price of the showcase's first cabinet: the unlock banner
//   shows instead of the ticket banner, its title the cabinet's, its model lit in the cabinet's
//   colour by the lit shader (a locked one would be a black silhouette).
// - A second run told to start in the bundle's second scene (--scene, as the game scenes are run
//   alone), whose driver records the same score at its frame 5: the watcher goes with the first
//   scene's services, and the award shows the ticket banner.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kWidth = 512, kHeight = 480;
constexpr int kCentreX = kWidth / 2, kCentreY = kHeight / 2;
// At 0.1 s a frame: reached at frame 3, down 30 frames later, held for 10; the award at 45.
constexpr int kFrames = 86;
constexpr int kAchievementHeld = 38;
constexpr int kAwardFrame = 45;
constexpr int kUnlockHeld = 80;
constexpr int kGameAwardFrame = 5;
constexpr double kShownX = 1000, kShownY = 400;

json Description(const char* file)
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / file));
}

void AddNamed(json& list, const json& from, const std::string& name)
{
    list.push_back(Named(from, name));
}

// The arcade's own entries, a camera at the banners' shown point and the driver.
json FirstScene(const json& ostrak, const json& room)
{
    json scene = {{"textures", json::array()}, {"materials", json::array()}, {"prefabs", json::array()},
                  {"resources", json::array()}, {"scripts", json::array()}};
    const json& iconMaterial = Named(ostrak["materials"], "AchievementIcon");
    for (const std::string& name : {std::string("MenuFont"), std::string("AchievementBannerFace"), std::string("TicketBannerFace"),
                                    iconMaterial["textures"]["_MainTex"].get<std::string>()})
        AddNamed(scene["textures"], ostrak["textures"], name);
    for (const char* name : {"MenuFont", "AchievementBannerFace", "TicketBannerFace", "AchievementIcon"})
        AddNamed(scene["materials"], ostrak["materials"], name);
    for (const char* name : {"AchievementBanner", "AchievementIcons", "TicketBanner"})
        AddNamed(scene["prefabs"], ostrak["prefabs"], name);
    scene["prefabs"].push_back({{"name", "MenuPrefabRegistry"},
                                {"script", "MenuPrefabRegistry"},
                                {"fields",
                                 {{"achievementBannerPrefab", "AchievementBanner"},
                                  {"iconLibrary", "AchievementIcons"},
                                  {"ticketBannerPrefab", "TicketBanner"}}}});
    // The room's showcase: every entry of its textures, materials, prefabs and resources that
    // the unlock banner and the cabinet models name.
    for (const char* name : {"ShowcaseSkin", "ShowcaseScreenFace", "UnlockBannerFace"})
        AddNamed(scene["textures"], room["textures"], name);
    for (const json& material : room["materials"])
        if (material["name"].get<std::string>().rfind("Showcase", 0) == 0 || material["name"] == "UnlockBannerFace")
            scene["materials"].push_back(material);
    for (const json& prefab : room["prefabs"])
        if (prefab["name"].get<std::string>().rfind("Showcase", 0) == 0 || prefab["name"] == "UnlockBanner")
            scene["prefabs"].push_back(prefab);
    for (const json& resource : room["resources"])
        if (resource["path"].get<std::string>().rfind("Cabinets/", 0) == 0)
            scene["resources"].push_back(resource);
    scene["resources"].push_back({{"path", "MenuPrefabRegistry"}, {"prefab", "MenuPrefabRegistry"}});
    for (const char* name : {"TicketTracker", "MenuPrefabRegistry", "TicketCountUp", "UnlockWatcher", "UnlockList", "CabinetShowcase"})
        scene["scripts"].push_back({{"class", name}, {"assembly", "Assembly-CSharp.dll"}});
    scene["scripts"].push_back({{"class", "SpriteText"}, {"assembly", "Assembly-CSharp-firstpass.dll"}});
    scene["scripts"].push_back({{"class", "BannerDriver"}, {"assembly", "BannerDriver.dll"}});
    // The watcher as the room has it; its list fills no scroll list here, so it needs no spacer
    // and no item.
    json watcher = Named(room["objects"], "UnlockWatcher");
    watcher["scripts"][0]["fields"].erase("spacerPrefab");
    watcher["scripts"][0]["fields"].erase("itemPrefab");
    scene["objects"] = {{{"name", "Main Camera"},
                         {"position", {kShownX, kShownY, -1000}},
                         {"camera", {{"orthographic", true}, {"orthographicSize", kHeight / 2}, {"fieldOfView", 60}, {"near", 0.3},
                                     {"far", 2000}, {"clearColor", {0, 0, 0, 1}}}},
                         {"mainCamera", true}},
                        {{"name", "TicketTracker"}, {"script", "TicketTracker"}},
                        watcher,
                        {{"name", "Driver"}, {"script", "BannerDriver"}, {"fields", {{"awardFrame", kAwardFrame}}}}};
    return scene;
}

// The ink width of a word at the font's pixel size as FreeType lays it out: from the first glyph's
// left edge to the last one's right edge, the pen moved by each glyph's advance (no kerning).
int InkWidth(FT_Face face, const std::string& word)
{
    int pen = 0, left = 0, right = 0;
    for (size_t i = 0; i < word.size(); ++i)
    {
        EXPECT_EQ(FT_Load_Char(face, FT_ULong((unsigned char)word[i]), FT_LOAD_RENDER), 0) << word[i];
        const FT_GlyphSlot glyph = face->glyph;
        if (i == 0)
            left = glyph->bitmap_left;
        right = pen + glyph->bitmap_left + int(glyph->bitmap.width);
        pen += int(glyph->advance.x >> 6);
    }
    return right - left;
}

std::array<int, 3> Paper(const json& textures, const char* name)
{
    const json& texture = Named(textures, name);
    const json& rgb = texture.contains("grid") ? texture["grid"][0] : texture["paper"];
    return {rgb[0].get<int>(), rgb[1].get<int>(), rgb[2].get<int>()};
}

bool Is(const unsigned char* p, const std::array<int, 3>& rgb)
{
    return std::abs(p[0] - rgb[0]) <= 2 && std::abs(p[1] - rgb[1]) <= 2 && std::abs(p[2] - rgb[2]) <= 2;
}

struct InkRun
{
    int from;
    int to;
};

// The widths of a title's two words in the frame: the columns of the band holding white ink
// (nearer white than the paper on every channel) in runs, the widest gap the space between them.
std::array<int, 2> WordWidths(const Picture& frame, int x0, int x1, int y0, int y1, const std::array<int, 3>& paper,
                              double& centre)
{
    std::vector<InkRun> runs;
    for (int x = x0; x <= x1; ++x)
    {
        bool inked = false;
        for (int y = y0; y <= y1 && !inked; ++y)
        {
            const unsigned char* p = frame.At(x, y);
            inked = p[0] > (paper[0] + 255) / 2 && p[1] > (paper[1] + 255) / 2 && p[2] > (paper[2] + 255) / 2;
        }
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().to == x - 1)
            runs.back().to = x;
        else
            runs.push_back(InkRun{x, x});
    }
    if (runs.size() < 2)
        return {0, 0};
    size_t space = 1;
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].from - runs[i - 1].to > runs[space].from - runs[space - 1].to)
            space = i;
    centre = (runs.front().from + runs.back().to) / 2.0;
    return {runs[space - 1].to - runs.front().from + 1, runs.back().to - runs[space].from + 1};
}

class BannerRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("BannerEndToEnd");
        s_Ostrak = Description("Ostrak.scene");
        s_Room = Description("Arcade.scene");
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json", R"({"device": {"systemVersion": "8.1", "screenWidth": )" + std::to_string(kWidth) +
                                                     R"(, "screenHeight": )" + std::to_string(kHeight) +
                                                     R"(, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes" / "Banners.scene", FirstScene(s_Ostrak, s_Room).dump(2));
        const json game = {{"scripts", {{{"class", "BannerDriver"}, {"assembly", "BannerDriver.dll"}}}},
                           {"objects", {{{"name", "GameDriver"}, {"script", "BannerDriver"},
                                         {"fields", {{"reachFrame", -1}, {"awardFrame", kGameAwardFrame}}}}}}};
        WriteFile(source / "Scenes" / "Game.scene", game.dump(2));
        fs::create_directories(source / "Shaders");
        for (const char* shader : {"Cabinet.shader", "Screen.shader", "Plain.shader", "Lit.shader", "Silhouette.shader"})
            fs::copy_file(fs::path(CORVA_ARCADE_SOURCE) / "Shaders" / shader, source / "Shaders" / shader);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") + " " +
                                 Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ARCADE_DLL) + " " +
                                 Quoted(CORVA_BANNER_DRIVER_DLL));
        if (s_Assembled.status != 0)
            return;
        s_Run = RunCommand(ApplicationFolders(s_Folder / "Bundle", s_Folder) + "SDL_AUDIODRIVER=dummy " + CORVA_APP_BINARY +
                           " --headless --frame-time 0.1 --frames " + std::to_string(kFrames) + " --png " +
                           Quoted(s_Folder / "frames") + " --log " + Quoted(s_Folder / "app.log"));
        s_Log = ReadText(s_Folder / "app.log");
        s_GameRun = RunCommand(ApplicationFolders(s_Folder / "Bundle", s_Folder / "game") + "SDL_AUDIODRIVER=dummy " +
                               CORVA_APP_BINARY + " --headless --scene Game --frame-time 0.1 --frames " +
                               std::to_string(kGameAwardFrame + 4) + " --log " + Quoted(s_Folder / "game.log"));
        s_GameLog = ReadText(s_Folder / "game.log");
    }

    static void TearDownTestSuite() { fs::remove_all(s_Folder); }

    void SetUp() override
    {
        ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
        ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    }

    // The ratio of the two words' ink widths at the menu font's pixel size, FreeType's.
    static double FontRatio(const std::string& title, bool dropCapital = false)
    {
        FT_Library library = nullptr;
        FT_Face font = nullptr;
        double ratio = 0;
        const int pixelSize = Named(s_Ostrak["textures"], "MenuFont")["bitmapFont"]["pixelSize"].get<int>();
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, CORVA_BUILTIN_FONT_FILE, 0, &font) == 0 &&
            FT_Set_Pixel_Sizes(font, 0, FT_UInt(pixelSize)) == 0)
        {
            const std::string first = title.substr(dropCapital ? 1 : 0, title.find(' ') - (dropCapital ? 1 : 0));
            ratio = double(InkWidth(font, first)) / InkWidth(font, title.substr(title.find(' ') + 1));
        }
        if (font)
            FT_Done_Face(font);
        if (library)
            FT_Done_FreeType(library);
        return ratio;
    }

    static fs::path s_Folder;
    static json s_Ostrak, s_Room;
    static CommandRun s_Assembled, s_Run, s_GameRun;
    static std::string s_Log, s_GameLog;
};

fs::path BannerRun::s_Folder;
json BannerRun::s_Ostrak, BannerRun::s_Room;
CommandRun BannerRun::s_Assembled, BannerRun::s_Run, BannerRun::s_GameRun;
std::string BannerRun::s_Log, BannerRun::s_GameLog;

TEST_F(BannerRun, TheAchievementBannersTitleShowsBothWordsInTheMenuFontCapitalIncluded)
{
    ASSERT_NE(s_Log.find("Banner driver: played_Ostrak reached at frame 3"), std::string::npos) << s_Log;
    EXPECT_EQ(s_Log.find("Menus: "), std::string::npos) << "the registry, its banner and the icon were found: " << s_Log;
    // The banner's face, 256 x 48 units, centred on the shown point.
    const std::array<int, 3> paper = Paper(s_Ostrak["textures"], "AchievementBannerFace");
    const Picture held = ReadPng(FramePath(s_Folder / "frames", kAchievementHeld));
    ASSERT_EQ(held.width, kWidth);
    EXPECT_TRUE(Is(held.At(kCentreX - 120, kCentreY + 20), paper)) << "the banner's paper at its shown point";

    double centre = 0;
    const std::array<int, 2> words = WordWidths(held, kCentreX - 120, kCentreX + 120, kCentreY - 22, kCentreY + 22, paper, centre);
    ASSERT_GT(words[1], 0) << "two words";
    const std::string title = "Ostrak played";
    const double measured = double(words[0]) / words[1], expected = FontRatio(title), without = FontRatio(title, true);
    std::printf("\"%s\": words %d and %d pixels wide, ratio %.3f, FreeType's %.3f (%.3f without the capital)\n", title.c_str(),
                words[0], words[1], measured, expected, without);
    EXPECT_NEAR(measured, expected, 0.08) << "the words' widths in the frame";
    EXPECT_GT(expected - without, 0.16) << "the capital is worth telling apart";
    EXPECT_NEAR(centre, kCentreX, 3.0) << "the title centred on the banner";
}

TEST_F(BannerRun, AnAwardReachingTheLowestPriceShowsThatCabinetsUnlockBannerLitAndNoTicketBanner)
{
    // The room's list in price order: its first entry is the showcase's first cabinet.
    json entries = Named(s_Room["objects"], "UnlockWatcher")["scripts"][0]["fields"]["entries"];
    std::sort(entries.begin(), entries.end(),
              [](const json& a, const json& b) { return a["price"].get<long>() < b["price"].get<long>(); });
    const json& first = entries[0];
    const long price = first["price"].get<long>();
    const long award = long(0.25 * 600);
    ASSERT_EQ(award, price) << "the award reaches the price exactly";
    const std::string unlocked = "Unlocks: " + first["title"].get<std::string>() + " unlocked at " + std::to_string(price) +
                                 " tickets (0 to " + std::to_string(award) + ")";
    const size_t awarded = s_Log.find("Banner driver: 600 in Bonus at frame " + std::to_string(kAwardFrame));
    ASSERT_NE(awarded, std::string::npos) << s_Log;
    EXPECT_NE(s_Log.find(unlocked, awarded), std::string::npos) << "missing: " << unlocked << "\n" << s_Log;
    EXPECT_EQ(s_Log.find("no cabinet unlocked"), std::string::npos) << "no ticket banner: " << s_Log;
    EXPECT_EQ(s_Log.find("Showcase: "), std::string::npos) << "the model loaded: " << s_Log;

    const Picture held = ReadPng(FramePath(s_Folder / "frames", kUnlockHeld));
    const json& banner = Named(s_Room["prefabs"], "UnlockBanner");
    const std::array<int, 3> paper = Paper(s_Room["textures"], "UnlockBannerFace");
    const std::array<int, 3> ticketPaper = Paper(s_Ostrak["textures"], "TicketBannerFace");
    // The face (320 x 110) at its right end, below the labels.
    EXPECT_TRUE(Is(held.At(kCentreX + 140, kCentreY + 45), paper)) << "the unlock banner at its shown point";
    int ticketPixels = 0;
    for (int y = 0; y < held.height; ++y)
        for (int x = 0; x < held.width; ++x)
            ticketPixels += Is(held.At(x, y), ticketPaper);
    EXPECT_EQ(ticketPixels, 0) << "no ticket banner";

    // The title at its label's place: the cabinet's, both words.
    const json& label = Named(banner["children"], "UnlockBannerTitle");
    const int titleX = kCentreX + label["position"][0].get<int>(), titleY = kCentreY - label["position"][1].get<int>();
    double centre = 0;
    const std::array<int, 2> words = WordWidths(held, titleX - 90, titleX + 90, titleY - 11, titleY + 11, paper, centre);
    ASSERT_GT(words[1], 0) << "two words";
    const std::string title = first["title"].get<std::string>();
    const double measured = double(words[0]) / words[1], expected = FontRatio(title);
    std::printf("\"%s\": words %d and %d pixels wide, ratio %.3f, FreeType's %.3f\n", title.c_str(), words[0], words[1],
                measured, expected);
    EXPECT_NEAR(measured, expected, 0.08);
    EXPECT_NEAR(centre, titleX, 3.0);

    // The model, fitted to 100 and centred on the anchor, is lit in its material's colour: red over
    // green over blue as the cabinet's colour, none of them black. Its body's lower half is read,
    // below the screen (which keeps its own shader) and narrower than the body turned by the sway.
    const json& anchor = Named(banner["children"], "UnlockBannerAnchor");
    const int anchorX = kCentreX + anchor["position"][0].get<int>(), anchorY = kCentreY - anchor["position"][1].get<int>();
    const std::string material = "Showcase" + first["resourceName"].get<std::string>();
    const json& colour = Named(s_Room["materials"], material)["colors"]["_Color"];
    ASSERT_GT(colour[0].get<double>(), colour[1].get<double>());
    ASSERT_GT(colour[1].get<double>(), colour[2].get<double>());
    int lit = 0, black = 0, brightest = 0;
    for (int y = anchorY + 5; y <= anchorY + 35; ++y)
        for (int x = anchorX - 15; x <= anchorX + 15; ++x)
        {
            const unsigned char* p = held.At(x, y);
            lit += p[0] > 60 && p[0] > p[1] && p[1] > p[2];
            black += p[0] < 8 && p[1] < 8 && p[2] < 8;
            brightest = std::max(brightest, int(p[0]));
        }
    EXPECT_GT(lit, 31 * 31 * 9 / 10) << "the model's body, lit";
    EXPECT_EQ(black, 0) << "no silhouette";
    // Shaded by the lit shader (found by name through the bundle's script mapper): its light of
    // direction (-0.4, 0.6, -0.7) gives an upright face at most 0.55 + 0.45 x the light's share in
    // the horizontal plane, below the colour the plain shader draws on the skin's white cells.
    const double most = 0.55 + 0.45 * std::sqrt(0.4 * 0.4 + 0.7 * 0.7) / std::sqrt(0.4 * 0.4 + 0.6 * 0.6 + 0.7 * 0.7);
    const double plain = colour[0].get<double>() * 255.0;
    ASSERT_LT(plain * most + 2.0, plain - 5.0);
    EXPECT_LE(brightest, plain * most + 2.0) << "unshaded, as the plain shader draws it";
    EXPECT_GT(brightest, plain * 0.55) << "lit at all";
}

TEST_F(BannerRun, ARunStartedInAnotherSceneHasNoWatcherAndTheAwardShowsItsTicketBanner)
{
    ASSERT_EQ(s_GameRun.status, 0) << s_GameRun.out << s_GameLog;
    const size_t gone = s_GameLog.find("Unlocks: started in scene 1, not the room; no watcher");
    const size_t awarded = s_GameLog.find("Banner driver: 600 in Bonus at frame " + std::to_string(kGameAwardFrame));
    ASSERT_NE(awarded, std::string::npos) << s_GameLog;
    EXPECT_NE(s_GameLog.find("Tickets: 150 tickets awarded, no cabinet unlocked", awarded), std::string::npos) << s_GameLog;
    EXPECT_EQ(s_GameLog.find("unlocked at"), std::string::npos) << s_GameLog;
    EXPECT_LT(gone, awarded) << "the watcher gone before the award";
}
} // namespace
