// Writes the sound fuzzer's seeds: every major format and encoding libsndfile writes, mono and
// stereo, detected and under their own type, and raw PCM in each sample format (all but Sound
// Designer 2, below).
// Usage: SoundDecoderFuzzSeeds FOLDER

#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

namespace
{
void WriteSeed(const std::string& path, const std::vector<uint8_t>& header, const std::vector<uint8_t>& bytes)
{
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(header.data(), 1, header.size(), file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// The fuzzer's type index of a libsndfile container: WAV, AIFF, Ogg and MPEG by their own type,
// anything else detected.
uint8_t TypeIndex(int major)
{
    switch (major)
    {
    case SF_FORMAT_AIFF:
        return 1;
    case SF_FORMAT_MPEG:
        return 2;
    case SF_FORMAT_OGG:
        return 3;
    case SF_FORMAT_WAV:
        return 4;
    default:
        return 0;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int majors = 0;
    int subtypes = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &majors, sizeof majors);
    sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &subtypes, sizeof subtypes);
    int written = 0;
    for (int major = 0; major < majors; ++major)
    {
        SF_FORMAT_INFO majorInfo = {};
        majorInfo.format = major;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &majorInfo, sizeof majorInfo);
        // Sound Designer 2 keeps its header in a resource fork, which libsndfile writes as a file
        // "._" beside the process whatever the virtual file; a stray one makes every later open of
        // an undetected header in that folder fail as a bad resource fork.
        if (majorInfo.format == SF_FORMAT_SD2)
            continue;
        for (int subtype = 0; subtype < subtypes; ++subtype)
        {
            SF_FORMAT_INFO subtypeInfo = {};
            subtypeInfo.format = subtype;
            sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &subtypeInfo, sizeof subtypeInfo);
            for (const int channels : {1, 2})
            {
                const int format = majorInfo.format | subtypeInfo.format;
                SF_INFO check = {};
                check.format = format;
                check.channels = channels;
                check.samplerate = 22050;
                if (!sf_format_check(&check))
                    continue;
                const std::vector<uint8_t> bytes =
                    SoundTestBytes::WriteFloats(format, channels, 22050, SoundTestBytes::Tone(3000, channels, 22050, 440.0, 0.5));
                if (bytes.empty())
                    continue;
                const std::string name = folder + "/" + std::to_string(format) + "-" + std::to_string(channels);
                WriteSeed(name + "-detect", {0, 0, 0, 0}, bytes);
                WriteSeed(name + "-typed", {TypeIndex(majorInfo.format & SF_FORMAT_TYPEMASK), 0, 0, 0}, bytes);
                WriteSeed(name + "-pieces", {uint8_t(0x40 | TypeIndex(majorInfo.format & SF_FORMAT_TYPEMASK)), 3, 90, 0},
                          bytes);
                written += 3;
            }
        }
    }
    // Raw PCM in formats 1-5, one and two channels, at 22,050 Hz (rate index 4).
    std::vector<uint8_t> raw;
    SoundTestBytes::Numbers numbers(3);
    for (int index = 0; index < 6000; ++index)
        raw.push_back(static_cast<uint8_t>(numbers.Next() >> 24));
    for (uint8_t format = 1; format <= 5; ++format)
        for (const uint8_t channels : {1, 2})
        {
            WriteSeed(folder + "/raw-" + std::to_string(format) + "-" + std::to_string(channels), {0x80, format, channels, 4},
                      raw);
            ++written;
        }
    std::printf("%d seeds written to %s\n", written, folder.c_str());
    return written > 0 ? 0 : 1;
}
