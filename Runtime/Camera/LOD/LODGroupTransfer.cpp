// The LOD group's serialized fields, in file order, for the four transfers.

#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Camera/LOD/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

template <class TransferFunction>
void LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
}

template <class TransferFunction>
void LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(renderers, "renderers");
}

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint", 0x200000);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    // No alignment follows the flag. Levels beyond the eighth have no bit in a mask.
    if constexpr (TransferFunction::IsReading())
        CutToMaximumLevels();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(LODGroup)
