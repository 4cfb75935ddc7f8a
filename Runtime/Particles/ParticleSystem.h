#pragma once
// A particle system: the component record with its settings, playback state, start, shape and
// emission modules, the other module records and its two particle buffers, and the passes that
// update every live system once per frame in jobs.
//
// Frame order: UpdateAll (main-thread preparation, raycast budget, one job per system, the
// collision group joined) -> later passes of the frame -> EndFrameAll (SyncAll: plain group
// joined, systems finished; collision messages; finished systems leave) -> SyncAll from the
// render manager, which finds nothing pending. A job touches only its own system.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ForceOverLifetimeModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/SubEmitterModule.h"
#include "Runtime/Particles/Modules/VelocityLimitModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/Modules/WindModule.h"

class Matrix4x4f;
class Transform;
class ParticleSystemRenderer;
struct RenderArrays;
struct AABB;
struct MinMaxAABB;

class ParticleSystem : public Corva::Component
{
    CORVA_OBJECT_CLASS(ParticleSystem, Corva::Component, 198)

public:
    ParticleSystem(int memoryLabel, ObjectCreationMode mode);
    ~ParticleSystem() override;
    void Deactivate(int operation) override;

    ParticleBuffer particles;
    ParticleBuffer pendingParticles;
    ParticleSystemSettings settings;
    ParticleRuntimeState runtime;
    StartModule start;
    ShapeModule shape;
    bool emissionEnabled = true;
    EmissionModule emission;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationModule rotationOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    TextureSheetModule textureSheet;
    VelocityModule velocityOverLifetime;
    ForceOverLifetimeModule forceOverLifetime;
    WindModule wind;
    VelocityLimitModule velocityLimit;
    SizeBySpeedModule sizeBySpeed;
    RotationBySpeedModule rotationBySpeed;
    ColorBySpeedModule colorBySpeed;
    CollisionModule collision;
    SubEmitterModule subEmitters;
    float jobDeltaTime = 0.0f;
    int lastCollisionQuality = 0;
    int collisionSkipInterval = 0;
    int collisionSkipCounter = 0;
    int raycastBudget = 0;
    int liveIndex = -1;
    // The owner's renderer as the main thread found it before the frame's job: the job reads its
    // render mode and tail lengths without resolving references off the main thread.
    ParticleSystemRenderer* frameRenderer = nullptr;

    // Starts playback as the owning component would: playing, its own emission on, in the live
    // list. The owner's start delay begins to run.
    void BeginPlayback();

    // The live list and the frame passes.
    static void UpdateAll();
    static void SyncAll();
    static void EndFrameAll();
    // The level-loading sequence's pass after a replacing load: update and synchronise once more.
    static void LevelLoadUpdate();
    static void AddToLiveList(ParticleSystem& system);
    static void RemoveFromLiveList(ParticleSystem& system);
    static int GetLiveCount();
    static ParticleSystem* GetLive(int index);
    // The list with its start-up capacity (tests begin from it).
    static void ResetLiveList();
    static bool AreJobsPending();

    static void PrepareUpdate(ParticleSystem& system, float frameDelta, int stepMode);
    static void* UpdateJob(void* system);
    static void FinishUpdate(ParticleSystem& system);
    static void DeliverSubEmitterEvents(ParticleSystem& system);
    static void DistributeRaycastBudget();
    static bool WantsBudgetedCollision(ParticleSystem& system);
    static void GatherHierarchyBounds(ParticleSystem& system, MinMaxAABB& box, bool isRoot, Transform* rootSpace);
    static void SetRendererBounds(ParticleSystemRenderer& renderer, const AABB& bounds);
    static void EnableAxisOfRotationInHierarchy(ParticleSystem& system, bool isRoot);
    static void CountHierarchyParticles(int& total, ParticleSystem& system, bool isRoot);
    void EnableAngularVelocity();
    void EnableAxisOfRotation();

    // The simulation step.
    static void Update(ParticleSystem& system, ParticleBuffer& buffer, float delta, int stepMode, int preSimulate,
                       int raycastBudget);
    static float GetTimeStep(int stepMode, float scaled);
    static void RunSteps(ParticleSystem& system, ParticleBuffer& buffer, int first, float step, int preSimulate);
    static void AdvanceTime(ParticleRuntimeState& runtime, const ParticleSystemSettings& settings, float step);
    static void SimulateStep(ParticleSystem& system, ParticleBuffer& buffer, int first, float step);
    static void RunSimulationModules(ParticleSystem& system, ParticleBuffer& buffer, int first, int end, float step);
    static void Integrate(ParticleSystem& system, ParticleBuffer& buffer, int first, float step);
    static void RunPostIntegrationModules(ParticleSystem& system, ParticleBuffer& buffer, int first, float step);
    static void MergePendingParticles(ParticleSystem& system);
    static void UpdateBounds(ParticleSystem& system, ParticleBuffer& buffer);
    static bool UsesCurveBounds(ParticleSystem& system);

    // Emission.
    static int EmissionCount(ParticleSystem& system, EmissionState& state, int& outSpreadCount,
                             const Vector3f& emitterVelocity, float before, float after, float span);
    static int EmissionCountForSnapshot(EmissionState& state, int& outSpreadCount, const SubEmitterSnapshot& snapshot,
                                        const Vector3f& emitterVelocity, float before, float after, float span,
                                        float duration);
    static void EmitParticles(ParticleSystem& system, ParticleBuffer& buffer, float timeAfter, float step,
                              int spreadCount, int count, float stepsLeft);
    static void InitializeNewParticles(ParticleSystem& system, const EmissionState& spread, const Vector3f& velocity,
                                       const Matrix4x4f& emission, ParticleBuffer& buffer, int first, float step,
                                       float time, int spreadCount, float stepsLeft);
    static void EmitFromEvent(ParticleSystem& system, const SubEmitterEvent& event, bool intoPending);
    static int SnapshotSubEmitters(ParticleSystem& system);
    static int EstimateParticleCount(ParticleSystem& system, float delta, int stepMode);
    static void RecordDelayedEmission(ParticleSystem& system, float timeAfter, float step, int spreadCount, int count);
    static void EmitDelayed(ParticleSystem& system, ParticleBuffer& buffer);
    // Triggers the particle's death sub-emitters, moves the last particle into index and lowers
    // count; callers walking the particles stay at index.
    static void KillParticle(ParticleSystem& system, ParticleBuffer& buffer, int index, int& count);

    // Drawing order (the renderer's sort mode; 0 leaves the order as it is and is not sorted).
    enum SortMode
    {
        kParticleSortNone = 0,
        kParticleSortByDistance = 1,
        kParticleSortYoungestFirst = 2,
        kParticleSortOldestFirst = 3,
    };
    struct SortItem
    {
        int index;
        int key;
    };
    // index = i and the quantised key of every particle for modes 1 to 3 (axis: the view axis for
    // mode 1); other modes leave the items as they are. Answers the particle count.
    static int BuildSortKeys(SortItem* items, const Vector3f& axis, const ParticleBuffer& buffer, int mode);
    // Reorders the buffer, and the render arrays with it when asked, into ascending key order.
    static void SortParticles(const Matrix4x4f& viewMatrix, ParticleBuffer& buffer, int mode,
                              RenderArrays& renderArrays, bool withRenderArrays);

    // Drawing: the tiles of the texture sheet (1 and 1 while it is off); the per-draw colours,
    // sizes and frames of buffer's particles first..end-1 with this system's render-time modules;
    // this system's particles and those of its children without a renderer of their own appended
    // to target at offset, in world space.
    static void GetSheetTiles(const ParticleSystem& system, int& outTilesX, int& outTilesY);
    static void ComputeRenderArrays(const ParticleSystem& system, const ParticleBuffer& buffer, RenderArrays& arrays,
                                    int first, int end);
    static void GatherHierarchyParticles(int& offset, ParticleBuffer& target, RenderArrays& arrays,
                                         ParticleSystem& system, bool isRoot, bool withAxis);

    // The owner's renderer, null when it has none.
    ParticleSystemRenderer* GetRenderer();
    // The owner's transform, null when it has none.
    Transform* GetOwnerTransform();
    bool IsOwnerActive();
    // The sub-emitter systems of a kind that resolve, in reference order; answers their number.
    int ResolveSubEmitters(int kind, ParticleSystem* out[2]);
};
