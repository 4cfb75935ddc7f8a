#pragma once
// Asked by Box2D before it makes a contact: static and kinematic pairs meet only through a
// trigger, disabled colliders meet nothing, and the settings' layer matrix has the last word.

#include <box2d/b2_world_callbacks.h>

class ContactFilter2D : public b2ContactFilter
{
public:
    ~ContactFilter2D() override = default;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

ContactFilter2D& GetContactFilter2D();
