#pragma once
// The description pose-view draws, as read from its JSON file:
//
//   "image":   {"width": W, "height": H, "background": [r, g, b]}         (optional; 256 x 256, black)
//   "camera":  {"center": [x, y], "height": h}   orthographic, looking down -z at the x-y plane; h is
//                                                the height of world space the image shows
//   "nodes":   [{"name": N, "parent": N or null, "position": [x, y, z], "rotation": [x, y, z, w],
//                "scale": [x, y, z], "color": [r, g, b]}, ...]   parents listed before their children;
//                position, rotation and scale are optional (identity)
//   "values":  [{"name": V, "kind": "position" | "rotation" | "scale", "node": N}, ...]
//   "clips":   [{"name": C,
//                "streamed": [{"value": V, "component": "x", "keys": [{"time": t, "cubic": [c0, c1, c2, c3]}]}],
//                "dense": {"sampleRate": r, "beginTime": t, "curves": [{"value": V, "component": "y", "samples": [...]}]},
//                "constant": [{"value": V, "component": "z", "constant": c}]}, ...]
//   "play":    [{"clip": C, "weight": w}, ...]   (optional; the first clip at weight 1; not with a
//                controller)
//   "controller": {                              (optional) a state machine the clips play in
//       "parameters": [{"name": P, "type": "float" | "int" | "bool" | "trigger", "default": v}],
//       "timeline":   [{"frame": n, "set": {P: v, ...}}]   values from frame n on; a trigger set
//                                                to true stays set until a transition consumes it
//       "states":     [{"name": S, "speed": 1, "cycleOffset": 0, "mirror": false,
//                       "tree": {"clip": C} or {"parameter": P, "children": [{"clip": C,
//                               "threshold": t, "duration": 1, "cycleOffset": 0, "mirror": false}]},
//                       "transitions": [T, ...]}]
//       "anyState":   [T, ...]   with T = {"to": S, "duration": d, "offset": o, "atomic": false,
//                       "toSelf": false, "conditions": [{"mode": M, "parameter": P,
//                       "threshold": t, "exitTime": e}]} and M one of "never", "if", "ifNot",
//                       "greater", "less", "exitTime", "equals", "notEqual"
//       "defaultState": S   (optional; the first state)
//       "goto":       [{"frame": n, "state": S, "offset": o, "fade": f, "progress": p}]}
//   "rootMotion": {"node": N}   (optional, with a controller) the node the clips' motion moves
//
// With a controller, a clip also takes "start" and "stop" (seconds, default 0 and 1) and "loop"
// (default true), and a curve may drive a motion channel ("motion": "tx", "ty", "tz", "qx", "qy",
// "qz" or "qw") instead of a value's component. Frame 0 evaluates the machine with no time passed,
// every later frame with the frame time.
//
// A humanoid (optional) plays muscle clips instead of values:
//   "human": {"bones": [{"bone": B, "node": N}, ...]   B one of the 24 human bone names ("Hips",
//                                                    "LeftUpperLeg", ...), node 0 the root above the hips
//             "leftHand", "rightHand": [{"bone": "Index Proximal", "node": N}, ...]   (optional)
//             "joints": [{"node": N, "preQ": [4], "postQ": [4], "sign": [3], "min": [3], "max": [3],
//                         "length": l, "type": 0-3}, ...]   the joint frames (identity rotations, signs
//                                                         1, limits -1..1, length 0, type 0 by default)
//             "armTwist", "foreArmTwist", "upperLegTwist", "legTwist" (0.5), "armStretch", "legStretch"
//             (0.05), "scale" (1)}
//   a clip's curve may drive a pose channel by its muscle clip curve name ("channel": "RootT.x",
//   "Spine Front-Back", "LeftHand.Index.Spread", ...), and a clip takes the muscle clip constant's
//   fields in "muscle": {"mirror", "loopBlend", "loopBlendOrientation", "loopBlendPositionY",
//   "loopBlendPositionXZ", "keepOriginalOrientation", "keepOriginalPositionY" (true),
//   "keepOriginalPositionXZ", "heightFromFeet": flags; "orientationOffsetY", "level", "cycleOffset":
//   numbers; "startX", "leftFootStartX", "rightFootStartX", "motionStartX", "motionStopX": transforms
//   {"t": [3], "q": [4], "s": [3]}; "deltaPose": {"root": X, "goals": [4 X], "muscles": {name: v}}}
//   "humanoid": {"play": [{"clip": C, "weight": w}],  one or two humanoid clips, blended by weight
//                "transform": {"t": [3], "q": [4]}}   the figure's transform before any root motion
//   "lookAt":  [{"frame": n, "position": [3], "weight": [clamp, body, head, eyes]}]   from frame n on
//   "goals":   [{"frame": n, "goal": "LeftFoot" | "RightFoot" | "LeftHand" | "RightHand",
//                "position": [3], "rotation": [4], "weightT": w, "weightR": w}]   from frame n on
// Each frame the clips are sampled and evaluated as muscle clips at the frame's normalized time,
// blended, retargeted onto the nodes under the accumulated root motion, given the look-at and goals
// the timelines hold, corrected by the IK pass and the twist pass, and drawn.
//
// A key's cubic is its segment from its time on: ((c0 d + c1) d + c2) d + c3, d the time since the
// key. Keys of a curve come in increasing time, the first at or before 0. Position and scale values
// take components x, y and z, rotations also w. Every number is finite. A value may not take the
// name of a muscle clip's pose channel ("RootT.x", "Spine Front-Back", ...).

#include <string>
#include <vector>

namespace poseview
{
struct Color
{
    unsigned char r = 0, g = 0, b = 0;
};

struct SceneNode
{
    std::string name;
    int parent = -1;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    float scale[3] = {1, 1, 1};
    Color color{255, 255, 255};
};

enum ValueKind
{
    kPositionValue,
    kRotationValue,
    kScaleValue
};

struct SceneValue
{
    std::string name;
    ValueKind kind = kPositionValue;
    int node = 0;
};

struct StreamedKey
{
    float time = 0;
    float cubic[4] = {0, 0, 0, 0};
};

// One curve drives one component (0-3) of one value, or with value -1 motion channel 0-6, or a
// muscle clip's pose channel 0-133.
struct CurveTarget
{
    int value = 0;
    int component = 0;
    int motion = -1;
    int channel = -1;
};

struct SceneXform
{
    float t[3] = {0, 0, 0};
    float q[4] = {0, 0, 0, 1};
    float s[3] = {1, 1, 1};
};

// A humanoid clip's constant fields.
struct SceneMuscleClip
{
    bool present = false;
    bool mirror = false, loopBlend = false, loopBlendOrientation = false, loopBlendPositionY = false,
         loopBlendPositionXZ = false, keepOriginalOrientation = false, keepOriginalPositionY = true,
         keepOriginalPositionXZ = false, heightFromFeet = false;
    float orientationOffsetY = 0, level = 0, cycleOffset = 0;
    SceneXform startX, leftFootStartX, rightFootStartX, motionStartX, motionStopX;
    SceneXform deltaRoot, deltaGoals[4];
    // The 52 body muscles, then 20 of the left hand and 20 of the right.
    float deltaMuscles[92] = {};
};

struct SceneJoint
{
    int node = 0;
    float preQ[4] = {0, 0, 0, 1};
    float postQ[4] = {0, 0, 0, 1};
    float sign[3] = {1, 1, 1};
    float min[3] = {-1, -1, -1};
    float max[3] = {1, 1, 1};
    float length = 0;
    int type = 0;
};

struct SceneHuman
{
    bool present = false;
    int bones[24];
    bool hasHand[2] = {false, false};
    int hands[2][15];
    std::vector<SceneJoint> joints;
    float armTwist = 0.5f, foreArmTwist = 0.5f, upperLegTwist = 0.5f, legTwist = 0.5f;
    float armStretch = 0.05f, legStretch = 0.05f, scale = 1.0f;
    SceneHuman()
    {
        for (int& b : bones)
            b = -1;
        for (auto& hand : hands)
            for (int& b : hand)
                b = -1;
    }
};

struct SceneLookAt
{
    int frame = 0;
    float position[3] = {0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

struct SceneGoal
{
    int frame = 0;
    int goal = 0;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    float weightT = 0, weightR = 0;
};

struct StreamedCurve
{
    CurveTarget target;
    std::vector<StreamedKey> keys;
};

struct DenseCurve
{
    CurveTarget target;
    std::vector<float> samples;
};

struct ConstantCurve
{
    CurveTarget target;
    float constant = 0;
};

struct SceneClip
{
    std::string name;
    std::vector<StreamedCurve> streamed;
    float sampleRate = 30.0f;
    float beginTime = 0.0f;
    std::vector<DenseCurve> dense;
    std::vector<ConstantCurve> constants;
    float start = 0.0f;
    float stop = 1.0f;
    bool loop = true;
    SceneMuscleClip muscle;
};

enum ParameterType
{
    kFloatParameter = 1,
    kIntParameter = 3,
    kBoolParameter = 4,
    kTriggerParameter = 9
};

struct SceneParameter
{
    std::string name;
    ParameterType type = kFloatParameter;
    float value = 0.0f;
};

// Parameter p takes value from its frame on.
struct TimelineEntry
{
    int frame = 0;
    int parameter = 0;
    float value = 0.0f;
};

struct SceneCondition
{
    unsigned mode = 0;
    int parameter = -1;
    float threshold = 0.0f;
    float exitTime = 0.0f;
};

struct SceneTransition
{
    int to = 0;
    float duration = 0.0f;
    float offset = 0.0f;
    bool atomic = false;
    bool toSelf = false;
    std::vector<SceneCondition> conditions;
};

struct SceneTreeChild
{
    int clip = 0;
    float threshold = 0.0f;
    float duration = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
};

struct SceneState
{
    std::string name;
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
    // A single clip when parameter is -1 (one child), else a one-dimensional blend.
    int parameter = -1;
    std::vector<SceneTreeChild> children;
    std::vector<SceneTransition> transitions;
};

struct GotoEntry
{
    int frame = 0;
    int state = 0;
    float offset = 0.0f;
    float fade = 0.0f;
    float progress = 0.0f;
};

struct SceneController
{
    std::vector<SceneParameter> parameters;
    std::vector<TimelineEntry> timeline;
    std::vector<SceneState> states;
    std::vector<SceneTransition> anyState;
    int defaultState = 0;
    std::vector<GotoEntry> gotos;
};

struct PlayedClip
{
    int clip = 0;
    float weight = 1.0f;
};

struct PoseScene
{
    int width = 256;
    int height = 256;
    Color background;
    float cameraCenter[2] = {0, 0};
    float cameraHeight = 2.0f;
    std::vector<SceneNode> nodes;
    std::vector<SceneValue> values;
    std::vector<SceneClip> clips;
    std::vector<PlayedClip> play;
    bool hasController = false;
    SceneController controller;
    int rootMotionNode = -1;
    SceneHuman human;
    std::vector<PlayedClip> humanoidPlay;
    SceneXform humanoidTransform;
    std::vector<SceneLookAt> lookAt;
    std::vector<SceneGoal> goals;
};

// The runtime's name tables the reader consults; once, before the first read.
void InitPoseSceneNames();
// Reads and checks the file; false with error naming the file, the field and what is wrong.
bool ReadPoseScene(const std::string& path, PoseScene& scene, std::string& error);
} // namespace poseview
