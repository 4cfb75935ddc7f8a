/*
 * Runs the physics kit for the process and feeds it the manager's settings. InitClass creates the
 * modules, the kit, its scenes and the loop hooks; CleanupClass takes them down, releasing what
 * lives in a scene before the scene itself. Kit and scenes sit in g_Physics, not in the manager
 * object, so they do not depend on a manager being alive. Transfer fills the fields, and
 * OnAfterLoad then pushes gravity, layer matrix and default material into the main scene. After a
 * level unload that leaves the scenes empty, ResetPhysicsScenes rebuilds them.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <cmath>

#include "Platform/Physics/Material.h"
#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKitAllocator.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/ReportObjects.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PhysicsManager, false)

namespace
{
constexpr int kMaxClothSceneSlots = 32;
// The constructor gathers the classes derived from this one for SetColliderTransformMessages.
constexpr int kColliderClassID = 56;

// What lives from class start to class end: the kit and its scenes, the modules.
struct PhysicsProcess
{
    // The kit is created with references to these two objects, so they stay at a fixed address in
    // this global.
    PhysicsKitAllocator allocator;
    ErrorStream errorStream;
    PhysicsKit::SDK* sdk = nullptr;
    PhysicsKit::Scene* mainScene = nullptr;
    PhysicsKit::Scene* inactiveScene = nullptr;
    // A null slot is a scene not created yet; ChooseClothScene fills it on demand. Only the first
    // clothSceneSlots entries are offered.
    PhysicsKit::Scene* clothScenes[kMaxClothSceneSlots] = {};
    int clothSceneSlots = 0;
    PhysicsModule* physicsModule = nullptr;
    PhysicsRaycast* raycastModule = nullptr;
};

PhysicsProcess g_Physics;
// Read each time CreatePhysicsScenes runs, so a replaced source takes effect at the next creation
// of the scenes.
PhysicsProcessorCountSource g_ProcessorCount = &GetProcessorCount;

PhysicsKit::SceneDesc DefaultSceneDesc()
{
    // The kit's own defaults: 1/60 s steps, 8 iterations.
    return PhysicsKit::SceneDesc{};
}

// The player loop holds plain function pointers, so a hook looks the manager up on each call and
// does nothing when there is none.
void PhysicsFixedUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}

void PhysicsUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Update();
}

void PhysicsSkipFixedUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SkipFixedUpdate();
}

void PhysicsRenderHook()
{
    if (!Object::IsWorldPlaying())
        return;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        // The first call starts the cloth jobs and the second waits for them, so no cloth scene is
        // still being stepped when the hook returns.
        manager->BeginSecondarySceneJobs();
        manager->EndSecondarySceneJobs();
    }
}

void PhysicsBeginFixedLoopHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RestoreInterpolatedPoses();
}

bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// For callers that know the manager exists; others take GetPhysicsManagerPtr and test for null.
PhysicsManager& GetPhysicsManager()
{
    return *GetPhysicsManagerPtr();
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetGlobalManager(kPhysicsManagerSlot));
}

PhysicsKit::SDK* GetPhysicsSDK()
{
    return g_Physics.sdk;
}

PhysicsKit::Scene* GetDynamicsScene()
{
    return g_Physics.mainScene;
}

PhysicsKit::Scene* GetInactiveScene()
{
    return g_Physics.inactiveScene;
}

int GetClothSceneSlotCount()
{
    return g_Physics.clothSceneSlots;
}

// Returns the slot itself by reference, so that a caller can release the scene and null the slot
// in place. The index is not checked: it must lie from 0 to 31, and loops stop at
// GetClothSceneSlotCount.
PhysicsKit::Scene*& ClothSceneSlot(int slot)
{
    return g_Physics.clothScenes[slot];
}

// Picks the scene for a new cloth: the first one without cloths, otherwise the one with the fewest
// particles. Slots are tried in order and filled on the way, so cloths spread over the slots
// before they share one. With totals of 300, 120 and 120 the second slot wins, because a tie keeps
// the earlier one. The result is null without a kit or when no scene could be created.
PhysicsKit::Scene* ChooseClothScene()
{
    PhysicsKit::SDK* sdk = g_Physics.sdk;
    if (!sdk)
        return nullptr;
    PhysicsKit::Scene* best = nullptr;
    long long bestTotal = 0x7FFFFFFFFFFFFFFFLL;
    for (int i = 0; i < g_Physics.clothSceneSlots; ++i)
    {
        PhysicsKit::Scene*& slot = g_Physics.clothScenes[i];
        if (!slot)
        {
            slot = sdk->createScene(DefaultSceneDesc());
            if (!slot)
                continue;
            // Only a starting value: the cloth job sets the scene's gravity again before it steps.
            slot->setGravity(PhysicsKit::Vec3{0, -9.81f, 0});
            slot->setTiming(1.0f, 8, false);
        }
        if (slot->getNbCloths() == 0)
            return slot;
        long long total = 0;
        for (int c = 0; c < slot->getNbCloths(); ++c)
            total += slot->getCloths()[c]->getNumberOfParticles();
        if (total < bestTotal)
        {
            bestTotal = total;
            best = slot;
        }
        // No total can be lower than 0, so the search ends here.
        if (total == 0)
            break;
    }
    return best;
}

void SetPhysicsProcessorCountSource(PhysicsProcessorCountSource source)
{
    // Null brings back the real processor count.
    g_ProcessorCount = source ? source : &GetProcessorCount;
}

// Overwrites the main and cloth scene pointers without releasing anything, so ResetPhysicsScenes
// releases the old scenes before it calls this. The inactive scene is created once and survives a
// rebuild.
void CreatePhysicsScenes()
{
    PhysicsKit::SDK* sdk = g_Physics.sdk;
    if (!sdk)
        return;
    PhysicsKit::SceneDesc desc = DefaultSceneDesc();
    if (!g_Physics.inactiveScene)
        g_Physics.inactiveScene = sdk->createScene(desc);
    PhysicsKit::Scene* scene = sdk->createScene(desc);
    g_Physics.mainScene = scene;
    scene->setGravity(PhysicsKit::Vec3{0, -9.81f, 0});
    scene->setTiming(1.0f, 8, false);
    int processors = g_ProcessorCount();
    // One processor gives 1 slot, 4 give 16, and 8 or more reach the limit of 32.
    g_Physics.clothSceneSlots = processors < 2 ? 1 : std::min(4 * processors, kMaxClothSceneSlots);
    for (PhysicsKit::Scene*& slot : g_Physics.clothScenes)
        slot = nullptr;
    // Group 0 reports no contacts, group 1 start and end of touch, group 2 also continued touch.
    const UInt32 pairFlags[3] = {0, 6, 14};
    // A pair reports what either of its groups asks for: groups 0 and 2 give 0 | 14 = 14, group 1
    // with itself gives 6, and only group 0 with itself reports nothing.
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            scene->setActorGroupPairFlags(UInt16(i), UInt16(j), pairFlags[i] | pairFlags[j]);
    }
    scene->setGroupCollisionFlag(3, 3, false);
    // Materials 1 and 2: frictionless wheels use the second.
    PhysicsKit::MaterialDesc material;
    // The order of creation fixes the indices, so these two are made before any PhysicMaterial
    // creates its own in this scene.
    scene->createMaterial(material);
    material.flags = PhysicsKit::kMaterialDisableFriction;
    scene->createMaterial(material);
}

void ResetPhysicsScenesCallback()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetPhysicsScenes();
}

void PhysicsManager::InitClass()
{
    // The second name must stay the one Transfer uses for the field.
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    g_Physics.raycastModule = NewObjectWithLabel<PhysicsRaycast>(kMemPhysics);
    g_Physics.physicsModule = NewObjectWithLabel<PhysicsModule>(kMemPhysics);
    // Installed before the kit is created and kept if that fails, so engine code finds the
    // interfaces either way.
    SetIRaycast(g_Physics.raycastModule);
    SetIPhysics(g_Physics.physicsModule);
    g_Physics.sdk = PhysicsKit::CreatePhysicsSDK(g_Physics.allocator, g_Physics.errorStream);
    if (!g_Physics.sdk)
        ErrorString("Couldn't load physics");
    else
    {
        g_Physics.sdk->setParameter(PhysicsKit::kParamHardwareWorkload, 0);
        CreatePhysicsScenes();
        CreateControllerManager();
    }
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsFixedUpdate = &PhysicsFixedUpdateHook;
    hooks.physicsUpdate = &PhysicsUpdateHook;
    hooks.physicsBeginFixedLoop = &PhysicsBeginFixedLoopHook;
    hooks.physicsSkipFixedUpdate = &PhysicsSkipFixedUpdateHook;
    hooks.physicsRender = &PhysicsRenderHook;
    GetGlobalCallbacks().Register(kCallbackAfterLevelUnload, &ResetPhysicsScenesCallback);
}

void PhysicsManager::CleanupClass()
{
    // Hooks, callback and interfaces are withdrawn first, so that nothing is called through them
    // while the modules and scenes go.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsFixedUpdate = nullptr;
    hooks.physicsUpdate = nullptr;
    hooks.physicsBeginFixedLoop = nullptr;
    hooks.physicsSkipFixedUpdate = nullptr;
    hooks.physicsRender = nullptr;
    GetGlobalCallbacks().Unregister(kCallbackAfterLevelUnload, &ResetPhysicsScenesCallback);
    SetIRaycast(nullptr);
    SetIPhysics(nullptr);
    DeleteObjectWithLabel(g_Physics.raycastModule, kMemPhysics);
    DeleteObjectWithLabel(g_Physics.physicsModule, kMemPhysics);
    g_Physics.raycastModule = nullptr;
    g_Physics.physicsModule = nullptr;
    if (!g_Physics.sdk)
        return;
    ReleaseControllerManager();
    // Kit materials and report objects are reached through the main scene, so both are released
    // before it.
    PhysicMaterial::ReleaseAllKitMaterials();
    ReleaseReportObjects();
    for (PhysicsKit::Scene*& slot : g_Physics.clothScenes)
    {
        if (slot)
            g_Physics.sdk->releaseScene(*slot);
        slot = nullptr;
    }
    g_Physics.clothSceneSlots = 0;
    if (g_Physics.mainScene)
        g_Physics.sdk->releaseScene(*g_Physics.mainScene);
    if (g_Physics.inactiveScene)
        g_Physics.sdk->releaseScene(*g_Physics.inactiveScene);
    g_Physics.mainScene = nullptr;
    g_Physics.inactiveScene = nullptr;
    // The kit goes last, because the scenes above are released through it.
    PhysicsKit::ReleasePhysicsSDK(g_Physics.sdk);
    g_Physics.sdk = nullptr;
}

PhysicsManager::PhysicsManager(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    // All bits set: every layer collides with every other until a file or SetLayersCollide clears
    // a bit.
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    if (PhysicsKit::SDK* sdk = g_Physics.sdk)
    {
        // The skin width is kept only in the kit, and Transfer reads it back from there for
        // saving. The two parameters after it are not part of the saved data.
        sdk->setParameter(PhysicsKit::kParamSkinWidth, 0.01f);
        sdk->setParameter(PhysicsKit::kParamContinuousCollision, 1.0f);
        sdk->setParameter(PhysicsKit::kParamCCDEpsilon, 0.01f);
        ApplyDefaultMaterial();
        // The report objects write into this manager's record lists, so the newest manager
        // replaces those installed before it.
        InstallReportObjects();
    }
    Object::FindAllDerivedClasses(kColliderClassID, m_ColliderClassIDs, true);
}

PhysicsManager::~PhysicsManager()
{
    // Only sinks bound to this manager's lists go with it.
    if (PhysicsKit::Scene* scene = g_Physics.mainScene)
    {
        // Another manager may have installed its own report objects since, and those must stay.
        // The three are installed together, so asking the trigger one is enough.
        auto* triggers = static_cast<TriggerMessage*>(scene->getUserTriggerReport());
        if (triggers && triggers->IsBoundTo(m_TriggerRecords))
            ReleaseReportObjects();
    }
    // Bodies can outlive the manager; unlinking keeps their nodes from pointing into lists that
    // are gone.
    m_InterpolatedBodies.ClearLinksOfAll();
    for (List<Rigidbody>& list : m_DepthLists)
        list.ClearLinksOfAll();
}

void PhysicsManager::ResetToDefaults()
{
    Super::ResetToDefaults();
    if (!g_Physics.sdk)
        return;
    // Changes the field only; OnAfterLoad hands it to the scene.
    m_Gravity = Vector3f(0, -9.81f, 0);
    // Words added by the resize collide with everything; existing words keep their bits.
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    // The manager has no field for the skin width, so its default goes straight to the kit.
    g_Physics.sdk->setParameter(PhysicsKit::kParamSkinWidth, 0.01f);
}

void PhysicsManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (!g_Physics.sdk || !g_Physics.mainScene)
        return;
    g_Physics.mainScene->setGravity(PhysicsKit::Vec3{m_Gravity.x, m_Gravity.y, m_Gravity.z});
    ApplyLayerCollisionMatrix();
    // Material 0 is shared, so loading an instance other than the registered manager leaves it
    // alone.
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // A vector with even one NaN or infinite component is dropped whole: field and scene both keep
    // the former gravity.
    if (!Finite(gravity))
        return;
    m_Gravity = gravity;
    if (g_Physics.mainScene)
        g_Physics.mainScene->setGravity(PhysicsKit::Vec3{gravity.x, gravity.y, gravity.z});
}

// A matrix loaded with fewer words than there are layers reads as if filled up with words that
// collide with everything. A layer out of range collides with nothing.
UInt32 PhysicsManager::GetLayerCollisionWord(int layer) const
{
    if (layer < 0 || layer >= kLayerCount)
        return 0;
    return size_t(layer) < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[size_t(layer)] : 0xFFFFFFFFu;
}

void PhysicsManager::SetLayersCollide(int layer1, int layer2, bool collide)
{
    if (layer1 < 0 || layer2 < 0 || layer1 >= kLayerCount || layer2 >= kLayerCount)
        return;
    // A short matrix from a file is filled up first, so that the indexing below stays in bounds.
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
    for (int pass = 0; pass < 2; ++pass)
    {
        // Both words change, which keeps the pair symmetric: for layers 2 and 5, first bit 5 of
        // word 2, then bit 2 of word 5. With two equal layers the second pass repeats the first.
        int i = pass ? layer2 : layer1, j = pass ? layer1 : layer2;
        if (collide)
            m_LayerCollisionMatrix[size_t(i)] |= 1u << j;
        else
            m_LayerCollisionMatrix[size_t(i)] &= ~(1u << j);
    }
    ApplyLayerCollisionMatrix();
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    PhysicsKit::Scene* scene = g_Physics.mainScene;
    if (!scene)
        return;
    // Only the upper triangle counts: layers i <= j collide by bit j of word i.
    for (int i = 0; i < kLayerCount; ++i)
    {
        // If word 2 is 0xFFFFFFDF, bit 5 is clear: the pair 2 and 5 is switched off while 2 and 6
        // stays on. Bits below the word's own layer are not looked at.
        UInt32 word = GetLayerCollisionWord(i);
        for (int j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(UInt16(i), UInt16(j), (word >> j & 1u) != 0);
    }
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // Resolved anew on each call, because the reference may have been loaded or changed since.
    m_DefaultMaterialObject = m_DefaultMaterial.Resolve();
    if (m_DefaultMaterialObject)
    {
        // Does nothing while the asset has no kit material yet; the asset's own OnAfterLoad makes
        // the copy once it has one.
        m_DefaultMaterialObject->CopyToDefaultMaterial();
        return;
    }
    if (!g_Physics.mainScene)
        return;
    if (PhysicsKit::Material* material = g_Physics.mainScene->getMaterialFromIndex(0))
    {
        // Without an asset, material 0 gets these values, not the 0.4 friction a new
        // PhysicMaterial starts with.
        PhysicsKit::MaterialDesc desc;
        desc.dynamicFriction = 0.6f;
        desc.staticFriction = 0.6f;
        desc.restitution = 0;
        material->loadFromDesc(desc);
    }
}

void PhysicsManager::SetColliderTransformMessages(bool enabled)
{
    if (MessageHandler* handler = GetMessageHandler())
    {
        // The callback bit belongs to a single class, so each class derived from the collider
        // needs its own call.
        for (int classID : m_ColliderClassIDs)
            handler->SetMessageCallbackBit(classID, kOnTransformChanged.messageIndex, enabled);
    }
    m_ColliderTransformMessages = enabled;
}

void PhysicsManager::AddToDepthList(int depth, ListNode<Rigidbody>& node)
{
    // Depths from the last list on share that list, where bodies stand in the order they were
    // added rather than by depth. A negative depth goes to the first list.
    if (depth >= kDepthListCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    if (depth < 0)
        depth = 0;
    m_DepthLists[depth].push_back(node);
}

void PhysicsManager::InstallReportObjects()
{
    // Releasing first keeps a repeated call from leaking the objects of the call before.
    ReleaseReportObjects();
    PhysicsKit::Scene* scene = g_Physics.mainScene;
    if (!scene)
        return;
    // No other pointer to these three is kept: ReleaseReportObjects asks the scene for them, so
    // they must be gone before the scene is.
    scene->setUserTriggerReport(NewObjectWithLabel<TriggerMessage>(kMemPhysics, m_TriggerRecords));
    scene->setUserContactReport(NewObjectWithLabel<ContactMessage>(kMemPhysics, m_CollisionRecords));
    scene->setUserNotify(NewObjectWithLabel<BrokenJointMessage>(kMemPhysics, m_BrokenJointRecords));
}

void PhysicsManager::ReleaseReportObjects()
{
    PhysicsKit::Scene* scene = g_Physics.mainScene;
    if (!scene)
        return;
    // The casts hold because InstallReportObjects installs exactly these types. Each object is
    // detached before it is deleted, so the scene does not keep a pointer to freed memory.
    auto* triggers = static_cast<TriggerMessage*>(scene->getUserTriggerReport());
    scene->setUserTriggerReport(nullptr);
    DeleteObjectWithLabel(triggers, kMemPhysics);
    auto* contacts = static_cast<ContactMessage*>(scene->getUserContactReport());
    scene->setUserContactReport(nullptr);
    DeleteObjectWithLabel(contacts, kMemPhysics);
    auto* joints = static_cast<BrokenJointMessage*>(scene->getUserNotify());
    scene->setUserNotify(nullptr);
    DeleteObjectWithLabel(joints, kMemPhysics);
}

void PhysicsManager::ResetPhysicsScenes()
{
    PhysicsKit::SDK* sdk = g_Physics.sdk;
    PhysicsKit::Scene* scene = g_Physics.mainScene;
    if (!sdk || !scene)
        return;
    // A cloth keeps the scenes too, in the main scene or a cloth scene: its component holds the kit
    // cloth that releasing the scene would take.
    if (scene->getNbActors() > 0 || scene->getNbStaticShapes() > 0 || scene->getNbJoints() > 0 ||
        scene->getNbCloths() > 0)
        return;
    for (PhysicsKit::Scene* slot : g_Physics.clothScenes)
    {
        if (slot && slot->getNbCloths() > 0)
            return;
    }
    // The order matters from here on. Kit materials and report objects are reached through the old
    // scene, so they are saved and released first; the new scene must exist before they are put
    // back.
    std::vector<PhysicMaterial::SavedKitMaterial> saved = PhysicMaterial::SaveAndReleaseAllKitMaterials();
    ReleaseReportObjects();
    for (PhysicsKit::Scene*& slot : g_Physics.clothScenes)
    {
        if (slot)
            sdk->releaseScene(*slot);
        slot = nullptr;
    }
    sdk->releaseScene(*scene);
    g_Physics.mainScene = nullptr;
    CreatePhysicsScenes();
    InstallReportObjects();
    // Runs after CreatePhysicsScenes has made its two built-in materials, so those get their
    // indices first again.
    PhysicMaterial::RecreateKitMaterials(saved);
    // The new scene starts with built-in gravity and collision flags; this pushes the manager's
    // own settings in again. It follows the materials so that the default one has a kit material
    // to copy from.
    OnAfterLoad(0);
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PhysicsKit::SDK* sdk = g_Physics.sdk;
    transfer.Transfer(m_Gravity, "m_Gravity", 0x800 | 0x200000);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 0x800);
    // The default material is a reference, so it has to be transferred before this return; the
    // fields below hold none.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // The thresholds live in the kit's parameters, not in the manager.
    float bounceThreshold = 0, sleepVelocity = 0, sleepAngularVelocity = 0, maxAngularVelocity = 0;
    float minPenetration = 1.0f;
    int solverIterations = m_SolverIterationCount;
    if constexpr (TransferFunction::IsWriting())
    {
        if (sdk)
        {
            // The kit holds the bounce threshold negated and the sleep velocities squared, while
            // the file has plain values: -2 in the kit is written as 2, and 0.0225 as 0.15.
            bounceThreshold = -sdk->getParameter(PhysicsKit::kParamBounceThreshold);
            sleepVelocity = std::sqrt(sdk->getParameter(PhysicsKit::kParamSleepLinearVelocitySquared));
            sleepAngularVelocity = std::sqrt(sdk->getParameter(PhysicsKit::kParamSleepAngularVelocitySquared));
            maxAngularVelocity = sdk->getParameter(PhysicsKit::kParamMaxAngularVelocity);
            minPenetration = sdk->getParameter(PhysicsKit::kParamSkinWidth);
        }
    }
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    if constexpr (TransferFunction::IsReading())
    {
        if (!Finite(m_Gravity))
        {
            ErrorString("PhysicsManager: m_Gravity is not a finite vector; the default (0, -9.81, 0) is kept");
            m_Gravity = Vector3f(0, -9.81f, 0);
        }
        if (sdk)
        {
            struct Field
            {
                const char* name;
                float value;
                int parameter;
                bool squared;
                bool negated;
            };
            // One row per kit parameter; the last two columns tell how the file's value is turned
            // into the kit's form.
            const Field fields[] = {
                {"m_BounceThreshold", bounceThreshold, PhysicsKit::kParamBounceThreshold, false, true},
                {"m_SleepVelocity", sleepVelocity, PhysicsKit::kParamSleepLinearVelocitySquared, true, false},
                {"m_SleepAngularVelocity", sleepAngularVelocity, PhysicsKit::kParamSleepAngularVelocitySquared, true,
                 false},
                {"m_MaxAngularVelocity", maxAngularVelocity, PhysicsKit::kParamMaxAngularVelocity, false, false},
                {"m_MinPenetrationForPenalty", minPenetration, PhysicsKit::kParamSkinWidth, false, false},
            };
            for (const Field& field : fields)
            {
                if (!std::isfinite(field.value))
                {
                    ErrorString(FormatString("PhysicsManager: %s is not a finite number; the current value is kept",
                                             field.name));
                    continue;
                }
                // Reverses the conversion made for writing: a sleep velocity of 0.15 is stored as
                // 0.0225, a bounce threshold of 2 as -2.
                float value = field.squared ? field.value * field.value : field.value;
                sdk->setParameter(field.parameter, field.negated ? -value : value);
            }
            // A file's 0 becomes 1 and its 500 becomes 100.
            m_SolverIterationCount = std::clamp(solverIterations, 1, 100);
        }
        else
            m_SolverIterationCount = solverIterations;
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)
