// The mixing contract, offline and sample by sample: reading at a ratio by linear interpolation,
// the pan law, group volumes, the clock, delays, pauses, stealing and ended handles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// Renders short sounds on an offline system and checks each output frame against the value the
// mixing contract gives. Most tests play a ramp or a constant, set the channel up, render a fixed
// number of frames and compare with ContractRead, scaled by the pan gain. Where settings must hold
// from the first frame, the sound starts paused and is released once they are in place. The rest
// check handles, channel stealing, group volumes, error texts and the WAV copy of the output.
constexpr double kTolerance = 1e-6;
const double kCentre = std::cos(kPi / 4); // the mono pan law at pan 0, both sides

// Neighbouring frames differ at the lengths used here, so a read that is off by one frame shows
// up, and the start at −30000 reveals a late first frame. The product is an int and fits for up to
// 35792 frames.
std::vector<int16_t> Ramp(size_t frames)
{
    std::vector<int16_t> s;
    for (size_t i = 0; i < frames; ++i)
        s.push_back(int16_t(-30000 + int(i) * 60000 / int(frames)));
    return s;
}

// The looping cases rely on whole periods: 441 Hz at 22050 Hz is 50 frames a period, so 1500
// frames hold 30 and the loop joins smoothly.
std::vector<int16_t> Sine(size_t frames, double hz, double rate)
{
    std::vector<int16_t> s;
    for (size_t i = 0; i < frames; ++i)
        s.push_back(int16_t(std::lround(20000.0 * std::sin(2 * kPi * hz * double(i) / rate))));
    return s;
}

// The length of left decides how many frames are compared, so right must be as long and out must
// reach firstFrame plus that count. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void ExpectStereo(const std::vector<float>& out, size_t firstFrame, const std::vector<double>& left,
                  const std::vector<double>& right, const char* what)
{
    for (size_t k = 0; k < left.size(); ++k)
    {
        ASSERT_NEAR(out[2 * (firstFrame + k)], left[k], kTolerance) << what << " left, frame " << firstFrame + k;
        ASSERT_NEAR(out[2 * (firstFrame + k) + 1], right[k], kTolerance) << what << " right, frame " << firstFrame + k;
    }
}

std::vector<double> Scaled(const std::vector<double>& v, double gain)
{
    std::vector<double> out;
    for (double x : v)
        out.push_back(x * gain);
    return out;
}
} // namespace

TEST(MixerReading, RampAndSineAtEveryRatioLoopingAndNot)
{
    struct Case
    {
        const char* name;
        bool sine;
        double factor;
        bool loop;
    };
    const Case cases[] = {
        {"ramp x1", false, 1.0, false},   {"ramp x2", false, 2.0, false},  {"ramp x0.5", false, 0.5, false},
        {"ramp x-1", false, -1.0, false}, {"ramp x1 loop", false, 1.0, true}, {"ramp x2 loop", false, 2.0, true},
        {"ramp x0.5 loop", false, 0.5, true}, {"ramp x-1 loop", false, -1.0, true}, {"sine x1", true, 1.0, false},
        {"sine x2 loop", true, 2.0, true}, {"sine x0.5", true, 0.5, false}, {"sine x-1 loop", true, -1.0, true},
    };
    // At x1 the 22050 Hz source advances half a frame per output frame, so 1500 frames last 3000;
    // at x0.5 they last 6000. 7000 frames thus outlast each play without a loop, while x2 with a
    // loop wraps four times.
    const unsigned kSourceFrames = 1500, kRendered = 7000;
    for (const Case& c : cases)
    {
        OfflineSystem offline;
        const std::vector<int16_t> samples = c.sine ? Sine(kSourceFrames, 441.0, 22050.0) : Ramp(kSourceFrames);
        Sound sound = MakePcm16Sound(offline.system, samples, 1, 22050, c.loop ? MODE_LOOP_NORMAL : MODE_LOOP_OFF);
        Channel channel;
        // The play starts paused so that the frequency and the position are set before any frame
        // is read.
        ASSERT_EQ(offline.system.playSound(-1, sound, true, &channel), RESULT_OK) << c.name;
        ASSERT_EQ(channel.setFrequency(float(22050.0 * c.factor)), RESULT_OK);
        // Backwards without looping starts from the last frame, or it would leave at once.
        double x0 = (c.factor < 0 && !c.loop) ? double(kSourceFrames - 1) : 0.0;
        // For a backward play without a loop this is frame 1499, the last one.
        ASSERT_EQ(channel.setPosition(unsigned(x0), TIMEUNIT_PCM), RESULT_OK);
        ASSERT_EQ(channel.setPaused(false), RESULT_OK);
        std::vector<float> out = offline.Render(kRendered);
        // The step is the channel's frequency over the mix rate: x2 gives 44100 ÷ 44100 = 1, and
        // x−1 gives −0.5.
        std::vector<double> expected = Scaled(ContractRead(ToUnit(samples), x0, 22050.0 * c.factor / 44100.0, c.loop,
                                                           kRendered),
                                              kCentre);
        ExpectStereo(out, 0, expected, expected, c.name);
        bool playing = false;
        // Running off either end frees the channel, and its handle then answers as invalid rather
        // than as not playing.
        EXPECT_EQ(channel.isPlaying(&playing), c.loop ? RESULT_OK : RESULT_INVALID_HANDLE) << c.name;
    }
}

TEST(MixerReading, SampleFormatAndLengthAreReported)
{
    OfflineSystem offline;
    Sound sound = MakePcm16Sound(offline.system, Ramp(22050), 1, 22050, 0);
    int type = -1, format = -1, channels = -1, bits = -1;
    ASSERT_EQ(sound.getFormat(&type, &format, &channels, &bits), RESULT_OK);
    EXPECT_EQ(format, SOUND_FORMAT_PCM16);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 1);
    float frequency = 0;
    ASSERT_EQ(sound.getDefaults(&frequency, nullptr, nullptr, nullptr), RESULT_OK);
    EXPECT_EQ(frequency, 22050.0f);
    unsigned length = 0;
    // The three units describe the same second of sound: 22050 frames at 22050 Hz are 1000 ms, and
    // at two bytes a frame 44100 bytes.
    ASSERT_EQ(sound.getLength(&length, TIMEUNIT_MS), RESULT_OK);
    EXPECT_EQ(length, 1000u);
    ASSERT_EQ(sound.getLength(&length, TIMEUNIT_PCM), RESULT_OK);
    EXPECT_EQ(length, 22050u);
    ASSERT_EQ(sound.getLength(&length, TIMEUNIT_PCMBYTES), RESULT_OK);
    EXPECT_EQ(length, 44100u);
}

TEST(MixerPan, MonoAndStereoFollowThePanLaw)
{
    const float pans[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    for (float pan : pans)
    {
        OfflineSystem offline;
        // Constant sources at the mix rate: every output frame is the gain times the value.
        Sound mono = MakePcm16Sound(offline.system, std::vector<int16_t>(4096, 16384), 1, 44100, 0);
        std::vector<int16_t> stereoFrames;
        for (int i = 0; i < 4096; ++i)
        {
            // The sides differ in size and sign, 0.25 and −0.5, so swapped or blended channels
            // cannot pass.
            stereoFrames.push_back(8192);
            stereoFrames.push_back(-16384);
        }
        Sound stereo = MakePcm16Sound(offline.system, stereoFrames, 2, 44100, 0);
        Channel a, b;
        ASSERT_EQ(offline.system.playSound(-1, mono, false, &a), RESULT_OK);
        ASSERT_EQ(a.setPan(pan), RESULT_OK);
        std::vector<float> out = offline.Render(1024);
        // Mono is panned at constant power: pan −1, 0 and 1 give angles 0, π/4 and π/2. At pan 0.5
        // the left side is 0.5 × 0.383 and the right 0.5 × 0.924.
        double theta = (pan + 1.0) * kPi / 4;
        EXPECT_NEAR(out[200], 0.5 * std::cos(theta), kTolerance) << "mono left at pan " << pan;
        EXPECT_NEAR(out[201], 0.5 * std::sin(theta), kTolerance) << "mono right at pan " << pan;
        // The mono channel has frames left to play, so it is stopped to leave the stereo sound
        // alone in the mix.
        ASSERT_EQ(a.stop(), RESULT_OK);
        ASSERT_EQ(offline.system.playSound(-1, stereo, false, &b), RESULT_OK);
        ASSERT_EQ(b.setPan(pan), RESULT_OK);
        out = offline.Render(1024);
        // Stereo is balanced and not panned: only the side turned away from is lowered. At pan 0.5
        // left falls to 0.25 × 0.5 and right stays at −0.5.
        EXPECT_NEAR(out[200], 0.25 * std::min(1.0, 1.0 - pan), kTolerance) << "stereo left at pan " << pan;
        EXPECT_NEAR(out[201], -0.5 * std::min(1.0, 1.0 + pan), kTolerance) << "stereo right at pan " << pan;
    }
}

TEST(MixerGroups, VolumesMultiplyThroughTheEnginesTreeAndAddGroupMoves)
{
    OfflineSystem offline;
    ChannelGroup master, fxIgnore, fxUse, noFxIgnore, noFxUse, dry;
    ASSERT_EQ(offline.system.getMasterChannelGroup(&master), RESULT_OK);
    ASSERT_EQ(offline.system.createChannelGroup("FX_IgnoreVol", &fxIgnore), RESULT_OK);
    ASSERT_EQ(offline.system.createChannelGroup("FX_UseVol", &fxUse), RESULT_OK);
    ASSERT_EQ(offline.system.createChannelGroup("NoFX_IgnoreVol", &noFxIgnore), RESULT_OK);
    ASSERT_EQ(offline.system.createChannelGroup("NoFX_UseVol", &noFxUse), RESULT_OK);
    ASSERT_EQ(offline.system.createChannelGroup("Dry Group", &dry), RESULT_OK);
    ASSERT_EQ(master.addGroup(fxIgnore), RESULT_OK);
    ASSERT_EQ(fxIgnore.addGroup(fxUse), RESULT_OK);
    ASSERT_EQ(master.addGroup(noFxIgnore), RESULT_OK);
    ASSERT_EQ(noFxIgnore.addGroup(noFxUse), RESULT_OK);
    // The dry group first hangs under the no-effects branch, then moves.
    ASSERT_EQ(noFxUse.addGroup(dry), RESULT_OK);
    // Adding a group to a second parent must take it from the first. If the old link stayed, the
    // dry group would also sound through the no-effects branch.
    ASSERT_EQ(fxUse.addGroup(dry), RESULT_OK);
    ChannelGroup parent;
    ASSERT_EQ(dry.getParentGroup(&parent), RESULT_OK);
    EXPECT_EQ(parent, fxUse);
    // fxUse already hangs under fxIgnore, so accepting this would leave both groups without a way
    // up to the master.
    EXPECT_EQ(fxUse.addGroup(fxIgnore), RESULT_INVALID_PARAM) << "a loop";

    ASSERT_EQ(master.setVolume(0.9f), RESULT_OK);
    ASSERT_EQ(fxIgnore.setVolume(0.8f), RESULT_OK);
    ASSERT_EQ(fxUse.setVolume(0.5f), RESULT_OK);
    ASSERT_EQ(noFxIgnore.setVolume(0.7f), RESULT_OK);
    ASSERT_EQ(noFxUse.setVolume(0.25f), RESULT_OK);
    ASSERT_EQ(dry.setVolume(0.6f), RESULT_OK);

    Sound sound = MakePcm16Sound(offline.system, std::vector<int16_t>(4096, 16384), 1, 44100, 0);
    Channel inDry, inNoFx;
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &inDry), RESULT_OK);
    ASSERT_EQ(inDry.setChannelGroup(dry), RESULT_OK);
    // Hard left and hard right give a gain of 1 on one side and 0 on the other, so each side of
    // the mix carries one channel and its product can be read alone.
    ASSERT_EQ(inDry.setPan(-1.0f), RESULT_OK); // left only
    ASSERT_EQ(inDry.setVolume(0.5f), RESULT_OK);
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &inNoFx), RESULT_OK);
    ASSERT_EQ(inNoFx.setChannelGroup(noFxUse), RESULT_OK);
    ASSERT_EQ(inNoFx.setPan(1.0f), RESULT_OK); // right only
    std::vector<float> out = offline.Render(1024);
    // The factors are the sample, the channel, then dry, fxUse, fxIgnore and master: 0.054.
    // Through the old parent it would have been 0.023625.
    EXPECT_NEAR(out[100], 0.5 * 0.5 * 0.6 * 0.5 * 0.8 * 0.9, kTolerance);
    // This channel keeps its starting volume of 1, so only the sample and three groups count:
    // 0.07875.
    EXPECT_NEAR(out[101], 0.5 * 0.25 * 0.7 * 0.9, kTolerance);
}

TEST(MixerClock, CountsFramesMixedAndRendersExactly)
{
    // With blocks of 256 frames, a render of 300 is one block and 44 frames more. The clock must
    // count those 44 and not a second full block.
    OfflineSystem offline(256, 2);
    EXPECT_EQ(offline.Clock(), 0u);
    std::vector<float> out = offline.Render(300);
    EXPECT_EQ(offline.Clock(), 300u) << "a whole block and a short one: the frames asked for";
    out = offline.Render(212);
    EXPECT_EQ(offline.Clock(), 512u);
    // Starting from 1, a call that writes nothing cannot pass the check on lo.
    unsigned hi = 1, lo = 1;
    ASSERT_EQ(offline.system.getOutputClock(&hi, &lo), RESULT_OK);
    EXPECT_EQ(lo, 512u);
}

// A sound played between two renders that end inside a block starts at the first frame of the
// next render, whatever the block length, and a render's frames run on from where the last ended.
TEST(MixerClock, ASoundPlayedBetweenRendersStartsAtTheNextRendersFirstFrame)
{
    // With blocks of 1024 frames, 300 and 860 stop inside a block, while 0 and 1024 stop on its
    // edge.
    for (unsigned before : {0u, 300u, 860u, 1024u})
    {
        SCOPED_TRACE(before);
        OfflineSystem offline;
        std::vector<int16_t> samples = Ramp(3000);
        Sound sound = MakePcm16Sound(offline.system, samples, 1, 44100, 0);
        offline.Render(before);
        Channel channel;
        ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
        // Two renders of 700 frames are joined, so the comparison also crosses a seam that is not
        // on a block edge. Frames lost or repeated there would shift the ramp.
        std::vector<float> out = offline.Render(700);
        const std::vector<float> rest = offline.Render(700);
        out.insert(out.end(), rest.begin(), rest.end());
        const std::vector<double> expected = ContractRead(ToUnit(samples), 0.0, 1.0, false, 1400);
        for (unsigned k = 0; k < 1400; ++k)
            ASSERT_NEAR(out[2 * k], expected[k] * std::cos(kPi / 4), kTolerance) << "frame " << k;
        EXPECT_EQ(offline.Clock(), uint64_t(before) + 1400u);
    }
}

TEST(MixerClock, DelayStartAndEndLandOnTheirFrameInsideABlock)
{
    OfflineSystem offline;
    std::vector<int16_t> samples = Ramp(4000);
    Sound sound = MakePcm16Sound(offline.system, samples, 1, 44100, 0);
    Channel channel;
    // The clock is still 0 here, so the clock values given to setDelay are also frame indices in
    // the render. The paused start keeps the sound silent until both are set.
    ASSERT_EQ(offline.system.playSound(-1, sound, true, &channel), RESULT_OK);
    ASSERT_EQ(channel.setDelay(DELAYTYPE_DSPCLOCK_START, 0, 1500), RESULT_OK);
    ASSERT_EQ(channel.setDelay(DELAYTYPE_DSPCLOCK_END, 0, 2500), RESULT_OK);
    ASSERT_EQ(channel.setPaused(false), RESULT_OK);
    std::vector<float> out = offline.Render(4096);
    std::vector<double> silence(1500, 0.0);
    ExpectStereo(out, 0, silence, silence, "before the start");
    // The end clock is the first silent frame, so the sound fills frames 1500 to 2499, which is
    // 1000 frames. Both edges lie inside 1024-frame blocks, and the ramp must begin at its own
    // frame 0 and not at 1500.
    std::vector<double> played = Scaled(ContractRead(ToUnit(samples), 0.0, 1.0, false, 1000), kCentre);
    ExpectStereo(out, 1500, played, played, "between start and end");
    std::vector<double> after(4096 - 2500, 0.0);
    ExpectStereo(out, 2500, after, after, "after the end");
    bool paused;
    // Only 1000 of the 4000 source frames were read, so it is the end clock and not the end of the
    // sound that freed the channel.
    EXPECT_EQ(channel.getPaused(&paused), RESULT_INVALID_HANDLE) << "ended at its end clock";
}

TEST(MixerClock, APausedChannelDoesNotAdvanceAndStartsWhereTheNextBlockDoes)
{
    OfflineSystem offline;
    std::vector<int16_t> samples = Ramp(8000);
    Sound sound = MakePcm16Sound(offline.system, samples, 1, 44100, 0);
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, true, &channel), RESULT_OK);
    std::vector<float> out = offline.Render(2048);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    // The 99 makes sure that the zero checked below was really written by the call.
    unsigned position = 99;
    ASSERT_EQ(channel.getPosition(&position, TIMEUNIT_PCM), RESULT_OK);
    EXPECT_EQ(position, 0u);
    // The clock runs on while the channel is paused, which is why the position has to be tracked
    // apart from it.
    ASSERT_EQ(offline.Clock(), 2048u);
    ASSERT_EQ(channel.setPaused(false), RESULT_OK);
    out = offline.Render(1024);
    std::vector<double> played = Scaled(ContractRead(ToUnit(samples), 0.0, 1.0, false, 1024), kCentre);
    ExpectStereo(out, 0, played, played, "released at clock 2048");
    ASSERT_EQ(channel.getPosition(&position, TIMEUNIT_PCM), RESULT_OK);
    // At the mix rate one source frame is read per output frame, so the position equals the frames
    // rendered since the release.
    EXPECT_EQ(position, 1024u);
}

TEST(MixerChannels, TheHundredAndFirstPlayStealsByPriority)
{
    OfflineSystem offline;
    Sound sound = MakePcm16Sound(offline.system, Ramp(1000), 1, 44100, MODE_LOOP_NORMAL);
    std::vector<Channel> channels(100);
    // Paused channels still hold their slots, so all 100 are taken without rendering anything. A
    // higher priority number means less important, which makes 40 and 70 the candidates.
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(offline.system.playSound(-1, sound, true, &channels[i]), RESULT_OK);
        ASSERT_EQ(channels[i].setPriority(i == 40 || i == 70 ? 200 : 100), RESULT_OK);
    }
    // The highest number is 200; of the two, channel 40 is older.
    Channel stealer;
    // A new play has priority 128. It may take a channel numbered 200, and the older of the two
    // equals gives way.
    ASSERT_EQ(offline.system.playSound(-1, sound, true, &stealer), RESULT_OK);
    bool playing = false;
    EXPECT_EQ(channels[40].isPlaying(&playing), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channels[70].isPlaying(&playing), RESULT_OK);
    // The new play takes over the slot, yet the old handle to the same index stays invalid.
    EXPECT_EQ(stealer.index(), channels[40].index());
    int count = 0;
    ASSERT_EQ(offline.system.getChannelsPlaying(&count), RESULT_OK);
    EXPECT_EQ(count, 100);

    // Every busy channel more important than a new play (128): the play fails.
    ASSERT_EQ(channels[70].setPriority(100), RESULT_OK);
    // The stealer still has its own 128, so it must be moved too before every channel stands above
    // a new play.
    ASSERT_EQ(stealer.setPriority(100), RESULT_OK);
    Channel refused;
    EXPECT_EQ(offline.system.playSound(-1, sound, true, &refused), RESULT_CHANNEL_ALLOC);
    // The refused play leaves the handle empty, so the caller does not hold a channel that belongs
    // to another sound.
    EXPECT_FALSE(refused);
}

TEST(MixerChannels, AStreamPlaysOnOneChannelAtATime)
{
    OfflineSystem offline;
    std::vector<unsigned char> bytes;
    // The first sound is made only to fill bytes with its PCM data; it is released at once and the
    // stream is built over that buffer, which lives to the end of the test.
    Sound stream = MakePcm16Sound(offline.system, Ramp(5000), 1, 44100, MODE_CREATESTREAM, &bytes);
    // MakePcm16Sound's bytes must outlive a stream: keep them by making the sound again over them.
    ASSERT_EQ(stream.release(), RESULT_OK);
    stream = MakeRawSound(offline.system, bytes, SOUND_FORMAT_PCM16, 1, 44100, MODE_CREATESTREAM);
    Channel first, second;
    ASSERT_EQ(offline.system.playSound(-1, stream, false, &first), RESULT_OK);
    // The first play is 1024 frames in when the second begins. A read position left over from it
    // would show as a shifted ramp below.
    offline.Render(1024);
    ASSERT_EQ(offline.system.playSound(-1, stream, false, &second), RESULT_OK);
    bool playing;
    // The second play ends the first instead of failing, so the older handle is the one that
    // becomes invalid.
    EXPECT_EQ(first.isPlaying(&playing), RESULT_INVALID_HANDLE);
    std::vector<float> out = offline.Render(1024);
    std::vector<double> played = Scaled(ContractRead(ToUnit(Ramp(5000)), 0.0, 1.0, false, 1024), kCentre);
    ExpectStereo(out, 0, played, played, "the second play reads from the start");
}

TEST(MixerChannels, EveryCallOnAnEndedHandleAnswers36)
{
    OfflineSystem offline;
    Sound sound = MakePcm16Sound(offline.system, Ramp(100), 1, 44100, 0);
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    // The sound is 100 frames long, so the channel ends by itself inside this render.
    offline.Render(1024);
    bool flag;
    float value;
    unsigned position;
    void* data;
    EXPECT_EQ(channel.getPaused(&flag), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.isPlaying(&flag), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.setVolume(0.5f), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.getFrequency(&value), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.getPosition(&position, TIMEUNIT_PCM), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.setUserData(nullptr), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.getUserData(&data), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.stop(), RESULT_INVALID_HANDLE);
    // A new play in the same slot does not revive the old handle.
    Channel next;
    // Passing the index asks for that slot, where −1 leaves the choice to the system. Old and new
    // handle then name the same slot, and only the new one may answer.
    ASSERT_EQ(offline.system.playSound(channel.index(), sound, true, &next), RESULT_OK);
    EXPECT_EQ(next.index(), channel.index());
    EXPECT_EQ(channel.getPaused(&flag), RESULT_INVALID_HANDLE);
    EXPECT_EQ(next.getPaused(&flag), RESULT_OK);
    // A handle that never held a channel answers like an ended one.
    EXPECT_EQ(Channel().stop(), RESULT_INVALID_HANDLE);
    ASSERT_EQ(sound.release(), RESULT_OK);
    // The channel was paused and had not finished, so only the release can have ended it.
    EXPECT_EQ(next.isPlaying(&flag), RESULT_INVALID_HANDLE) << "releasing a sound ends its channels";
    EXPECT_EQ(sound.release(), RESULT_INVALID_HANDLE);
}

TEST(ResultTexts, KeptTextsAndUnknownCodes)
{
    EXPECT_STREQ(ErrorString(0), "No errors.");
    // The trailing space belongs to the text and is compared too.
    EXPECT_STREQ(ErrorString(37), "An invalid parameter was passed to this function. ");
    EXPECT_STREQ(ErrorString(96), "Unknown error.");
    EXPECT_STREQ(ErrorString(1000), "Unknown error.");
    EXPECT_STREQ(ErrorString(-1), "Unknown error.");
    // 95 is the last code with a text of its own and 96 the first without, so each code between
    // the two ends must have one that differs from both general texts.
    for (int code = 1; code < 96; ++code)
    {
        ASSERT_NE(ErrorString(code), nullptr);
        EXPECT_STRNE(ErrorString(code), "Unknown error.") << code;
        EXPECT_STRNE(ErrorString(code), "No errors.") << code;
    }
}

TEST(OfflineOutput, TheWavCopyHoldsTheFramesHandedOut)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    // An unset or an empty variable falls back to /tmp.
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/offline-copy.wav";
    std::vector<float> handedOut;
    {
        System system;
        ASSERT_EQ(System_Create(&system), RESULT_OK);
        // The output type and the file path are set before init, and the file is read back only
        // after the system has been released.
        ASSERT_EQ(system.setOutput(OUTPUTTYPE_OFFLINE), RESULT_OK);
        ASSERT_EQ(system.setOfflineFile(path.c_str()), RESULT_OK);
        ASSERT_EQ(system.init(100, INIT_NORMAL, nullptr), RESULT_OK);
        Sound sound = MakePcm16Sound(system, Ramp(3000), 1, 22050, MODE_LOOP_NORMAL);
        Channel channel;
        ASSERT_EQ(system.playSound(-1, sound, false, &channel), RESULT_OK);
        // An uneven pan makes the sides differ, so swapped channels in the file would be noticed.
        ASSERT_EQ(channel.setPan(0.4f), RESULT_OK);
        // The uneven lengths add up to 2533 frames, so the file has to join renders that do not
        // end on block edges.
        for (unsigned frames : {700u, 1500u, 333u})
        {
            std::vector<float> out(frames * 2);
            ASSERT_EQ(system.renderOffline(out.data(), frames), RESULT_OK);
            handedOut.insert(handedOut.end(), out.begin(), out.end());
        }
        system.release();
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    std::vector<unsigned char> bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(uint8_t(c));
    std::fclose(file);
    // WAV numbers are little-endian; putting them together byte by byte gives the same result on
    // any host.
    auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
    auto u16 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
    // This must hold before the header fields are read, since the readers index the bytes without
    // a check.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes. For 2533 stereo frames the data is 20264
    // bytes, the file 20308 and this field 20300.
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 3u) << "IEEE float";
    EXPECT_EQ(u16(22), 2u);
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 32u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    ASSERT_EQ(u32(40), handedOut.size() * 4);
    // The sizes are asserted and not just expected, because the loop below reads four bytes per
    // sample handed out and would otherwise run past the end.
    ASSERT_EQ(bytes.size(), 44 + handedOut.size() * 4);
    for (size_t i = 0; i < handedOut.size(); ++i)
    {
        float v;
        std::memcpy(&v, bytes.data() + 44 + 4 * i, 4);
        // Equality is exact: the file stores the floats themselves, so no rounding to integers
        // lies between the two.
        ASSERT_EQ(v, handedOut[i]) << i;
    }
}
