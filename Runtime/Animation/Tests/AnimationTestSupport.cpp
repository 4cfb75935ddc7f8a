/*
 * Supplies a gtest fixture with an animation engine that is started once per process and a clock
 * that test code sets. Each test gets its own time manager in the global slot, and objects made
 * through the fixture are remembered. Teardown destroys their hierarchies while that manager is
 * still installed, then removes it.
 */
#include "Runtime/Animation/Tests/AnimationTestSupport.h"

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace AnimationTesting
{
void EnsureAnimationEngine()
{
    // A static initialiser runs once, so later calls return at once. The two null checks keep a
    // registry or type tree cache that other test support has already created.
    static const bool done = [] {
        RegisterAnimationClasses();
        if (!GetAnimationBindingRegistry())
            CreateAnimationBindingRegistry();
        if (!AnimationBinder::GetTypeTreeCache())
            AnimationBinder::CreateTypeTreeCache();
        MeshRendererTesting::EnsureEngineInitialized();
        // A world started earlier in the process has run the class starts already.
        EnsureAnimationClasses();
        return true;
    }();
    (void)done;
}

void AnimationWorld::SetUp()
{
    EnsureAnimationEngine();
    time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
    SetGlobalManager(kTimeManagerSlot, time);
    time->SetTime(0.0);
}

void AnimationWorld::TearDown()
{
    // Roots only: a child goes with its parent.
    std::vector<int> ids;
    // Instance IDs carry the roots to the second loop, so one that disappears while another is
    // destroyed fails the lookup and is skipped.
    for (Corva::GameObject* gameObject : objects)
        if (!gameObject->GetTransform()->GetParent())
            ids.push_back(gameObject->GetInstanceID());
    for (int id : ids)
        if (Object* object = FindInstanceID(id))
            GameObjectTesting::DestroyHierarchy(*static_cast<Corva::GameObject*>(object));
    objects.clear();
    // The slot is emptied first so that it never points at a destroyed manager.
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

void AnimationWorld::Advance(double now, bool fixedStep)
{
    // The clock moves before the pass, so code that reads the time manager during the update sees
    // the same time as the argument.
    time->SetTime(now);
    GetLegacyAnimationManager()->Update(now, fixedStep);
}

Corva::GameObject& AnimationWorld::NewObject(const char* name)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
    objects.push_back(&gameObject);
    return gameObject;
}

Vector3f AnimationWorld::RootPosition(Corva::GameObject& gameObject)
{
    return gameObject.GetTransform()->GetLocalPosition();
}
} // namespace AnimationTesting
