/*
 * Decides whether two fixtures may form a contact by testing body types, then the colliders'
 * enabled flags, then the layer matrix. The first test that fails ends the decision, and the
 * filter bits of the fixtures are not consulted.
 */
#include "Runtime/Physics2D/ContactFilter2D.h"

#include <box2d/box2d.h>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
ContactFilter2D g_ContactFilter;

Collider2D* ColliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}
} // namespace

ContactFilter2D& GetContactFilter2D()
{
    return g_ContactFilter;
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const bool anyDynamic =
        fixtureA->GetBody()->GetType() == b2_dynamicBody || fixtureB->GetBody()->GetType() == b2_dynamicBody;
    if (!anyDynamic && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    // A fixture without a collider has nothing to be disabled and passes.
    if ((a && !a->GetEnabled()) || (b && !b->GetEnabled()))
        return false;
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    Corva::GameObject* objectA = a ? a->GetGameObject() : nullptr;
    Corva::GameObject* objectB = b ? b->GetGameObject() : nullptr;
    // The matrix applies only when the settings and both game objects exist; otherwise the pair
    // collides.
    if (settings && objectA && objectB && settings->GetIgnoreLayerCollision(int(objectA->GetLayer()), int(objectB->GetLayer())))
        return false;
    return true;
}
