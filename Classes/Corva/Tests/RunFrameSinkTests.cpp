// A run's frame sink asks for the pixels of exactly the frames it writes: a run that only counts its
// frames has none read back, a limited run with a folder has its frames read and written up to its
// limit and no further, an unlimited one every frame; every frame is counted either way.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Corva/RunFrameSink.h"

TEST(RunFrameSinkTest, PixelsAreAskedForAndWrittenForTheWrittenFramesOnly)
{
    char pattern[] = "/tmp/corva-run-frame-sink-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    struct Case
    {
        const char* what;
        int frames;
        bool writes;
        // Frames 1 to 4: read back and written.
        bool wanted[4];
    } cases[] = {
        {"counted to 3, no folder", 3, false, {false, false, false, false}},
        {"2 frames into a folder", 2, true, {true, true, false, false}},
        {"no limit, into a folder", 0, true, {true, true, true, true}},
    };
    const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
    for (const Case& c : cases)
    {
        RunFrameSink sink(MainDisplayRun{c.frames, c.writes ? folder : std::string()});
        for (int frame = 1; frame <= 4; ++frame)
        {
            const bool wants = sink.WantsPixels();
            EXPECT_EQ(wants, c.wanted[frame - 1]) << c.what << ", frame " << frame;
            // As the present does: pixels only when asked for.
            sink.OnFrame(wants ? pixels.data() : nullptr, 2, 2);
            EXPECT_EQ(sink.Count(), frame) << c.what;
            char name[40];
            std::snprintf(name, sizeof name, "/frame-%05d.png", frame);
            const std::string path = folder + name;
            EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.wanted[frame - 1]) << c.what << ": " << path;
            std::remove(path.c_str());
        }
    }
    std::remove(folder.c_str());
}
