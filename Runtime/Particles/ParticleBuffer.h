#pragma once
// All particles of one system as parallel arrays: particle i is element i of every array in use.
// The optional arrays (axis of rotation, angular velocity, the extra channels) hold elements only
// while their flag or count says they are in use.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/CollisionEventQueue.h"

struct ParticleBuffer
{
    static constexpr int kMaxExtraChannels = 4;

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> angularVelocity;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<UInt32> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> extraChannels[kMaxExtraChannels];
    CollisionEventQueue collisionEvents;
    bool usesAxisOfRotation = false;
    bool usesAngularVelocity = false;
    bool keepsCollisionEvents = false;
    int extraChannelCount = 0;

    ParticleBuffer();
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    int GetCount() const { return (int)position.size(); }
    // New elements are not initialised.
    void Resize(int count);
    void SwapParticles(int i, int j);
    void CopyParticle(int dst, int src);
    // Copies every particle of source to at.. of this buffer, which is already resized.
    void AppendFrom(const ParticleBuffer& source, int at, bool withAxis, bool withExtraChannels);
    void EnableAngularVelocity();
    // Existing particles get (0, 1, 0); the start module gives new ones (0, 0, 1).
    void EnableAxisOfRotation();
    // Never shrinks the arrays; a lower count only lowers the count.
    void SetExtraChannelCount(int count);
    void SetKeepsCollisionEvents(bool keep);
    // Points every array in use at consecutive slices of block, sized for count particles; the
    // caller keeps the block alive and frees it.
    void AdoptStorage(void* block, int count);
    // Bytes per particle AdoptStorage needs with the arrays now in use.
    int GetBytesPerParticle() const;
    // Calls visit(data) with the first element of every array in use (typed pointers), in one
    // order, so that a reordering can run over each array on its own.
    template <class Visit>
    void ForEachArray(Visit&& visit)
    {
        visit(position.data());
        visit(velocity.data());
        visit(animatedVelocity.data());
        visit(rotation.data());
        visit(size.data());
        visit(color.data());
        visit(randomSeed.data());
        visit(lifetime.data());
        visit(startLifetime.data());
        if (usesAxisOfRotation)
            visit(axisOfRotation.data());
        if (usesAngularVelocity)
            visit(angularVelocity.data());
        for (int k = 0; k < extraChannelCount; ++k)
            visit(extraChannels[k].data());
    }
};
