/*
 * Turns the humanoid parts of a JSON pose description into a PoseScene, resolving the names of
 * nodes, bones, clips and muscles to indices as it goes. The human is read after the nodes and
 * before the clips, because muscle fields and pose-channel curves are refused while no human is
 * present. Played clips and timelines come last, since they refer to the clips by name. The
 * functions share the reader's ok flag: after a refusal, later checks and index uses are skipped
 * and the scene stays partly filled.
 */
#include "Tools/pose-view/PoseHumanScene.h"

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"

namespace poseview
{
namespace
{
using namespace jsonread;

constexpr size_t kMaxTimeline = 100000;
constexpr int kMaxFrame = 100000;
// The order matters: a name's position is the goal index that PoseHumanoid::Step uses in
// m_GoalArray, so RightFoot is 1 and LeftHand is 2.
const char* const kGoalNames[4] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};

// Maps node names to positions in scene.nodes, which are the indices stored in bones, hands and
// joints. If a name occurred twice, the later node would win.
std::map<std::string, int> NodeNames(const PoseScene& scene)
{
    std::map<std::string, int> names;
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        names[scene.nodes[i].name] = (int)i;
    return names;
}

// Returns -1 together with a refusal in r, so callers test r.ok before they use the result as an
// index.
int NodeOf(Reader& r, const json& entry, const std::string& path, const std::map<std::string, int>& nodes)
{
    std::string name;
    r.Name(r.Member(entry, path, "node", true), path + ".node", name);
    if (!r.ok)
        return -1;
    const int node = Find(nodes, name);
    if (node < 0)
        r.Fail(path + ".node", "'" + name + "' is not a node");
    return node;
}

// A list of {"bone": name, "node": N} into slots; names from the table, each bone once.
void ReadBoneMap(Reader& r, const json& list, const std::string& path, const std::vector<std::string>& names,
                 const std::map<std::string, int>& nodes, int* slots)
{
    // A slot below zero counts as free, so slots has to come in filled with negative values and to
    // hold one place per entry of names. Bones that the list leaves out keep that negative value,
    // which the checks in ReadHuman take as unmapped.
    for (size_t i = 0; r.ok && i < list.size(); ++i)
    {
        const std::string at = Reader::Index(path, i);
        std::string bone;
        r.Name(r.Member(list[i], at, "bone", true), at + ".bone", bone);
        int index = -1;
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == bone)
                index = (int)k;
        if (r.ok && index < 0)
            r.Fail(at + ".bone", "'" + bone + "' is not a human bone name");
        const int node = NodeOf(r, list[i], at, nodes);
        if (r.ok && slots[index] >= 0)
            r.Fail(at + ".bone", "'" + bone + "' is mapped to a second node");
        if (r.ok)
            slots[index] = node;
    }
}

bool ReadFactor(Reader& r, const json& human, const char* key, float& out)
{
    return r.Number(r.Member(human, "human", key, false), std::string("human.") + key, out);
}

// A missing value leaves x as it came in, so the defaults are those already in the scene record.
void ReadXform(Reader& r, const json* value, const std::string& path, SceneXform& x)
{
    if (!r.ok || !value)
        return;
    r.Vector(r.Member(*value, path, "t", false), path + ".t", x.t, 3);
    r.Vector(r.Member(*value, path, "q", false), path + ".q", x.q, 4);
    r.Vector(r.Member(*value, path, "s", false), path + ".s", x.s, 3);
    // The sum of squares is the squared length, so 1e-12 refuses lengths under about 0.000001.
    // Unit in PoseHumanoid.cpp divides by the length, which would turn a zero quaternion into NaN.
    // Other lengths are fine: (0, 0, 0, 2) gives 4 here and is scaled to (0, 0, 0, 1) there.
    if (r.ok && x.q[0] * x.q[0] + x.q[1] * x.q[1] + x.q[2] * x.q[2] + x.q[3] * x.q[3] < 1e-12f)
        r.Fail(path + ".q", "is a zero quaternion");
}

// Holds a timeline to ascending order, which PoseHumanoid::Step relies on: it walks the entries in
// order and lets the last one that has started win. Equal frames pass, and the later entry then
// takes effect.
int TimelineFrame(Reader& r, const json& entry, const std::string& path, int previous)
{
    int frame = 0;
    r.Integer(r.Member(entry, path, "frame", true), path + ".frame", frame, 0, kMaxFrame);
    if (r.ok && frame < previous)
        r.Fail(path + ".frame", "comes before the previous entry's frame");
    return frame;
}

void Weight(Reader& r, const json& entry, const std::string& path, const char* key, float& out)
{
    const json* value = r.Member(entry, path, key, false);
    if (r.ok && value && !value->is_number())
        r.Fail(Reader::Join(path, key), "is not a number");
    r.Number(value, Reader::Join(path, key), out);
}
} // namespace

// Fills scene.human and checks it against the nodes. Without a "human" member the function returns
// before it sets present, the flag that the clip and humanoid readers below test.
void ReadHuman(Reader& r, const json& root, PoseScene& scene)
{
    const json* human = r.Member(root, "", "human", false);
    if (!human || !r.ok)
        return;
    SceneHuman& h = scene.human;
    h.present = true;
    const std::map<std::string, int> nodes = NodeNames(scene);
    std::vector<std::string> boneNames;
    for (int b = 0; b < tarvolo::kHumanBoneCount; ++b)
        boneNames.push_back(tarvolo::GetHumanBoneName(b));
    if (const json* bones = r.Array(*human, "human", "bones", true, tarvolo::kHumanBoneCount))
        ReadBoneMap(r, *bones, "human.bones", boneNames, nodes, h.bones);
    // The bones the body frame and the solvers need.
    for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 16, 17, 18})
        if (r.ok && h.bones[b] < 0)
            r.Fail("human.bones", std::string("maps no node to '") + boneNames[(size_t)b] + "'");
    // By the names in the message, 9 is the neck and 10 the head. Neither is in the required list
    // above, but a neck is accepted only together with a head.
    if (r.ok && h.bones[9] >= 0 && h.bones[10] < 0)
        r.Fail("human.bones", "maps a neck but no head");
    // The solvers turn every bone relative to its parent, and the first node carries the body frame.
    for (int b = 0; b < tarvolo::kHumanBoneCount; ++b)
        if (r.ok && h.bones[b] >= 0 && scene.nodes[(size_t)h.bones[b]].parent < 0)
            r.Fail("human.bones", "maps '" + boneNames[(size_t)b] + "' to '" + scene.nodes[(size_t)h.bones[b]].name +
                                      "', a node without a parent (the first node carries the body frame)");
    // Fifteen names, finger by finger, so finger f and phalange p sit at f * 3 + p: finger 1,
    // phalange 2 is entry 5. The hand slots use the same order, and PoseHumanoid::Build copies
    // them unchanged into m_HandBoneIndex.
    std::vector<std::string> fingerNames;
    for (int f = 0; f < 5; ++f)
        for (int p = 0; p < 3; ++p)
            fingerNames.push_back(std::string(tarvolo::GetFingerName(f)) + " " + tarvolo::GetPhalangeName(p));
    for (int side = 0; side < 2; ++side)
    {
        const char* key = side == 0 ? "leftHand" : "rightHand";
        if (const json* hand = r.Array(*human, "human", key, false, 15))
        {
            h.hasHand[side] = true;
            ReadBoneMap(r, *hand, std::string("human.") + key, fingerNames, nodes, h.hands[side]);
            for (int k = 0; k < 15; ++k)
                if (r.ok && h.hands[side][k] >= 0 && scene.nodes[(size_t)h.hands[side][k]].parent < 0)
                    r.Fail(std::string("human.") + key, "maps '" + fingerNames[(size_t)k] + "' to a node without a parent");
        }
    }
    if (const json* joints = r.Array(*human, "human", "joints", false, kMaxNodes))
    {
        // One flag per node: Build stores a single m_AxesId in a node, so a second joint frame for
        // it would replace the link to the first.
        std::vector<bool> seen(scene.nodes.size(), false);
        for (size_t i = 0; r.ok && i < joints->size(); ++i)
        {
            const std::string at = Reader::Index("human.joints", i);
            const json& entry = (*joints)[i];
            SceneJoint joint;
            joint.node = NodeOf(r, entry, at, nodes);
            if (r.ok && seen[(size_t)joint.node])
                r.Fail(at + ".node", "'" + scene.nodes[(size_t)joint.node].name + "' has a joint frame already");
            r.Vector(r.Member(entry, at, "preQ", false), at + ".preQ", joint.preQ, 4);
            r.Vector(r.Member(entry, at, "postQ", false), at + ".postQ", joint.postQ, 4);
            r.Vector(r.Member(entry, at, "sign", false), at + ".sign", joint.sign, 3);
            r.Vector(r.Member(entry, at, "min", false), at + ".min", joint.min, 3);
            r.Vector(r.Member(entry, at, "max", false), at + ".max", joint.max, 3);
            r.Number(r.Member(entry, at, "length", false), at + ".length", joint.length);
            r.Integer(r.Member(entry, at, "type", false), at + ".type", joint.type, 0, 3);
            // Build normalizes both quaternions by division, hence the same lower limit as in
            // ReadXform. Comparing q with joint.preQ compares addresses, which tells which of the
            // two failed and so which key to name.
            for (const float* q : {joint.preQ, joint.postQ})
                if (r.ok && q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 1e-12f)
                    r.Fail(at + (q == joint.preQ ? ".preQ" : ".postQ"), "is a zero quaternion");
            if (r.ok)
                seen[(size_t)joint.node] = true;
            h.joints.push_back(joint);
        }
    }
    ReadFactor(r, *human, "armTwist", h.armTwist);
    ReadFactor(r, *human, "foreArmTwist", h.foreArmTwist);
    ReadFactor(r, *human, "upperLegTwist", h.upperLegTwist);
    ReadFactor(r, *human, "legTwist", h.legTwist);
    ReadFactor(r, *human, "armStretch", h.armStretch);
    ReadFactor(r, *human, "legStretch", h.legStretch);
    ReadFactor(r, *human, "scale", h.scale);
    // The negated comparison also refuses NaN, for which a test of scale <= 0 would be false.
    if (r.ok && !(h.scale > 0.0f))
        r.Fail("human.scale", "is not positive");
}

// Resolves a curve's channel name to the index that Build uses in m_IndexArray. The target is
// written only after the last check, so a refusal leaves it untouched.
bool ReadChannelTarget(Reader& r, const json& entry, const std::string& path, const PoseScene& scene,
                       CurveTarget& target)
{
    std::string name;
    r.Name(r.Member(entry, path, "channel", true), path + ".channel", name);
    if (!r.ok)
        return false;
    const SInt32 channel = tarvolo::FindMuscleClipCurveChannel(tarvolo::CRC32String(name.c_str()));
    // The lookup goes by CRC32 hash, and different names can share a hash, so the name of the
    // channel found is compared as well.
    if (channel < 0 || name != tarvolo::GetMuscleClipCurveName(channel))
        return r.Fail(path + ".channel", "'" + name + "' is not a muscle clip curve name");
    if (!scene.human.present)
        return r.Fail(path + ".channel", "drives a humanoid pose channel, which needs a human");
    target.value = -1;
    target.channel = channel;
    return true;
}

// Fills clip.muscle. Its present flag makes the clip a humanoid one: ReadHumanoid accepts only
// such clips for playing, and Build fills runtime records only for them.
void ReadMuscleClip(Reader& r, const json& entry, const std::string& path, const PoseScene& scene, SceneClip& clip)
{
    const json* muscle = r.Member(entry, path, "muscle", false);
    if (!muscle || !r.ok)
        return;
    const std::string at = path + ".muscle";
    if (!scene.human.present)
    {
        r.Fail(at, "makes a humanoid clip, which needs a human");
        return;
    }
    if (!muscle->is_object())
    {
        r.Fail(at, "is not an object");
        return;
    }
    SceneMuscleClip& m = clip.muscle;
    m.present = true;
    struct FlagField
    {
        const char* key;
        bool* out;
    };
    const FlagField flags[] = {{"mirror", &m.mirror},
                               {"loopBlend", &m.loopBlend},
                               {"loopBlendOrientation", &m.loopBlendOrientation},
                               {"loopBlendPositionY", &m.loopBlendPositionY},
                               {"loopBlendPositionXZ", &m.loopBlendPositionXZ},
                               {"keepOriginalOrientation", &m.keepOriginalOrientation},
                               {"keepOriginalPositionY", &m.keepOriginalPositionY},
                               {"keepOriginalPositionXZ", &m.keepOriginalPositionXZ},
                               {"heightFromFeet", &m.heightFromFeet}};
    for (const FlagField& f : flags)
        r.Flag(r.Member(*muscle, at, f.key, false), Reader::Join(at, f.key), *f.out);
    r.Number(r.Member(*muscle, at, "orientationOffsetY", false), at + ".orientationOffsetY", m.orientationOffsetY);
    r.Number(r.Member(*muscle, at, "level", false), at + ".level", m.level);
    r.Number(r.Member(*muscle, at, "cycleOffset", false), at + ".cycleOffset", m.cycleOffset);
    ReadXform(r, r.Member(*muscle, at, "startX", false), at + ".startX", m.startX);
    ReadXform(r, r.Member(*muscle, at, "leftFootStartX", false), at + ".leftFootStartX", m.leftFootStartX);
    ReadXform(r, r.Member(*muscle, at, "rightFootStartX", false), at + ".rightFootStartX", m.rightFootStartX);
    ReadXform(r, r.Member(*muscle, at, "motionStartX", false), at + ".motionStartX", m.motionStartX);
    ReadXform(r, r.Member(*muscle, at, "motionStopX", false), at + ".motionStopX", m.motionStopX);
    // Without "deltaPose" the function ends here, so muscle fields outside the delta pose have to
    // be read above this point.
    const json* delta = r.Member(*muscle, at, "deltaPose", false);
    if (!delta || !r.ok)
        return;
    const std::string d = at + ".deltaPose";
    ReadXform(r, r.Member(*delta, d, "root", false), d + ".root", m.deltaRoot);
    if (const json* goals = r.Member(*delta, d, "goals", false))
    {
        // The four transforms go by position into deltaGoals and from there to m_GoalArray, so
        // they follow the order of kGoalNames. Any other count is refused, since the loop reads
        // exactly four.
        if (!goals->is_array() || goals->size() != 4)
            r.Fail(d + ".goals", "is not an array of 4 transforms");
        for (size_t g = 0; r.ok && g < 4; ++g)
            ReadXform(r, &(*goals)[g], Reader::Index(d + ".goals", g), m.deltaGoals[g]);
    }
    if (const json* muscles = r.Member(*delta, d, "muscles", false))
    {
        if (!muscles->is_object())
            r.Fail(d + ".muscles", "is not an object");
        // The order of this list is the layout of deltaMuscles: FillMuscleConstant takes the body
        // muscles from the front, then the left hand, then the right.
        const std::vector<std::string> names = tarvolo::BuildHumanMuscleNames();
        // The r.ok test also guards the iterator, because key() is valid only when muscles is an
        // object.
        for (auto it = muscles->begin(); r.ok && it != muscles->end(); ++it)
        {
            size_t index = names.size();
            for (size_t k = 0; k < names.size(); ++k)
                if (names[k] == it.key())
                    index = k;
            if (index == names.size())
                r.Fail(d + ".muscles", "'" + it.key() + "' is not a muscle name");
            else
                r.Number(&it.value(), d + ".muscles." + it.key(), m.deltaMuscles[index]);
        }
    }
}

// With a human, "humanoid" is required; without one, the three keys are refused rather than
// ignored, so a description cannot ask for a humanoid pose that would not be made.
void ReadHumanoid(Reader& r, const json& root, PoseScene& scene)
{
    if (!r.ok)
        return;
    if (!scene.human.present)
    {
        for (const char* key : {"humanoid", "lookAt", "goals"})
            if (root.contains(key))
                r.Fail(key, "needs a human");
        return;
    }
    // Maps clip names to positions in scene.clips. Build keeps one record per clip in the same
    // order, so played.clip finds the record too.
    std::map<std::string, int> clips;
    for (size_t i = 0; i < scene.clips.size(); ++i)
        clips[scene.clips[i].name] = (int)i;
    const json* humanoid = r.Member(root, "", "humanoid", true);
    // The list holds at most two clips, which Step blends by weight. An empty one is refused
    // below, as it would leave no pose to blend.
    const json* play = humanoid ? r.Array(*humanoid, "humanoid", "play", true, 2) : nullptr;
    if (r.ok && play->empty())
        r.Fail("humanoid.play", "plays no clip");
    for (size_t i = 0; r.ok && i < play->size(); ++i)
    {
        const std::string at = Reader::Index("humanoid.play", i);
        PlayedClip played;
        std::string name;
        r.Name(r.Member((*play)[i], at, "clip", true), at + ".clip", name);
        if (r.ok && (played.clip = Find(clips, name)) < 0)
            r.Fail(at + ".clip", "'" + name + "' is not a clip");
        if (r.ok && !scene.clips[(size_t)played.clip].muscle.present)
            r.Fail(at + ".clip", "'" + name + "' is not a humanoid clip (it has no \"muscle\" fields)");
        Weight(r, (*play)[i], at, "weight", played.weight);
        scene.humanoidPlay.push_back(played);
    }
    ReadXform(r, r.Member(*humanoid, "humanoid", "transform", false), "humanoid.transform", scene.humanoidTransform);
    if (r.ok && (scene.humanoidTransform.s[0] != 1 || scene.humanoidTransform.s[1] != 1 || scene.humanoidTransform.s[2] != 1))
        r.Fail("humanoid.transform.s", "is not (1, 1, 1): the figure's transform does not scale");
    if (const json* lookAt = r.Array(root, "", "lookAt", false, kMaxTimeline))
        for (size_t i = 0; r.ok && i < lookAt->size(); ++i)
        {
            const std::string at = Reader::Index("lookAt", i);
            SceneLookAt entry;
            // The previous entry's frame is the lower limit, or 0 for the first entry. After frame
            // 10, another 10 is accepted and 9 is refused.
            entry.frame = TimelineFrame(r, (*lookAt)[i], at, scene.lookAt.empty() ? 0 : scene.lookAt.back().frame);
            r.Vector(r.Member((*lookAt)[i], at, "position", true), at + ".position", entry.position, 3);
            r.Vector(r.Member((*lookAt)[i], at, "weight", true), at + ".weight", entry.weight, 4);
            scene.lookAt.push_back(entry);
        }
    if (const json* goals = r.Array(root, "", "goals", false, kMaxTimeline))
        for (size_t i = 0; r.ok && i < goals->size(); ++i)
        {
            const std::string at = Reader::Index("goals", i);
            const json& e = (*goals)[i];
            SceneGoal entry;
            int previous = 0;
            std::string name;
            r.Name(r.Member(e, at, "goal", true), at + ".goal", name);
            entry.goal = -1;
            for (int g = 0; g < 4; ++g)
                if (name == kGoalNames[g])
                    entry.goal = g;
            if (r.ok && entry.goal < 0)
                r.Fail(at + ".goal", "'" + name + "' is not LeftFoot, RightFoot, LeftHand or RightHand");
            // Order is kept for each goal on its own, so the limit is the frame of the last
            // earlier entry for the same goal. LeftFoot at 10 followed by RightHand at 5 is
            // accepted, as RightHand starts from 0; a further LeftFoot at 8 is refused, since
            // previous is then 10.
            for (const SceneGoal& earlier : scene.goals)
                if (earlier.goal == entry.goal)
                    previous = earlier.frame;
            entry.frame = TimelineFrame(r, e, at, previous);
            r.Vector(r.Member(e, at, "position", true), at + ".position", entry.position, 3);
            r.Vector(r.Member(e, at, "rotation", false), at + ".rotation", entry.rotation, 4);
            if (r.ok && entry.rotation[0] * entry.rotation[0] + entry.rotation[1] * entry.rotation[1] +
                                entry.rotation[2] * entry.rotation[2] + entry.rotation[3] * entry.rotation[3] <
                            1e-12f)
                r.Fail(at + ".rotation", "is a zero quaternion");
            Weight(r, e, at, "weightT", entry.weightT);
            Weight(r, e, at, "weightR", entry.weightR);
            scene.goals.push_back(entry);
        }
}
} // namespace poseview
