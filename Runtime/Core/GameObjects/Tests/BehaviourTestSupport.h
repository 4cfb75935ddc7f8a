#pragma once
// A plain behaviour for tests: joins BehaviourManager at its order, records every call, and can
// run an action from inside its Update; and a component holding references, for the clone tests.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

namespace BehaviourTesting
{
class TestBehaviour : public Behaviour
{
    CORVA_OBJECT_CLASS(TestBehaviour, Behaviour, 16)
public:
    TestBehaviour(int label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}

    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;

    BehaviourListNode m_Node;
    int m_Order = 0;
    std::string m_Tag;
    int m_Adds = 0;
    int m_Removes = 0;
    int m_Updates = 0;
    std::function<void(TestBehaviour&)> m_OnUpdate;
};

// The tags of the behaviours called, in order.
std::vector<std::string>& Calls();

// Registers the test classes' callbacks only (for binaries that initialise the engine themselves).
void RegisterBehaviourTestClasses();
// Registers the test classes before the engine's and initialises the engine, once per process.
void EnsureBehaviourClasses();
// A test behaviour added to the game object; it joins its manager when enabled on an active object.
TestBehaviour& AddTestBehaviour(Corva::GameObject& gameObject, const char* tag, int order, bool enabled = true);
// Deactivates each component first, the way the object model destroys components.
void DestroyWithDeactivation(Corva::GameObject& gameObject);
} // namespace BehaviourTesting
