/*
 * Reads the controller part of a pose scene from JSON: parameters, their timeline, states with
 * clip trees and transitions, forced state changes, and the root motion node. Names are resolved
 * to indices through maps, so each section is read after those it refers to, and the scene's clips
 * and nodes must be filled in beforehand. Errors do not throw here: the Reader's ok flag drops at
 * a failure, the loops stop on it, and the scene may be left half filled. A caller has to check
 * that flag before using the result.
 */
#include "Tools/pose-view/PoseControllerScene.h"

namespace poseview
{
namespace
{
using namespace jsonread;

// These limits are handed to the reader along with each list. kMaxTimeline also bounds the goto
// list, and kMaxTransitions applies to each state's list and to anyState separately.
constexpr size_t kMaxParameters = 256;
constexpr size_t kMaxStates = 256;
constexpr size_t kMaxTransitions = 256;
constexpr size_t kMaxConditions = 64;
constexpr size_t kMaxTimeline = 100000;
constexpr int kMaxFrame = 100000;

// The key is optional. Callers here ignore the result and rely on r.ok, which carries a failure on
// to the next check.
bool Flag(Reader& r, const json& entry, const std::string& path, const char* key, bool& out)
{
    return r.Flag(r.Member(entry, path, key, false), Reader::Join(path, key), out);
}

// Resolves a required name to its index. Returns a negative number when the name is missing or
// unknown, with r.ok false, so test r.ok before indexing with the result. The last argument
// finishes the message: with "a state" it reads "'run' is not a state".
int Named(Reader& r, const json& entry, const std::string& path, const char* key,
          const std::map<std::string, int>& names, const char* what)
{
    std::string name;
    r.Name(r.Member(entry, path, key, true), Reader::Join(path, key), name);
    if (!r.ok)
        return -1;
    const int found = Find(names, name);
    if (found < 0)
        r.Fail(Reader::Join(path, key), "'" + name + "' is not " + what);
    return found;
}

// Serves both the states' own lists and anyState. A null list, as for an absent key, adds nothing.
// A transition that failed to read is still appended, so the output counts only while r.ok holds.
void ReadTransitions(Reader& r, const json* list, const std::string& path, const std::map<std::string, int>& states,
                     const std::map<std::string, int>& parameters, std::vector<SceneTransition>& out)
{
    // A mode is stored as its position in this table, so the order is part of the data: "never" is
    // 0, "greater" is 3 and "exitTime" is 5. The tests for 0 and 5 below depend on it.
    static const char* const kModes[] = {"never", "if", "ifNot", "greater", "less", "exitTime", "equals", "notEqual"};
    for (size_t i = 0; r.ok && list && i < list->size(); ++i)
    {
        const std::string at = Reader::Index(path, i);
        const json& entry = (*list)[i];
        SceneTransition t;
        t.to = Named(r, entry, at, "to", states, "a state");
        r.Number(r.Member(entry, at, "duration", false), at + ".duration", t.duration);
        if (r.ok && t.duration < 0.0f)
            r.Fail(at + ".duration", "is negative");
        r.Number(r.Member(entry, at, "offset", false), at + ".offset", t.offset);
        Flag(r, entry, at, "atomic", t.atomic);
        Flag(r, entry, at, "toSelf", t.toSelf);
        const json* conditions = r.Array(entry, at, "conditions", false, kMaxConditions);
        for (size_t c = 0; r.ok && conditions && c < conditions->size(); ++c)
        {
            const std::string cp = Reader::Index(at + ".conditions", c);
            const json& ce = (*conditions)[c];
            SceneCondition condition;
            std::string mode;
            r.Name(r.Member(ce, cp, "mode", true), cp + ".mode", mode);
            // 8 is one past the last position and marks a mode that matched nothing.
            condition.mode = 8;
            for (unsigned m = 0; m < 8; ++m)
                if (mode == kModes[m])
                    condition.mode = m;
            if (r.ok && condition.mode == 8)
                r.Fail(cp + ".mode", "'" + mode + "' is not a condition mode");
            // "never" and "exitTime" compare no parameter, so those two skip the lookup; the other
            // modes must name one.
            if (r.ok && condition.mode != 0 && condition.mode != 5)
                condition.parameter = Named(r, ce, cp, "parameter", parameters, "a parameter");
            r.Number(r.Member(ce, cp, "threshold", false), cp + ".threshold", condition.threshold);
            // The exit time is a required key for mode 5 and optional for the rest.
            r.Number(r.Member(ce, cp, "exitTime", condition.mode == 5), cp + ".exitTime", condition.exitTime);
            t.conditions.push_back(condition);
        }
        out.push_back(t);
    }
}
} // namespace

// Expects scene.controller to start empty: the maps store positions in the JSON lists, and these
// equal positions in the vectors only when each entry is appended from zero.
void ReadController(Reader& r, const json& root, PoseScene& scene)
{
    const json* controller = r.Member(root, "", "controller", true);
    if (!controller)
        return;
    SceneController& c = scene.controller;
    std::map<std::string, int> parameters, states, clips;
    // If two clips shared a name, the later index would replace the earlier one in this map.
    for (size_t i = 0; i < scene.clips.size(); ++i)
        clips[scene.clips[i].name] = (int)i;

    const json* list = r.Array(*controller, "controller", "parameters", false, kMaxParameters);
    for (size_t i = 0; r.ok && list && i < list->size(); ++i)
    {
        const std::string at = Reader::Index("controller.parameters", i);
        const json& entry = (*list)[i];
        SceneParameter p;
        std::string type;
        r.Name(r.Member(entry, at, "name", true), at + ".name", p.name);
        // A repeated name is refused because the map has one index per name, and later references
        // would all go to the second parameter.
        if (r.ok && parameters.count(p.name))
            r.Fail(at + ".name", "'" + p.name + "' names an earlier parameter too");
        r.Name(r.Member(entry, at, "type", true), at + ".type", type);
        if (r.ok)
        {
            if (type == "float")
                p.type = kFloatParameter;
            else if (type == "int")
                p.type = kIntParameter;
            else if (type == "bool")
                p.type = kBoolParameter;
            else if (type == "trigger")
                p.type = kTriggerParameter;
            else
                r.Fail(at + ".type", "'" + type + "' is not float, int, bool or trigger");
        }
        // Values of all four types are kept in one float, so a true default becomes 1 and a false
        // one 0.
        if (const json* value = r.Member(entry, at, "default", false))
        {
            if (value->is_boolean())
                p.value = value->get<bool>() ? 1.0f : 0.0f;
            else
                r.Number(value, at + ".default", p.value);
        }
        parameters[p.name] = (int)i;
        c.parameters.push_back(p);
    }

    // One JSON entry can set several parameters and becomes one TimelineEntry for each. Frame 10
    // with speed 1.5 and jump true gives two entries for frame 10, with values 1.5 and 1. The
    // entries keep the file's order; nothing here sorts them by frame.
    list = r.Array(*controller, "controller", "timeline", false, kMaxTimeline);
    for (size_t i = 0; r.ok && list && i < list->size(); ++i)
    {
        const std::string at = Reader::Index("controller.timeline", i);
        const json& entry = (*list)[i];
        int frame = 0;
        r.Integer(r.Member(entry, at, "frame", true), at + ".frame", frame, 0, kMaxFrame);
        const json* set = r.Member(entry, at, "set", true);
        if (r.ok && !set->is_object())
            r.Fail(at + ".set", "is not an object");
        // After a failure the set pointer must not be followed, so the iterator is then a default
        // one. It is not compared, because r.ok is tested first.
        for (auto it = r.ok ? set->begin() : json::const_iterator(); r.ok && it != set->end(); ++it)
        {
            const std::string field = at + ".set." + it.key();
            TimelineEntry t;
            t.frame = frame;
            t.parameter = Find(parameters, it.key());
            if (t.parameter < 0)
            {
                r.Fail(field, "'" + it.key() + "' is not a parameter");
                break;
            }
            const ParameterType type = c.parameters[(size_t)t.parameter].type;
            const bool boolean = type == kBoolParameter || type == kTriggerParameter;
            // Bool and trigger parameters take only true or false, and the numeric types refuse
            // them. A 1 for a trigger is an error, not a conversion.
            if (boolean != it.value().is_boolean())
            {
                r.Fail(field, boolean ? "is not true or false" : "is not a number");
                break;
            }
            if (boolean)
                t.value = it.value().get<bool>() ? 1.0f : 0.0f;
            else
                r.Number(&it.value(), field, t.value);
            // The value is read as a float, so whole numbers are recognized by their floor: 2.0
            // passes, while 2.5 has floor 2 and fails.
            if (r.ok && type == kIntParameter && t.value != std::floor(t.value))
                r.Fail(field, "is not a whole number");
            c.timeline.push_back(t);
        }
    }

    list = r.Array(*controller, "controller", "states", true, kMaxStates);
    if (r.ok && list->empty())
        r.Fail("controller.states", "has no state");
    // Names first: transitions may lead to later states.
    for (size_t i = 0; r.ok && i < list->size(); ++i)
    {
        const std::string at = Reader::Index("controller.states", i);
        SceneState s;
        r.Name(r.Member((*list)[i], at, "name", true), at + ".name", s.name);
        if (r.ok && states.count(s.name))
            r.Fail(at + ".name", "'" + s.name + "' names an earlier state too");
        states[s.name] = (int)i;
        c.states.push_back(s);
    }
    // The second pass fills in the states made by the first, so entry i and c.states[i] are the
    // same state. No state is added from here on, which keeps the reference s valid.
    for (size_t i = 0; r.ok && i < list->size(); ++i)
    {
        const std::string at = Reader::Index("controller.states", i);
        const json& entry = (*list)[i];
        SceneState& s = c.states[i];
        r.Number(r.Member(entry, at, "speed", false), at + ".speed", s.speed);
        r.Number(r.Member(entry, at, "cycleOffset", false), at + ".cycleOffset", s.cycleOffset);
        Flag(r, entry, at, "mirror", s.mirror);
        const json* tree = r.Member(entry, at, "tree", true);
        const std::string tp = at + ".tree";
        // A tree takes one of two forms. With a "clip" key it is a single clip, stored as one
        // child with no blend parameter; otherwise it is a blend over children driven by a
        // parameter. The object test comes before the key lookup.
        if (r.ok && tree->is_object() && tree->contains("clip"))
        {
            SceneTreeChild child;
            child.clip = Named(r, *tree, tp, "clip", clips, "a clip");
            s.children.push_back(child);
        }
        else if (r.ok)
        {
            s.parameter = Named(r, *tree, tp, "parameter", parameters, "a parameter");
            // Children are placed by fractional thresholds along this parameter, so an int, bool
            // or trigger is refused.
            if (r.ok && c.parameters[(size_t)s.parameter].type != kFloatParameter)
                r.Fail(tp + ".parameter", "is not a float parameter");
            const json* children = r.Array(*tree, tp, "children", true, kMaxClips);
            if (r.ok && children->empty())
                r.Fail(tp + ".children", "has no child");
            for (size_t k = 0; r.ok && k < children->size(); ++k)
            {
                const std::string cp = Reader::Index(tp + ".children", k);
                const json& ce = (*children)[k];
                SceneTreeChild child;
                child.clip = Named(r, ce, cp, "clip", clips, "a clip");
                r.Number(r.Member(ce, cp, "threshold", true), cp + ".threshold", child.threshold);
                // Thresholds must rise strictly: 0, 0.5, 0.5 fails at the third child. Two equal
                // ones would leave an interval of zero width between neighbours. Writing the test
                // as a negated "above" also refuses a NaN.
                if (r.ok && k > 0 && !(child.threshold > s.children.back().threshold))
                    r.Fail(cp + ".threshold", "is not above the previous child's threshold");
                r.Number(r.Member(ce, cp, "duration", false), cp + ".duration", child.duration);
                r.Number(r.Member(ce, cp, "cycleOffset", false), cp + ".cycleOffset", child.cycleOffset);
                Flag(r, ce, cp, "mirror", child.mirror);
                s.children.push_back(child);
            }
        }
        ReadTransitions(r, r.Array(entry, at, "transitions", false, kMaxTransitions), at + ".transitions", states,
                        parameters, s.transitions);
    }
    ReadTransitions(r, r.Array(*controller, "controller", "anyState", false, kMaxTransitions), "controller.anyState",
                    states, parameters, c.anyState);
    // Without the key, defaultState keeps the value that SceneController gave it.
    if (r.ok && controller->contains("defaultState"))
        c.defaultState = Named(r, *controller, "controller", "defaultState", states, "a state");

    list = r.Array(*controller, "controller", "goto", false, kMaxTimeline);
    // A goto names its target state directly and has no conditions. The frame has the same range
    // as in the timeline, and the entries are likewise kept in file order.
    for (size_t i = 0; r.ok && list && i < list->size(); ++i)
    {
        const std::string at = Reader::Index("controller.goto", i);
        const json& entry = (*list)[i];
        GotoEntry g;
        r.Integer(r.Member(entry, at, "frame", true), at + ".frame", g.frame, 0, kMaxFrame);
        g.state = Named(r, entry, at, "state", states, "a state");
        r.Number(r.Member(entry, at, "offset", false), at + ".offset", g.offset);
        r.Number(r.Member(entry, at, "fade", false), at + ".fade", g.fade);
        r.Number(r.Member(entry, at, "progress", false), at + ".progress", g.progress);
        c.gotos.push_back(g);
    }

    // This section sits at the root of the document, beside the controller, but is reached only
    // when there is a controller, because of the early return at the top.
    if (const json* motion = r.Member(root, "", "rootMotion", false))
    {
        std::map<std::string, int> nodes;
        for (size_t i = 0; i < scene.nodes.size(); ++i)
            nodes[scene.nodes[i].name] = (int)i;
        scene.rootMotionNode = Named(r, *motion, "rootMotion", "node", nodes, "a node");
    }
}
} // namespace poseview
