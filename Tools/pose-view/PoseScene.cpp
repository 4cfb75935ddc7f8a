/*
 * Turns the JSON description of a pose into a PoseScene, replacing the names that link its parts
 * with indices and checking each part as it is read. ReadPoseScene parses the text, then runs the
 * section readers over one shared Reader, whose ok flag guards the later checks and loops once
 * something is refused. Sections are read in dependency order: nodes first, then the values that
 * name nodes, then the clips whose curves name values. The name-to-index maps live only during the
 * read. The hash and channel name tables must be set up beforehand by InitPoseSceneNames.
 */
#include "Tools/pose-view/PoseScene.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Tools/pose-view/PoseControllerScene.h"
#include "Tools/pose-view/PoseHumanScene.h"
#include "Tools/pose-view/PoseJsonReader.h"

namespace poseview
{
namespace
{
using namespace jsonread;

// Appends the nodes in file order, so a node's index in scene.nodes is its place in the JSON
// array. The name map grows along with the list, so a parent can resolve only to an earlier node
// and a parent's index is always below its child's. That rules out cycles and lets one forward
// pass visit parents before children.
void ReadNodes(Reader& r, const json& root, PoseScene& scene)
{
    const json* nodes = r.Array(root, "", "nodes", true, kMaxNodes);
    if (!nodes)
        return;
    if (nodes->empty())
        r.Fail("nodes", "has no node");
    std::map<std::string, int> names;
    for (size_t i = 0; r.ok && i < nodes->size(); ++i)
    {
        const std::string path = Reader::Index("nodes", i);
        const json& entry = (*nodes)[i];
        SceneNode node;
        r.Name(r.Member(entry, path, "name", true), path + ".name", node.name);
        // Names have to be unique because parents and values refer to nodes by name; a repeat
        // would overwrite the earlier index in the map.
        if (r.ok && names.count(node.name))
            r.Fail(path + ".name", "'" + node.name + "' names an earlier node too");
        const json* parent = r.Member(entry, path, "parent", true);
        // A null parent skips the lookup and leaves SceneNode's default of -1, which stands for no
        // parent.
        if (r.ok && !parent->is_null())
        {
            std::string parentName;
            r.Name(parent, path + ".parent", parentName);
            node.parent = Find(names, parentName);
            if (r.ok && node.parent < 0)
                r.Fail(path + ".parent", "'" + parentName + "' is not a node listed before it");
        }
        if (r.ok && i == 0 && node.parent != -1)
            r.Fail(path + ".parent", "the first node is the root and has no parent");
        r.Vector(r.Member(entry, path, "position", false), path + ".position", node.position, 3);
        r.Vector(r.Member(entry, path, "rotation", false), path + ".rotation", node.rotation, 4);
        r.Vector(r.Member(entry, path, "scale", false), path + ".scale", node.scale, 3);
        r.ColorValue(r.Member(entry, path, "color", false), path + ".color", node.color);
        if (r.ok)
        {
            const float* q = node.rotation;
            // Compares the squared length, so the limit is a length of 1e-6. [0, 0, 0, 1] gives 1
            // and passes, [1e-7, 0, 0, 0] gives 1e-14 and is refused. The quaternion is not
            // normalized here: [0, 0, 0, 2] passes too.
            if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 1e-12f)
                r.Fail(path + ".rotation", "is a zero quaternion");
        }
        names[node.name] = (int)i;
        scene.nodes.push_back(node);
    }
}

// Fills scene.values and, for the caller, names with each value's index, which ReadClips later
// uses to resolve curve targets. Needs scene.nodes to be complete, since every value is tied to a
// node by index.
void ReadValues(Reader& r, const json& root, PoseScene& scene, std::map<std::string, int>& names)
{
    const json* values = r.Array(root, "", "values", true, kMaxValues);
    if (!values)
        return;
    // ReadNodes keeps its map to itself, so the lookup is built again from the finished node list.
    std::map<std::string, int> nodes;
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        nodes[scene.nodes[i].name] = (int)i;
    for (size_t i = 0; r.ok && i < values->size(); ++i)
    {
        const std::string path = Reader::Index("values", i);
        const json& entry = (*values)[i];
        SceneValue value;
        r.Name(r.Member(entry, path, "name", true), path + ".name", value.name);
        if (r.ok && names.count(value.name))
            r.Fail(path + ".name", "'" + value.name + "' names an earlier value too");
        // The names of a muscle clip's pose channels belong to the humanoid channels.
        if (r.ok && tarvolo::FindMuscleClipCurveChannel(tarvolo::CRC32String(value.name.c_str())) >= 0)
            r.Fail(path + ".name", "'" + value.name + "' is the name of a muscle clip channel");
        std::string kind, node;
        r.Name(r.Member(entry, path, "kind", true), path + ".kind", kind);
        if (r.ok)
        {
            if (kind == "position")
                value.kind = kPositionValue;
            else if (kind == "rotation")
                value.kind = kRotationValue;
            else if (kind == "scale")
                value.kind = kScaleValue;
            else
                r.Fail(path + ".kind", "'" + kind + "' is not position, rotation or scale");
        }
        r.Name(r.Member(entry, path, "node", true), path + ".node", node);
        // The assignment inside the condition stores the index and tests it at once; a negative
        // result means the name is unknown.
        if (r.ok && (value.node = Find(nodes, node)) < 0)
            r.Fail(path + ".node", "'" + node + "' is not a node");
        names[value.name] = (int)i;
        scene.values.push_back(value);
    }
}

// Resolves what a curve drives, trying three forms in order: a muscle clip channel, a root motion
// channel, then a component of a value. The first key present decides, so an entry with "channel"
// is never looked at for "motion" or "value". Returns false on a refusal, but the callers here
// ignore the result and go by r.ok.
bool ReadTarget(Reader& r, const json& entry, const std::string& path, const PoseScene& scene,
                const std::map<std::string, int>& names, CurveTarget& target)
{
    std::string value, component;
    if (r.ok && entry.is_object() && entry.contains("channel"))
        return ReadChannelTarget(r, entry, path, scene, target);
    if (r.ok && entry.is_object() && entry.contains("motion"))
    {
        // A motion channel of the clip's root motion, which only a controller plays.
        std::string channel;
        r.Name(r.Member(entry, path, "motion", true), path + ".motion", channel);
        if (!r.ok)
            return false;
        static const char* const kChannels[] = {"tx", "ty", "tz", "qx", "qy", "qz", "qw"};
        // The default of 0 is a valid value index, so it has to be replaced to mark a curve that
        // drives no value.
        target.value = -1;
        // The position in the table is the channel number: "tz" becomes 2 and "qx" becomes 3.
        // Without a match target.motion keeps its default of -1, which the next check refuses.
        for (int c = 0; c < 7; ++c)
            if (channel == kChannels[c])
                target.motion = c;
        if (target.motion < 0)
            return r.Fail(path + ".motion", "'" + channel + "' is not one of tx, ty, tz, qx, qy, qz, qw");
        // Relies on scene.hasController being set before the clips are read, although the
        // controller itself is read after them.
        if (!scene.hasController)
            return r.Fail(path + ".motion", "drives root motion, which needs a controller");
        return true;
    }
    r.Name(r.Member(entry, path, "value", true), path + ".value", value);
    if (r.ok && (target.value = Find(names, value)) < 0)
        return r.Fail(path + ".value", "'" + value + "' is not a value");
    r.Name(r.Member(entry, path, "component", true), path + ".component", component);
    if (!r.ok)
        return false;
    // Indexing is valid here because an unknown value has already returned above.
    const bool rotation = scene.values[target.value].kind == kRotationValue;
    const char* components = rotation ? "xyzw" : "xyz";
    // The length test keeps a longer string such as "xy" from being accepted for its first letter.
    // The position found is the component index: "z" gives 2, and "w" gives 3 for a rotation but
    // is not found for a position or scale.
    const size_t at = component.size() == 1 ? std::string(components).find(component[0]) : std::string::npos;
    if (at == std::string::npos)
        return r.Fail(path + ".component", "'" + component + "' is not one of " +
                                               (rotation ? "x, y, z, w" : "x, y, z") + " for value '" + value + "'");
    target.component = (int)at;
    return true;
}

// Reads one clip: its time range, loop flag and muscle fields, then its streamed, dense and
// constant curves, each resolved through ReadTarget. The three curve groups are optional, so a
// clip without curves passes. Uniqueness of the name is left to ReadClips.
void ReadClip(Reader& r, const json& entry, const std::string& path, const PoseScene& scene,
              const std::map<std::string, int>& values, SceneClip& clip)
{
    r.Name(r.Member(entry, path, "name", true), path + ".name", clip.name);
    r.Number(r.Member(entry, path, "start", false), path + ".start", clip.start);
    r.Number(r.Member(entry, path, "stop", false), path + ".stop", clip.stop);
    // An omitted field keeps its default, so giving only "start": 1 is refused, as stop is then
    // also 1. Equal times fail as well as reversed ones, which keeps the clip's length above zero.
    if (r.ok && !(clip.stop > clip.start))
        r.Fail(path + ".stop", "is not after the clip's start");
    if (const json* loop = r.Member(entry, path, "loop", false))
    {
        if (!loop->is_boolean())
            r.Fail(path + ".loop", "is not true or false");
        else
            clip.loop = loop->get<bool>();
    }
    ReadMuscleClip(r, entry, path, scene, clip);
    // A value has at most four components, so the limit leaves room for one curve per component of
    // every value.
    if (const json* streamed = r.Array(entry, path, "streamed", false, kMaxValues * 4))
        for (size_t i = 0; r.ok && i < streamed->size(); ++i)
        {
            const std::string curvePath = Reader::Index(path + ".streamed", i);
            StreamedCurve curve;
            ReadTarget(r, (*streamed)[i], curvePath, scene, values, curve.target);
            const json* keys = r.Array((*streamed)[i], curvePath, "keys", true, kMaxKeys);
            // r.ok is tested first so that keys is dereferenced only when the required array was
            // accepted.
            if (r.ok && keys->empty())
                r.Fail(curvePath + ".keys", "has no key");
            for (size_t k = 0; r.ok && k < keys->size(); ++k)
            {
                const std::string keyPath = Reader::Index(curvePath + ".keys", k);
                StreamedKey key;
                r.Number(r.Member((*keys)[k], keyPath, "time", true), keyPath + ".time", key.time);
                r.Vector(r.Member((*keys)[k], keyPath, "cubic", true), keyPath + ".cubic", key.cubic, 4);
                // A key's cubic holds from its time on, so a first key at 0.2 would leave times 0
                // to 0.2 with no segment. Negative times are accepted.
                if (r.ok && k == 0 && key.time > 0.0f)
                    r.Fail(keyPath + ".time", "the first key lies after time 0");
                // Every earlier turn pushed its key, so back() is the previous one. The order is
                // strict: times 0, 0.5, 0.5 are refused at the third key, which would leave the
                // second a segment of no length.
                if (r.ok && k > 0 && !(key.time > curve.keys.back().time))
                    r.Fail(keyPath + ".time", "is not after the previous key's time (keys out of time order)");
                curve.keys.push_back(key);
            }
            clip.streamed.push_back(curve);
        }
    if (const json* dense = r.Member(entry, path, "dense", false))
    {
        const std::string densePath = path + ".dense";
        r.Number(r.Member(*dense, densePath, "sampleRate", true), densePath + ".sampleRate", clip.sampleRate);
        // The rate is the number of samples per second, so zero or less would give the samples no
        // usable spacing in time.
        if (r.ok && !(clip.sampleRate > 0.0f))
            r.Fail(densePath + ".sampleRate", "is not positive");
        r.Number(r.Member(*dense, densePath, "beginTime", false), densePath + ".beginTime", clip.beginTime);
        const json* curves = r.Array(*dense, densePath, "curves", true, kMaxValues * 4);
        size_t total = 0;
        for (size_t i = 0; r.ok && i < curves->size(); ++i)
        {
            const std::string curvePath = Reader::Index(densePath + ".curves", i);
            DenseCurve curve;
            ReadTarget(r, (*curves)[i], curvePath, scene, values, curve.target);
            const json* samples = r.Array((*curves)[i], curvePath, "samples", true, kMaxSamples);
            if (r.ok && samples->empty())
                r.Fail(curvePath + ".samples", "has no sample");
            // All dense curves of a clip share one sample rate and begin time, and must also agree
            // on the sample count. The first curve sets it; dense[0] exists here because each
            // earlier turn added its curve.
            if (r.ok && i > 0 && samples->size() != clip.dense[0].samples.size())
                r.Fail(curvePath + ".samples", "has " + std::to_string(samples->size()) + " samples, the first curve " +
                                                   std::to_string(clip.dense[0].samples.size()));
            // The array read above limits one curve; this running total limits the whole clip. Two
            // curves that each fit are still refused at the second if their sum passes
            // kMaxSamples. The count is added before the test, so a total equal to the limit is
            // accepted.
            if (r.ok && (total += samples->size()) > kMaxSamples)
                r.Fail(curvePath + ".samples", "more than " + std::to_string(kMaxSamples) + " samples in one clip");
            for (size_t k = 0; r.ok && k < samples->size(); ++k)
            {
                float sample = 0;
                r.Number(&(*samples)[k], Reader::Index(curvePath + ".samples", k), sample);
                curve.samples.push_back(sample);
            }
            clip.dense.push_back(curve);
        }
    }
    if (const json* constants = r.Array(entry, path, "constant", false, kMaxValues * 4))
        for (size_t i = 0; r.ok && i < constants->size(); ++i)
        {
            const std::string curvePath = Reader::Index(path + ".constant", i);
            ConstantCurve curve;
            ReadTarget(r, (*constants)[i], curvePath, scene, values, curve.target);
            r.Number(r.Member((*constants)[i], curvePath, "constant", true), curvePath + ".constant", curve.constant);
            clip.constants.push_back(curve);
        }
}

// Reads the clips, then the list of those to play. Without a controller a successful read leaves
// at least one entry in scene.play; with one the list stays empty, since the states choose the
// clips.
void ReadClips(Reader& r, const json& root, PoseScene& scene, const std::map<std::string, int>& values)
{
    const json* clips = r.Array(root, "", "clips", true, kMaxClips);
    if (!clips)
        return;
    if (clips->empty())
        r.Fail("clips", "has no clip");
    std::map<std::string, int> names;
    for (size_t i = 0; r.ok && i < clips->size(); ++i)
    {
        const std::string path = Reader::Index("clips", i);
        SceneClip clip;
        ReadClip(r, (*clips)[i], path, scene, values, clip);
        if (r.ok && names.count(clip.name))
            r.Fail(path + ".name", "'" + clip.name + "' names an earlier clip too");
        // The name has to be recorded before the clip is moved into the list, as the move may
        // leave clip.name empty.
        names[clip.name] = (int)i;
        scene.clips.push_back(std::move(clip));
    }
    const json* play = r.Array(root, "", "play", false, kMaxClips);
    if (play && scene.hasController)
        r.Fail("play", "cannot be given with a controller, whose states choose the clips");
    if (!play)
    {
        // Index 0 exists because an empty clip list has already cleared r.ok.
        if (r.ok && !scene.hasController)
            scene.play.push_back(PlayedClip{0, 1.0f});
        return;
    }
    // An empty list is refused rather than treated like a missing one, which plays the first clip.
    if (play->empty())
        r.Fail("play", "plays no clip");
    for (size_t i = 0; r.ok && i < play->size(); ++i)
    {
        const std::string path = Reader::Index("play", i);
        PlayedClip played;
        std::string name;
        r.Name(r.Member((*play)[i], path, "clip", true), path + ".clip", name);
        if (r.ok && (played.clip = Find(names, name)) < 0)
            r.Fail(path + ".clip", "'" + name + "' is not a clip");
        r.Number(r.Member((*play)[i], path, "weight", true), path + ".weight", played.weight);
        // Zero is allowed, and weights are stored as given without being scaled to a sum of 1.
        if (r.ok && played.weight < 0.0f)
            r.Fail(path + ".weight", "is negative");
        scene.play.push_back(played);
    }
}
} // namespace

// ReadValues hashes each value name with CRC32String and looks the result up among the muscle clip
// channels, so it depends on both tables.
void InitPoseSceneNames()
{
    tarvolo::InitCRC32Table();
    tarvolo::InitMuscleClipCurveNames();
}

// A file that cannot be opened or parsed leaves scene as it was. A refusal after that returns
// false with scene already reset and perhaps partly filled, so its contents count only when the
// result is true.
bool ReadPoseScene(const std::string& path, PoseScene& scene, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text instead of reading the stream.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json root;
    try
    {
        root = json::parse(text);
    }
    catch (const json::exception& e)
    {
        // Syntax errors, and numbers beyond a double (1e999) that the parser will not hold.
        error = path + ": not JSON: " + e.what();
        return false;
    }
    // Starting from a fresh scene gives every omitted optional field its default and keeps entries
    // of an earlier read from mixing with the appended ones.
    scene = PoseScene();
    Reader r;
    if (!root.is_object())
        r.Fail("(document)", "is not an object");
    if (const json* image = r.Member(root, "", "image", false))
    {
        r.Integer(r.Member(*image, "image", "width", true), "image.width", scene.width, 1, kMaxImageSide);
        r.Integer(r.Member(*image, "image", "height", true), "image.height", scene.height, 1, kMaxImageSide);
        r.ColorValue(r.Member(*image, "image", "background", false), "image.background", scene.background);
    }
    const json* camera = r.Member(root, "", "camera", true);
    if (camera)
    {
        r.Vector(r.Member(*camera, "camera", "center", true), "camera.center", scene.cameraCenter, 2);
        r.Number(r.Member(*camera, "camera", "height", true), "camera.height", scene.cameraHeight);
        if (r.ok && !(scene.cameraHeight > 0.0f))
            r.Fail("camera.height", "is not positive");
    }
    // Only the key's presence counts at this point. It is set this early because ReadTarget and
    // ReadClips depend on it, while the controller's contents wait until the clips its states name
    // have been read.
    scene.hasController = r.ok && root.contains("controller");
    ReadNodes(r, root, scene);
    ReadHuman(r, root, scene);
    if (r.ok && scene.human.present && scene.hasController)
        r.Fail("controller", "cannot be given with a human, whose clips play through \"humanoid\"");
    // Carries the value indices from ReadValues to ReadClips; the scene itself keeps only the
    // resolved indices.
    std::map<std::string, int> values;
    ReadValues(r, root, scene, values);
    ReadClips(r, root, scene, values);
    ReadHumanoid(r, root, scene);
    if (scene.hasController)
        ReadController(r, root, scene);
    else if (r.ok && root.contains("rootMotion"))
        r.Fail("rootMotion", "needs a controller");
    // The one place where a refusal becomes the caller's message. A camera height of 0 gives the
    // file's path followed by: 'camera.height' is not positive.
    if (!r.ok)
    {
        error = path + ": '" + r.refusal.field + "' " + r.refusal.reason;
        return false;
    }
    return true;
}
} // namespace poseview
