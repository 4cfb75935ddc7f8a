// Every game scene of the arcade bundle end to end, one table row a scene: the application starts on
// the scene by --scene (headless, 120 frames, a fresh data folder, so the session plays the bundle's
// own copies of its test program's images and clips), and arcade-run runs the same images alone. From
// the tenth frame on, each frame's picture is one of the machine's frames seen through the session's
// coordinates (the quad's place on the bundle's screen worked from the scene's description, u
// mirrored or not and scaled into the picture's texels, v scaled, nearest texel; black past the
// picture), each a later machine frame than the frame before, so the machine advances and its drawn
// counter is arcade-run's; and the terminal, which shows the run's warnings, errors and exceptions,
// shows only the session's notes that it reads the resources. (Beside the picture the cabinet shows.)
//
// Each session test program draws its frame counter, so two machine frames never look alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 120;
constexpr int kFirstCompared = 10;

// How the session's quad's texture coordinates reach its machine's picture.
struct Texels
{
    double across, down;  // the picture's extent in texels over the whole quad
    bool mirrored;
};

struct GameScene
{
    const char* scene;
    const char* machine;     // arcade-run's word
    const char* roms;        // the images the bundle holds for the scene
    int machineFramesPerFrame;
    Texels texels;
    // Parts of the machine picture the session writes itself (a seeded high-score table, a control it
    // sweeps while doing so), left out: rows [rowFrom, rowTo) and columns [columnFrom, columnTo).
    struct Skipped
    {
        int rowFrom = 0, rowTo = 0, columnFrom = 0, columnTo = 1 << 20;
    } skipped[2];
};

std::string PrintName(const ::testing::TestParamInfo<GameScene>& info)
{
    return info.param.scene;
}

const GameScene kScenes[] = {
    // The quad shows 0.938 of the texture's 512 rows (the session's texture scale).
    {"Ostrak", "Ostrak", CORVA_OSTRAK_SESSION_ROMS, 1, {512.0, 0.938 * 512, false}, {}},
    // A square quad of 512 x 512 texels, its top rows on the screen.
    {"Dunvelo", "Dunvelo", CORVA_DUNVELO_SESSION_ROMS, 1, {512.0, 512.0, true}, {}},
    // The session puts its high-score table into the machine (rows 72-95), and doing so the machine
    // sweeps the wheel, whose sum the demo draws in cells 4-5 of its fourth row.
    {"Kovix", "Kovix", CORVA_KOVIX_SESSION_ROMS, 2, {383.0, 512.0, true}, {{72, 96}, {24, 32, 32, 48}}},
    {"Morbrel", "Morbrel", CORVA_MORBREL_SESSION_ROMS, 1, {335.5, 239.5, true}, {}},
    {"MorbrelVariant", "Morbrel", CORVA_MORBREL_VARIANT_SESSION_ROMS, 1, {335.5, 239.5, true}, {}},
    {"Skyrax", "Skyrax", CORVA_SKYRAX_SESSION_ROMS, 1, {299.5, 239.5, true}, {}},
    {"Plenzo", "Plenzo", CORVA_PLENZO_SESSION_ROMS, 1, {307.5, 239.5, true}, {}},
    {"Quendal", "Quendal", CORVA_QUENDAL_SESSION_ROMS, 1, {319.5, 207.5, true}, {}},
    // The session seeds the machine's high-score table (tile rows 10-19) with its own records.
    {"Saldrin", "Saldrin", CORVA_SALDRIN_SESSION_ROMS, 1, {512.0, 479.5, false}, {{160, 320}}},
    {"Velgard", "Velgard", CORVA_VELGARD_SESSION_ROMS, 1, {477.5, 479.5, false}, {}},
    {"Trovel", "Trovel", CORVA_TROVEL_SESSION_ROMS, 1, {512.0, 399.5, true}, {}},
    {"Brixom", "Brixom", CORVA_BRIXOM_SESSION_ROMS, 1, {399.5, 255.5, true}, {}},
};

// How many of the quad's window pixels differ from the machine picture as the scene shows it
// (stopping past `enough`), the skipped rows and a banner aside; black past the picture.
int Differences(const GameScene& scene, const ScreenQuad& quad, const ScreenSize& screen, const Picture& frame,
                const Picture& alone, int enough)
{
    if (frame.width != screen.width || frame.height != screen.height || alone.width == 0)
        return screen.width * screen.height;
    static const unsigned char black[3] = {0, 0, 0};
    const BannerArea banner = BannerIn(frame, CORVA_ARCADE_SCENES_SOURCE);
    const std::vector<int> columns = quad.Columns(screen.width);
    const int firstX = quad.FirstX(), endX = firstX + int(columns.size()), endY = quad.EndY(screen.height);
    int differences = 0;
    for (int y = quad.FirstY(); y < endY; ++y)
    {
        const int row = quad.RowOf(y);
        for (int x = firstX; x < endX; ++x)
        {
            const int column = columns[size_t(x - firstX)];
            bool skip = banner.Contains(x, y);
            for (const GameScene::Skipped& part : scene.skipped)
                skip = skip || (row >= part.rowFrom && row < part.rowTo && column >= part.columnFrom && column < part.columnTo);
            if (skip)
                continue;
            const unsigned char* want = column < alone.width && row < alone.height ? alone.At(column, row) : black;
            const unsigned char* got = frame.At(x, y);
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                if (++differences > enough)
                    return differences;
        }
    }
    return differences;
}

class GameScenesRun : public ::testing::TestWithParam<GameScene>
{
};

TEST_P(GameScenesRun, TheSceneShowsItsMachineAdvancingAsArcadeRunDrawsItWithNoErrorLogged)
{
    const GameScene& scene = GetParam();
    const ScreenSize screen = BundleScreen(CORVA_ARCADE_BUNDLE);
    const ScreenQuad quad =
        LandscapeQuad(json::parse(ReadText(fs::path(CORVA_ARCADE_SCENES_SOURCE) / (std::string(scene.scene) + ".scene"))),
                      screen.width, screen.height, scene.texels.across, scene.texels.down, scene.texels.mirrored);
    ASSERT_GT(quad.width, 0) << scene.scene << ": the description places its session on a cabinet";
    const fs::path folder = Scratch((std::string("GameScenesEndToEnd-") + scene.scene).c_str());
    // A session may step its machine ahead of its first frames (Kovix puts its table in first).
    const int machineFrames = scene.machineFramesPerFrame * (kFrames + 100);
    // arcade-run works beside the application, which runs its frames unpaced: what is checked here
    // follows the fixed clock's steps, never the wall's time.
    std::future<CommandRun> machineRun = std::async(std::launch::async, [&] {
        return RunCommand(std::string(CORVA_ARCADE_RUN) + " " + scene.machine + " " + Quoted(scene.roms) + " --frames " +
                          std::to_string(machineFrames) + " --png " + Quoted(folder / "machine"));
    });
    const CommandRun run =
        RunCommand(ApplicationFolders(CORVA_ARCADE_BUNDLE, folder) + "SDL_AUDIODRIVER=dummy " + CORVA_APP_BINARY + " --headless --unpaced --frame-time 0.0333333 --scene " +
                   scene.scene + " --frames " + std::to_string(kFrames) + " --png " + Quoted(folder / "frames") +
                   " --log " + Quoted(folder / "app.log"));
    const CommandRun machine = machineRun.get();
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(machine.status, 0) << machine.out;
    EXPECT_TRUE(fs::exists(FramePath(folder / "frames", kFrames)));
    EXPECT_FALSE(fs::exists(FramePath(folder / "frames", kFrames + 1)));
    // Only the notes that the ROM folder and the sound folder are missing, and the sprite controls'
    // note on the cabinet buttons' short transition sets, reach the terminal.
    std::istringstream terminal(run.out);
    std::string line;
    while (std::getline(terminal, line))
    {
        const bool expected = line.empty() || line == " " || line.rfind("(Filename: ", 0) == 0 ||
                              line.rfind("corva-arcade: bundle ", 0) == 0 ||
                              line.find("; loading them from the resources") != std::string::npos ||
                              line.find(", the sounds come from the resources") != std::string::npos ||
                              line.find("has too few entries in its transition sets") != std::string::npos;
        EXPECT_TRUE(expected) << scene.scene << ": the terminal shows \"" << line << "\"";
    }

    std::vector<Picture> pictures(size_t(machineFrames) + 1);
    for (int k = 1; k <= machineFrames; ++k)
        pictures[size_t(k)] = ReadPng(FramePath(folder / "machine", k));
    int last = 0;
    for (int f = kFirstCompared; f <= kFrames; ++f)
    {
        const Picture frame = ReadPng(FramePath(folder / "frames", f));
        int found = 0, fewest = screen.width * screen.height, fewestAt = 0;
        for (int k = last + 1; k <= machineFrames && !found; ++k)
        {
            const int differences = Differences(scene, quad, screen, frame, pictures[size_t(k)], fewest);
            if (differences == 0)
                found = k;
            else if (differences < fewest)
                fewest = differences, fewestAt = k;
        }
        ASSERT_GT(found, 0) << scene.scene << ": frame " << f << " is no machine frame after " << last
                            << " (the nearest, " << fewestAt << ", differs in " << fewest << " pixels)";
        last = found;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, GameScenesRun, ::testing::ValuesIn(kScenes), PrintName);
} // namespace
