// The time-driven side of the 2D module: one fixed step and the per-frame pass.

#include <box2d/box2d.h>

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    if (!world)
        return;
    TimeManager* time = GetTimeManager();
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const float step = time ? time->GetFixedDeltaTime() : 0.02f;
    world->Step(step, settings ? settings->GetVelocityIterations() : 8,
                settings ? settings->GetPositionIterations() : 3);
    SetColliderMessagesEnabled(false);
    m_BodyListsDirty = false;
    SetColliderMessagesEnabled(true);
    // Receivers of this step's reports may not destroy what the reports still point at.
    const unsigned char disallow = GetDisallowImmediateDestroy();
    SetDisallowImmediateDestroy(1);
    SetDisallowImmediateDestroy(disallow);
}

void Physics2DManager::DynamicUpdate() {}
