// Sampling: the curves of all clips bound once per change of the states, each state's clip curves
// mapped onto the bound properties, weights shared out by layer, and every bound property blended
// over the states that animate it, straight into its target.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
constexpr int kTransformClassID = 4;
constexpr float kActivityThreshold = 0.0001f;
// Temporary arrays of a sample sit on the stack up to this many entries.
constexpr int kStackEntries = 496;

bool TakesPart(const AnimationState& state)
{
    return state.GetClip() && state.IsEnabled() && state.GetWeight() > kActivityThreshold;
}

// Byte-wise, the longer string larger when one is a prefix of the other.
bool SortsBefore(const AnimationState* a, const AnimationState* b)
{
    // Higher layers come first. DistributeWeights relies on this: it walks the layers from the top
    // and expects the states of each one side by side.
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    const std::string& x = a->GetName();
    const std::string& y = b->GetName();
    // Within a layer the names run downwards: "walk" comes before "run", and "run2" before "run",
    // because their shared bytes are equal and the longer name goes first.
    const int order = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
    if (order != 0)
        return order > 0;
    return x.size() > y.size();
}

// Null means that the state has no curve for the bound property at this index: it has no array,
// the array is too short, or the place in it is empty.
const void* CurveAt(const AnimationState& state, size_t index)
{
    const AnimationState::CurveArray* curves = state.GetCurves();
    return curves && index < curves->size() ? (*curves)[index] : nullptr;
}

// Weights of the candidate states for one property: contributing states take their layer's share,
// higher layers first, and the shares add up to 1 (all 0 when nothing weighs anything).
void DistributeWeights(AnimationState* const* states, const UInt8* contributes, int count, float* outWeights,
                       float* groupSums, int* groupOf)
{
    // With weight 0.5 on the upper layer and 1 on the lower one, the upper keeps 0.5 and the lower
    // gets the 0.5 that is left. Two upper states of weight 1 sum to 2, get 0.5 each, and leave
    // nothing for the lower layers.
    int group = 0;
    groupSums[0] = 0;
    for (int i = 0; i < count; ++i)
    {
        // Groups follow the layers of the walk, contributing or not: a lower layer never shares the
        // group of a higher one.
        if (i > 0 && states[i]->GetLayer() != states[i - 1]->GetLayer())
            groupSums[++group] = 0;
        groupOf[i] = group;
        outWeights[i] = contributes[i] ? states[i]->GetWeight() : 0.0f;
        groupSums[group] += outWeights[i];
    }
    float remaining = 1.0f;
    for (int g = 0; g <= group; ++g)
    {
        const float sum = groupSums[g];
        // Only sums above 1 are scaled down; a layer with a smaller sum keeps its weights and
        // passes the rest on. A layer without a contributing state has sum 0 and passes on
        // everything.
        const float factor = remaining / std::max(sum, 1.0f);
        remaining = std::max(0.0f, remaining - remaining * sum);
        groupSums[g] = factor;
    }
    float total = 0;
    for (int i = 0; i < count; ++i)
    {
        outWeights[i] *= groupSums[groupOf[i]];
        total += outWeights[i];
    }
    // A lone state of weight 0.3 becomes 0.3 / 0.3 = 1 and drives the property fully: the weights
    // divide it among the states and do not mix in its old value.
    for (int i = 0; i < count; ++i)
        outWeights[i] = total > kActivityThreshold ? outWeights[i] / total : 0.0f;
}

// Stack storage for small counts, the labelled heap for larger ones.
template <class T>
struct SampleBuffer
{
    // data points at the object's own array for up to 496 entries and at the vector from 497 on. A
    // copied object would have data aimed at the source's storage, so these buffers must not be
    // copied.
    explicit SampleBuffer(int count)
    {
        if (count > kStackEntries)
        {
            heap.resize(size_t(count));
            data = heap.data();
        }
    }
    T stack[kStackEntries];
    std::vector<T> heap;
    T* data = stack;
};

// Writes one bound property from the contributing states and their weights.
class PropertyWriter
{
public:
    // A state with a weight above 0 must have a curve at index, since CurveAt's result is used
    // without a null test. DistributeWeights keeps to this by giving 0 to states that do not
    // contribute.
    void Write(const BoundCurve& bound, size_t index, AnimationState* const* states, const float* weights, int count)
    {
        switch (bound.GetKind())
        {
        case kUnbound:
            return;
        case kBindTransformPosition:
        case kBindTransformScale:
        {
            Vector3f sum(0, 0, 0);
            for (int i = 0; i < count; ++i)
                if (weights[i] > 0)
                    sum += static_cast<const AnimationCurveVector3*>(CurveAt(*states[i], index))
                               ->EvaluateClamped(states[i]->GetWrappedTime()) *
                           weights[i];
            *static_cast<Vector3f*>(bound.targetAddress) = sum;
            if (bound.GetKind() == kBindTransformScale && bound.targetObject)
                static_cast<Transform*>(bound.targetObject)->UpdateScaleKind();
            return;
        }
        case kBindTransformRotation:
        {
            // The zero start makes the first dot product 0, so the first rotation joins with its
            // own sign and sets the side for the rest.
            Quaternionf sum(0, 0, 0, 0);
            for (int i = 0; i < count; ++i)
            {
                if (!(weights[i] > 0))
                    continue;
                const Quaternionf q = static_cast<const AnimationCurveQuaternion*>(CurveAt(*states[i], index))
                                          ->EvaluateClamped(states[i]->GetWrappedTime());
                // q and -q are one rotation: each joins the sum on the sum's side.
                const float w = Dot(q, sum) < 0 ? -weights[i] : weights[i];
                sum = Quaternionf(sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w);
            }
            // A blend of rotations is generally not of unit length, so the sum is divided by its
            // length. Rotations that cancel out leave nearly 0, and identity is written in place
            // of that division.
            const float length = Magnitude(sum);
            *static_cast<Quaternionf*>(bound.targetAddress) =
                length < 0.00001f ? Quaternionf(0, 0, 0, 1) : sum / length;
            return;
        }
        default:
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
                if (weights[i] > 0)
                    sum += static_cast<const AnimationCurve*>(CurveAt(*states[i], index))
                               ->EvaluateClamped(states[i]->GetWrappedTime()) *
                           weights[i];
            AnimationBinding::SetBoundCurveFloatValue(bound, sum);
            const int kind = bound.GetKind();
            // Fields of one object written in a row are reported once: the notice for the previous
            // object goes out when the target changes.
            if (kind == kBindFloat || kind == kBindFloatToBool)
            {
                if (m_Pending && m_Pending->targetObject != bound.targetObject)
                    AnimationBinding::AfterWriteBoundField(*m_Pending);
                m_Pending = &bound;
            }
            return;
        }
        }
    }
    // The object whose fields were written last hears of it once.
    void Finish()
    {
        if (m_Pending)
            AnimationBinding::AfterWriteBoundField(*m_Pending);
        m_Pending = nullptr;
    }

private:
    // Points into m_BoundCurves, so that array must not change between the first Write and Finish.
    const BoundCurve* m_Pending = nullptr;
};
} // namespace

// The sort is stable, so states equal in layer and name keep their order. Mask bits stand for
// places in m_ActiveStates, which a new order makes outdated, hence the count of 0.
void Animation::SortAnimationStates()
{
    std::stable_sort(m_States.begin(), m_States.end(), SortsBefore);
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~UInt32(kDirtyResort);
}

// Bound curves hold raw addresses inside their targets. Once an instance ID no longer leads to the
// same object, those addresses must not be written, so all bindings are dropped and the dirty mask
// asks for a rebind.
bool Animation::ValidateBoundCurves()
{
    if (m_BoundCurves.empty())
        return true;
    // Each distinct target once: the channels of one transform share it.
    for (const std::pair<int, Object*>& target : m_BoundTargets)
    {
        if (FindInstanceID(target.first) != target.second)
        {
            m_BoundCurves.clear();
            m_BoundTargets.clear();
            m_DirtyMask |= kDirtyRebind;
            return false;
        }
    }
    return true;
}

// Works in two rounds. First the curves of all clips go into one lookup, where the same property
// from several clips shares an index, and are bound. Then each state gets an array with its own
// curve, or null, at those indices; this has to wait because the array size is known only once all
// clips are in.
void Animation::RebuildStateCurves()
{
    CurveIDLookup lookup;
    InitCurveIDLookup(lookup);
    Corva::GameObject* gameObject = GetGameObject();
    Transform* root = gameObject ? gameObject->GetTransform() : nullptr;
    // Per state, the lookup index of each of its clip's sampled curves.
    std::vector<std::vector<std::pair<int, const void*>>> indices(m_States.size());
    if (root)
    {
        for (size_t s = 0; s < m_States.size(); ++s)
        {
            AnimationClip* clip = m_States[s]->GetClip();
            if (!clip)
                continue;
            auto insert = [&](const std::string& path, int classID, const std::string& attribute, MonoScript* script,
                              int& cachedHash, const void* curve, int keyCount) {
                // The hash is kept in the clip's own curve, so later rebuilds can reuse it; 0
                // stands for not yet computed.
                if (cachedHash == 0)
                    cachedHash = int(CurveID::ComputeHash(path.c_str(), attribute.c_str()));
                const int index = InsertCurveIDIntoLookup(
                    lookup, CurveID(path.c_str(), classID, attribute.c_str(), script, UInt32(cachedHash)));
                // Curves with fewer than two keys are bound but never sampled.
                if (keyCount >= 2)
                    indices[s].push_back({index, curve});
            };
            static const std::string kRotation("m_LocalRotation"), kPosition("m_LocalPosition"), kScale("m_LocalScale");
            for (QuaternionCurve& c : clip->GetRotationCurves())
                insert(c.path, kTransformClassID, kRotation, nullptr, c.hash, &c.curve, c.curve.GetKeyCount());
            for (Vector3Curve& c : clip->GetPositionCurves())
                insert(c.path, kTransformClassID, kPosition, nullptr, c.hash, &c.curve, c.curve.GetKeyCount());
            for (Vector3Curve& c : clip->GetScaleCurves())
                insert(c.path, kTransformClassID, kScale, nullptr, c.hash, &c.curve, c.curve.GetKeyCount());
            for (FloatCurve& c : clip->GetFloatCurves())
                insert(c.path, c.classID, c.attribute, c.script, c.hash, &c.curve, c.curve.GetKeyCount());
        }
        AnimationBinder::BindCurves(lookup, *root, m_BoundCurves, m_AffectedTransforms, m_TransformChangeMask);
    }
    else
    {
        m_BoundCurves.clear();
        m_AffectedTransforms.clear();
        m_TransformChangeMask = 0;
    }
    m_BoundTargets.clear();
    for (const BoundCurve& bound : m_BoundCurves)
    {
        if (bound.targetInstanceID == 0 && bound.targetObject == nullptr)
            continue;
        m_BoundTargets.push_back({bound.targetInstanceID, bound.targetObject});
    }
    std::sort(m_BoundTargets.begin(), m_BoundTargets.end());
    m_BoundTargets.erase(std::unique(m_BoundTargets.begin(), m_BoundTargets.end()), m_BoundTargets.end());
    for (size_t s = 0; s < m_States.size(); ++s)
    {
        // Each state now owns its array, clones included, so an array borrowed when a clone was
        // made is replaced here as well.
        auto* curves = new AnimationState::CurveArray(lookup.size(), nullptr);
        for (const auto& entry : indices[s])
            if (entry.first >= 0 && size_t(entry.first) < curves->size())
                (*curves)[size_t(entry.first)] = entry.second;
        m_States[s]->SetCurves(curves, true);
    }
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~UInt32(kDirtyRebind);
}

bool Animation::UpdateActiveStates()
{
    bool changed = false;
    int count = 0;
    for (AnimationState* state : m_States)
    {
        if (!TakesPart(*state))
            continue;
        if (count == kMaxActiveStates)
            return false;
        changed = changed || m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        // Bit k stands for m_ActiveStates[k]: curves in states 0 and 2 give a mask of 5. The bits
        // fit only while kMaxActiveStates is at most 32.
        UInt32 mask = 0;
        for (int k = 0; k < count; ++k)
            if (CurveAt(*m_ActiveStates[k], b))
                mask |= 1u << k;
        m_BoundCurves[b].stateMask = mask;
    }
    return true;
}

// Blends with the masks from UpdateActiveStates. Within one sample the weights depend only on the
// mask, so neighbouring properties animated by the same states reuse one calculation.
void Animation::BlendFast()
{
    float weights[kMaxActiveStates];
    float groups[kMaxActiveStates];
    int groupOf[kMaxActiveStates];
    UInt8 contributes[kMaxActiveStates];
    UInt32 previousMask = 0;
    bool computed = false;
    PropertyWriter writer;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        // No active state animates this property, so it keeps its present value.
        if (bound.stateMask == 0)
            continue;
        if (!computed || bound.stateMask != previousMask)
        {
            for (int k = 0; k < m_ActiveStateCount; ++k)
                contributes[k] = UInt8((bound.stateMask >> k) & 1u);
            DistributeWeights(m_ActiveStates, contributes, m_ActiveStateCount, weights, groups, groupOf);
            previousMask = bound.stateMask;
            computed = true;
        }
        writer.Write(bound, b, m_ActiveStates, weights, m_ActiveStateCount);
    }
    writer.Finish();
}

// Used when more than kMaxActiveStates states take part. Contributions are found and weights
// shared out anew for each property, without masks; the states keep the layer order of m_States,
// which DistributeWeights needs.
void Animation::BlendGeneral()
{
    std::vector<AnimationState*> states;
    for (AnimationState* state : m_States)
        if (TakesPart(*state))
            states.push_back(state);
    const int count = int(states.size());
    SampleBuffer<float> weights(count), groups(count);
    SampleBuffer<int> groupOf(count);
    SampleBuffer<UInt8> contributes(count);
    PropertyWriter writer;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        bool any = false;
        for (int k = 0; k < count; ++k)
        {
            contributes.data[k] = CurveAt(*states[size_t(k)], b) != nullptr;
            any = any || contributes.data[k];
        }
        if (!any)
            continue;
        DistributeWeights(states.data(), contributes.data, count, weights.data, groups.data, groupOf.data);
        bool written = false;
        for (int k = 0; k < count; ++k)
        {
            if (!(weights.data[k] > kActivityThreshold))
                weights.data[k] = 0;
            written = written || weights.data[k] > 0;
        }
        // With no weight left, Write would store zeros or identity, so such a property is passed
        // over.
        if (written)
            writer.Write(m_BoundCurves[b], b, states.data(), weights.data, count);
    }
    writer.Finish();
}

void Animation::SampleInternal()
{
    // Comes first, because it may raise the rebind bit that is tested next.
    ValidateBoundCurves();
    if (m_DirtyMask & kDirtyRebind)
        RebuildStateCurves();
    if (m_DirtyMask & kDirtyResort)
        SortAnimationStates();
    if (m_BoundCurves.empty())
        return;
    if (!UpdateActiveStates())
        BlendGeneral();
    else if (m_ActiveStateCount > 0)
        BlendFast();
    // The transforms are told after all writes, so each reports its new pose once and not once per
    // channel.
    int flags = m_TransformChangeMask;
    if (m_AnimatePhysics)
        flags |= 0x10;
    for (Transform* transform : m_AffectedTransforms)
        transform->SendTransformChanged(flags);
}
