/*
 * Reads the animation side of a description: legacy clips, animator clips, controllers, avatars,
 * and the Animator, Animation and skinned renderer components of objects. Each reader makes an
 * object, lets a Fill function set it from the JSON, and turns a failure into a Description error.
 * Clips and controllers are stored by name, so clips must be read before controllers, and
 * controllers before the Animators that use them. Avatars go the other way: Animators queue the
 * name they want, and Avatars connects them at the end.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Tools/bundle-assemble/SampleAnimation.h"
#include "Tools/bundle-assemble/SampleMeshes.h"
#include "Tools/bundle-assemble/SampleSkinnedMesh.h"

namespace SceneBuilding
{
// Legacy animation clips and animator clips: the same list shape, each kind filled by its own reader and
// found by name in its own table.
bool SceneBuilder::ClipEntries(const json& root, const char* key, ClipFiller fill,
                               std::map<std::string, AnimationClip*>& clips)
{
    return Entries(root, key, [&](const json& entry, const std::string& where) {
        // Listed as an asset before it is filled; if the fill fails, the object is still owned by
        // m_Made and destroyed with the rest.
        auto* clip = Asset<AnimationClip>(kMemAnimation);
        clip->ResetToDefaults();
        std::string place, what;
        if (!fill(entry, where, *clip, place, what))
            return m_Description.Fail(place, what);
        // The name is taken from the clip, so this has to follow the fill. emplace keeps the first
        // holder of a name: a second entry called "walk" leaves the table unchanged and fails at
        // its own ".name".
        if (!clips.emplace(clip->GetName(), clip).second)
            return m_Description.Fail(where + ".name", "'" + std::string(clip->GetName()) + "' names a clip already");
        return true;
    });
}

bool SceneBuilder::AnimationClips(const json& root)
{
    return ClipEntries(root, "animationClips", FillAnimationClip, m_AnimationClips);
}

// Animator clips and the one-layer controllers that play them.
bool SceneBuilder::AnimatorClips(const json& root)
{
    return ClipEntries(root, "animatorClips", FillAnimatorClip, m_AnimatorClips);
}

bool SceneBuilder::AnimatorControllers(const json& root)
{
    // Null stands for a name that no animator clip has; legacy clips are not searched.
    auto clipNamed = [this](const std::string& name) -> AnimationClip* {
        auto found = m_AnimatorClips.find(name);
        return found == m_AnimatorClips.end() ? nullptr : found->second;
    };
    return Entries(root, "animatorControllers", [&](const json& entry, const std::string& where) {
        auto* controller = Asset<AnimatorController>(kMemAnimation);
        controller->ResetToDefaults();
        std::string place, what;
        if (!FillAnimatorController(entry, where, clipNamed, *controller, place, what))
            return m_Description.Fail(place, what);
        if (!m_AnimatorControllers.emplace(controller->GetName(), controller).second)
            return m_Description.Fail(where + ".name",
                                      "'" + std::string(controller->GetName()) + "' names a controller already");
        return true;
    });
}

bool SceneBuilder::AnimatorFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    auto* animator = SceneObject<Animator>(kMemAnimation);
    animator->ResetToDefaults();
    // The component is attached and enabled before the entry is read, so it is already part of the
    // object when FillAnimator gets it.
    gameObject.AddComponentInternal(*animator);
    animator->SetEnabled(true);
    std::string place, what;
    auto controllerNamed = [this](const std::string& name) -> AnimatorController* {
        auto found = m_AnimatorControllers.find(name);
        return found == m_AnimatorControllers.end() ? nullptr : found->second;
    };
    if (!FillAnimator(entry, where, controllerNamed, *animator, place, what))
        return m_Description.Fail(place, what);
    // Only the name can be kept now, because avatars are built from finished hierarchies and none
    // exists yet.
    if (entry.contains("avatar"))
        m_AvatarUsers.push_back({animator, entry["avatar"].get<std::string>(), where + ".avatar"});
    return true;
}

// Generic avatars from the hierarchies of objects, once every object stands; then the
// Animators that name them take them.
bool SceneBuilder::Avatars(const json& root)
{
    // Returns every object with the name, in the order made, because names need not be unique; an
    // empty result means there is none, and several mean the name is ambiguous.
    auto objectsNamed = [this](const std::string& name) {
        std::vector<Transform*> found;
        for (Corva::GameObject* gameObject : m_GameObjects)
            if (name == gameObject->GetName() && gameObject->GetTransform())
                found.push_back(gameObject->GetTransform());
        return found;
    };
    // Local, since avatars are looked up by name nowhere but in the loop below.
    std::map<std::string, Avatar*> named;
    auto readAvatar = [&](const json& entry, const std::string& where) {
        auto* avatar = Asset<Avatar>(kMemAnimation);
        std::string place, what;
        if (!FillGenericAvatar(entry, where, objectsNamed, *avatar, place, what))
            return m_Description.Fail(place, what);
        if (!named.emplace(avatar->GetName(), avatar).second)
            return m_Description.Fail(where + ".name", "'" + std::string(avatar->GetName()) + "' names an avatar already");
        return true;
    };
    if (!Entries(root, "avatars", readAvatar))
        return false;
    // All avatars are in the table by now, so an Animator may name any of them, whatever their
    // order in the list. A name that is missing is reported at the Animator's own field.
    for (const AvatarUser& user : m_AvatarUsers)
    {
        auto found = named.find(user.avatar);
        if (found == named.end())
            return m_Description.Fail(user.where, "must name an avatar of \"avatars\", got '" + user.avatar + "'");
        user.animator->SetAvatar(found->second);
    }
    return true;
}

// The skinned renderer of an object, once its children (its bones) stand.
bool SceneBuilder::SkinnedMeshFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    // Without this check a value that is no object would be reported as a missing material, since
    // the material is read before FillSkinnedMeshRenderer looks at the entry.
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    std::string materialName;
    if (!m_Description.Text(entry, "material", where, materialName))
        return false;
    auto material = m_Materials.find(materialName);
    if (material == m_Materials.end())
        return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
    // Made after the material is found, so a wrong material name adds no renderer to the scene.
    auto* renderer = SceneObject<SkinnedMeshRenderer>(kMemRenderer);
    AddRendererWithMaterial(*renderer, gameObject, *material->second);
    auto meshNamed = [this](const std::string& kind) -> Mesh* {
        // Indexing adds a null entry for a new kind, and the reference to it stays valid while
        // other entries are added. If two objects ask for "bar", the first call makes the mesh and
        // the second returns the same pointer.
        Mesh*& mesh = m_Meshes[kind];
        if (mesh == nullptr)
        {
            // Made directly and not through Asset, so that a kind that can't be filled takes no
            // local ID; m_Made still destroys it.
            auto* made = m_Made.Make<Mesh>(kMemGeometry);
            if (!FillSkinnedSampleMesh(*made, kind))
            {
                // Takes the null entry out again, so the table holds no kind without a mesh. The
                // reference is dead from here on, hence the immediate return.
                m_Meshes.erase(kind);
                return nullptr;
            }
            made->SetName(kind.c_str());
            // The same numbering as in Asset. The mesh is listed as an asset even when its
            // renderer is a scene object.
            m_Assets.push_back({made, SInt64(m_Assets.size() + 1)});
            mesh = made;
        }
        return mesh;
    };
    std::string place, what;
    // Bone paths start at this object's transform, so its children must already be attached.
    if (!FillSkinnedMeshRenderer(entry, where, *gameObject.GetTransform(), meshNamed, *renderer, place, what))
        return m_Description.Fail(place, what);
    return true;
}

bool SceneBuilder::AnimationFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    auto* animation = SceneObject<Animation>(kMemAnimation);
    animation->ResetToDefaults();
    gameObject.AddComponentInternal(*animation);
    animation->SetEnabled(true);
    std::string place, what;
    // Searches the legacy clips alone; the name of an animator clip gives null here.
    auto clipNamed = [this](const std::string& name) -> AnimationClip* {
        auto found = m_AnimationClips.find(name);
        return found == m_AnimationClips.end() ? nullptr : found->second;
    };
    if (!FillAnimation(entry, where, clipNamed, *animation, place, what))
        return m_Description.Fail(place, what);
    return true;
}

} // namespace SceneBuilding
