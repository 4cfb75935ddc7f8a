#pragma once
// The 2D physics module object: the fixed step (simulate, write the awake bodies' poses back
// parent before child, report the contacts) and the per-frame interpolation of the bodies that
// ask for it. It also switches the colliders' transform-change message off while it writes poses,
// so that colliders do not rebuild their fixtures for moves the simulation made.

#include <vector>

#include "Runtime/Core/Modules/ModuleInterfaces.h"

class Physics2DManager : public IPhysics2D
{
public:
    static constexpr int kDepthListCount = 64;
    static constexpr int kColliderClassID = 53;

    Physics2DManager();
    virtual ~Physics2DManager();

    void FixedUpdate() override;
    void DynamicUpdate() override;

    void SetColliderMessagesEnabled(bool on);
    bool GetColliderMessagesEnabled() const { return m_ColliderMessagesEnabled; }
    const std::vector<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    bool GetBodyListsDirty() const { return m_BodyListsDirty; }

private:
    std::vector<int> m_ColliderClassIDs;
    bool m_ColliderMessagesEnabled = true;
    bool m_BodyListsDirty = true;
};
