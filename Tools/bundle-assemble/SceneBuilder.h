/*
 * Declares the state and steps that turn a JSON scene description into engine objects ready to be
 * stored. Objects are produced through MadeObjects, which owns them, and are listed with a local
 * ID as either assets or scene objects. Tables keyed by name let later entries find what earlier
 * ones made, so the order in which the lists are read matters. Errors go through one Description,
 * whose failing calls return false so that each reader can pass the failure straight up.
 */
#pragma once
// The scene builder: what reads a scene description into the objects the bundle tool writes. Each
// kind of entry is read in a file of its own (SceneBuilder<Kind>.cpp); Build, in SampleScene.cpp,
// reads them in order and stores what they made.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Tools/bundle-assemble/SampleScene.h"

// Forward declarations are enough here, since this header handles these types through pointers and
// references; a source file that uses their members includes the full headers.
class AnimationClip;
class Animator;
class AnimatorController;
class AudioClip;
class DetailDatabase;
class Heightmap;
class Mesh;
class MonoBehaviour;
class PhysicMaterial;
class Renderer;
class Shader;
class TerrainData;
class TreeDatabase;
class Texture2D;
class Transform;
struct Vector3f;
namespace Corva
{
// These two belong to the Corva namespace; declared at global scope they would be different types
// from the ones the signatures below name.
class GameObject;
class Material;
} // namespace Corva

namespace SceneBuilding
{
namespace fs = std::filesystem;
using nlohmann::json;
using namespace SerializeTesting;

// Every object made for writing is destroyed again when the build ends, whatever happened.
class MadeObjects
{
public:
    ~MadeObjects()
    {
        // Reverse order, so an object made later, which may point to an earlier one, goes before
        // it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(*it);
    }

    // The result is owned by this list, so callers keep plain pointers and must not destroy them.
    // The cast relies on T::ClassID producing an object of type T.
    template <class T>
    T* Make(int memoryLabel)
    {
        auto* object = static_cast<T*>(Object::Produce(T::ClassID, 0, memoryLabel, kCreateAndRegister));
        m_Objects.push_back(object);
        return object;
    }

private:
    std::vector<Object*> m_Objects;
};

// The built-in "MainCamera" tag, the one Camera.main looks for.
constexpr UInt16 kMainCameraTagNumber = 5;

// An object to be written, paired with the local ID it will be known by. The pointer is borrowed
// from MadeObjects.
struct PendingObject
{
    Object* object;
    SInt64 localID;
};

// A description field that is not what it must be stops the build with its path.
class Description
{
public:
    // The error text is held by reference, so the caller's string must outlive this object.
    Description(std::string file, std::string& error) : m_File(std::move(file)), m_Error(error) {}

    // Returns false in every case, so a reader can report and leave in one statement. With file
    // "scene.json", where "objects[2].mass" and what "must be a number", the error becomes
    // "scene.json: objects[2].mass must be a number". A later call replaces an earlier message.
    bool Fail(const std::string& where, const std::string& what)
    {
        m_Error = m_File + ": " + where + " " + what;
        return false;
    }

    // The list must have exactly count entries, and out must have room for that many. Values are
    // written as they are read, so after a failure at the third entry the first two are already
    // changed.
    bool Floats(const json& node, const std::string& where, size_t count, float* out)
    {
        if (!node.is_array() || node.size() != count)
            return Fail(where, "must be a list of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
        {
            if (!node[i].is_number())
                return Fail(where, "must be a list of " + std::to_string(count) + " numbers");
            out[i] = node[i].get<float>();
        }
        return true;
    }

    // The field is required: a missing key and a value of another type give the same error, and
    // out is left alone. A parent that is no object fails the same way, because contains is false
    // for it.
    bool Number(const json& parent, const char* key, const std::string& where, float& out)
    {
        if (!parent.contains(key) || !parent[key].is_number())
            return Fail(where + "." + key, "must be a number");
        out = parent[key].get<float>();
        return true;
    }

    // Required like Number; an empty text is accepted, so callers that need a name have to check
    // for one.
    bool Text(const json& parent, const char* key, const std::string& where, std::string& out)
    {
        if (!parent.contains(key) || !parent[key].is_string())
            return Fail(where + "." + key, "must be a text");
        out = parent[key].get<std::string>();
        return true;
    }

    const std::string& File() const { return m_File; }

private:
    std::string m_File;
    std::string& m_Error;
};

int PropertyID(const std::string& name);

bool ReadText(const fs::path& path, std::string& text);

// A file named by the description: inside the source folder only.
bool SourceFile(const fs::path& source, const std::string& name, fs::path& out);

struct HeightFormula;

// Holds everything one build shares between its readers. The pointers in its lists and tables are
// borrowed from m_Made, so none of them may be used once the builder is gone.
class SceneBuilder
{
public:
    // The two paths are copied, but the description is kept by reference and must outlive the
    // builder.
    SceneBuilder(const fs::path& source, const fs::path& bundle, Description& description)
        : m_Source(source), m_Bundle(bundle), m_Description(description)
    {
    }

    bool Build(const json& root, FirstScene& scene);

private:
    // SampleScene.cpp: storing what was made, and the lists of entries
    static FixtureObject Stored(Object& object, SInt64 localID, const FixtureReferenceTable& references);
    static const json& List(const json& root, const char* key);
    // The callback gets each entry with its path, and is expected to have reported its own failure
    // through m_Description before it returns false, as the clip and controller readers do.
    bool Entries(const json& root, const char* key,
                 const std::function<bool(const json& entry, const std::string& where)>& read);

    // SceneBuilderReaders.cpp: the readers of fields every kind of entry uses
    bool OptionalNumber(const json& parent, const char* key, const std::string& where, float& out);
    bool OptionalFlag(const json& parent, const char* key, const std::string& where, bool& out);
    bool OptionalChoice(const json& parent, const char* key, const std::string& where, int lowest, int highest, int& out);
    bool WholeNumber(const json& parent, const char* key, const std::string& where, int low, int high, int& out);
    bool Ranged(const json& parent, const char* key, const std::string& where, double low, bool lowOpen, double high,
                double& out);

    // SceneBuilderTextures.cpp: textures, materials and meshes
    bool Textures(const json& root);
    bool Grid(const json& entry, const std::string& where, const std::string& name, float size, float cell);
    bool Checkerboard(const std::string& where, const std::string& name, int size, int cell, const float colors[8]);
    bool InkAndPaper(const json& entry, const std::string& where, float ink[4], float paper[4]);
    bool TextTexture(const json& entry, const std::string& where);
    bool TextFace(const json& entry, const std::string& where, const json* first, std::vector<UInt8>& pixels,
                  int& width, int& height);
    bool PictureFileTexture(const json& entry, const std::string& where);
    bool DiscTexture(const json& entry, const std::string& where);
    bool FontTexture(const json& entry, const std::string& where);
    bool PictureTexture(const std::string& where, const std::string& name, int width, int height,
                        const std::vector<UInt8>& pixels);
    bool ShaderFor(const std::string& where, const std::string& file, Shader*& shader);
    bool Materials(const json& root);
    bool Meshes(const json& root);

    // SceneBuilderPhysics.cpp: physics: materials, settings, colliders, bodies, joints and cloth
    void UsePhysics();
    bool PhysicMaterials(const json& root);
    bool PhysicsSettings(const json& root, FirstScene::Physics& physics);
    bool ColliderFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool Collider2DFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool Rigidbody2DFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool RigidbodyFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool HingeJointFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool ClothFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject, const Vector3f& at);

    // SceneBuilderTerrain.cpp: terrains
    bool FormulaFrom(const json& entry, const std::string& where, HeightFormula& formula);
    bool Terrains(const json& root);
    bool TreeGridFrom(const json& grid, const std::string& where, size_t prototypeCount, const Heightmap& heightmap,
                      TreeDatabase& trees);
    bool DetailsFrom(const json& details, const std::string& where, DetailDatabase& database);
    bool TerrainSettingsChecked(const json& entry, const std::string& where);

    // SceneBuilderAnimation.cpp: animation, animators and skinned meshes
    using ClipFiller = bool (*)(const json& entry, const std::string& where, AnimationClip& clip, std::string& place,
                                std::string& what);
    // The filler is a plain function pointer, so it can't carry state; on failure it returns false
    // and explains itself through place and what, which the caller passes to Description::Fail.
    bool ClipEntries(const json& root, const char* key, ClipFiller fill, std::map<std::string, AnimationClip*>& clips);
    bool AnimationClips(const json& root);
    bool AnimatorClips(const json& root);
    // Has to run after AnimatorClips, since the controllers look up their clips in the table that
    // fills.
    bool AnimatorControllers(const json& root);
    // Needs the controllers read beforehand. An avatar is merely noted here, for Avatars to
    // resolve later.
    bool AnimatorFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    // Runs after the objects are made, because it searches m_GameObjects for hierarchies and then
    // serves the Animators queued in m_AvatarUsers.
    bool Avatars(const json& root);
    // Call it once the object's children exist and the materials have been read: bone paths are
    // looked up among the children, and the material by name.
    bool SkinnedMeshFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    // Takes its clips from m_AnimationClips, so AnimationClips comes first.
    bool AnimationFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);

    // SceneBuilderNavigation.cpp: navigation
    template <class T>
    bool FilledNavigationComponent(
        bool (*fill)(const json& entry, const std::string& where, T& component, std::string& place, std::string& what),
        const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool NavMeshAgentFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool NavMeshObstacleFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool OffMeshLinks(const json& root, const std::function<Corva::GameObject*(const std::string&)>& objectNamed);
    bool Navigation(const json& root);

    // SceneBuilderAudio.cpp: audio clips, filters, sources and resources
    bool Clips(const json& root);
    bool SoundFileBytes(const std::string& file, const std::string& where, std::vector<UInt8>& bytes, int& type);
    AudioClip* ClipAsset(const std::string& name, const std::vector<UInt8>& bytes, int type, bool threeD, int loadMode);
    bool Resources(const json& root);
    bool ClipRun(const json& entry, const std::string& where);
    bool NewResourcePath(const std::string& path, const std::string& where);
    bool FilterNumbers(const json& entry, const std::string& where, const char* what,
                       std::initializer_list<std::pair<const char*, float*>> numbers);
    bool LowPassFilterFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool EchoFilterFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool AudioSourceFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);

    // SceneBuilderRenderers.cpp: cameras, lights, GUI elements and renderers
    static void AddRendererWithMaterial(Renderer& renderer, Corva::GameObject& gameObject, Corva::Material& material);
    bool CameraFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool GUITextFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool GUITextureFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool LightFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool RendererFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool LineRendererFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);

    // SceneBuilderObjects.cpp: objects, prefabs and scripts
    bool RotationFrom(const json& rotation, const std::string& where, float quaternion[4]);
    bool Scripts(const json& root);
    bool Assemblies(const json& root);
    bool Placement(const json& entry, const std::string& where, Transform& transform);
    bool Objects(const json& root);
    bool ScriptFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool Layers(const json& root, FirstScene& scene);
    bool LayerFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject);
    bool GameObjectFrom(const json& entry, const std::string& where, Transform* parent = nullptr);
    bool Prefabs(const json& root);
    bool ScriptFieldValues();
    bool StartScripts(const json& root, const std::string& where);

    template <class T>
    T* Asset(int memoryLabel)
    {
        T* asset = m_Made.Make<T>(memoryLabel);
        // Local IDs of assets count up from 1 in the order made: with two assets listed, the next
        // gets 3. Since the ID comes from the list's size, removing an entry would lead to an ID
        // being given twice.
        m_Assets.push_back({asset, SInt64(m_Assets.size() + 1)});
        return asset;
    }

    // While a prefab is built its objects are assets.
    template <class T>
    T* SceneObject(int memoryLabel)
    {
        // A prefab's objects therefore take numbers from the asset sequence and leave the scene's
        // numbering untouched.
        if (m_InPrefab)
            return Asset<T>(memoryLabel);
        T* object = m_Made.Make<T>(memoryLabel);
        // Scene objects are numbered from kFirstSceneLocalID itself: the first gets that value,
        // the third that value plus 2.
        m_SceneObjects.push_back({object, kFirstSceneLocalID + SInt64(m_SceneObjects.size())});
        return object;
    }

    fs::path m_Source;
    fs::path m_Bundle;
    Description& m_Description;
    // The sole owner of the produced objects. It is declared before the lists and tables below, so
    // they are torn down first and its destructor runs after them.
    MadeObjects m_Made;
    // Append only, because an entry's position decides its local ID; the same holds for
    // m_SceneObjects.
    std::vector<PendingObject> m_Assets;
    std::vector<PendingObject> m_SceneObjects;
    std::map<std::string, Texture2D*> m_Textures;
    // The definitions of the bitmap font textures, for the resources that name them.
    std::map<std::string, std::string> m_FontDefinitions;
    std::map<std::string, Shader*> m_Shaders;
    std::vector<std::pair<Shader*, std::string>> m_DeclaredShaderNames;
    std::map<std::string, Corva::Material*> m_Materials;
    // Also filled on demand: SkinnedMeshFrom adds a mesh under the name of its kind the first time
    // an object asks for it, and later objects share it.
    std::map<std::string, Mesh*> m_Meshes;
    std::map<std::string, AudioClip*> m_Clips;
    // Legacy clips, kept apart from the animator clips below, so a name may appear once in each
    // table and an Animation can't pick up an animator clip.
    std::map<std::string, AnimationClip*> m_AnimationClips;
    std::map<std::string, AnimationClip*> m_AnimatorClips;
    // Filled by AnimatorControllers and searched by AnimatorFrom, which finds a controller by the
    // name it carries.
    std::map<std::string, AnimatorController*> m_AnimatorControllers;
    // Animators naming an avatar, which is made once every object stands.
    struct AvatarUser
    {
        Animator* animator;
        std::string avatar;
        // The path of the avatar field, kept because a wrong name comes to light long after the
        // entry was read.
        std::string where;
    };
    // Queued by AnimatorFrom and worked through by Avatars once the named avatars exist.
    std::vector<AvatarUser> m_AvatarUsers;
    // Resource paths as written, with their assets; the lower-cased paths taken.
    std::vector<std::pair<std::string, Object*>> m_Resources;
    // Lower-cased so that two paths differing in case alone count as the same one.
    std::set<std::string> m_ResourceKeys;
    std::map<std::string, PendingObject> m_Scripts;
    // Every game object made, in the order made; the prefabs' roots by name.
    std::vector<Corva::GameObject*> m_GameObjects;
    std::map<std::string, Corva::GameObject*> m_Prefabs;
    // Decides where SceneObject puts new objects, so it must be true for the whole time a prefab
    // is built and false again before scene objects follow.
    bool m_InPrefab = false;
    struct PendingFields
    {
        MonoBehaviour* behaviour;
        // A copy of the JSON, so the values stay readable whatever becomes of the document they
        // came from.
        json fields;
        std::string where;
        bool inPrefab;
    };
    std::vector<PendingFields> m_FieldValues;
    std::vector<std::string> m_Assemblies;
    std::map<std::string, PhysicMaterial*> m_PhysicMaterials;
    std::map<std::string, TerrainData*> m_Terrains;
    bool m_UsesPhysics = false;
};
} // namespace SceneBuilding
