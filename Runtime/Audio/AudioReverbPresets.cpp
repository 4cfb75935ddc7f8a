#include "Runtime/Audio/AudioReverbPresets.h"

namespace
{
// room, room HF, room LF (mB), decay time (s), decay HF ratio, reflections (mB), reflections
// delay (s), reverb (mB), reverb delay (s), HF and LF reference (Hz), diffusion (%); density is
// 100 throughout. Levels are 2000·log10 of the published environments' gains, rounded.
struct PresetRow
{
    int room, roomHF, roomLF;
    float decayTime, decayHFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay, hfReference, lfReference, diffusion;
};

const PresetRow kPresets[kReverbPresetCount] = {
    {-10000, -10000, -10000, 1.49f, 0.83f, -10000, 0.007f, -10000, 0.011f, 5000, 250, 100}, // off
    {-1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 5000, 250, 100},            // generic
    {-1000, -6000, 0, 0.17f, 0.10f, -1204, 0.001f, 207, 0.002f, 5000, 250, 100},           // padded cell
    {-1000, -454, 0, 0.40f, 0.83f, -1646, 0.002f, 53, 0.003f, 5000, 250, 100},             // room
    {-1000, -1200, 0, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 5000, 250, 100},           // bathroom
    {-1000, -6000, 0, 0.50f, 0.10f, -1376, 0.003f, -1104, 0.004f, 5000, 250, 100},         // living room
    {-1000, -300, 0, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 5000, 250, 100},              // stone room
    {-1000, -476, 0, 4.32f, 0.59f, -789, 0.020f, -289, 0.030f, 5000, 250, 100},            // auditorium
    {-1000, -500, 0, 3.92f, 0.70f, -1230, 0.020f, -2, 0.029f, 5000, 250, 100},             // concert hall
    {-1000, 0, 0, 2.91f, 1.30f, -602, 0.015f, -302, 0.022f, 5000, 250, 100},               // cave
    {-1000, -698, 0, 7.24f, 0.33f, -1166, 0.020f, 16, 0.030f, 5000, 250, 100},             // arena
    {-1000, -1000, 0, 10.05f, 0.23f, -602, 0.020f, 198, 0.030f, 5000, 250, 100},           // hangar
    {-1000, -4000, 0, 0.30f, 0.10f, -1831, 0.002f, -1630, 0.030f, 5000, 250, 100},         // carpetted hallway
    {-1000, -300, 0, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 5000, 250, 100},            // hallway
    {-1000, -237, 0, 2.70f, 0.79f, -1214, 0.013f, 395, 0.020f, 5000, 250, 100},            // stone corridor
    {-1000, -270, 0, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 5000, 250, 30},              // alley
    {-1000, -3300, 0, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 5000, 250, 30},           // forest
    {-1000, -800, 0, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 5000, 250, 50},           // city
    {-1000, -2501, 0, 1.49f, 0.21f, -2781, 0.300f, -1434, 0.100f, 5000, 250, 27},          // mountains
    {-1000, -1000, 0, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 5000, 250, 100},          // quarry
    {-1000, -2000, 0, 1.49f, 0.50f, -2466, 0.179f, -1926, 0.100f, 5000, 250, 21},          // plain
    {-1000, 0, 0, 1.65f, 1.50f, -1363, 0.008f, -1153, 0.012f, 5000, 250, 100},             // parking lot
    {-1000, -1000, 0, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 5000, 250, 80},             // sewer pipe
    {-1000, -4000, 0, 1.49f, 0.10f, -449, 0.007f, 1700, 0.011f, 5000, 250, 100},           // underwater
    {-1000, 0, 0, 8.39f, 1.39f, -115, 0.002f, 985, 0.030f, 5000, 250, 50},                 // drugged
    {-1000, -400, 0, 17.23f, 0.56f, -1713, 0.020f, -613, 0.030f, 5000, 250, 60},           // dizzy
    {-1000, -151, 0, 7.56f, 0.91f, -626, 0.020f, 774, 0.030f, 5000, 250, 50},              // psychotic
};
} // namespace

AudioKit::ReverbProperties GetReverbPreset(int preset)
{
    const PresetRow& row = kPresets[IsReverbPreset(preset) ? preset : 1];
    AudioKit::ReverbProperties p;
    p.instance = 0;
    p.environment = preset;
    p.envDiffusion = 1.0f;
    p.room = row.room;
    p.roomHF = row.roomHF;
    p.roomLF = row.roomLF;
    p.decayTime = row.decayTime;
    p.decayHFRatio = row.decayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = row.reflections;
    p.reflectionsDelay = row.reflectionsDelay;
    p.reverb = row.reverb;
    p.reverbDelay = row.reverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = row.hfReference;
    p.lfReference = row.lfReference;
    p.diffusion = row.diffusion;
    p.density = 100.0f;
    p.flags = 0x33F;
    return p;
}
