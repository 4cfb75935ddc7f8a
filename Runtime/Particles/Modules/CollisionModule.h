#pragma once
// The collision module: particles bounce off up to six planes (plane mode) or off the physics
// world (world mode, batched raycasts with a per-frame budget and a cache of planes found before).
// Each step finds at most one plane per particle, then bounces, damps, ages and kills, triggers
// the collision sub-emitters and records collision events for the script messages.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/CollisionPlaneCache.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Particles/ParticleModules.h"

class IRaycast;
class ParticleSystem;
class Transform;
struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;

// A plane of the frame in simulation space: the points x with dot(normal, x) + distance = 0.
struct CollisionPlane
{
    Vector3f normal;
    float distance;
};
static_assert(sizeof(CollisionPlane) == 16, "the frame's plane array is packed 16-byte records");

// The one plane particle i may be hitting; distance kNoCollisionPlane means none.
struct CollisionHit
{
    Vector3f normal;
    float distance;
    // Found by this step's raycast of a module without a cache: it always bounces.
    UInt8 fresh;
    int colliderInstanceID;
    int rigidbodyInstanceID;
};

constexpr float kNoCollisionPlane = 3.40282347e+38f;

struct CollisionHitList
{
    UInt32 castCount = 0;
    UInt32 cachedCount = 0;
    UInt32 planeHitCount = 0;
    dynamic_array<CollisionHit> hits;

    CollisionHitList();
};

struct CollisionParameters
{
    float oneMinusBounce;
    float lifetimeLoss;
    float minKillSpeedSquared;
    float radius;
    float oneMinusDampen;
    // The module's cache when quality is above 0, else none.
    CollisionPlaneCache* planeCache;
    IRaycast* raycaster;
    int raycastBudget;
    UInt32 firstCastIndex;
    float cacheCellSize;
};

struct CollisionModule : ParticleModule
{
    static constexpr int kMaxPlanes = 6;

    CollisionPlaneCache planeCache;
    // 0 planes; any other value world collisions by raycasts.
    int type = 0;
    float dampen = 0.0f;
    float bounce = 1.0f;
    float lifetimeLoss = 0.0f;
    float minKillSpeed = 0.0f;
    float radius = 0.01f;
    UInt32 collidesWith = 0xFFFFFFFFu;
    // Raycasts are budgeted above 0 (the cache serves the rest); quality 2 casts one frame in five.
    int quality = 0;
    float cacheCellSize = 0.25f;
    UInt8 sendCollisionMessages = 0;
    PPtr<Transform> planes[kMaxPlanes];

    // The step entry, in the system's job after integration.
    static void Update(ParticleSystem& system, ParticleBuffer& particles, int first, float deltaTime);
    static void FindHits(CollisionHitList& list, bool isWorld, UInt32 collidesWith,
                         const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                         const CollisionParameters& parameters, const ParticleBuffer& particles, int first,
                         float deltaTime);
    static void FindPlaneHits(CollisionHitList& list, const ParticleRuntimeState& runtime,
                              const ParticleBuffer& particles, const CollisionParameters& parameters, int first);
    static void ApplyHits(bool isWorld, ParticleSystem& system, ParticleBuffer& particles,
                          const CollisionParameters& parameters, CollisionHitList& list, int first, float deltaTime);
    static void BounceParticle(ParticleSystem& system, ParticleBuffer& particles, int index,
                               const CollisionParameters& parameters, const Vector3f& position,
                               const Vector3f& velocity, const Vector3f& contact, const CollisionHit& hit);

    // The frame's planes from the plane transforms (main thread, before the job); freed after.
    static void PreparePlanes(const CollisionModule& module, const ParticleSystemSettings& settings,
                              ParticleRuntimeState& runtime);
    static void FinishPlanes(ParticleRuntimeState& runtime);
    // World mode: the batch raycast of the step's cast range, the cache for the rest.
    static void QueryWorld(CollisionHitList& list, const ParticleSystemSettings& settings,
                           const ParticleRuntimeState& runtime, const ParticleBuffer& particles,
                           const CollisionParameters& parameters, int first, UInt32 layerMask, float deltaTime);
    // Answers how many particles of from..to-1 found a cached plane.
    static int QueryCache(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                          const ParticleBuffer& particles, const CollisionParameters& parameters,
                          CollisionHitList& list, int from, int to, float deltaTime);
};
