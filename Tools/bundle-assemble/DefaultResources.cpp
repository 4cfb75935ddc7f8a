/*
 * Builds one serialized resource file in memory from a font file on disk, shader texts linked into
 * the program, and generated meshes. The font is measured first; then engine objects are made,
 * filled in and pointed at one another through their instance IDs. A reference table turns those
 * IDs into local IDs as each object is serialized, and the resulting records are sorted and
 * written out as bytes. The engine objects live only as long as the call, held by one owner that
 * destroys them on success and on failure alike.
 */
#include "Tools/bundle-assemble/DefaultResources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Tools/bundle-assemble/DefaultSkin.h"
#include "Tools/bundle-assemble/SampleMeshes.h"

// The font shader's text as raw bytes with its length beside it; the length is what bounds the
// text when it is turned into a string, so no terminating zero is relied on.
extern "C" const unsigned char corva_builtin_font_shader[];
extern "C" const size_t corva_builtin_font_shader_size;
// The GUI elements' texture shader, embedded with the GUI element library the engine links.
extern "C" const unsigned char corva_builtin_gui_texture_shader[];
extern "C" const size_t corva_builtin_gui_texture_shader_size;
// The shader drawn in place of one the device cannot run, embedded with the shader library.
extern "C" const unsigned char corva_internal_error_shader[];
extern "C" const size_t corva_internal_error_shader_size;
// The immediate-mode GUI's clip, clip-text and blit shaders, embedded with the GUI library.
extern "C" const unsigned char corva_builtin_gui_clip_shader[];
extern "C" const size_t corva_builtin_gui_clip_shader_size;
extern "C" const unsigned char corva_builtin_gui_clip_text_shader[];
extern "C" const size_t corva_builtin_gui_clip_text_shader_size;
extern "C" const unsigned char corva_builtin_gui_blit_shader[];
extern "C" const size_t corva_builtin_gui_blit_shader_size;

namespace
{
using namespace SerializeTesting;

// Local IDs the objects are stored under. Each is used twice below, in the reference table and in
// the list of stored objects, and the two must agree or a pointer would lead to the wrong object
// or to none. The reference table narrows them to 32 bits, so they have to fit in an SInt32.
constexpr SInt64 kErrorShaderID = 17;
constexpr SInt64 kGUIClipShaderID = 9000;
constexpr SInt64 kGUIClipTextShaderID = 9001;
constexpr SInt64 kGUITextureShaderID = 9002;
constexpr SInt64 kGUIBlitShaderID = 9003;
constexpr SInt64 kFontMaterialID = 10100;
constexpr SInt64 kFontShaderID = 10101;
constexpr SInt64 kFontID = 10102;
constexpr SInt64 kFontTextureID = 10103;
constexpr SInt64 kTextMaterialID = 10104;
// The primitives' meshes (GameObject.CreatePrimitive) under the built-in table's local IDs.
struct PrimitiveMesh
{
    SInt64 localID;
    const char* name;
    // Picks the shape FillSampleMesh generates, while the name above is what the stored mesh is
    // called; "New-Sphere", for example, is filled from "sphere".
    const char* kind;
};
// A kind that FillSampleMesh does not accept fails the whole file, not just that mesh. The local
// IDs must differ from the constants above, since all the objects share one table.
const PrimitiveMesh kPrimitiveMeshes[] = {
    {10202, "Cube", "cube"},         {10206, "New-Cylinder", "cylinder"}, {10207, "New-Sphere", "sphere"},
    {10208, "New-Capsule", "capsule"}, {10209, "New-Plane", "plane"},     {10210, "Quad", "quad"},
};

// The size the built-in font is made for, and the side of its first glyph texture (the packer's
// starting size, so that the first rebuild keeps it).
constexpr int kFontSize = 16;
constexpr int kTextureSize = 256;

// The engine's own objects, gone when the file is written.
class Objects
{
public:
    // Destroys in reverse order of making, so an object goes before those made earlier that it
    // points at: the font before its material, the material before its texture and shader.
    ~Objects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(*it);
    }
    // Makes an engine object of class T and keeps it for the destructor, so callers use the
    // returned pointer but must not destroy it. The cast holds because the object is produced from
    // T's own class ID.
    template <class T>
    T* Make(int memoryLabel)
    {
        T* object = static_cast<T*>(Object::Produce(T::ClassID, 0, memoryLabel, kCreateAndRegister));
        // Defaults come before the caller's setters; run later, this would overwrite what they had
        // set.
        object->ResetToDefaults();
        m_Objects.push_back(object);
        return object;
    }

private:
    std::vector<Object*> m_Objects;
};

// The line height and the distance from a line's top to its baseline at the font's size, as the
// renderer places glyphs at run time: FreeType's scaled metrics at 72 dots per inch.
bool MetricsAtFontSize(const std::vector<char>& data, const std::string& fontFile, float& ascent,
                       float& lineSpacing, std::string& error)
{
    // Each failure below sets its own error and falls through to the shared clean-up, leaving both
    // output values untouched.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType could not be started to measure " + fontFile;
        return false;
    }
    FT_Face face = nullptr;
    bool measured = false;
    // FreeType reads from this buffer without copying it, so the data must outlive the face; here
    // the face is closed before returning.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), (FT_Long)data.size(), 0, &face) != 0)
        error = fontFile + " is not a font file FreeType can open";
    else if (FT_Set_Char_Size(face, 0, kFontSize * 64, 72, 72) != 0)
        error = fontFile + " cannot be scaled to " + std::to_string(kFontSize) + " pixels";
    else
    {
        // Scaled metrics are in 1/64 pixel, as is the size asked for above: 16 * 64 = 1024 units
        // at 72 dots per inch gives 16 pixels to the em. An ascender of 960 would come out as
        // 15.0.
        ascent = (float)face->size->metrics.ascender / 64.0f;
        lineSpacing = (float)face->size->metrics.height / 64.0f;
        measured = true;
    }
    // The face is still null when opening failed; otherwise it is closed before the library that
    // owns it.
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return measured;
}
} // namespace

// The output bytes are assigned only in the last step, so a false return leaves them as they were
// and gives the reason in the error.
bool DefaultResourcesFileBytes(const std::string& fontFile, std::vector<UInt8>& bytes, std::string& error)
{
    std::ifstream in(fontFile, std::ios::binary);
    if (!in)
    {
        error = "The built-in font's file " + fontFile + " cannot be read";
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file passes here and is turned down when FreeType tries to open it.
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    float ascent = 0.0f, lineSpacing = 0.0f;
    // Measured before any engine object exists, so an unusable font file ends the work early.
    if (!MetricsAtFontSize(data, fontFile, ascent, lineSpacing, error))
        return false;

    // Must outlive every use of the pointers below, the serializing included; its destructor also
    // cleans up on the early returns.
    Objects objects;
    auto* shader = objects.Make<Shader>(kMemShader);
    shader->AssignScript(std::string(reinterpret_cast<const char*>(corva_builtin_font_shader),
                                     corva_builtin_font_shader_size));
    shader->SetName("Font");

    auto* guiTextureShader = objects.Make<Shader>(kMemShader);
    guiTextureShader->AssignScript(std::string(reinterpret_cast<const char*>(corva_builtin_gui_texture_shader),
                                               corva_builtin_gui_texture_shader_size));
    guiTextureShader->SetName("Internal-GUITexture");
    // Shaders made here belong to the owner captured by reference; the returned pointer is needed
    // later for the reference table and the stored list.
    auto makeShader = [&objects](const unsigned char* text, size_t size, const char* name) {
        auto* made = objects.Make<Shader>(kMemShader);
        made->AssignScript(std::string(reinterpret_cast<const char*>(text), size));
        made->SetName(name);
        return made;
    };
    Shader* clipShader = makeShader(corva_builtin_gui_clip_shader, corva_builtin_gui_clip_shader_size,
                                    "Internal-GUITextureClip");
    Shader* clipTextShader = makeShader(corva_builtin_gui_clip_text_shader, corva_builtin_gui_clip_text_shader_size,
                                        "Internal-GUITextureClipText");
    Shader* errorShader = makeShader(corva_internal_error_shader, corva_internal_error_shader_size, "Internal-ErrorShader");
    Shader* blitShader = makeShader(corva_builtin_gui_blit_shader, corva_builtin_gui_blit_shader_size,
                                    "Internal-GUITextureBlit");

    auto* texture = objects.Make<Texture2D>(kMemTexture);
    texture->SetName("Font Texture");
    // One byte of alpha per texel, so 256 x 256 takes 65536 bytes. No glyphs are drawn into it
    // here.
    if (!texture->InitTexture(kTextureSize, kTextureSize, kTexFormatAlpha8, 0, 1))
    {
        error = "The built-in font's texture could not be made";
        return false;
    }

    auto* material = objects.Make<Corva::Material>(kMemShader);
    material->SetName("Font Material");
    material->SetShader(shader);
    ShaderPropertyName mainTexture;
    mainTexture.Init("_MainTex");
    // Texture slots are looked up by the property name's index, not its text, so the name has to
    // be initialised first; the text material below reuses the same index.
    material->GetSavedProperties().m_TexEnvs[mainTexture.index].m_Texture = PPtr<Texture>(texture);

    // "Font.mat": the text elements' material of last resort, the font shader on the built-in
    // font's glyphs.
    auto* textMaterial = objects.Make<Corva::Material>(kMemShader);
    textMaterial->SetName("Font");
    textMaterial->SetShader(shader);
    textMaterial->GetSavedProperties().m_TexEnvs[mainTexture.index].m_Texture = PPtr<Texture>(texture);

    auto* font = objects.Make<Font>(kMemFont);
    font->SetName("Arial");
    // A dynamic font has its glyphs rasterised at run time, which is why the complete font file is
    // stored with it below.
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(kFontSize);
    font->SetAscent(ascent);
    font->SetLineSpacing(lineSpacing);
    font->GetFontNames() = {"Arial"};
    // Copies the whole file into the font, the same bytes the ascent and line spacing were
    // measured from.
    font->GetFontDataArray().assign(data.data(), data.data() + data.size());
    font->SetTexture(PPtr<Texture>(texture));
    font->SetMaterial(PPtr<Corva::Material>(material));

    // The default GUI skin: a script object of the engine assembly's skin class, its fields
    // written after the behaviour's own.
    auto* skinScript = objects.Make<MonoScript>(kMemScriptManager);
    skinScript->Init(std::string(), "GUISkin", "CorvaEngine", "CorvaEngine.dll", false);
    skinScript->SetName("GUISkin");
    auto* skin = objects.Make<MonoBehaviour>(kMemBaseObject);
    // The skin is tied to its script by instance ID, so the script is made first, and it needs its
    // own entry in the reference table for the link to survive serializing.
    skin->SetScript(skinScript->GetInstanceID(), nullptr);
    skin->SetName("GameSkin");
    skin->SetEnabled(true);

    // Maps each instance ID, valid only in this process, to a file index and local ID; index 0
    // means the same file. The font material's shader pointer is thus written as {0, 10101}. The
    // skin and the meshes have no entry, as no object here is given a pointer to them. An object
    // that becomes the target of a pointer must be added.
    const FixtureReferenceTable references = {{shader->GetInstanceID(), {0, (SInt32)kFontShaderID}},
                                              {skinScript->GetInstanceID(), {0, (SInt32)kDefaultSkinScriptID}},
                                              {errorShader->GetInstanceID(), {0, (SInt32)kErrorShaderID}},
                                              {clipShader->GetInstanceID(), {0, (SInt32)kGUIClipShaderID}},
                                              {clipTextShader->GetInstanceID(), {0, (SInt32)kGUIClipTextShaderID}},
                                              {blitShader->GetInstanceID(), {0, (SInt32)kGUIBlitShaderID}},
                                              {texture->GetInstanceID(), {0, (SInt32)kFontTextureID}},
                                              {material->GetInstanceID(), {0, (SInt32)kFontMaterialID}},
                                              {font->GetInstanceID(), {0, (SInt32)kFontID}},
                                              {textMaterial->GetInstanceID(), {0, (SInt32)kTextMaterialID}},
                                              {guiTextureShader->GetInstanceID(), {0, (SInt32)kGUITextureShaderID}}};
    std::vector<std::pair<SInt64, Object*>> meshes;
    for (const PrimitiveMesh& primitive : kPrimitiveMeshes)
    {
        auto* mesh = objects.Make<Mesh>(kMemGeometry);
        mesh->SetName(primitive.name);
        if (!FillSampleMesh(*mesh, primitive.kind))
        {
            error = std::string("The built-in mesh ") + primitive.name + " could not be made";
            return false;
        }
        meshes.emplace_back(primitive.localID, mesh);
    }

    FixtureFile file;
    // Every object made above except the meshes, which follow in a loop of their own. One left out
    // here would be missing from the file even though references to it were still written.
    const std::pair<SInt64, Object*> stored[] = {
        {kErrorShaderID, errorShader}, {kGUIClipShaderID, clipShader}, {kGUIClipTextShaderID, clipTextShader}, {kGUITextureShaderID, guiTextureShader},
        {kGUIBlitShaderID, blitShader}, {kFontMaterialID, material}, {kFontShaderID, shader}, {kFontID, font},
        {kFontTextureID, texture}, {kTextMaterialID, textMaterial}, {kDefaultSkinID, skin}, {kDefaultSkinScriptID, skinScript}};
    for (const auto& entry : stored)
    {
        FixtureObject object;
        object.localID = entry.first;
        object.classID = entry.second->GetDynamicClassID();
        object.bytes = SerializeObjectBytes(*entry.second, references);
        // Only the skin carries script fields. They are appended after the assignment above, which
        // would otherwise replace them.
        if (entry.first == kDefaultSkinID)
        {
            // The behaviour's own fields end aligned, where the script's fields start.
            const std::vector<UInt8> fields = DefaultSkinFieldBytes();
            object.bytes.insert(object.bytes.end(), fields.begin(), fields.end());
        }
        file.objects.push_back(object);
    }
    for (const auto& entry : meshes)
    {
        FixtureObject object;
        object.localID = entry.first;
        object.classID = entry.second->GetDynamicClassID();
        object.bytes = SerializeObjectBytes(*entry.second, references);
        file.objects.push_back(object);
    }
    // The object table in local-ID order, as the player's files keep it.
    std::sort(file.objects.begin(), file.objects.end(),
              [](const FixtureObject& a, const FixtureObject& b) { return a.localID < b.localID; });
    // The records hold serialized copies, so the result does not depend on the engine objects,
    // which are destroyed on return.
    bytes = WriteFixtureFile(file);
    return true;
}
