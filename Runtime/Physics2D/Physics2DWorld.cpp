/*
 * Owns one Box2D world, its ground body and its manager in a single file-level state that the
 * accessors read. CreatePhysics2DWorld fills that state and only then installs the player loop
 * hooks, which pass fixed and dynamic updates on to the manager. DestroyPhysics2DWorld unhooks
 * first and then deletes, so the two functions form a pair that can be run again.
 */
#include "Runtime/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
struct Physics2DModuleState
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
};

Physics2DModuleState g_Physics2D;

void Physics2DFixedUpdateHook()
{
    // The manager is null before creation and after destruction, and an update then does nothing.
    if (g_Physics2D.manager)
        g_Physics2D.manager->FixedUpdate();
}

void Physics2DDynamicUpdateHook()
{
    if (g_Physics2D.manager)
        g_Physics2D.manager->DynamicUpdate();
}
} // namespace

void CreatePhysics2DWorld()
{
    // A second call keeps the existing world, because replacing it would leave the old bodies
    // without an owner.
    if (g_Physics2D.world)
        return;
    g_Physics2D.manager = NewObjectWithLabel<Physics2DManager>(kMemPhysics);
    SetIPhysics2D(g_Physics2D.manager);
    // The settings' own gravity replaces this one when they are loaded.
    g_Physics2D.world = NewObjectWithLabel<b2World>(kMemPhysics, b2Vec2(0, -9.81f));
    // b2World keeps only pointers to the listener and the filter, so both must outlive it.
    g_Physics2D.world->SetContactListener(&GetCollisionListener2D());
    g_Physics2D.world->SetContactFilter(&GetContactFilter2D());
    b2BodyDef groundDef;
    groundDef.type = b2_staticBody;
    g_Physics2D.groundBody = g_Physics2D.world->CreateBody(&groundDef);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DFixedUpdate = &Physics2DFixedUpdateHook;
    hooks.physics2DUpdate = &Physics2DDynamicUpdateHook;
}

void DestroyPhysics2DWorld()
{
    // The hooks go first, so the loop cannot step a world that is being deleted.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DFixedUpdate = nullptr;
    hooks.physics2DUpdate = nullptr;
    // The world takes its bodies, fixtures and joints with it.
    DeleteObjectWithLabel(g_Physics2D.world, kMemPhysics);
    g_Physics2D.world = nullptr;
    g_Physics2D.groundBody = nullptr;
    DeleteObjectWithLabel(g_Physics2D.manager, kMemPhysics);
    g_Physics2D.manager = nullptr;
    SetIPhysics2D(nullptr);
}

b2World* GetPhysics2DWorld()
{
    return g_Physics2D.world;
}

b2Body* GetPhysics2DGroundBody()
{
    return g_Physics2D.groundBody;
}

Physics2DManager* GetPhysics2DManager()
{
    return g_Physics2D.manager;
}
