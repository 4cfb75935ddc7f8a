/*
 * Turns the JSON text of a scene description into a FirstScene: serialized bytes for the shared
 * assets and scene objects, plus the lists and settings for the main data. BuildFirstScene reads
 * the file and passes its text to BuildSceneFromText, which parses it and runs a SceneBuilder.
 * Build first lets the section readers collect live objects in the builder, then serializes them,
 * replacing instance IDs by a file number and local ID. A false return may leave the scene partly
 * filled.
 */
#include "Tools/bundle-assemble/SampleScene.h"
#include "Tools/bundle-assemble/SceneBuilder.h"

#include <fstream>
#include <sstream>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Shader.h"

using nlohmann::json;
using namespace SerializeTesting;

namespace SceneBuilding
{
bool SceneBuilder::Build(const json& root, FirstScene& scene)
{
    if (!root.is_object())
        return m_Description.Fail("the description", "must be an object");
    if (root.contains("targetGlesGraphics"))
    {
        const json& target = root["targetGlesGraphics"];
        if (!target.is_number_integer() || (target != 1 && target != 2 && target != -1))
            return m_Description.Fail("targetGlesGraphics", "must be 1, 2 or -1");
        scene.targetGlesGraphics = target.get<int>();
    }
    if (root.contains("ambientLight"))
    {
        float ambient[4];
        if (!m_Description.Floats(root["ambientLight"], "ambientLight", 4, ambient))
            return false;
        scene.ambientLight = ColorRGBAf(ambient[0], ambient[1], ambient[2], ambient[3]);
    }
    if (root.contains("disableAudio"))
    {
        if (!root["disableAudio"].is_boolean())
            return m_Description.Fail("disableAudio", "must be true or false");
        scene.disableAudio = root["disableAudio"].get<bool>();
    }
    // The order matters, as sections name things from earlier ones: materials use textures,
    // resources use clips and prefabs, and the navigation bake needs the scene's objects. The
    // first section to fail ends the build.
    if (!Layers(root, scene) || !Textures(root) || !Materials(root) || !Meshes(root) || !PhysicMaterials(root) || !Scripts(root) || !Assemblies(root) ||
        !Clips(root) || !AnimationClips(root) || !AnimatorClips(root) || !AnimatorControllers(root) || !Prefabs(root) || !Terrains(root) || !Resources(root) || !Objects(root) || !Avatars(root) || !Navigation(root) || !ScriptFieldValues() ||
        !PhysicsSettings(root, scene.physics))
        return false;
    // Physics counts as present if the settings reader said so or the builder noted its use, so a
    // scene can need it without a "physics" section.
    scene.physics.present = scene.physics.present || m_UsesPhysics;

    // File 0 means the file being written. The table is completed before anything is serialized,
    // so an asset can refer to one that comes later in the list.
    FixtureReferenceTable shared;
    for (const PendingObject& asset : m_Assets)
        shared[asset.object->GetInstanceID()] = {0, SInt32(asset.localID)};
    FixtureFile assets;
    for (const PendingObject& asset : m_Assets)
        assets.objects.push_back(Stored(*asset.object, asset.localID, shared));
    scene.sharedAssets = WriteFixtureFile(assets);

    // Seen from the scene, the same assets are in file 1: an asset with local ID 5 is {0, 5} in
    // the table above and {1, 5} here, while the scene's own objects take file 0.
    FixtureReferenceTable references;
    for (const PendingObject& asset : m_Assets)
        references[asset.object->GetInstanceID()] = {1, SInt32(asset.localID)};
    for (const PendingObject& object : m_SceneObjects)
        references[object.object->GetInstanceID()] = {0, SInt32(object.localID)};
    for (const PendingObject& object : m_SceneObjects)
        scene.sceneObjects.push_back(Stored(*object.object, object.localID, references));
    // Matched by object pointer, to find the local ID. One asset under two paths gets two entries.
    for (const auto& resource : m_Resources)
        for (const PendingObject& asset : m_Assets)
            if (asset.object == resource.second)
                scene.resources.push_back({LowerResourcePath(resource.first), asset.object->GetInstanceID(),
                                           SInt32(asset.localID)});
    for (const auto& named : m_DeclaredShaderNames)
        for (const PendingObject& asset : m_Assets)
            if (asset.object == named.first)
                scene.shaders.push_back({named.second, asset.object->GetInstanceID(), SInt32(asset.localID)});
    scene.scriptAssemblies = m_Assemblies;
    for (const auto& script : m_Scripts)
        scene.scriptAssets.push_back({script.second.object->GetInstanceID(), SInt32(script.second.localID)});
    // An instance ID of 0 means no default material, and the local ID then stays 0.
    if (scene.physics.defaultMaterialInstanceID != 0)
        for (const PendingObject& asset : m_Assets)
            if (asset.object->GetInstanceID() == scene.physics.defaultMaterialInstanceID)
                scene.physics.defaultMaterialLocalID = SInt32(asset.localID);
    return true;
}

// The dynamic class ID is stored because the object arrives as its base type. The table must fit
// the file the bytes go into, as it decides how references are written.
FixtureObject SceneBuilder::Stored(Object& object, SInt64 localID, const FixtureReferenceTable& references)
{
    FixtureObject stored;
    stored.localID = localID;
    stored.classID = object.GetDynamicClassID();
    stored.bytes = SerializeObjectBytes(object, references);
    return stored;
}

// Returns a reference, so the fallback is a static that outlives the call; a local empty array
// would dangle.
const json& SceneBuilder::List(const json& root, const char* key)
{
    static const json empty = json::array();
    return root.contains(key) ? root[key] : empty;
}

// A list of entries (none when absent), each read with its place in the description.
bool SceneBuilder::Entries(const json& root, const char* key,
                           const std::function<bool(const json& entry, const std::string& where)>& read)
{
    // An absent key succeeds without a call to read, but a key holding null is no array and fails.
    const json& entries = List(root, key);
    if (!entries.is_array())
        return m_Description.Fail(key, "must be a list");
    // Places count from 0, so the third object is "objects[2]". The callback reports its own
    // problem.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!read(entries[i], std::string(key) + "[" + std::to_string(i) + "]"))
            return false;
    return true;
}

int PropertyID(const std::string& name)
{
    ShaderPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

bool ReadText(const fs::path& path, std::string& text)
{
    // Binary mode keeps the bytes as they are, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    // For an empty file this sets the buffer's fail bit, but str() still gives an empty string, so
    // the read succeeds with empty text.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// A file named by the description: inside the source folder only.
bool SourceFile(const fs::path& source, const std::string& name, fs::path& out)
{
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute())
        return false;
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes. Whether the file
    // exists is not checked here.
    for (const fs::path& part : relative)
        if (part == "..")
            return false;
    out = source / relative;
    return true;
}

} // namespace SceneBuilding

std::string LowerResourcePath(const std::string& path)
{
    std::string lower = path;
    // Only A to Z change, whatever the locale: "UI/Icon" becomes "ui/icon", and the bytes of UTF-8
    // letters beyond ASCII stay as they are.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return lower;
}

bool BuildFirstScene(const std::string& sourceFolder, const std::string& sceneFile, const std::string& bundleFolder,
                     FirstScene& scene, std::string& error)
{
    // Cleared before the read, so an unreadable file leaves no earlier scene behind.
    scene = FirstScene();
    std::string text;
    if (!SceneBuilding::ReadText(sceneFile, text))
    {
        error = "Could not read " + sceneFile;
        return false;
    }
    return BuildSceneFromText(sourceFolder, sceneFile, text, bundleFolder, scene, error);
}

bool BuildSceneFromText(const std::string& sourceFolder, const std::string& sceneFile, const std::string& text,
                        const std::string& bundleFolder, FirstScene& scene, std::string& error)
{
    scene = FirstScene();
    // Blank text is not valid JSON, so it is handled before parsing. The shared assets still get a
    // written file, one without objects, rather than no bytes.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        scene.sharedAssets = WriteFixtureFile(FixtureFile());
        return true;
    }
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested below.
    const json root = json::parse(text, nullptr, false);
    SceneBuilding::Description description(sceneFile, error);
    if (root.is_discarded())
        return description.Fail("the description", "is not JSON");
    SceneBuilding::SceneBuilder builder(sourceFolder, bundleFolder, description);
    return builder.Build(root, scene);
}
