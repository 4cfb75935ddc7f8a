#pragma once
// The process-wide manager of 3D physics (global manager slot 9). Its class start starts the
// physics kit and creates the scenes and modules; the manager holds the settings saved with the
// project (gravity, default material, thresholds, solver iterations, whether queries hit triggers,
// the layer collision matrix), pushes them into the kit, and keeps the per-depth body lists and
// the interpolated-body list the fixed step and the interpolation work on.

#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Physics/CollisionRecord.h"
#include "Runtime/Physics/InterpolationNode.h"
#include "Runtime/Physics/RaycastHit.h"

class PhysicMaterial;
class Rigidbody;

namespace PhysicsKit
{
class SDK;
class Scene;
} // namespace PhysicsKit

class PhysicsManager : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(PhysicsManager, GlobalGameManager, 55)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kDepthListCount = 64;
    static constexpr int kLayerCount = 32;

    PhysicsManager(int memoryLabel, ObjectCreationMode mode);
    ~PhysicsManager() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;

    // Class start and end: the kit, its scenes, the modules, the player-loop hooks.
    static void InitClass();
    static void CleanupClass();

    void ResetPhysicsScenes();
    void ApplyLayerCollisionMatrix();
    void ApplyDefaultMaterial();
    void SetColliderTransformMessages(bool enabled);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }
    void AddToDepthList(int depth, ListNode<Rigidbody>& node);

    Vector3f GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count) { m_SolverIterationCount = count; }
    PPtr<PhysicMaterial> GetDefaultMaterialReference() const { return m_DefaultMaterial; }
    void SetDefaultMaterialReference(PPtr<PhysicMaterial> material) { m_DefaultMaterial = material; }
    PhysicMaterial* GetDefaultMaterial() const { return m_DefaultMaterialObject; }
    std::vector<UInt32>& GetLayerCollisionMatrix() { return m_LayerCollisionMatrix; }
    // Word i of the matrix as applied: a word the stored matrix lacks collides with everything.
    UInt32 GetLayerCollisionWord(int layer) const;
    void SetLayersCollide(int layer1, int layer2, bool collide);
    const std::vector<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

    List<InterpolationNode>& GetInterpolatedBodies() { return m_InterpolatedBodies; }
    List<Rigidbody>& GetDepthList(int depth) { return m_DepthLists[depth]; }

    // The fixed step and the per-frame interpolation (PhysicsStep.cpp).
    void FixedUpdate();
    void Update();
    void RestoreInterpolatedPoses();
    // Time stopped: a step of 0 collects the reports, which are delivered; no pose is written.
    void SkipFixedUpdate();
    // The render hook's cloth scenes (PhysicsClothScenes.cpp): the skinned meshes with cloths are
    // skinned and hand their vertices over, then one job per cloth scene steps it with the
    // smoothed frame time on the job scheduler (in place when a group or a job is refused);
    // scenes without cloths are released. The end waits for the jobs and uploads the cloths'
    // vertices.
    void BeginSecondarySceneJobs();
    void EndSecondarySceneJobs();
    float GetSmoothedFrameTime() const { return m_SmoothedFrameTime; }

    // The reports of the last step as messages to the game objects (PhysicsReports.cpp), then
    // the lists are emptied. Immediate destruction is disallowed meanwhile, so every recorded
    // pointer stays valid.
    void ProcessRecordedReports();
    // The kit's report sinks on the main scene, bound to this manager's lists; installing
    // releases any sinks first.
    void InstallReportObjects();
    static void ReleaseReportObjects();
    std::vector<TriggerRecord>& GetTriggerRecords() { return m_TriggerRecords; }
    std::vector<CollisionRecord>& GetCollisionRecords() { return m_CollisionRecords; }
    std::vector<BrokenJointRecord>& GetBrokenJointRecords() { return m_BrokenJointRecords; }

    // Scene queries against the main scene (PhysicsQueries.cpp). direction is of unit length.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit, int layerMask);
    // Valid until the next call.
    const std::vector<RaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                              int layerMask);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float maxDistance, RaycastHit& hit, int layerMask);

private:
    Vector3f m_Gravity{0, -9.81f, 0};
    bool m_RaycastsHitTriggers = true;
    bool m_ColliderTransformMessages = true;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_DefaultMaterialObject = nullptr;
    int m_SolverIterationCount = 6;
    std::vector<int> m_ColliderClassIDs;
    List<InterpolationNode> m_InterpolatedBodies;
    List<Rigidbody> m_DepthLists[kDepthListCount];
    std::vector<UInt32> m_LayerCollisionMatrix;
    std::vector<TriggerRecord> m_TriggerRecords;
    std::vector<CollisionRecord> m_CollisionRecords;
    std::vector<BrokenJointRecord> m_BrokenJointRecords;
    float m_SmoothedFrameTime = 0;
    int m_ClothJobGroup = -1;
    void* m_SkinnedClothRenderers = nullptr;  // the skinning's list, between begin and end
};

// The manager of slot 9; GetPhysicsManagerPtr answers null when there is none.
PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
// The kit's SDK (null when it failed to start) and its scenes (null without an SDK).
PhysicsKit::SDK* GetPhysicsSDK();
PhysicsKit::Scene* GetDynamicsScene();
PhysicsKit::Scene* GetInactiveScene();
int GetClothSceneSlotCount();
// Slot i of the cloth scenes (null when empty).
PhysicsKit::Scene*& ClothSceneSlot(int slot);
// The slot with the fewest cloth particles, an empty one at once (made when the slot has none).
PhysicsKit::Scene* ChooseClothScene();
// The inactive scene (first time only) and a new main scene with their fixed set-up.
void CreatePhysicsScenes();
// The after-level-unload callback: rebuilds the main scene when it is empty.
void ResetPhysicsScenesCallback();
// Tests drive the processor count the cloth slots are sized by; null restores the real one.
using PhysicsProcessorCountSource = int (*)();
void SetPhysicsProcessorCountSource(PhysicsProcessorCountSource source);
