/*
 * Gives the engine's classes their class-callbacks entries, so that initialising the classes later
 * can create a record for each. RegisterEngineClassCallbacks first installs the routines of
 * classes that bring their own, then covers the remaining rows with generated functions. Each of
 * those carries its class ID as a template argument and, when called, registers its class by
 * climbing the table through the base IDs. Installing an entry registers no class yet; that
 * happens when the callbacks run.
 */
#include "Runtime/Core/Objects/EngineClassTable.h"

#include <utility>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/TextAsset.h"

namespace
{
// Every engine class by its file-format ID, name and base class. Classes whose implementation is
// linked in register themselves (with their factory) first; the table fills in the rest, so class
// IDs, names and the derived-class matrix are complete even before every class exists.
const EngineClassEntry kEngineClasses[] = {
    {0, "Object", -1, true},
    {1, "GameObject", 18, false},
    {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true},
    {4, "Transform", 2, false},
    {5, "TimeManager", 6, false},
    {6, "GlobalGameManager", 9, true},
    {8, "Behaviour", 2, true},
    {9, "GameManager", 0, true},
    {11, "AudioManager", 6, false},
    {13, "InputManager", 6, false},
    {18, "EditorExtension", 0, false},
    {19, "Physics2DSettings", 6, false},
    {20, "Camera", 8, false},
    {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false},
    {25, "Renderer", 2, true},
    {27, "Texture", 130, true},
    {28, "Texture2D", 27, false},
    {29, "SceneSettings", 3, false},
    {30, "GraphicsSettings", 6, false},
    {33, "MeshFilter", 2, false},
    {43, "Mesh", 130, false},
    {47, "QualitySettings", 6, false},
    {48, "Shader", 49, false},
    {49, "TextAsset", 130, false},
    {50, "Rigidbody2D", 2, false},
    {53, "Collider2D", 8, true},
    {54, "Rigidbody", 2, false},
    {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true},
    {57, "Joint", 2, true},
    {58, "CircleCollider2D", 53, false},
    {59, "HingeJoint", 57, false},
    {60, "PolygonCollider2D", 69, false},
    {61, "BoxCollider2D", 53, false},
    {62, "PhysicsMaterial2D", 130, false},
    {64, "MeshCollider", 56, false},
    {65, "BoxCollider", 56, false},
    {68, "EdgeCollider2D", 53, false},
    {69, "PolygonColliderBase2D", 53, true},
    {74, "AnimationClip", 207, false},
    {75, "ConstantForce", 8, false},
    {78, "TagManager", 6, false},
    {81, "AudioListener", 180, false},
    {82, "AudioSource", 180, false},
    {83, "AudioClip", 130, false},
    {84, "RenderTexture", 27, false},
    {89, "Cubemap", 28, false},
    {90, "Avatar", 130, false},
    {91, "AnimatorController", 93, false},
    {92, "GUILayer", 8, false},
    {93, "RuntimeAnimatorController", 130, true},
    {94, "ScriptMapper", 6, false},
    {95, "Animator", 8, false},
    {98, "DelayedCallManager", 6, false},
    {104, "RenderSettings", 3, false},
    {108, "Light", 8, false},
    {111, "Animation", 8, false},
    {114, "MonoBehaviour", 8, false},
    {115, "MonoScript", 49, false},
    {116, "MonoManager", 6, false},
    {117, "Texture3D", 27, false},
    {120, "LineRenderer", 25, false},
    {124, "FlareLayer", 8, false},
    {126, "NavMeshLayers", 6, false},
    {127, "HaloManager", 3, false},
    {128, "Font", 130, false},
    {129, "PlayerSettings", 6, false},
    {130, "NamedObject", 18, true},
    {131, "GUITexture", 133, false},
    {132, "GUIText", 133, false},
    {133, "GUIElement", 8, true},
    {134, "PhysicMaterial", 130, false},
    {135, "SphereCollider", 56, false},
    {136, "CapsuleCollider", 56, false},
    {137, "SkinnedMeshRenderer", 25, false},
    {138, "FixedJoint", 57, false},
    {140, "RaycastCollider", 56, false},
    {141, "BuildSettings", 6, false},
    {143, "CharacterController", 56, false},
    {144, "CharacterJoint", 57, false},
    {145, "SpringJoint", 57, false},
    {146, "WheelCollider", 56, false},
    {147, "ResourceManager", 6, false},
    {150, "PreloadData", 130, false},
    {153, "ConfigurableJoint", 57, false},
    {154, "TerrainCollider", 56, false},
    {155, "MasterServerInterface", 6, false},
    {156, "TerrainData", 130, false},
    {157, "LightmapSettings", 3, false},
    {158, "WebCamTexture", 27, false},
    {160, "InteractiveCloth", 183, false},
    {161, "ClothRenderer", 25, false},
    {163, "SkinnedCloth", 183, false},
    {164, "AudioReverbFilter", 181, false},
    {165, "AudioHighPassFilter", 181, false},
    {166, "AudioChorusFilter", 181, false},
    {167, "AudioReverbZone", 8, false},
    {168, "AudioEchoFilter", 181, false},
    {169, "AudioLowPassFilter", 181, false},
    {170, "AudioDistortionFilter", 181, false},
    {180, "AudioBehaviour", 8, true},
    {181, "AudioFilter", 8, true},
    {183, "Cloth", 8, true},
    {191, "OffMeshLink", 8, false},
    {193, "Tree", 2, false},
    {194, "NavMesh", 130, false},
    {195, "NavMeshAgent", 8, false},
    {196, "NavMeshSettings", 3, false},
    {205, "LODGroup", 2, false},
    {207, "Motion", 130, true},
    {208, "NavMeshObstacle", 8, false},
    {221, "AnimatorOverrideController", 93, false},
    {222, "UIRenderer", 2, false},
    {223, "Canvas", 8, false},
    {224, "RectTransform", 2, false},
    {229, "AnchoredJoint2D", 230, true},
    {230, "Joint2D", 8, true},
    {231, "SpringJoint2D", 229, false},
    {232, "DistanceJoint2D", 229, false},
    {233, "HingeJoint2D", 229, false},
    {234, "SliderJoint2D", 229, false},
    {235, "WheelJoint2D", 229, false},};

// A linear search. The IDs have gaps, and one without a row, such as 7 or 10, gives null.
const EngineClassEntry* FindEntry(int classID)
{
    for (const EngineClassEntry& entry : kEngineClasses)
    {
        if (entry.classID == classID)
            return &entry;
    }
    return nullptr;
}

// Registers a class and, before it, whichever of its bases still lack a record. Starting with no
// records, PolygonCollider2D (60) recurses through 69, 53, 8, 2 and 18 to Object, and the records
// are made on the way back: 0, 18, 2, 8, 53, 69, 60.
void RegisterFromTable(int classID)
{
    // An existing record ends the recursion and is left as it is. A class already registered with
    // its own factory is therefore not replaced by its table row, and a base shared by many
    // classes is registered once.
    if (Object::FindClassRecord(classID))
        return;
    const EngineClassEntry* entry = FindEntry(classID);
    // Functions are generated for the gaps in the ID range too; calling one of those does nothing.
    if (!entry)
        return;
    // Only Object has -1, which stops the climb at the root. Table order alone would not put bases
    // first: GameObject (1) comes well before its base EditorExtension (18).
    if (entry->baseClassID >= 0)
        RegisterFromTable(entry->baseClassID);
    // The table holds no size and no factory, hence 0 and null; the record supplies the ID, name,
    // base and abstract flag.
    Object::RegisterClass(entry->classID, entry->baseClassID, entry->name, 0, nullptr, entry->isAbstract);
}

// A ClassCallback takes no arguments, so the class ID has to be fixed at compile time, with one
// instance per ID.
template <int ClassIDValue>
void RegisterTableClass()
{
    RegisterFromTable(ClassIDValue);
}

// Turns a run-time ID into the matching template instance. The sequence runs from 0 to
// kClassIDCount - 1, so the function for an ID sits at that same index: 20 picks the one that
// registers Camera. The index is not checked, so every ID in the table must stay below
// kClassIDCount.
template <int... IDs>
constexpr ClassCallback MakeRegisterFunction(int classID, std::integer_sequence<int, IDs...>)
{
    constexpr ClassCallback functions[] = {&RegisterTableClass<IDs>...};
    return functions[classID];
}
} // namespace

// The count is worked out from the array itself, so it follows when rows are added. The table has
// static storage: callers read it and must not free it.
const EngineClassEntry* GetEngineClassTable(size_t& count)
{
    count = sizeof(kEngineClasses) / sizeof(kEngineClasses[0]);
    return kEngineClasses;
}

// Each registration asks HasClassCallbacks first, so an entry installed earlier is kept and a
// second call changes nothing. Classes with their own routines must come before the table loop;
// otherwise the generated functions would take their IDs and their factories would be lost.
void RegisterEngineClassCallbacks()
{
    // Classes implemented so far register with their own factories.
    const std::pair<int, ClassCallback> implemented[] = {
        {EditorExtension::ClassID, &EditorExtension::RegisterClass},
        {NamedObject::ClassID, &NamedObject::RegisterClass},
        {TextAsset::ClassID, &TextAsset::RegisterClass},
        {Corva::Component::ClassID, &Corva::Component::RegisterClass},
        {Transform::ClassID, &Transform::RegisterClass},
        {LevelGameManager::ClassID, &LevelGameManager::RegisterClass},
        {GameManager::ClassID, &GameManager::RegisterClass},
        {TagManager::ClassID, &TagManager::RegisterClass},
        {TimeManager::ClassID, &TimeManager::RegisterClass},
        {InputManager::ClassID, &InputManager::InitializeClass},
        {BuildSettings::ClassID, &BuildSettings::RegisterClass},
        {QualitySettings::ClassID, &QualitySettings::RegisterClass},
        {ResourceManager::ClassID, &ResourceManager::RegisterClass},
        {DelayedCallManager::ClassID, &DelayedCallManager::RegisterClass},
    };
    // These classes need only a register routine, so the other callbacks stay null.
    for (const auto& entry : implemented)
    {
        if (!Object::HasClassCallbacks(entry.first))
            Object::RegisterClassCallbacks(entry.first, entry.second, nullptr, nullptr, nullptr);
    }
    // PlayerSettings also has a step to run after initialisation, passed as the fourth argument.
    if (!Object::HasClassCallbacks(PlayerSettings::ClassID))
        Object::RegisterClassCallbacks(PlayerSettings::ClassID, &PlayerSettings::RegisterClass, nullptr,
                                       &PlayerSettings::PostInitializeClass, nullptr);
    // GameObject, like Behaviour below, supplies an initialise step as the third argument and a
    // clean-up step as the last.
    if (!Object::HasClassCallbacks(Corva::GameObject::ClassID))
        Object::RegisterClassCallbacks(Corva::GameObject::ClassID, &Corva::GameObject::RegisterClass,
                                       &Corva::GameObject::InitializeClass, nullptr, &Corva::GameObject::CleanupClass);
    if (!Object::HasClassCallbacks(Behaviour::ClassID))
        Object::RegisterClassCallbacks(Behaviour::ClassID, &Behaviour::RegisterClass, &Behaviour::InitializeClass,
                                       nullptr, &Behaviour::CleanupClass);
    // Handles the rows that still have no entry. The two skipped bases get their records through
    // the recursion: AudioManager (11), for example, climbs to 6, then 9, then 0.
    for (const EngineClassEntry& entry : kEngineClasses)
    {
        // Object and GlobalGameManager are registered only as bases of others.
        if (entry.classID == 0 || entry.classID == 6 || Object::HasClassCallbacks(entry.classID))
            continue;
        Object::RegisterClassCallbacks(entry.classID,
                                       MakeRegisterFunction(entry.classID, std::make_integer_sequence<int, kClassIDCount>()),
                                       nullptr, nullptr, nullptr);
    }
}
