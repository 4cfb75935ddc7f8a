#pragma once
// The component accessors that GameObject and Component share: the first component of a class
// ID on a game object, matched exactly or by derivation.

namespace Corva
{
class Component;
class GameObject;
} // namespace Corva

enum ComponentAccessor
{
    kAccessTransform,
    kAccessRigidbody,
    kAccessRigidbody2D,
    kAccessCamera,
    kAccessLight,
    kAccessAnimation,
    kAccessConstantForce,
    kAccessRenderer,
    kAccessAudio,
    kAccessGUIText,
    kAccessNetworkView,
    kAccessGUIElement,
    kAccessGUITexture,
    kAccessCollider,
    kAccessCollider2D,
    kAccessHingeJoint,
    kAccessParticleEmitter,
    kAccessParticleSystem,
    kComponentAccessorCount
};

struct ComponentAccessorRow
{
    int classID;
    bool exact;
};

const ComponentAccessorRow& GetComponentAccessorRow(ComponentAccessor accessor);
// Null when the game object has no match, or when no class of this build has the ID.
Corva::Component* FindAccessorComponent(Corva::GameObject& gameObject, ComponentAccessor accessor);
