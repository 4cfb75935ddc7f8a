#pragma once
// The emitter of the component-based particle line: it owns the particles, creates new ones each
// frame at its rate (or in single shots) and drives the animator, the world collider and the
// renderer on its game object. Every emitter in the emitter list is updated once per frame from
// the player loop; nothing in the application adds one to it (the class is not registered).
//
// The frame of one emitter: refresh the info -> emit -> animator (age, move) -> world collider ->
// the renderer into the renderer list.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Particles/Emitter/EmitterParticle.h"
#include "Runtime/Particles/ParticleRandom.h"

class ParticleEmitter : public Corva::Component
{
    CORVA_OBJECT_CLASS(ParticleEmitter, Corva::Component, 88)

public:
    ParticleEmitter(int memoryLabel, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    // World position at the last emission ((0, 0, 0) in local space) and the one before it.
    Vector3f emitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f previousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    EmitterParticleArray particles;
    ParticleEmitterInfo info;
    float emissionAccumulator = 0.0f;
    float maxSize = 1.0f;
    float maxEnergy = 1.0f;
    float minEmission = 10.0f;
    float maxEmission = 10.0f;
    float emitterVelocityScale = 0.0f;
    Vector3f worldVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f localVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    UInt8 useWorldSpace = 1;
    UInt8 enabled = 1;
    UInt8 emit = 1;
    UInt8 oneShot = 0;
    UInt8 firstFrame = 1;

    // Gives every particle from firstIndex to the end its start values; velocity is the base
    // velocity of new particles, rotation the emitter's orientation (identity in local space).
    virtual void SetupParticles(EmitterParticleArray& particles, const Vector3f& velocity,
                                const Matrix3x3f& rotation, int firstIndex) = 0;

    // The frame entry of the player loop.
    static void UpdateAll();
    static void UpdateEmitter(ParticleEmitter& emitter, float deltaTime);
    static void EmitForFrame(ParticleEmitter& emitter, float deltaTime);
    static void EmitParticles(ParticleEmitter& emitter, int count, float inverseDeltaTime);
    static void ComputeEmissionFrame(ParticleEmitter& emitter, Vector3f& velocity, Matrix3x3f& rotation,
                                     float inverseDeltaTime);
    static void ResetEmitterPositions(ParticleEmitter& emitter);
    // The particles one frame may reserve: one shot, or rate times lifetime; 0 for a negative or
    // non-numeric maxEmission or maxEnergy.
    static int ComputeCapacity(const ParticleEmitter& emitter);

    // The emitter list. An emitter may leave it during its own update; a destroyed emitter leaves
    // it by itself.
    static void AddToEmitterList(ParticleEmitter& emitter);
    static void RemoveFromEmitterList(ParticleEmitter& emitter);
    static bool IsInEmitterList(const ParticleEmitter& emitter);
    // The line's own generator (seeded 5), shared by every emitter.
    static ParticleRandom& GetRandom();

private:
    struct ListNode
    {
        ListNode* previous = nullptr;
        ListNode* next = nullptr;
        ParticleEmitter* emitter = nullptr;
    };
    static ListNode& Sentinel();
    ListNode m_ListNode;
};
