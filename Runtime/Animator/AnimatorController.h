#pragma once
// The controller asset loaded from files: its controller constant in a chained allocator of its
// own, the table of the names behind its hashes and its clips. The binding set over the clips is
// built on first use from an allocator of its own, dropped when a clip changes (a clip that drops
// its muscle data frees what the set points at) and built again on the next request.

#include <map>
#include <string>

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Tarvolo/Memory.h"

class AnimatorController : public RuntimeAnimatorController
{
    CORVA_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, 91)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr size_t kConstantBlockSize = 4096;

    AnimatorController(int memoryLabel, ObjectCreationMode mode);
    ~AnimatorController() override;

    // Links the clips and builds the binding set once.
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override {}

    const tarvolo::ControllerConstant* GetControllerConstant() override { return m_Controller; }
    AnimationSetBindings* GetAnimationSetBindings() override;
    AnimationClipVector GetAnimationClips() const override { return m_AnimationClips; }
    std::string StringFromID(UInt32 id) const override;
    AnimationClipVector GetLinkedClips() const override { return m_AnimationClips; }

    // A clip changed: the set is dropped and the users are told.
    void OnDidModifyMotion();
    bool HasBuiltBindings() const { return m_AnimationSetBindings != nullptr; }

    // For producers and tests that fill a controller in code.
    tarvolo::memory::ChainedAllocator& GetConstantAllocator() { return m_Allocator; }
    void SetControllerConstant(tarvolo::ControllerConstant* constant, UInt32 size)
    {
        m_Controller = constant;
        m_ControllerSize = size;
    }
    AnimationClipVector& GetClipReferences() { return m_AnimationClips; }
    std::map<UInt32, std::string>& GetTOS() { return m_TOS; }
    UInt32 GetControllerSize() const { return m_ControllerSize; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferTOS(TransferFunction& transfer);
    void BuildAnimationSetBindings();
    void ClearAnimationSetBindings();

    AnimationClipVector m_AnimationClips;
    tarvolo::memory::ChainedAllocator m_Allocator;
    tarvolo::ControllerConstant* m_Controller = nullptr;
    UInt32 m_ControllerSize = 0;
    tarvolo::memory::TarvoloAllocator m_BindingsAllocator;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    std::map<UInt32, std::string> m_TOS;
};

void RegisterAnimatorControllerClass();
// The class initialisation: the "OnDidModifyMotion" handler (before the message handler is built).
void InitializeAnimatorControllerClass();
