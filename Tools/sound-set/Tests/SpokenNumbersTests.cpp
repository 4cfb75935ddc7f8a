// The spoken-number set the sample bundle carries: one file per number, the same bytes from a
// second run of the build's command, every file a clip of the expected format and length, one
// heard through a source, and a build that stops naming the number the synthesiser failed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"

namespace fs = std::filesystem;
using namespace AudioTesting;

namespace
{
constexpr int kFirst = 0;
constexpr int kLast = 511;

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path Scratch(const std::string& name)
{
    const char* root = std::getenv("CORVA_TEST_SCRATCH");
    fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

AudioClip* ClipOf(const fs::path& file)
{
    const std::vector<uint8_t> bytes = ReadBytes(file);
    AudioClip* clip = NewClip();
    // Type 0: the kit tells what the bytes are, and the clip keeps it.
    clip->InitFromMemory(bytes.data(), bytes.size(), false, false, AudioClip::kDecompressOnLoad, false, 0, 0);
    return clip;
}
} // namespace

TEST(SpokenNumbers, TheSetHoldsOneFilePerNumberAndNothingElse)
{
    std::set<std::string> expected, found;
    for (int n = kFirst; n <= kLast; ++n)
        expected.insert(std::to_string(n) + ".wav");
    for (const fs::directory_entry& entry : fs::directory_iterator(CORVA_SPOKEN_NUMBERS_DIR))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST(SpokenNumbers, ASecondRunOfTheBuildsCommandMakesTheSameBytes)
{
    const fs::path again = Scratch("again");
    const CommandRun run = RunCommand("sh " + Quoted(CORVA_SPOKEN_NUMBERS_SCRIPT) + " " + Quoted(CORVA_ESPEAK_NG) + " " +
                                      std::to_string(kFirst) + " " + std::to_string(kLast) + " " + Quoted(again));
    ASSERT_EQ(run.status, 0) << run.out;
    for (int n = kFirst; n <= kLast; ++n)
    {
        const std::string name = std::to_string(n) + ".wav";
        const std::vector<uint8_t> built = ReadBytes(fs::path(CORVA_SPOKEN_NUMBERS_DIR) / name);
        ASSERT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == ReadBytes(again / name)) << name << " differs from run to run";
    }
}

TEST(SpokenNumbers, EveryFileIsAWavClipOfOneChannelAt22050HzLastingAFractionOfSecondsToSeconds)
{
    ScopedAudioManager manager(true);
    for (int n = kFirst; n <= kLast; ++n)
    {
        const std::string name = std::to_string(n) + ".wav";
        AudioClip* clip = ClipOf(fs::path(CORVA_SPOKEN_NUMBERS_DIR) / name);
        ASSERT_TRUE(clip->GetSound()) << name << ": " << manager->GetLastError();
        EXPECT_EQ(clip->GetType(), 20) << name;
        EXPECT_EQ(clip->GetFrequency(), 22050) << name;
        EXPECT_EQ(clip->GetChannelCount(), 1) << name;
        EXPECT_EQ(clip->GetBitsPerSample(), 16) << name;
        EXPECT_GE(clip->GetLengthSeconds(), 0.2f) << name;
        EXPECT_LE(clip->GetLengthSeconds(), 3.0f) << name;
        DestroyClip(clip);
    }
}

// The largest sound number of the machines' tables, played by a source on the offline output: a
// voice at a level that carries, then nothing once the clip's length has passed.
TEST(SpokenNumbers, ANumberPlayedThroughASourceIsHeardForItsLengthAndThenIsSilent)
{
    AudioSourceTesting::EnsureWorld();
    ScopedAudioManager manager(true);
    AudioClip* clip = ClipOf(fs::path(CORVA_SPOKEN_NUMBERS_DIR) / "473.wav");
    ASSERT_TRUE(clip->GetSound()) << manager->GetLastError();
    AudioSource& source = AudioSourceTesting::MakeSource("speaker", Vector3f::zero, clip);
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    // The mix runs at 44,100 Hz: the clip's length there, then a second more.
    const unsigned rate = 44100;
    const unsigned length = unsigned(std::ceil(clip->GetLengthSeconds() * rate));
    const std::vector<float> mix = Render(*manager, length + rate);
    // The loudest 100 ms window (in steps of 10 ms) of the louder side.
    const unsigned window = rate / 10, step = rate / 100;
    double loudest = 0.0;
    for (unsigned begin = 0; begin + window <= length; begin += step)
        for (int side = 0; side < 2; ++side)
        {
            double sum = 0.0;
            for (unsigned i = begin; i < begin + window; ++i)
                sum += double(mix[size_t(i) * 2 + size_t(side)]) * mix[size_t(i) * 2 + size_t(side)];
            loudest = std::max(loudest, std::sqrt(sum / window));
        }
    EXPECT_GT(20.0 * std::log10(loudest), -30.0) << "the loudest 100 ms in dBFS";
    double after = 0.0;
    for (size_t i = size_t(length + step) * 2; i < mix.size(); ++i)
        after = std::max(after, double(std::fabs(mix[i])));
    EXPECT_LT(after, 1e-4) << "sound after the clip's length of " << clip->GetLengthSeconds() << " s";
    AudioSourceTesting::Destroy(source);
    DestroyClip(clip);
}

TEST(SpokenNumbers, AFailingNumberStopsTheSetNamingTheNumberAndTheCommand)
{
    // A synthesiser that speaks every number but 7.
    const fs::path folder = Scratch("failing");
    const fs::path fake = folder / "fake-espeak";
    {
        std::ofstream script(fake);
        script << "#!/bin/sh\n"
                  "for last; do :; done\n"
                  "[ \"$last\" = 7 ] && exit 1\n"
                  "printf 'RIFF' > \"$6\"\n";
    }
    fs::permissions(fake, fs::perms::owner_all);
    const fs::path out = folder / "Spoken";
    const CommandRun run =
        RunCommand("sh " + Quoted(CORVA_SPOKEN_NUMBERS_SCRIPT) + " " + Quoted(fake) + " 5 9 " + Quoted(out));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("the number 7 failed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(fake.string() + " -v en -s 260 -w " + (out / "7.wav").string() + " \"7\""), std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(out / "6.wav"));
    EXPECT_FALSE(fs::exists(out / "7.wav")) << "a failed number leaves no file the build takes for made";
    EXPECT_FALSE(fs::exists(out / "7.wav.part"));
    EXPECT_FALSE(fs::exists(out / "8.wav")) << "the set stops at the failure";
}
