#pragma once
// The base of everything that can be attached to a game object.

#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Core/Objects/PPtr.h"

// The operation a component's Deactivate receives.
enum DeactivateOperation
{
    kNormalDeactivate = 0,
    kDeprecatedDeactivateToggleForLevelLoad = 1,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3,
};

// Supported-message mask bits.
enum SupportedMessageMask
{
    kSupportsCollisionStay = 1 << 0,
    kSupportsCollisionEnterExit = 1 << 1,
    kSupportsTransformChanged = 1 << 3,
    kSupportsOnWillRenderObject = 1 << 4,
    kSupportsVelocityChanged = 1 << 5,
    kSupportsOnAnimatorMove = 1 << 6,
    kSupportsOnAnimatorIK = 1 << 7,
    kSupportsCollision2D = 1 << 8,
};

namespace Corva
{
class GameObject;

class Component : public EditorExtension
{
    CORVA_OBJECT_CLASS(Component, EditorExtension, 2)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Component(int memoryLabel, ObjectCreationMode mode);

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;

    virtual int GetSupportedMessageMask() const;
    virtual void SetSupportedMessageMask(int mask);
    virtual void OnBeforeDestroy();
    virtual void Deactivate(int operation);

    // Resolves on first use.
    GameObject* GetGameObject();
    GameObject* GetGameObject() const { return const_cast<Component*>(this)->GetGameObject(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // The game object's side of the link; used by GameObject only.
    void SetGameObjectInternal(GameObject* gameObject);

    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);
    void HandleMessage(const MessageIdentifier& message, MessageData& data);

protected:
    CachedRef<GameObject> m_GameObject;
};

} // namespace Corva
