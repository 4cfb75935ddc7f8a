#pragma once
// A controller that runs another controller's state machines with some of its clips replaced:
// the base controller's constant, the base clip list with each overridden clip substituted, and a
// binding set of its own built from those, dropped when the base controller or a clip changes.

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/ObjectLink.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

template <>
struct SerializeTraits<AnimationClipOverride>
{
    static const char* GetTypeString() { return "AnimationClipOverride"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // Two references of two 32-bit words each.
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(AnimationClipOverride& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
    CORVA_OBJECT_CLASS(AnimatorOverrideController, RuntimeAnimatorController, 221)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    typedef dynamic_array<AnimationClipOverride> OverrideClipArray;

    AnimatorOverrideController(int memoryLabel, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    // Joins the base controller's users, then tells its own.
    void OnAfterLoad(int mode) override;

    const tarvolo::ControllerConstant* GetControllerConstant() override;
    AnimationSetBindings* GetAnimationSetBindings() override;
    // The base clips, each overridden one replaced by its override when that resolves.
    AnimationClipVector GetAnimationClips() const override;
    std::string StringFromID(UInt32 id) const override;
    // As the effective list, but an entry's override reference whether it resolves or not.
    AnimationClipVector GetLinkedClips() const override;

    virtual void BuildAnimationSetBindings();
    // Drops the built set; the users, which hold pointers into it, hear of it first.
    virtual void ClearAnimationSetBindings();

    AnimationClipVector GetBaseAnimationClips() const;
    RuntimeAnimatorController* GetBaseController() const { return m_Controller.Resolve(); }
    void SetBaseController(RuntimeAnimatorController* controller) { m_Controller = PPtr<RuntimeAnimatorController>(controller); }
    OverrideClipArray& GetClips() { return m_Clips; }
    bool HasBuiltBindings() const { return m_AnimationSetBindings != nullptr; }
    ObjectLink& GetBaseLink() { return m_BaseLink; }

private:
    PPtr<RuntimeAnimatorController> m_Controller;
    OverrideClipArray m_Clips{kMemDynamicArray};
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    tarvolo::memory::TarvoloAllocator m_BindingsAllocator;
    ObjectLink m_BaseLink;
    // A chain of overrides that loops back must not tell itself forever.
    bool m_Clearing = false;
};

void RegisterAnimatorOverrideControllerClass();
// The class initialisation: both handlers (before the message handler is built).
void InitializeAnimatorOverrideControllerClass();
