// The arcade bundle's Kovix scene end to end, in child processes: the application starts on the
// scene by --scene and runs the session on the machine's test ROM set, once from the bundle's resource
// images (no ROM folder) and once from the ROM folder beside its Documents folder, both on one fresh
// data folder; arcade-run runs the same images alone. The screen region of every frame, once the
// program has drawn its picture, is the machine's composed frame seen through the session's
// coordinates: the quad's u mirrored and scaled into the 384 of 512 texels, nearest texel.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 40;
// Two machine frames an engine frame: arcade-run runs as many.
constexpr int kMachineFrames = 2 * kFrames;
// The program fills its video RAM in its first frames and then spins: from here on every frame is
// the same picture.
constexpr int kSteadyFrom = 4;
// The camera sees 2 world units over the 480 rows; the quad is 1.5 by 2, centred.
constexpr int kPictureWidth = 512, kPictureRows = 480;
constexpr int kScreenLeft = 76, kScreenWidth = 360;
constexpr int kTexture = 512, kFrameWidth = 384, kFrameRows = 512;

class KovixSessionRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("KovixSessionEndToEnd");
        const fs::path data = s_Folder / "data";
        s_Machine = RunCommand(std::string(CORVA_ARCADE_RUN) + " Kovix " + Quoted(CORVA_KOVIX_SESSION_ROMS) +
                               " --frames " + std::to_string(kMachineFrames) + " --png " +
                               Quoted(s_Folder / "machine"));
        for (int run = 0; run < 2; ++run)
        {
            if (run == 1)
            {
                const fs::path roms = data / "Corva" / "Roms" / "Kovix";
                fs::create_directories(roms);
                for (const char* name : {"fixed.bin", "paged.bin", "alpha.bin", "playfield.bin", "mob.bin"})
                    fs::copy_file(fs::path(CORVA_KOVIX_SESSION_ROMS) / name, roms / name);
            }
            const fs::path out = s_Folder / ("run" + std::to_string(run + 1));
            s_Runs[run] = RunCommand(Environment(data, out) + " --headless --scene Kovix --frames " +
                                     std::to_string(kFrames) + " --png " + Quoted(out) + " --log " +
                                     Quoted(out.string() + ".log"));
        }
        s_Unknown = RunCommand(Environment(data, s_Folder / "unknown") + " --headless --scene Nowhere --frames 2");
        s_Empty = RunCommand(Environment(data, s_Folder / "empty") + " --headless --scene= --frames 2");
    }

    static std::string Environment(const fs::path& data, const fs::path& out)
    {
        return "env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
               Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " +
               CORVA_APP_BINARY;
    }

    static fs::path FramesOf(int run) { return s_Folder / ("run" + std::to_string(run + 1)); }
    static std::string LogOf(int run) { return ReadText(s_Folder / ("run" + std::to_string(run + 1) + ".log")); }

    static fs::path s_Folder;
    static CommandRun s_Machine;
    static CommandRun s_Runs[2];
    static CommandRun s_Unknown;
    static CommandRun s_Empty;
};

fs::path KovixSessionRun::s_Folder;
CommandRun KovixSessionRun::s_Machine;
CommandRun KovixSessionRun::s_Runs[2];
CommandRun KovixSessionRun::s_Unknown;
CommandRun KovixSessionRun::s_Empty;

// The texel a picture pixel shows: the quad's u runs 0 .. 1 left to right and v 0 .. 1 top to
// bottom over the screen region; the session's coordinates are u' = (1 - u) x 383/512, v' = v;
// nearest texel: floor(coordinate x 512) at the pixel's centre.
void TexelOf(int x, int y, int& column, int& row)
{
    const double u = (x - kScreenLeft + 0.5) / kScreenWidth;
    const double v = (y + 0.5) / kPictureRows;
    column = int((1.0 - u) * 0.748046875 * kTexture);
    row = int(v * kTexture);
}

TEST_F(KovixSessionRun, BothRunsStartOnTheKovixSceneAndEndWithTheirFrames)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), kFrames + 1))) << "run " << run + 1;
        const std::string log = LogOf(run);
        EXPECT_NE(log.find("Kovix machine set-up succeeded"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("Session Ostrak"), std::string::npos) << "run " << run + 1 << ": the first scene is left out";
        EXPECT_EQ(log.find("is corrupted"), std::string::npos) << "run " << run + 1;
    }
    EXPECT_NE(LogOf(0).find("loading them from the resources"), std::string::npos) << "run 1 has no ROM folder";
    EXPECT_EQ(LogOf(1).find("loading them from the resources"), std::string::npos) << "run 2 reads its ROM folder";
}

TEST_F(KovixSessionRun, TheScreenShowsTheMachinesComposedFrameThroughTheSessionsCoordinates)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    const Picture alone = ReadPng(FramePath(s_Folder / "machine", kMachineFrames));
    ASSERT_EQ(alone.width, kFrameWidth);
    ASSERT_EQ(alone.height, kFrameRows);
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        for (int f = kSteadyFrom; f <= kFrames; ++f)
        {
            const Picture frame = ReadPng(FramePath(FramesOf(run), f));
            ASSERT_EQ(frame.width, kPictureWidth) << "run " << run + 1 << " frame " << f;
            ASSERT_EQ(frame.height, kPictureRows) << "run " << run + 1 << " frame " << f;
            for (int y = 0; y < kPictureRows; ++y)
                for (int x = 0; x < kPictureWidth; ++x)
                {
                    const unsigned char* got = frame.At(x, y);
                    const bool inside = x >= kScreenLeft && x < kScreenLeft + kScreenWidth;
                    unsigned char want[3] = {0, 0, 0};
                    if (inside)
                    {
                        int column = 0, row = 0;
                        TexelOf(x, y, column, row);
                        ASSERT_LT(column, kFrameWidth);
                        for (int c = 0; c < 3; ++c)
                            want[c] = alone.At(column, row)[c];
                    }
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(int(got[c]), int(want[c]))
                            << "run " << run + 1 << " frame " << f << " pixel (" << x << ", " << y << ") channel " << c
                            << (inside ? " inside" : " outside") << " the screen";
                }
        }
    }
}

TEST_F(KovixSessionRun, AnUnknownOrEmptySceneNameIsRefusedAtStart)
{
    EXPECT_NE(s_Unknown.status, 0) << s_Unknown.out;
    // Every scene of the bundle is named, the first scene first; the rest follow by name, so the
    // list grows as games are added.
    EXPECT_NE(s_Unknown.out.find("the bundle has no scene 'Nowhere' (its scenes: Arcade, "), std::string::npos)
        << s_Unknown.out;
    EXPECT_NE(s_Unknown.out.find(", Kovix, "), std::string::npos)
        << s_Unknown.out;
    EXPECT_NE(s_Empty.status, 0) << s_Empty.out;
    EXPECT_NE(s_Empty.out.find("--scene needs a scene's name (no path), got ''"), std::string::npos) << s_Empty.out;
}
} // namespace
