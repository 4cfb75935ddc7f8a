/*
 * Supplies a behaviour that links its own node into the behaviour manager and logs its tag on each
 * update, with helpers to create and destroy it. The log is one list shared by the whole process,
 * so tests clear it before they compare. Classes must be registered before a behaviour is
 * produced.
 */
#include "Runtime/Core/GameObjects/Tests/BehaviourTestSupport.h"

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace BehaviourTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(TestBehaviour, false)

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void TestBehaviour::AddToManager()
{
    ++m_Adds;
    GetBehaviourManager().AddBehaviour(m_Node, m_Order);
}

void TestBehaviour::RemoveFromManager()
{
    ++m_Removes;
    // Unlinks through the node itself without asking for the manager, so leaving also works after
    // the managers have been torn down.
    m_Node.RemoveFromList();
}

void TestBehaviour::Update()
{
    ++m_Updates;
    Calls().push_back(m_Tag);
    if (m_OnUpdate)
        m_OnUpdate(*this);
}

void RegisterBehaviourTestClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Object::RegisterClassCallbacks(TestBehaviour::ClassID, &TestBehaviour::RegisterClass, nullptr, nullptr, nullptr);
}

void EnsureBehaviourClasses()
{
    RegisterBehaviourTestClasses();
    GameObjectTesting::EnsureEngineInitialized();
}

TestBehaviour& AddTestBehaviour(Corva::GameObject& gameObject, const char* tag, int order, bool enabled)
{
    auto* behaviour =
        static_cast<TestBehaviour*>(Object::Produce(TestBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Tag, order and enabled state are set before attaching, because attaching to an active object
    // can join the manager at once, and joining reads m_Order.
    behaviour->m_Tag = tag;
    behaviour->m_Order = order;
    if (!enabled)
        behaviour->SetEnabled(false);
    gameObject.AddComponentInternal(*behaviour);
    return *behaviour;
}

namespace
{
void DeactivateHierarchy(Corva::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        gameObject.GetComponentAtIndex(i).Deactivate(kWillDestroyGameObjectDeactivate);
    // Without a transform the loop below ends at once.
    Transform* transform = gameObject.GetTransform();
    for (int i = 0; transform && i < transform->GetChildCount(); ++i)
        DeactivateHierarchy(*transform->GetChild(i)->GetGameObject());
}
} // namespace

void DestroyWithDeactivation(Corva::GameObject& gameObject)
{
    DeactivateHierarchy(gameObject);
    GameObjectTesting::DestroyHierarchy(gameObject);
}
} // namespace BehaviourTesting
