#pragma once
// The base of every component that can be switched on and off and may take part in the
// per-frame phases. It keeps its membership in the behaviour managers in step with one
// condition: enabled, and its game object active in the hierarchy.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/GameObjects/Component.h"

class Behaviour;
typedef ListNode<Behaviour> BehaviourListNode;

class Behaviour : public Corva::Component
{
    CORVA_OBJECT_CLASS(Behaviour, Corva::Component, 8)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Behaviour(int memoryLabel, ObjectCreationMode mode);

    // The per-phase operations the managers call; nothing here.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Each derived class joins (and leaves) the managers it needs.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    void OnAfterLoad(int mode) override;
    void Deactivate(int operation) override;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_AddedToManager != 0; }
    // Brings manager membership in line with the enabled flag and the game object's state.
    void UpdateEnabledState(bool gameObjectActive);

    // Registered as the class's start-up and shut-down callbacks: the four behaviour managers.
    static void InitializeClass();
    static void CleanupClass();

private:
    bool IsGameObjectActiveInHierarchy();

    UInt8 m_Enabled = 1;
    UInt8 m_AddedToManager = 0;
};
