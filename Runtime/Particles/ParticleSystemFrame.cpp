// The frame passes over the live systems: preparation on the main thread, one job per system in
// two groups (systems that raycast, joined before UpdateAll returns; all others, joined by
// SyncAll), and the finishing pass that delivers sub-emitter events and renderer bounds.

#include <cfloat>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/RenderArrays.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
constexpr float kMinFrameDelta = 1e-4f;
constexpr int kMaxEventCapacity = 1024;

// Set before the first job goes out and cleared once the live systems are finished, so a second
// SyncAll in the same frame returns at once.
bool g_JobsPending = false;
int g_CollisionJobGroup = -1;
int g_PlainJobGroup = -1;

float GetFrameDelta()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetDeltaTime() : 0.0f;
}

// Without a scheduler (before the graphics services start) jobs run at submission.
int BeginGroup(int jobCount)
{
    JobScheduler* scheduler = GetJobScheduler();
    return scheduler ? scheduler->BeginGroup(jobCount) : -1;
}

// The job gets only the system's address: jobDeltaTime and raycastBudget must be set before this
// call, and the system must stay alive until its group is joined.
void SubmitJob(int group, ParticleSystem& system)
{
    if (JobScheduler* scheduler = GetJobScheduler())
        scheduler->SubmitJob(group, &ParticleSystem::UpdateJob, &system, nullptr);
    else
        ParticleSystem::UpdateJob(&system);
}

void WaitForGroup(int group)
{
    if (JobScheduler* scheduler = GetJobScheduler())
        scheduler->WaitForGroup(group);
}

int GetParticleRaycastBudget()
{
    QualitySettings* quality = GetQualitySettings();
    return quality ? quality->GetCurrent().particleRaycastBudget : QualitySetting().particleRaycastBudget;
}
} // namespace

bool ParticleSystem::AreJobsPending()
{
    return g_JobsPending;
}

// Prepares all systems, then shares out the rays, then submits. PrepareUpdate can also change
// child systems (EnableAxisOfRotationInHierarchy), so no job may start before the last system is
// prepared.
void ParticleSystem::UpdateAll()
{
    const float frameDelta = GetFrameDelta();
    // Negated so that a NaN delta returns as well; a plain less-than test would let it through.
    if (!(frameDelta >= kMinFrameDelta))
        return;
    for (int i = 0; i < GetLiveCount();)
    {
        ParticleSystem& system = *GetLive(i);
        if (system.IsOwnerActive())
        {
            system.runtime.updateQueued = true;
            PrepareUpdate(system, frameDelta, 0);
            ++i;
        }
        else
            RemoveFromLiveList(system);  // the entry moved into slot i is examined next
    }
    g_JobsPending = true;
    DistributeRaycastBudget();
    // A world-collision system of quality 0 casts every particle it has by the time its step runs,
    // also those it emits in the job when it had none before: it casts with or without a budget.
    auto casts = [](ParticleSystem& system) {
        return system.raycastBudget >= 1 || (system.collision.quality <= 0 && WantsBudgetedCollision(system));
    };
    // Counted first because a group is begun with its number of jobs. The submission loop asks
    // casts again, so nothing that casts reads may change in between.
    int budgeted = 0;
    for (int i = 0; i < GetLiveCount(); ++i)
        budgeted += casts(*GetLive(i)) ? 1 : 0;
    g_CollisionJobGroup = BeginGroup(budgeted);
    g_PlainJobGroup = BeginGroup(GetLiveCount() - budgeted);
    for (int i = 0; i < GetLiveCount(); ++i)
    {
        ParticleSystem& system = *GetLive(i);
        system.jobDeltaTime = frameDelta;
        SubmitJob(casts(system) ? g_CollisionJobGroup : g_PlainJobGroup, system);
    }
    // No raycast is in flight once the frame goes on.
    WaitForGroup(g_CollisionJobGroup);
}

// Quality 0 or less takes one ray per particle outside the budget. Higher qualities divide the
// budget in two passes: an equal share first, then the leftover.
void ParticleSystem::DistributeRaycastBudget()
{
    const int count = GetLiveCount();
    int budgeted = 0;
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem& system = *GetLive(i);
        const int q = system.collision.quality;
        // A changed quality restarts the cycle. For quality 2 the counter starts at 4 and the last
        // loop takes it to 3, 2, 1 and 0 over four frames; the fifth frame may cast and the
        // counter returns to 4, so rays go out in one frame of five. Other qualities stay at 0 and
        // skip no frame.
        if (q != system.lastCollisionQuality)
        {
            system.collisionSkipInterval = system.collisionSkipCounter = q == 2 ? 4 : 0;
            system.lastCollisionQuality = q;
        }
        system.raycastBudget = 0;
        if (WantsBudgetedCollision(system))
        {
            if (q <= 0)
                system.raycastBudget = system.particles.GetCount();
            else
                ++budgeted;
        }
    }
    if (budgeted > 0)
    {
        int budget = GetParticleRaycastBudget();
        // Example: a budget of 100 for systems of 10, 50 and 80 particles. The share is 33, so
        // they get 10, 33 and 33, and 24 remain. The second pass gives 17 to the second system and
        // the last 7 to the third, ending at 10, 50 and 40.
        int share = budget / budgeted;
        // This clamp and the one on budget below keep raycastBudget from falling under zero when
        // the quality setting is negative.
        share = share < 0 ? 0 : share;
        auto isBudgeted = [](ParticleSystem& system) {
            return system.collision.quality > 0 && WantsBudgetedCollision(system);
        };
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& system = *GetLive(i);
            if (!isBudgeted(system))
                continue;
            const int n = system.particles.GetCount();
            system.raycastBudget = share < n ? share : n;
            budget -= system.raycastBudget;
            budget = budget < 0 ? 0 : budget;
        }
        // The leftover goes out in live-list order. With a budget smaller than the number of
        // systems the share is 0, and this pass hands out all of it.
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& system = *GetLive(i);
            if (!isBudgeted(system))
                continue;
            const int wanted = system.particles.GetCount() - system.raycastBudget;
            const int extra = wanted < budget ? wanted : budget;
            system.raycastBudget += extra;
            budget -= extra;
        }
    }
    // Must come last: the passes above read the counter through WantsBudgetedCollision and have to
    // see the same value.
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem& system = *GetLive(i);
        if (system.collisionSkipCounter != 0)
            --system.collisionSkipCounter;
        else
            system.collisionSkipCounter = system.collisionSkipInterval;
    }
}

bool ParticleSystem::WantsBudgetedCollision(ParticleSystem& system)
{
    return system.IsOwnerActive() && system.collision.enabled && system.collision.type == 1 &&
           system.collisionSkipCounter == 0;
}

void ParticleSystem::PrepareUpdate(ParticleSystem& system, float frameDelta, int stepMode)
{
    ParticleRuntimeState& runtime = system.runtime;
    // Arrays of a frame that was never finished are dropped, not leaked.
    runtime.ReleaseSubEmitters();
    // Read before the matrix is overwritten, so it is the position of the last preparation. The
    // velocity is the distance moved since, divided by the step: from x = 1 to x = 1.5 in 0.02 s
    // gives 25 units per second.
    const Vector3f previous = runtime.emitterLocalToWorld.GetPosition();
    if (Transform* transform = system.GetOwnerTransform())
    {
        runtime.emitterLocalToWorld = transform->GetLocalToWorldMatrixNoScale();
        InvertMatrix3x4(runtime.emitterLocalToWorld.m_Data, runtime.emitterWorldToLocal.m_Data);
        runtime.emitterScale = transform->GetLossyScale();
        // While the system is not playing, or at too small a step, the last velocity is kept.
        if (runtime.playing && frameDelta > kMinFrameDelta)
            runtime.emitterVelocity = system.settings.simulateInLocalSpace
                                          ? Vector3f(0.0f, 0.0f, 0.0f)
                                          : (transform->GetPosition() - previous) / frameDelta;
    }
    MergePendingParticles(system);
    ParticleSystemRenderer* renderer = system.GetRenderer();
    system.frameRenderer = renderer;
    // Reaches children without a renderer too, since this renderer draws their particles.
    if (renderer && renderer->renderMode == ParticleSystemRenderer::kMesh)
        EnableAxisOfRotationInHierarchy(system, true);
    if (system.rotationOverLifetime.enabled || system.rotationBySpeed.enabled)
        system.EnableAngularVelocity();
    ParticleSystem* births[2];
    const int birthCount = system.ResolveSubEmitters(kSubEmitterBirth, births);
    // Both buffers get the same channel count, one per birth sub-emitter, because pending
    // particles are merged into the main buffer.
    if (system.subEmitters.enabled && birthCount > 0)
    {
        system.particles.SetExtraChannelCount(birthCount);
        system.pendingParticles.SetExtraChannelCount(birthCount);
    }
    const int snapshots = SnapshotSubEmitters(system);
    if (runtime.updateQueued)
    {
        const int estimate = EstimateParticleCount(system, frameDelta, stepMode);
        // Wide before the cap: a large estimate times the snapshot count must not wrap.
        const long long wanted = (long long)snapshots * (long long)(estimate > 0 ? estimate : 0);
        // Example: 2 snapshots with an estimate of 300 get 600 slots; 3 with 500 would need 1500
        // and get 1024. A product of zero allocates nothing and leaves events null.
        const int capacity = (int)(wanted < kMaxEventCapacity ? wanted : kMaxEventCapacity);
        runtime.events = capacity > 0 ? static_cast<SubEmitterEvent*>(MallocWithLabel(
                                            (size_t)capacity * sizeof(SubEmitterEvent), 16, kParticleFrameLabel, 0,
                                            __FILE__, __LINE__))
                                      : nullptr;
        runtime.eventCapacity = capacity;
        runtime.eventCount = 0;
    }
    if (system.collision.enabled)
        CollisionModule::PreparePlanes(system.collision, system.settings, runtime);
    if (system.wind.enabled)
        WindModule::PrepareFrame(system.settings, runtime);
    // The job reads the emission mesh only through the shape's sampling arrays.
    ShapeModule::PrepareMesh(system.shape);
}

void* ParticleSystem::UpdateJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    Update(system, system.particles, system.jobDeltaTime, 0, 0, system.raycastBudget);
    return nullptr;
}

// UpdateAll has already joined the collision group, so only the plain group is waited for.
// Finishing starts after that because one system's events emit into other systems, which must not
// be inside a job then.
void ParticleSystem::SyncAll()
{
    if (!g_JobsPending)
        return;
    WaitForGroup(g_PlainJobGroup);
    if (!(GetFrameDelta() >= kMinFrameDelta))
        return;
    for (int i = 0; i < GetLiveCount(); ++i)
        FinishUpdate(*GetLive(i));
    g_JobsPending = false;
}

// Events are delivered first because ReleaseSubEmitters drops the array they are read from. A
// system without a renderer sets no box here; a parent system that has one can gather its bounds.
void ParticleSystem::FinishUpdate(ParticleSystem& system)
{
    if (system.runtime.eventCount > 0)
        DeliverSubEmitterEvents(system);
    system.runtime.ReleaseSubEmitters();
    WindModule::FinishFrame(system.runtime);
    CollisionModule::FinishPlanes(system.runtime);
    MergePendingParticles(system);
    if (ParticleSystemRenderer* renderer = system.GetRenderer())
    {
        MinMaxAABB box;
        GatherHierarchyBounds(system, box, true, renderer->GetTransform());
        SetRendererBounds(*renderer, box.ToAABB());
    }
}

void ParticleSystem::DeliverSubEmitterEvents(ParticleSystem& system)
{
    ParticleSystem* resolved[kSubEmitterKindCount][2];
    int counts[kSubEmitterKindCount];
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
        counts[kind] = system.ResolveSubEmitters(kind, resolved[kind]);
    ParticleRuntimeState& runtime = system.runtime;
    for (int e = 0; e < runtime.eventCount; ++e)
    {
        const SubEmitterEvent& event = runtime.events[e];
        // The kind is checked before it indexes counts. An event whose index lies beyond the
        // targets resolved now is dropped, for example index 1 when only one target is left.
        if (event.kind < 0 || event.kind >= kSubEmitterKindCount)
            continue;
        if (event.subEmitterIndex >= 0 && event.subEmitterIndex < counts[event.kind])
            EmitFromEvent(*resolved[event.kind][event.subEmitterIndex], event, false);
    }
    runtime.eventCount = 0;
}

// The root overwrites box, so the caller need not initialise it; children grow it by union. A
// child with its own renderer ends its branch, as does a child object without a system, and
// nothing below either is reached.
void ParticleSystem::GatherHierarchyBounds(ParticleSystem& system, MinMaxAABB& box, bool isRoot, Transform* rootSpace)
{
    if (!isRoot && system.GetRenderer())
        return;
    const ParticleBounds& bounds = system.runtime.bounds;
    AABB local((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);
    // World-space bounds are carried into the root's frame of position and rotation, without
    // scale, which is the frame the renderer's RefreshTransformInfo starts from.
    if (!system.settings.simulateInLocalSpace && rootSpace)
    {
        Vector3f position;
        Quaternionf rotation;
        rootSpace->GetPositionAndRotation(position, rotation);
        AABB converted;
        TransformAABBToLocal(local, position, rotation, converted);
        local = converted;
    }
    const MinMaxAABB converted(local);
    box = isRoot ? converted : AABBUnion(box, converted);
    if (Transform* transform = system.GetOwnerTransform())
        for (int c = 0; c < transform->GetChildCount(); ++c)
        {
            Transform* child = transform->GetChild(c);
            Corva::GameObject* childObject = child ? child->GetGameObject() : nullptr;
            if (!childObject)
                continue;
            if (auto* childSystem = static_cast<ParticleSystem*>(childObject->GetComponentDerivedFrom(ClassID)))
                GatherHierarchyBounds(*childSystem, box, false, rootSpace);
        }
}

void ParticleSystem::SetRendererBounds(ParticleSystemRenderer& renderer, const AABB& bounds)
{
    renderer.SetParticleBounds(bounds);
    renderer.SetInRendererList(true);
}

namespace
{
// Visits a parent before its children, with the branch limits of GatherHierarchyBounds. Counting
// and gathering share this walk, so both cover the same systems in the same order.
template <class Visit>
void WalkHierarchy(ParticleSystem& system, bool isRoot, Visit& visit)
{
    if (!isRoot && system.GetRenderer())
        return;
    visit(system);
    if (Transform* transform = system.GetOwnerTransform())
        for (int c = 0; c < transform->GetChildCount(); ++c)
        {
            Transform* child = transform->GetChild(c);
            Corva::GameObject* childObject = child ? child->GetGameObject() : nullptr;
            if (!childObject)
                continue;
            if (auto* childSystem =
                    static_cast<ParticleSystem*>(childObject->GetComponentDerivedFrom(ParticleSystem::ClassID)))
                WalkHierarchy(*childSystem, false, visit);
        }
}
} // namespace

void ParticleSystem::EnableAxisOfRotationInHierarchy(ParticleSystem& system, bool isRoot)
{
    auto visit = [](ParticleSystem& s) { s.EnableAxisOfRotation(); };
    WalkHierarchy(system, isRoot, visit);
}

// offset is both input and result: each system's particles go behind those already gathered. From
// offset 0, a root of 10 and a child of 5 fill 0 to 9 and 10 to 14 and leave offset at 15.
void ParticleSystem::GatherHierarchyParticles(int& offset, ParticleBuffer& target, RenderArrays& arrays,
                                              ParticleSystem& system, bool isRoot, bool withAxis)
{
    auto visit = [&offset, &target, &arrays, withAxis](ParticleSystem& s) {
        const int count = s.particles.GetCount();
        if (count == 0)
            return;
        target.AppendFrom(s.particles, offset, withAxis, false);
        Transform* transform = s.GetOwnerTransform();
        if (s.settings.simulateInLocalSpace && transform)
        {
            // The mesh is drawn in world space: local-space particles are carried there.
            const Matrix4x4f toWorld = transform->GetLocalToWorldMatrixNoScale();
            for (int i = offset; i < offset + count; ++i)
            {
                const size_t k = (size_t)i;
                // Positions take the translation as well; velocities and axes are directions and
                // are only turned.
                target.position[k] = toWorld.MultiplyPoint3(target.position[k]);
                target.velocity[k] = toWorld.MultiplyVector3(target.velocity[k]);
                target.animatedVelocity[k] = toWorld.MultiplyVector3(target.animatedVelocity[k]);
                if (withAxis && target.usesAxisOfRotation)
                    target.axisOfRotation[k] = toWorld.MultiplyVector3(target.axisOfRotation[k]);
            }
        }
        ComputeRenderArrays(s, target, arrays, offset, offset + count);
        offset += count;
    };
    WalkHierarchy(system, isRoot, visit);
}

void ParticleSystem::CountHierarchyParticles(int& total, ParticleSystem& system, bool isRoot)
{
    auto visit = [&total](ParticleSystem& s) { total += s.particles.GetCount(); };
    WalkHierarchy(system, isRoot, visit);
}

void ParticleSystem::EndFrameAll()
{
    SyncAll();
    // The receivers' scripts may destroy systems (and so change the live list) while the messages
    // go out: the senders are taken first and found again by instance ID.
    dynamic_array<int> senders(kParticleFrameLabel);
    for (int i = 0; i < GetLiveCount(); ++i)
    {
        ParticleSystem& system = *GetLive(i);
        if (system.IsOwnerActive() && system.collision.sendCollisionMessages)
            senders.push_back(system.GetInstanceID());
    }
    for (int id : senders)
    {
        Object* found = FindInstanceID(id);
        // An earlier receiver's script may have destroyed this sender or switched it off, so its
        // existence, class and activity are checked again.
        auto* system = found && found->GetClassID() == ClassID ? static_cast<ParticleSystem*>(found) : nullptr;
        if (!system || !system->IsOwnerActive())
            continue;
        system->particles.collisionEvents.Swap();
        system->particles.collisionEvents.SendMessages(*system);
    }
    for (int i = 0; i < GetLiveCount();)
    {
        ParticleSystem& system = *GetLive(i);
        ParticleRuntimeState& runtime = system.runtime;
        // Stopped emission is not enough: the system stays live until its last particle is gone.
        // After a removal i stays put, because another entry has moved into the slot.
        if (system.particles.GetCount() == 0 && runtime.playing && runtime.emissionStopped)
        {
            runtime.playing = false;
            RemoveFromLiveList(system);
        }
        else
            ++i;
    }
}

// Joins its jobs at once. EndFrameAll is not called, so this pass sends no collision messages and
// retires no finished systems.
void ParticleSystem::LevelLoadUpdate()
{
    UpdateAll();
    SyncAll();
}
