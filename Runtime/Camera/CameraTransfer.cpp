// The camera's serialized fields, in file order, for the four transfers.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
// Wraps a reference to the rectangle so that it is stored as a nested node of type Rectf with four
// named children. Reading through it writes straight into the camera's member.
struct RectField
{
    Rectf& value;

    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.width, "width");
        transfer.Transfer(value.height, "height");
    }
};

// Gives the plain 32-bit mask its own node with a single m_Bits child, again by reference.
struct BitField
{
    UInt32& bits;

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is recorded only by the transfer that builds the type tree; for the others
        // the call is not compiled in.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits");
    }
};
} // namespace

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // This transfer visits object references alone, and the target texture is the one handled
    // here. A new reference field has to be added to this branch as well as to the full list
    // below.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_TargetTexture, "m_TargetTexture");
        return;
    }
    else
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        // The order and the exact names, spaces included, are the stored layout, so reordering or
        // renaming a field changes the format.
        transfer.Transfer(m_ClearFlags, "m_ClearFlags");
        transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
        RectField viewport{m_NormalizedViewPortRect};
        transfer.Transfer(viewport, "m_NormalizedViewPortRect");
        transfer.Transfer(m_NearClip, "near clip plane");
        transfer.Transfer(m_FarClip, "far clip plane");
        transfer.Transfer(m_FieldOfView, "field of view");
        transfer.Transfer(m_Orthographic, "orthographic");
        // Realigns after the flag so that the next field starts on an aligned offset. The two
        // neighbouring flags further down share one such call.
        transfer.Align();
        transfer.Transfer(m_OrthographicSize, "orthographic size");
        transfer.Transfer(m_Depth, "m_Depth");
        BitField cullingMask{m_CullingMask};
        transfer.Transfer(cullingMask, "m_CullingMask");
        transfer.Transfer(m_RenderingPath, "m_RenderingPath");
        transfer.Transfer(m_TargetTexture, "m_TargetTexture");
        transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
        transfer.Transfer(m_HDR, "m_HDR");
        transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
        transfer.Align();
        transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
        transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Camera)
