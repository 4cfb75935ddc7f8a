/*
 * Keeps the links between a controller, its users and its clips. Messages go out through the user
 * list, while the clip links are rebuilt from whatever the derived class reports as its linked
 * clips. Destruction announces itself to the users before either list is emptied.
 */
#include "Runtime/Animator/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(RuntimeAnimatorController, true)

RuntimeAnimatorController::RuntimeAnimatorController(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_ObjectUsers(this, kMemDynamicArray), m_AnimationClipLinks(this, kMemDynamicArray)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // Must come before the user list is cleared, or nobody would be left to tell.
    m_ObjectUsers.NotifyAll(kOnDidModifyAnimatorController);
    m_AnimationClipLinks.Clear();
    m_ObjectUsers.Clear();
}

void RuntimeAnimatorController::NotifyObjectUsers(const MessageIdentifier& message)
{
    m_ObjectUsers.NotifyAll(message);
}

void RuntimeAnimatorController::RebuildClipLinks()
{
    const AnimationClipVector clips = GetLinkedClips();
    // Dropping the old links first keeps a repeated rebuild from linking a clip twice. Clips that
    // do not resolve are skipped, so fewer links than reserved may result.
    m_AnimationClipLinks.Clear();
    m_AnimationClipLinks.Reserve((int)clips.size());
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference.Resolve())
            ObjectLinkList::LinkMutual(clip->GetUsers(), m_AnimationClipLinks);
}

template <class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(RuntimeAnimatorController)

void RegisterRuntimeAnimatorControllerClass()
{
    if (!Object::HasClassCallbacks(RuntimeAnimatorController::ClassID))
        Object::RegisterClassCallbacks(RuntimeAnimatorController::ClassID, &RuntimeAnimatorController::RegisterClass,
                                       nullptr, nullptr, nullptr);
}
