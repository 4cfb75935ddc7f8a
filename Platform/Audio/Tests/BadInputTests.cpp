// Numbers from scripts and settings files: limits answer 37 and change nothing; non-finite
// numbers anywhere never reach the output.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

// The system is never initialised here: the limits must hold for the settings made beforehand. 512
// x 3 is set first as a known good pair, and it is read back after every refusal.
TEST(BadInput, SystemLimitsAnswer37AndChangeNothing)
{
    System system;
    ASSERT_EQ(System_Create(&system), RESULT_OK);
    ASSERT_EQ(system.setDSPBufferSize(512, 3), RESULT_OK);
    // Each pair breaks one side only: the first four have a good count with a bad length, the last
    // three a good length with a bad count. 1000 lies between the accepted 64 and 16384, so being
    // in range is not enough for a length.
    const struct
    {
        unsigned length;
        int buffers;
    } sizes[] = {{0, 4}, {16448, 4}, {100, 4}, {1000, 4}, {1024, 1}, {1024, 17}, {1024, -1}};
    for (const auto& size : sizes)
    {
        EXPECT_EQ(system.setDSPBufferSize(size.length, size.buffers), RESULT_INVALID_PARAM)
            << size.length << " x " << size.buffers;
        unsigned length = 0;
        int buffers = 0;
        ASSERT_EQ(system.getDSPBufferSize(&length, &buffers), RESULT_OK);
        EXPECT_EQ(length, 512u);
        EXPECT_EQ(buffers, 3);
    }
    // The accepted extremes: 16 and 2 buffers pass where 17 and 1 were refused above.
    EXPECT_EQ(system.setDSPBufferSize(16384, 16), RESULT_OK);
    EXPECT_EQ(system.setDSPBufferSize(64, 2), RESULT_OK);
    // 7 differs from the refused values, so reading it back shows that none of them was stored.
    ASSERT_EQ(system.setSpeakerMode(7), RESULT_OK);
    for (int mode : {-1, 9, 100})
    {
        EXPECT_EQ(system.setSpeakerMode(mode), RESULT_INVALID_PARAM) << mode;
        int kept = 0;
        ASSERT_EQ(system.getSpeakerMode(&kept), RESULT_OK);
        EXPECT_EQ(kept, 7);
    }
    EXPECT_EQ(system.setOutput(7), RESULT_INVALID_PARAM);
    // A refused init must leave the system in a state that release still accepts.
    EXPECT_EQ(system.init(0, 0, nullptr), RESULT_INVALID_PARAM);
    EXPECT_EQ(system.release(), RESULT_OK);
}

// Runs createSound over records with one unusable number apiece and expects the same answer for
// all, with no sound handed out. The row's name is printed on failure, since the expectation
// itself is the same for every row.
TEST(BadInput, CreationInfoNumbersAnswer37)
{
    OfflineSystem offline;
    // As long as the 4000 that most raw rows declare, so those rows are not refused for want of
    // data.
    std::vector<unsigned char> bytes(4000, 0);
    struct Case
    {
        const char* name;
        unsigned mode;
        unsigned length;
        int format, channels, rate;
        int cbsize;
    };
    const int size = int(sizeof(CreateSoundExInfo));
    // The last row is meaningful only while sizeof(CreateSoundExInfo) is not 136; if the record
    // ever gets that size, the row needs another number.
    const Case cases[] = {
        {"raw of length 0", MODE_OPENMEMORY | MODE_OPENRAW, 0, 2, 1, 22050, size},
        {"raw with 0 channels", MODE_OPENMEMORY | MODE_OPENRAW, 4000, 2, 0, 22050, size},
        {"raw with 9 channels", MODE_OPENMEMORY | MODE_OPENRAW, 4000, 2, 9, 22050, size},
        {"raw at 0 Hz", MODE_OPENMEMORY | MODE_OPENRAW, 4000, 2, 1, 0, size},
        {"raw at a huge rate", MODE_OPENMEMORY | MODE_OPENRAW, 4000, 2, 1, 100000000, size},
        {"raw in format 6", MODE_OPENMEMORY | MODE_OPENRAW, 4000, 6, 1, 22050, size},
        {"user of length 0", MODE_OPENUSER, 0, 5, 1, 22050, size},
        {"user shorter than a frame", MODE_OPENUSER, 3, 5, 1, 22050, size},
        {"user with 0 channels", MODE_OPENUSER | MODE_CREATESTREAM, 4096, 5, 0, 22050, size},
        {"user at a negative rate", MODE_OPENUSER, 4096, 5, 1, -5, size},
        {"a record of another size", MODE_OPENMEMORY | MODE_OPENRAW, 4000, 2, 1, 22050, 136},
    };
    for (const Case& c : cases)
    {
        CreateSoundExInfo info;
        // Set by hand so that a row can claim a different record size; MakeRawSound leaves this
        // field as the record's own default.
        info.cbsize = c.cbsize;
        info.length = c.length;
        info.format = c.format;
        info.numChannels = c.channels;
        info.defaultFrequency = c.rate;
        Sound sound;
        EXPECT_EQ(offline.system.createSound(reinterpret_cast<const char*>(bytes.data()), c.mode, &info, &sound),
                  RESULT_INVALID_PARAM)
            << c.name;
        // The handle starts empty in each pass, so this shows that a refused creation did not fill
        // it.
        EXPECT_FALSE(sound) << c.name;
    }
    Sound sound;
    EXPECT_EQ(offline.system.createSound(nullptr, MODE_OPENMEMORY, nullptr, &sound), RESULT_INVALID_PARAM);
}

// Checks values at or just past the edge of what a setter accepts. The sound has 100 mono 16-bit
// samples, and the offline system has its default of 100 channels; the limits below follow from
// those numbers.
TEST(BadInput, SettingLimitsAnswer37)
{
    OfflineSystem offline;
    Sound sound = MakePcm16Sound(offline.system, std::vector<int16_t>(100, 1), 1, 44100, 0);
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, true, &channel), RESULT_OK);
    EXPECT_EQ(channel.setPriority(-1), RESULT_INVALID_PARAM);
    EXPECT_EQ(channel.setPriority(257), RESULT_INVALID_PARAM);
    EXPECT_EQ(channel.set3DMinMaxDistance(5.0f, 1.0f), RESULT_INVALID_PARAM);
    // Samples are numbered 0 to 99, so 100 is the first position that does not exist.
    EXPECT_EQ(channel.setPosition(100, TIMEUNIT_PCM), RESULT_INVALID_PARAM) << "past the end";
    EXPECT_EQ(channel.setDelay(99, 0, 1), RESULT_INVALID_PARAM);
    // Channels are numbered 0 to 99 as well, which makes 100 the first bad index.
    EXPECT_EQ(offline.system.playSound(100, sound, true, &channel), RESULT_INVALID_PARAM);
    // Listener 0 is the one the other tests use; index 1 is refused even though every vector is
    // null.
    EXPECT_EQ(offline.system.set3DListenerAttributes(1, nullptr, nullptr, nullptr, nullptr), RESULT_INVALID_PARAM);
    void* p1;
    void* p2;
    unsigned l1, l2;
    // 100 samples of 2 bytes make 200 bytes, so offset 200 is the first byte outside. p1 has no
    // value before the call, and the check after it shows that a refused lock still writes a null
    // pointer.
    EXPECT_EQ(sound.lock(200, 10, &p1, &p2, &l1, &l2), RESULT_INVALID_PARAM) << "outside the data";
    EXPECT_EQ(p1, nullptr);
}

namespace
{
// Brings NaN in through a callback's return value, a path that no setter sees.
float NaNRolloff(Channel, float)
{
    return std::numeric_limits<float>::quiet_NaN();
}
// In a stereo mix the even samples are the left side and get NaN, the odd ones the right side and
// get infinity, so both kinds reach the output stage in a single block.
int PoisonUnit(DSPState*, float*, float* out, unsigned length, int channels, int)
{
    for (unsigned i = 0; i < length * unsigned(channels); ++i)
        out[i] = i % 2 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
    return 0;
}
} // namespace

// Makes six runs, three bad values with and without a poisoned unit on the master, each on a fresh
// system. Bad numbers enter through the settings, the listener, the group, the channels and the
// callbacks; what counts is that every rendered sample is finite.
TEST(BadInput, NonFiniteNumbersNeverReachTheOutput)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float bad : values)
        for (bool poisonUnit : {false, true})
        {
            OfflineSystem offline;
            ASSERT_EQ(offline.system.set3DRolloffCallback(&NaNRolloff), RESULT_OK);
            ASSERT_EQ(offline.system.set3DSettings(bad, bad, bad), RESULT_OK);
            Vector v{bad, bad, bad};
            ASSERT_EQ(offline.system.set3DListenerAttributes(0, &v, &v, &v, &v), RESULT_OK);
            ChannelGroup group;
            ASSERT_EQ(offline.system.createChannelGroup("g", &group), RESULT_OK);
            // Counts as 0 and so silences the group. Only channels outside it can show what the
            // other bad values do to audible samples.
            ASSERT_EQ(group.setVolume(bad), RESULT_OK);
            if (poisonUnit)
            {
                DSPDescription description;
                description.read = &PoisonUnit;
                DSP unit;
                ASSERT_EQ(offline.system.createDSP(&description, &unit), RESULT_OK);
                ChannelGroup master;
                ASSERT_EQ(offline.system.getMasterChannelGroup(&master), RESULT_OK);
                ASSERT_EQ(master.addDSP(unit), RESULT_OK);
            }
            Sound plain = MakePcm16Sound(offline.system, std::vector<int16_t>(3000, 30000), 1, 22050, MODE_LOOP_NORMAL);
            Sound spatial = MakePcm16Sound(offline.system, std::vector<int16_t>(3000, -30000), 1, 22050,
                                           MODE_3D | MODE_3D_CUSTOMROLLOFF | MODE_LOOP_NORMAL);
            Sound spatialPlain = MakePcm16Sound(offline.system, std::vector<int16_t>(3000, 20000), 1, 22050, MODE_3D);
            // Covers a plain sound, a 3D sound with the custom rolloff callback and a 3D sound
            // without it.
            for (Sound sound : {plain, spatial, spatialPlain})
            {
                Channel c;
                ASSERT_EQ(offline.system.playSound(-1, sound, false, &c), RESULT_OK);
                // Non-finite values are accepted, unlike the out-of-range ones that answer 37: the
                // setter takes them as 0 and returns OK.
                EXPECT_EQ(c.setVolume(bad), RESULT_OK);
                EXPECT_EQ(c.setPan(bad), RESULT_OK);
                EXPECT_EQ(c.setFrequency(bad), RESULT_OK);
                EXPECT_EQ(c.set3DAttributes(&v, &v), RESULT_OK);
                // Both distances count as 0, so the minimum is not above the maximum, the order
                // that is refused for 5 and 1.
                EXPECT_EQ(c.set3DMinMaxDistance(bad, bad), RESULT_OK);
                EXPECT_EQ(c.set3DDopplerLevel(bad), RESULT_OK);
                EXPECT_EQ(c.set3DPanLevel(bad), RESULT_OK);
                EXPECT_EQ(c.set3DSpread(bad), RESULT_OK);
                EXPECT_EQ(c.set3DConeSettings(bad, bad, bad), RESULT_OK);
                EXPECT_EQ(c.setChannelGroup(group), RESULT_OK);
                // A second channel with the settings left alone but non-finite surroundings.
                Channel d;
                // This channel is not moved into the silenced group, so its samples still pass
                // through the bad listener and 3D settings on the way to the master.
                ASSERT_EQ(offline.system.playSound(-1, sound, false, &d), RESULT_OK);
            }
            // Four blocks of the default 1024 frames, so values carried from one block into the
            // next are tested too.
            std::vector<float> out = offline.Render(4096);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i << " with " << bad;
            // Starts at -1 so that the 0 below must have come from getVolume.
            float volume = -1;
            ASSERT_EQ(group.getVolume(&volume), RESULT_OK);
            EXPECT_EQ(volume, 0.0f) << "non-finite counts as 0";
        }
}
