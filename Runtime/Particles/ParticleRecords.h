#pragma once
// The settings and playback state of a particle system and the records its frame passes hand
// between the main thread and its job: sub-emitter events and snapshots, delayed emissions.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Particles/ParticleModules.h"

struct ParticleSystemSettings
{
    float duration = 5.0f;
    float startDelay = 0.0f;
    float simulationSpeed = 1.0f;
    bool looping = true;
    bool simulateInLocalSpace = false;
};

// The two floats of emission spread state, in this order everywhere they are copied.
struct EmissionState
{
    // Fraction of the step between two emitted particles: 1 / amount, 1 below an amount of 1e-4.
    float spreadInterval = 0.0f;
    // Fraction of a particle carried to the next emission, 0 <= offset < 1.
    float spreadOffset = 0.0f;
};

struct SubEmitterEvent
{
    EmissionState state;
    Vector3f position;
    Vector3f velocity;
    int kind;
    int subEmitterIndex;
    int count;
    int spreadCount;
    float step;
    float time;
    float age;
};

// What a parent's job needs of one sub-emitter system in a frame.
struct SubEmitterSnapshot
{
    EmissionModule emission;
    float startLifetime;
    float startDelay;
    // FLT_MAX for a looping sub-system, else its duration.
    float emitDuration;
    ParticleSystem* system;
};

struct DelayedEmission
{
    float time;
    float age;
    float spreadOffset;
    float spreadInterval;
    int count;
    int spreadCount;
    UInt32 reserved;
};

// Bounds of the particles in simulation space.
struct ParticleBounds
{
    Vector3f min;
    Vector3f max;
};

// The per-frame wind and plane snapshots; filled by the wind and collision steps.
struct WindZoneSnapshot;
struct CollisionPlane;

struct ParticleRuntimeState
{
    float accumulatedTime = 0.0f;
    float startDelayLeft = 0.0f;
    bool playing = false;
    bool emissionStopped = false;
    int frameRaycastBudget = 0;
    int raycastCursor = 0;
    bool updateQueued = false;
    bool boundsFromCurves = false;
    bool isSubEmitter = false;
    int loopCount = 0;
    Matrix4x4f emitterLocalToWorld;
    Matrix4x4f emitterWorldToLocal;
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    ParticleBounds bounds = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    float boundsMargin = 0.0f;
    float time = 0.0f;
    WindZoneSnapshot* windZones = nullptr;
    int windZoneCount = 0;
    CollisionPlane* collisionPlanes = nullptr;
    int collisionPlaneCount = 0;
    SubEmitterSnapshot* subEmitters[kSubEmitterKindCount] = {nullptr, nullptr, nullptr};
    int subEmitterCounts[kSubEmitterKindCount] = {0, 0, 0};
    SubEmitterEvent* events = nullptr;
    int eventCount = 0;
    int eventCapacity = 0;
    dynamic_array<DelayedEmission> delayedEmissions{kMemDynamicArray};
    EmissionState emissionState;

    ParticleRuntimeState();
    ~ParticleRuntimeState();
    ParticleRuntimeState(const ParticleRuntimeState&) = delete;
    ParticleRuntimeState& operator=(const ParticleRuntimeState&) = delete;

    // Destroys the frame's sub-emitter snapshots and frees them and the event array.
    void ReleaseSubEmitters();
};

// The label of the arrays that live for one frame.
constexpr MemoryLabel kParticleFrameLabel = kMemTempAlloc;
