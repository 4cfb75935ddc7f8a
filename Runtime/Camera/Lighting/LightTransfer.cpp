// The light's serialized fields, in file order, for the four transfers.

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Light, false)

namespace
{
// The culling mask's node: a 32-bit layer mask.
struct LayerBitField
{
    // Wrapping the bits in a struct gives the mask its own typed node with an m_Bits child, where
    // a bare integer would be stored as a plain number.
    UInt32 m_Bits = 0;

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bits, "m_Bits");
    }
};
}  // namespace

template <class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

// The order of these calls is the stored layout, so moving, adding or removing one changes what
// existing data is read as.
template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The version is only recorded by the transfer that builds the type tree; for the others this
    // branch is not compiled in.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x200800);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 0x800);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800000);
    // Pads after the flags so that the next field starts on an aligned offset.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    // The same code reads and writes. The member is copied in for a writing transfer and copied
    // back for a reading one; without the copy back a loaded mask would be lost.
    LayerBitField mask;
    mask.m_Bits = m_CullingMask;
    transfer.Transfer(mask, "m_CullingMask");
    m_CullingMask = mask.m_Bits;
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Light)
