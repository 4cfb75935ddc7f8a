// The video player over a scripted media layer (readiness, seeking, frame stepping, the audio mix,
// the printed errors) with its textures on Mesa's surfaceless EGL, and over this platform's layer,
// which has no movie support.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "Runtime/Core/Logging/Tests/StdoutCapture.h"
#include "Classes/Movie/VideoPlayer.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/Media/FakeVideoMedia.h"

namespace
{
using CoreTesting::StdoutCapture;

// Counts the callbacks instead of storing a flag, so that a second ready or finished call would
// show up in the tests.
struct RecordingDelegate final : public VideoPlayerDelegate
{
    void OnPlayerReady() override { ++ready; }
    void OnPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

// Loads the URL and lets the platform finish loading; the item becomes ready when asked.
void Load(VideoPlayer& player, FakeVideoMedia& media, const std::string& url, bool ready = true)
{
    // A failed ASSERT leaves this helper alone, not the calling test, which then carries on with a
    // player that is not loaded.
    ASSERT_TRUE(player.LoadVideo(url));
    // The item is made once the keys have loaded, so lastItem is checked after this step and not
    // before.
    media.CompleteKeyLoading();
    ASSERT_NE(media.lastItem, nullptr);
    if (ready)
        media.lastItem->BecomeReady();
}
} // namespace

TEST(VideoPlayerTest, WithoutMovieSupportNothingLoadsAndNothingPlays)
{
    // Declared ahead of the player, which is built on it, and so destroyed after it.
    NoVideoSupport none;
    VideoPlayer player(none);
    EXPECT_FALSE(player.LoadVideo("file:///clip.mp4"));
    EXPECT_FALSE(player.PlayToTexture());
    EXPECT_FALSE(player.ReadyToPlay());
    EXPECT_EQ(player.CurFrameTexture(), 0u);
    EXPECT_FALSE(player.SetAudioVolume(0.5f));
    // This is a static check on the URL alone. It answers true for a file even though this layer
    // cannot load one, and false for the http address.
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("file:///clip.mp4"));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("http://example.invalid/clip.mp4"));
}

TEST(VideoPlayerTest, ThePlayerIsReadyOnlyOnceTheItemAndTheCurrentItemHaveBothBeenSeen)
{
    FakeVideoMedia media;
    VideoPlayer player(media);
    RecordingDelegate delegate;
    player.delegate = &delegate;
    // Passing false stops the helper short of making the item ready, so the half-ready state can
    // be looked at.
    Load(player, media, "file:///clip.mp4", false);
    // The player reported its current item at once; the item is not ready yet.
    EXPECT_FALSE(player.ReadyToPlay());
    EXPECT_EQ(delegate.ready, 0);
    EXPECT_FALSE(media.lastPlayer->external);
    // Refused because the item is not ready; the same call with a view succeeds further down.
    EXPECT_FALSE(player.PlayToView(nullptr));
    media.lastItem->BecomeReady();
    EXPECT_TRUE(player.ReadyToPlay());
    EXPECT_EQ(delegate.ready, 1);
    float width, height;
    player.VideoSize(width, height);
    // The size of 4 by 2 and the length of 10 seconds are the fake's own, as this test sets
    // neither.
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(height, 2.0f);
    EXPECT_FLOAT_EQ(player.DurationSeconds(), 10.0f);

    VideoPlayerView view;
    EXPECT_TRUE(player.PlayToView(&view));
    EXPECT_EQ(view.player, media.lastPlayer);
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.Resume();
    EXPECT_TRUE(player.IsPlaying());

    // seekTo: takes whole seconds.
    player.SeekTo(2.7f);
    ASSERT_FALSE(media.lastPlayer->seeks.empty());
    // 2.7 seconds lose their fraction and become 2 over a timescale of 1, not 3.
    EXPECT_EQ(media.lastPlayer->seeks.back().value, 2);
    EXPECT_EQ(media.lastPlayer->seeks.back().timescale, 1);
    player.Rewind();
    EXPECT_EQ(media.lastPlayer->seeks.back().value, 0);

    // Calls the end-of-item callback by hand, as the fake does not run through the clip.
    media.lastItem->endObserver();
    EXPECT_EQ(delegate.finished, 1);

    // Loading again keeps the player and switches it to the new item.
    Load(player, media, "file:///second.mp4");
    EXPECT_EQ(media.lastPlayer->current, media.lastItem);
    // Two loads made two items, while the player was told to switch to the second one.
    EXPECT_EQ(media.itemsMade, 2);
}

TEST(VideoPlayerTest, FailuresArePrintedAndLeaveThePlayerNotReady)
{
    // One row per stage that can fail: loading a key, the asset's playable answer, and the item
    // after it was made.
    struct Case
    {
        const char* failingKey;
        bool playable;
        const char* itemError;
        const char* printed;
    };
    const Case cases[] = {
        {"playable", true, nullptr, "[prepareAsset]Error: key failed to load\n"},
        {"", false, nullptr, "[prepareAsset]Error: Item cannot be played\n"},
        {"", true, "the file is damaged", "[prepareAsset]Error: the file is damaged\n"},
    };
    for (const Case& c : cases)
    {
        // A fresh media layer and player for each row keep one failure from carrying over into the
        // next.
        FakeVideoMedia media;
        media.assetTemplate.failingKey = c.failingKey;
        media.assetTemplate.keyError = "key failed to load";
        media.assetTemplate.playable = c.playable;
        VideoPlayer player(media);
        StdoutCapture output;
        ASSERT_TRUE(player.LoadVideo("file:///bad.mp4"));
        media.CompleteKeyLoading();
        // The item's own failure can be raised only after the keys have loaded, since there is no
        // item before that.
        if (c.itemError)
            media.lastItem->Fail(c.itemError);
        EXPECT_EQ(output.Take(), c.printed);
        EXPECT_FALSE(player.ReadyToPlay());
        EXPECT_FALSE(player.PlayToTexture());
    }
}

TEST(VideoPlayerTest, TheAudioMixHasOneEntryPerAudioTrackAndNoneWithoutTracks)
{
    FakeVideoMedia media;
    VideoPlayer player(media);
    Load(player, media, "file:///silent.mp4");
    EXPECT_TRUE(player.SetAudioVolume(0.25f));
    // The mix is set even without audio tracks, so the call succeeds and the item gets an empty
    // list.
    EXPECT_EQ(media.lastItem->mixesSet, 1);
    EXPECT_TRUE(media.lastItem->mix.empty());

    // The template is changed before the second player loads, so its asset has the tracks 3 and 7.
    // Each of them gets the same volume of 0.5.
    media.assetTemplate.audioTracks = {3, 7};
    VideoPlayer loud(media);
    Load(loud, media, "file:///loud.mp4");
    EXPECT_TRUE(loud.SetAudioVolume(0.5f));
    const std::vector<std::pair<int, float>> mix = {{3, 0.5f}, {7, 0.5f}};
    EXPECT_EQ(media.lastItem->mix, mix);
}

TEST(VideoPlayerGLTest, FramesFollowThePlayersTimeAndOneTimeIsDecodedOnce)
{
    HeadlessGLContext gl(2);
    CORVA_REQUIRE_GL(gl);
    FakeVideoMedia media;
    // The times are a value over a timescale of 2: 0, 0.5 and 1 second. Each frame has its own
    // fill byte, so one texel read back tells which frame was uploaded.
    media.readerTemplate.frames = {{MediaTime::Make(0, 2), FakeVideoMedia::Frame(4, 2, 0x10)},
                                   {MediaTime::Make(1, 2), FakeVideoMedia::Frame(4, 2, 0x20)},
                                   {MediaTime::Make(2, 2), FakeVideoMedia::Frame(4, 2, 0x30)}};
    VideoPlayer player(media);
    Load(player, media, "file:///frames.mp4");
    ASSERT_TRUE(player.PlayToTexture());
    ASSERT_NE(media.lastReader, nullptr);
    EXPECT_EQ(media.lastReader->range.value, 10);

    // At 0.25 s the reader steps past the frame at 0 to the one at 0.5 s, which is uploaded.
    media.lastPlayer->now = MediaTime::Make(1, 4);
    const unsigned first = player.CurFrameTexture();
    ASSERT_NE(first, 0u);
    // Two copies: the frame at 0 lies before 0.25 and is stepped over, and the one at 0.5 is kept.
    EXPECT_EQ(media.lastReader->copies, 2);
    std::vector<uint8_t> texels = gl.ReadTextureRGBA(first, 4, 2);
    EXPECT_EQ(texels[0], 0x20);

    // The same player time again: the same texture, nothing decoded.
    EXPECT_EQ(player.CurFrameTexture(), first);
    EXPECT_EQ(media.lastReader->copies, 2);

    // A later time: the next frame, in the other texture.
    media.lastPlayer->now = MediaTime::Make(3, 4);
    const unsigned second = player.CurFrameTexture();
    EXPECT_NE(second, first);
    EXPECT_NE(second, 0u);
    // At 0.75 seconds the reader moves on to the frame at 1 second, which is the one filled with
    // 0x30.
    EXPECT_EQ(gl.ReadTextureRGBA(second, 4, 2)[0], 0x30);

    // Past the last frame: 0 from then on.
    media.lastPlayer->now = MediaTime::Make(5, 1);
    // 5 seconds lie past the last frame at 1 second, so the reader runs out and there is no
    // texture to answer with.
    EXPECT_EQ(player.CurFrameTexture(), 0u);
    media.lastPlayer->now = MediaTime::Make(6, 1);
    EXPECT_EQ(player.CurFrameTexture(), 0u);
    player.UnloadPlayer();
    EXPECT_FALSE(player.ReadyToPlay());
    EXPECT_EQ(player.CurFrameTexture(), 0u);
}

TEST(VideoPlayerGLTest, TextureModeRefusesStreamsAndReportsReaderFailures)
{
    HeadlessGLContext gl(2);
    CORVA_REQUIRE_GL(gl);
    {
        FakeVideoMedia media;
        VideoPlayer player(media);
        Load(player, media, "http://example.invalid/live.m3u8");
        // Capturing starts after the load, so the text compared below comes from preparing the
        // reader.
        StdoutCapture output;
        // The call still answers true for a stream. The refusal shows in the printed error, the
        // missing reader and the texture 0.
        EXPECT_TRUE(player.PlayToTexture());
        EXPECT_EQ(output.Take(), "[prepareReader]Error: non-file url. no video to texture.\n");
        EXPECT_EQ(media.lastReader, nullptr);
        EXPECT_EQ(player.CurFrameTexture(), 0u);
    }
    {
        FakeVideoMedia media;
        // Set on the template before the load, so the reader made later for PlayToTexture already
        // refuses its output.
        media.readerTemplate.canAdd = false;
        VideoPlayer player(media);
        Load(player, media, "file:///x.mp4");
        StdoutCapture output;
        player.PlayToTexture();
        EXPECT_EQ(output.Take(), "[prepareReader]Error: canAddOutput returned false\n");
        EXPECT_EQ(player.CurFrameTexture(), 0u);
    }
    {
        FakeVideoMedia media;
        // Unlike the case above, here it is the reader itself that fails, and its own error text
        // is printed.
        media.readerError = "cannot open";
        VideoPlayer player(media);
        Load(player, media, "file:///y.mp4");
        StdoutCapture output;
        player.PlayToTexture();
        EXPECT_EQ(output.Take(), "[prepareReader]Error: cannot open\n");
    }
}
