#pragma once
// What an Animator's controller reference points to: hands out the controller constant, the
// binding set built for it, its clips and the names behind its hashes, and keeps two link lists,
// the objects that use it and the clips it plays, so that changes travel both ways.

#include <string>
#include <vector>

#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/ObjectLinkList.h"
#include "Runtime/Core/Objects/PPtr.h"

class AnimationClip;
struct AnimationSetBindings;
struct MessageIdentifier;
namespace tarvolo
{
struct ControllerConstant;
}

class RuntimeAnimatorController : public NamedObject
{
    CORVA_OBJECT_CLASS(RuntimeAnimatorController, NamedObject, 93)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<PPtr<AnimationClip>> AnimationClipVector;

    RuntimeAnimatorController(int memoryLabel, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    virtual const tarvolo::ControllerConstant* GetControllerConstant() = 0;
    virtual AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual AnimationClipVector GetAnimationClips() const = 0;
    // "" for a hash without a name.
    virtual std::string StringFromID(UInt32 id) const = 0;
    // Links this controller and every clip of GetLinkedClips that resolves, both ways.
    virtual void RebuildClipLinks();
    virtual AnimationClipVector GetLinkedClips() const = 0;

    // Tells every user, last linked first.
    void NotifyObjectUsers(const MessageIdentifier& message);
    ObjectLinkList& GetUsers() { return m_ObjectUsers; }
    ObjectLinkList& GetClipLinks() { return m_AnimationClipLinks; }

protected:
    ObjectLinkList m_ObjectUsers;
    ObjectLinkList m_AnimationClipLinks;
};

void RegisterRuntimeAnimatorControllerClass();
