/*
 * Loads, writes and tears down an avatar whose constant lives in the asset's own allocator, so it
 * is released in one step and not record by record. A constant being read is checked before it is
 * kept, and one that fails is dropped, which leaves m_Avatar null. CheckConsistency can replace
 * the human index map in place, while OnAfterLoad and the destructor send the users the same
 * message.
 */
#include "Runtime/Animator/Avatar.h"

#include "Runtime/Animator/TOSTransfer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Avatar, false)

namespace
{
// An m_TOS entry takes at least its key and its text's length.
} // namespace

Avatar::Avatar(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_Allocator(kConstantBlockSize), m_ObjectUsers(this, kMemDynamicArray)
{
}

Avatar::~Avatar()
{
    // Users drop what they built on the constant while it is still there.
    m_ObjectUsers.NotifyAll(kOnDidModifyAvatar);
    m_ObjectUsers.Clear();
    m_TOS.clear();
    DropConstant();
}

void Avatar::DropConstant()
{
    // The constant lies in the allocator's memory, so the pointer must not outlive the reset;
    // pointers handed out by GetAsset end here too.
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

void Avatar::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // This goes out even when the stored constant was refused, so users must be ready for a null
    // GetAsset.
    m_ObjectUsers.NotifyAll(kOnDidModifyAvatar);
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (!m_Avatar || !m_Avatar->m_Human.Get() || !m_Avatar->m_Human->m_Skeleton.Get())
        return;
    const tarvolo::Skeleton& human = *m_Avatar->m_Human->m_Skeleton;
    // Only the lengths are compared: a map of 0 entries for 25 human nodes is rebuilt, one of 25
    // is kept whatever it holds.
    if (human.m_Count == 0 || m_Avatar->m_HumanSkeletonIndexCount == human.m_Count)
        return;
    // The map comes from the constant's allocator and so goes with it; if this fails, the old
    // array and count stay as a pair.
    SInt32* indices = static_cast<SInt32*>(m_Allocator.Allocate(human.m_Count * sizeof(SInt32), alignof(SInt32)));
    if (!indices)
        return;
    const tarvolo::Skeleton* avatar = m_Avatar->m_AvatarSkeleton.Get();
    if (avatar)
        tarvolo::BuildSkeletonIndexMap(indices, human, *avatar);
    else
        for (UInt32 i = 0; i < human.m_Count; ++i)
            indices[i] = -1;
    // The old array stays in the allocator until the asset goes.
    m_Avatar->m_HumanSkeletonIndexArray.Set(indices);
    m_Avatar->m_HumanSkeletonIndexCount = human.m_Count;
}

template <class TransferFunction>
void Avatar::TransferConstant(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        tarvolo::AvatarConstant constant;
        transfer.Transfer(constant, "m_Avatar");
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        // Without a constant the empty one is written; the asset is not changed by writing it.
        tarvolo::AvatarConstant empty;
        transfer.Transfer(m_Avatar ? *m_Avatar : empty, "m_Avatar");
    }
    else if constexpr (TransferFunction::IsReading())
    {
        tarvolo::ReadContext context;
        context.allocator = &m_Allocator;
        // The context is a local, so the outer allocator is put back before it goes out of scope.
        void* outer = transfer.GetAllocator();
        transfer.SetAllocator(&context);
        if (!m_Avatar)
        {
            // The stored size pre-sizes the first block, but never beyond what the file holds.
            const size_t remaining = transfer.GetStream().GetRemaining();
            // With a stored size of 1,000,000 and 6,000 bytes left, 6,000 are reserved.
            m_Allocator.Reserve(m_AvatarSize < remaining ? m_AvatarSize : remaining);
            m_Avatar = m_Allocator.Construct<tarvolo::AvatarConstant>();
        }
        if (m_Avatar)
            transfer.Transfer(*m_Avatar, "m_Avatar");
        else
            tarvolo::RefuseRecordField(transfer, "m_Avatar", "no memory for the constant");
        transfer.SetAllocator(outer);
        // The first fault is the one reported: the reader's own, then data that ended early, and
        // only then the content check.
        std::string fault = context.failure;
        if (fault.empty() && transfer.HasFailed())
            fault = "the data ends inside the constant";
        if (fault.empty())
            fault = tarvolo::CheckAvatarConstant(*m_Avatar);
        if (!fault.empty())
        {
            CacheReaderBase* cacher = transfer.GetStream().GetCacher();
            ErrorStringObject("Refusing the avatar constant of '" + std::string(GetName()) + "' in '" +
                                  (cacher ? cacher->GetPathName() : std::string()) + "': " + fault,
                              GetInstanceID());
            // Only the constant is given up; Transfer goes on to read m_TOS.
            DropConstant();
        }
    }
}

template <class TransferFunction>
void Avatar::TransferTOS(TransferFunction& transfer)
{
    TransferTOSMap(transfer, m_TOS, "avatar", GetName(), GetInstanceID());
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Must precede the constant, whose reading uses it to size the first block.
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    TransferConstant(transfer);
    TransferTOS(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Avatar)

void RegisterAvatarClass()
{
    if (!Object::HasClassCallbacks(Avatar::ClassID))
        Object::RegisterClassCallbacks(Avatar::ClassID, &Avatar::RegisterClass, nullptr, nullptr, nullptr);
}
