/*
 * Tests property sheets: how a value is found, how texture bindings keep their companion vectors
 * up to date, and how sheets are copied and released. A lookup tries the sheet, then the global
 * sheet, then the device's builtins, then a default, and reports which one answered. Binding a
 * texture links the sheet's environment to it, so a later change of the texture's UV scale reaches
 * the companions of each sheet that uses it. The last tests cover startup and cleanup of the
 * shader system and the two ways of releasing a sheet. The global sheet and current device are
 * shared state, so each test begins by installing a test device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace
{
using namespace Lumacrest;

// Gives the ID for a property name. Tests call it again with the same name and rely on getting the
// same ID back.
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Holds the one reference a new sheet starts with and drops it on scope exit. Declare it after the
// device, so that the sheet is released while that device still exists.
struct SheetHolder
{
    PropertySheet* sheet = new PropertySheet();
    ~SheetHolder() { sheet->Release(); }
    PropertySheet* operator->() { return sheet; }
};

// A registered 2D texture of the size, with mip bias and UV scale as given.
struct Texture2DHolder
{
    Texture2D* texture;
    explicit Texture2DHolder(int width = 8, int height = 4)
    {
        texture = MakeTexture2D();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
    }
    ~Texture2DHolder()
    {
        if (texture)
            DestroySingleObject(texture);
    }
    Texture2D* operator->() { return texture; }
};

// A null pointer fails here and leaves just this helper; the calling test carries on.
void ExpectVector(const float* v, float x, float y, float z, float w, const char* what)
{
    ASSERT_NE(v, nullptr) << what;
    EXPECT_FLOAT_EQ(v[0], x) << what;
    EXPECT_FLOAT_EQ(v[1], y) << what;
    EXPECT_FLOAT_EQ(v[2], z) << what;
    EXPECT_FLOAT_EQ(v[3], w) << what;
}

// Walks the lookup order for floats, vectors, arrays, buffers and textures. The own name is set in
// both sheets, the shared one in the global sheet alone, and the absent one in neither, so each
// step of the search has a name that ends there.
TEST(PropertySheet, LookupsFallBackThroughGlobalSheetBuiltinsAndDefaults)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    PropertySheet& global = *GetGlobalProperties();
    const int own = ID("_Own"), shared = ID("_Shared"), absent = ID("_Absent");
    sheet->SetFloat(own, 1.5f);
    global.SetFloat(shared, 2.5f);
    global.SetFloat(own, 9.0f); // this sheet's value wins
    sheet->SetVector(own, 1, 2, 3, 4);
    global.SetVector(shared, 5, 6, 7, 8);
    // A diagonal of 2 sets this apart from the identity that serves as the default, whose first
    // element is 1.
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    sheet->SetFloatArray(own, 16, matrix);
    const float four[4] = {7, 7, 7, 7};
    global.SetFloatArray(shared, 4, four);

    int index = -1;
    ASSERT_TRUE(FindBuiltinShaderParamByName("_ScreenParams", index));
    device->GetBuiltinParamValues().SetVectorParam(index, Vector4f(640, 480, 1.5f, 1.25f));
    const int screen = ID("_ScreenParams");
    // The top two bits of the ID must read 01. An ID of this kind leads the lookup to the device's
    // value, set just above.
    ASSERT_EQ((uint32_t)screen & 0xC0000000u, 0x40000000u) << "a built-in vector ID";
    int matrixIndex = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_WorldToCamera", matrixIndex));
    Matrix4x4f view;
    view.SetIdentity();
    // A translation of 3 in element 12 tells the device's matrix from the default identity, which
    // has 0 there.
    view.m_Data[12] = 3;
    device->GetBuiltinParamValues().SetMatrixParam(matrixIndex, view);
    const int worldToCamera = ID("_WorldToCamera");

    struct FloatCase
    {
        int id;
        float value;
        int source;
    };
    // A vector read as a float gives its x, so the screen vector yields 640. The ID -1 stands for
    // no name and reports a source of its own, different from that of a name that is set nowhere.
    const FloatCase floats[] = {
        {own, 1.5f, kSourceThisSheet}, {shared, 2.5f, kSourceGlobalSheet}, {screen, 640, kSourceBuiltin},
        {-1, 0, kSourceNoName},        {absent, 0, kSourceDefault},
    };
    for (const FloatCase& c : floats)
    {
        int source = -1;
        EXPECT_FLOAT_EQ(sheet->GetFloatValue(c.id, &source), c.value) << "float " << c.id;
        EXPECT_EQ(source, c.source) << "float " << c.id;
    }

    int source = -1;
    ExpectVector(sheet->GetVectorValue(own, &source), 1, 2, 3, 4, "own vector");
    EXPECT_EQ(source, kSourceThisSheet);
    ExpectVector(sheet->GetVectorValue(shared, &source), 5, 6, 7, 8, "global vector");
    EXPECT_EQ(source, kSourceGlobalSheet);
    ExpectVector(sheet->GetVectorValue(screen, &source), 640, 480, 1.5f, 1.25f, "built-in vector");
    EXPECT_EQ(source, kSourceBuiltin);
    // An absent vector is all zeros, whereas an absent array below is the identity matrix.
    ExpectVector(sheet->GetVectorValue(absent, &source), 0, 0, 0, 0, "default vector");
    EXPECT_EQ(source, kSourceDefault);

    struct ArrayCase
    {
        int id, wanted, count, source;
        float first, element12;
    };
    // Columns are ID, floats wanted, count returned, source, element 0 and element 12. The default
    // holds 16 floats, so wanting 40 returns 16 and wanting 9 returns 9.
    const ArrayCase arrays[] = {
        {own, 16, 16, kSourceThisSheet, 2, 0},
        // A stored count below the wanted one does not serve: the global sheet's 4 floats do not
        // serve 16 either, so the identity.
        {shared, 16, 16, kSourceDefault, 1, 0},
        {shared, 4, 4, kSourceGlobalSheet, 7, 0},
        // More than a matrix wanted: any stored count serves, the count is the smaller one.
        {shared, 20, 4, kSourceGlobalSheet, 7, 0},
        {worldToCamera, 16, 16, kSourceBuiltin, 1, 3},
        {-1, 9, 9, kSourceNoName, 1, 0},
        {absent, 40, 16, kSourceDefault, 1, 0},
    };
    for (const ArrayCase& c : arrays)
    {
        int count = -1;
        const float* values = sheet->GetFloatArrayValue(c.id, c.wanted, &count, &source);
        EXPECT_EQ(count, c.count) << "array " << c.id << " wanting " << c.wanted;
        EXPECT_EQ(source, c.source) << "array " << c.id << " wanting " << c.wanted;
        EXPECT_FLOAT_EQ(values[0], c.first) << "array " << c.id;
        // Element 12 is read just for full matrices; the shorter results may end before it, as the
        // shared array with its 4 floats does.
        if (c.count == 16)
        {
            EXPECT_FLOAT_EQ(values[12], c.element12) << "array " << c.id;
        }
    }

    EXPECT_EQ(sheet->GetBufferValueResolved(-1, &source), 0u);
    EXPECT_EQ(source, kSourceNoName);
    EXPECT_EQ(sheet->GetBufferValueResolved(absent, &source), 0u);
    EXPECT_EQ(source, kSourceDefault);
    // Even for an absent buffer the pointer can be dereferenced, and it leads to a zero handle.
    EXPECT_EQ(*sheet->GetBufferValue(absent), 0u);

    // Texture environments: this sheet, the global sheet, the device's built-in, the default.
    Texture2DHolder mine, theirs;
    const int mainTex = ID("_MainTex"), globalTex = ID("_GlobalTex");
    sheet->SetTexture(mainTex, mine.texture);
    global.SetTexture(globalTex, theirs.texture);
    EXPECT_EQ(sheet->GetTexEnvValue(mainTex, 2, &source)->GetEffectiveTextureID(), mine->GetTextureID());
    EXPECT_EQ(source, kSourceThisSheet);
    // Asking for dimension 5 accepts a 2D texture, while asking for 4 just below does not.
    EXPECT_EQ(sheet->GetTexEnvValue(globalTex, 5, &source)->GetEffectiveTextureID(), theirs->GetTextureID());
    EXPECT_EQ(source, kSourceGlobalSheet);
    // A 2D texture does not serve a cube lookup: the cube default environment.
    EXPECT_EQ(sheet->GetTexEnvValue(mainTex, 4, &source), GetDefaultTexEnv(4));
    EXPECT_EQ(source, kSourceDefault);
    int whiteIndex = -1;
    ASSERT_TRUE(FindBuiltinTextureParam("white", whiteIndex));
    // Overwrites the device's own slot, so the ID 77 in the binding can have come from nowhere
    // else.
    BuiltinTexEnv& white = device->GetBuiltinParamValues().GetWritableTexEnvParam(whiteIndex);
    white.textureID = TextureID(77);
    white.dimension = 2;
    TexEnvBinding binding;
    sheet->GetTextureBinding(ID("white"), 2, 3, binding, &source);
    EXPECT_EQ(source, kSourceBuiltin);
    EXPECT_EQ(binding.textureID.m_ID, 77);
    EXPECT_EQ(binding.textureUnit, 3);
    EXPECT_EQ(binding.flags, 2 | 0x100);

    // Started at 0 so that the expected -1 shows both were written for a property with no texture.
    int dimension = 0, texGen = 0;
    sheet->GetTextureBindingInfo(absent, dimension, texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
    sheet->GetTextureBindingInfo(globalTex, dimension, texGen);
    EXPECT_EQ(dimension, 2);
    EXPECT_EQ(texGen, 0);
}

// Each texture property has two companions: _ST holds scale times UV scale in x and y and the
// offset in z and w; _TexelSize holds (1/width, 1/height, width, height). They must follow each
// setter, and also changes made on the texture itself.
TEST(PropertySheet, CompanionVectorsFollowScaleOffsetUVScaleAndTexelSize)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int mainTex = ID("_MainTex");
    const int st = ID("_MainTex_ST"), texel = ID("_MainTex_TexelSize");
    Texture2DHolder texture(8, 4);

    // Binding null still creates the property, with companions that leave coordinates unchanged
    // and a size of 1 x 1.
    sheet->SetTexture(mainTex, nullptr);
    ExpectVector(sheet->GetVectorValue(st), 1, 1, 0, 0, "unbound _ST");
    ExpectVector(sheet->GetVectorValue(texel), 1, 1, 1, 1, "unbound _TexelSize");

    sheet->SetTexture(mainTex, texture.texture);
    ExpectVector(sheet->GetVectorValue(texel), 1.0f / 8, 1.0f / 4, 8, 4, "texel size of an 8 x 4 texture");

    sheet->SetTextureScale(mainTex, 2, 3);
    sheet->SetTextureOffset(mainTex, 0.25f, 0.5f);
    ExpectVector(sheet->GetVectorValue(st), 2, 3, 0.25f, 0.5f, "scale and offset");

    // Called on the texture, not the sheet: 2 * 0.5 = 1 and 3 * 0.25 = 0.75, with the offsets left
    // alone.
    texture->SetUVScale(0.5f, 0.25f);
    ExpectVector(sheet->GetVectorValue(st), 1, 0.75f, 0.25f, 0.5f, "UV scale multiplies into the scale");
    // Component 0 is the x scale and is multiplied, 4 * 0.5 = 2. Component 3 is the y offset and
    // is stored as given, -1.
    sheet->SetTextureScaleOffsetComponent(mainTex, 0, 4);
    sheet->SetTextureScaleOffsetComponent(mainTex, 3, -1);
    ExpectVector(sheet->GetVectorValue(st), 2, 0.75f, 0.25f, -1, "components, scale times UV scale");

    sheet->SetTextureWithScaleOffset(mainTex, texture.texture, 1, 2, 3, 4);
    ExpectVector(sheet->GetVectorValue(st), 0.5f, 0.5f, 3, 4, "scale and offset set with the texture");

    // Taking the texture off the property leaves the texture's list: its UV scale no longer reaches it.
    sheet->SetTexture(mainTex, nullptr);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0);
    texture->SetUVScale(0.25f, 0.25f);
    ExpectVector(sheet->GetVectorValue(st), 1, 2, 3, 4, "an unassigned texture's UV scale");
    // The scale that changed while the texture was unbound is picked up on binding: 1 * 0.25 and 2
    // * 0.25.
    sheet->SetTextureWithScaleOffset(mainTex, texture.texture, 1, 2, 3, 4);
    ExpectVector(sheet->GetVectorValue(st), 0.25f, 0.5f, 3, 4, "bound again");
    texture->SetUVScale(0.5f, 0.25f);

    // The raw ID brings its own UV scale of (0.5, 1), so the expected scale is 1 * 0.5 and 2 * 1.
    // Had the old texture's 0.25 still counted, y would be 0.5.
    sheet->SetTextureFromID(mainTex, TextureID(55), 32, 16, 1.0f / 32, 1.0f / 16, 0.5f, 1);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0) << "a raw ID replaces the texture object";
    ExpectVector(sheet->GetVectorValue(texel), 1.0f / 32, 1.0f / 16, 32, 16, "raw texture size");
    EXPECT_EQ(sheet->FindTexEnv(mainTex)->GetEffectiveTextureID().m_ID, 55);
    EXPECT_EQ(sheet->FindTexEnv(mainTex)->GetDimension(), 2);
    ExpectVector(sheet->GetVectorValue(st), 0.5f, 2, 3, 4, "raw texture's UV scale");
    // An invalid ID counts as no texture: the dimension drops to 0 and the texel size returns to
    // ones, although 32 x 16 was passed.
    sheet->SetTextureFromID(mainTex, TextureID(), 32, 16, 1, 1, 1, 1);
    EXPECT_EQ(sheet->FindTexEnv(mainTex)->GetDimension(), 0);
    ExpectVector(sheet->GetVectorValue(texel), 1, 1, 1, 1, "no raw texture");
}

// An index outside the four components must be ignored, not written beside them. The values next
// to the vector are checked too, since a stray write would land there.
TEST(PropertySheet, ScaleOffsetComponentOutsideZeroToThreeChangesNothing)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int mainTex = ID("_MainTex");
    sheet->SetTextureScale(mainTex, 2, 3);
    TexEnv& env = *sheet->FindTexEnv(mainTex);
    env.SetTexGen(3);
    // The pointer is kept across the calls below, so the companion's storage is checked directly
    // first and by a fresh lookup afterwards.
    const float* st = sheet->GetVectorValue(ID("_MainTex_ST"));
    // 4 and 5 fall just past the four floats, -1 just before them, and 1000 far outside.
    for (int index : {4, 5, -1, 1000})
    {
        sheet->SetTextureScaleOffsetComponent(mainTex, index, 42.0f);
        env.SetScaleOffsetComponent(index, 42.0f);
    }
    ExpectVector(st, 2, 3, 0, 0, "companion");
    // Found again by its ID: the entry's key beside the values is intact too.
    ExpectVector(sheet->GetVectorValue(ID("_MainTex_ST")), 2, 3, 0, 0, "companion looked up");
    ExpectVector(env.GetScaleOffset(), 2, 3, 0, 0, "environment placement");
    EXPECT_EQ(env.GetTexGen(), 3) << "the field after the placement";

    // The same rule for an environment that belongs to no sheet; it must still count as identity.
    TexEnv plain;
    plain.SetTexGen(4);
    plain.SetScaleOffsetComponent(4, 1.0f);
    plain.SetScaleOffsetComponent(5, 1.0f);
    EXPECT_TRUE(plain.IsIdentity());
    EXPECT_EQ(plain.GetTexGen(), 4);

    // A bad component on an absent vector must not create the property either.
    sheet->SetVectorComponent(ID("_Color"), 7, 1.0f);
    EXPECT_FALSE(sheet->HasProperty(ID("_Color")));
}

// Arrays of a sheet lie one after another in a single float buffer. A new value reuses its old
// region if it fits the count stored now; otherwise a region is added at the end.
TEST(PropertySheet, FloatArrayRegionsAndVectorComponents)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int id = ID("_Matrix");
    float sixteen[16];
    for (int i = 0; i < 16; ++i)
        sixteen[i] = (float)i;
    sheet->SetFloatArray(id, 16, sixteen);
    const float four[4] = {10, 11, 12, 13};
    // 4 floats fit the stored 16, so they are written over the start of the region and the count
    // drops to 4, while the buffer stays at 16.
    sheet->SetFloatArray(id, 4, four);
    int count = 0;
    const float* values = sheet->GetFloatArray(id, &count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(values, sheet->GetFloatBuffer().data()) << "the region is kept";
    EXPECT_EQ(sheet->GetFloatBuffer().size(), 16u);
    EXPECT_FLOAT_EQ(values[3], 13);
    // The fit is judged by the stored count of 4, not by the 16 floats the region once held, so
    // the buffer grows to 16 + 16 = 32.
    sheet->SetFloatArray(id, 16, sixteen);
    // Fetched again because growing the buffer can move its storage.
    values = sheet->GetFloatArray(id, &count);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(sheet->GetFloatBuffer().size(), 32u) << "16 floats no longer fit the stored 4: a new region";
    EXPECT_EQ(values, sheet->GetFloatBuffer().data() + 16);
    EXPECT_FLOAT_EQ(values[15], 15);

    const int vector = ID("_Tint");
    // Setting one component of an absent vector creates it with zeros in the others; a later call
    // keeps what is already there.
    sheet->SetVectorComponent(vector, 2, 0.5f);
    ExpectVector(sheet->GetVectorValue(vector), 0, 0, 0.5f, 0, "absent vector");
    sheet->SetVectorComponent(vector, 0, 2);
    ExpectVector(sheet->GetVectorValue(vector), 2, 0, 0.5f, 0, "present vector");
}

// A copied sheet shares the texture object but nothing that describes its use. A shared
// environment or companion would let a change to one material show in another.
TEST(PropertySheet, CopyHasItsOwnEnvironmentsAndCompanions)
{
    ScopedShaderTestDevice device;
    SheetHolder source;
    Texture2DHolder texture(16, 8);
    const int mainTex = ID("_MainTex");
    source->SetTexture(mainTex, texture.texture);
    source->SetTextureScale(mainTex, 2, 2);
    source->SetFloat(ID("_Cutoff"), 0.5f);
    source->MarkColorProperty(ID("_Color"));

    PropertySheet* copy = new PropertySheet(*source.sheet);
    // The count belongs to the object, so a copy starts at 1 whatever the source's count is.
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_NE(copy->FindTexEnv(mainTex), source->FindTexEnv(mainTex));
    EXPECT_EQ(copy->FindTexEnv(mainTex)->GetOwnerSheet(), copy);
    EXPECT_EQ(copy->FindTexEnv(mainTex)->GetBoundTexture(), texture.texture);
    // Two users, because the copy's environment registers with the texture on its own; otherwise
    // UV-scale changes would not reach the copy.
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2);
    EXPECT_TRUE(copy->IsColorProperty(ID("_Color")));
    const int st = ID("_MainTex_ST");
    // Compares addresses, not values; the values are equal at this point.
    EXPECT_NE(copy->GetVectorValue(st), source->GetVectorValue(st)) << "own companion entries";
    ExpectVector(copy->GetVectorValue(st), 2, 2, 0, 0, "copied companion");

    copy->SetTextureOffset(mainTex, 1, 1);
    copy->SetFloat(ID("_Cutoff"), 0.75f);
    ExpectVector(source->GetVectorValue(st), 2, 2, 0, 0, "the source's companion is unchanged");
    EXPECT_FLOAT_EQ(source->GetFloatValue(ID("_Cutoff")), 0.5f);

    // The texture's UV scale reaches both sheets' companions.
    texture->SetUVScale(0.5f, 0.5f);
    ExpectVector(source->GetVectorValue(st), 1, 1, 0, 0, "source after the UV-scale change");
    ExpectVector(copy->GetVectorValue(st), 1, 1, 1, 1, "copy after the UV-scale change");
    copy->Release();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1) << "the copy's environment left the texture";
}

// The texel size companion of this texture name is a device parameter, so binding a texture writes
// to the device rather than to a vector in the sheet.
TEST(PropertySheet, CompanionThatIsADeviceBuiltinIsWrittenThrough)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    int index = -1;
    ASSERT_TRUE(FindBuiltinShaderParamByName("white_TexelSize", index));
    Texture2DHolder texture(32, 2);
    sheet->SetTexture(ID("white"), texture.texture);
    // A reference to the live device value, so the write made through the copy further down shows
    // here without another lookup.
    const Vector4f& value = device->GetBuiltinParamValues().GetVectorParam(index);
    ExpectVector(&value.x, 1.0f / 32, 0.5f, 32, 2, "the device value");
    // The property keeps the parameter's index, which a copy can take over as it is.
    EXPECT_EQ(sheet->FindTextureProperty(ID("white"))->texelSizeBuiltin, index);
    PropertySheet* copy = new PropertySheet(*sheet.sheet);
    EXPECT_EQ(copy->FindTextureProperty(ID("white"))->texelSizeBuiltin, index) << "a copy shares the device value";
    Texture2DHolder other(16, 4);
    copy->SetTexture(ID("white"), other.texture);
    EXPECT_FLOAT_EQ(value.x, 1.0f / 16) << "the copy writes the device value";
    EXPECT_FLOAT_EQ(value.w, 4);
    copy->Release();
}

// Devices come and go while sheets (the global one, materials) live on: the value goes to the device
// current when the texture is bound, never to the one current when the companion was first linked.
TEST(PropertySheet, CompanionThatIsADeviceBuiltinGoesToTheDeviceCurrentWhenWritten)
{
    ScopedShaderTestDevice first;
    SheetHolder sheet;
    int index = -1;
    ASSERT_TRUE(FindBuiltinShaderParamByName("white_TexelSize", index));
    Texture2DHolder small(32, 2);
    sheet->SetTexture(ID("white"), small.texture);
    // Made current by hand while the first device stays alive, so both can be inspected
    // afterwards.
    ShaderTestDevice second;
    SetGfxDevice(&second);
    Texture2DHolder large(64, 8);
    // The companion was linked while the first device was current; this second binding must still
    // write to the new one.
    sheet->SetTexture(ID("white"), large.texture);
    const Vector4f& now = second.GetBuiltinParamValues().GetVectorParam(index);
    ExpectVector(&now.x, 1.0f / 64, 1.0f / 8, 64, 8, "the second device's value");
    const Vector4f& before = first->GetBuiltinParamValues().GetVectorParam(index);
    EXPECT_FLOAT_EQ(before.z, 32) << "the first device is left as it was";
    EXPECT_FLOAT_EQ(before.w, 2);
    // Locals are destroyed in reverse order, so the second device goes before the sheet. The first
    // must be current again by then, or the global pointer would refer to a destroyed device.
    SetGfxDevice(&*first);
}

// Checks that a mismatch is reported but does not prevent the binding, and that the message names
// the property when a sheet can supply the name.
TEST(PropertySheet, DimensionMismatchIsLoggedOnceNamingTheProperty)
{
    ScopedShaderTestDevice device;
    SheetHolder sheet;
    const int mainTex = ID("_MainTex");
    Cubemap* cube = CreateCubemapObject();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    {
        // The inner scope ends this capture before the next one starts, so its lines can't mix
        // with the counted ones.
        CoreTesting::LogCapture log;
        sheet->SetTexture(mainTex, cube);
        EXPECT_TRUE(log.Lines().empty()) << "a property never declared accepts any dimension";
    }
    // Once dimension 2 is required, binding the cubemap, which has dimension 4, is a mismatch.
    sheet->FindTexEnv(mainTex)->SetRequiredDimension(2);
    CoreTesting::LogCapture log;
    sheet->SetTexture(mainTex, cube);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(sheet->FindTexEnv(mainTex)->GetEffectiveTextureID(), cube->GetTextureID()) << "bound all the same";

    // Outside a sheet the environment's own text serves.
    TexEnv loose;
    // With no sheet behind it this environment has no property name to report, so the expected
    // text leaves it out.
    loose.SetRequiredDimension(2);
    CoreTesting::LogCapture looseLog;
    loose.SetTexture(cube->GetTextureID(), 4, cube, nullptr);
    EXPECT_TRUE(looseLog.Contains("Error assigning cubemap texture to 2D texture property: Dimensions must match"));
    // Both environments let go of the cubemap before it is destroyed.
    loose.Unbind();
    sheet->SetTexture(mainTex, nullptr);
    DestroySingleObject(cube);
}
} // namespace

namespace
{
TEST(ShaderSystem, FirstInitOnlyAndCleanupClearsTheNameMaps)
{
    using namespace Lumacrest;
    ScopedShaderTestDevice device; // runs InitShaderSystem
    PropertySheet* global = GetGlobalProperties();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetRefCount(), 1);
    // Dimensions 0 to 5 each have a default environment that requires that same dimension; 6 is
    // the first without one.
    for (int dimension = 0; dimension <= 5; ++dimension)
    {
        ASSERT_NE(GetDefaultTexEnv(dimension), nullptr);
        EXPECT_EQ(GetDefaultTexEnv(dimension)->GetRequiredDimension(), dimension);
    }
    EXPECT_EQ(GetDefaultTexEnv(6), nullptr);
    // A marker: it must still be there if the second call does nothing, and be gone after cleanup
    // and a new start.
    global->SetFloat(7, 1.0f);
    InitShaderSystem();
    EXPECT_EQ(GetGlobalProperties(), global) << "a second call does nothing";
    EXPECT_EQ(GetMaximumShaderLOD(), 2147483647);

    const int first = ShaderKeywordMap::Create("CORVA_CLEANUP_A");
    ShaderKeywordMap::Create("CORVA_CLEANUP_B");
    CleanupShaderSystem();
    EXPECT_EQ(GetGlobalProperties(), nullptr);
    // The second name now gets the number the first one had, which can happen only if numbering
    // began again.
    EXPECT_EQ(ShaderKeywordMap::Create("CORVA_CLEANUP_B"), first) << "the keyword map was emptied";
    InitShaderSystem();
    EXPECT_NE(GetGlobalProperties(), nullptr);
    // Emptiness is checked rather than a changed address, since a new sheet may be allocated where
    // the old one was.
    EXPECT_FALSE(GetGlobalProperties()->HasProperty(7)) << "a new, empty global sheet";
}
} // namespace

namespace
{
// The sheet can't be read once destroyed, so the texture's user count stands in: it drops to 0
// when the sheet's destructor unbinds its environment.
TEST(ThreadSharedObject, BothReleaseFormsDestroyAtZero)
{
    using namespace Lumacrest;
    ScopedShaderTestDevice device;
    Texture2D* texture = MakeTexture2D();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    // Made under a label and released with it, as materials hold their sheets.
    PropertySheet* labelled = NewObjectWithLabel<PropertySheet>(kMemDefault);
    labelled->SetTexture(ID("_MainTex"), texture);
    // The count goes 1, 2, then back to 1 on the first release, which must leave the sheet and its
    // binding alone. The second release reaches 0 and destroys it.
    labelled->AddRef();
    labelled->Release(kMemDefault);
    EXPECT_EQ(labelled->GetRefCount(), 1);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1);
    labelled->Release(kMemDefault);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0) << "the destructor ran and unbound the environment";
    // The plain form: the deleting destructor.
    PropertySheet* plain = new PropertySheet();
    plain->SetTexture(ID("_MainTex"), texture);
    plain->Release();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0);
    // Destroyed last, because its user count is read after each sheet has gone.
    DestroySingleObject(texture);
}
} // namespace
