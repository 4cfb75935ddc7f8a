#pragma once
// Game objects built from code for tests, and a component class that records what reaches it.

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace GameObjectTesting
{
class RecordingComponent : public Corva::Component
{
    CORVA_OBJECT_CLASS(RecordingComponent, Corva::Component, 15)
public:
    RecordingComponent(int label, ObjectCreationMode mode) : Component(label, mode) {}
    void OnAfterLoad(int mode) override;
    void Deactivate(int operation) override;
    int GetSupportedMessageMask() const override { return m_WantsTransformChanged ? 0 : 0; }

    std::string m_Tag;
    bool m_WantsTransformChanged = false;
};

// Destroys its whole game object when it receives "OnBecameVisible".
class DestroyingComponent : public Corva::Component
{
    CORVA_OBJECT_CLASS(DestroyingComponent, Corva::Component, 17)
public:
    DestroyingComponent(int label, ObjectCreationMode mode) : Component(label, mode) {}
};

// Everything that reached a RecordingComponent, in order: "tag:afterload:8", "tag:deactivate:0", ...
std::vector<std::string>& Events();

// Registers the engine classes, the test classes and the message handlers once per process.
void EnsureEngineInitialized();
// A game object with a Transform, made from code and active unless told otherwise.
Corva::GameObject& MakeGameObject(const char* name, bool active = true);
Transform& TransformOf(Corva::GameObject& gameObject);
RecordingComponent& AddRecorder(Corva::GameObject& gameObject, const char* tag);
void DestroyHierarchy(Corva::GameObject& gameObject);
// The component, just produced, given its defaults (ResetToDefaults) and added to the game object
// (which awakens it on an active one).
template <class T>
T& AddWithDefaults(Corva::GameObject& gameObject, T* component)
{
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    return *component;
}
} // namespace GameObjectTesting
