// The music player on the kit's offline output: songs of constant levels (0.25 and 0.5, stereo, at
// the mix rate) make the song playing readable from every rendered frame. A stereo frame at pan 0
// passes unchanged, times the player's volume.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"
#include "Platform/MusicLibrary/MusicLibrary.h"
#include "Platform/MusicLibrary/MusicPlayer.h"
#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"

using namespace MusicTest;

namespace
{
// 0.1 s at 44,100 Hz.
constexpr unsigned kSongFrames = 4410;

// Gives each test two songs that last exactly kSongFrames frames, since 0.1 s × 44,100 = 4,410,
// and whose levels differ, so one rendered sample tells which song plays. The tests count on A
// coming before B in the library's list.
std::string WriteSongs()
{
    const std::string folder = ScratchFolder("MusicPlayer");
    WriteTone(folder, {"a.wav", 0.0, 0.1, 44100, 2, 0.25, "A", "", "", ""});
    WriteTone(folder, {"b.wav", 0.0, 0.1, 44100, 2, 0.5, "B", "", "", ""});
    return folder;
}

// A player wired to its own offline system and a freshly scanned two-song library. The song
// callback captures this, so a PlayerWorld must stay where it was built and not be copied or
// moved.
struct PlayerWorld
{
    PlayerWorld()
    {
        library.Scan();
        player.SetSystem(kit.system);
        // Set before SetQueue so that a change reported while the queue is being set would be
        // counted too; the first test expects the count to be still 0 at its end.
        player.onSongChanged = [this] { ++changes; };
        player.SetQueue(library.Songs());
    }
    // The left channel of the next frames.
    std::vector<float> Left(unsigned frames)
    {
        const std::vector<float> out = kit.Render(frames);
        std::vector<float> left;
        // Samples are interleaved left, right, so the left channel sits at the even indices: 512
        // frames come as 1,024 floats and give 512 values.
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        return left;
    }
    std::string CurrentTitle() const { return player.Current() ? player.Current()->title : "none"; }

    // The order of these members matters. The folder must be written before the library is built
    // on it, and the kit comes first so that it is destroyed last, after the player that uses its
    // system.
    AudioKitTest::OfflineSystem kit{512};
    std::string folder = WriteSongs();
    MusicLibrary library{folder};
    MusicPlayer player{"Application music"};
    int changes = 0;
};
} // namespace

// The rendered pieces are short enough that A never ends: only two of them play, 1,024 of its
// 4,410 frames. The count of changes can therefore stay 0.
TEST(MusicPlayer, PlaysPausesAndStopsTheCurrentSongAtItsVolume)
{
    PlayerWorld world;
    EXPECT_EQ(world.player.QueueLength(), 2u);
    EXPECT_EQ(world.CurrentTitle(), "A");
    EXPECT_FALSE(world.player.IsPlaying());
    EXPECT_EQ(world.Left(512)[100], 0.0f) << "nothing plays before Play";

    world.player.Play();
    EXPECT_TRUE(world.player.IsPlaying());
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.25f);
    world.player.Pause();
    EXPECT_EQ(world.player.GetState(), MusicPlayer::kPaused);
    EXPECT_EQ(world.Left(512)[100], 0.0f);
    world.player.SetVolume(0.5f);
    world.player.Play();
    // Level times volume: 0.25 × 0.5 = 0.125. The volume was set while paused and has to hold
    // after Play resumes.
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.125f);
    // A volume above the range is brought down to 1, not refused: the value before it was 0.5.
    world.player.SetVolume(7.0f);
    EXPECT_EQ(world.player.GetVolume(), 1.0f);
    world.player.SetVolume(std::nanf(""));
    EXPECT_EQ(world.player.GetVolume(), 1.0f) << "not a number: ignored";
    world.player.Stop();
    EXPECT_FALSE(world.player.IsPlaying());
    EXPECT_EQ(world.Left(512)[100], 0.0f);
    EXPECT_EQ(world.changes, 0);
}

// Rendering alone does not move the queue on; the player notices the end of a song in Update. Each
// step therefore renders past the end, calls Update once and then looks at the next frames.
TEST(MusicPlayer, AnEndedSongGoesOnToTheNextAndTheQueueStopsAfterItsLast)
{
    PlayerWorld world;
    world.player.Play();
    world.Left(kSongFrames + 100);
    world.player.Update();
    EXPECT_EQ(world.changes, 1);
    EXPECT_EQ(world.CurrentTitle(), "B");
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.5f);
    // B has already played 512 frames, so another 4,410 take it past its end.
    world.Left(kSongFrames);
    world.player.Update();
    // Going back to the first song counts as a change even though playing stops.
    EXPECT_EQ(world.changes, 2);
    EXPECT_FALSE(world.player.IsPlaying()) << "no repeat: the queue is done";
    EXPECT_EQ(world.CurrentTitle(), "A") << "back at its start";
    EXPECT_EQ(world.Left(512)[100], 0.0f);
}

// Each case starts on B, the last song, because only there do the modes differ between stopping,
// replaying B and going round to A.
TEST(MusicPlayer, RepeatModesReplayTheSongOrTheQueue)
{
    struct Case
    {
        int repeat;
        const char* afterLast;
        bool playing;
    };
    // 0 and 1: none; 2: the current song; 3: all.
    const Case cases[] = {{0, "A", false}, {1, "A", false}, {2, "B", true}, {3, "A", true}};
    for (const Case& each : cases)
    {
        // A new world for each case keeps the queue position, the mode and the count from carrying
        // over.
        PlayerWorld world;
        world.player.SetRepeatMode(each.repeat);
        world.player.SkipToNext();
        EXPECT_EQ(world.CurrentTitle(), "B");
        world.player.Play();
        world.Left(kSongFrames + 100);
        world.player.Update();
        EXPECT_EQ(world.CurrentTitle(), each.afterLast) << each.repeat;
        EXPECT_EQ(world.player.IsPlaying(), each.playing) << each.repeat;
        EXPECT_FLOAT_EQ(world.Left(512)[100], !each.playing ? 0.0f : each.repeat == 2 ? 0.5f : 0.25f) << each.repeat;
        // Replaying the same song in mode 2 also reports a change, so the total is 2 in every
        // mode.
        EXPECT_EQ(world.changes, 2) << "the skip and the end";
    }
}

TEST(MusicPlayer, SkipsSeekingAndTwoPlayersOnOneSystem)
{
    PlayerWorld world;
    world.player.Play();
    // A skip during play keeps playing: the new song is heard without another Play.
    world.player.SkipToNext();
    EXPECT_EQ(world.CurrentTitle(), "B");
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.5f);
    world.player.SkipToPrevious();
    EXPECT_EQ(world.CurrentTitle(), "A");
    world.player.SkipToPrevious();
    EXPECT_EQ(world.CurrentTitle(), "A") << "before the first: its start";
    // The skip forward and the first skip back count; the skip back at the first song adds
    // nothing.
    EXPECT_EQ(world.changes, 2);

    // Four times the speed: the 4,410 frames of A last about 1,103 frames.
    world.player.SkipToBeginning();
    // At four times the speed, output frame 1,000 is about frame 4,000 of A and still sounds,
    // while frame 1,200 would be about 4,800, past the end. The silence lasts until Update starts
    // B.
    world.player.BeginSeeking(true);
    const std::vector<float> fast = world.Left(1536);
    EXPECT_FLOAT_EQ(fast[1000], 0.25f);
    EXPECT_EQ(fast[1200], 0.0f);
    world.player.Update();
    EXPECT_EQ(world.CurrentTitle(), "B");
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.5f) << "seeking ends with the song";

    // Rewinding past the start plays the song on from there.
    world.player.BeginSeeking(false);
    // B is 512 frames in by now, so rewinding for 512 output frames at normal speed or faster
    // reaches its start.
    world.Left(512);
    world.player.Update();
    EXPECT_EQ(world.CurrentTitle(), "B");
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.5f);

    // Declared after world, so this player is destroyed while the kit it plays on still exists.
    MusicPlayer system("System music");
    system.SetSystem(world.kit.system);
    system.SetQueue({world.library.Songs()[0]});
    system.Play();
    // B from the first player and A from the second add up: 0.5 + 0.25. Stopping the first must
    // leave the second's 0.25 untouched.
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.75f) << "both players mix";
    world.player.Stop();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FLOAT_EQ(world.Left(512)[100], 0.25f);
}

// Built without PlayerWorld, because here the system has to be destroyed while the player lives
// on.
TEST(MusicPlayer, APlayerWhoseSystemWasReleasedForgetsItAndPlaysOnTheNextOne)
{
    const std::string folder = WriteSongs();
    MusicLibrary library(folder);
    library.Scan();
    MusicPlayer player("Application music");
    {
        AudioKitTest::OfflineSystem first(512);
        player.SetSystem(first.system);
        player.SetQueue(library.Songs());
        player.Play();
        EXPECT_FLOAT_EQ(first.Render(512)[200], 0.25f);
    }
    // The kit went with its system: nothing of it may be touched again.
    player.SystemGone();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.GetSystem());
    // Without a system, Play and Update must be harmless calls, and the queue must survive them.
    player.Play();
    player.Update();
    AudioKitTest::OfflineSystem second(512);
    player.SetSystem(second.system);
    player.Play();
    EXPECT_EQ(player.Current()->title, "A") << "the queue is kept";
    EXPECT_FLOAT_EQ(second.Render(512)[200], 0.25f);
    // The second kit is destroyed before the player, being declared later, so the player is moved
    // off its system while that still exists.
    player.SetSystem(AudioKit::System());
}
