#include "Tools/bundle-assemble/BundleAssembler.h"
#include "Tools/bundle-assemble/LayoutFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/EngineModuleClasses.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshModule.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Platform/Physics/SDK.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Shaders/GraphicsSettings.h"
#include "Tools/bundle-assemble/DefaultResources.h"
#include "Tools/bundle-assemble/SampleScene.h"

namespace fs = std::filesystem;

namespace
{
using namespace SerializeTesting;

template <class T>
FixtureObject Stored(SInt64 localID, T& object, const FixtureReferenceTable& references = {})
{
    FixtureObject stored;
    stored.localID = localID;
    stored.classID = object.GetDynamicClassID();
    stored.bytes = SerializeObjectBytes(object, references);
    return stored;
}

bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool Copy(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code failed;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, failed);
    if (failed)
        error = "Could not copy " + from.string() + " to " + to.string() + ": " + failed.message();
    return !failed;
}

// The engine's classes above the core table register first, as the application's start does, so
// that scene objects are made and written as themselves and not as the table's stand-ins.
void EnsureToolClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEngineModuleClasses();
    // The audio classes come with their module, as in the application.
    RegisterAudioModule();
    RegisterShaderClasses();
    RegisterRendererClasses();
    RegisterMonoScriptClasses();
    // Terrain assets and colliders, as the terrain module registers them in the application.
    RegisterTerrainClasses();
    // Navigation meshes, agents, layers and settings, as the navigation module registers them.
    RegisterNavMeshClasses();
    // The script manager the tool's runtime loads the bundle's assemblies with (ToolScriptHost).
    if (!Object::HasClassCallbacks(MonoManager::ClassID))
        Object::RegisterClassCallbacks(MonoManager::ClassID, &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    BuildGlobalManagerClassIDs();
}

// The physics manager of a scene with physics, written by its own transfer: the thresholds it keeps
// in the kit's parameters are set there first.
FixtureObject StoredPhysicsManager(const FirstScene::Physics& physics)
{
    if (!GetPhysicsSDK())
        PhysicsManager::InitClass();
    PhysicsManager manager(kMemBaseObject, kCreateDeferRegistration);
    manager.SetGravity(Vector3f(physics.gravity[0], physics.gravity[1], physics.gravity[2]));
    manager.SetSolverIterationCount(physics.solverIterationCount);
    manager.SetRaycastsHitTriggers(physics.raycastsHitTriggers);
    manager.GetLayerCollisionMatrix() = physics.layerCollisionMatrix;
    if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
    {
        const struct
        {
            float value;
            int parameter;
            bool squared, negated;
        } kitValues[] = {{physics.bounceThreshold, PhysicsKit::kParamBounceThreshold, false, true},
                         {physics.sleepVelocity, PhysicsKit::kParamSleepLinearVelocitySquared, true, false},
                         {physics.sleepAngularVelocity, PhysicsKit::kParamSleepAngularVelocitySquared, true, false},
                         {physics.maxAngularVelocity, PhysicsKit::kParamMaxAngularVelocity, false, false},
                         {physics.minPenetrationForPenalty, PhysicsKit::kParamSkinWidth, false, false}};
        for (const auto& kit : kitValues)
            if (!std::isnan(kit.value))
                sdk->setParameter(kit.parameter, (kit.negated ? -1 : 1) * (kit.squared ? kit.value * kit.value : kit.value));
    }
    FixtureReferenceTable references;
    if (physics.defaultMaterialInstanceID != 0)
    {
        manager.SetDefaultMaterialReference(PPtr<PhysicMaterial>(physics.defaultMaterialInstanceID));
        references[physics.defaultMaterialInstanceID] = {1, physics.defaultMaterialLocalID};
    }
    // After the audio manager's 10: local IDs ascend through the file.
    return Stored(11, manager, references);
}

// The resource manager of a scene with resources: each path to its asset in the shared assets
// (file 1). After the physics manager's 11.
FixtureObject StoredResourceManager(const std::vector<FirstScene::Resource>& resources)
{
    ResourceManager manager(kMemManager, kCreateDeferRegistration);
    FixtureReferenceTable references;
    for (const FirstScene::Resource& resource : resources)
    {
        manager.GetContainer().insert({resource.path, PPtr<Object>(resource.instanceID)});
        references[resource.instanceID] = {1, resource.localID};
    }
    return Stored(12, manager, references);
}

// The script mapper of the first scene's shaders under their declared names: without it a player's
// Shader.Find finds none of the bundle's shaders.
FixtureObject StoredScriptMapper(const std::vector<FirstScene::NamedShader>& shaders)
{
    ScriptMapper mapper(kMemManager, kCreateDeferRegistration);
    FixtureReferenceTable references;
    for (const FirstScene::NamedShader& shader : shaders)
    {
        mapper.GetShaders().objectToName.insert({PPtr<Shader>(shader.instanceID), shader.name});
        references[shader.instanceID] = {1, shader.localID};
    }
    return Stored(14, mapper, references);
}

// Regular files of the folder with the extension, in name order; none when the folder is absent.
std::vector<fs::path> FilesWithExtension(const fs::path& folder, const char* extension)
{
    std::vector<fs::path> files;
    std::error_code failed;
    if (!fs::is_directory(folder, failed))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// What only the main data holds: the scene that names any of it is the bundle's first scene.
constexpr const char* kMainDataKeys[] = {"assemblies", "resources", "physics", "targetGlesGraphics", "disableAudio",
                                         "ambientLight", "layers"};

bool HoldsMainData(const fs::path& scene)
{
    std::string text;
    if (!ReadText(scene, text))
        return false;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    for (const char* key : kMainDataKeys)
        if (root.is_object() && root.contains(key))
            return true;
    return false;
}

// A scene may take the main data from another scene's description ("mainDataFrom": its file name in
// the same folder): it becomes the first scene, built with that description's main data and assets
// beside its own, and the other scene follows with its objects and assets only. So the game scenes'
// shared resources stay in one description while the front end starts the bundle.
constexpr const char kMainDataFromKey[] = "mainDataFrom";

std::string MainDataSource(const fs::path& scene)
{
    std::string text;
    if (!ReadText(scene, text))
        return std::string();
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains(kMainDataFromKey) || !root[kMainDataFromKey].is_string())
        return std::string();
    return root[kMainDataFromKey].get<std::string>();
}

// The first scene's description with the main data of the scene it names: every key of that scene
// but its objects, lists joined (the named scene's entries first), the first scene's own values
// kept for keys that are no lists.
bool JoinMainData(const fs::path& scene, const std::string& mainDataFile, std::string& joined, std::string& error)
{
    const fs::path other = scene.parent_path() / mainDataFile;
    std::string ownText, otherText;
    if (!ReadText(scene, ownText))
    {
        error = "Could not read " + scene.string();
        return false;
    }
    if (fs::path(mainDataFile).filename() != fs::path(mainDataFile) || !ReadText(other, otherText))
    {
        error = scene.string() + ": " + kMainDataFromKey + " names \"" + mainDataFile +
                "\", which is no readable scene file of the same folder";
        return false;
    }
    const nlohmann::json own = nlohmann::json::parse(ownText, nullptr, false);
    nlohmann::json result = nlohmann::json::parse(otherText, nullptr, false);
    if (!result.is_object())
    {
        error = other.string() + ": the description is not a JSON object";
        return false;
    }
    result.erase("objects");
    for (auto entry = own.begin(); entry != own.end(); ++entry)
    {
        if (entry.key() == kMainDataFromKey)
            continue;
        if (entry->is_array() && result.contains(entry.key()) && result[entry.key()].is_array())
            for (const nlohmann::json& item : *entry)
                result[entry.key()].push_back(item);
        else
            result[entry.key()] = *entry;
    }
    joined = result.dump();
    return true;
}

// The scene that holds the main data is the bundle's first scene; the others follow in name order.
// A folder where no scene or the first by name holds it keeps the name order (a second one holding it
// is refused later, with its name). A scene that takes its main data from another comes first.
std::vector<fs::path> ScenesInBuildOrder(std::vector<fs::path> scenes)
{
    for (size_t i = 0; i < scenes.size(); ++i)
        if (!MainDataSource(scenes[i]).empty())
        {
            std::rotate(scenes.begin(), scenes.begin() + static_cast<std::ptrdiff_t>(i),
                        scenes.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return scenes;
        }
    if (scenes.empty() || HoldsMainData(scenes.front()))
        return scenes;
    for (size_t i = 1; i < scenes.size(); ++i)
        if (HoldsMainData(scenes[i]))
        {
            std::rotate(scenes.begin(), scenes.begin() + static_cast<std::ptrdiff_t>(i),
                        scenes.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
    return scenes;
}
} // namespace

void RegisterBundleClasses()
{
    EnsureToolClasses();
}

std::vector<UInt8> MainDataFileBytes(const std::vector<std::string>& sceneNames, const FirstScene* scene)
{
    EnsureToolClasses();
    PlayerSettings player(kMemBaseObject, kCreateDeferRegistration);
    if (scene)
        player.targetGlesGraphics = scene->targetGlesGraphics;
    InputManager input(kMemBaseObject, kCreateDeferRegistration);
    BuildSettings build(kMemBaseObject, kCreateDeferRegistration);
    build.levels = sceneNames;
    QualitySettings quality(kMemBaseObject, kCreateDeferRegistration);
    quality.ResetToDefaults();
    TimeManager time(kMemBaseObject, kCreateDeferRegistration);
    GraphicsSettings graphics(kMemBaseObject, kCreateDeferRegistration);
    // The tags and layers of every project: without the manager a player knows no layer name.
    TagManager::RegisterDefaultTagsAndLayers();
    if (scene)
        for (size_t i = 0; i < scene->layers.size(); ++i)
            TagManager::RegisterLayer(kFirstProjectLayer + int(i), scene->layers[i]);
    TagManager tags(kMemBaseObject, kCreateDeferRegistration);
    FixtureFile file;
    file.objects.push_back(Stored(1, player));
    file.objects.push_back(Stored(2, input));
    file.objects.push_back(Stored(3, build));
    file.objects.push_back(Stored(4, graphics));
    file.objects.push_back(Stored(5, quality));
    file.objects.push_back(Stored(6, time));
    // Local IDs ascend through the file: the tag manager's 9 follows the script manager's 7 and the
    // render settings' 8.
    const FixtureObject storedTags = Stored(9, tags);
    // The audio settings at their defaults but the scene's choice of no audio at all; after the
    // tags, local ID 10.
    AudioManager audio(kMemManager, kCreateDeferRegistration);
    audio.SetDisableAudio(scene != nullptr && scene->disableAudio);
    const FixtureObject storedAudio = Stored(10, audio);
    if (scene == nullptr || (scene->sceneObjects.empty() && scene->scriptAssemblies.empty() && scene->resources.empty()))
    {
        file.objects.push_back(storedTags);
        file.objects.push_back(storedAudio);
        return WriteFixtureFile(file);
    }

    // Entry 0 is the engine assembly, entry 1 is never loaded by a player; the scripts' follow.
    MonoManager scripts(kMemManager, kCreateDeferRegistration);
    scripts.GetAssemblyNames() = {"CorvaEngine.dll", "CorvaEditor.dll"};
    for (const std::string& assembly : scene->scriptAssemblies)
        scripts.GetAssemblyNames().push_back(assembly);
    // Every script asset is listed, as a player's script manager lists them, so that a script
    // class can be found by its asset before any component uses it (a requirement added first).
    FixtureReferenceTable scriptReferences;
    for (const auto& script : scene->scriptAssets)
    {
        scripts.GetScripts().insert(MonoScriptReference{script.first});
        scriptReferences[script.first] = {1, script.second};
    }
    FixtureObject storedScripts;
    storedScripts.localID = 7;
    storedScripts.classID = scripts.GetDynamicClassID();
    storedScripts.bytes = SerializeObjectBytes(scripts, scriptReferences);
    file.objects.push_back(storedScripts);
    RenderSettings settings(kMemBaseObject, kCreateDeferRegistration);
    settings.SetAmbientLight(scene->ambientLight);
    file.objects.push_back(Stored(8, settings));
    file.objects.push_back(storedTags);
    file.objects.push_back(storedAudio);
    if (scene->physics.present)
        file.objects.push_back(StoredPhysicsManager(scene->physics));
    if (!scene->resources.empty())
        file.objects.push_back(StoredResourceManager(scene->resources));
    // The navigation layers at their defaults, as every project has them; local ID 13 after the
    // resource manager's 12.
    NavMeshLayers navigationLayers(kMemManager, kCreateDeferRegistration);
    navigationLayers.ResetToDefaults();
    file.objects.push_back(Stored(13, navigationLayers));
    // Local ID 14, after the navigation layers.
    if (!scene->shaders.empty())
        file.objects.push_back(StoredScriptMapper(scene->shaders));
    for (const FixtureObject& object : scene->sceneObjects)
        file.objects.push_back(object);
    FixtureExternal shared;
    shared.path = "sharedassets0.assets";
    file.externals.push_back(shared);
    return WriteFixtureFile(file);
}

// "Layout.json" in the bundle: the first scene's buttons through its camera on the record's screen.
// A scene without a camera has none to lay out and gets no file.
bool WriteLayout(const std::string& sceneText, const ConfigurationRecord& record, const fs::path& bundle, std::string& error)
{
    const nlohmann::json scene = nlohmann::json::parse(sceneText.empty() ? std::string("{}") : sceneText, nullptr, false);
    nlohmann::json layout;
    std::string why;
    if (!BuildLayout(scene, record.device.screenWidth, record.device.screenHeight, layout, why))
        return true;
    const std::string text = layout.dump(2) + "\n";
    if (!WriteFileBytes((bundle / "Layout.json").string(), std::vector<UInt8>(text.begin(), text.end())))
    {
        error = "Could not write " + (bundle / "Layout.json").string();
        return false;
    }
    return true;
}

bool AssembleBundle(const std::string& sourceFolder, const std::string& bundleFolder,
                    const std::vector<std::string>& extraAssemblies, std::string& error)
{
    const fs::path source(sourceFolder);
    const fs::path bundle(bundleFolder);
    std::error_code failed;
    if (!fs::is_directory(source, failed))
    {
        error = "The source folder " + sourceFolder + " does not exist or is not a folder";
        return false;
    }
    if (bundle == source)
    {
        error = "The bundle folder must not be the source folder " + sourceFolder;
        return false;
    }
    fs::create_directories(bundle / "Data" / "Managed", failed);
    if (failed)
    {
        error = "Could not make the bundle folder " + (bundle / "Data" / "Managed").string() + ": " + failed.message();
        return false;
    }

    // A record the application would refuse stops the assembly here, with the application's words.
    std::string record = "{}";
    const fs::path recordPath = source / kConfigurationRecordFileName;
    if (fs::exists(recordPath, failed) && !ReadText(recordPath, record))
    {
        error = "Could not read " + recordPath.string();
        return false;
    }
    ConfigurationRecord parsed;
    if (!ParseConfigurationRecord(record, recordPath.string(), parsed, error))
        return false;
    if (!WriteFileBytes((bundle / kConfigurationRecordFileName).string(), std::vector<UInt8>(record.begin(), record.end())))
    {
        error = "Could not write " + (bundle / kConfigurationRecordFileName).string();
        return false;
    }

    // The assemblies first: the scene's script components are made from their classes.
    for (const fs::path& assembly : FilesWithExtension(source / "Managed", ".dll"))
        if (!Copy(assembly, bundle / "Data" / "Managed" / assembly.filename(), error))
            return false;
    for (const std::string& assembly : extraAssemblies)
        if (!Copy(assembly, bundle / "Data" / "Managed" / fs::path(assembly).filename(), error))
            return false;

    std::vector<std::string> scenes;
    const std::vector<fs::path> sceneFiles = ScenesInBuildOrder(FilesWithExtension(source / "Scenes", ".scene"));
    for (const fs::path& scene : sceneFiles)
        scenes.push_back("Assets/Scenes/" + scene.filename().string());
    EnsureToolClasses();
    FirstScene first;
    first.sharedAssets = WriteFixtureFile(FixtureFile());
    const std::string mainDataFile = sceneFiles.empty() ? std::string() : MainDataSource(sceneFiles.front());
    std::string firstText;
    if (!mainDataFile.empty())
    {
        if (!JoinMainData(sceneFiles.front(), mainDataFile, firstText, error) ||
            !BuildSceneFromText(sourceFolder, sceneFiles.front().string(), firstText, bundleFolder, first, error))
            return false;
    }
    else if (!sceneFiles.empty() &&
             (!BuildFirstScene(sourceFolder, sceneFiles.front().string(), bundleFolder, first, error) ||
              !ReadText(sceneFiles.front(), firstText)))
        return false;
    // Where the first scene's buttons lie on the screen, for the tests that tap them.
    if (!sceneFiles.empty() && !WriteLayout(firstText, parsed, bundle, error))
        return false;
    const struct
    {
        const char* name;
        std::vector<UInt8> bytes;
    } dataFiles[] = {{"mainData", MainDataFileBytes(scenes, &first)}, {"sharedassets0.assets", first.sharedAssets}};
    for (const auto& file : dataFiles)
        if (!WriteFileBytes((bundle / "Data" / file.name).string(), file.bytes))
        {
            error = "Could not write " + (bundle / "Data" / file.name).string();
            return false;
        }
    // The engine's built-in resources: the font every text falls back to.
    std::vector<UInt8> defaultResources;
    if (!DefaultResourcesFileBytes(CORVA_BUILTIN_FONT_FILE, defaultResources, error))
        return false;
    if (!WriteFileBytes((bundle / "Data" / "corva default resources").string(), defaultResources))
    {
        error = "Could not write " + (bundle / "Data" / "corva default resources").string();
        return false;
    }
    // The scenes after the first are written as the level files the build settings name ("level0"
    // on, each with its shared assets): their objects, the assets they use and the scripts they bind
    // (on the assemblies the first scene loaded). What only the main data holds (assemblies,
    // resources, the managers' settings) is refused in them rather than dropped.
    for (size_t i = 1; i < sceneFiles.size(); ++i)
    {
        std::string text;
        if (!ReadText(sceneFiles[i], text))
        {
            error = "Could not read " + sceneFiles[i].string();
            return false;
        }
        nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
        // The scene whose main data the first scene took keeps its objects and assets here.
        const bool mainDataGiven = !mainDataFile.empty() && sceneFiles[i].filename() == fs::path(mainDataFile);
        if (root.is_object() && mainDataGiven)
            for (const char* key : kMainDataKeys)
                root.erase(key);
        if (root.is_object())
            for (const char* key : kMainDataKeys)
                if (root.contains(key))
                {
                    error = sceneFiles[i].string() + ": " + key + " belongs to the first scene's main data; a later "
                            "scene holds objects and assets only";
                    return false;
                }
        FirstScene later;
        if (mainDataGiven ? !BuildSceneFromText(sourceFolder, sceneFiles[i].string(), root.dump(), bundleFolder, later, error)
                          : !BuildFirstScene(sourceFolder, sceneFiles[i].string(), bundleFolder, later, error))
            return false;
        const std::string level = "level" + std::to_string(i - 1);
        const std::string shared = "sharedassets" + std::to_string(i) + ".assets";
        FixtureFile levelFile;
        levelFile.objects = later.sceneObjects;
        if (!later.sceneObjects.empty())
        {
            FixtureExternal external;
            external.path = shared;
            levelFile.externals.push_back(external);
        }
        if (!WriteFileBytes((bundle / "Data" / level).string(), WriteFixtureFile(levelFile)) ||
            !WriteFileBytes((bundle / "Data" / shared).string(), later.sharedAssets))
        {
            error = "Could not write " + (bundle / "Data" / level).string();
            return false;
        }
    }

    for (const fs::path& image : FilesWithExtension(source, ".png"))
        if (!Copy(image, bundle / image.filename(), error))
            return false;
    // Bytes that are no picture: a web request of them gives the substitute picture, which the
    // content feeds' picture cache compares every download with.
    const fs::path reference = bundle / "Data" / "FeedReference.bin";
    const std::string referenceText = "No picture: the reference for failed picture downloads.\n";
    if (!WriteFileBytes(reference.string(), std::vector<UInt8>(referenceText.begin(), referenceText.end())))
    {
        error = "Could not write " + reference.string();
        return false;
    }
    return true;
}
