// Seeds of SoundCreateFuzzer: every container and codec libsndfile writes here (WAV of each PCM
// depth and float, AIFF, FLAC, Ogg Vorbis, MPEG layer III) and raw PCM, each behind the fuzzer's
// six header bytes in each creation mode. Usage: SoundCreateFuzzSeeds FOLDER
#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    struct Kind
    {
        const char* name;
        int format;
        uint8_t type; // index into the fuzzer's types
    };
    const Kind kinds[] = {
        {"wav8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 4},      {"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},
        {"wav24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 4},     {"wav32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 4},
        {"wavfloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4},   {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0},     {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3},
        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2}, {"raw", SF_FORMAT_RAW | SF_FORMAT_PCM_16, 5},
    };
    const std::vector<float> tone = SoundTestBytes::Tone(2000, 2, 22050, 440.0, 0.5);
    int written = 0;
    for (const Kind& kind : kinds)
    {
        const SoundTestBytes::Bytes sound = SoundTestBytes::WriteFloats(kind.format, 2, 22050, tone);
        if (sound.empty())
            continue;
        for (uint8_t mode = 0; mode < 4; ++mode)
        {
            // Raw takes 16-bit stereo at 22,050 Hz from the header: 22050 = (1442 << 4) - 1024 + 2.
            const uint8_t header[6] = {uint8_t(mode | 0x10), kind.type, 2, 2, uint8_t(1442 >> 8), uint8_t(1442 & 0xFF)};
            const std::string path = std::string(argv[1]) + "/" + kind.name + "-" + std::to_string(mode);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            if (!file)
                return 1;
            std::fwrite(header, 1, sizeof header, file);
            std::fwrite(sound.data(), 1, sound.size(), file);
            std::fclose(file);
            ++written;
        }
    }
    return written > 0 ? 0 : 1;
}
