/*
 * Runs collisions in two passes over the particles from first on: a search writes at most one
 * plane per particle into a list indexed like the particles, then a second pass bounces them and
 * removes those that die. Planes come from transforms, set up by PreparePlanes before Update and
 * released by FinishPlanes, or from world raycasts. With a plane cache, a budgeted slice of
 * particles casts rays and fills the cache while the rest look planes up in it, and a cursor in
 * the runtime state moves the slice along between updates. Hit planes are in simulation space,
 * while rays and cache lookups use world space.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"

#include <cmath>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/SubEmitter.h"

namespace
{
constexpr float kWorldContactOffset = 1e-5f;

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Marks the slot as no hit through the distance alone; the normal stays unset and must not be read
// until a plane is stored. A fresh value of 0 makes ApplyHits check that the particle really
// crossed the plane in this step.
void ResetHit(CollisionHit& hit, UInt8 fresh)
{
    hit.distance = kNoCollisionPlane;
    hit.fresh = fresh;
    hit.colliderInstanceID = -1;
    hit.rigidbodyInstanceID = -1;
}

// The normal part of x times -(1 - dampen) * bounce, the tangential part times (1 - dampen).
Vector3f BounceVector(const Vector3f& x, const Vector3f& m, const CollisionParameters& parameters)
{
    // Needs a unit normal. With x = (3, -4, 0), m = (0, 1, 0), dampen 0.2 and bounce 0.5,
    // reflected is (3, 4, 0), damped is (2.4, 3.2, 0) and the result is (2.4, 1.6, 0).
    const Vector3f reflected = x - m * (2.0f * Dot(x, m));
    const Vector3f damped = reflected * parameters.oneMinusDampen;
    return damped - m * (parameters.oneMinusBounce * Dot(m, damped));
}
} // namespace

CollisionHitList::CollisionHitList() : hits(kParticleFrameLabel) {}

void CollisionModule::Update(ParticleSystem& system, ParticleBuffer& particles, int first, float deltaTime)
{
    const CollisionModule& module = system.collision;
    ParticleRuntimeState& runtime = system.runtime;
    const int n = particles.GetCount();
    if (n == first)
        return;
    // Must be set before ApplyHits, because BounceParticle reads the flag to decide whether to
    // record an event.
    particles.SetKeepsCollisionEvents(module.sendCollisionMessages != 0);
    CollisionParameters parameters;
    parameters.oneMinusBounce = 1.0f - module.bounce;
    parameters.lifetimeLoss = module.lifetimeLoss;
    parameters.minKillSpeedSquared = module.minKillSpeed * module.minKillSpeed;
    parameters.radius = module.radius;
    parameters.oneMinusDampen = 1.0f - module.dampen;
    // A null cache makes QueryWorld cast for all particles from first on, whatever the budget.
    parameters.planeCache = module.quality > 0 ? &system.collision.planeCache : nullptr;
    parameters.raycaster = GetIRaycast();
    parameters.raycastBudget = runtime.frameRaycastBudget;
    const UInt32 cursor = (UInt32)runtime.raycastCursor;
    // Keeps the start within first to n - 1. With first 10 and n 100, a cursor of 40 stays 40,
    // while 5 and 120 both become 10; a negative cursor turns into a huge unsigned value and
    // restarts at first as well.
    parameters.firstCastIndex = cursor < (UInt32)n ? (cursor > (UInt32)first ? cursor : (UInt32)first) : (UInt32)first;
    parameters.cacheCellSize = module.cacheCellSize;

    CollisionHitList list;
    const bool isWorld = module.type != 0;
    FindHits(list, isWorld, module.collidesWith, system.settings, runtime, parameters, particles, first, deltaTime);
    // The cursor moves by the budget whatever was cast, so the slice walks over all particles.
    runtime.raycastCursor = (int)((UInt32)parameters.raycastBudget + parameters.firstCastIndex);
    const UInt32 budget = (UInt32)runtime.frameRaycastBudget;
    // Clamped because casts without a cache can exceed the budget, and the unsigned difference
    // would wrap: budget 20 and 50 casts leave 0.
    runtime.frameRaycastBudget = budget > list.castCount ? (int)(budget - list.castCount) : 0;
    // World collision without a raycaster leaves the hit list unsized, so ApplyHits must not index
    // it.
    if (list.castCount + list.cachedCount + list.planeHitCount != 0)
    {
        ApplyHits(isWorld, system, particles, parameters, list, first, deltaTime);
        if (particles.keepsCollisionEvents)
            particles.collisionEvents.Sort();
    }
}

void CollisionModule::FindHits(CollisionHitList& list, bool isWorld, UInt32 collidesWith,
                               const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                               const CollisionParameters& parameters, const ParticleBuffer& particles, int first,
                               float deltaTime)
{
    if (!isWorld)
        FindPlaneHits(list, runtime, particles, parameters, first);
    else if (parameters.raycaster)
        QueryWorld(list, settings, runtime, particles, parameters, first, collidesWith, deltaTime);
}

void CollisionModule::FindPlaneHits(CollisionHitList& list, const ParticleRuntimeState& runtime,
                                    const ParticleBuffer& particles, const CollisionParameters& parameters, int first)
{
    const int n = particles.GetCount();
    // Slots below first stay uninitialised; the loop gives the others a distance, which is all
    // ApplyHits reads of a miss.
    list.hits.resize_uninitialized((size_t)n);
    const CollisionPlane* planes = runtime.collisionPlanes;
    for (int i = first; i < n; ++i)
    {
        CollisionHit& hit = list.hits[(size_t)i];
        hit.distance = kNoCollisionPlane;
        const Vector3f& p = particles.position[(size_t)i];
        for (int k = 0; k < runtime.collisionPlaneCount; ++k)
        {
            // The first plane within radius wins, not the nearest, so the order of the planes
            // matters. The distance is signed: with radius 0.5 a particle 0.3 in front counts, and
            // so does one 2 behind.
            if (Dot(p, planes[k].normal) + planes[k].distance <= parameters.radius)
            {
                hit.normal = planes[k].normal;
                hit.distance = planes[k].distance;
                hit.fresh = 0;
                // An ID of 0 marks a plane hit, for which BounceParticle records no event.
                hit.colliderInstanceID = 0;
                hit.rigidbodyInstanceID = 0;
                ++list.planeHitCount;
                break;
            }
        }
    }
}

void CollisionModule::ApplyHits(bool isWorld, ParticleSystem& system, ParticleBuffer& particles,
                                const CollisionParameters& parameters, CollisionHitList& list, int first,
                                float deltaTime)
{
    const float offset = isWorld ? kWorldContactOffset : parameters.radius;
    int n = particles.GetCount();
    for (int i = first; i < n;)
    {
        CollisionHit& hit = list.hits[(size_t)i];
        // An exact comparison works here because the marker was assigned, not computed.
        if (hit.distance == kNoCollisionPlane)
        {
            ++i;
            continue;
        }
        // Both velocities count, as in the search passes, so the previous position worked out
        // below matches the start of the ray or cache lookup.
        const Vector3f v = particles.velocity[(size_t)i] + particles.animatedVelocity[(size_t)i];
        const Vector3f p = particles.position[(size_t)i];
        const Vector3f m = hit.normal;
        const float D = hit.distance;
        Vector3f contact;
        if (isWorld)
        {
            const Vector3f motion = v * deltaTime;
            const float s = Dot(m, motion);
            // A cached plane is ignored when the particle moves along it or away from it. This
            // also keeps s = 0 out of the division for cached planes.
            if (!hit.fresh && s >= 0.0f)
            {
                ++i;
                continue;
            }
            const Vector3f prev = p - motion;
            // The fraction of the step at which the path meets the plane. For the plane y = 0, a
            // start at y = 1 and a motion of -4 in y, s is -4 and t is 0.25.
            const float t = -(Dot(m, prev) + D) / s;
            // A cached plane counts only when the particle crossed it during this step.
            if (!hit.fresh && (t < 0.0f || t > 1.0f))
            {
                ++i;
                continue;
            }
            contact = prev + motion * t + m * offset;
        }
        else
        {
            const float d = Dot(m, p) + D;
            const float s = Dot(m, v);
            // A particle moving parallel to the plane never reaches the radius distance, and s = 0
            // would divide by zero below.
            if (d > parameters.radius || s == 0.0f)
            {
                ++i;
                continue;
            }
            // On the particle's line at exactly radius from the plane, forwards or backwards in time.
            contact = p + v * ((parameters.radius - d) / s);
        }
        BounceParticle(system, particles, i, parameters, p, v, contact, hit);
        // The kill test uses the total velocity after the bounce, animated part included. A
        // lifetime of exactly 0 survives it.
        const Vector3f after = particles.velocity[(size_t)i] + particles.animatedVelocity[(size_t)i];
        if (particles.lifetime[(size_t)i] < 0.0f || SqrMagnitude(after) < parameters.minKillSpeedSquared)
        {
            // The last particle's hit has to move along with it, or the particle moved into slot i
            // would be handled with the dead one's plane.
            list.hits[(size_t)i] = list.hits[(size_t)(n - 1)];
            ParticleSystem::KillParticle(system, particles, i, n);  // the moved-in particle is handled at i
        }
        else
            ++i;
    }
    // Until here n alone has tracked the kills; this brings the buffer's count into line.
    particles.Resize(n);
}

void CollisionModule::BounceParticle(ParticleSystem& system, ParticleBuffer& particles, int i,
                                     const CollisionParameters& parameters, const Vector3f& position,
                                     const Vector3f& velocity, const Vector3f& contact, const CollisionHit& hit)
{
    const size_t k = (size_t)i;
    const Vector3f m = hit.normal;
    ParticleRuntimeState& runtime = system.runtime;
    // The way travelled past the contact is bounced like the velocity: with bounce 1, dampen 0 and
    // the contact at y = 0, a particle at y = -0.3 ends at y = 0.3.
    particles.position[k] = contact + BounceVector(position - contact, m, parameters);
    // The animated part is taken off because it is added again wherever the total is needed, so
    // the total becomes exactly the bounced velocity.
    particles.velocity[k] = BounceVector(velocity, m, parameters) - particles.animatedVelocity[k];
    const SubEmitterSnapshot* collisions = runtime.subEmitters[kSubEmitterCollision];
    for (int s = 0; s < runtime.subEmitterCounts[kSubEmitterCollision]; ++s)
    {
        // A new emission state for each trigger, so nothing carries over from one bounce or
        // sub-emitter to the next. The particle already has its new position and velocity here,
        // but not yet its lifetime loss.
        EmissionState fresh;
        SubEmitter::Trigger(fresh, collisions[s], system.settings, runtime, particles, kSubEmitterCollision, s, i,
                            0.0f, 0.0001f, 1.0f);
    }
    // The loss is a share of the starting lifetime, not of what remains: 0.25 of a 4 second life
    // takes 1 second at each bounce.
    particles.lifetime[k] -= parameters.lifetimeLoss * particles.startLifetime[k];
    if (!particles.keepsCollisionEvents || hit.colliderInstanceID == 0)
        return;
    ParticleCollisionEvent event(contact, m, velocity, hit.colliderInstanceID, hit.rigidbodyInstanceID);
    // Events are reported in world space, with the velocity from before the bounce. The point
    // needs the translation; the normal and velocity must not get it.
    if (system.settings.simulateInLocalSpace)
    {
        const Matrix4x4f& toWorld = runtime.emitterLocalToWorld;
        event.point = toWorld.MultiplyPoint3(contact);
        event.normal = toWorld.MultiplyVector3(m);
        event.velocity = toWorld.MultiplyVector3(velocity);
    }
    particles.collisionEvents.Add(event);
}

void CollisionModule::PreparePlanes(const CollisionModule& module, const ParticleSystemSettings& settings,
                                    ParticleRuntimeState& runtime)
{
    // Releases the planes of an earlier call, so preparing twice does not leak, and leaves no
    // planes set if the method returns early below.
    FinishPlanes(runtime);
    Transform* transforms[kMaxPlanes];
    int count = 0;
    // Slots that do not resolve are skipped and the rest packed in order, which keeps the
    // precedence that FindPlaneHits gives to earlier planes.
    for (int k = 0; k < kMaxPlanes; ++k)
        if (Transform* transform = module.planes[k].Resolve())
            transforms[count++] = transform;
    if (count == 0)
        return;
    // The runtime state takes ownership below, and FinishPlanes frees the array with the same
    // label.
    auto* planes = static_cast<CollisionPlane*>(MallocWithLabel((size_t)count * sizeof(CollisionPlane), 16,
                                                                kParticleFrameLabel, 0, __FILE__, __LINE__));
    Matrix4x4f m;
    if (settings.simulateInLocalSpace)
        m = runtime.emitterWorldToLocal;
    else
        m.SetIdentity();
    for (int k = 0; k < count; ++k)
    {
        const Vector3f p = m.MultiplyPoint3(transforms[k]->GetPosition());
        // The plane faces along the transform's own y axis.
        const Vector3f n = m.MultiplyVector3(RotateVectorByQuat(transforms[k]->GetRotation(), Vector3f(0, 1, 0)));
        // The distance comes from the unnormalised normal and is scaled by the same factor
        // afterwards. For n = (0, 2, 0) and p = (0, 3, 0), D is -6 and the inverse length 0.5,
        // giving -3 for the unit normal.
        const float D = -Dot(n, p);
        float inverseLength = 0.0f;
        const Vector3f unit = NormalizeRobust(n, inverseLength);
        planes[k].normal = unit;
        planes[k].distance = D * inverseLength;
    }
    runtime.collisionPlanes = planes;
    runtime.collisionPlaneCount = count;
}

void CollisionModule::FinishPlanes(ParticleRuntimeState& runtime)
{
    // Clearing the pointer and count afterwards makes a repeated call harmless.
    if (runtime.collisionPlanes)
        FreeWithLabel(runtime.collisionPlanes, kParticleFrameLabel);
    runtime.collisionPlanes = nullptr;
    runtime.collisionPlaneCount = 0;
}

void CollisionModule::QueryWorld(CollisionHitList& list, const ParticleSystemSettings& settings,
                                 const ParticleRuntimeState& runtime, const ParticleBuffer& particles,
                                 const CollisionParameters& parameters, int first, UInt32 layerMask, float deltaTime)
{
    const int n = particles.GetCount();
    CollisionPlaneCache* cache = parameters.planeCache;
    int begin = first, end = n;
    if (cache)
    {
        begin = (int)parameters.firstCastIndex;
        const long long budget = parameters.raycastBudget > 0 ? parameters.raycastBudget : 0;
        // The sum is formed in 64 bits so that a large budget cannot overflow. With first 0, n
        // 100, begin 40 and budget 30, particles 40 to 69 cast rays and the other 70 ask the
        // cache.
        end = (long long)begin + budget < (long long)n ? begin + (int)budget : n;
        end = end < begin ? begin : end;
    }
    // The ray slice and the two cache ranges together cover all slots from first on, and each
    // resets its own.
    list.hits.resize_uninitialized((size_t)n);
    list.castCount = (UInt32)(end - begin);
    list.cachedCount = (UInt32)((begin - first) + (n - end));
    if (list.castCount > 0)
    {
        const int castCount = (int)list.castCount;
        auto* segments = static_cast<RaycastSegment*>(MallocWithLabel(
            (size_t)castCount * sizeof(RaycastSegment), 4, kParticleFrameLabel, 0, __FILE__, __LINE__));
        auto* results = static_cast<IRaycast::SegmentHit*>(MallocWithLabel(
            (size_t)castCount * sizeof(IRaycast::SegmentHit), 4, kParticleFrameLabel, 0, __FILE__, __LINE__));
        // For a positive cell size this is four cells, so 0.5 gives rays 2 units long.
        const float probe = std::fmax(parameters.cacheCellSize, 4.0f * parameters.cacheCellSize);
        for (int i = begin; i < end; ++i)
        {
            const size_t k = (size_t)i;
            const Vector3f p = particles.position[k];
            const Vector3f prev = p - (particles.velocity[k] + particles.animatedVelocity[k]) * deltaTime;
            RaycastSegment& segment = segments[i - begin];
            segment.index = i;
            segment.minimum = prev;
            if (cache)
            {
                const Vector3f d = p - prev;
                const float lengthSquared = SqrMagnitude(d);
                // A particle at rest gets a zero direction and so a segment of no length, instead
                // of a division by zero.
                const Vector3f u = lengthSquared != 0.0f ? d / std::sqrt(lengthSquared) : Vector3f(0, 0, 0);
                segment.maximum = prev + u * probe;
            }
            else
                segment.maximum = p;
            // With a cache the ray's length does not depend on the step, so its plane may lie
            // ahead of the particle and ApplyHits must test for a crossing. Without one the
            // segment ends at the particle's position, and a hit belongs to this step.
            ResetHit(list.hits[k], cache ? 0 : 1);
        }
        const bool local = settings.simulateInLocalSpace;
        if (local)
            for (int s = 0; s < castCount; ++s)
            {
                segments[s].minimum = runtime.emitterLocalToWorld.MultiplyPoint3(segments[s].minimum);
                segments[s].maximum = runtime.emitterLocalToWorld.MultiplyPoint3(segments[s].maximum);
            }
        // Several collision jobs may be here at once: the raycast module takes its own lock around
        // the kit's ray tests, which are not safe from several threads.
        const int found =
            parameters.raycaster->IntersectSegments(segments, castCount, results, (int)layerMask, cache != nullptr);
        for (int j = 0; j < found && j < castCount; ++j)
        {
            IRaycast::SegmentHit& result = results[j];
            // The physics answers are outside data: a hit that names no segment of ours, or whose
            // normal is not a direction, is dropped.
            if (result.segmentIndex < 0 || result.segmentIndex >= castCount || !IsFinite(result.hit.normal) ||
                !IsFinite(result.hit.point))
                continue;
            // Two indices are at work: segmentIndex counts within the cast slice, while
            // segment.index is the particle's place in the buffer and the hit list.
            const RaycastSegment& segment = segments[result.segmentIndex];
            Vector3f point = result.hit.point, normal = result.hit.normal;
            if (local)
            {
                point = runtime.emitterWorldToLocal.MultiplyPoint3(point);
                normal = runtime.emitterWorldToLocal.MultiplyVector3(normal);
            }
            CollisionHit& hit = list.hits[(size_t)segment.index];
            hit.normal = normal;
            // Plane form with Dot(normal, x) + distance = 0: the point (0, 2, 0) and normal (0, 1,
            // 0) give -2.
            hit.distance = -Dot(point, normal);
            hit.colliderInstanceID = result.hit.colliderInstanceID;
            hit.rigidbodyInstanceID = result.hit.rigidbodyOrColliderInstanceID;
            // The segment is in world space but the plane is in simulation space. QueryCache
            // relies on the same pairing: it searches with world positions and uses the plane it
            // gets back unchanged.
            if (cache)
                cache->Insert(segment.minimum, segment.maximum - segment.minimum, Plane(hit.normal, hit.distance),
                              hit.colliderInstanceID, hit.rigidbodyInstanceID, parameters.cacheCellSize);
        }
        FreeWithLabel(segments, kParticleFrameLabel);
        FreeWithLabel(results, kParticleFrameLabel);
    }
    // Without a cache the slice spans first to n, so neither of these ranges has anything in it.
    if (begin > first)
        QueryCache(settings, runtime, particles, parameters, list, first, begin, deltaTime);
    if (end < n)
        QueryCache(settings, runtime, particles, parameters, list, end, n, deltaTime);
}

int CollisionModule::QueryCache(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                                const ParticleBuffer& particles, const CollisionParameters& parameters,
                                CollisionHitList& list, int from, int to, float deltaTime)
{
    const CollisionPlaneCache* cache = parameters.planeCache;
    int found = 0;
    for (int i = from; i < to; ++i)
    {
        const size_t k = (size_t)i;
        CollisionHit& hit = list.hits[k];
        // The slots come uninitialised from the resize, so the reset must precede the cache test;
        // otherwise a missing cache would leave garbage that ApplyHits takes for planes.
        ResetHit(hit, 0);
        if (!cache)
            continue;
        Vector3f p = particles.position[k];
        Vector3f prev = p - (particles.velocity[k] + particles.animatedVelocity[k]) * deltaTime;
        if (settings.simulateInLocalSpace)
        {
            p = runtime.emitterLocalToWorld.MultiplyPoint3(p);
            prev = runtime.emitterLocalToWorld.MultiplyPoint3(prev);
        }
        Plane plane;
        int colliderID = -1, rigidbodyID = -1;
        // Searches with the step's own motion, whereas Insert was given the longer probe; start
        // and direction are formed the same way in both.
        if (cache->Find(prev, p - prev, plane, colliderID, rigidbodyID, parameters.cacheCellSize))
        {
            hit.normal = plane.normal;
            hit.distance = plane.distance;
            hit.colliderInstanceID = colliderID;
            hit.rigidbodyInstanceID = rigidbodyID;
            ++found;
        }
    }
    return found;
}
