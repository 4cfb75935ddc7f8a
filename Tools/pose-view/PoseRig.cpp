/*
 * Builds a skeleton, a table of animated values and runtime clips from a scene, then poses the
 * skeleton for each frame. Without a controller, Step samples the played clips at an absolute
 * time; with one, it advances the state machine and blends the leaves that machine reports, adding
 * up root motion along the way. Both paths fill the same blended value array and the mask of
 * written values, then hand over to ApplyValues, which writes them onto the nodes and computes the
 * global pose. Build must have succeeded before Step, and the scene must outlive the rig because
 * it is read by pointer.
 */
#include "Tools/pose-view/PoseRig.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Values.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace poseview
{
using namespace tarvolo;

// A described clip in the runtime's form: its key stream, dense samples and constants, the clip
// record over them, its working memory and output, and where each curve's value goes.
struct PoseRig::ClipRecords
{
    // The clip record below points into these three vectors, so they must not change once Build
    // has set the pointers.
    std::vector<UInt32> stream;
    std::vector<float> samples;
    std::vector<float> constants;
    Clip clip;
    // Indexed like the clip's output: streamed curves first, then dense, then constant.
    // WriteClipValues and the motion index array both rely on this order.
    std::vector<CurveTarget> targets;
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;
    ValueArray* values = nullptr;
    // Marks the values at least one of the clip's curves writes; fixed in Build and merged into
    // the rig's mask whenever the clip plays.
    ValueArrayMask* written = nullptr;
    // With a controller: the clip's timing and motion channels.
    std::unique_ptr<ClipMuscleConstant> muscle;
};

namespace
{
// Gives the float's bit pattern, not its rounded value, since the stream keeps times and
// coefficients in integer words.
UInt32 Word(float f)
{
    UInt32 w;
    std::memcpy(&w, &f, 4);
    return w;
}

} // namespace

// The stream of frames in time order, each with the keys of every curve keyed at its time, closed by
// a frame after every time the clip is sampled at.
std::vector<UInt32> BuildKeyStream(const std::vector<StreamedCurve>& curves)
{
    struct Entry
    {
        float time;
        UInt32 curve;
        const float* cubic;
    };
    std::vector<Entry> keys;
    for (UInt32 c = 0; c < curves.size(); ++c)
        for (const StreamedKey& key : curves[c].keys)
            keys.push_back({key.time, c, key.cubic});
    // Sorting by time alone would leave keys of equal time in any order; the stable sort keeps
    // them in curve order, so the same description always gives the same stream.
    std::stable_sort(keys.begin(), keys.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    std::vector<UInt32> words;
    for (size_t i = 0; i < keys.size();)
    {
        size_t end = i;
        // Keys share a frame only when their times are exactly equal. Curves 0 and 1 keyed at 0.0
        // and curve 0 again at 0.5 give a frame of 2 + 2 * 5 = 12 words, then one of 2 + 5 = 7,
        // and the closing frame adds another 7, so 26 in all.
        while (end < keys.size() && keys[end].time == keys[i].time)
            ++end;
        words.push_back(Word(keys[i].time));
        words.push_back((UInt32)(end - i));
        // Moves i up to end, which is why the outer loop has no increment of its own.
        for (; i < end; ++i)
        {
            words.push_back(keys[i].curve);
            for (int k = 0; k < 4; ++k)
                words.push_back(Word(keys[i].cubic[k]));
        }
    }
    if (!keys.empty())
    {
        // Never applied: no sample time reaches it.
        words.push_back(Word(FLT_MAX));
        words.push_back(1);
        words.push_back(keys.back().curve);
        for (int k = 0; k < 4; ++k)
            words.push_back(Word(keys.back().cubic[k]));
    }
    return words;
}

namespace
{
// Position, rotation and scale values live in separate arrays, and m_Index counts within the one
// its type selects. Types other than the first two are taken as scale.
float4* Lanes(ValueArray& values, const ValueConstant& entry)
{
    switch (entry.m_Type)
    {
    case kPositionType: return values.m_PositionValues.Get() + entry.m_Index;
    case kQuaternionType: return values.m_QuaternionValues.Get() + entry.m_Index;
    default: return values.m_ScaleValues.Get() + entry.m_Index;
    }
}

bool* Flag(ValueArrayMask& mask, const ValueConstant& entry)
{
    switch (entry.m_Type)
    {
    case kPositionType: return mask.m_PositionValues.Get() + entry.m_Index;
    case kQuaternionType: return mask.m_QuaternionValues.Get() + entry.m_Index;
    default: return mask.m_ScaleValues.Get() + entry.m_Index;
    }
}

// Returns a reference so that one curve can write a single component and leave the others as they
// were.
float& Lane(float4& v, int component)
{
    return component == 0 ? v.x : component == 1 ? v.y : component == 2 ? v.z : v.w;
}
} // namespace

PoseRig::PoseRig() : m_Allocator(kMemAnimation) {}

PoseRig::~PoseRig()
{
    // Everything made through m_Allocator has to be returned by hand here; the clip records
    // themselves, with their vectors, go afterwards with m_Clips.
    for (ValueArray* values : m_SlotValues)
        DestroyValueArray(values, m_Allocator);
    for (auto& clip : m_Clips)
    {
        DestroyValueArrayMask(clip->written, m_Allocator);
        DestroyValueArray(clip->values, m_Allocator);
        DestroyClipOutput(clip->output, m_Allocator);
        DestroyClipMemory(clip->memory, m_Allocator);
    }
    DestroyValueArrayMask(m_Written, m_Allocator);
    DestroyValueArray(m_Blended, m_Allocator);
    DestroyValueArray(m_Defaults, m_Allocator);
    DestroyValueArrayConstant(m_Values, m_Allocator);
    DestroySkeletonPose(m_Global, m_Allocator);
    DestroySkeletonPose(m_Local, m_Allocator);
    DestroySkeletonPose(m_Rest, m_Allocator);
}

// Fills both arrays in scene order, so a node's index in the scene is also its index in the
// skeleton and its poses.
void ReadSkeletonNodes(const PoseScene& scene, std::vector<Node>& nodes, std::vector<UInt32>& ids)
{
    const size_t count = scene.nodes.size();
    nodes.resize(count);
    ids.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        nodes[i].m_ParentId = scene.nodes[i].parent;
        ids[i] = CRC32String(scene.nodes[i].name.c_str());
    }
}

bool PoseRig::Build(const PoseScene& scene)
{
    m_Scene = &scene;
    const UInt32 count = (UInt32)scene.nodes.size();
    ReadSkeletonNodes(scene, m_Nodes, m_IDs);
    m_Skeleton.m_Count = count;
    // The skeleton borrows the two vectors' storage, so they must keep their size from here on.
    m_Skeleton.m_Node.Set(m_Nodes.data());
    m_Skeleton.m_ID.Set(m_IDs.data());
    m_Rest = CreateSkeletonPose(m_Skeleton, m_Allocator);
    m_Local = CreateSkeletonPose(m_Skeleton, m_Allocator);
    m_Global = CreateSkeletonPose(m_Skeleton, m_Allocator);
    if (!m_Rest || !m_Local || !m_Global || m_Global->m_X.IsNull() || m_Rest->m_X.IsNull() || m_Local->m_X.IsNull())
        return false;
    for (UInt32 i = 0; i < count; ++i)
    {
        const SceneNode& node = scene.nodes[i];
        xform& x = m_Rest->m_X[i];
        x.t = float4(node.position[0], node.position[1], node.position[2], 0.0f);
        const float* q = node.rotation;
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        x.q = float4(q[0] / length, q[1] / length, q[2] / length, q[3] / length);
        x.s = float4(node.scale[0], node.scale[1], node.scale[2], 1.0f);
    }

    std::vector<UInt32> types;
    // The table keeps one entry per scene value in the same order, so index i means the same value
    // in scene.values and in m_ValueArray.
    for (const SceneValue& value : scene.values)
        types.push_back(value.kind == kPositionValue ? kPositionType
                                                     : value.kind == kRotationValue ? kQuaternionType : kScaleType);
    m_Values = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), m_Allocator);
    if (!m_Values)
        return false;
    for (UInt32 i = 0; i < m_Values->m_Count; ++i)
        m_Values->m_ValueArray[i].m_ID = CRC32String(scene.values[i].name.c_str());
    m_Defaults = CreateValueArray(m_Values, m_Allocator);
    m_Blended = CreateValueArray(m_Values, m_Allocator);
    m_Written = CreateValueArrayMask(m_Values, m_Allocator);
    if (!m_Defaults || !m_Blended || !m_Written)
        return false;
    // A value's default is its node's rest transform.
    for (UInt32 i = 0; i < m_Values->m_Count; ++i)
    {
        // Curves may drive only some components of a value, and some values get no curve from the
        // playing clips; both cases fall back on these defaults.
        const ValueConstant& entry = m_Values->m_ValueArray[i];
        const xform& rest = m_Rest->m_X[(UInt32)scene.values[i].node];
        *Lanes(*m_Defaults, entry) = entry.m_Type == kPositionType ? rest.t : entry.m_Type == kQuaternionType ? rest.q : rest.s;
    }

    for (const SceneClip& described : scene.clips)
    {
        auto records = std::make_unique<ClipRecords>();
        ClipRecords& c = *records;
        // Stored before its records are allocated, so that if one is refused and Build returns
        // false the destructor still finds and releases the others. The reference c stays valid
        // because the move hands over the pointer and not the object.
        m_Clips.push_back(std::move(records));
        c.stream = BuildKeyStream(described.streamed);
        for (const StreamedCurve& curve : described.streamed)
            c.targets.push_back(curve.target);
        // The frame count comes from the first dense curve and is used for all of them, so every
        // dense curve must have at least that many samples.
        const size_t frames = described.dense.empty() ? 0 : described.dense[0].samples.size();
        // Samples are interleaved by frame: curve k of frame f lands at f * curves + k. With three
        // curves, curve 1 of frame 2 is sample 7.
        for (size_t f = 0; f < frames; ++f)
            for (const DenseCurve& curve : described.dense)
                c.samples.push_back(curve.samples[f]);
        for (const DenseCurve& curve : described.dense)
            c.targets.push_back(curve.target);
        for (const ConstantCurve& curve : described.constants)
        {
            c.constants.push_back(curve.constant);
            c.targets.push_back(curve.target);
        }
        c.clip.m_StreamedClip.curveCount = (UInt32)described.streamed.size();
        c.clip.m_StreamedClip.m_DataCount = (UInt32)c.stream.size();
        c.clip.m_StreamedClip.m_Data.Set(c.stream.empty() ? nullptr : c.stream.data());
        c.clip.m_DenseClip.m_FrameCount = (SInt32)frames;
        c.clip.m_DenseClip.m_CurveCount = (UInt32)described.dense.size();
        c.clip.m_DenseClip.m_SampleRate = described.sampleRate;
        c.clip.m_DenseClip.m_BeginTime = described.beginTime;
        c.clip.m_DenseClip.m_SampleArraySize = (UInt32)c.samples.size();
        c.clip.m_DenseClip.m_SampleArray.Set(c.samples.empty() ? nullptr : c.samples.data());
        c.clip.m_ConstantClip.m_DataCount = (UInt32)c.constants.size();
        c.clip.m_ConstantClip.m_Data.Set(c.constants.empty() ? nullptr : c.constants.data());
        // A temporary record, needed only to count the clip's curves; with a controller,
        // BuildController makes the lasting one.
        ClipMuscleConstant muscle;
        muscle.m_Clip.Set(&c.clip);
        const UInt32 curves = GetClipCurveCount(muscle);
        c.memory = CreateClipMemory(&c.clip, curves, m_Allocator);
        c.output = CreateClipOutput(curves, m_Allocator);
        c.values = CreateValueArray(m_Values, m_Allocator);
        c.written = CreateValueArrayMask(m_Values, m_Allocator);
        if (!c.memory || !c.output || !c.values || !c.written)
            return false;
        // A curve that feeds only a motion channel has a negative value index and marks nothing.
        for (const CurveTarget& target : c.targets)
            if (target.value >= 0)
                *Flag(*c.written, m_Values->m_ValueArray[(UInt32)target.value]) = true;
    }
    return scene.hasController ? BuildController(scene) : true;
}

// Runs after the clips are built, because it wraps their records and samples them at their start
// and stop.
bool PoseRig::BuildController(const PoseScene& scene)
{
    std::vector<const ClipMuscleConstant*> constants;
    for (size_t i = 0; i < m_Clips.size(); ++i)
    {
        ClipRecords& c = *m_Clips[i];
        const SceneClip& described = scene.clips[i];
        c.muscle = std::make_unique<ClipMuscleConstant>();
        ClipMuscleConstant& muscle = *c.muscle;
        muscle.m_Clip.Set(&c.clip);
        muscle.m_StartTime = described.start;
        muscle.m_StopTime = described.stop;
        muscle.m_LoopTime = described.loop;
        // The viewer shows the motion as the curves give it, without the import's height baking.
        muscle.m_KeepOriginalPositionY = false;
        // Maps each motion channel to the curve that feeds it, the reverse of the targets list. If
        // two curves name the same channel, the later one stays.
        for (size_t curve = 0; curve < c.targets.size(); ++curve)
            if (c.targets[curve].motion >= 0)
                muscle.m_IndexArray[c.targets[curve].motion] = (SInt32)curve;
        // Sampling the motion goes through the muscle constant, so the clip and the channel
        // indices have to be in place first.
        SampleMotionX(muscle.m_MotionStartX, muscle, *c.memory, described.start);
        SampleMotionX(muscle.m_MotionStopX, muscle, *c.memory, described.stop);
        // The machine's clip table keeps this address. It holds because the constant is a separate
        // heap object owned by the clip's record.
        constants.push_back(&muscle);
    }
    m_Machine = std::make_unique<PoseMachine>();
    if (!m_Machine->Build(scene.controller, constants))
        return false;
    // During a transition the current and the next state can both be at their largest, so there is
    // room for two full leaf lists: a largest tree of three leaves gives six slots.
    const UInt32 slots = 2 * m_Machine->GetMaxLeafCount();
    m_SlotMotions.resize(slots);
    for (UInt32 i = 0; i < slots; ++i)
        if (!m_SlotValues.emplace_back(CreateValueArray(m_Values, m_Allocator)))
            return false;
    return true;
}

// Writes only the components that have a curve, so the caller must first copy the defaults into
// values or old numbers would remain in the rest.
void PoseRig::WriteClipValues(const ClipRecords& clip, ValueArray& values) const
{
    for (size_t curve = 0; curve < clip.targets.size(); ++curve)
    {
        const CurveTarget& target = clip.targets[curve];
        if (target.value < 0)
            continue;
        Lane(*Lanes(values, m_Values->m_ValueArray[(UInt32)target.value]), target.component) = clip.output->values[curve];
    }
}

void PoseRig::Evaluate(float time)
{
    std::vector<const ValueArray*> inputs;
    std::vector<float> weights;
    // The mask is rebuilt on every evaluation, so a value stays marked only while a clip that
    // writes it is playing.
    SetValueArrayMask(m_Written, false);
    for (const PlayedClip& played : m_Scene->play)
    {
        ClipRecords& c = *m_Clips[(size_t)played.clip];
        // Each clip has one value array of its own. A clip listed twice in play puts the same
        // array in twice, which works because both are sampled at the same time.
        SampleClip(c.clip, ClipInput{time}, *c.memory, *c.output);
        CopyValueArray(m_Defaults, c.values);
        WriteClipValues(c, *c.values);
        OrValueArrayMask(m_Written, c.written);
        inputs.push_back(c.values);
        weights.push_back(played.weight);
    }
    // The blended array starts from the rest values, so whatever no clip writes stays at rest.
    CopyValueArray(m_Defaults, m_Blended);
    // One clip at full weight is used as it is, as the animator's blend nodes do.
    if (inputs.size() == 1 && std::fabs(weights[0] - 1.0f) < 1e-6f)
        CopyValueArrayMasked(inputs[0], m_Blended, m_Written);
    else
        BlendValueArrays(m_Defaults, m_Blended, inputs.data(), weights.data(), (UInt32)inputs.size(), m_Written);
    ApplyValues();
}

// Frame 0 gives the machine a zero step, so it is shown before any time passes. With a controller
// the frames must come in order, since state and root motion build up; without one any frame can
// be asked for directly, and frame 15 at 1/30 s samples at 0.5 s.
void PoseRig::Step(int frame, float frameTime)
{
    if (m_Machine)
        EvaluateController(frame, frame == 0 ? 0.0f : frameTime);
    else
        Evaluate((float)frame * frameTime);
}

void PoseRig::EvaluateController(int frame, float deltaTime)
{
    m_Machine->Step(frame, deltaTime);
    const StateMachineOutput& output = m_Machine->Output();
    std::vector<const ValueArray*> inputs;
    std::vector<const MotionOutput*> motions;
    std::vector<float> weights;
    SetValueArrayMask(m_Written, false);
    // The current state weighs 1 - blend, the next one blend (its lists are empty without a transition).
    const StateOutput* states[2] = {&output.m_CurrentState, &output.m_NextState};
    // With a blend of 0.25, current leaves weighing 0.6 and 0.4 and one next leaf of weight 1, the
    // final weights are 0.45, 0.3 and 0.25, which again add up to 1.
    const float factors[2] = {1.0f - output.m_BlendFactor, output.m_BlendFactor};
    UInt32 slot = 0;
    for (int s = 0; s < 2; ++s)
    {
        const StateOutput& state = *states[s];
        const MotionSetLeafList& list = state.m_MotionSetLeafLists[0];
        for (UInt32 k = 0; k < list.m_Count && slot < m_SlotValues.size(); ++k)
        {
            const float weight = list.m_Weights[k] * factors[s];
            // A leaf without weight is passed over before it takes a slot, so the used slots stay
            // packed and line up with the three input lists.
            if (weight <= 0.0f)
                continue;
            // The leaf list holds clip-table entries, not scene clips, and EntryClip translates
            // between them.
            ClipRecords& c = *m_Clips[(size_t)m_Machine->EntryClip(list.m_ClipIndices[k])];
            const ClipMuscleConstant& muscle = *c.muscle;
            float normalized, whole;
            const float clipTime =
                ComputeClipTime(state.m_NormalizedTime, muscle.m_StartTime, muscle.m_StopTime,
                                muscle.m_CycleOffset + list.m_CycleOffsets[k], muscle.m_LoopTime, list.m_Reverse[k],
                                normalized, whole);
            SampleClip(c.clip, ClipInput{clipTime}, *c.memory, *c.output);
            // Slots belong to leaves and not to clips: one clip may play in both states of a
            // transition at different times, and a shared array would be overwritten by the second
            // sample before blending.
            ValueArray& values = *m_SlotValues[slot];
            CopyValueArray(m_Defaults, &values);
            WriteClipValues(c, values);
            OrValueArrayMask(m_Written, c.written);

            ClipMuscleInput clipInput;
            clipInput.time = state.m_NormalizedTime;
            // The motion of a step is the change between two times, so the previous one goes in
            // along with the current.
            clipInput.previousTime = state.m_PreviousNormalizedTime;
            clipInput.reverse = list.m_Reverse[k];
            clipInput.mirror = list.m_Mirror[k];
            clipInput.cycleOffset = list.m_CycleOffsets[k];
            ComputeClipMotion(muscle, clipInput, m_SlotMotions[slot], *c.memory);

            inputs.push_back(&values);
            motions.push_back(&m_SlotMotions[slot]);
            weights.push_back(weight);
            ++slot;
        }
    }
    CopyValueArray(m_Defaults, m_Blended);
    // If no leaf has weight, the root stays where it was and the blended values remain at rest.
    if (!inputs.empty())
    {
        // The tolerance lets a weight that is 1 but for rounding take the direct copy, for the
        // motion as well as the values.
        if (inputs.size() == 1 && std::fabs(weights[0] - 1.0f) < 1e-6f)
        {
            CopyValueArrayMasked(inputs[0], m_Blended, m_Written);
            CopyMotionOutput(m_Motion, *motions[0], true, false, nullptr);
        }
        else
        {
            BlendValueArrays(m_Defaults, m_Blended, inputs.data(), weights.data(), (UInt32)inputs.size(), m_Written);
            BlendMotionOutputs(m_Motion, motions.data(), weights.data(), (UInt32)motions.size(), true, false, nullptr);
        }
        // The root moves by the delta, expressed in its frame of the previous update.
        using namespace math;
        // The order of the factors matters: with the delta on the right it follows the way the
        // root is turned, and swapped it would move along fixed axes.
        StoreX(m_RootMotion, Mul(LoadX(m_RootMotion), LoadX(m_Motion.m_DX)));
    }
    ApplyValues();
}

void PoseRig::ApplyValues()
{
    // Nodes without an animated value, and the parts of a transform no value covers, keep their
    // rest transform; without this copy they would hold the previous frame's root motion.
    CopySkeletonPose(*m_Rest, *m_Local);
    for (UInt32 i = 0; i < m_Values->m_Count; ++i)
    {
        const ValueConstant& entry = m_Values->m_ValueArray[i];
        xform& x = m_Local->m_X[(UInt32)m_Scene->values[i].node];
        const float4 v = *Lanes(*m_Blended, entry);
        if (entry.m_Type == kPositionType)
            x.t = float4(v.x, v.y, v.z, 0.0f);
        else if (entry.m_Type == kScaleType)
            x.s = float4(v.x, v.y, v.z, 1.0f);
        else
        {
            // A rotation is normalised when it reaches its node, as a transform's rotation is.
            const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
            // Blended rotations are rarely of unit length. A length of 2 is scaled by one half,
            // and a zero quaternion becomes the identity instead of dividing by zero.
            x.q = length > 0.0f ? float4(v.x / length, v.y / length, v.z / length, v.w / length) : float4(0, 0, 0, 1);
        }
    }
    // A negative index means no node takes the root motion. Otherwise it is applied on top of the
    // node's own local transform, which was rebuilt above, so it is not added twice.
    if (m_Scene->rootMotionNode >= 0)
    {
        using namespace math;
        xform& x = m_Local->m_X[(UInt32)m_Scene->rootMotionNode];
        StoreX(x, Mul(LoadX(m_RootMotion), LoadX(x)));
    }
    // Comes last so that the root motion reaches every descendant of its node through the parent
    // chain.
    SkeletonPoseLocalToGlobal(m_Skeleton, *m_Local, *m_Global);
}
} // namespace poseview
