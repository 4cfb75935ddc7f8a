/*
 * Checks the lookup tables and value store behind the built-in shader parameters, then the code
 * that fills or reads them: vertex lights, texture environments and channel bindings. The name
 * lists here are the expected tables, so a name's position in a list is the index the lookup must
 * return. Helpers build these lists in table order and the first test walks them through find, tag
 * and name-back. The light and texture tests send calls to a RecordingGfxDevice and inspect what
 * it stored or logged, so no real graphics context is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

namespace
{
// One expected lookup result. Several entries may share an index, because an alias resolves to the
// slot of its plain name.
struct Named
{
    std::string name;
    int index;
};

// Gives stem0 up to stem(count - 1), so a count of 8 ends at suffix 7. A count of zero gives an
// empty list.
std::vector<std::string> Numbered(const std::string& stem, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

// The two arguments must be different vectors, since insert may not take a range from the
// container it grows.
void Append(std::vector<std::string>& to, const std::vector<std::string>& names) { to.insert(to.end(), names.begin(), names.end()); }

// The order of the appends is the expected index order. Inserting, dropping or moving a name
// shifts the expected index of each name after it, so a change here has to match the same change
// in the vector table.
std::vector<std::string> VectorNames()
{
    std::vector<std::string> v;
    // These four groups of eight occupy 0-7, 8-15, 16-23 and 24-31. The alias cases and the
    // default-value test below rely on those starting points.
    Append(v, Numbered("corva_LightColor", 8));
    Append(v, Numbered("corva_LightPosition", 8));
    Append(v, Numbered("corva_SpotDirection", 8));
    Append(v, Numbered("corva_LightAtten", 8));
    Append(v, {"glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos",
               "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_LightPositionRange", "corva_Ambient",
               "corva_LightmapFade"});
    Append(v, Numbered("_ShadowOffsets", 4));
    Append(v, {"_LightShadowData", "corva_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar"});
    Append(v, Numbered("corva_ShadowSplitSpheres", 4));
    Append(v, {"corva_ShadowSplitSqRadii", "corva_ShadowFadeCenterAndType", "corva_SHAr", "corva_SHAg", "corva_SHAb",
               "corva_SHBr", "corva_SHBg", "corva_SHBb", "corva_SHC", "_Time", "_SinTime", "_CosTime", "_PiTime",
               "corva_DeltaTime", "corva_4LightPosX0", "corva_4LightPosY0", "corva_4LightPosZ0", "corva_4LightAtten0",
               "corva_LightmapST", "corva_FogStart", "corva_FogEnd", "corva_FogDensity", "corva_FogColor",
               "corva_ColorSpaceGrey", "corva_NPOTScale"});
    Append(v, Numbered("corva_CameraWorldClipPlanes", 6));
    // Sixteen texture names, each with the suffix added, take indices 85 to 100. These are vector
    // entries, separate from the texture entries that share the same stems.
    for (const char* t : {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
                          "corva_Lightmap", "corva_LightmapInd", "corva_LightmapThird", "_LightTextureB0",
                          "_GUIClipTexture", "_DitherMaskLOD", "corva_RandomRotation16"})
        v.push_back(std::string(t) + "_TexelSize");
    v.push_back("_glesFFColor");
    Append(v, Numbered("_glesTextureEnvColor", 8));
    for (const char* m : {"emission", "ambient", "diffuse", "specular", "shininess"})
        v.push_back(std::string("_glesFrontMaterial.") + m);
    Append(v, {"_glesAlphaTestReference", "_glesFogColor", "_glesFogParams"});
    return v;
}

// Position is the expected matrix index: _World2Shadow is 5, its numbered companions are 6 to 8,
// and _LightMatrix0 closes the list at 14.
const std::vector<std::string> kMatrices = {"corva_MatrixV", "glstate_matrix_projection", "corva_MatrixVP",
                                            "_WorldToCamera", "_CameraToWorld", "_World2Shadow", "_World2Shadow1",
                                            "_World2Shadow2", "_World2Shadow3", "corva_LightmapMatrix", "_Projector",
                                            "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix",
                                            "_LightMatrix0"};
// The gray and grey spellings are separate slots (3 and 4, then 5 and 6), not aliases, so each
// must come back under its own spelling.
const std::vector<std::string> kTextures = {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp",
                                            "bump", "lightmap", "corva_Lightmap", "corva_LightmapInd",
                                            "corva_LightmapThird", "_DitherMaskLOD", "corva_RandomRotation16"};

// Per-object matrices have an index space of their own: six fixed names at 0-5, the texture
// matrices at 6-13 and _glesNormalMatrix at 14.
std::vector<std::string> ObjectMatrices()
{
    std::vector<std::string> m = {"glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
                                  "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"};
    Append(m, Numbered("glstate_matrix_texture", 8));
    m.push_back("_glesNormalMatrix");
    return m;
}

// Goes through ShaderPropertyName as ordinary property lookup does, so the result carries the tag
// bits for a built-in name.
int PropertyID(const std::string& name)
{
    ShaderPropertyName property;
    property.Init(name.c_str());
    return property.index;
}
}

TEST(BuiltinShaderParamNames, EveryNameAndAliasResolvesWithItsTagBits)
{
    InstallBuiltinShaderParamNames();
    const std::vector<std::string> vectors = VectorNames();
    // Stops the test at once if the list length is off, since a missing or extra name would
    // otherwise show up as a long run of wrong indices.
    ASSERT_EQ(118u, vectors.size());
    std::vector<Named> vectorCases, matrixCases, textureCases;
    for (size_t i = 0; i < vectors.size(); ++i)
        vectorCases.push_back({vectors[i], (int)i});
    // Aliases exist for the first four lights and land in the groups of eight above. Light 2's
    // attenuation, for example, is 24 + 2 = 26.
    for (int i = 0; i < 4; ++i)
    {
        vectorCases.push_back({"glstate_light" + std::to_string(i) + "_diffuse", i});
        vectorCases.push_back({"glstate_light" + std::to_string(i) + "_position", 8 + i});
        vectorCases.push_back({"glstate_light" + std::to_string(i) + "_attenuation", 24 + i});
        vectorCases.push_back({"glstate_light" + std::to_string(i) + "_spotDirection", 16 + i});
    }
    for (size_t i = 0; i < kMatrices.size(); ++i)
        matrixCases.push_back({kMatrices[i], (int)i});
    // The unnumbered alias and the one ending in 0 both mean slot 5; the one ending in 3 means
    // slot 8.
    matrixCases.push_back({"corva_World2Shadow", 5});
    for (int i = 0; i < 4; ++i)
        matrixCases.push_back({"corva_World2Shadow" + std::to_string(i), 5 + i});
    for (size_t i = 0; i < kTextures.size(); ++i)
        textureCases.push_back({kTextures[i], (int)i});

    // One row for each kind of parameter, so a single loop can test the three. The pointers refer
    // to lists that outlive the loop.
    struct Table
    {
        std::vector<Named>* cases;
        bool (*find)(const char*, int&);
        const char* (*name)(int);
        // The top two bits tell the kinds apart: 01 for vectors, 10 for matrices, 11 for textures.
        // The index sits in the low bits.
        uint32_t tag;
        const std::vector<std::string>* plain;
    };
    for (const Table& table : {Table{&vectorCases, &FindBuiltinShaderParamByName, &GetBuiltinVectorName, 0x40000000u, &vectors},
                               Table{&matrixCases, &FindBuiltinMatrixParam, &GetBuiltinMatrixName, 0x80000000u, &kMatrices},
                               Table{&textureCases, &FindBuiltinTextureParam, &GetBuiltinTextureName, 0xC0000000u, &kTextures}})
    {
        for (const Named& c : *table.cases)
        {
            // A value no table can return, which shows that the lookup really wrote its output.
            int index = -7;
            ASSERT_TRUE(table.find(c.name.c_str(), index)) << c.name;
            EXPECT_EQ(c.index, index) << c.name;
            const int id = PropertyID(c.name);
            // The OR is done unsigned because matrix and texture tags set the top bit, which makes
            // the resulting int negative.
            EXPECT_EQ((int)((uint32_t)c.index | table.tag), id) << c.name;
            ShaderPropertyName property;
            property.index = id;
            // Going back from an ID gives the plain name even when the lookup used an alias:
            // corva_World2Shadow0 comes back as _World2Shadow.
            EXPECT_EQ((*table.plain)[c.index], property.GetName()) << c.name;
            EXPECT_EQ((*table.plain)[c.index], table.name(c.index));
        }
    }
    // Position group start 8 plus light 2 gives 10, so the ID is 0x4000000A.
    EXPECT_EQ((int)(10u | 0x40000000u), PropertyID("glstate_light2_position"));
    const std::vector<std::string> objects = ObjectMatrices();
    for (size_t i = 0; i < objects.size(); ++i)
    {
        int index = -7;
        ASSERT_TRUE(FindBuiltinObjectMatrixParam(objects[i].c_str(), index)) << objects[i];
        EXPECT_EQ((int)i, index);
        EXPECT_EQ(objects[i], GetBuiltinObjectMatrixName((int)i));
        // Per-object names are not property tags.
        EXPECT_EQ(0u, (uint32_t)PropertyID(objects[i]) & 0xC0000000u) << objects[i];
    }
    int index = -7;
    ASSERT_TRUE(FindBuiltinObjectVectorParam("corva_Scale", index));
    EXPECT_EQ(0, index);
    // Near misses: an ordinary property, wrong case, an empty name, a light number one past the
    // last, non-ASCII bytes and a trailing space. Matching must be exact, and a failed lookup must
    // leave the output argument alone.
    for (const char* miss : {"_MainTex", "corva_lightcolor0", "", "corva_LightColor8", "\xC3\xA9", "white "})
    {
        int untouched = -7;
        EXPECT_FALSE(FindBuiltinShaderParamByName(miss, untouched));
        EXPECT_FALSE(FindBuiltinMatrixParam(miss, untouched));
        EXPECT_FALSE(FindBuiltinTextureParam(miss, untouched));
        EXPECT_FALSE(FindBuiltinObjectMatrixParam(miss, untouched));
        EXPECT_FALSE(FindBuiltinObjectVectorParam(miss, untouched));
        EXPECT_EQ(-7, untouched) << miss;
    }
    // Lookups must still work after the tables are destroyed, with no second install call. The
    // index was last 0, so 14 can't be a leftover.
    DestroyBuiltinParamTables();
    ASSERT_TRUE(FindBuiltinMatrixParam("_LightMatrix0", index));  // built again
    EXPECT_EQ(14, index);
}

TEST(BuiltinShaderParams, DefaultsAndPerObjectIndices)
{
    const BuiltinShaderParamValues values;
    for (int i = 0; i < kBuiltinVectorParamCount; ++i)
    {
        // Light position slots start as (1, 0, 0, 0) instead of zero: index 9 has x = 1, while 7
        // and 16 are all zeros.
        const bool lightPosition = i >= 8 && i < 16;
        EXPECT_EQ(Vector4f(lightPosition ? 1.0f : 0.0f, 0, 0, 0), values.GetVectorParam(i)) << i;
    }
    for (int i = 0; i < kBuiltinMatrixParamCount; ++i)
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(0.0f, values.GetMatrixParam(i)[e]);
    for (int t = 0; t < kBuiltinTextureParamCount; ++t)
    {
        const BuiltinTexEnv& slot = values.GetTexEnvParam(t);
        EXPECT_EQ(0, slot.textureID.m_ID);
        EXPECT_EQ(5, slot.dimension);
        EXPECT_EQ(1.0f, slot.texelScale[0]);
        EXPECT_EQ(1.0f, slot.tiling[1]);
        EXPECT_EQ(0.0f, slot.offset[0]);
        // Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this expects identity.
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(e % 5 == 0 ? 1.0f : 0.0f, slot.matrix[e]);
        EXPECT_EQ(nullptr, slot.owner);
    }
    EXPECT_EQ(Vector4f(0, 0, 0, 0), values.GetScale());

    BuiltinShaderParamIndices indices;
    // Unset entries hold -1 for both the GPU index and the buffer ID, because 0 is a valid value
    // for an index.
    for (const auto& entry : indices.mat)
    {
        EXPECT_EQ(-1, entry.gpuIndex);
        EXPECT_EQ(0, entry.rows);
        EXPECT_EQ(-1, entry.cbID);
    }
    // The per-frame matrix name is refused here: these indices accept per-object names, so false
    // means the caller has to handle the parameter another way.
    EXPECT_FALSE(indices.CheckMatrixParam("corva_MatrixV", 3, 4, 4, -1));
    EXPECT_TRUE(indices.CheckMatrixParam("_World2Object", 3, 4, 4, 2));
    // The slot is 3 because _World2Object is fourth in ObjectMatrices; the stored GPU index
    // happens to be the 3 passed in.
    EXPECT_EQ(3, indices.mat[3].gpuIndex);
    EXPECT_EQ(4, indices.mat[3].cols);
    EXPECT_EQ(2, indices.mat[3].cbID);
    EXPECT_FALSE(indices.CheckVectorParam("corva_MatrixV", 1, 4, -1));
    // The scale vector shares the mat array, in its own slot, with its component count stored as
    // rows.
    EXPECT_TRUE(indices.CheckVectorParam("corva_Scale", 9, 4, -1));
    EXPECT_EQ(9, indices.mat[kBuiltinIndexScale].gpuIndex);
    EXPECT_EQ(4, indices.mat[kBuiltinIndexScale].rows);
    EXPECT_EQ(-1, indices.mat[0].gpuIndex);

    RecordingGfxDevice device;
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        EXPECT_EQ(-1, device.GetBuiltinParamIndices(stage).mat[0].gpuIndex);
}

TEST(VertexLightParams, DirectionalPointAndSpotUnderARotatedTranslatedView)
{
    RecordingGfxDevice device;
    // View: 90 degrees about z (x -> y, y -> -x), then translated by (1, 2, 3).
    Matrix4x4f& view = device.GetBuiltinParamValues().GetWritableMatrixParam(kShaderMatView);
    view.SetIdentity();
    view.Get(0, 0) = 0;
    view.Get(1, 0) = 1;
    view.Get(0, 1) = -1;
    view.Get(1, 1) = 0;
    view.Get(0, 3) = 1;
    view.Get(1, 3) = 2;
    view.Get(2, 3) = 3;
    // Applies the rotation part of the view by hand: (x, y, z) becomes (-y, x, z).
    auto rotate = [](float x, float y, float z) { return Vector4f(-y, x, z, 0); };
    // A reference to the device's live values, so the results of each setup call below can be read
    // through it.
    const BuiltinShaderParamValues& v = device.GetBuiltinParamValues();

    GfxVertexLight directional{{1, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 0.25f, 1, 1}, 10, 0.5f, 0, kLightDirectional};
    SetupVertexLightParams(device, 0, directional);
    const Vector4f r = rotate(1, 0, 0);
    // A directional light is rotated and negated, and with w = 0 the translation plays no part:
    // (1, 0, 0) turns to (0, 1, 0) and is stored as (0, -1, 0, 0).
    EXPECT_EQ(Vector4f(-r.x, -r.y, -r.z, 0), v.GetVectorParam(kShaderVecLight0Position));
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 1, 1), v.GetVectorParam(kShaderVecLight0Diffuse));
    EXPECT_EQ(Vector4f(0, 0, 1, 0), v.GetVectorParam(kShaderVecLight0SpotDirection));
    // Without a cone, x and y are the fixed pair -1 and 1. The 0.5 passes through to z, and the 10
    // is squared to 100 in w.
    EXPECT_EQ(Vector4f(-1, 1, 0.5f, 100), v.GetVectorParam(kShaderVecLight0Atten));

    GfxVertexLight point{{2, 3, 4, 1}, {0, 0, 1, 0}, {1, 1, 1, 1}, 3, 0.25f, 0, kLightPoint};
    SetupVertexLightParams(device, 1, point);
    const Vector4f pr = rotate(2, 3, 4);
    // A point light gets the full transform: (2, 3, 4) rotates to (-3, 2, 4), and the translation
    // makes it (-2, 4, 7, 1).
    EXPECT_EQ(Vector4f(pr.x + 1, pr.y + 2, pr.z + 3, 1), v.GetVectorParam(kShaderVecLight0Position + 1));
    EXPECT_EQ(Vector4f(-1, 1, 0.25f, 9), v.GetVectorParam(kShaderVecLight0Atten + 1));

    GfxVertexLight spot{{0, 0, 0, 1}, {0, 1, 0, 0}, {1, 0, 0, 1}, 2, 1, 60, kLightSpot};
    SetupVertexLightParams(device, 2, spot);
    const Vector4f sd = rotate(0, 1, 0);
    EXPECT_EQ(Vector4f(-sd.x, -sd.y, -sd.z, 0), v.GetVectorParam(kShaderVecLight0SpotDirection + 2));
    const Vector4f atten = v.GetVectorParam(kShaderVecLight0Atten + 2);
    const double pi = 3.14159265358979;
    // The 60 is the full cone angle, so the outer cosine uses 30 degrees (about 0.866) and the
    // inner one 15 (about 0.966). Their difference is near 0.1, giving y of about 10. Taking that
    // reciprocal magnifies float rounding roughly a hundredfold, hence the looser tolerance on y.
    EXPECT_NEAR(std::cos(30 * pi / 180), atten.x, 1e-6);
    EXPECT_NEAR(1.0 / (std::cos(15 * pi / 180) - std::cos(30 * pi / 180)), atten.y, 1e-3);
    EXPECT_EQ(1.0f, atten.z);
    EXPECT_EQ(4.0f, atten.w);
    EXPECT_EQ(Vector4f(1, 2, 3, 1), v.GetVectorParam(kShaderVecLight0Position + 2));
}

TEST(ApplyTexEnvToDevice, BindsTheTextureAndTransformsUnitsBelow8)
{
    RecordingGfxDevice device;
    // ApplyTexEnvToDevice takes no device argument and works on the current one, so the recorder
    // has to be installed first.
    SetGfxDevice(&device);
    TexEnvBinding binding;
    binding.textureID = TextureID(42);
    binding.mipBias = -0.5f;
    // Packs three things: the low bits give dimension 2, the bits from 4 up give texGen 3, and
    // 0x100 is reported as the identity flag.
    binding.flags = 0x100 | (3 << 4) | 2;
    binding.matrix.SetIdentity();
    binding.matrix[12] = 7;
    ApplyTexEnvToDevice(3, 5, binding);
    // Unit 8 still binds its texture but gets no transform call, hence two texture calls and one
    // transform call below.
    ApplyTexEnvToDevice(8, 8, binding);
    // Cleared before the first ASSERT, which can return early, so the global never points at the
    // destroyed local device.
    SetGfxDevice(nullptr);
    ASSERT_EQ(2u, device.textureCalls.size());
    EXPECT_EQ(2, device.textureCalls[0].shaderType);
    EXPECT_EQ(3, device.textureCalls[0].unit);
    EXPECT_EQ(5, device.textureCalls[0].samplerUnit);
    EXPECT_EQ(42, device.textureCalls[0].texture);
    EXPECT_EQ(2, device.textureCalls[0].dim);
    EXPECT_EQ(-0.5f, device.textureCalls[0].bias);
    ASSERT_EQ(1u, device.transformCalls.size());
    EXPECT_EQ(3, device.transformCalls[0].unit);
    EXPECT_EQ(3, device.transformCalls[0].texGen);
    // Identity follows the flag, not the matrix contents: element 12 is 7, and the matrix is still
    // passed on unchanged.
    EXPECT_TRUE(device.transformCalls[0].identity);
    EXPECT_EQ(7.0f, device.transformCalls[0].matrix[12]);
}

TEST(ShaderChannelBindings, DefaultFlagRules)
{
    ShaderChannelBindings bindings;
    EXPECT_TRUE(bindings.IsDirectlyWired());
    EXPECT_EQ(0u, bindings.GetTargetMap());
    // 255 marks a target with no source.
    EXPECT_EQ(255, bindings.GetSourceForTarget(28));
    bindings.Bind(kShaderChannelNormal, 3);
    EXPECT_TRUE(bindings.IsDirectlyWired());
    // A second target for the same channel breaks the direct wiring. Unbinding it restores the
    // state, so the flag must follow the current bindings instead of staying false.
    bindings.Bind(kShaderChannelNormal, 4);
    EXPECT_FALSE(bindings.IsDirectlyWired());
    bindings.Unbind(4);
    EXPECT_TRUE(bindings.IsDirectlyWired());
    EXPECT_EQ(1u << 3, bindings.GetTargetMap());
    // The normal channel remains in the source map because target 3 still reads it.
    EXPECT_EQ(1u << kShaderChannelNormal, bindings.GetSourceMap());

    ShaderChannelBindings toZero;
    toZero.Bind(kShaderChannelColor, 0);
    // Target 0 never shows in the target map, yet the source is recorded and direct wiring is
    // lost.
    EXPECT_EQ(0u, toZero.GetTargetMap());
    EXPECT_EQ(1u << kShaderChannelColor, toZero.GetSourceMap());
    EXPECT_FALSE(toZero.IsDirectlyWired());

    ShaderChannelBindings all;
    // Channel and target pairs that count as direct wiring. The normal channel's pair, 1 to 3, is
    // the one used above.
    const int pairs[6][2] = {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 6}, {5, 7}};
    for (const auto& pair : pairs)
        all.Bind(pair[0], pair[1]);
    EXPECT_TRUE(all.IsDirectlyWired());
    ShaderChannelBindings same;
    // Binding in reverse order must give an equal object, so equality depends on the final
    // bindings and not on their history.
    for (int i = 5; i >= 0; --i)
        same.Bind(pairs[i][0], pairs[i][1]);
    EXPECT_TRUE(all.Equals(same));
    same.Bind(7, 9);
    EXPECT_FALSE(same.IsDirectlyWired());
    EXPECT_FALSE(all.Equals(same));
}

TEST(ShaderChannelBindings, ParseChannelNames)
{
    struct Case
    {
        const char* text;
        int channel;
    };
    // Case is ignored, but the whole name has to match: a trailing space, an unsupported number or
    // a non-ASCII byte gives -1.
    for (const Case& c : {Case{"VERTEX", 0}, Case{"normal", 1}, Case{"Color", 2}, Case{"texcoord", 3},
                          Case{"texcoord1", 4}, Case{"TANGENT", 5}, Case{"texcoord2", -1}, Case{"", -1},
                          Case{"POSITION", -1}, Case{"v\xC3\xA9rtex", -1}, Case{"VERTEX ", -1}})
        EXPECT_EQ(c.channel, ParseShaderChannelName(c.text)) << c.text;
    EXPECT_EQ(-1, ParseShaderChannelName(nullptr));
    // Null and very long names are ordinary misses that return -1, so the parser can't assume a
    // bounded length.
    const std::string longName(100000, 'x');
    EXPECT_EQ(-1, ParseShaderChannelName(longName.c_str()));
}
