/*
 * Builds the scene's game objects and prefabs from the JSON description, along with the scripts,
 * assemblies and layers they refer to. GameObjectFrom is the centre: it makes an object with its
 * transform, adds a component for each key it finds, and calls itself for the children. Scripts
 * and Layers have to run first, because objects look up script classes in m_Scripts and layer
 * names in the tag manager. Field values are only collected in m_FieldValues during building;
 * ScriptFieldValues sets them afterwards, when every object a field may name exists. Prefabs uses
 * the same path with m_InPrefab raised.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "Tools/bundle-assemble/ScriptFields.h"
#include "Tools/bundle-assemble/ToolScriptHost.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"

namespace SceneBuilding
{
// {"axis": [x, y, z], "degrees"} as a unit quaternion (x, y, z, w).
bool SceneBuilder::RotationFrom(const json& rotation, const std::string& where, float quaternion[4])
{
    float axis[3] = {0, 1, 0}, degrees = 0;
    if (!rotation.is_object() || !rotation.contains("axis") ||
        !m_Description.Floats(rotation["axis"], where + ".axis", 3, axis) ||
        !m_Description.Number(rotation, "degrees", where, degrees))
        return m_Description.Fail(where, "must be an axis and degrees");
    // The axis need not have length one; its length is divided out below. A zero axis gives no
    // direction and would lead to a division by zero.
    const double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    if (length == 0.0)
        return m_Description.Fail(where + ".axis", "must not be zero");
    // Half the angle in radians, hence 360 and not 180. For 90 degrees about (0, 2, 0), half is
    // about 0.7854 and s is 0.7071 / 2 = 0.3536, which gives y = 0.7071 and w = 0.7071.
    const double half = double(degrees) * 3.14159265358979323846 / 360.0;
    const double s = std::sin(half) / length;
    quaternion[0] = float(axis[0] * s);
    quaternion[1] = float(axis[1] * s);
    quaternion[2] = float(axis[2] * s);
    quaternion[3] = float(std::cos(half));
    return true;
}

bool SceneBuilder::Scripts(const json& root)
{
    return Entries(root, "scripts", [&](const json& entry, const std::string& where) {
        std::string className, assembly;
        if (!m_Description.Text(entry, "class", where, className) ||
            !m_Description.Text(entry, "assembly", where, assembly))
            return false;
        // Needed before Rebuild, which binds the script to a class of the loaded assemblies. It
        // gets the whole description and not just this entry, so that the first start already
        // covers the assemblies of later scripts.
        if (!StartScripts(root, where))
            return false;
        auto* script = Asset<MonoScript>(kMemScriptManager);
        script->Init(std::string(), className, std::string(), assembly, false);
        // Bound to its class as the application binds it, so that its components are made
        // as instances of the class and written with all its serialized fields.
        script->Rebuild();
        // A null class means the binding failed. The message says in addition when the assembly
        // file itself is not in the bundle's Data/Managed folder.
        if (script->GetClass() == nullptr)
            return m_Description.Fail(where + ".class", "'" + className + "' is no class of " + assembly +
                                                            (fs::is_regular_file(m_Bundle / "Data/Managed" / assembly)
                                                                 ? ""
                                                                 : ", which is not among the bundle's assemblies"));
        // The last entry of m_Assets is the script made above, so no other asset may be made
        // between that call and this line. The key is the class name alone, which is what an
        // object's "script" gives.
        m_Scripts[className] = m_Assets.back();
        // Keeps each assembly once, in the order of first mention.
        if (std::find(m_Assemblies.begin(), m_Assemblies.end(), assembly) == m_Assemblies.end())
            m_Assemblies.push_back(assembly);
        return true;
    });
}

// Assemblies the script manager loads although no script asset names them (test assemblies
// whose code the host calls by name), after those the scripts name.
bool SceneBuilder::Assemblies(const json& root)
{
    return Entries(root, "assemblies", [&](const json& entry, const std::string& where) {
        if (!entry.is_string() || entry.get<std::string>().empty())
            return m_Description.Fail(where, "must be a file name");
        const std::string assembly = entry.get<std::string>();
        // Naming an assembly that a script already uses is no error; it keeps its earlier place in
        // the list.
        if (std::find(m_Assemblies.begin(), m_Assemblies.end(), assembly) == m_Assemblies.end())
            m_Assemblies.push_back(assembly);
        return true;
    });
}

bool SceneBuilder::Placement(const json& entry, const std::string& where, Transform& transform)
{
    // The values for missing keys: the origin, a scale of one and no rotation. The transform is
    // written only after all three have been read, so a failure leaves it as it was.
    float position[3] = {0, 0, 0}, scale[3] = {1, 1, 1}, turn[4] = {0, 0, 0, 1};
    if (entry.contains("position") && !m_Description.Floats(entry["position"], where + ".position", 3, position))
        return false;
    if (entry.contains("scale") && !m_Description.Floats(entry["scale"], where + ".scale", 3, scale))
        return false;
    if (entry.contains("rotation") && !RotationFrom(entry["rotation"], where + ".rotation", turn))
        return false;
    transform.SetLocalPosition(Vector3f(position[0], position[1], position[2]));
    transform.SetLocalRotation(Quaternionf(turn[0], turn[1], turn[2], turn[3]));
    transform.SetLocalScale(Vector3f(scale[0], scale[1], scale[2]));
    return true;
}

bool SceneBuilder::Objects(const json& root)
{
    return Entries(root, "objects",
                   [&](const json& entry, const std::string& where) { return GameObjectFrom(entry, where); });
}

// The script component of entry's "script" on the object, its "fields" set once every object
// and asset exists, so that a field can name any of them.
bool SceneBuilder::ScriptFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    // GameObjectFrom makes sure that "script" is present before each call; indexing a const object
    // by a missing key is not allowed.
    auto found = entry["script"].is_string() ? m_Scripts.find(entry["script"].get<std::string>()) : m_Scripts.end();
    if (found == m_Scripts.end())
        return m_Description.Fail(where + ".script", "must name a class of the description's scripts");
    auto* behaviour = SceneObject<MonoBehaviour>(kMemBaseObject);
    gameObject.AddComponentRaw(*behaviour);
    behaviour->SetScript(found->second.object->GetInstanceID(), nullptr);
    behaviour->SetEnabled(true);
    // The instance can only be tested once SetScript has given the behaviour its class. Without
    // one, there would be nothing to set the fields on later.
    if (!behaviour->GetInstance())
        return m_Description.Fail(where + ".script", "'" + entry["script"].get<std::string>() +
                                                         "' is no script component class the tool can make");
    // The prefab flag is stored with the fields because m_InPrefab is lowered again by the time
    // they are set. A script without "fields" is queued too, with an empty object, so that it
    // still gets its class's own values.
    m_FieldValues.push_back({behaviour, entry.contains("fields") ? entry["fields"] : json::object(),
                             where + ".fields", m_InPrefab});
    return true;
}

// The project's layers, numbered from the first project layer in their order; registered in the
// process's name tables (as the main data's tag manager registers them when read), so that an
// object's "layer" is checked against the names the application will know.
bool SceneBuilder::Layers(const json& root, FirstScene& scene)
{
    if (!root.contains("layers"))
    {
        // The name tables belong to the process, so the defaults are registered only if they are
        // not there yet.
        if (TagManager::LayerNameToIndex("Default") < 0)
            TagManager::RegisterDefaultTagsAndLayers();
        return true;
    }
    const json& layers = root["layers"];
    if (!layers.is_array() || layers.size() > size_t(kLayerCount - kFirstProjectLayer))
        return m_Description.Fail("layers", "must be a list of at most " +
                                                std::to_string(kLayerCount - kFirstProjectLayer) + " names");
    // The built-in names have to be registered before the loop, or a project layer could take one
    // of them unnoticed.
    TagManager::RegisterDefaultTagsAndLayers();
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const std::string where = "layers[" + std::to_string(i) + "]";
        if (!layers[i].is_string() || layers[i].get<std::string>().empty())
            return m_Description.Fail(where, "must be a name");
        const std::string name = layers[i].get<std::string>();
        // Each accepted name is registered at once, so this one lookup finds a repeat within the
        // list as well as a built-in name.
        if (TagManager::LayerNameToIndex(name) >= 0)
            return m_Description.Fail(where, "names a layer twice or a built-in layer, got \"" + name + "\"");
        // The number follows from the position: the third name gets kFirstProjectLayer + 2.
        // scene.layers keeps the same order.
        TagManager::RegisterLayer(kFirstProjectLayer + int(i), name);
        scene.layers.push_back(name);
    }
    return true;
}

bool SceneBuilder::LayerFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    // A value that is no string becomes -1, the same as an unknown name. The test below also keeps
    // a negative number away from the unsigned conversion.
    const int layer = entry.is_string() ? TagManager::LayerNameToIndex(entry.get<std::string>()) : -1;
    if (layer < 0)
        return m_Description.Fail(where, "must name a built-in layer or one of the description's layers, got " +
                                             entry.dump());
    gameObject.SetLayer(unsigned(layer));
    return true;
}

bool SceneBuilder::GameObjectFrom(const json& entry, const std::string& where, Transform* parent)
{
    std::string name;
    if (!m_Description.Text(entry, "name", where, name))
        return false;
    auto* gameObject = SceneObject<Corva::GameObject>(kMemBaseObject);
    gameObject->ResetToDefaults();
    gameObject->SetName(name.c_str());
    gameObject->SetActiveFlag(true);
    // Recorded before any child is built, so an object always stands ahead of its descendants in
    // the list. Prefabs relies on this to find the root.
    m_GameObjects.push_back(gameObject);
    auto* transform = SceneObject<Transform>(kMemBaseObject);
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    if (!Placement(entry, where, *transform))
        return false;
    // The link is kept on both sides, and the two have to agree: the child knows its parent, and
    // the parent lists the child. The placement read above is local, so it needs no change for the
    // parent.
    if (parent)
    {
        transform->SetParentInternal(parent);
        parent->GetChildrenInternal().push_back(CachedRef<Transform>(transform));
    }
    if (entry.contains("mainCamera"))
    {
        if (!entry["mainCamera"].is_boolean())
            return m_Description.Fail(where + ".mainCamera", "must be true or false");
        // False means the same as leaving the key out: the tag stays as the reset left it.
        if (entry["mainCamera"].get<bool>())
            gameObject->SetTag(kMainCameraTagNumber);
    }
    // From here on the order is fixed by the code, not by the order of keys in the entry. The
    // first reader that fails ends the whole object.
    if (entry.contains("layer") && !LayerFrom(entry["layer"], where + ".layer", *gameObject))
        return false;
    if (entry.contains("camera") && !CameraFrom(entry["camera"], where + ".camera", *gameObject))
        return false;
    if (entry.contains("light") && !LightFrom(entry["light"], where + ".light", *gameObject))
        return false;
    if (entry.contains("mesh") && !RendererFrom(entry, where, *gameObject))
        return false;
    if (entry.contains("guiText") && !GUITextFrom(entry["guiText"], where + ".guiText", *gameObject))
        return false;
    if (entry.contains("guiTexture") && !GUITextureFrom(entry["guiTexture"], where + ".guiTexture", *gameObject))
        return false;
    if (entry.contains("lineRenderer") &&
        !LineRendererFrom(entry["lineRenderer"], where + ".lineRenderer", *gameObject))
        return false;
    if (entry.contains("collider") && !ColliderFrom(entry["collider"], where + ".collider", *gameObject))
        return false;
    // The terrain settings are only checked at this point; this call is not given the game object.
    if (entry.contains("terrain") && !TerrainSettingsChecked(entry["terrain"], where + ".terrain"))
        return false;
    if (entry.contains("rigidbody") && !RigidbodyFrom(entry["rigidbody"], where + ".rigidbody", *gameObject))
        return false;
    if (entry.contains("hingeJoint") && !HingeJointFrom(entry["hingeJoint"], where + ".hingeJoint", *gameObject))
        return false;
    // Takes the local position, so Placement must have run before it.
    if (entry.contains("cloth") &&
        !ClothFrom(entry["cloth"], where + ".cloth", *gameObject, transform->GetLocalPosition()))
        return false;
    if (entry.contains("collider2D") && !Collider2DFrom(entry["collider2D"], where + ".collider2D", *gameObject))
        return false;
    if (entry.contains("rigidbody2D") && !Rigidbody2DFrom(entry["rigidbody2D"], where + ".rigidbody2D", *gameObject))
        return false;
    if (entry.contains("audioListener"))
    {
        if (!entry["audioListener"].is_boolean())
            return m_Description.Fail(where + ".audioListener", "must be true or false");
        if (entry["audioListener"].get<bool>())
        {
            auto* listener = SceneObject<AudioListener>(kMemAudio);
            listener->ResetToDefaults();
            gameObject->AddComponentInternal(*listener);
            listener->SetEnabled(true);
        }
    }
    if (entry.contains("audioSource") && !AudioSourceFrom(entry["audioSource"], where + ".audioSource", *gameObject))
        return false;
    // The filters act in the order they are listed here: low-pass, then echo.
    if (entry.contains("lowPassFilter") &&
        !LowPassFilterFrom(entry["lowPassFilter"], where + ".lowPassFilter", *gameObject))
        return false;
    if (entry.contains("echoFilter") && !EchoFilterFrom(entry["echoFilter"], where + ".echoFilter", *gameObject))
        return false;
    if (entry.contains("animator") && !AnimatorFrom(entry["animator"], where + ".animator", *gameObject))
        return false;
    if (entry.contains("animation") && !AnimationFrom(entry["animation"], where + ".animation", *gameObject))
        return false;
    if (entry.contains("navMeshAgent") && !NavMeshAgentFrom(entry["navMeshAgent"], where + ".navMeshAgent", *gameObject))
        return false;
    if (entry.contains("navMeshObstacle") &&
        !NavMeshObstacleFrom(entry["navMeshObstacle"], where + ".navMeshObstacle", *gameObject))
        return false;
    // The second branch is also reached when the script was added successfully, which is why it
    // tests for "script" again.
    if (entry.contains("script") && !ScriptFrom(entry, where, *gameObject))
        return false;
    else if (!entry.contains("script") && entry.contains("fields"))
        return m_Description.Fail(where + ".fields", "needs a \"script\" to be the fields of");
    // Further script components of the object, each {"script": class, "fields": {...}}, added
    // after the one of "script" in their order.
    if (entry.contains("scripts"))
    {
        const json& scripts = entry["scripts"];
        if (!scripts.is_array())
            return m_Description.Fail(where + ".scripts", "must be a list of {\"script\": class, \"fields\": {...}}");
        for (size_t i = 0; i < scripts.size(); ++i)
        {
            const std::string at = where + ".scripts[" + std::to_string(i) + "]";
            // ScriptFrom expects the key to be there, so its presence is settled first. The
            // message points at the single item, such as "objects[0].scripts[1]".
            if (!scripts[i].is_object() || !scripts[i].contains("script"))
                return m_Description.Fail(at, "must be {\"script\": class, \"fields\": {...}}");
            if (!ScriptFrom(scripts[i], at, *gameObject))
                return false;
        }
    }
    if (entry.contains("children"))
    {
        const json& children = entry["children"];
        if (!children.is_array())
            return m_Description.Fail(where + ".children", "must be a list of objects");
        // Each child is built completely, its own children included, before the next one starts.
        // The place grows with the depth, as in "objects[0].children[2]".
        for (size_t i = 0; i < children.size(); ++i)
            if (!GameObjectFrom(children[i], where + ".children[" + std::to_string(i) + "]", transform))
                return false;
    }
    // Left until after the children, so that the objects below this one already exist when the
    // skinned mesh is read.
    if (entry.contains("skinnedMesh") && !SkinnedMeshFrom(entry["skinnedMesh"], where + ".skinnedMesh", *gameObject))
        return false;
    return true;
}

// Game object hierarchies kept as assets, for scripts to load and copy; the root of each is
// the prefab its name gives.
bool SceneBuilder::Prefabs(const json& root)
{
    return Entries(root, "prefabs", [&](const json& entry, const std::string& where) {
        // The root will be stored at this index, since GameObjectFrom records an object before its
        // children.
        const size_t first = m_GameObjects.size();
        // Covers the whole hierarchy, because the children are built inside the same call. It is
        // lowered before the result is looked at, so that a failure does not leave it raised for
        // later objects.
        m_InPrefab = true;
        const bool built = GameObjectFrom(entry, where);
        m_InPrefab = false;
        if (!built)
            return false;
        const std::string name = m_GameObjects[first]->GetName();
        // The insert leaves an earlier prefab in place and reports the clash. This check comes
        // after the building, as the name is taken from the finished root.
        if (!m_Prefabs.insert({name, m_GameObjects[first]}).second)
            return m_Description.Fail(where + ".name", "must be a name no other prefab has, got '" + name + "'");
        return true;
    });
}

// Every script component gets its fields: those the description gives, the class's own
// values for the rest (the engine writes them all).
bool SceneBuilder::ScriptFieldValues()
{
    for (const PendingFields& pending : m_FieldValues)
    {
        // An asset cannot hold a reference into a scene: a prefab's fields name assets only.
        auto lookup = [&](const std::string& name) {
            // Collects every match instead of stopping at the first, so that SetScriptFields can
            // tell a name that fits one object from a name that fits several. Assets come before
            // scene objects.
            std::vector<Object*> named;
            for (const PendingObject& asset : m_Assets)
                if (name == asset.object->GetName())
                    named.push_back(asset.object);
            if (!pending.inPrefab)
                for (const PendingObject& object : m_SceneObjects)
                    if (name == object.object->GetName())
                        named.push_back(object.object);
            return named;
        };
        std::string path, error;
        // The path names the field inside "fields" when there is one: "objects[0].fields" and
        // "target" give "objects[0].fields.target". With an empty path the error is placed on the
        // fields as a whole.
        if (!SetScriptFields(*pending.behaviour, pending.fields, lookup, path, error))
            return m_Description.Fail(pending.where + (path.empty() ? "" : "." + path), error);
    }
    return true;
}

// The host starts with the first script, on every assembly the description names.
bool SceneBuilder::StartScripts(const json& root, const std::string& where)
{
    std::vector<std::string> names = {"CorvaEngine.dll", "CorvaEditor.dll"};
    // Skips a name that is no string and adds each of the description's assemblies once, however
    // many scripts share it.
    auto add = [&](const json& name) {
        if (name.is_string() && std::find(names.begin() + 2, names.end(), name.get<std::string>()) == names.end())
            names.push_back(name.get<std::string>());
    };
    // Entries without an assembly are passed over here without an error; this loop only gathers
    // names.
    for (const json& script : List(root, "scripts"))
        if (script.is_object() && script.contains("assembly"))
            add(script["assembly"]);
    if (List(root, "assemblies").is_array())
        for (const json& assembly : List(root, "assemblies"))
            add(assembly);
    std::string error;
    // A failed start is reported at the script entry that asked for the host.
    if (!StartToolScriptHost((m_Bundle / "Data").string(), names, error))
        return m_Description.Fail(where, error);
    return true;
}

} // namespace SceneBuilding
