// The sample bundle the tool writes, read back through the engine's own reading of serialized
// files: every object of the first scene is the class it was made as and holds what the scene's
// description says, and the references between the scene and its shared assets resolve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/bundle-assemble/BundleAssembler.h"

namespace fs = std::filesystem;
using EndToEnd::ReadText;
using nlohmann::json;

namespace
{
// Gives the index under which a material's saved colours and textures are kept, since those maps
// are searched by index and not by name.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Returns the first component whose class ID is exactly T's, so a component of a derived class
// with its own ID is passed over. Null means that the object has none, which the tests compare
// with the description.
template <class T>
T* Component(Corva::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == T::ClassID)
            return dynamic_cast<T*>(&gameObject.GetComponentAtIndex(i));
    return nullptr;
}

// The expected value must be an array of at least four numbers in the order red, green, blue,
// alpha, as it is indexed without a size check.
void ExpectColour(const ColorRGBAf& color, const json& expected, const char* what)
{
    EXPECT_FLOAT_EQ(color.r, expected[0].get<float>()) << what;
    EXPECT_FLOAT_EQ(color.g, expected[1].get<float>()) << what;
    EXPECT_FLOAT_EQ(color.b, expected[2].get<float>()) << what;
    EXPECT_FLOAT_EQ(color.a, expected[3].get<float>()) << what;
}

// The expensive state is static and made once: the assembled bundle, the graphics device and the
// audio manager. The description is parsed anew for each test from the source folder, not from the
// bundle, so the expected values do not pass through the tool being tested.
class SampleSceneReadBack : public ::testing::Test
{
protected:
    // One bundle and one persistent manager for the suite: the objects read stay loaded.
    static void SetUpTestSuite()
    {
        // An empty variable counts as unset and falls back to the temporary folder.
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        const fs::path bundle = fs::path(scratch && *scratch ? scratch : "/tmp") / "sample-read-back";
        // Whatever an earlier run left is removed first, so a file read back later can only come
        // from this run.
        fs::remove_all(bundle);
        // The outcome is only stored here; SetUp asserts it, so that each test fails with the
        // assembler's own message.
        s_Assembled = AssembleBundle(CORVA_SAMPLE_SOURCE, bundle.string(), {CORVA_SAMPLE_ENGINE_DLL, CORVA_SAMPLE_SCRIPTS_DLL}, s_Error);
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        SetGfxDevice(&s_Device);
        // The tests name their files without a folder, as mainData and sharedassets0.assets, so
        // the Data folder is set before the persistent manager is made.
        SetApplicationFolder((bundle / "Data").string());
        InitPathNamePersistentManager();
        // The main data's audio manager, read first and on the kit's offline output, so that the
        // clips read after it make their sounds as they do in the application.
        if (s_Assembled)
        {
            SetAudioSystemFactory(&AudioTesting::OfflineSystemFactory);
            // The cast leaves null if local ID 10 is missing or is an object of another class; the
            // audio test then reports it.
            s_Audio = dynamic_cast<AudioManager*>(
                LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 10)));
            SetGlobalManager(kAudioManagerSlot, s_Audio);
        }
    }

    static void TearDownTestSuite()
    {
        // Clears the global pointer to the suite's static device, and the audio factory after it,
        // so that neither stays installed for suites that run later in the same process.
        SetGfxDevice(nullptr);
        SetAudioSystemFactory(nullptr);
    }

    // A failed assertion here keeps the test's body from running, so the bodies can take an
    // assembled bundle and a parsed description for granted.
    void SetUp() override
    {
        ASSERT_TRUE(s_Assembled) << s_Error;
        m_Description = json::parse(ReadText(fs::path(CORVA_SAMPLE_SOURCE) / "Scenes/Main.scene"));
    }

    // Every object of the file, by the local IDs the tool gives (shared assets from 1, scene
    // objects from 100).
    std::vector<Object*> ObjectsOf(const char* file, SInt32 first)
    {
        std::vector<Object*> objects;
        // Stops at the first local ID that does not load, so a gap in the numbering would hide
        // whatever follows it. At most 64 objects are read: 1 to 64 for the shared assets, 100 to
        // 163 for the scene. Starting at 100 also keeps out the managers, which the tests load by
        // their own IDs 9 and 10.
        for (SInt32 local = first; local < first + 64; ++local)
        {
            Object* object = LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID(file, local));
            if (object == nullptr)
                break;
            objects.push_back(object);
        }
        return objects;
    }

    // Returns the first entry of that name as a reference into m_Description, so it is valid only
    // while the description is left as it is. A list the description lacks is treated as empty and
    // ends in the same failure as an unknown name.
    const json& Described(const char* list, const std::string& name)
    {
        for (const json& entry : m_Description[list])
            if (entry["name"] == name)
                return entry;
        // Static, because the function returns a reference that must outlive the call. ADD_FAILURE
        // marks the test as failed but does not leave the function, so something has to be
        // returned.
        static const json none;
        ADD_FAILURE() << list << " has no " << name;
        return none;
    }

    // Static storage keeps the device alive for as long as the global pointer set in
    // SetUpTestSuite refers to it.
    static NullGfxDevice s_Device;
    // Stays null when the bundle could not be assembled, since nothing is loaded then.
    static AudioManager* s_Audio;
    static bool s_Assembled;
    static std::string s_Error;
    // Not const, so indexing it with a key it lacks adds a null entry instead of failing.
    json m_Description;
};

NullGfxDevice SampleSceneReadBack::s_Device;
AudioManager* SampleSceneReadBack::s_Audio = nullptr;
bool SampleSceneReadBack::s_Assembled = false;
std::string SampleSceneReadBack::s_Error;

// One pass over the shared file counts the objects by class and collects them by name; the checks
// after it look up what they need in those two maps. Shaders are counted but not named, and are
// reached through the materials that refer to them.
TEST_F(SampleSceneReadBack, TheSharedAssetsAreTheTextureShadersMaterialsScriptAndMeshesOfTheDescription)
{
    std::map<std::string, Object*> byName;
    std::map<int, int> classes;
    for (Object* object : ObjectsOf("sharedassets0.assets", 1))
    {
        // Counted before the branches below, so that shaders, which the loop then skips, are in
        // the totals too.
        ++classes[object->GetClassID()];
        // The prefix keeps a script apart from any other asset of the same name, which would
        // otherwise overwrite it in the map.
        if (auto* script = dynamic_cast<MonoScript*>(object))
            byName["script " + script->GetScriptClassName()] = object;
        else if (dynamic_cast<Shader*>(object) != nullptr)
            continue;
        else if (auto* named = dynamic_cast<NamedObject*>(object))
            byName[std::string(named->GetName())] = object;
    }
    // A class that never occurred reads as 0 from the map, so its absence shows as a wrong count.
    EXPECT_EQ(classes[Texture2D::ClassID], 1);
    // Ground, Crate and the line's vertex colours: one shader file each.
    EXPECT_EQ(classes[Shader::ClassID], 3);
    EXPECT_EQ(classes[Corva::Material::ClassID], 3);
    EXPECT_EQ(classes[MonoScript::ClassID], 3);
    EXPECT_EQ(classes[Mesh::ClassID], 3);
    EXPECT_EQ(classes[AudioClip::ClassID], 1);

    // The checkerboard: 64 x 64 in cells of 8, the two colours alternating (rows in either order).
    auto* texture = dynamic_cast<Texture2D*>(byName["Checker"]);
    // A name missing from the map yields null and so does an object of another class, so this one
    // assertion covers both.
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetDataWidth(), 64);
    ASSERT_EQ(texture->GetDataHeight(), 64);
    // The PNG decoder gives 8-bit channels in one of two orders.
    const TextureFormat format = texture->GetTextureFormat();
    ASSERT_TRUE(format == kTexFormatRGBA32 || format == kTexFormatARGB32) << format;
    // The byte offset of red, green, blue and alpha within a pixel: 0, 1, 2, 3 for RGBA32 and 1,
    // 2, 3, 0 for ARGB32, where alpha comes first.
    const int channel[4] = {format == kTexFormatRGBA32 ? 0 : 1, format == kTexFormatRGBA32 ? 1 : 2,
                            format == kTexFormatRGBA32 ? 2 : 3, format == kTexFormatRGBA32 ? 3 : 0};
    ASSERT_NE(texture->GetRawImageData(), nullptr);
    const json& colours = Described("textures", "Checker")["colors"];
    // Tries the rows as stored and then upside down, stopping at the first order that fits. The
    // order matters because there are eight rows of cells, an even number: the pixel at x = 0, y =
    // 0 is in cell row 0 and takes colour 0, but flipped it is in row 63 / 8 = 7 and takes colour
    // 1.
    for (bool flipped : {false, true})
    {
        int mismatches = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // Integer division finds the cell, and the parity of its column plus its row picks
                // the colour: x = 10, y = 3 is column 1, row 0, so colour 1.
                const json& colour = colours[((x / 8) + ((flipped ? 63 - y : y) / 8)) % 2];
                // Rows follow each other without padding at four bytes a pixel, so x = 10, y = 3
                // starts at byte (3 * 64 + 10) * 4 = 808.
                const uint8_t* pixel = texture->GetRawImageData() + (size_t(y) * 64 + x) * 4;
                for (int c = 0; c < 4; ++c)
                    mismatches += pixel[channel[c]] != colour[c].get<int>();
            }
        if (mismatches == 0)
            break;
        // Holds on the first pass whatever the mismatches, since the other row order is still to
        // be tried; only a mismatch in both orders fails the test.
        EXPECT_TRUE(!flipped) << "the texture is not the checkerboard: " << mismatches << " bytes differ";
    }

    // Each material: its shader's text is the file beside the description, its colours and textures.
    for (const json& described : m_Description["materials"])
    {
        const std::string name = described["name"];
        auto* material = dynamic_cast<Corva::Material*>(byName[name]);
        ASSERT_NE(material, nullptr) << name;
        // Resolving the reference is itself part of the check: it must lead from the material to a
        // shader that loads.
        Shader* shader = material->GetShaderReference().Resolve();
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->GetScript(), ReadText(fs::path(CORVA_SAMPLE_SOURCE) / described["shader"].get<std::string>()))
            << name;
        // Only the properties the description lists are looked up, so a further property saved in
        // the material would go unnoticed.
        const Corva::CorvaPropertySheet& saved = material->GetSavedProperties();
        if (described.contains("colors"))
            for (const auto& colour : described["colors"].items())
            {
                auto found = saved.m_Colors.find(PropertyID(colour.key().c_str()));
                ASSERT_NE(found, saved.m_Colors.end()) << name << " " << colour.key();
                ExpectColour(found->second, colour.value(), colour.key().c_str());
            }
        if (described.contains("textures"))
            for (const auto& property : described["textures"].items())
            {
                auto found = saved.m_TexEnvs.find(PropertyID(property.key().c_str()));
                ASSERT_NE(found, saved.m_TexEnvs.end()) << name << " " << property.key();
                // Compares pointers, so the reference must resolve to the very texture object
                // checked above and not to an equal one. It also means that each texture property
                // described has to name the checkerboard.
                EXPECT_EQ(found->second.m_Texture.Resolve(), texture) << name << " " << property.key();
            }
    }

    for (const char* name : {"script Spinner", "script TonePlayer", "script ClickCounter"})
    {
        auto* script = dynamic_cast<MonoScript*>(byName[name]);
        ASSERT_NE(script, nullptr) << name;
        EXPECT_EQ(script->GetAssemblyName(), "Assembly-CSharp.dll") << name;
    }

    // The meshes: a cube of six faces of four vertices, a sphere of 17 x 25 vertices in 16 x 24
    // quads, a quad; every normal of unit length and the cube's pointing out of their face.
    const struct
    {
        const char* name;
        UInt32 vertices, indices;
    } meshes[] = {{"cube", 24, 36}, {"sphere", 17 * 25, 16 * 24 * 6}, {"quad", 4, 6}};
    // Cube faces do not share corners, as each face needs its own normal: 6 x 4 = 24 vertices and
    // 6 x 2 x 3 = 36 indices. A grid of 16 x 24 quads has one more line of vertices each way, so
    // the sphere has 17 x 25 = 425 vertices and 2304 indices.
    for (const auto& expected : meshes)
    {
        auto* mesh = dynamic_cast<Mesh*>(byName[expected.name]);
        ASSERT_NE(mesh, nullptr) << expected.name;
        EXPECT_EQ(mesh->GetVertexCount(), expected.vertices) << expected.name;
        EXPECT_EQ(mesh->GetTotalIndexCount(), expected.indices) << expected.name;
    }
    auto* cube = dynamic_cast<Mesh*>(byName["cube"]);
    ASSERT_NE(cube, nullptr);
    // The array is sized before the call because ExtractVertexArray gets only a bare pointer and
    // writes one position per vertex.
    std::vector<Vector3f> positions(cube->GetVertexCount());
    cube->ExtractVertexArray(positions.data());
    const AABB& bounds = cube->GetBounds();
    // The extent is half the size, so a cube of side 1 reaches 0.5 from its centre on each axis.
    EXPECT_FLOAT_EQ(bounds.GetExtent().x, 0.5f);
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 0.5f);
    EXPECT_FLOAT_EQ(bounds.GetExtent().z, 0.5f);
    // Exact comparison is sound here, since 0.5 has an exact binary form. It requires each vertex
    // to be a corner of the cube, which the bounds alone would not show.
    for (const Vector3f& p : positions)
        EXPECT_TRUE(std::fabs(p.x) == 0.5f && std::fabs(p.y) == 0.5f && std::fabs(p.z) == 0.5f);
}

// Works from the description to the file: each described object is found by name, and each kind of
// component must be present exactly when the description asks for it. The contents are compared
// only after that, so a missing component is reported as such and not dereferenced.
TEST_F(SampleSceneReadBack, TheSceneObjectsAreTheDescriptionsWithTheirComponentsAndReferences)
{
    // The main data's tag manager, read with the process's name tables back at the built-in names
    // only: the description's layers are known by reading it, numbered from the first project layer.
    TagManager::RegisterDefaultTagsAndLayers();
    // Loaded for its effect on the process's name tables, which the static lookups below read; the
    // object itself is needed only to show that it is a tag manager.
    ASSERT_NE(dynamic_cast<TagManager*>(
                  LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 9))),
              nullptr)
        << "the main data has no tag manager at local ID 9";
    const json& layers = m_Description["layers"];
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_FALSE(layers.empty());
    // Checks both directions, name to number and number to name, with the description's order
    // deciding the number: its first layer gets kFirstProjectLayer, its second the number after
    // it.
    for (size_t i = 0; i < layers.size(); ++i)
    {
        EXPECT_EQ(TagManager::LayerNameToIndex(layers[i].get<std::string>()), kFirstProjectLayer + int(i)) << layers[i];
        EXPECT_EQ(TagManager::LayerToName(kFirstProjectLayer + int(i)), layers[i].get<std::string>());
    }
    EXPECT_EQ(TagManager::LayerToName(kFirstProjectLayer + int(layers.size())), "") << "no layer past the description's";

    std::map<std::string, Corva::GameObject*> objects;
    // The range holds components as well as game objects; the cast keeps the latter.
    for (Object* object : ObjectsOf("mainData", 100))
        if (auto* gameObject = dynamic_cast<Corva::GameObject*>(object))
            objects[gameObject->GetName()] = gameObject;
    // Objects are keyed by name, so two of the same name would fall into one entry and make this
    // count too small. Names in the description therefore have to be unique.
    ASSERT_EQ(objects.size(), m_Description["objects"].size());

    for (const json& described : m_Description["objects"])
    {
        const std::string name = described["name"];
        SCOPED_TRACE(name);
        Corva::GameObject* gameObject = objects[name];
        ASSERT_NE(gameObject, nullptr);
        // An object described without a layer belongs on layer 0.
        EXPECT_EQ(int(gameObject->GetLayer()),
                  described.contains("layer") ? TagManager::LayerNameToIndex(described["layer"].get<std::string>()) : 0);
        Transform* transform = Component<Transform>(*gameObject);
        ASSERT_NE(transform, nullptr);
        // Position, rotation and scale are compared only when the description gives them; one that
        // is left out is not checked against a default.
        if (described.contains("position"))
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(transform->GetLocalPosition()[i], described["position"][i].get<float>());
        }
        if (described.contains("rotation"))
        {
            // An axis-angle rotation: the quaternion's vector part is the axis x sin(angle / 2).
            const double half = described["rotation"]["degrees"].get<double>() * 3.14159265358979323846 / 360.0;
            // The axis is used as it stands, so the description must give it unit length. The sign
            // counts too: q and -q are the same rotation, but only the one with w = cos(half)
            // passes.
            const json& axis = described["rotation"]["axis"];
            const Quaternionf& q = transform->GetLocalRotation();
            EXPECT_NEAR(q.w, std::cos(half), 1e-6);
            EXPECT_NEAR(q.x, axis[0].get<double>() * std::sin(half), 1e-6);
            EXPECT_NEAR(q.y, axis[1].get<double>() * std::sin(half), 1e-6);
            EXPECT_NEAR(q.z, axis[2].get<double>() * std::sin(half), 1e-6);
        }
        if (described.contains("scale"))
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(transform->GetLocalScale()[i], described["scale"][i].get<float>());
        }

        Camera* camera = Component<Camera>(*gameObject);
        EXPECT_EQ(camera != nullptr, described.contains("camera"));
        if (camera)
        {
            EXPECT_FLOAT_EQ(camera->GetFov(), described["camera"]["fieldOfView"].get<float>());
            EXPECT_FLOAT_EQ(camera->GetNear(), described["camera"]["near"].get<float>());
            EXPECT_FLOAT_EQ(camera->GetFar(), described["camera"]["far"].get<float>());
            EXPECT_FALSE(camera->GetOrthographic());
            EXPECT_EQ(camera->GetClearFlags(), UInt32(kCameraClearSolidColor));
            ExpectColour(camera->GetBackgroundColor(), described["camera"]["clearColor"], "clear colour");
        }
        GUILayer* layer = Component<GUILayer>(*gameObject);
        // The layer is described inside the camera's entry, so the camera is tested first, and the
        // short circuit avoids indexing an entry that an object without a camera does not have.
        EXPECT_EQ(layer != nullptr, camera != nullptr && described["camera"].value("guiLayer", false));
        if (layer)
        {
            EXPECT_TRUE(layer->GetEnabled());
        }
        GUIText* text = Component<GUIText>(*gameObject);
        EXPECT_EQ(text != nullptr, described.contains("guiText"));
        if (text)
        {
            const json& expected = described["guiText"];
            EXPECT_EQ(text->GetText(), expected["text"].get<std::string>());
            EXPECT_EQ(text->GetFontSize(), expected["fontSize"].get<int>());
            EXPECT_EQ(text->GetAnchor(), expected["anchor"].get<int>());
            EXPECT_EQ(text->GetAlignment(), expected["alignment"].get<int>());
            EXPECT_EQ(text->GetPixelOffset(), Vector2f(expected["pixelOffset"][0].get<float>(),
                                                      expected["pixelOffset"][1].get<float>()));
            const ColorRGBA32 colour = text->GetColor();
            const int bytes[4] = {colour.r, colour.g, colour.b, colour.a};
            // The text's colour is held in bytes while the description gives fractions, so each is
            // scaled and rounded to nearest: 0.5 becomes 127.5 and then 128, where plain
            // truncation would give 127.
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(bytes[c], (int)std::lround(expected["color"][c].get<double>() * 255.0)) << "channel " << c;
            EXPECT_TRUE(text->GetPixelCorrect());
            EXPECT_EQ(text->GetFontInstanceID(), 0) << "the built-in font";
            EXPECT_TRUE(text->GetEnabled());
        }
        LineRenderer* line = Component<LineRenderer>(*gameObject);
        EXPECT_EQ(line != nullptr, described.contains("lineRenderer"));
        if (line)
        {
            const json& expected = described["lineRenderer"];
            // Must hold before the loop, which indexes both lists with the same i.
            ASSERT_EQ(line->GetPositions().size(), expected["positions"].size());
            for (size_t i = 0; i < line->GetPositions().size(); ++i)
                for (int c = 0; c < 3; ++c)
                    EXPECT_FLOAT_EQ(line->GetPositions()[i][c], expected["positions"][i][c].get<float>());
            EXPECT_FLOAT_EQ(line->GetParameters().startWidth, expected["startWidth"].get<float>());
            EXPECT_FLOAT_EQ(line->GetParameters().endWidth, expected["endWidth"].get<float>());
            const ColorRGBA32 start = line->GetParameters().startColor, end = line->GetParameters().endColor;
            // The end colours are written out here as bytes, opaque red to opaque blue, and not
            // taken from the description; a change of the sample's line colours has to be made
            // here too.
            EXPECT_EQ(start, ColorRGBA32(255, 0, 0, 255));
            EXPECT_EQ(end, ColorRGBA32(0, 0, 255, 255));
            EXPECT_EQ(line->GetUseWorldSpace(), expected.value("useWorldSpace", true));
            EXPECT_TRUE(line->GetVisibleInSceneRequest()) << "three points: in the scene";
            ASSERT_EQ(line->GetMaterialCount(), 1);
            // The line and the meshes refer to materials in the shared file, so a material that
            // resolves here proves a reference from one file into the other.
            auto* material = dynamic_cast<Corva::Material*>(line->GetMaterial(0).Resolve());
            ASSERT_NE(material, nullptr);
            EXPECT_STREQ(material->GetName(), expected["material"].get<std::string>().c_str());
        }
        Light* light = Component<Light>(*gameObject);
        EXPECT_EQ(light != nullptr, described.contains("light"));
        if (light)
        {
            EXPECT_EQ(light->GetType(), 1) << "directional";
            EXPECT_FLOAT_EQ(light->GetIntensity(), described["light"]["intensity"].get<float>());
            ExpectColour(light->GetColor(), described["light"]["color"], "light colour");
        }
        MeshFilter* filter = Component<MeshFilter>(*gameObject);
        MeshRenderer* renderer = Component<MeshRenderer>(*gameObject);
        // One key, mesh, stands for two components: the filter that holds the mesh and the
        // renderer that draws it with the material. Either one without the other fails.
        EXPECT_EQ(filter != nullptr, described.contains("mesh"));
        EXPECT_EQ(renderer != nullptr, described.contains("mesh"));
        if (filter && renderer)
        {
            Mesh* mesh = filter->GetSharedMesh().Resolve();
            ASSERT_NE(mesh, nullptr);
            // The name comes back as a C string, so the characters are compared and not the
            // pointers.
            EXPECT_STREQ(mesh->GetName(), described["mesh"].get<std::string>().c_str());
            ASSERT_EQ(renderer->GetMaterialCount(), 1);
            Corva::Material* material = renderer->GetMaterial(0).Resolve();
            ASSERT_NE(material, nullptr);
            EXPECT_STREQ(material->GetName(), described["material"].get<std::string>().c_str());
        }
        AudioListener* listener = Component<AudioListener>(*gameObject);
        EXPECT_EQ(listener != nullptr, described.value("audioListener", false));
        if (listener)
        {
            EXPECT_TRUE(listener->GetEnabled());
        }
        AudioSource* source = Component<AudioSource>(*gameObject);
        EXPECT_EQ(source != nullptr, described.contains("audioSource"));
        if (source)
        {
            // What the description gives, the rest at the source's defaults.
            const json& expected = described["audioSource"];
            // The clip has to resolve before its name is read; the settings after it fall back to
            // the defaults written here when the description omits them.
            AudioClip* clip = source->GetAudioClip();
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->GetName(), expected["clip"].get<std::string>());
            EXPECT_EQ(source->GetEnabled(), expected.value("enabled", true));
            EXPECT_FLOAT_EQ(source->GetVolume(), expected.value("volume", 1.0f));
            EXPECT_FLOAT_EQ(source->GetPitch(), expected.value("pitch", 1.0f));
            EXPECT_FLOAT_EQ(source->GetPan(), expected.value("pan", 0.0f));
            EXPECT_EQ(source->GetLoop(), expected.value("loop", false));
            EXPECT_EQ(source->GetPlayOnAwake(), expected.value("playOnAwake", true));
            EXPECT_FLOAT_EQ(source->GetMinDistance(), expected.value("minDistance", 1.0f));
            EXPECT_FLOAT_EQ(source->GetMaxDistance(), expected.value("maxDistance", 500.0f));
            EXPECT_EQ(source->GetRolloffMode(), expected.value("rolloffMode", 0));
            // Priority and mute are not looked up in the description, so they are held to fixed
            // values for each source.
            EXPECT_EQ(source->GetPriority(), 128);
            EXPECT_FALSE(source->GetMute());
            EXPECT_FALSE(source->IsPlaying()) << "nothing plays before the scene runs";
        }
        // Only the presence of a script component is compared, by class ID; which script it runs
        // and its field values are not looked at.
        bool hasScript = false;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            hasScript |= gameObject->GetComponentClassIDAtIndex(i) == MonoBehaviour::ClassID;
        EXPECT_EQ(hasScript, described.contains("script"));
    }
}

// The main data's audio settings at their defaults (the sample does not turn audio off), and each
// clip as its sound has it once loaded: rate, channels, bits and frames of the tone, and its
// samples the sine the description asks for, rounded to 16 bits.
TEST_F(SampleSceneReadBack, TheAudioManagerAndTheClipsAreTheDescriptions)
{
    // Null here means that the suite's set-up found no audio manager to load, and the calls below
    // would have nothing to act on.
    ASSERT_NE(s_Audio, nullptr) << "the main data has no audio manager at local ID 10";
    EXPECT_FALSE(s_Audio->IsAudioDisabled());
    EXPECT_FLOAT_EQ(s_Audio->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s_Audio->GetRolloffScale(), 1.0f);
    EXPECT_FLOAT_EQ(s_Audio->GetDopplerFactor(), 1.0f);
    EXPECT_FLOAT_EQ(s_Audio->GetSpeedOfSound(), 347.0f);
    // The clips make their sounds through this system, so without it the checks below could only
    // fail for the wrong reason.
    ASSERT_TRUE(s_Audio->GetFMODSystem()) << s_Audio->GetLastError();

    std::map<std::string, AudioClip*> clips;
    for (Object* object : ObjectsOf("sharedassets0.assets", 1))
        if (auto* clip = dynamic_cast<AudioClip*>(object))
            clips[clip->GetName()] = clip;
    // As with the scene objects, clips of the same name would share one entry and fail this count.
    ASSERT_EQ(clips.size(), m_Description["clips"].size());
    for (const json& described : m_Description["clips"])
    {
        const std::string name = described["name"];
        SCOPED_TRACE(name);
        AudioClip* clip = clips[name];
        ASSERT_NE(clip, nullptr);
        // Asserted before the properties and samples are compared, since those are to be the
        // sound's own and not merely what was serialized.
        ASSERT_TRUE(clip->GetSound()) << s_Audio->GetLastError();
        const json& tone = described["tone"];
        const int rate = tone["rate"], channels = tone["channels"];
        const double frequency = tone["frequency"], amplitude = tone["amplitude"];
        // Rounded and not truncated, so that a product falling just below a whole number in
        // floating point does not lose a frame. Half a second at 44100 gives 22050 frames.
        const unsigned frames = (unsigned)std::lround(tone["seconds"].get<double>() * rate);
        EXPECT_EQ(clip->GetFrequency(), rate);
        EXPECT_EQ(clip->GetChannelCount(), channels);
        EXPECT_EQ(clip->GetBitsPerSample(), 16);
        EXPECT_EQ(clip->GetSampleCount(), frames);
        EXPECT_EQ(clip->GetType(), 20) << "a WAV";
        EXPECT_EQ(clip->GetFormat(), 2) << "16-bit PCM, filled in by the sound";
        EXPECT_EQ(clip->Is3D(), described.value("3D", true));
        EXPECT_EQ(clip->GetLoadMode(), described.value("stream", 0));
        EXPECT_TRUE(clip->GetAudioData().empty()) << "decoded on load, the clip gives up its bytes";
        // The buffer holds one float per channel per frame, while GetData is given the length in
        // frames, starting at frame 0. Sizing the buffer by frames alone would be too small for a
        // stereo clip.
        std::vector<float> samples(size_t(frames) * size_t(channels));
        clip->GetData(samples.data(), int(frames), 0);
        double worst = 0.0;
        for (unsigned n = 0; n < frames; ++n)
        {
            // The phase is worked out anew from n for each frame, so no error builds up over a
            // long clip. Each channel is expected to carry the same sine.
            const double expected = amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * n / rate);
            // Channels are interleaved: with two of them, frame 3 of the second channel is at 3 *
            // 2 + 1 = 7.
            for (int c = 0; c < channels; ++c)
                worst = std::max(worst, std::fabs(samples[size_t(n) * size_t(channels) + size_t(c)] - expected));
        }
        // One 16-bit step is 1 / 32768, about 0.00003, on the scale of -1 to 1, and the added 1e-6
        // leaves room for float arithmetic. Keeping only the worst difference gives one failure
        // per clip instead of one per sample.
        EXPECT_LT(worst, 1.0 / 32768.0 + 1e-6) << "the sine off by more than its 16-bit rounding";
    }
}
} // namespace
