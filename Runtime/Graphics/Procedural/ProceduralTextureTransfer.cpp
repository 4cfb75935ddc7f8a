// The procedural texture's fields in files, after the named object's.

#include "Runtime/Graphics/Procedural/ProceduralTexture.h"

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

namespace
{
// The baked data's size and format as "TextureParameters".
struct BakedParameters
{
    ProceduralTextureParameters* value;
    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value->width, "width");
        transfer.Transfer(value->height, "height");
        transfer.Transfer(value->mipLevels, "mipLevels");
        transfer.Transfer(value->textureFormat, "textureFormat");
    }
};
} // namespace

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    // Four formats exist; anything else generates as the first.
    if (m_Format < 0 || m_Format > 3)
        m_Format = 0;
    // The baked data sits between the sampler settings and the usage mode and colour space.
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    BakedParameters parameters{&m_BakedParameters};
    transfer.Transfer(parameters, "m_BakedParameters");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}
