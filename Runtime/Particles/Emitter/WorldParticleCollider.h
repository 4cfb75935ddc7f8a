#pragma once
// The world collider of the component-based particle line: once per frame, after the animator, one
// ray per moving particle along the path it has just travelled; a particle that hit something is
// bounced and damped, placed just off the surface, loses energy, may die, and both game objects
// can be told with "OnParticleCollision".

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Particles/Emitter/EmitterParticle.h"

class WorldParticleCollider : public Corva::Component
{
    CORVA_OBJECT_CLASS(WorldParticleCollider, Corva::Component, 76)

public:
    WorldParticleCollider(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

    float minKillVelocity = 0.0f;
    float bounceFactor = 0.5f;
    // Seconds of energy taken at each bounce.
    float collisionEnergyLoss = 0.0f;
    UInt32 collidesWith = 0xFFFFFFFFu;
    UInt8 sendCollisionMessage = 0;

    static void UpdateCollisions(WorldParticleCollider& collider, EmitterParticleArray& particles,
                                 ParticleEmitterInfo& info, float deltaTime);
};
