/*
 * Starts the engine with physics once per process and builds game objects on top of it. Registrars
 * made at namespace scope only queue their callbacks; EnsurePhysicsEngine runs the class callbacks
 * before the classes are initialised and the message callbacks before the handler table is built.
 * A registrar made after that start is queued but not run.
 */
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

#include <vector>

#include "Runtime/Core/GameObjects/Tests/TransformedGameObject.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModuleRegistration.h"

namespace PhysicsTesting
{
namespace
{
struct Extensions
{
    std::vector<EngineExtension> classes;
    std::vector<EngineExtension> messages;
};

// A static inside the function is built on first use, so registrars in other source files can add
// to it whatever the order of static initialisation.
Extensions& GetExtensions()
{
    static Extensions extensions;
    return extensions;
}
} // namespace

EngineExtensionRegistrar::EngineExtensionRegistrar(EngineExtension registerClasses, EngineExtension registerMessages)
{
    if (registerClasses)
        GetExtensions().classes.push_back(registerClasses);
    if (registerMessages)
        GetExtensions().messages.push_back(registerMessages);
}

void EnsurePhysicsEngine()
{
    static bool done = false;
    // A binary whose own start brought the kit up (the scripting host's) is started already.
    if (done || GetPhysicsSDK())
    {
        done = true;
        return;
    }
    // Set before the work begins, so a nested call made during the start returns at once.
    done = true;
    RegisterPhysicsClasses();
    // Before the engine table's stand-ins take the remaining classes.
    for (EngineExtension extension : GetExtensions().classes)
        extension();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    for (EngineExtension extension : GetExtensions().messages)
        extension();
    GetMessageHandler()->Initialize();
    BuildGlobalManagerClassIDs();
}

Corva::GameObject& MakeGameObject(const char* name, const Vector3f& position, Transform* parent, bool active)
{
    EnsurePhysicsEngine();
    // Made inactive, so that the parent and position are in place before activation.
    Corva::GameObject* gameObject = &GameObjectTesting::MakeTransformedGameObject(name, false);
    Transform* transform = gameObject->GetTransform();
    if (parent)
        transform->SetParent(parent);
    // Set after the parent, so that attaching cannot move the object away from the requested world
    // position.
    transform->SetPosition(position);
    if (active)
        gameObject->Activate();
    return *gameObject;
}

} // namespace PhysicsTesting
