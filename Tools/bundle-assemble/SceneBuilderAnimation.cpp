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
// Clips: a file of the source folder as it is, or a sine the tool writes as a 16-bit WAV.
bool SceneBuilder::AnimationClips(const json& root)
{
    const json& clips = List(root, "animationClips");
    if (!clips.is_array())
        return m_Description.Fail("animationClips", "must be a list");
    for (size_t i = 0; i < clips.size(); ++i)
    {
        const std::string where = "animationClips[" + std::to_string(i) + "]";
        auto* clip = Asset<AnimationClip>(kMemAnimation);
        clip->ResetToDefaults();
        std::string place, what;
        if (!FillAnimationClip(clips[i], where, *clip, place, what))
            return m_Description.Fail(place, what);
        if (!m_AnimationClips.emplace(clip->GetName(), clip).second)
            return m_Description.Fail(where + ".name", "'" + std::string(clip->GetName()) + "' names a clip already");
    }
    return true;
}

// Animator clips and the one-layer controllers that play them.
bool SceneBuilder::AnimatorClips(const json& root)
{
    const json& clips = List(root, "animatorClips");
    if (!clips.is_array())
        return m_Description.Fail("animatorClips", "must be a list");
    for (size_t i = 0; i < clips.size(); ++i)
    {
        const std::string where = "animatorClips[" + std::to_string(i) + "]";
        auto* clip = Asset<AnimationClip>(kMemAnimation);
        clip->ResetToDefaults();
        std::string place, what;
        if (!FillAnimatorClip(clips[i], where, *clip, place, what))
            return m_Description.Fail(place, what);
        if (!m_AnimatorClips.emplace(clip->GetName(), clip).second)
            return m_Description.Fail(where + ".name", "'" + std::string(clip->GetName()) + "' names a clip already");
    }
    return true;
}

bool SceneBuilder::AnimatorControllers(const json& root)
{
    const json& controllers = List(root, "animatorControllers");
    if (!controllers.is_array())
        return m_Description.Fail("animatorControllers", "must be a list");
    auto clipNamed = [this](const std::string& name) -> AnimationClip* {
        auto found = m_AnimatorClips.find(name);
        return found == m_AnimatorClips.end() ? nullptr : found->second;
    };
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        const std::string where = "animatorControllers[" + std::to_string(i) + "]";
        auto* controller = Asset<AnimatorController>(kMemAnimation);
        controller->ResetToDefaults();
        std::string place, what;
        if (!FillAnimatorController(controllers[i], where, clipNamed, *controller, place, what))
            return m_Description.Fail(place, what);
        if (!m_AnimatorControllers.emplace(controller->GetName(), controller).second)
            return m_Description.Fail(where + ".name",
                                      "'" + std::string(controller->GetName()) + "' names a controller already");
    }
    return true;
}

bool SceneBuilder::AnimatorFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    auto* animator = SceneObject<Animator>(kMemAnimation);
    animator->ResetToDefaults();
    gameObject.AddComponentInternal(*animator);
    animator->SetEnabled(true);
    std::string place, what;
    auto controllerNamed = [this](const std::string& name) -> AnimatorController* {
        auto found = m_AnimatorControllers.find(name);
        return found == m_AnimatorControllers.end() ? nullptr : found->second;
    };
    if (!FillAnimator(entry, where, controllerNamed, *animator, place, what))
        return m_Description.Fail(place, what);
    if (entry.contains("avatar"))
        m_AvatarUsers.push_back({animator, entry["avatar"].get<std::string>(), where + ".avatar"});
    return true;
}

// Generic avatars from the hierarchies of objects, once every object stands; then the
// Animators that name them take them.
bool SceneBuilder::Avatars(const json& root)
{
    const json& avatars = List(root, "avatars");
    if (!avatars.is_array())
        return m_Description.Fail("avatars", "must be a list");
    auto objectsNamed = [this](const std::string& name) {
        std::vector<Transform*> found;
        for (Corva::GameObject* gameObject : m_GameObjects)
            if (name == gameObject->GetName() && gameObject->GetTransform())
                found.push_back(gameObject->GetTransform());
        return found;
    };
    std::map<std::string, Avatar*> named;
    for (size_t i = 0; i < avatars.size(); ++i)
    {
        const std::string where = "avatars[" + std::to_string(i) + "]";
        auto* avatar = Asset<Avatar>(kMemAnimation);
        std::string place, what;
        if (!FillGenericAvatar(avatars[i], where, objectsNamed, *avatar, place, what))
            return m_Description.Fail(place, what);
        if (!named.emplace(avatar->GetName(), avatar).second)
            return m_Description.Fail(where + ".name", "'" + std::string(avatar->GetName()) + "' names an avatar already");
    }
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
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    std::string materialName;
    if (!m_Description.Text(entry, "material", where, materialName))
        return false;
    auto material = m_Materials.find(materialName);
    if (material == m_Materials.end())
        return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
    auto* renderer = SceneObject<SkinnedMeshRenderer>(kMemRenderer);
    AddRendererWithMaterial(*renderer, gameObject, *material->second);
    auto meshNamed = [this](const std::string& kind) -> Mesh* {
        Mesh*& mesh = m_Meshes[kind];
        if (mesh == nullptr)
        {
            auto* made = m_Made.Make<Mesh>(kMemGeometry);
            if (!FillSkinnedSampleMesh(*made, kind))
            {
                m_Meshes.erase(kind);
                return nullptr;
            }
            made->SetName(kind.c_str());
            m_Assets.push_back({made, SInt64(m_Assets.size() + 1)});
            mesh = made;
        }
        return mesh;
    };
    std::string place, what;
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
    auto clipNamed = [this](const std::string& name) -> AnimationClip* {
        auto found = m_AnimationClips.find(name);
        return found == m_AnimationClips.end() ? nullptr : found->second;
    };
    if (!FillAnimation(entry, where, clipNamed, *animation, place, what))
        return m_Description.Fail(place, what);
    return true;
}

} // namespace SceneBuilding
