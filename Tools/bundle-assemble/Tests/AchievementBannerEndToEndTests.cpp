// The achievement banner's title end to end, in one short headless child run: the test writes a
// first scene from the arcade's own entries (Ostrak.scene's menu font, achievement banner, icon
// library and their textures and materials, a registry prefab holding the banner and the library,
// the ticket tracker) with a camera looking along +z at the sprite plane's banner point, and a
// driver script (Assets/Arcade/FrontEnd/Tests/EndToEnd) that reaches "played_Ostrak" at its frame
// 3, as a game session does. The tracker slides the banner down to (1000, 400) in 3.0 s and holds it
// there 1.0 s; a frame of the hold is read back. The title "Ostrak played" is drawn in the menu
// font, white over the banner's paper: its two words are the two runs of inked columns parted by
// the space, and the ratio of their widths is the ratio of the words' ink widths that FreeType
// gives for the font the tool draws the menu font from, at the menu font's pixel size (a title
// drawn without its capital would lose the first word's widest glyph).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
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
// At 1/30 s a frame: reached at frame 3, down after 90 frames of slide, held for 30.
constexpr int kFrames = 110;
constexpr int kHeldFrame = 104;
// The first scene's shown point of a banner.
constexpr double kShownX = 1000, kShownY = 400;
constexpr const char* kTitle = "Ostrak played";

json Description(const char* file)
{
    return json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / file));
}

// The arcade's own entries, a camera at the banner's shown point and the driver.
json FirstScene(const json& ostrak)
{
    const json& iconMaterial = Named(ostrak["materials"], "AchievementIcon");
    const std::string iconTexture = iconMaterial["textures"]["_MainTex"].get<std::string>();
    json scene;
    scene["textures"] = {Named(ostrak["textures"], "MenuFont"), Named(ostrak["textures"], "AchievementBannerFace"),
                         Named(ostrak["textures"], iconTexture)};
    scene["materials"] = {Named(ostrak["materials"], "MenuFont"), Named(ostrak["materials"], "AchievementBannerFace"), iconMaterial};
    scene["prefabs"] = {Named(ostrak["prefabs"], "AchievementBanner"), Named(ostrak["prefabs"], "AchievementIcons"),
                        {{"name", "MenuPrefabRegistry"},
                         {"script", "MenuPrefabRegistry"},
                         {"fields", {{"achievementBannerPrefab", "AchievementBanner"}, {"iconLibrary", "AchievementIcons"}}}}};
    scene["resources"] = {{{"path", "MenuPrefabRegistry"}, {"prefab", "MenuPrefabRegistry"}}};
    scene["scripts"] = {{{"class", "TicketTracker"}, {"assembly", "Assembly-CSharp.dll"}},
                        {{"class", "MenuPrefabRegistry"}, {"assembly", "Assembly-CSharp.dll"}},
                        {{"class", "SpriteText"}, {"assembly", "Assembly-CSharp-firstpass.dll"}},
                        {{"class", "AchievementBannerDriver"}, {"assembly", "AchievementBannerDriver.dll"}}};
    scene["objects"] = {{{"name", "Main Camera"},
                         {"position", {kShownX, kShownY, -1000}},
                         {"camera", {{"orthographic", true}, {"orthographicSize", kHeight / 2}, {"fieldOfView", 60}, {"near", 0.3},
                                     {"far", 2000}, {"clearColor", {0, 0, 0, 1}}}},
                         {"mainCamera", true}},
                        {{"name", "TicketTracker"}, {"script", "TicketTracker"}},
                        {{"name", "Driver"}, {"script", "AchievementBannerDriver"}}};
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

// A pixel of the title's white ink, nearer white than the banner's paper on its red channel.
bool Ink(const Picture& frame, int x, int y, int paperRed)
{
    const unsigned char* p = frame.At(x, y);
    return p[0] > (paperRed + 255) / 2 && p[1] > 200 && p[2] > 200;
}

struct InkRun
{
    int from;
    int to;
};

TEST(AchievementBannerEndToEnd, TheBannersTitleShowsBothWordsOfTheAchievementInTheMenuFontCapitalIncluded)
{
    const fs::path folder = Scratch("AchievementBannerEndToEnd");
    const json ostrak = Description("Ostrak.scene");
    const fs::path source = folder / "Source";
    WriteFile(source / "Configuration.json", R"({"device": {"systemVersion": "8.1", "screenWidth": )" + std::to_string(kWidth) +
                                                 R"(, "screenHeight": )" + std::to_string(kHeight) +
                                                 R"(, "screenScale": 1, "nativeScale": 1}})");
    WriteFile(source / "Scenes" / "Banner.scene", FirstScene(ostrak).dump(2));
    fs::create_directories(source / "Shaders");
    for (const char* shader : {"Cabinet.shader", "Screen.shader"})
        fs::copy_file(fs::path(CORVA_ARCADE_SOURCE) / "Shaders" / shader, source / "Shaders" / shader);
    const CommandRun assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(folder / "Bundle") +
                                            " " + Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " +
                                            Quoted(CORVA_ARCADE_DLL) + " " + Quoted(CORVA_ACHIEVEMENT_DRIVER_DLL));
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    const CommandRun run = RunCommand(ApplicationFolders(folder / "Bundle", folder) + "SDL_AUDIODRIVER=dummy " + CORVA_APP_BINARY +
                                      " --headless --frame-time 0.0333333 --frames " + std::to_string(kFrames) + " --png " +
                                      Quoted(folder / "frames") + " --log " + Quoted(folder / "app.log"));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << log;
    ASSERT_NE(log.find("Achievement driver: played_Ostrak reached at frame 3"), std::string::npos) << log;
    EXPECT_EQ(log.find("Menus: "), std::string::npos) << "the registry, its banner and the icon were found: " << log;

    // The banner's face, 256 x 48 units at one pixel a unit, centred on the shown point.
    const json& paper = Named(ostrak["textures"], "AchievementBannerFace")["grid"][0];
    const int paperRed = paper[0].get<int>();
    const Picture held = ReadPng(FramePath(folder / "frames", kHeldFrame));
    ASSERT_EQ(held.width, kWidth);
    const int centreX = kWidth / 2, centreY = kHeight / 2;
    const unsigned char* face = held.At(centreX - 120, centreY + 20);
    EXPECT_TRUE(std::abs(face[0] - paperRed) <= 2 && std::abs(face[1] - paper[1].get<int>()) <= 2 &&
                std::abs(face[2] - paper[2].get<int>()) <= 2)
        << "the banner's paper at its shown point: " << int(face[0]) << ", " << int(face[1]) << ", " << int(face[2]);

    // The title's inked columns across the face, in runs; the widest gap parts the words.
    std::vector<InkRun> runs;
    for (int x = centreX - 120; x <= centreX + 120; ++x)
    {
        bool inked = false;
        for (int y = centreY - 22; y <= centreY + 22 && !inked; ++y)
            inked = Ink(held, x, y, paperRed);
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().to == x - 1)
            runs.back().to = x;
        else
            runs.push_back(InkRun{x, x});
    }
    ASSERT_GE(runs.size(), 2u) << "the title's letters";
    size_t space = 1;
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].from - runs[i - 1].to > runs[space].from - runs[space - 1].to)
            space = i;
    const int first = runs[space - 1].to - runs.front().from + 1;
    const int second = runs.back().to - runs[space].from + 1;

    FT_Library library = nullptr;
    FT_Face font = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, CORVA_BUILTIN_FONT_FILE, 0, &font), 0);
    const int pixelSize = Named(ostrak["textures"], "MenuFont")["bitmapFont"]["pixelSize"].get<int>();
    ASSERT_EQ(FT_Set_Pixel_Sizes(font, 0, FT_UInt(pixelSize)), 0);
    const std::string title = kTitle;
    const std::string word1 = title.substr(0, title.find(' ')), word2 = title.substr(title.find(' ') + 1);
    const double expected = double(InkWidth(font, word1)) / InkWidth(font, word2);
    const double without = double(InkWidth(font, word1.substr(1))) / InkWidth(font, word2);
    FT_Done_Face(font);
    FT_Done_FreeType(library);
    const double measured = double(first) / second;
    std::printf("title words %d and %d pixels wide: ratio %.3f, FreeType's %.3f (%.3f without the capital)\n", first, second,
                measured, expected, without);
    EXPECT_NEAR(measured, expected, 0.08) << "the words' widths in the frame";
    EXPECT_GT(expected - without, 0.16) << "the capital is worth telling apart";
    // The title is centred on the banner.
    EXPECT_NEAR((runs.front().from + runs.back().to) / 2.0, centreX, 3.0);
    fs::remove_all(folder);
}
} // namespace
