// The sprite sample end to end: the bundle tool writes the atlas and the scene, the application
// runs it for ten frames in a child process, and the last frame shows each sprite's atlas cell
// where its screen anchor puts it: the four with meshes of their own 8 pixels in from their corners
// of the screen, the two of the sprite batcher 8 pixels in from the middle of the left and right
// edges, 32 pixels a side (pixel-perfect: one texel a pixel), for the sample's screen and for a
// 320 x 480 one. Colours
// and positions come from the scene description and the script's constants, worked out here.
// At the bottom centre the score label: its glyphs' rectangles from the score font's offsets,
// advances and kerning, each showing its atlas cell's colour, the score stepping by 10.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 20;
// SpriteSampleBuilder.Cell and Margin in SpriteSample/Scripts/SpriteSampleBuilder.cs.
constexpr int kCell = 32;
constexpr int kMargin = 8;

CommandRun Assemble(const fs::path& source, const fs::path& bundle)
{
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(bundle) + " " +
                      CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_SPRITE_FIRSTPASS_DLL + " " + CORVA_SPRITE_SCRIPTS_DLL);
}

CommandRun RunApp(const fs::path& folder, const fs::path& bundle, const fs::path& frames)
{
    fs::create_directories(frames);
    return RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
                      " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" +
                      Quoted(folder / "Caches") + " " + CORVA_APP_BINARY + " --headless --frames " +
                      std::to_string(kFrames) + " --frame-time 0.05 --log " + Quoted(folder / "run.log") + " --png " + Quoted(frames));
}

json ReadJson(const fs::path& path)
{
    return json::parse(ReadText(path));
}

struct Rgb
{
    int r, g, b;
};

// The colour of the pixel (x, y), y counted from the bottom as screen coordinates are.
Rgb ScreenPixel(const Picture& picture, int x, int y)
{
    const unsigned char* p = picture.At(x, picture.height - 1 - y);
    return Rgb{p[0], p[1], p[2]};
}

::testing::AssertionResult Near(const Rgb& expected, const Rgb& actual, const std::string& what)
{
    if (std::abs(expected.r - actual.r) <= 2 && std::abs(expected.g - actual.g) <= 2 && std::abs(expected.b - actual.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": expected " << expected.r << " " << expected.g << " " << expected.b
                                         << ", got " << actual.r << " " << actual.g << " " << actual.b;
}

// The score font (SpriteSample/Fonts/Score.txt): the characters in the order of their atlas cells
// (grid entry k holds character k), every glyph 20 x 28 texels, x offset 1, y offset 2 (down),
// advance 22, the space advancing 12, and C then O 2 closer; a 32-pixel size.
const std::string kScoreGlyphs = "SCORE0123456789";
constexpr int kGlyphWidth = 20, kGlyphHeight = 28, kGlyphXOffset = 1, kGlyphYOffset = 2, kAdvance = 22, kSpaceAdvance = 12;
constexpr int kFontSize = 32;
// SpriteSampleBuilder.ScoreFrames and ScoreStep.
constexpr int kScoreFrames = 5, kScoreStep = 10;

std::string ScoreText(int score)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", score);
    return std::string("SCORE ") + digits;
}

int Kerning(char previous, char c) { return previous == 'C' && c == 'O' ? -2 : 0; }

int AdvanceOf(char c) { return c == ' ' ? kSpaceAdvance : kAdvance; }

// Whether the label in the picture shows the text: each glyph's rectangle (pen at the block's
// upper left, the first glyph at the pen, the pen back by its x offset, later glyphs at pen +
// advance + kerning + x offset) in its cell's colour, the background left and right of the label.
bool LabelShows(const Picture& picture, int width, const json& grid, const Rgb& background, const std::string& text, std::string& why)
{
    int total = kGlyphWidth;
    for (size_t j = 1; j < text.size(); ++j)
        total += AdvanceOf(text[j]) + Kerning(text[j - 1], text[j]);
    // Anchored at its lower centre, the lower edge of the block kMargin above the screen's bottom.
    const int penLeft = width / 2 - total / 2, blockTop = kMargin + kFontSize;
    int pen = penLeft;
    for (size_t j = 0; j < text.size(); ++j)
    {
        int left;
        if (j == 0)
        {
            left = pen;
            pen -= kGlyphXOffset;
        }
        else
        {
            pen += AdvanceOf(text[j - 1]) + Kerning(text[j - 1], text[j]);
            left = pen + kGlyphXOffset;
        }
        if (text[j] == ' ')
            continue;
        const size_t entry = kScoreGlyphs.find(text[j]);
        const Rgb cell{grid[entry][0].get<int>(), grid[entry][1].get<int>(), grid[entry][2].get<int>()};
        const int top = blockTop - kGlyphYOffset, bottom = top - kGlyphHeight, right = left + kGlyphWidth;
        // Its corner pixels and centre show the cell; the pixels just outside each edge do not.
        const int midX = left + kGlyphWidth / 2, midY = bottom + kGlyphHeight / 2;
        const int inside[5][2] = {{left, bottom}, {right - 1, bottom}, {left, top - 1}, {right - 1, top - 1}, {midX, midY}};
        for (const auto& p : inside)
        {
            ::testing::AssertionResult near = Near(cell, ScreenPixel(picture, p[0], p[1]),
                                                   "'" + std::string(1, text[j]) + "' at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")");
            if (!near)
            {
                why = near.message();
                return false;
            }
        }
        const int outside[4][2] = {{left - 1, midY}, {right, midY}, {midX, top}, {midX, bottom - 1}};
        for (const auto& p : outside)
            if (Near(cell, ScreenPixel(picture, p[0], p[1]), ""))
            {
                why = "'" + std::string(1, text[j]) + "' reaches past its edge at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")";
                return false;
            }
    }
    const int beside[2][2] = {{penLeft - 3, kMargin + 16}, {penLeft + total + 3, kMargin + 16}};
    for (const auto& p : beside)
    {
        ::testing::AssertionResult near = Near(background, ScreenPixel(picture, p[0], p[1]), "beside the label");
        if (!near)
        {
            why = near.message();
            return false;
        }
    }
    return true;
}

// The score each frame shows: the label matches exactly one score's text.
void CheckScore(const fs::path& frames, int width, const json& scene, const Rgb& background)
{
    const json& grid = scene["textures"][1]["grid"];
    std::vector<int> scores;
    std::string sequence;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const Picture at = ReadPng(FramePath(frames, frame));
        int found = -1;
        std::string why, first;
        for (int score = 0; score <= kScoreStep * (kFrames / kScoreFrames + 2); score += kScoreStep)
            if (LabelShows(at, width, grid, background, ScoreText(score), why))
                found = score;
            else if (first.empty())
                first = why;
        EXPECT_GE(found, 0) << "frame " << frame << " shows a score (for 0: " << first << ")";
        scores.push_back(found);
        sequence += std::to_string(found) + " ";
    }
    // Runs of one score, each ScoreStep above the one before, ScoreFrames frames long but for the
    // first and last, which the frames read may cut.
    std::vector<std::pair<int, int>> runs;
    for (int score : scores)
    {
        if (!runs.empty() && runs.back().first == score)
            ++runs.back().second;
        else
            runs.push_back({score, 1});
    }
    ASSERT_GE(runs.size(), 4u) << "the score changes: " << sequence;
    for (size_t r = 1; r < runs.size(); ++r)
        EXPECT_EQ(runs[r - 1].first + kScoreStep, runs[r].first) << "up by one step: " << sequence;
    for (size_t r = 1; r + 1 < runs.size(); ++r)
        EXPECT_EQ(kScoreFrames, runs[r].second) << "each score for its frames: " << sequence;
}

// Runs the source's scene at the screen its Configuration.json gives and checks the last frame.
void CheckSprites(const fs::path& folder, const fs::path& source)
{
    const fs::path bundle = folder / "bundle";
    const CommandRun assembled = Assemble(source, bundle);
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    const CommandRun run = RunApp(folder, bundle, folder / "frames");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "run.log");

    const json device = ReadJson(source / "Configuration.json")["device"];
    const int width = int(std::lround(device["screenWidth"].get<double>() * device["screenScale"].get<double>()));
    const int height = int(std::lround(device["screenHeight"].get<double>() * device["screenScale"].get<double>()));
    const Picture picture = ReadPng(FramePath(folder / "frames", kFrames));
    ASSERT_EQ(picture.width, width) << "the frame is the configured screen's width";
    ASSERT_EQ(picture.height, height);

    const json scene = ReadJson(source / "Scenes" / "Main.scene");
    const json& grid = scene["textures"][0]["grid"];
    const json& clear = scene["objects"][0]["camera"]["clearColor"];
    const Rgb background{int(std::lround(clear[0].get<double>() * 255)), int(std::lround(clear[1].get<double>() * 255)),
                         int(std::lround(clear[2].get<double>() * 255))};
    // The sprites' lower-left pixels: the top ones 8 below the top edge, the right ones 8 inside
    // the right edge; cell n is the atlas's diagonal cell, grid entry 5 n.
    const int left[4] = {kMargin, width - kMargin - kCell, kMargin, width - kMargin - kCell};
    const int bottom[4] = {height - kMargin - kCell, height - kMargin - kCell, kMargin, kMargin};
    const char* names[4] = {"top left", "top right", "bottom left", "bottom right"};
    for (int n = 0; n < 4; ++n)
    {
        const json& c = grid[size_t(5 * n)];
        const Rgb cell{c[0].get<int>(), c[1].get<int>(), c[2].get<int>()};
        const int x0 = left[n], y0 = bottom[n], x1 = x0 + kCell - 1, y1 = y0 + kCell - 1;
        const int inside[5][2] = {{x0 + 3, y0 + 3}, {x1 - 3, y0 + 3}, {x0 + 3, y1 - 3}, {x1 - 3, y1 - 3}, {x0 + 16, y0 + 16}};
        for (const auto& p : inside)
            EXPECT_TRUE(Near(cell, ScreenPixel(picture, p[0], p[1]),
                             std::string(names[n]) + " sprite at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")"));
        const int outside[4][2] = {{x0 - 3, y0 + 16}, {x1 + 3, y0 + 16}, {x0 + 16, y0 - 3}, {x0 + 16, y1 + 3}};
        for (const auto& p : outside)
            EXPECT_TRUE(Near(background, ScreenPixel(picture, p[0], p[1]),
                             std::string("beside the ") + names[n] + " sprite at (" + std::to_string(p[0]) + ", " +
                                 std::to_string(p[1]) + ")"));
    }
    // The batched two: 8 pixels in from the middle of the left and right edges, centred on it
    // (16 above and below); grid entries 12 and 3.
    const char* batchedNames[2] = {"batched left", "batched right"};
    const int batchedLeft[2] = {kMargin, width - kMargin - kCell};
    const size_t batchedCell[2] = {12, 3};
    for (int n = 0; n < 2; ++n)
    {
        const json& c = grid[batchedCell[n]];
        const Rgb cell{c[0].get<int>(), c[1].get<int>(), c[2].get<int>()};
        const int x0 = batchedLeft[n], y0 = height / 2 - kCell / 2, x1 = x0 + kCell - 1, y1 = y0 + kCell - 1;
        const int inside[5][2] = {{x0 + 3, y0 + 3}, {x1 - 3, y0 + 3}, {x0 + 3, y1 - 3}, {x1 - 3, y1 - 3}, {x0 + 16, y0 + 16}};
        for (const auto& p : inside)
            EXPECT_TRUE(Near(cell, ScreenPixel(picture, p[0], p[1]),
                             std::string(batchedNames[n]) + " sprite at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")"));
        const int outside[4][2] = {{x0 - 3, y0 + 16}, {x1 + 3, y0 + 16}, {x0 + 16, y0 - 3}, {x0 + 16, y1 + 3}};
        for (const auto& p : outside)
            EXPECT_TRUE(Near(background, ScreenPixel(picture, p[0], p[1]),
                             std::string("beside the ") + batchedNames[n] + " sprite at (" + std::to_string(p[0]) + ", " +
                                 std::to_string(p[1]) + ")"));
    }
    EXPECT_TRUE(Near(background, ScreenPixel(picture, width / 2, height / 4), "between the sprites"));
    CheckScore(folder / "frames", width, scene, background);

    // The animated sprite at the centre steps through the sixteen cells row by row at 10 a
    // second: at 0.05 s a frame each cell shows for two frames, one after another in grid order.
    std::vector<int> shown;
    for (int frame = 4; frame <= kFrames; ++frame)
    {
        const Picture at = ReadPng(FramePath(folder / "frames", frame));
        const Rgb centre = ScreenPixel(at, width / 2, height / 2);
        int index = -1;
        for (size_t k = 0; k < grid.size(); ++k)
            if (Near(Rgb{grid[k][0].get<int>(), grid[k][1].get<int>(), grid[k][2].get<int>()}, centre, ""))
                index = int(k);
        shown.push_back(index);
    }
    // Every cell of the atlas has a colour of its own: the centre shows one cell after another in
    // grid order, each for about two frames (the ticker's steps are differences of
    // single-precision clock readings, so a cell may show one frame early or late).
    std::string sequence;
    for (int index : shown)
        sequence += std::to_string(index) + " ";
    int changes = 0, length = 1;
    for (size_t i = 1; i < shown.size(); ++i)
    {
        if (shown[i] == shown[i - 1])
        {
            ++length;
            continue;
        }
        ++changes;
        EXPECT_EQ((shown[i - 1] + 1) % 16, shown[i]) << "the next cell in grid order: " << sequence;
        if (changes > 1)
        {
            EXPECT_TRUE(length >= 1 && length <= 3) << "about two frames a cell: " << sequence;
        }
        length = 1;
    }
    EXPECT_GE(changes, 6) << "the animated sprite changes cell: " << sequence;
    for (int index : shown)
        EXPECT_GE(index, 0) << "the centre shows a cell of the atlas: " << sequence;

    // The state-sprite button at the top centre, 8 pixels below the top edge: its states show
    // grid entries 6 (normal), 11 (pressed) and 1 (disabled), stepped normal, pressed, normal,
    // disabled on the frame count, kButtonFrames frames each (SpriteSampleBuilder's constants).
    constexpr int kButtonFrames = 4;
    const int kButtonOrder[4] = {6, 11, 6, 1};
    std::vector<int> states;
    std::string stateSequence;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const Picture at = ReadPng(FramePath(folder / "frames", frame));
        const Rgb centre = ScreenPixel(at, width / 2, height - kMargin - kCell / 2);
        int index = -1;
        for (size_t k = 0; k < grid.size(); ++k)
            if (Near(Rgb{grid[k][0].get<int>(), grid[k][1].get<int>(), grid[k][2].get<int>()}, centre, ""))
                index = int(k);
        states.push_back(index);
        stateSequence += std::to_string(index) + " ";
    }
    // Runs of one state in the button's order; the first and last runs may be cut by the frames
    // read, the others are kButtonFrames long.
    std::vector<std::pair<int, int>> runs;
    for (int index : states)
    {
        if (!runs.empty() && runs.back().first == index)
            ++runs.back().second;
        else
            runs.push_back({index, 1});
    }
    ASSERT_GE(runs.size(), 4u) << "the button changes state: " << stateSequence;
    // One run per entry of the order, from wherever the frames read start in it.
    bool inOrder = false;
    for (size_t offset = 0; offset < 4 && !inOrder; ++offset)
    {
        inOrder = true;
        for (size_t r = 0; r < runs.size(); ++r)
            inOrder = inOrder && runs[r].first == kButtonOrder[(offset + r) % 4];
    }
    EXPECT_TRUE(inOrder) << "the states in order: " << stateSequence;
    for (size_t r = 1; r + 1 < runs.size(); ++r)
        EXPECT_EQ(kButtonFrames, runs[r].second) << "each state for its frames: " << stateSequence;
}
} // namespace

TEST(SpriteSampleEndToEnd, TheSpritesSitAtTheCornersOfTheSamplesScreen)
{
    CheckSprites(Scratch("SpriteSampleEndToEnd"), CORVA_SPRITE_SAMPLE_SOURCE);
}

// The same scene on a screen of 320 x 480 points at one pixel a point: the anchors follow the corners.
TEST(SpriteSampleEndToEnd, TheSpritesFollowTheCornersOfAnotherScreen)
{
    const fs::path folder = Scratch("SpriteSampleEndToEndSmall");
    const fs::path source = folder / "source";
    fs::copy(CORVA_SPRITE_SAMPLE_SOURCE, source, fs::copy_options::recursive);
    json configuration = ReadJson(source / "Configuration.json");
    configuration["device"]["screenWidth"] = 320;
    configuration["device"]["screenHeight"] = 480;
    configuration["device"]["screenScale"] = 1;
    configuration["device"]["nativeScale"] = 1;
    std::ofstream(source / "Configuration.json") << configuration.dump(2) << "\n";
    CheckSprites(folder, source);
}
