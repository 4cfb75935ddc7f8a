/*
 * Fills animation objects from the JSON entries of a scene description: clips of curves, clips of
 * sampled frames, the components and controllers that play them, and avatars built from a
 * transform hierarchy. Each filler checks a member before reading it, stores the place and nature
 * of the first problem through a shared reporter and returns false there. Objects that refer to
 * others get them through lookup functions of the caller, so clips must be findable before the
 * components and controllers that name them, and controllers before animators. A target may be
 * partly filled after a failure.
 */
#include "Tools/bundle-assemble/SampleAnimation.h"

#include <cmath>
#include <map>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorAssetBuilders.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Tools/bundle-assemble/DescriptionProblem.h"

using nlohmann::json;

namespace
{
using Problem = DescriptionProblem;

// The type is tested first because reading 1.5 as an int would silently give 1. A whole value
// written as 2.0 is refused as well, since the JSON library stores it as a floating-point number.
bool IsWrapMode(const json& value)
{
    if (!value.is_number_integer())
        return false;
    const int mode = value.get<int>();
    return mode == 0 || mode == 1 || mode == 2 || mode == 4 || mode == 8;
}

// The classes a curve may animate, by the names a description uses; a material's curves animate the
// renderer's materials ("_Color.r" the first's, "[1]._Color.r" the second's).
int ComponentClassID(const std::string& name)
{
    static const struct
    {
        const char* name;
        int classID;
    } kComponents[] = {{"Transform", 4}, {"MeshRenderer", 23}, {"Material", 21}};
    for (const auto& component : kComponents)
        if (name == component.name)
            return component.classID;
    // Zero stands for an unknown name, so callers can test the result as a condition.
    return 0;
}

// The number test comes first, since reading a text as a double throws.
bool FiniteNumber(const json& value)
{
    return value.is_number() && std::isfinite(value.get<double>());
}

// The curve is built in a local and handed to the clip at the very end, so a bad key leaves the
// clip without any part of this curve.
bool CurveFrom(const json& entry, const std::string& where, AnimationClip& clip, Problem& fail)
{
    if (!entry.is_object())
        return fail(where, "must be an object");
    // A missing path means the empty path. A path of the wrong type also gives an empty text here
    // and is refused by the next check.
    const std::string path = entry.contains("path") && entry["path"].is_string() ? entry["path"].get<std::string>() : "";
    if (entry.contains("path") && !entry["path"].is_string())
        return fail(where + ".path", "must be a text");
    // The name is looked up here as part of the check, so the lookup for SetCurve below can't give
    // zero.
    if (!entry.contains("component") || !entry["component"].is_string() ||
        !ComponentClassID(entry["component"].get<std::string>()))
        return fail(where + ".component", "must be \"Transform\", \"MeshRenderer\" or \"Material\"");
    if (!entry.contains("attribute") || !entry["attribute"].is_string() || entry["attribute"].get<std::string>().empty())
        return fail(where + ".attribute", "must be a text");
    if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty())
        return fail(where + ".keys", "must be a list of keys");
    AnimationCurve curve;
    // Below any finite time, so the first key may lie at any time, negative ones included.
    float previous = -INFINITY;
    for (size_t i = 0; i < entry["keys"].size(); ++i)
    {
        const json& key = entry["keys"][i];
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!key.is_array() || key.size() != 4 || !FiniteNumber(key[0]) || !FiniteNumber(key[1]) ||
            !FiniteNumber(key[2]) || !FiniteNumber(key[3]))
            return fail(at, "must be [time, value, inSlope, outSlope] of finite numbers");
        // The constructor takes time and value; the slopes are set afterwards. The entry [0.5, 1,
        // 0, 2] is a key at 0.5 with value 1 that arrives flat and leaves with slope 2.
        Keyframe frame(key[0].get<float>(), key[1].get<float>());
        frame.inSlope = key[2].get<float>();
        frame.outSlope = key[3].get<float>();
        // The times are compared as floats, the form in which they are stored. 1.0 and 1.00000001
        // differ in the description but are the same float, so the second is refused.
        if (!(frame.time > previous))
            return fail(at, "must come after the key before it");
        previous = frame.time;
        curve.AddKey(frame);
    }
    clip.SetCurve(path, ComponentClassID(entry["component"].get<std::string>()), nullptr,
                  entry["attribute"].get<std::string>(), &curve);
    return true;
}

// Time and function name are required; the optional parameters keep the event's defaults when
// absent. The event is added after the last check, so a bad one doesn't reach the clip.
bool EventFrom(const json& entry, const std::string& where, AnimationClip& clip, Problem& fail)
{
    if (!entry.is_object())
        return fail(where, "must be an object");
    AnimationEvent event;
    if (!entry.contains("time") || !FiniteNumber(entry["time"]))
        return fail(where + ".time", "must be a finite number");
    event.time = entry["time"].get<float>();
    if (!entry.contains("functionName") || !entry["functionName"].is_string() ||
        entry["functionName"].get<std::string>().empty())
        return fail(where + ".functionName", "must be a text");
    event.functionName = entry["functionName"].get<std::string>();
    if (entry.contains("data"))
    {
        if (!entry["data"].is_string())
            return fail(where + ".data", "must be a text");
        event.data = entry["data"].get<std::string>();
    }
    if (entry.contains("floatParameter"))
    {
        if (!FiniteNumber(entry["floatParameter"]))
            return fail(where + ".floatParameter", "must be a finite number");
        event.floatParameter = entry["floatParameter"].get<float>();
    }
    if (entry.contains("intParameter"))
    {
        if (!entry["intParameter"].is_number_integer())
            return fail(where + ".intParameter", "must be a whole number");
        event.intParameter = entry["intParameter"].get<SInt32>();
    }
    clip.AddEvent(event);
    return true;
}
// The entry's optional "events" list into the clip.
bool EventsFrom(const json& entry, const std::string& where, AnimationClip& clip, Problem& fail)
{
    // A missing list is no error. In a list with a bad entry the events before it have already
    // been added when false is returned.
    if (!entry.contains("events"))
        return true;
    if (!entry["events"].is_array())
        return fail(where + ".events", "must be a list");
    for (size_t i = 0; i < entry["events"].size(); ++i)
        if (!EventFrom(entry["events"][i], where + ".events[" + std::to_string(i) + "]", clip, fail))
            return false;
    return true;
}
} // namespace

// Writes into the clip as it reads, so after false the clip may hold a name, settings and some of
// the curves, and the caller shouldn't use it.
bool FillAnimationClip(const json& entry, const std::string& where, AnimationClip& clip, std::string& place,
                       std::string& what)
{
    // The reporter holds references to the caller's two texts, so a failure in a helper further
    // down reaches the caller without being copied up.
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
        return fail(where + ".name", "must be a text");
    clip.SetName(entry["name"].get<std::string>().c_str());
    // Set in this filler alone; FillAnimatorClip leaves the type as it is.
    clip.SetAnimationType(AnimationClip::kLegacy);
    if (entry.contains("wrapMode"))
    {
        if (!IsWrapMode(entry["wrapMode"]))
            return fail(where + ".wrapMode", "must be 0, 1, 2, 4 or 8");
        clip.SetWrapMode(entry["wrapMode"].get<int>());
    }
    if (entry.contains("sampleRate"))
    {
        // Zero is refused along with negative rates, and the finite test before it keeps infinity
        // out.
        if (!FiniteNumber(entry["sampleRate"]) || !(entry["sampleRate"].get<double>() > 0))
            return fail(where + ".sampleRate", "must be a number above 0");
        clip.SetSampleRate(entry["sampleRate"].get<float>());
    }
    // The curves are optional, so a clip that carries nothing but events is accepted.
    if (entry.contains("curves"))
    {
        if (!entry["curves"].is_array())
            return fail(where + ".curves", "must be a list");
        for (size_t i = 0; i < entry["curves"].size(); ++i)
            if (!CurveFrom(entry["curves"][i], where + ".curves[" + std::to_string(i) + "]", clip, fail))
                return false;
    }
    if (!EventsFrom(entry, where, clip, fail))
        return false;
    return true;
}

// Links the component to clips that already exist. The lookup must answer null for an unknown
// name, as null is what is tested for here.
bool FillAnimation(const json& entry, const std::string& where,
                   const std::function<AnimationClip*(const std::string&)>& clipNamed, Animation& animation,
                   std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!entry.contains("clips") || !entry["clips"].is_array() || entry["clips"].empty())
        return fail(where + ".clips", "must be a list of clip names");
    AnimationClip* first = nullptr;
    for (size_t i = 0; i < entry["clips"].size(); ++i)
    {
        const json& name = entry["clips"][i];
        // An entry that isn't a text is treated like an unknown name, so both end in the same
        // message.
        AnimationClip* clip = name.is_string() ? clipNamed(name.get<std::string>()) : nullptr;
        if (!clip)
            return fail(where + ".clips[" + std::to_string(i) + "]", "must name a clip of \"animationClips\"");
        // The clips are added in the order of the description, and a name listed twice is added
        // twice.
        animation.GetClips().push_back(PPtr<AnimationClip>(clip));
        first = first ? first : clip;
    }
    // Without a "clip" member the first listed clip is the default. A "clip" that can't be found
    // is an error and doesn't fall back on the first.
    AnimationClip* chosen = first;
    if (entry.contains("clip"))
    {
        // Asks the caller's lookup, not the list above, so the default clip isn't required to be
        // among "clips".
        chosen = entry["clip"].is_string() ? clipNamed(entry["clip"].get<std::string>()) : nullptr;
        if (!chosen)
            return fail(where + ".clip", "must name a clip of \"animationClips\"");
    }
    animation.SetClip(chosen);
    bool play = true;
    if (entry.contains("playAutomatically"))
    {
        if (!entry["playAutomatically"].is_boolean())
            return fail(where + ".playAutomatically", "must be true or false");
        play = entry["playAutomatically"].get<bool>();
    }
    animation.SetPlayAutomatically(play);
    if (entry.contains("cullingType"))
    {
        const json& type = entry["cullingType"];
        if (!type.is_number_integer() || (type != 0 && type != 1))
            return fail(where + ".cullingType", "must be 0 or 1");
        // Changing the type files the component with the animation manager, which only a loaded
        // component may be: the default is left as it is.
        if (type.get<int>() != animation.GetCullingType())
            animation.SetCullingType(type.get<int>());
    }
    if (entry.contains("wrapMode"))
    {
        if (!IsWrapMode(entry["wrapMode"]))
            return fail(where + ".wrapMode", "must be 0, 1, 2, 4 or 8");
        animation.SetWrapMode(entry["wrapMode"].get<int>());
    }
    return true;
}

// Builds a clip from whole sampled frames instead of keys. The bindings are read first because
// they fix how many numbers a frame must hold; the frames are checked against that and flattened,
// and one builder call turns both into the clip's data.
bool FillAnimatorClip(const json& entry, const std::string& where, AnimationClip& clip, std::string& place,
                      std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
        return fail(where + ".name", "must be a text");
    clip.SetName(entry["name"].get<std::string>().c_str());
    // The rate used when the description gives none.
    float rate = 30.0f;
    if (entry.contains("sampleRate"))
    {
        if (!FiniteNumber(entry["sampleRate"]) || !(entry["sampleRate"].get<double>() > 0))
            return fail(where + ".sampleRate", "must be a number above 0");
        rate = entry["sampleRate"].get<float>();
    }
    bool loop = true;
    if (entry.contains("loop"))
    {
        if (!entry["loop"].is_boolean())
            return fail(where + ".loop", "must be true or false");
        loop = entry["loop"].get<bool>();
    }
    if (!entry.contains("bindings") || !entry["bindings"].is_array() || entry["bindings"].empty())
        return fail(where + ".bindings", "must be a list of at least one binding");
    std::vector<GenericBinding> bindings;
    // The numbers per frame, summed over the bindings: one position and one rotation make 3 + 4 =
    // 7.
    size_t perFrame = 0;
    for (size_t i = 0; i < entry["bindings"].size(); ++i)
    {
        const json& b = entry["bindings"][i];
        const std::string at = where + ".bindings[" + std::to_string(i) + "]";
        if (!b.is_object())
            return fail(at, "must be an object");
        std::string path;
        if (b.contains("path"))
        {
            if (!b["path"].is_string())
                return fail(at + ".path", "must be a text");
            path = b["path"].get<std::string>();
        }
        const std::string channel = b.contains("channel") && b["channel"].is_string() ? b["channel"].get<std::string>() : "";
        // A missing channel, one that isn't a text and an unknown one all end as 0, which the next
        // line refuses.
        const UInt32 code = channel == "position" ? 1 : channel == "rotation" ? 2 : channel == "scale" ? 3 : 0;
        if (!code)
            return fail(at + ".channel", "must be \"position\", \"rotation\" or \"scale\"");
        bindings.push_back(AnimatorAssetBuilders::TransformBinding(path.c_str(), code));
        // A rotation takes four numbers, a position or a scale three. The order of the bindings is
        // also the order of the numbers within a frame.
        perFrame += code == 2 ? 4 : 3;
    }
    if (!entry.contains("frames") || !entry["frames"].is_array() || entry["frames"].size() < 2)
        return fail(where + ".frames", "must be a list of at least two frames");
    std::vector<float> frames;
    for (size_t f = 0; f < entry["frames"].size(); ++f)
    {
        const json& frame = entry["frames"][f];
        const std::string at = where + ".frames[" + std::to_string(f) + "]";
        // An exact match is required: a single short frame would shift the values of the ones
        // behind it in the flat list.
        if (!frame.is_array() || frame.size() != perFrame)
            return fail(at, "must hold " + std::to_string(perFrame) + " numbers, one per curve of the bindings");
        for (const json& v : frame)
        {
            if (!FiniteNumber(v))
                return fail(at, "must hold finite numbers");
            // Frames are stored one after the other. With 7 numbers per frame, number 3 of frame 2
            // is at index 2 * 7 + 3 = 17.
            frames.push_back(v.get<float>());
        }
    }
    // By the checks above, the flat list holds exactly the frame count times the numbers per
    // frame.
    AnimatorAssetBuilders::SetDenseGenericCurves(clip, bindings, frames, (UInt32)entry["frames"].size(), rate, loop);
    // The builder's success is judged by whether the clip now has its runtime data.
    if (!clip.GetRuntimeMuscleClip())
        return fail(where, "could not be built");
    // Read after the curves are built, so a bad event is reported on a clip that already has its
    // curves.
    if (!EventsFrom(entry, where, clip, fail))
        return false;
    return true;
}

// The clips are looked up and collected first and given to the builder in one call, so an unknown
// clip name fails before any controller data is built. Their order in the description is passed on
// unchanged.
bool FillAnimatorController(const json& entry, const std::string& where,
                            const std::function<AnimationClip*(const std::string&)>& clipNamed,
                            AnimatorController& controller, std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
        return fail(where + ".name", "must be a text");
    controller.SetName(entry["name"].get<std::string>().c_str());
    if (!entry.contains("clips") || !entry["clips"].is_array() || entry["clips"].empty())
        return fail(where + ".clips", "must be a list of at least one animator clip");
    std::vector<AnimationClip*> clips;
    for (size_t i = 0; i < entry["clips"].size(); ++i)
    {
        const json& name = entry["clips"][i];
        AnimationClip* clip = name.is_string() ? clipNamed(name.get<std::string>()) : nullptr;
        if (!clip)
            return fail(where + ".clips[" + std::to_string(i) + "]", "must name an animator clip");
        clips.push_back(clip);
    }
    AnimatorAssetBuilders::SetOneLayerController(controller, clips);
    // As with the animator clip, a missing constant is the sign that building failed.
    if (!controller.GetControllerConstant())
        return fail(where, "could not be built");
    return true;
}

// The controller is required; the two flags are applied when present and otherwise keep the
// component's own values. The avatar's name is checked for form here, without looking it up.
bool FillAnimator(const json& entry, const std::string& where,
                  const std::function<AnimatorController*(const std::string&)>& controllerNamed, Animator& animator,
                  std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    // A missing member, one that isn't a text and an unknown name all become null, so one message
    // covers them.
    AnimatorController* controller =
        entry.contains("controller") && entry["controller"].is_string() ? controllerNamed(entry["controller"].get<std::string>()) : nullptr;
    if (!controller)
        return fail(where + ".controller", "must name an animator controller");
    animator.SetController(controller);
    if (entry.contains("applyRootMotion"))
    {
        if (!entry["applyRootMotion"].is_boolean())
            return fail(where + ".applyRootMotion", "must be true or false");
        animator.SetApplyRootMotion(entry["applyRootMotion"].get<bool>());
    }
    if (entry.contains("hasTransformHierarchy"))
    {
        if (!entry["hasTransformHierarchy"].is_boolean())
            return fail(where + ".hasTransformHierarchy", "must be true or false");
        animator.SetHasTransformHierarchy(entry["hasTransformHierarchy"].get<bool>());
    }
    // The avatar is made once every object exists; the caller links it.
    if (entry.contains("avatar") && (!entry["avatar"].is_string() || entry["avatar"].get<std::string>().empty()))
        return fail(where + ".avatar", "must name an avatar of \"avatars\"");
    return true;
}

namespace
{
// One transform of the rig. Its index in the list is its node index in the skeleton, and the
// transform is borrowed from the scene.
struct RigNode
{
    Transform* transform;
    // The index of the parent's entry, -1 for the root. A parent is added before its children, so
    // this is smaller than the node's own index.
    SInt32 parent;
    std::string path;
    std::string name;
};

// The root, then each transform below it depth first in its children's order.
void CollectRig(Transform& transform, SInt32 parent, const std::string& path, std::vector<RigNode>& nodes)
{
    // The index is taken before the push and passed down instead of a reference, since the list
    // may move its storage while the children are added. A root with children A and C, and B below
    // A, gives the paths "", "A", "A/B", "C" with the parents -1, 0, 1, 0.
    const SInt32 index = (SInt32)nodes.size();
    Corva::GameObject* gameObject = transform.GetGameObject();
    // The root's name is left empty whatever its object is called, so paths and names below don't
    // depend on it.
    nodes.push_back({&transform, parent, path, parent < 0 || !gameObject ? "" : std::string(gameObject->GetName())});
    for (int c = 0; c < transform.GetChildCount(); ++c)
        if (Transform* child = transform.GetChild(c))
        {
            Corva::GameObject* owner = child->GetGameObject();
            const std::string name = owner ? owner->GetName() : "";
            // The separator is left out below the root, so paths start with a name and not with a
            // slash.
            CollectRig(*child, index, path.empty() ? name : path + "/" + name, nodes);
        }
}

// Copies the local transform into the runtime's four-component form. The unused fourth component
// is 0 for the translation and 1 for the scale, the neutral value of each.
tarvolo::xform Placement(const Transform& transform)
{
    const Vector3f& t = transform.GetLocalPosition();
    const Quaternionf& q = transform.GetLocalRotation();
    const Vector3f& s = transform.GetLocalScale();
    tarvolo::xform x;
    x.t = tarvolo::float4(t.x, t.y, t.z, 0.0f);
    x.q = tarvolo::float4(q.x, q.y, q.z, q.w);
    x.s = tarvolo::float4(s.x, s.y, s.z, 1.0f);
    return x;
}
} // namespace

// Flattens the hierarchy below the named root, checks that its paths are distinct and builds the
// skeleton, its two poses and the avatar constant from the flat list. Node, ID and name arrays run
// in parallel: entry i of each belongs to entry i of the list.
bool FillGenericAvatar(const json& entry, const std::string& where,
                       const std::function<std::vector<Transform*>(const std::string&)>& objectsNamed, Avatar& avatar,
                       std::string& place, std::string& what)
{
    Problem fail{place, what};
    if (!entry.is_object())
        return fail(where, "must be an object");
    if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
        return fail(where + ".name", "must be a text");
    avatar.SetName(entry["name"].get<std::string>().c_str());
    if (!entry.contains("root") || !entry["root"].is_string())
        return fail(where + ".root", "must name an object of the description");
    const std::string rootName = entry["root"].get<std::string>();
    // The lookup returns every match instead of one, so that a name shared by several objects can
    // be refused rather than resolved by chance.
    const std::vector<Transform*> roots = objectsNamed(rootName);
    if (roots.empty())
        return fail(where + ".root", "must name an object of the description, got '" + rootName + "'");
    if (roots.size() > 1)
        return fail(where + ".root", "names " + std::to_string(roots.size()) + " objects, '" + rootName +
                                         "' must name one");
    std::vector<RigNode> rig;
    CollectRig(*roots[0], -1, "", rig);
    // A node's ID is its path: two objects at one path would be one node to every binding.
    std::map<UInt32, std::string> tos;
    for (const RigNode& node : rig)
    {
        // The root's empty path gets the ID 0 without hashing. The ID array below is filled by the
        // same rule, and the two must stay alike for the IDs to be found in this table.
        const UInt32 id = node.path.empty() ? 0 : tarvolo::CRC32String(node.path.c_str());
        if (!tos.emplace(id, node.path).second)
            return fail(where + ".root", "has two objects at the path '" + node.path + "' below '" + rootName + "'");
        if (!node.name.empty())
            tos.emplace(tarvolo::CRC32String(node.name.c_str()), node.name);
    }

    // The pieces come from the avatar's own allocator and the constant keeps pointers to them, so
    // nothing is released here, not even on a failure.
    tarvolo::memory::ChainedAllocator& allocator = avatar.GetConstantAllocator();
    const UInt32 count = (UInt32)rig.size();
    auto* skeleton = allocator.Construct<tarvolo::Skeleton>();
    auto* nodes = allocator.ConstructArray<tarvolo::Node>(count);
    auto* ids = allocator.ConstructArray<UInt32>(count);
    auto* names = allocator.ConstructArray<UInt32>(count);
    if (!skeleton || !nodes || !ids || !names)
        return fail(where, "could not be built");
    // Count and nodes are set before the poses are created, because those are made from the
    // skeleton.
    skeleton->m_Count = count;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    tarvolo::SkeletonPose* rest = tarvolo::CreateSkeletonPose(*skeleton, allocator);
    tarvolo::SkeletonPose* defaults = tarvolo::CreateSkeletonPose(*skeleton, allocator);
    if (!rest || !defaults)
        return fail(where, "could not be built");
    for (UInt32 i = 0; i < count; ++i)
    {
        // The list's indices are used as they are: parents come before their children, and the
        // root's -1 marks it as having none.
        nodes[i].m_ParentId = rig[i].parent;
        // An index of -1, as no axes are made for these nodes.
        nodes[i].m_AxesId = -1;
        ids[i] = rig[i].path.empty() ? 0 : tarvolo::CRC32String(rig[i].path.c_str());
        // The hash of the bare name, beside the hash of the full path in the ID array: "A/B" is
        // filed under its path there and under "B" here. Nodes without a name, the root among
        // them, get 0.
        names[i] = rig[i].name.empty() ? 0 : tarvolo::CRC32String(rig[i].name.c_str());
        // The rig is described below its root: the root's own placement is the Animator's.
        if (i > 0)
            rest->m_X[i] = defaults->m_X[i] = Placement(*rig[i].transform);
    }
    tarvolo::AvatarConstant* constant =
        tarvolo::CreateAvatarConstant(skeleton, rest, defaults, nullptr, nullptr, -1, tarvolo::xform(), allocator);
    if (!constant)
        return fail(where, "could not be built");
    // The name array is as long as the node array, so one index serves both.
    constant->m_SkeletonNameIDCount = count;
    constant->m_SkeletonNameIDArray.Set(names);
    // Handed over last, when the skeleton, the poses and the name IDs are complete.
    avatar.SetAsset(constant);
    avatar.SetTOS(tos);
    // What the reading side reserves at once: the records' own sizes.
    avatar.SetAvatarSize((UInt32)(sizeof(tarvolo::AvatarConstant) + sizeof(tarvolo::Skeleton) +
                                  count * (sizeof(tarvolo::Node) + 2 * sizeof(UInt32)) +
                                  2 * (sizeof(tarvolo::SkeletonPose) + count * sizeof(tarvolo::xform))));
    // For three nodes the size counts three node records, six 32-bit IDs and two poses of three
    // transforms each, besides the constant and the skeleton themselves. An array added to the
    // constant has to be added to the sum as well.
    return true;
}
