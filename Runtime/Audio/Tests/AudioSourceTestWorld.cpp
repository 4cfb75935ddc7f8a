/*
 * Builds scenes for the audio tests: a guarded start-up runs first, then each maker produces a
 * component, resets it, attaches it to a new game object and finishes its load by hand. The makers
 * call the start-up themselves, so tests can use them in any order. Teardown goes through the game
 * object.
 */
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"

#include "Runtime/Audio/Tests/WavBytes.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace AudioSourceTesting
{
void EnsureWorld()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a nested call returns at once instead of starting over.
    done = true;
    AudioTesting::EnsureAudioClassesInitialized();
    GameObjectTesting::EnsureEngineInitialized();
    // The harness numbers the messages after the classes' start-up: the handlers again, numbered.
    AudioSource::InitializeClass();
    AudioListener::InitializeClass();
    GetMessageHandler()->Initialize();
}

// The caller owns the clip and releases it with AudioTesting::DestroyClip; Destroy takes
// components only.
AudioClip* ClipFromSamples(const std::vector<int16_t>& samples, int channels, int rate, bool threeD)
{
    EnsureWorld();
    return AudioTesting::ClipFromBytes(Pcm16WavBytes(samples, channels, rate), AudioKit::SOUND_TYPE_WAV,
                                       AudioClip::kDecompressOnLoad, threeD);
}

AudioSource& MakeSource(const char* name, const Vector3f& position, AudioClip* clip)
{
    EnsureWorld();
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
    GameObjectTesting::TransformOf(gameObject).SetPosition(position);
    auto* source = static_cast<AudioSource*>(Object::Produce(AudioSource::ClassID, 0, kMemAudio, kCreateAndRegister));
    source->ResetToDefaults();
    // Turned off before the clip, attachment and load, so none of those steps can find it on.
    source->SetPlayOnAwake(false);
    source->SetAudioClip(clip);
    gameObject.AddComponentInternal(*source);
    source->OnAfterLoad(0x1);
    return *source;
}

AudioListener& MakeListener(const Vector3f& position)
{
    EnsureWorld();
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("listener");
    GameObjectTesting::TransformOf(gameObject).SetPosition(position);
    auto* listener =
        static_cast<AudioListener*>(Object::Produce(AudioListener::ClassID, 0, kMemAudio, kCreateAndRegister));
    listener->ResetToDefaults();
    gameObject.AddComponentInternal(*listener);
    listener->OnAfterLoad(0x1);
    return *listener;
}

// Takes the whole game object, so list just one component per object: a listener added to a
// source's object goes with the source.
void Destroy(Corva::Component& component)
{
    GameObjectTesting::DestroyHierarchy(*component.GetGameObject());
}
} // namespace AudioSourceTesting
