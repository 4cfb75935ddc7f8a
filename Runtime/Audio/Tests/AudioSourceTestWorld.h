#pragma once
// The world of the source and listener tests: the audio classes with game objects and their
// message handlers, an offline manager, and sources, listeners and clips made from code.

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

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

// cos(pi/4): what the pan law leaves of a centred mono frame on each side.
constexpr double kCentre = 0.70710678118654752440;
} // namespace AudioSourceTesting
