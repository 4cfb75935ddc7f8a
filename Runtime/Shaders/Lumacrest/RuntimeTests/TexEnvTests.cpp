/*
 * Checks how a texture environment turns its scale, offset, dimension and texture into the record
 * a device binds. The tests build up from placement alone, through the link between a texture and
 * the environments bound to it, to whole binding records. A scoped test device is installed first
 * in each test, and textures, environments and sheets are made and destroyed while it stands. The
 * blocks of the last test share one sheet and one texture, so a block that changes the texture's
 * UV scale has to put it back.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/ParserProperty.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace
{
using namespace Lumacrest;

// Init fills in the index for the name. That index is the ID sheets and PrepareBinding take, so a
// matrix stored under a name here is found by an environment that names it.
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// The calling test owns the texture and ends it with DestroySingleObject, not with delete.
Texture2D* NewTexture(int width, int height)
{
    Texture2D* texture = MakeTexture2D();
    texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
    return texture;
}

TEST(TexEnv, PlacementKeepsTheIdentityWithinOneMillionth)
{
    ScopedShaderTestDevice device;
    TexEnv env;
    // Half a millionth away from 1 counts as 1, so the identity check below holds although the
    // value passed in was not exactly 1.
    env.SetScale(1.0000005f, 1.0f);
    EXPECT_FLOAT_EQ(env.GetScaleOffset()[0], 1.0f);
    EXPECT_TRUE(env.IsIdentity());
    env.SetOffset(0.0000005f, -0.0000005f);
    EXPECT_FLOAT_EQ(env.GetScaleOffset()[2], 0.0f);
    EXPECT_TRUE(env.IsIdentity());
    env.SetScale(2.0f, 1.0f);
    EXPECT_FALSE(env.IsIdentity());
    // Elements 0 and 5 of the matrix hold the scale, elements 12 and 13 the offset.
    EXPECT_FLOAT_EQ(env.GetMatrix()[0], 2.0f);
    EXPECT_FLOAT_EQ(env.GetMatrix()[5], 1.0f);
    env.SetOffset(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(env.GetMatrix()[12], 0.25f);
    EXPECT_FLOAT_EQ(env.GetMatrix()[13], 0.5f);
    // Components run scale x, scale y, offset x, offset y, so component 1 is the y scale and shows
    // up in matrix element 5.
    env.SetScaleOffsetComponent(1, 3.0f);
    EXPECT_FLOAT_EQ(env.GetMatrix()[5], 3.0f);
}

TEST(TexEnv, TexturesKeepTheirBoundEnvironmentsAndTellThemOfChanges)
{
    ScopedShaderTestDevice device;
    Texture2D* texture = NewTexture(8, 8);
    // Each environment writes its final scale and offset into the vector it was bound with, which
    // is where the texture's later changes can be seen.
    float vectors[3][4] = {};
    TexEnv* envs[3];
    for (int i = 0; i < 3; ++i)
    {
        envs[i] = new TexEnv();
        envs[i]->SetScale(2.0f, 4.0f);
        envs[i]->SetTexture(texture->GetTextureID(), 2, texture, vectors[i]);
        EXPECT_EQ(envs[i]->GetUserIndex(), i);
    }
    EXPECT_EQ(texture->GetTexEnvUserCount(), 3);
    // The texture's UV scale multiplies each environment's own scale: 2 * 0.5 and 4 * 0.25 both
    // give 1.
    texture->SetUVScale(0.5f, 0.25f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(vectors[i][0], 1.0f) << i;
        EXPECT_FLOAT_EQ(vectors[i][1], 1.0f) << i;
    }
    texture->SetMipMapBias(-0.5f);
    for (TexEnv* env : envs)
        EXPECT_FLOAT_EQ(env->GetMipBias(), -0.5f);

    // Leaving moves the last entry into the freed place.
    delete envs[0];
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2);
    // Environment 2 was last in the list, so it takes index 0 while environment 1 stays at 1.
    EXPECT_EQ(envs[2]->GetUserIndex(), 0);
    EXPECT_EQ(envs[1]->GetUserIndex(), 1);
    delete envs[1];
    // Environment 1 was the last entry this time, so nothing had to move.
    EXPECT_EQ(envs[2]->GetUserIndex(), 0);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1);

    // A texture destroyed first leaves its environments unbound rather than pointing at it.
    DestroySingleObject(texture);
    EXPECT_EQ(envs[2]->GetBoundTexture(), nullptr);
    // The environment outlives its texture here; being unbound already, it has no user list left
    // to leave.
    delete envs[2];
}

TEST(TexEnv, BindingRecords)
{
    ScopedShaderTestDevice device;
    PropertySheet* sheet = new PropertySheet();
    Texture2D* texture = NewTexture(4, 4);
    // A bias other than 0 tells a value taken from this texture from the 0 that the default
    // texture gives.
    texture->SetMipMapBias(1.5f);

    // No texture, any dimension: the default 2D texture, drawn as 2D.
    {
        TexEnv env;
        TexEnvBinding out;
        // The -1 stands for no override ID, so the matrix comes from the environment's own
        // settings.
        env.PrepareBinding(2, -1, sheet, out);
        EXPECT_EQ(out.textureID, GetDefaultTextureID(2));
        EXPECT_EQ(out.textureUnit, 2);
        // The low four bits hold the dimension and 0x100 marks an identity matrix, so an unplaced
        // 2D default gives 0x102.
        EXPECT_EQ(out.flags, 2 | 0x100);
        EXPECT_FLOAT_EQ(out.mipBias, 0);
    }
    // A texture with mip bias and UV scale; coordinate generation in bits 4-7.
    {
        TexEnv env;
        env.SetTexGen(3);
        env.SetTexture(texture->GetTextureID(), 2, texture, nullptr);
        // The scale is set after the binding, so it has to reach an environment that is already
        // bound.
        texture->SetUVScale(0.5f, 0.25f);
        TexEnvBinding out;
        env.PrepareBinding(1, -1, sheet, out);
        EXPECT_EQ(out.textureID, texture->GetTextureID());
        EXPECT_EQ(out.textureUnit, 1);
        EXPECT_FLOAT_EQ(out.mipBias, 1.5f);
        // Dimension 2 and generation mode 3 shifted up by four bits make 0x32.
        EXPECT_EQ(out.flags, 2 | (3 << 4)) << "the UV scale clears the identity bit";
        EXPECT_FLOAT_EQ(out.matrix.m_Data[0], 0.5f);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[5], 0.25f);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[10], 1.0f);
        // The next blocks use the same texture; with 0.5 left in place, the scale of 2 expected
        // below would come out as 1.
        texture->SetUVScale(1, 1);
    }
    // Placement: scale and offset in the matrix.
    {
        TexEnv env;
        env.SetTexture(texture->GetTextureID(), 2, texture, nullptr);
        env.SetScale(2, 3);
        env.SetOffset(0.5f, 0.25f);
        TexEnvBinding out;
        env.PrepareBinding(0, -1, sheet, out);
        EXPECT_EQ(out.flags, 2);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[0], 2);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[5], 3);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[12], 0.5f);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[13], 0.25f);
    }
    // A matrix property, and an override ID, come from the sheet.
    {
        ParserTextureOptions options;
        options.matrixName = "_TexMatrix";
        options.dimension = 2;
        TexEnv env(options);
        // Naming a matrix property is enough to lose the identity, even before a sheet holds that
        // matrix.
        EXPECT_FALSE(env.IsIdentity());
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1};
        sheet->SetFloatArray(ID("_TexMatrix"), 16, matrix);
        // The second matrix differs only in element 12, 9 against 7, which shows whose matrix was
        // used.
        matrix[12] = 9;
        sheet->SetFloatArray(ID("_Other"), 16, matrix);
        env.SetTexture(texture->GetTextureID(), 2, texture, nullptr);
        TexEnvBinding out;
        env.PrepareBinding(0, -1, sheet, out);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[12], 7);
        EXPECT_EQ(out.flags & 0x100, 0);
        // The override ID wins over the matrix the environment names itself.
        env.PrepareBinding(0, ID("_Other"), sheet, out);
        EXPECT_FLOAT_EQ(out.matrix.m_Data[12], 9);
        EXPECT_EQ(out.flags & 0x100, 0);
    }
    // A cube property without texture binds the default cube.
    {
        TexEnv env;
        env.SetRequiredDimension(4);
        TexEnvBinding out;
        env.PrepareBinding(0, -1, sheet, out);
        EXPECT_EQ(out.textureID, GetDefaultTextureID(4));
        EXPECT_EQ(out.flags & 0xF, 4);
    }
    // A default texture name: the global sheet's texture stands in.
    {
        Texture2D* fallback = NewTexture(2, 2);
        GetGlobalProperties()->SetTexture(ID("_Fallback"), fallback);
        ParserTextureOptions options;
        options.defaultTexture = "_Fallback";
        options.dimension = 2;
        TexEnv env(options);
        env.SetTexture(TextureID(), 2, nullptr, nullptr);
        EXPECT_EQ(env.GetEffectiveTextureID(), fallback->GetTextureID());
        // Unset as a sheet unsets it (no dimension): the stand-in's dimension is drawn.
        env.SetTexture(TextureID(), kTexDimNone, nullptr, nullptr);
        EXPECT_EQ(env.GetEffectiveTextureID(), fallback->GetTextureID());
        TexEnvBinding out;
        env.PrepareBinding(0, -1, sheet, out);
        EXPECT_EQ(out.flags & 0xF, 2);
        // The global sheet outlives this block, so its entry is cleared before the texture it
        // names is destroyed.
        GetGlobalProperties()->SetTexture(ID("_Fallback"), nullptr);
        DestroySingleObject(fallback);
    }
    // A built-in default name ("white") unset as a sheet unsets it: the device's built-in texture,
    // drawn as the 2D texture it is (a stage told "no dimension" binds nothing).
    {
        int whiteIndex = -1;
        ASSERT_TRUE(FindBuiltinTextureParam("white", whiteIndex));
        // A reference into the device's own values: writing through it changes what the name
        // stands for until the saved copy is put back.
        BuiltinTexEnv& white = GetGfxDevice().GetBuiltinParamValues().GetWritableTexEnvParam(whiteIndex);
        const BuiltinTexEnv saved = white;
        Texture2D* builtin = NewTexture(4, 4);
        white.textureID = builtin->GetTextureID();
        white.dimension = 2;
        ParserTextureOptions options;
        options.defaultTexture = "white";
        options.dimension = 2;
        TexEnv env(options);
        env.SetTexture(TextureID(), kTexDimNone, nullptr, nullptr);
        TexEnvBinding out;
        env.PrepareBinding(0, -1, sheet, out);
        EXPECT_EQ(out.textureID, builtin->GetTextureID());
        EXPECT_EQ(out.flags & 0xF, 2);
        white = saved;
        DestroySingleObject(builtin);
    }
    sheet->Release();
    DestroySingleObject(texture);
}
} // namespace
