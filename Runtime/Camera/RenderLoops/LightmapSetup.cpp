/*
 * Selects the lightmap keywords for a draw and, when a lightmap exists, publishes its textures and
 * its tiling and offset. SetupLightmaps first resolves the index to a lightmap; if there is none
 * it only switches the keywords off and returns false. Names and keyword IDs are looked up once
 * and shared by later calls. Textures go to the global property sheet, while the transform goes to
 * the device's builtin parameters.
 */
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
struct LightmapNames
{
    int lightmapOn, lightmapOff, dirLightmapOn, dirLightmapOff;
    int lightmap, lightmapInd, lightmapThird;
    int lightmapST, lightmapMatrix;

    static int Property(const char* name)
    {
        ShaderPropertyName property;
        property.Init(name);
        return property.index;
    }
    static int Builtin(const char* name)
    {
        // The builtin setters take the bare index, so the kind bits that a property index carries
        // are masked off.
        return (int)((UInt32)Property(name) & ~(UInt32)kShaderPropertyKindMask);
    }

    LightmapNames()
    {
        lightmapOn = ShaderKeywordMap::Create("LIGHTMAP_ON");
        lightmapOff = ShaderKeywordMap::Create("LIGHTMAP_OFF");
        dirLightmapOn = ShaderKeywordMap::Create("DIRLIGHTMAP_ON");
        dirLightmapOff = ShaderKeywordMap::Create("DIRLIGHTMAP_OFF");
        lightmap = Property("corva_Lightmap");
        lightmapInd = Property("corva_LightmapInd");
        lightmapThird = Property("corva_LightmapThird");
        lightmapST = Builtin("corva_LightmapST");
        lightmapMatrix = Builtin("corva_LightmapMatrix");
    }
};

const LightmapNames& Names()
{
    static const LightmapNames names;
    return names;
}

Texture* OrBlack(Texture2D* texture)
{
    // Keeps a missing optional map from leaving an earlier draw's texture bound under the same
    // name.
    return texture != nullptr ? static_cast<Texture*>(texture) : static_cast<Texture*>(GetBlackTexture());
}
} // namespace

bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool lightmapMatrix)
{
    const LightmapNames& names = Names();
    Texture2D* first = nullptr;
    const LightmapData* data = nullptr;
    // With three lightmaps, -1 and 3 both fail this test and leave first null, just like an entry
    // without a texture.
    if (settings != nullptr && lightmapIndex >= 0 && lightmapIndex < (int)settings->GetLightmaps().size())
    {
        data = &settings->GetLightmaps()[lightmapIndex];
        first = data->m_Lightmap;
    }
    if (first == nullptr)
    {
        // Each keyword pair is switched together, so on and off are not enabled at once. Textures
        // and parameters keep their earlier values.
        g_ShaderKeywords.Enable(names.lightmapOff);
        g_ShaderKeywords.Enable(names.dirLightmapOff);
        g_ShaderKeywords.Disable(names.lightmapOn);
        g_ShaderKeywords.Disable(names.dirLightmapOn);
        return false;
    }
    g_ShaderKeywords.Enable(names.lightmapOn);
    g_ShaderKeywords.Disable(names.lightmapOff);
    // Settings cannot be null here, because first was found through it.
    const bool directional = settings->GetLightmapsMode() == LightmapSettings::kDirectionalLightmapsMode;
    g_ShaderKeywords.Enable(directional ? names.dirLightmapOn : names.dirLightmapOff);
    g_ShaderKeywords.Disable(directional ? names.dirLightmapOff : names.dirLightmapOn);
    if (Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties())
    {
        sheet->SetTexture(names.lightmap, first);
        sheet->SetTexture(names.lightmapInd, OrBlack(data->m_IndirectLightmap));
        sheet->SetTexture(names.lightmapThird, OrBlack(data->m_ThirdLightmap));
    }
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    builtins.SetVectorParam(names.lightmapST, tilingOffset);
    if (lightmapMatrix)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        // Scale sits on the diagonal and offset in the last column, so u becomes u * x + z and v
        // becomes v * y + w: (0.5, 0.25, 0.1, 0.2) takes (1, 1) to (0.6, 0.45).
        matrix.m_Data[0] = tilingOffset.x;
        matrix.m_Data[5] = tilingOffset.y;
        matrix.m_Data[12] = tilingOffset.z;
        matrix.m_Data[13] = tilingOffset.w;
        builtins.SetMatrixParam(names.lightmapMatrix, matrix);
    }
    return true;
}
