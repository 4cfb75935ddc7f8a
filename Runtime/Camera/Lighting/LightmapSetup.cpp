/*
 * Selects the lightmap shader variant for one renderer and binds its data into the device's
 * built-in parameters. SetupLightmaps first checks that the index names a usable set; if not, it
 * only switches keywords and returns false. Otherwise it sets both keyword pairs, then the three
 * textures, then the scale and offset. Keyword and parameter indices come from a table built on
 * first use.
 */
#include "Runtime/Camera/Lighting/LightmapSetup.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace
{
struct LightmapNames
{
    int lightmapOff, lightmapOn, dirLightmapOff, dirLightmapOn;
    // Stays -1 when the lookup finds no such parameter, and BindLightmapTexture then skips that
    // texture. The matrix index follows the same rule.
    int textures[3] = {-1, -1, -1};
    int tilingOffset;
    int matrix = -1;

    LightmapNames()
    {
        lightmapOff = ShaderKeywordMap::Create("LIGHTMAP_OFF");
        lightmapOn = ShaderKeywordMap::Create("LIGHTMAP_ON");
        dirLightmapOff = ShaderKeywordMap::Create("DIRLIGHTMAP_OFF");
        dirLightmapOn = ShaderKeywordMap::Create("DIRLIGHTMAP_ON");
        const char* textureNames[3] = {"corva_Lightmap", "corva_LightmapInd", "corva_LightmapThird"};
        for (int i = 0; i < 3; ++i)
            FindBuiltinTextureParam(textureNames[i], textures[i]);
        ShaderPropertyName st;
        st.Init("corva_LightmapST");
        // The kind bits are stripped, since SetVectorParam takes the plain slot number.
        tilingOffset = (int)((UInt32)st.index & ~(UInt32)kShaderPropertyKindMask);
        FindBuiltinMatrixParam("corva_LightmapMatrix", matrix);
    }
};

const LightmapNames& Names()
{
    static const LightmapNames names;
    return names;
}

void BindLightmapTexture(BuiltinShaderParamValues& values, int index, TextureID id)
{
    if (index < 0)
        return;
    BuiltinTexEnv& env = values.GetWritableTexEnvParam(index);
    env.textureID = id;
    env.dimension = Lumacrest::kTexDim2D;
}
} // namespace

bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool dualLightmaps)
{
    const LightmapNames& names = Names();
    const TextureID* ids = settings ? settings->GetLightmapTextureIDs() : nullptr;
    // The order of the tests matters: ids is null without settings, and the range check must pass
    // before the array is read. Each lightmap owns three consecutive IDs, so index 2 reads ids[6]
    // to ids[8].
    const bool bound = settings && lightmapIndex >= 0 && lightmapIndex < settings->GetLightmapTextureCount() &&
                       ids[lightmapIndex * 3].m_ID != 0;
    // Textures and scale keep their old values here, as the keywords alone select the
    // unlightmapped variant.
    if (!bound)
    {
        g_ShaderKeywords.Enable(names.lightmapOff);
        g_ShaderKeywords.Enable(names.dirLightmapOff);
        g_ShaderKeywords.Disable(names.lightmapOn);
        g_ShaderKeywords.Disable(names.dirLightmapOn);
        return false;
    }

    g_ShaderKeywords.Enable(names.lightmapOn);
    g_ShaderKeywords.Disable(names.lightmapOff);
    const bool directional = settings->GetLightmapsMode() == LightmapSettings::kDirectionalLightmapsMode;
    // Each on/off pair is written in full, so both keywords of a pair are never left enabled by an
    // earlier renderer.
    g_ShaderKeywords.Enable(directional ? names.dirLightmapOn : names.dirLightmapOff);
    g_ShaderKeywords.Disable(directional ? names.dirLightmapOff : names.dirLightmapOn);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const TextureID black = GetBlackTextureID();
    const TextureID* set = ids + lightmapIndex * 3;
    BindLightmapTexture(values, names.textures[0], set[0]);
    // The second and third textures are optional. Black replaces a missing one so that the texture
    // of the previous renderer does not stay bound.
    BindLightmapTexture(values, names.textures[1], set[1].m_ID != 0 ? set[1] : black);
    BindLightmapTexture(values, names.textures[2], set[2].m_ID != 0 ? set[2] : black);
    values.SetVectorParam(names.tilingOffset, tilingOffset);
    if (dualLightmaps && names.matrix >= 0)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        // Column-major: 0 and 5 hold the scale, 12 and 13 the offset. A tilingOffset of (0.5, 0.5,
        // 0.25, 0) takes the coordinate (1, 1) to (0.75, 0.5).
        matrix[0] = tilingOffset.x;
        matrix[5] = tilingOffset.y;
        matrix[12] = tilingOffset.z;
        matrix[13] = tilingOffset.w;
        values.SetMatrixParam(names.matrix, matrix);
    }
    return true;
}
