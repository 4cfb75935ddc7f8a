/*
 * Registers the audio classes, puts an audio manager in its slot, makes clips and renders the
 * offline mix for the audio tests. Creating a manager or a clip runs the one-time registration
 * first, so a test need not call it. The system factory is chosen before the manager loads, and
 * the scope's end resets both slot and factory. Clips belong to the caller, who ends them with
 * DestroyClip.
 */
#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace AudioTesting
{
void EnsureAudioClassesInitialized()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a nested call would return at once.
    done = true;
    RegisterAudioModule();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    BuildGlobalManagerClassIDs();
}

int OfflineSystemFactory(AudioKit::System* system)
{
    const int result = AudioKit::System_Create(system);
    return result != AudioKit::RESULT_OK ? result : system->setOutput(AudioKit::OUTPUTTYPE_OFFLINE);
}

ScopedAudioManager::ScopedAudioManager(bool offline)
{
    EnsureAudioClassesInitialized();
    SetAudioSystemFactory(offline ? &OfflineSystemFactory : nullptr);
    m_Manager = static_cast<AudioManager*>(Object::Produce(AudioManager::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kAudioManagerSlot, m_Manager);
    if (offline)
        m_Manager->OnAfterLoad(0);
}

ScopedAudioManager::~ScopedAudioManager()
{
    DestroySingleObject(m_Manager);
    SetGlobalManager(kAudioManagerSlot, nullptr);
    SetAudioSystemFactory(nullptr);
}

AudioClip* NewClip()
{
    EnsureAudioClassesInitialized();
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::ClassID, 0, kMemAudio, kCreateAndRegister));
    clip->ResetToDefaults();
    return clip;
}

void DestroyClip(AudioClip* clip)
{
    DestroySingleObject(clip);
}

AudioClip* ClipFromBytes(const std::vector<uint8_t>& bytes, int type, int loadMode, bool threeD)
{
    AudioClip* clip = NewClip();
    clip->SetName("clip");
    clip->SetFileFields(0, type, threeD, false, loadMode);
    // The bytes must be in place before OnAfterLoad.
    clip->GetAudioDataForWriting().assign(bytes.data(), bytes.data() + bytes.size());
    clip->OnAfterLoad(0);
    return clip;
}

std::vector<float> Render(AudioManager& manager, unsigned frames)
{
    // Two floats a frame: frame i has its left sample at 2i and its right at 2i + 1.
    std::vector<float> out(frames * 2u);
    manager.GetFMODSystem().renderOffline(out.data(), frames);
    return out;
}
} // namespace AudioTesting
