#pragma once
// Shared set-up of the audio tests: the audio module's classes registered once, an audio manager
// in its slot on the recording fake or on the kit's offline output, and clips made from bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/RecordingAudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"

namespace AudioTesting
{
// RegisterAudioModule, the engine's class table, the derived-class matrix and the slot classes, once.
void EnsureAudioClassesInitialized();

// The offline output: the test renders the mix itself.
int OfflineSystemFactory(AudioKit::System* system);

// A manager in slot 3, destroyed (with its kit state) when the scope ends. The offline one is
// initialised through AwakeFromLoad; the recording one is left to the test.
class ScopedAudioManager
{
public:
    explicit ScopedAudioManager(bool offline);
    ~ScopedAudioManager();
    ScopedAudioManager(const ScopedAudioManager&) = delete;
    ScopedAudioManager& operator=(const ScopedAudioManager&) = delete;
    AudioManager& operator*() { return *m_Manager; }
    AudioManager* operator->() { return m_Manager; }

private:
    AudioManager* m_Manager;
};

AudioClip* NewClip();
void DestroyClip(AudioClip* clip);
// A clip of inline bytes as a file would give it, after its load.
AudioClip* ClipFromBytes(const std::vector<uint8_t>& bytes, int type, int loadMode, bool threeD);

// Interleaved float stereo frames mixed by the offline output.
std::vector<float> Render(AudioManager& manager, unsigned frames);
} // namespace AudioTesting
