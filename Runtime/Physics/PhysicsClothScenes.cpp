// The render hook's cloth scenes: the skinned meshes that carry cloths are skinned and hand their
// vertices to the cloths, one job per cloth scene steps it with the smoothed frame time, and the
// cloths' vertices go back to the renderers. A job touches only its own scene, its cloths and
// their renderers' output; nothing global of the simulation library is written from it.

#include <new>

#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SkinnedCloth.h"

namespace
{
constexpr int kMaxSlots = 32;

struct ClothSceneJob
{
    PhysicsKit::Scene* scene;
    PhysicsKit::Vec3 gravity;
    float fixedDeltaTime;
    float frameTime;
};

ClothSceneJob g_Jobs[kMaxSlots];

// One cloth scene's step, on a worker.
void* StepClothScene(void* data)
{
    const ClothSceneJob& job = *static_cast<const ClothSceneJob*>(data);
    PhysicsKit::Scene& scene = *job.scene;
    // The cloths see the fixed step's gravity and accelerations over a step of the frame time.
    const float s = job.frameTime > 0 ? job.fixedDeltaTime / job.frameTime : 1;
    scene.setGravity(PhysicsKit::Vec3{job.gravity.x * s, job.gravity.y * s, job.gravity.z * s});
    for (int i = 0; i < scene.getNbCloths(); ++i)
    {
        PhysicsKit::Cloth& cloth = *scene.getCloths()[i];
        PhysicsKit::Vec3 a = cloth.getExternalAcceleration();
        cloth.setExternalAcceleration(PhysicsKit::Vec3{a.x * s, a.y * s, a.z * s});
    }
    scene.simulate(job.frameTime);
    scene.flushStream();
    scene.fetchResults();
    for (int i = 0; i < scene.getNbCloths(); ++i)
    {
        if (auto* cloth = static_cast<Corva::Cloth*>(scene.getCloths()[i]->userData))
            if (cloth->GetClassID() == Corva::SkinnedCloth::ClassID)
                static_cast<Corva::SkinnedCloth*>(cloth)->WriteBack();
    }
    return nullptr;
}
} // namespace

void PhysicsManager::BeginSecondarySceneJobs()
{
    TimeManager* time = GetTimeManager();
    const float delta = time ? time->GetDeltaTime() : 0;
    m_SmoothedFrameTime = m_SmoothedFrameTime == 0 ? delta : 0.99f * m_SmoothedFrameTime + 0.01f * delta;

    auto* renderers = NewObjectWithLabel<dynamic_array<SkinnedMeshRenderer*>>(kMemPhysics, kMemPhysics);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, renderers);
    m_SkinnedClothRenderers = renderers;

    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    const int slots = GetClothSceneSlotCount();
    JobScheduler* scheduler = GetJobScheduler();
    m_ClothJobGroup = scheduler && slots > 0 ? scheduler->BeginGroup(slots) : -1;
    for (int i = 0; i < slots && sdk; ++i)
    {
        PhysicsKit::Scene*& slot = ClothSceneSlot(i);
        if (!slot)
            continue;
        if (slot->getNbCloths() == 0)
        {
            sdk->releaseScene(*slot);
            slot = nullptr;
            continue;
        }
        ClothSceneJob& job = g_Jobs[i];
        job = ClothSceneJob{slot, ToKit(m_Gravity), time ? time->GetFixedDeltaTime() : 0.02f, m_SmoothedFrameTime};
        if (m_ClothJobGroup < 0 || !scheduler->SubmitJob(m_ClothJobGroup, &StepClothScene, &job, nullptr))
            StepClothScene(&job);
    }
}

void PhysicsManager::EndSecondarySceneJobs()
{
    if (m_ClothJobGroup >= 0)
    {
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(m_ClothJobGroup);
        m_ClothJobGroup = -1;
    }
    auto* renderers = static_cast<dynamic_array<SkinnedMeshRenderer*>*>(m_SkinnedClothRenderers);
    if (renderers)
    {
        SkinnedMeshRenderer::UploadClothVertices(*renderers);
        DeleteObjectWithLabel(renderers, kMemPhysics);
    }
    m_SkinnedClothRenderers = nullptr;
}
