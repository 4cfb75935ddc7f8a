// The built-in font as the application meets it: the sample bundle's default resources file,
// reached through the start-up's remap of "Library/corva default resources", gives the built-in
// table's "Arial.ttf" font with its texture, material and shader, drawing with DejaVu Sans for
// fonts whose own names find no face.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/Startup/PlayerStartup.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GlyphRendering.h"
#include "Tools/bundle-assemble/BundleAssembler.h"

namespace fs = std::filesystem;

namespace
{
// Assembles the sample bundle once for the whole suite, points the engine's default resources path
// at it and then looks resources up in the built-in table by class and name. The tests share the
// static bundle path, null device, empty font folders and assembly result, so the suite set-up has
// to run before any look-up. One test checks the font and the objects linked to it, one the
// primitive meshes' bounds, and the last the font used when a family has no face.
class DefaultResources : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // An unset variable and an empty one both fall back to /tmp; with the value /work the
        // bundle goes to /work/default-resources.
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        s_Bundle = fs::path(scratch && *scratch ? scratch : "/tmp") / "default-resources";
        // Files left by an earlier run would otherwise mix with the new bundle. Removing a folder
        // that does not exist is no error.
        fs::remove_all(s_Bundle);
        // The outcome is only stored here; SetUp turns a failure into a failed assertion for each
        // test.
        s_Assembled = AssembleBundle(CORVA_SAMPLE_SOURCE, s_Bundle.string(), {CORVA_SAMPLE_ENGINE_DLL, CORVA_SAMPLE_SCRIPTS_DLL}, s_Error);
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        SetGfxDevice(&s_Device);
        SetApplicationFolder((s_Bundle / "Data").string());
        // The remap comes after the assembly and before the built-in resources are initialised, so
        // look-ups under the Library path reach this bundle's Data folder.
        RemapDefaultResources(*InitPathNamePersistentManager(), s_Bundle.string());
        InitializeBuiltinResources();
        // No system fonts: only the built-in font can draw for a family nobody has.
        SetSystemFontFolderSource(&s_NoFolders);
        InitFreeType();
    }

    // Takes the suite's own device and folder source out of the engine's globals, so a later suite
    // does not go on using them. The assembled bundle stays on disk until the next run clears it.
    static void TearDownTestSuite()
    {
        SetSystemFontFolderSource(nullptr);
        SetGfxDevice(nullptr);
    }

    // A fatal failure here makes gtest skip the test body, so no test looks up resources in a
    // bundle that was not assembled.
    void SetUp() override { ASSERT_TRUE(s_Assembled) << s_Error; }

    // Null means either that the table gave nothing or that the object is not a Font, so callers
    // assert on the result before using it.
    static Font* BuiltinFont()
    {
        return dynamic_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::ClassID, "Arial.ttf"));
    }

    static fs::path s_Bundle;
    // Static storage keeps the device and the font folders alive for as long as the engine holds
    // their addresses.
    static NullGfxDevice s_Device;
    static FakeSystemFontFolders s_NoFolders;
    static bool s_Assembled;
    static std::string s_Error;
};

fs::path DefaultResources::s_Bundle;
NullGfxDevice DefaultResources::s_Device;
FakeSystemFontFolders DefaultResources::s_NoFolders;
bool DefaultResources::s_Assembled = false;
std::string DefaultResources::s_Error;

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty vector, not an error.
std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(DefaultResources, TheBuiltinFontIsDejaVuSansStandingInForArial)
{
    ASSERT_TRUE(fs::is_regular_file(s_Bundle / "Data" / "corva default resources"));
    Font* font = BuiltinFont();
    ASSERT_NE(font, nullptr);
    // The look-up by name and the one by path and local ID 10102 must lead to the same object.
    EXPECT_EQ(font->GetInstanceID(),
              GetPersistentManager()->InstanceIDForPathAndLocalID("Library/corva default resources", 10102));
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_STREQ(font->GetName(), "Arial");
    // After load the embedded file's family comes first.
    EXPECT_EQ(font->GetFontNamesList(), (std::vector<std::string>{"DejaVu Sans", "Arial"}));
    EXPECT_EQ(font->GetFontSize(), 16);
    EXPECT_TRUE(font->GetCharacterRects().empty());

    // The embedded file is DejaVu Sans as installed, measured by FreeType at 16 pixels.
    const std::vector<char> dejaVu = ReadFile(CORVA_BUILTIN_FONT_FILE);
    // The sizes must match before memcmp, which reads dejaVu.size() bytes from both buffers.
    ASSERT_EQ(font->GetFontDataSize(), dejaVu.size());
    EXPECT_EQ(std::memcmp(font->GetFontData(), dejaVu.data(), dejaVu.size()), 0);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    // FreeType does not copy the memory it is given, so dejaVu has to outlive the face.
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(dejaVu.data()), (FT_Long)dejaVu.size(), 0,
                                 &face),
              0);
    // A width of 0 means the same as the height, so this asks for 16 by 16 pixels.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    // FreeType's size metrics are in 64ths of a pixel: an ascender of 960 would be 15.0. Dividing
    // by 64 is exact in a float at such sizes, so plain equality holds.
    EXPECT_EQ(font->GetAscent(), (float)face->size->metrics.ascender / 64.0f);
    EXPECT_EQ(font->GetLineSpacingField(), (float)face->size->metrics.height / 64.0f);
    EXPECT_GT(font->GetAscent(), 0.0f);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Its texture, material and shader are the table's other entries.
    auto* texture = dynamic_cast<Texture2D*>(GetBuiltinResourceManager().GetResource(Texture2D::ClassID, "Arial.ttf"));
    ASSERT_NE(texture, nullptr);
    // Resolved pointers are compared, so the font must refer to the table's own object and not to
    // an equal copy.
    EXPECT_EQ(font->GetTexture().Resolve(), texture);
    EXPECT_EQ((int)texture->GetTextureFormat(), 1);
    auto* material =
        dynamic_cast<Corva::Material*>(GetBuiltinResourceManager().GetResource(Corva::Material::ClassID, "Arial.ttf"));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(font->GetMaterial().Resolve(), material);
    auto* shader = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::ClassID, "Font.shader"));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(material->GetShader(), shader);
    EXPECT_NE(shader->GetScript().find("Shader \"GUI/Font\""), std::string::npos);
    ShaderPropertyName mainTexture;
    // Textures are looked up by the property's index, which Init sets from the name.
    mainTexture.Init("_MainTex");
    EXPECT_EQ(material->GetTexture(mainTexture.index), texture);
    // "Font.mat", the text elements' material when they have none: a material of its own on the
    // font shader and the font's glyphs.
    auto* textMaterial =
        dynamic_cast<Corva::Material*>(GetBuiltinResourceManager().GetResource(Corva::Material::ClassID, "Font.mat"));
    ASSERT_NE(textMaterial, nullptr);
    EXPECT_NE(textMaterial, material);
    EXPECT_EQ(textMaterial->GetShader(), shader);
    EXPECT_EQ(textMaterial->GetTexture(mainTexture.index), texture);

    // The GUI elements' texture shader is the engine's own text.
    auto* guiShader =
        dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::ClassID, "Internal-GUITexture.shader"));
    ASSERT_NE(guiShader, nullptr);
    EXPECT_NE(guiShader->GetScript().find("Shader \"Hidden/Internal-GUITexture\""), std::string::npos);
}

// The primitives' meshes are in the file under the table's names, each with the bounds of its shape.
TEST_F(DefaultResources, ThePrimitivesMeshesAreBuiltInWithTheirShapesBounds)
{
    // Extents are half sizes: the capsule's 1.0 in y makes it 2 high, and the plane's 5, 0, 5 make
    // it 10 by 10 and flat in y.
    const struct
    {
        const char* name;
        Vector3f extents;
    } meshes[] = {{"Cube.fbx", Vector3f(0.5f, 0.5f, 0.5f)},        {"New-Sphere.fbx", Vector3f(0.5f, 0.5f, 0.5f)},
                  {"New-Capsule.fbx", Vector3f(0.5f, 1.0f, 0.5f)}, {"New-Cylinder.fbx", Vector3f(0.5f, 1.0f, 0.5f)},
                  {"New-Plane.fbx", Vector3f(5.0f, 0.0f, 5.0f)},   {"Quad.fbx", Vector3f(0.5f, 0.0f, 0.5f)}};
    for (const auto& expected : meshes)
    {
        SCOPED_TRACE(expected.name);
        auto* mesh = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::ClassID, expected.name));
        // A missing mesh ends the whole test, so the entries after it are not checked.
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->GetVertexCount(), 0u);
        const AABB& bounds = mesh->GetBounds();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(bounds.GetCenter()[axis], 0.0f, 1e-5f) << "axis " << axis;
            EXPECT_NEAR(bounds.GetExtent()[axis], expected.extents[axis], 1e-5f) << "axis " << axis;
        }
    }
}

TEST_F(DefaultResources, AFontWhoseNamesFindNoFaceDrawsWithTheBuiltinFont)
{
    Font* builtin = BuiltinFont();
    ASSERT_NE(builtin, nullptr);
    auto* font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
    // The defaults go in first so that the type, size and names set below are the ones that stand.
    font->ResetToDefaults();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetFontNames({"No Such Family"});
    int width = 0, height = 0, pitch = 0;
    Rectf vert(0, 0, 0, 0);
    float advance = 0;
    const unsigned char* pixels = RenderGlyphBitmap(*font, width, height, pitch, vert, advance, 'g', 16, 0);
    ASSERT_NE(pixels, nullptr);
    // Copied before the second render, so the comparison does not depend on the first bitmap
    // surviving that call. A pitch of 8 and a height of 12 would give 96 bytes, row padding
    // included.
    const std::vector<unsigned char> drawn(pixels, pixels + (size_t)pitch * (size_t)height);

    // The same glyph asked of the built-in font by its own family.
    int builtinWidth = 0, builtinHeight = 0, builtinPitch = 0;
    float builtinAdvance = 0;
    // The vert rectangle is reused for this call and is not compared.
    const unsigned char* expected = RenderGlyphBitmap(*builtin, builtinWidth, builtinHeight, builtinPitch, vert,
                                                      builtinAdvance, 'g', 16, 0);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(width, builtinWidth);
    EXPECT_EQ(height, builtinHeight);
    EXPECT_EQ(advance, builtinAdvance);
    // Vector equality also compares lengths, so with equal heights a different pitch fails too.
    EXPECT_EQ(drawn, std::vector<unsigned char>(expected, expected + (size_t)builtinPitch * (size_t)builtinHeight));
    DestroySingleObject(font);
}
