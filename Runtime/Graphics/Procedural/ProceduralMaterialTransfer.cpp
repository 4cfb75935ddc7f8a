// The procedural material's fields in files, after the material's own.

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"

#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceInputSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_SubstanceFlags, "m_Flags");
    // The copy into m_LoadingBehavior must come before the bit is cleared and before that field
    // has its own transfer, so that a value the file holds there replaces this one. With the old
    // bit worth 1, flags of 5 give a loading behaviour of 1 and leave 4.
    if constexpr (TransferFunction::IsReading())
    {
        // Older files kept the loading behaviour in the lowest flag bit.
        m_LoadingBehavior = (int)(m_SubstanceFlags & kOldLoadingBehavior);
        m_SubstanceFlags &= ~kOldLoadingBehavior;
    }
    m_SubstanceFlags &= ~kInputChangedAtRuntime;
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    // An empty prototype name falls back to the object's own name, so this has to follow the base
    // transfer.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    // The wrapper only points at m_Hash, so bytes read through it land in the material itself.
    SubstanceHash hash{m_Hash};
    transfer.Transfer(hash, "m_Hash");
}
