#pragma once
// The world of the source and listener tests: the audio classes with game objects and their
// message handlers, an offline manager, and sources, listeners and clips made from code.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace AudioSourceTesting
{
// Once per process; then every audio class and its message handlers are in place.
void EnsureWorld();

// A mono or stereo 16-bit clip read from WAV bytes as a file gives it.
AudioClip* ClipFromSamples(const std::vector<int16_t>& samples, int channels, int rate, bool threeD);

// A source on an active game object of its own at the position, enabled and after its load,
// playing nothing (play on awake off).
AudioSource& MakeSource(const char* name, const Vector3f& position, AudioClip* clip);
// A listener on an active game object at the position (facing +z, up +y), in the manager's list.
AudioListener& MakeListener(const Vector3f& position);
void Destroy(Corva::Component& component);

// An audio object on no game object, after its reset, in `owned` for the caller to destroy.
template <class T>
T& MakeLoose(std::vector<Object*>& owned)
{
    T* object = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemAudio, kCreateAndRegister));
    object->ResetToDefaults();
    owned.push_back(object);
    return *object;
}

// The fixture of the offline source tests: the world, an offline manager for each test, and what the
// test makes, destroyed after it: its components, then its loose objects, then its clips.
class OfflineAudioTest : public ::testing::Test
{
protected:
    // The classes' start-up hands the manager its rolloff callback: the world comes first.
    void SetUp() override
    {
        EnsureWorld();
        scope = std::make_unique<AudioTesting::ScopedAudioManager>(true);
        manager = &**scope;
    }
    void TearDown() override
    {
        for (Corva::Component* component : components)
            Destroy(*component);
        for (Object* object : loose)
            DestroySingleObject(object);
        for (AudioClip* clip : clips)
            AudioTesting::DestroyClip(clip);
        scope.reset();
    }
    template <class T>
    T& Loose()
    {
        return MakeLoose<T>(loose);
    }
    // A source or listener owned by the test, destroyed with its components.
    AudioSource& Source(AudioClip* clip, const Vector3f& position = Vector3f::zero)
    {
        AudioSource& source = MakeSource("source", position, clip);
        components.push_back(&source);
        return source;
    }
    AudioListener& Listener(const Vector3f& position = Vector3f::zero)
    {
        AudioListener& listener = MakeListener(position);
        components.push_back(&listener);
        return listener;
    }

    std::unique_ptr<AudioTesting::ScopedAudioManager> scope;
    AudioManager* manager = nullptr;
    std::vector<Corva::Component*> components;
    std::vector<Object*> loose;
    std::vector<AudioClip*> clips;
};

// cos(pi/4): what the pan law leaves of a centred mono frame on each side.
constexpr double kCentre = 0.70710678118654752440;
} // namespace AudioSourceTesting
