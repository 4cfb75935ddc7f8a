// The renderer's serialized fields, in file order, for the four transfers.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
// The lightmap tiling and offset as the file names it: a "Vector4f" of four floats.
struct TilingOffsetField
{
    Vector4f& value;

    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
        transfer.Transfer(value.w, "w");
    }
};
} // namespace

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    TilingOffsetField tilingOffset{m_LightmapTilingOffset};
    transfer.Transfer(tilingOffset, "m_LightmapTilingOffset", 0x800001 | 0x200000);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    // An ID that names no sorting layer gives index 0.
    if constexpr (TransferFunction::IsReading())
        m_SortingLayerIndex = (SInt16)TagManager::SortingLayerIDToIndex(m_SortingLayerID);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Renderer)
