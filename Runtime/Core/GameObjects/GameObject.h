#pragma once
// A named container of components with a layer, a tag and an active flag. Its place in the
// hierarchy lives in its Transform.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Objects/InternedName.h"

class Transform;
class LoadedObjectQueue;
struct AABB;

namespace Corva
{
class GameObject;

struct ComponentPair
{
    int classID;
    CachedRef<Component> component;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(classID, "first");
        transfer.Transfer(component, "second");
    }
};

// A node of the global lists of active game objects.
struct GameObjectListNode
{
    GameObjectListNode* previous;
    GameObjectListNode* next;
    GameObject* owner;

    bool IsLinked() const { return next != this; }
    void Unlink();
    void InsertBefore(GameObjectListNode& position);
};

// List 0: active game objects with a tag; list 1: active untagged ones.
struct SceneGameObjectLists
{
    GameObjectListNode tagged;
    GameObjectListNode untagged;
};
SceneGameObjectLists& GetSceneGameObjectLists();

class GameObject : public EditorExtension
{
    CORVA_OBJECT_CLASS(GameObject, EditorExtension, 1)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GameObject(int memoryLabel, ObjectCreationMode mode);
    ~GameObject() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;

    // Components.
    int GetComponentCount() const { return (int)m_Component.size(); }
    Component& GetComponentAtIndex(int index);
    // Null when the entry's component does not resolve.
    Component* GetComponentPtrAtIndex(int index) { return m_Component[(size_t)index].component.Get(); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[(size_t)index].classID; }
    // Without resolving (and so without loading) the component.
    int GetComponentInstanceIDAtIndex(int index) const { return m_Component[(size_t)index].component.GetInstanceID(); }
    Component* GetComponentExactClass(int classID);
    Component* GetComponentDerivedFrom(int classID);
    // For class 114 the first script component whose managed class is the script's or derives from it.
    Component* QueryComponentOrScript(int classID, Object* monoScript);
    // The script calls that add a component by class name or by managed System.Type, with the
    // usual rules: the new component's managed wrapper, or null with the reason logged against
    // this game object.
    ScriptingObject* AddComponentByName(const char* className);
    ScriptingObject* AddComponentWithType(ScriptingObject* systemType);
    int CountDerivedComponents(int classID);
    int GetComponentIndex(const Component* component);
    Transform* GetTransform();
    void AddComponentInternal(Component& component);
    void AddComponentRaw(Component& component);
    void RemoveComponentAtIndex(int index);

    // Activation.
    bool IsActive() const { return m_IsActive; }
    // The stored flag alone, without an activation pass.
    void SetActiveFlag(bool active) { m_IsActive = active; }
    bool IsActiveInHierarchy();
    void Activate();
    void Deactivate(int operation);
    void SetActive(bool active);
    void SetActiveRecursively(bool active);
    void RefreshActivation();
    void UpdateActiveListMembership();
    bool IsBeingActivated() const { return m_ActivationInProgress != 0; }
    bool IsBeingDestroyed() const { return m_BeingDestroyed != 0; }

    // Layer, tag and static flags.
    void SetLayer(unsigned layer);
    unsigned GetLayer() const { return m_Layer; }
    void SetTag(UInt16 tag);
    UInt16 GetTag() const { return m_Tag; }
    bool IsStatic() const { return false; }
    bool IsStaticBatchable() const { return false; }
    void SetIsStatic(bool) {}

    // Messages and destruction.
    void SendMessage(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    void UpdateSupportedMessages();
    int GetSupportedMessages() const { return (int)m_SupportedMessages; }
    void PrepareForDestruction();

    GameObjectListNode& GetActiveListNode() { return m_ActiveNode; }

    // Registered as the class's init and cleanup callbacks: the active lists.
    static void InitializeClass();
    static void CleanupClass();

private:
    void ActivateAwakeRecursively(int operation, ::LoadedObjectQueue& queue);
    void ActivateHierarchy(int operation);

    dynamic_array<ComponentPair> m_Component;
    unsigned m_Layer = 0;
    UInt16 m_Tag = 0;
    bool m_IsActive = false;
    UInt8 m_ActiveInHierarchyCache = 255;
    UInt8 m_BeingDestroyed = 0;
    UInt8 m_ActivationInProgress = 0;
    UInt32 m_SupportedMessages = 0;
    InternedName m_Name;
    GameObjectListNode m_ActiveNode;
};

// Local bounds of the object from its renderer or mesh filter; false (zero bounds) when neither.
// The renderers' library answers through the function it installs (the core cannot link it).
bool CalculateObjectLocalBounds(GameObject& gameObject, AABB& out);
typedef bool (*ObjectLocalBoundsFunction)(GameObject& gameObject, AABB& out);
void SetObjectLocalBoundsFunction(ObjectLocalBoundsFunction function);
} // namespace Corva
