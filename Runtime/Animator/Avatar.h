#pragma once
// The avatar asset: one avatar constant in a chained allocator of its own, the texts behind the
// constant's identifier hashes, and the links of the Animators that use it. Users hear
// "OnDidModifyAvatar" after a load and before the constant goes with the asset.

#include <map>
#include <string>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/ObjectLinkList.h"

class Avatar : public NamedObject
{
    CORVA_OBJECT_CLASS(Avatar, NamedObject, 90)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr size_t kConstantBlockSize = 4096;

    Avatar(int memoryLabel, ObjectCreationMode mode);
    ~Avatar() override;

    // Tells the users that the avatar changed.
    void OnAfterLoad(int mode) override;
    // Rebuilds the human skeleton's index map when its length no longer fits the human skeleton.
    void CheckConsistency() override;

    // Null when the asset has no constant (none read yet, or the stored one was refused).
    const tarvolo::AvatarConstant* GetAsset() const { return m_Avatar; }
    bool IsHuman() const { return m_Avatar && tarvolo::IsHuman(*m_Avatar); }
    ObjectLinkList& GetUsers() { return m_ObjectUsers; }
    const std::map<UInt32, std::string>& GetTOS() const { return m_TOS; }
    void SetTOS(const std::map<UInt32, std::string>& tos) { m_TOS = tos; }
    UInt32 GetAvatarSize() const { return m_AvatarSize; }
    void SetAvatarSize(UInt32 size) { m_AvatarSize = size; }
    // The constant's allocator, for builders that fill a constant in place.
    tarvolo::memory::ChainedAllocator& GetConstantAllocator() { return m_Allocator; }
    // Takes a constant built in the constant allocator.
    void SetAsset(tarvolo::AvatarConstant* constant) { m_Avatar = constant; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferTOS(TransferFunction& transfer);
    // Frees the constant and every record of it.
    void DropConstant();

    tarvolo::memory::ChainedAllocator m_Allocator;
    tarvolo::AvatarConstant* m_Avatar = nullptr;
    std::map<UInt32, std::string> m_TOS;
    UInt32 m_AvatarSize = 0;
    ObjectLinkList m_ObjectUsers;
};

// Registers the class (and its base) unless it is registered; called before the classes are
// initialised.
void RegisterAvatarClass();
