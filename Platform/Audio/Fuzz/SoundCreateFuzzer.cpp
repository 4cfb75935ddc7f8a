// createSound from memory on bytes nobody checked: a header of six bytes picks the mode (sample,
// compressed sample, stream, raw), the suggested type and raw's format, channels and rate; the
// rest is the sound. What opens is played for two blocks and released.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Audio/AudioKit.h"

using namespace AudioKit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static System system = [] {
        System s;
        System_Create(&s);
        s.setOutput(OUTPUTTYPE_OFFLINE);
        s.setDSPBufferSize(256, 2);
        s.init(8, INIT_NORMAL, nullptr);
        return s;
    }();
    if (size < 6)
        return 0;
    static const int types[] = {0, 2, 13, 14, 20, 16, 10};
    static const unsigned modes[] = {0, MODE_CREATECOMPRESSEDSAMPLE, MODE_CREATESTREAM, MODE_OPENRAW};
    const unsigned mode = modes[data[0] % 4] | (data[0] & 0x10 ? MODE_LOOP_NORMAL : 0u) | (data[0] & 0x20 ? MODE_3D : 0u);
    CreateSoundExInfo info;
    info.suggestedSoundType = types[data[1] % 7];
    info.format = data[2] % 7;
    info.numChannels = data[3] % 10;
    info.defaultFrequency = int(uint32_t(data[4]) << 8 | data[5]) * 16 - 1024;
    info.length = unsigned(size - 6);
    // The kit's copy of the bytes must stay while a stream plays: the fuzzer's buffer does.
    const char* bytes = reinterpret_cast<const char*>(data + 6);
    Sound sound;
    if (system.createSound(bytes, mode | MODE_OPENMEMORY, &info, &sound) == RESULT_OK)
    {
        Channel channel;
        if (system.playSound(-1, sound, false, &channel) == RESULT_OK)
            channel.setFrequency(float(int(data[4]) - 100) * 900.0f);
        std::vector<float> out(512 * 2);
        system.renderOffline(out.data(), 512);
        sound.release();
    }
    system.update();
    return 0;
}
