#pragma once
// The animator of the component-based particle line: every frame it ages the emitter's particles
// and removes the dead ones, damps and pushes them, turns their velocity about an axis, moves and
// grows them, animates their colour through five colours and rebuilds the emitter's bounds. It
// can destroy its game object once the emitter is finished.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Particles/Emitter/EmitterParticle.h"
#include "Runtime/Particles/ParticleRandom.h"

class ParticleAnimator : public Corva::Component
{
    CORVA_OBJECT_CLASS(ParticleAnimator, Corva::Component, 12)

public:
    ParticleAnimator(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

    enum AutoDestruct
    {
        kAutoDestructOff = 0,
        kAutoDestructArmed = 1,
        // The emitter has had particles: destroy as soon as none are left.
        kAutoDestructDue = 2,
    };

    // Its length is the angular speed in radians per second.
    Vector3f worldRotationAxis = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f localRotationAxis = Vector3f(0.0f, 0.0f, 0.0f);
    // Per axis the largest random acceleration, drawn between -randomForce and +randomForce.
    Vector3f randomForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f force = Vector3f(0.0f, 0.0f, 0.0f);
    // Share of the velocity kept after one second.
    float damping = 1.0f;
    // Size is multiplied by (1 + sizeGrow) per second.
    float sizeGrow = 0.0f;
    // From birth (first) to death (last).
    ColorRGBA32 colorAnimation[5] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                     ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                     ColorRGBA32(255, 255, 255, 255)};
    int autodestruct = kAutoDestructOff;
    UInt8 doesAnimateColor = 0;
    UInt8 stopSimulation = 0;

    static void Update(ParticleAnimator& animator, EmitterParticleArray& particles, ParticleEmitterInfo& info,
                       float deltaTime);
    static bool ShouldAutoDestruct(const ParticleAnimator& animator, const ParticleEmitterInfo& info);
    static void UpdateParticles(ParticleAnimator& animator, EmitterParticleArray& particles, ParticleEmitterInfo& info,
                                float deltaTime);
    // The animators' own generator (seeded 2), shared by every animator.
    static ParticleRandom& GetRandom();
};
