/*
 * Turns parameters into weighted clip leaves in one forward pass over the node array. Node 0
 * starts with weight 1; a blend node reads its parameters, has its children's weights computed
 * into a shared buffer and stores each, times its own weight, in nodeWeights, where the later
 * visit to that child finds it. A child must therefore stand after its parent in the array. The
 * blend functions each fill one weight per child, and the two band blends also use the workspace's
 * points as scratch.
 */
#include <cmath>

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"

namespace tarvolo
{
namespace
{
inline bool IsOrigin(const Vector2f& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

inline float Dot2(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

// A parameter's float; false when the controller's values do not hold it.
bool ReadBlendParameter(const BlendTreeInput& input, UInt32 id, float& value)
{
    const SInt32 index = FindValueIndex(input.values, id);
    // On failure value is left untouched, so the 0 the caller put there stands.
    if (index < 0 || !input.valueArray)
        return false;
    value = input.valueArray->m_FloatValues[input.values->m_ValueArray[index].m_Index];
    return true;
}
} // namespace

// Expects ascending thresholds. With thresholds 0, 1, 3 and x = 2, child 0 gets 0 because
// threshold 1 is already below x, child 1 gets (2 - 3) / (1 - 3) = 0.5 and child 2 gets (2 - 1) /
// (3 - 1) = 0.5.
float Weight1D(const float* t, UInt32 count, UInt32 i, float x)
{
    // Two equal neighbouring thresholds with x on them: the first of the pair takes the whole
    // weight and the second none (the interpolation would divide 0 by 0).
    if (i > 0 && t[i - 1] == t[i] && x == t[i])
        return 0.0f;
    // The threshold of the neighbour on x's side, where this child's weight has fallen to 0.
    float b;
    if (t[i] <= x)
    {
        if (i + 1 == count)
            return 1.0f;
        if (t[i + 1] < x)
            return 0.0f;
        b = t[i + 1];
    }
    else
    {
        if (i == 0)
            return 1.0f;
        if (t[i - 1] > x)
            return 0.0f;
        b = t[i - 1];
    }
    // Reached by the first of two equal thresholds with x on them; it takes the whole weight,
    // where the division would be by 0.
    if (t[i] == b)
        return 1.0f;
    return (x - b) / (t[i] - b);
}

void ComputeWeights1D(const Blend1dDataConstant& data, float* weights, float x)
{
    const UInt32 n = data.m_ChildCount;
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.Get();
    // Clamping to the outer thresholds gives the end child the whole weight instead of
    // extrapolating past it.
    if (x < t[0])
        x = t[0];
    if (x > t[n - 1])
        x = t[n - 1];
    for (UInt32 i = 0; i < n; ++i)
        weights[i] = Weight1D(t, n, i, x);
}

void ComputeSectorWeights2D(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const UInt32 n = data.m_ChildPositionCount;
    if (n == 0)
        return;
    for (UInt32 i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    // An input at the origin has no direction to pick a sector by: the first child standing there
    // takes everything, otherwise all share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (UInt32 i = 0; i < n; ++i)
            if (IsOrigin(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (UInt32 i = 0; i < n; ++i)
            weights[i] = 1.0f / (float)n;
        return;
    }
    // a becomes the child nearest in direction on the clockwise side of the input, b the nearest
    // on the other side or in line with it. Lengths are divided out of the children, so only
    // direction decides.
    SInt32 centre = -1, a = -1, b = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (UInt32 i = 0; i < n; ++i)
    {
        const Vector2f& p = positions[i];
        if (IsOrigin(p))
        {
            // A second child at the origin ends the blend with every weight 0, so this node passes
            // no weight down.
            if (centre >= 0)
            {
                for (UInt32 k = 0; k < n; ++k)
                    weights[k] = 0.0f;
                return;
            }
            centre = (SInt32)i;
            continue;
        }
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        const float ux = p.x / length, uy = p.y / length;
        const float dot = ux * x + uy * y;
        const float cross = ux * y - uy * x;
        if (cross > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = (SInt32)i;
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = (SInt32)i;
        }
    }
    float c = 1.0f;
    if (a >= 0 && b >= 0)
    {
        const Vector2f& pa = positions[a];
        const Vector2f& pb = positions[b];
        // Solves alpha * pa + beta * pb = (x, y). With pa = (1, 0), pb = (0, 1) and input (0.25,
        // 0.5), alpha is 0.25, beta 0.5 and c, the share left for the centre, 0.25.
        const float det = pa.x * pb.y - pa.y * pb.x;
        float alpha = (pb.y * x - pb.x * y) / det;
        float beta = (pa.x * y - pa.y * x) / det;
        c = 1.0f - alpha - beta;
        // The input lies beyond the line from pa to pb, so the two shares are scaled to sum to 1:
        // input (1, 1) in the example above gives alpha = beta = 1, c = -1, and then 0.5 each.
        if (c < 0.0f)
        {
            const float sum = alpha + beta;
            alpha /= sum;
            beta /= sum;
            c = 0.0f;
        }
        else if (c > 1.0f)
        {
            alpha = beta = 0.0f;
            c = 1.0f;
        }
        weights[a] = alpha;
        weights[b] = beta;
    }
    // Without a centre child, c is spread over all children, a and b included, hence the addition.
    // If one side had no child, c is still 1 and this step gives out the whole weight.
    if (centre >= 0)
        weights[centre] = c;
    else
        for (UInt32 i = 0; i < n; ++i)
            weights[i] += c / (float)n;
}

// Each polar point holds the signed angle from the child to the input and the difference of their
// magnitudes. The result is 1 at child i and falls as the input moves along the pair's vector
// towards j.
float PolarPairWeight(const Blend2dDataConstant& data, const Vector2f* polar, UInt32 i, UInt32 j, float x, float y)
{
    const UInt32 n = data.m_ChildPositionCount;
    // The pair tables hold n * n entries, with i running fastest: for n = 4, i = 1 and j = 2 the
    // entry is 9. Swapping i and j would read the opposite pair.
    const UInt32 k = i + j * n;
    const Vector2f pair = data.m_ChildPairVectorArray[k];
    const float s = data.m_ChildPairAvgMagInvArray[k];
    const float ai = polar[i].x, mi = polar[i].y, aj = polar[j].x;
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    float pa, aiUsed;
    // A position at the origin has no angle of its own, so the angle of the input to the other
    // child replaces the stored pair angle.
    if (IsOrigin(positions[i]))
    {
        pa = aj;
        aiUsed = ai;
    }
    else if (IsOrigin(positions[j]))
    {
        pa = ai;
        aiUsed = ai;
    }
    else if (pair.x == 0.0f || (x == 0.0f && y == 0.0f))
    {
        pa = pair.x;
        aiUsed = pair.x;
    }
    else
    {
        pa = pair.x;
        aiUsed = ai;
    }
    const float pm = pair.y;
    // One minus the projection on the pair's vector: pair (1, 1), s = 1, angle 0.5 and magnitude
    // difference 0.5 give 1 - (0.5 + 0.5) / 2 = 0.5.
    return 1.0f - (pa * aiUsed + pm * s * mi) / (pa * pa + pm * pm);
}

void ComputePolarBandWeights2D(const Blend2dDataConstant& data, float* weights, Vector2f* points, SInt32*, float x,
                               float y)
{
    const UInt32 n = data.m_ChildPositionCount;
    if (n == 0)
        return;
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const Vector2f p(x, y);
    const float r = std::sqrt(x * x + y * y);
    // Every point is filled before any weight is computed, because PolarPairWeight reads the
    // neighbour's point as well as the child's own.
    for (UInt32 i = 0; i < n; ++i)
    {
        const Vector2f& q = positions[i];
        // A zero length would make the cosine a division by 0; such a child gets angle 0 and
        // differs by magnitude alone.
        if (IsOrigin(p) || IsOrigin(q))
        {
            points[i] = Vector2f(0.0f, r - magnitudes[i]);
            continue;
        }
        float cosine = Dot2(q, p) / (std::sqrt(q.x * q.x + q.y * q.y) * r);
        // Rounding can push the quotient just past 1 or -1, for which acos returns NaN.
        cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
        float angle = std::acos(cosine);
        // acos gives no sign; an input clockwise of the child gets a negative angle. For q = (1,
        // 0) and input (0, -1) the cross product is -1.
        if (q.x * y - q.y * x < 0.0f)
            angle = -angle;
        points[i] = Vector2f(angle, r - magnitudes[i]);
    }
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.Get();
    float sum = 0.0f;
    for (UInt32 i = 0; i < n; ++i)
    {
        // The angle is cut to whole radians: 2.5 becomes 2 and starts w at about 0.363. The
        // largest acos result truncates to 3, which still leaves a start above 0. Neighbours can
        // only lower it.
        float w = 1.0f + -0.31830987f * std::fabs(std::trunc(points[i].x));
        const UInt32 neighbours = lists ? lists[i].m_Count : 0;
        for (UInt32 k = 0; k < neighbours; ++k)
        {
            const float v = PolarPairWeight(data, points, i, lists[i].m_NeighborArray[k], x, y);
            if (v <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            if (v < w)
                w = v;
        }
        weights[i] = w;
        sum += w;
    }
    if (sum > 0.0f)
    {
        const float inverse = 1.0f / sum;
        for (UInt32 i = 0; i < n; ++i)
            weights[i] *= inverse;
    }
    else
        for (UInt32 i = 0; i < n; ++i)
            weights[i] = 1.0f / (float)n;
}

void ComputeCartesianBandWeights2D(const Blend2dDataConstant& data, float* weights, Vector2f* points, SInt32*,
                                   float x, float y)
{
    const UInt32 n = data.m_ChildPositionCount;
    if (n == 0)
        return;
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    for (UInt32 i = 0; i < n; ++i)
        points[i] = Vector2f(x - positions[i].x, y - positions[i].y);
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.Get();
    float sum = 0.0f;
    for (UInt32 i = 0; i < n; ++i)
    {
        // The weight is the smallest value over the neighbours, so a child without neighbours
        // keeps 1, as does one the input stands exactly on.
        float w = 1.0f;
        const UInt32 neighbours = lists ? lists[i].m_Count : 0;
        for (UInt32 k = 0; k < neighbours; ++k)
        {
            const UInt32 j = lists[i].m_NeighborArray[k];
            if (j == i)
                continue;
            const UInt32 pair = i + j * n;
            // For a pair vector (2, 0) with factor 0.25 and an input offset of (1, 0) from child
            // i, this is 1 - 0.25 * 2 = 0.5.
            const float v =
                1.0f - data.m_ChildPairAvgMagInvArray[pair] * Dot2(points[i], data.m_ChildPairVectorArray[pair]);
            if (v < 0.0f)
            {
                w = 0.0f;
                break;
            }
            if (v < w)
                w = v;
        }
        weights[i] = w;
        sum += w;
    }
    // Weights that all come out 0 would divide by 0; like the polar bands, every child gets 1/n.
    if (sum > 0.0f)
    {
        const float inverse = 1.0f / sum;
        for (UInt32 i = 0; i < n; ++i)
            weights[i] *= inverse;
    }
    else
        for (UInt32 i = 0; i < n; ++i)
            weights[i] = 1.0f / (float)n;
}

void ComputeBlendWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                         float x, float y)
{
    switch (node.m_BlendType)
    {
    case 0:
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            ComputeWeights1D(*data, childWeights, x);
        break;
    case 1:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            ComputeSectorWeights2D(*data, childWeights, x, y);
        break;
    case 2:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            ComputePolarBandWeights2D(*data, childWeights, workspace.points, workspace.closestIndices, x, y);
        break;
    case 3:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            ComputeCartesianBandWeights2D(*data, childWeights, workspace.points, workspace.closestIndices, x, y);
        break;
    default: break;
    }
}

UInt32 EvaluateBlendTreeNodes(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                              BlendTreeWorkspace& workspace, const ControllerClipTable* clipTable, UInt32 indexOffset)
{
    float* nodeWeights = workspace.nodeWeights;
    nodeWeights[0] = 1.0f;
    UInt32 leafCounter = 0, written = 0;
    for (UInt32 n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        if (node.m_ClipID != kNoIndex)
        {
            const float w = nodeWeights[n];
            // Once the list is full, further leaves are dropped together with their share of the
            // duration.
            if (w > 0.0f && written < output.capacity)
            {
                // The table is indexed by the leaf's place among all leaves, so the counter below
                // also advances for leaves without weight: with indexOffset 10 the third leaf
                // reads entry 12 even if the first two were skipped.
                const ClipMuscleConstant* clip = GetClipTableConstant(clipTable, indexOffset + leafCounter);
                const float length = clip ? clip->m_StopTime - clip->m_StartTime : 0.0f;
                // A negative m_Duration plays the clip backwards. A clip of 2 seconds with
                // m_Duration -0.5 and weight 0.5 gives d = -1, sets reverse and adds 0.5 to the
                // sum. A missing clip has length 0 and adds nothing, but its leaf is still
                // written.
                const float d = length * node.m_Duration;
                BlendTreeLeaf& leaf = output.leaves[written++];
                leaf.weight = w;
                leaf.clipID = node.m_ClipID;
                leaf.reverse = d < 0.0f;
                leaf.cycleOffset = node.m_CycleOffset;
                leaf.mirror = node.m_Mirror;
                output.durationSum += std::fabs(d) * w;
            }
            ++leafCounter;
            continue;
        }
        if (node.m_ChildCount == 0)
            continue;
        // A parameter the controller does not hold reads as 0, so that the node's children never
        // take the weights the previous node left in the buffer.
        float x = 0.0f, y = 0.0f;
        ReadBlendParameter(input, node.m_BlendEventID, x);
        if (node.m_BlendType != 0)
            ReadBlendParameter(input, node.m_BlendEventYID, y);
        ComputeBlendWeights(node, workspace, workspace.childWeights, x, y);
        const UInt32* children = node.m_ChildIndices.Get();
        // Runs for nodes of weight 0 too: their children must be set to 0, or they would keep
        // weights from an earlier evaluation. A node at 0.5 with a child weight of 0.4 stores 0.2.
        for (UInt32 c = 0; c < node.m_ChildCount; ++c)
            nodeWeights[children[c]] = workspace.childWeights[c] * nodeWeights[n];
    }
    return written;
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const ControllerClipTable* clipTable, UInt32 indexOffset)
{
    // Only the clip ID is reset, so readers must stop at the first kNoIndex and not look at the
    // other fields after it. A completely filled list has no end mark and is bounded by capacity.
    for (UInt32 i = 0; i < output.capacity; ++i)
        output.leaves[i].clipID = kNoIndex;
    output.durationSum = 0.0f;
    UInt32 written = 0;
    if (tree.m_NodeCount > 0)
        written = EvaluateBlendTreeNodes(tree, input, output, workspace, clipTable, indexOffset);
    if (written == 0)
        output.durationSum = 1.0f;
}
} // namespace tarvolo
