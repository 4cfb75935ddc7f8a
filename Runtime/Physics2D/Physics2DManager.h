#pragma once
// The 2D physics module object: the fixed step (simulate, write the awake bodies' poses back
// parent before child, report the contacts) and the per-frame interpolation of the bodies that
// ask for it. It also switches the colliders' transform-change message off while it writes poses,
// so that colliders do not rebuild their fixtures for moves the simulation made.

#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"

class Rigidbody2D;

class Physics2DManager : public IPhysics2D
{
public:
    static constexpr int kDepthListCount = 64;
    static constexpr int kColliderClassID = 53;

    Physics2DManager();
    virtual ~Physics2DManager();

    void FixedUpdate() override;
    void DynamicUpdate() override;
    void* ConvertCollision2DToScripting(const ContactRecord2D& report) override;

    // Into the tail of its depth's bucket (at most 63): on creation and when its parent changes.
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    List<Rigidbody2D>& GetDepthList(int depth) { return m_DepthLists[depth]; }
    List<Rigidbody2D>& GetInterpolatedBodies() { return m_InterpolatedBodies; }

    void SetColliderMessagesEnabled(bool on);
    bool GetColliderMessagesEnabled() const { return m_ColliderMessagesEnabled; }
    const std::vector<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    bool GetBodyListsDirty() const { return m_BodyListsDirty; }

private:
    // Reads the body's simulated pose (resetting a NaN one) and writes it to its transform.
    void WriteBodyPose(Rigidbody2D& body);

    List<Rigidbody2D> m_DepthLists[kDepthListCount];
    List<Rigidbody2D> m_InterpolatedBodies;
    std::vector<int> m_ColliderClassIDs;
    bool m_ColliderMessagesEnabled = true;
    bool m_BodyListsDirty = true;
};

// The scripting layer's conversion of a 2D contact report (2D physics runs without one: then
// ConvertCollision2DToScripting answers null).
using ScriptingCollision2DConversion = void* (*)(const ContactRecord2D& report);
void SetScriptingCollision2DConversion(ScriptingCollision2DConversion conversion);
