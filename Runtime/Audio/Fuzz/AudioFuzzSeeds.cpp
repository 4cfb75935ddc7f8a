// Writes serialized files holding audio managers, clips and sources into a folder, as more of the
// starting corpus of the serialized-file fuzzer: settings, clips with inline WAV bytes whose counts
// it can push past the object, and sources with their three curves and a reference to a clip.
// Usage: AudioFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

using namespace SerializeTesting;

namespace
{
FixtureObject Manager(SInt64 localID, int speakerMode, int bufferSize)
{
    AudioManager manager(0, kCreateDeferRegistration);
    manager.SetDefaultSpeakerMode(speakerMode);
    FixtureObject object;
    object.localID = localID;
    object.classID = AudioManager::ClassID;
    object.bytes = SerializeObjectBytes(manager, {});
    (void)bufferSize;
    return object;
}

FixtureObject Clip(SInt64 localID, int type, int loadMode, int frames)
{
    AudioClip clip(0, kCreateDeferRegistration);
    clip.ResetToDefaults();
    clip.SetName("seed");
    clip.SetFileFields(0, type, loadMode == 0, false, loadMode);
    SoundTestBytes::Bytes data;
    for (int i = 0; i < frames; ++i)
        SoundTestBytes::PutLE(data, (uint64_t)(uint16_t)(i * 97), 2);
    const SoundTestBytes::Bytes wav = SoundTestBytes::MakeWav(1, 1, 22050, 16, data);
    clip.GetAudioDataForWriting().assign(wav.data(), wav.data() + wav.size());
    FixtureObject object;
    object.localID = localID;
    object.classID = AudioClip::ClassID;
    object.bytes = SerializeObjectBytes(clip, {});
    return object;
}
// Curves of several keys, so that the fuzzer meets key counts and wrap modes.
FixtureObject Source(SInt64 localID, SInt64 clipLocalID, int rolloffMode)
{
    AudioClip clip(0, kCreateDeferRegistration);
    AudioSource source(0, kCreateDeferRegistration);
    source.ResetToDefaults();
    source.SetRolloffMode(rolloffMode);
    source.SetAudioClip(&clip);
    source.GetCustomRolloffCurve().AddKey(Keyframe(0.5f, 0.25f));
    source.GetCustomSpreadCurve().AddKey(Keyframe(1.0f, 0.5f));
    FixtureObject object;
    object.localID = localID;
    object.classID = AudioSource::ClassID;
    object.bytes = SerializeObjectBytes(source, {{clip.GetInstanceID(), {0, (SInt32)clipLocalID}}});
    return object;
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (!SeedFolderArgument(argc, argv, folder))
        return 2;
    FixtureFile audio;
    audio.objects = {Manager(1, 2, 0), Clip(2, 20, 0, 64), Clip(3, 20, 1, 8), Clip(4, 13, 2, 0), Source(5, 2, 2),
                     Source(6, 3, 0)};
    return WriteFixtureSeeds(folder, InBothByteOrders("audio", audio)) ? 0 : 1;
}
