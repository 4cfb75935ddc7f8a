// Blend-tree node builders, leaf counts and the evaluation's weights, against the weighting rules
// worked here in double precision on trees and sample sets the tests write.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"

using namespace tarvolo;
using tarvolo::testdata::Arena;
using tarvolo::testdata::ClipTable;
using tarvolo::testdata::CountingAllocator;
using tarvolo::testdata::Parameters;

namespace
{
// kSpeed and kDirection are registered as float parameters in the evaluation test. kMissing is
// left out there, so a tree that blends on it exercises the failed lookup.
constexpr UInt32 kSpeed = 0x51, kDirection = 0x52, kMissing = 0x99;

// Owns the leaf slots and the per-node scratch that an evaluation writes through raw pointers.
// Copying an instance would leave the copy's output and workspace pointing into the source's
// vectors, so use it in place.
struct Evaluation
{
    std::vector<BlendTreeLeaf> leaves;
    std::vector<float> nodeWeights, childWeights;
    std::vector<SInt32> closest;
    std::vector<Vector2f> points;
    BlendTreeOutput output;
    BlendTreeWorkspace workspace;

    // capacity sets the number of leaf slots, and nodes sizes the four scratch arrays, so nodes
    // has to cover the node count of the largest tree run with this instance.
    Evaluation(UInt32 capacity, UInt32 nodes)
        : leaves(capacity), nodeWeights(nodes), childWeights(nodes), closest(nodes), points(nodes)
    {
        output.leaves = leaves.data();
        output.capacity = capacity;
        workspace.nodeWeights = nodeWeights.data();
        workspace.childWeights = childWeights.data();
        workspace.closestIndices = closest.data();
        workspace.points = points.data();
    }
    // Nothing is cleared between runs, so calling this repeatedly on one instance also checks that
    // an evaluation resets what the previous one wrote. offset is the clip-table entry that
    // belongs to the tree's first leaf.
    void Run(const BlendTreeConstant& tree, const Parameters& parameters, const ControllerClipTable* table,
             UInt32 offset = 0)
    {
        BlendTreeInput input{parameters.constant, parameters.values};
        EvaluateBlendTree(tree, input, output, workspace, table, offset);
    }
};
} // namespace

TEST(TarvoloBlendTreeBuild, NewNodesAndNeighbourListsHoldTheReaderDefaults)
{
    CountingAllocator allocator;
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_BlendType, 0u);
    EXPECT_EQ(node->m_BlendEventID, 0xFFFFFFFFu);
    EXPECT_EQ(node->m_BlendEventYID, 0xFFFFFFFFu);
    EXPECT_EQ(node->m_ClipID, 0xFFFFFFFFu);
    EXPECT_EQ(node->m_ClipIndex, 0xFFFFFFFFu);
    EXPECT_EQ(node->m_ChildCount, 0u);
    EXPECT_TRUE(node->m_ChildIndices.IsNull() && node->m_Blend1dData.IsNull() && node->m_Blend2dData.IsNull());
    EXPECT_EQ(node->m_Duration, 0.0f);
    EXPECT_EQ(node->m_CycleOffset, 0.0f);
    EXPECT_FALSE(node->m_Mirror);
    // A single Deallocate releases the node, which still has null child, 1D and 2D pointers at
    // this point.
    allocator.Deallocate(node);

    // A count of zero yields null, not an empty block, so null alone does not tell a caller that
    // memory ran out.
    EXPECT_EQ(CreateMotionNeighborListArray(allocator, 0, 4), nullptr);
    MotionNeighborList* lists = CreateMotionNeighborListArray(allocator, 3, 4);
    ASSERT_NE(lists, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lists[i].m_Count == 0 && lists[i].m_NeighborArray.IsNull()) << i;
    allocator.Deallocate(lists);

    // Two allocators, so that the request refused to the first builder cannot affect what the
    // second one sees.
    CountingAllocator refusing(0), refusingLists(0);
    EXPECT_EQ(CreateBlendTreeNodeConstant(refusing, 4), nullptr);
    EXPECT_EQ(CreateMotionNeighborListArray(refusingLists, 2, 4), nullptr);
    // Moves the refused request along the builder's sequence of allocations. At every one of the
    // three positions the result has to be null, never a partly built tree.
    for (long refuse = 0; refuse < 3; ++refuse)
    {
        CountingAllocator partial(refuse);
        EXPECT_EQ(CreateSingleClipBlendTree(7, partial), nullptr) << refuse;
    }

    BlendTreeConstant* tree = CreateSingleClipBlendTree(0xABCD, allocator);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_NodeCount, 1u);
    const BlendTreeNodeConstant& leaf = *tree->m_NodeArray[0];
    EXPECT_EQ(leaf.m_ClipID, 0xABCDu);
    // The single-clip builder sets the duration to 1, where a bare node starts at 0. The clip
    // index below keeps its unset value, so at this stage the leaf is identified by its clip ID.
    EXPECT_EQ(leaf.m_Duration, 1.0f);
    EXPECT_EQ(leaf.m_ChildCount, 0u);
    EXPECT_EQ(leaf.m_BlendType, 0u);
    EXPECT_EQ(leaf.m_ClipIndex, 0xFFFFFFFFu);
    EXPECT_EQ(leaf.m_BlendEventID, 0xFFFFFFFFu);
    EXPECT_EQ(GetBlendTreeMaxLeafCount(*tree), 1u);
    DestroySingleClipBlendTree(tree, allocator);
    // Destroying null has to be harmless, which lets callers pass on the result of a failed build
    // unchecked.
    DestroySingleClipBlendTree(nullptr, allocator);
}

// The maximum is built bottom up: a leaf counts 1, a 2D node adds up all its children, and a 1D
// node takes the largest sum of two adjacent children, since its input lies between at most two
// thresholds.
TEST(TarvoloBlendTreeBuild, MaxActiveLeavesCountTwoNeighboursInOneDimensionAndAllInTwo)
{
    Arena a;
    // expected is the number of leaves that can carry weight at the same time; leaves is the
    // number in the whole tree. They differ as soon as a 1D node has more than two children: three
    // leaves give 2 and 3.
    struct Case
    {
        const char* what;
        BlendTreeConstant* tree;
        UInt32 expected, leaves;
    } cases[] = {
        {"no nodes", a.Tree({}), 0, 0},
        {"single clip", a.Tree({a.Leaf(1)}), 1, 1},
        {"1D of three leaves", a.Tree({a.Node1D(kSpeed, {1, 2, 3}, {0, 1, 2}), a.Leaf(1), a.Leaf(2), a.Leaf(3)}), 2, 3},
        {"2D of three leaves",
         a.Tree({a.Inner(1, kSpeed, kDirection, {1, 2, 3}), a.Leaf(1), a.Leaf(2), a.Leaf(3)}), 3, 3},
        {"1D over a leaf and a 2D node of four",
         a.Tree({a.Node1D(kSpeed, {1, 2}, {0, 1}), a.Leaf(1), a.Inner(3, kSpeed, kDirection, {3, 4, 5, 6}), a.Leaf(2),
                 a.Leaf(3), a.Leaf(4), a.Leaf(5)}),
         5, 5},
        // The largest neighbouring pair, not the first: 1 + 2, then 2 + 3 of a nested 2D node.
        {"1D pairs",
         a.Tree({a.Node1D(kSpeed, {1, 2, 5}, {0, 1, 2}), a.Leaf(1), a.Inner(1, kSpeed, kDirection, {3, 4}), a.Leaf(2),
                 a.Leaf(3), a.Inner(2, kSpeed, kDirection, {6, 7, 8}), a.Leaf(4), a.Leaf(5), a.Leaf(6)}),
         5, 6},
        {"inner node without children", a.Tree({a.Node1D(kSpeed, {}, {})}), 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetBlendTreeMaxLeafCount(*c.tree), c.expected) << c.what;
        EXPECT_EQ(GetLeafCount(*c.tree), c.leaves) << c.what;
    }
    // GetLeafClipIDs is given no capacity, so the buffer must already hold as many entries as
    // GetLeafCount reports, here 6. The index 5 selects the "1D pairs" case and has to move if
    // cases are inserted before it.
    std::vector<UInt32> ids(6);
    GetLeafClipIDs(*cases[5].tree, ids.data());
    EXPECT_EQ(ids, (std::vector<UInt32>{1, 2, 3, 4, 5, 6}));
}

// The one-dimensional rule worked in double: x clamped, the two thresholds around it share the weight.
static std::vector<double> Reference1D(const std::vector<float>& t, double x)
{
    // Needs at least one threshold, in ascending order. For {0, 1, 2} and x = 5, the clamp gives
    // 2, the pair (1, 2) matches, and the last child gets (2 - 1) / (2 - 1) = 1.
    const size_t n = t.size();
    x = std::min(std::max(x, (double)t[0]), (double)t[n - 1]);
    std::vector<double> w(n, 0.0);
    // The first interval that contains x wins. With x exactly on an inner threshold that is the
    // interval ending there, so {0, 1, 1} at 1 stops at (0, 1) and gives child 1 the full weight.
    for (size_t i = 0; i + 1 < n; ++i)
        if (t[i] <= x && x <= t[i + 1])
        {
            // Reached when the list starts with two equal thresholds and x equals them. The
            // interpolation below would divide by zero, so the first child of the pair takes
            // everything.
            if (t[i + 1] == t[i])
                w[i] = 1;
            else
            {
                w[i + 1] = (x - t[i]) / ((double)t[i + 1] - t[i]);
                w[i] = 1 - w[i + 1];
            }
            return w;
        }
    // With one threshold there is no interval to visit, and the sole child gets the full weight
    // whatever x is.
    w[n - 1] = 1;
    return w;
}

TEST(TarvoloBlendTreeWeights, OneDimensionalWeightsOverFixedAndSeededThresholds)
{
    // Besides plain interpolation, the cases pin clamping at both ends and ties. In {0, 1, 1} at
    // 7, x clamps to 1 and the weight goes to child 1, not to the last child.
    struct Case
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> expected;
    } cases[] = {
        {{0, 1, 2}, 1.5f, {0, 0.5f, 0.5f}},
        {{0, 1, 2}, -3.0f, {1, 0, 0}},
        {{0, 1, 2}, 5.0f, {0, 0, 1}},
        {{0, 1, 2}, 1.0f, {0, 1, 0}},
        // Equal neighbours with x on them: the first of the pair takes all.
        {{0, 1, 1, 2}, 1.0f, {0, 1, 0, 0}},
        {{0, 1, 1}, 1.0f, {0, 1, 0}},
        {{0, 1, 1}, 7.0f, {0, 1, 0}},
        {{0.5f}, -1.0f, {1}},
    };
    for (const Case& c : cases)
    {
        Blend1dDataConstant data;
        data.m_ChildCount = (UInt32)c.thresholds.size();
        data.m_ChildThresholdArray.Set(const_cast<float*>(c.thresholds.data()));
        // The -9 fill makes a child that is never written fail the comparison, including those
        // whose expected weight is 0.
        std::vector<float> w(c.thresholds.size(), -9.0f);
        ComputeWeights1D(data, w.data(), c.x);
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], c.expected[i], 1e-6) << "x " << c.x << " child " << i;
    }

    // A fixed seed keeps the engine's sequence repeatable. The distributions are
    // implementation-defined, so another standard library may draw different thresholds from it.
    std::mt19937 engine(1251);
    for (int round = 0; round < 200; ++round)
    {
        const int n = std::uniform_int_distribution<int>(2, 7)(engine);
        std::vector<float> t(n);
        float at = std::uniform_real_distribution<float>(-2, 2)(engine);
        // at is a running sum. Steps of at least 0.05 keep the thresholds strictly ascending and
        // the interval widths well above zero, which the 2e-5 tolerance relies on; equal
        // thresholds are left to the fixed cases.
        for (float& v : t)
            v = at += std::uniform_real_distribution<float>(0.05f, 1.5f)(engine);
        // x may fall up to 1 outside either end, so the rounds cover clamping as well as
        // interpolation.
        const float x = std::uniform_real_distribution<float>(t[0] - 1, t[n - 1] + 1)(engine);
        Blend1dDataConstant data;
        data.m_ChildCount = (UInt32)n;
        data.m_ChildThresholdArray.Set(t.data());
        std::vector<float> w(n);
        ComputeWeights1D(data, w.data(), x);
        const std::vector<double> expected = Reference1D(t, x);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(w[i], expected[i], 2e-5) << "round " << round << " child " << i;
    }
}

TEST(TarvoloBlendTreeWeights, SectorWeightsBracketTheInputOrFallToTheCentre)
{
    // The input is written as a combination of the two samples around its direction. At (0.25,
    // 0.25) between (0, 1) and (1, 0) both coefficients are 0.25 and the centre takes the
    // remaining 0.5. At (2, 2) they are 2 and 2, so they are divided by their sum to 0.5 each.
    // With no bracketing pair the centre takes all, or without a centre the children share
    // equally. Two centres leave every weight at 0, so a sum of 1 is not guaranteed.
    struct Case
    {
        const char* what;
        std::vector<Vector2f> positions;
        Vector2f p;
        std::vector<float> expected;
    } cases[] = {
        {"bracketed", {{0, 1}, {1, 0}, {-1, 0}, {0, 0}}, {0.5f, 0.5f}, {0.5f, 0.5f, 0, 0}},
        {"inside, centre shares", {{0, 1}, {1, 0}, {-1, 0}, {0, 0}}, {0.25f, 0.25f}, {0.25f, 0.25f, 0, 0.5f}},
        {"beyond the pair, scaled to the pair", {{0, 1}, {1, 0}, {0, 0}}, {2, 2}, {0.5f, 0.5f, 0}},
        {"origin input, centre child", {{1, 0}, {0, 0}, {0, 1}}, {0, 0}, {0, 1, 0}},
        {"origin input, no centre", {{1, 0}, {0, 1}, {-1, 0}}, {0, 0}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
        {"all on one side, centre", {{1, 1}, {2, 1}, {0, 0}}, {1, 0}, {0, 0, 1}},
        {"all on one side, no centre", {{1, 1}, {2, 1}}, {1, 0}, {0.5f, 0.5f}},
        {"two centres", {{0, 0}, {1, 0}, {0, 0}}, {1, 1}, {0, 0, 0}},
        {"one child", {{3, 4}}, {-1, 0}, {1}},
    };
    for (const Case& c : cases)
    {
        Arena a;
        // Sector weights need positions alone, so the magnitudes, pair vectors, scales and
        // neighbour lists stay empty.
        Blend2dDataConstant& data = *a.Data2D(c.positions, {}, {}, {}, {});
        std::vector<float> w(c.positions.size(), -9.0f);
        ComputeSectorWeights2D(data, w.data(), c.p.x, c.p.y);
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], c.expected[i], 1e-6) << c.what << " child " << i;
    }

    // Seeded fans with a centre: inside the bracketing pair the weights rebuild the input and sum to 1.
    std::mt19937 engine(1252);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), radius(0.5f, 2.0f);
    for (int round = 0; round < 100; ++round)
    {
        std::vector<Vector2f> positions{{0, 0}};
        for (int k = 0; k < 6; ++k)
        {
            // Six directions 60 degrees apart, each turned by up to 0.3 rad. Neighbouring samples
            // are therefore at most about 1.35 rad apart, well under half a turn, and every input
            // direction has a sample on both sides.
            const float phi = k * 1.0471976f + 0.3f * (angle(engine) / 6.2831853f);
            const float r = radius(engine);
            positions.push_back({r * std::cos(phi), r * std::sin(phi)});
        }
        // Maps the radius draw to 0 up to 0.3. The line joining two neighbouring samples passes no
        // closer to the origin than 0.5 * cos(0.675), about 0.39, so the input stays inside the
        // triangle with the centre and no scaling sets in. Larger inputs would break the rebuild
        // check below.
        const float phi = angle(engine), r = 0.3f * (radius(engine) - 0.5f) / 1.5f;
        const Vector2f p{r * std::cos(phi), r * std::sin(phi)};
        Arena a;
        std::vector<float> w(positions.size());
        ComputeSectorWeights2D(*a.Data2D(positions, {}, {}, {}, {}), w.data(), p.x, p.y);
        double sum = 0, x = 0, y = 0;
        int weighted = 0;
        for (size_t i = 0; i < w.size(); ++i)
        {
            EXPECT_GE(w[i], -1e-6f) << round;
            sum += w[i];
            x += w[i] * positions[i].x;
            y += w[i] * positions[i].y;
            // The centre at index 0 is left out of this count, because it may carry weight next to
            // the two bracketing samples.
            weighted += i > 0 && w[i] > 1e-6f;
        }
        EXPECT_NEAR(sum, 1.0, 1e-5) << round;
        EXPECT_NEAR(x, p.x, 1e-5) << round;
        EXPECT_NEAR(y, p.y, 1e-5) << round;
        EXPECT_LE(weighted, 2) << round;
    }
}

namespace
{
// A square of samples and a centre whose pair vectors, scales and neighbours the test writes: pair
// (i, j) holds P[j] - P[i] with scale 1 / |P[j] - P[i]|^2 for the cartesian bands, and the polar pair
// (angle between, magnitude difference) with scale 2 / (|P[i]| + |P[j]|) for the polar bands.
struct SampleSet
{
    // The centre is sample 0, followed by the four unit points in counter-clockwise order. Its
    // zero magnitude is what triggers the special cases of the polar rule.
    std::vector<Vector2f> positions{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<float> magnitudes, cartesianScales, polarScales;
    std::vector<Vector2f> cartesianPairs, polarPairs;
    std::vector<std::vector<UInt32>> neighbours;

    SampleSet()
    {
        const size_t n = positions.size();
        cartesianPairs.resize(n * n);
        polarPairs.resize(n * n);
        cartesianScales.resize(n * n);
        polarScales.resize(n * n);
        neighbours.resize(n);
        for (const Vector2f& p : positions)
            magnitudes.push_back(std::sqrt(p.x * p.x + p.y * p.y));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
            {
                // i is the sample being weighted and j its neighbour; both references read the
                // pairs with this same index. For i = 1, j = 2 and n = 5 it is 11, which holds
                // (-1, 1) with cartesian scale 1 / 2.
                const size_t k = i + j * n;
                const double dx = positions[j].x - positions[i].x, dy = positions[j].y - positions[i].y;
                cartesianPairs[k] = {(float)dx, (float)dy};
                cartesianScales[k] = i == j ? 0.0f : (float)(1.0 / (dx * dx + dy * dy));
                double between = 0;
                // The centre has no direction, so its pairs keep angle 0 and the polar reference
                // substitutes the angle during evaluation.
                if (magnitudes[i] > 0 && magnitudes[j] > 0)
                {
                    // atan2 of cross and dot product gives the signed angle from sample i to
                    // sample j, positive counter-clockwise: (1, 0) to (0, 1) gives +pi/2.
                    between = std::atan2(positions[i].x * positions[j].y - positions[i].y * positions[j].x,
                                         positions[i].x * positions[j].x + positions[i].y * positions[j].y);
                }
                polarPairs[k] = {(float)between, magnitudes[j] - magnitudes[i]};
                const double avg = (magnitudes[i] + magnitudes[j]) / 2;
                polarScales[k] = avg > 0 ? (float)(1 / avg) : 0.0f;
                // All other samples are neighbours. The sample itself has to stay out: its pair
                // vector is zero, and the polar rule would divide 0 by 0.
                if (i != j)
                    neighbours[i].push_back((UInt32)j);
            }
    }
};

std::vector<double> ReferenceCartesian(const SampleSet& s, double x, double y)
{
    // For each neighbour, v falls from 1 at the sample to 0 at the neighbour along the line
    // joining them, and the smallest v is kept. At (0.5, 0.5) the centre and the samples (1, 0)
    // and (0, 1) each keep 0.5, while the other two go negative and become 0. Dividing by the sum
    // 1.5 gives 1/3 for each of the three.
    const size_t n = s.positions.size();
    std::vector<double> w(n, 1.0);
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const double ex = x - s.positions[i].x, ey = y - s.positions[i].y;
        for (UInt32 j : s.neighbours[i])
        {
            const size_t k = i + j * n;
            const double v = 1 - s.cartesianScales[k] * (ex * s.cartesianPairs[k].x + ey * s.cartesianPairs[k].y);
            if (v < 0)
            {
                w[i] = 0;
                break;
            }
            w[i] = std::min(w[i], v);
        }
        sum += w[i];
    }
    // Weights are normalised to sum 1; if all of them are 0, each child gets 1 / n instead of a
    // division by zero.
    for (double& v : w)
        v = sum > 0 ? v / sum : 1.0 / n;
    return w;
}

std::vector<double> ReferencePolar(const SampleSet& s, double x, double y)
{
    const size_t n = s.positions.size();
    // First pass: each sample's signed angle to the input and the input's radial distance beyond
    // it. The second pass needs the angles of all samples, since the centre borrows those of its
    // neighbours.
    const double r = std::sqrt(x * x + y * y);
    std::vector<double> angle(n), radial(n);
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& q = s.positions[i];
        radial[i] = r - s.magnitudes[i];
        if (r == 0 || s.magnitudes[i] == 0)
            continue;
        double c = (q.x * x + q.y * y) / (s.magnitudes[i] * r);
        // Rounding can push the cosine just past 1 or -1, where acos returns NaN, hence the clamp.
        // acos also loses the turning direction, which the sign of the cross product restores.
        angle[i] = std::acos(std::min(1.0, std::max(-1.0, c)));
        if (q.x * y - q.y * x < 0)
            angle[i] = -angle[i];
    }
    std::vector<double> w(n);
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // The starting cap uses the angle cut to whole radians, so it drops in steps: below 1 rad
        // it is 1, at 1.9 rad it is 1 - 1 / pi, about 0.68.
        w[i] = 1 - std::fabs(std::trunc(angle[i])) / 3.14159265358979;
        for (UInt32 j : s.neighbours[i])
        {
            const size_t k = i + j * n;
            // Local copies, because the centre rules replace the angles per pair. At (0.3, 0) the
            // centre against sample 1 has pa = 0, pm = 1, scale 2 and radial 0.3, so v = 1 - 0.6 =
            // 0.4. Sample 1 against the centre has pm = -1 and radial -0.7, so v = 1 - 1.4 is
            // negative and its weight is 0. The other samples drop out too, and normalising leaves
            // the centre with 1.
            double pa = s.polarPairs[k].x, ai = angle[i];
            const double pm = s.polarPairs[k].y;
            if (s.magnitudes[i] == 0)
                pa = angle[j];
            else if (s.magnitudes[j] == 0)
                pa = angle[i];
            else if (pa == 0 || r == 0)
                ai = pa;
            const double v = 1 - (pa * ai + pm * s.polarScales[k] * radial[i]) / (pa * pa + pm * pm);
            if (v <= 0)
            {
                w[i] = 0;
                break;
            }
            w[i] = std::min(w[i], v);
        }
        sum += w[i];
    }
    for (double& v : w)
        v = sum > 0 ? v / sum : 1.0 / n;
    return w;
}
} // namespace

TEST(TarvoloBlendTreeWeights, BandWeightsFollowThePairRulesOnAWrittenSampleSet)
{
    SampleSet s;
    Arena a;
    Blend2dDataConstant& cartesian = *a.Data2D(s.positions, s.magnitudes, s.cartesianPairs, s.cartesianScales, s.neighbours);
    Blend2dDataConstant& polar = *a.Data2D(s.positions, s.magnitudes, s.polarPairs, s.polarScales, s.neighbours);
    // Per-child scratch, shared by both methods and all inputs, so every call starts with the
    // values of the one before.
    std::vector<Vector2f> points(5);
    std::vector<SInt32> closest(5);
    std::mt19937 engine(1253);
    std::uniform_real_distribution<float> coordinate(-1.3f, 1.3f);
    // Picked by hand: the centre, a sample, the middle of an edge, a general point and a point on
    // an axis. The random ones reach 1.3 and so also fall outside the square.
    std::vector<Vector2f> inputs{{0, 0}, {1, 0}, {0.5f, 0.5f}, {-0.25f, 0.8f}, {0.3f, 0}};
    for (int i = 0; i < 60; ++i)
        inputs.push_back({coordinate(engine), coordinate(engine)});
    for (const Vector2f& p : inputs)
    {
        std::vector<float> w(5);
        ComputeCartesianBandWeights2D(cartesian, w.data(), points.data(), closest.data(), p.x, p.y);
        std::vector<double> expected = ReferenceCartesian(s, p.x, p.y);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(w[i], expected[i], 2e-5) << "cartesian (" << p.x << ", " << p.y << ") child " << i;
            // The cartesian method leaves the input's offset from each sample in points, and this
            // check pins that as part of its behaviour.
            EXPECT_NEAR(points[i].x, p.x - s.positions[i].x, 1e-6);
        }
        ComputePolarBandWeights2D(polar, w.data(), points.data(), closest.data(), p.x, p.y);
        expected = ReferencePolar(s, p.x, p.y);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(w[i], expected[i], 2e-5) << "polar (" << p.x << ", " << p.y << ") child " << i;
    }
    std::vector<float> w(5);
    // Exactly on sample 1 its own v values are all 1, while every other sample reaches 0 or less
    // towards a neighbour, so no weight leaks away.
    ComputeCartesianBandWeights2D(cartesian, w.data(), points.data(), closest.data(), 1, 0);
    EXPECT_NEAR(w[1], 1.0f, 1e-6);

    // Scales that push every child's weight to 0: both bands give every child 1/n.
    std::vector<float> huge(25, 1000.0f);
    Blend2dDataConstant& zeroCartesian = *a.Data2D(s.positions, s.magnitudes, s.cartesianPairs, huge, s.neighbours);
    // With the real polar pairs a large scale would not zero the unit samples, as their magnitude
    // differences are 0 among themselves and -1 towards the centre. A pair of (0, 1) everywhere
    // makes the radial term positive, since the input's length of about 4.24 exceeds every
    // magnitude.
    std::vector<Vector2f> flat(25, Vector2f(0.0f, 1.0f));
    Blend2dDataConstant& zeroPolar = *a.Data2D(s.positions, s.magnitudes, flat, huge, s.neighbours);
    ComputeCartesianBandWeights2D(zeroCartesian, w.data(), points.data(), closest.data(), 3, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(w[i], 0.2f) << "cartesian fallback " << i;
    ComputePolarBandWeights2D(zeroPolar, w.data(), points.data(), closest.data(), 3, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(w[i], 0.2f) << "polar fallback " << i;
}

TEST(TarvoloBlendTreeEvaluation, LeavesCarryWeightsFlagsAndTheWeightedDuration)
{
    Arena a;
    Parameters parameters{{kSpeed, kFloatType}, {kDirection, kFloatType}};
    // Clip lengths 2, 3 and 4 s, a missing clip in entry 3; the motion set starts at entry 1.
    ClipTable clips{9, 2, 3, 4, 5};
    // Entry 4 is the fourth leaf's clip, because the runs below start the motion set at entry 1.
    clips.entries[4] = nullptr;
    BlendTreeConstant* tree =
        a.Tree({a.Node1D(kSpeed, {1, 2, 3, 4}, {0, 1, 2, 3}), a.Leaf(11, 1.0f, 0.1f), a.Leaf(12, -0.5f, 0.0f, true),
                a.Leaf(13, 2.0f), a.Leaf(14, 1.0f)});
    // Four slots, although a 1D root fills at most two, so the test can see that unused slots are
    // marked with kNoIndex.
    Evaluation e(4, 5);

    // A quarter of the way from threshold 0 to 1 gives 0.75 and 0.25. Each leaf adds clip length *
    // absolute duration * weight to the sum: 1.5 + 0.375 = 1.875. The sign of the duration ends up
    // in reverse alone.
    parameters.SetFloat(kSpeed, 0.25f);
    e.Run(*tree, parameters, &clips.table, 1);
    ASSERT_EQ(e.leaves[0].clipID, 11u);
    EXPECT_FLOAT_EQ(e.leaves[0].weight, 0.75f);
    EXPECT_FALSE(e.leaves[0].reverse);
    EXPECT_FLOAT_EQ(e.leaves[0].cycleOffset, 0.1f);
    ASSERT_EQ(e.leaves[1].clipID, 12u);
    EXPECT_FLOAT_EQ(e.leaves[1].weight, 0.25f);
    EXPECT_TRUE(e.leaves[1].reverse) << "a negative duration plays backwards";
    EXPECT_TRUE(e.leaves[1].mirror);
    EXPECT_EQ(e.leaves[2].clipID, kNoIndex);
    EXPECT_EQ(e.leaves[3].clipID, kNoIndex);
    EXPECT_NEAR(e.output.durationSum, 2.0 * 1.0 * 0.75 + 3.0 * 0.5 * 0.25, 1e-6);

    // Between the third and the missing fourth clip: the missing one adds nothing.
    parameters.SetFloat(kSpeed, 2.5f);
    e.Run(*tree, parameters, &clips.table, 1);
    ASSERT_EQ(e.leaves[0].clipID, 13u);
    // The leaf without a clip still takes a slot with its ID; it is just the duration sum that
    // leaves it out.
    ASSERT_EQ(e.leaves[1].clipID, 14u);
    EXPECT_FALSE(e.leaves[1].reverse);
    EXPECT_NEAR(e.output.durationSum, 4.0 * 2.0 * 0.5, 1e-6);

    // A parameter the controller lacks reads as 0, whatever the last blend left in the buffers.
    BlendTreeConstant* missing = a.Tree({a.Node1D(kMissing, {1, 2}, {0, 1}), a.Leaf(21), a.Leaf(22)});
    e.Run(*missing, parameters, &clips.table, 1);
    ASSERT_EQ(e.leaves[0].clipID, 21u);
    EXPECT_FLOAT_EQ(e.leaves[0].weight, 1.0f);
    EXPECT_EQ(e.leaves[1].clipID, kNoIndex);

    // Leaves that all come out weightless (two centre samples), and trees without nodes: sum 1.
    BlendTreeConstant* weightless = a.Tree({a.Inner(1, kSpeed, kDirection, {1, 2}), a.Leaf(31), a.Leaf(32)});
    // The 2D data is attached by hand after the tree is built. kSpeed is still 2.5, so the input
    // is away from the origin and the zero weights come from the two centres.
    weightless->m_NodeArray[0]->m_Blend2dData.Set(a.Data2D({{0, 0}, {0, 0}}, {}, {}, {}, {}));
    e.Run(*weightless, parameters, &clips.table, 0);
    EXPECT_EQ(e.leaves[0].clipID, kNoIndex);
    EXPECT_EQ(e.output.durationSum, 1.0f);
    e.Run(*a.Tree({}), parameters, &clips.table, 0);
    EXPECT_EQ(e.output.durationSum, 1.0f);

    // A two-dimensional node inside a one-dimensional one: weights multiply down the tree.
    BlendTreeConstant* nested = a.Tree({a.Node1D(kSpeed, {1, 2}, {0, 1}), a.Leaf(41),
                                        a.Inner(1, kSpeed, kDirection, {3, 4, 5}), a.Leaf(42), a.Leaf(43), a.Leaf(44)});
    // Node 2 is the inner 2D node, and its positions follow its child order: (0, 1) is clip 42,
    // (1, 0) is clip 43 and the centre is clip 44.
    nested->m_NodeArray[2]->m_Blend2dData.Set(a.Data2D({{0, 1}, {1, 0}, {0, 0}}, {}, {}, {}, {}));
    // kSpeed is read twice, as the outer 1D input and as the x coordinate of the inner node.
    parameters.SetFloat(kSpeed, 0.5f);
    parameters.SetFloat(kDirection, 0.25f);
    // This tree has six nodes, one more than the scratch arrays of e can hold.
    Evaluation big(4, 6);
    big.Run(*nested, parameters, &clips.table, 0);
    // Outer: 0.5 each. Sector at (0.5, 0.25): alpha 0.5 on (1, 0), beta 0.25 on (0, 1), centre 0.25.
    const float expected[][2] = {{41, 0.5f}, {42, 0.125f}, {43, 0.25f}, {44, 0.125f}};
    // Inner weights are halved by the outer 0.5: 0.5 * 0.25 = 0.125 for clip 42 and 0.5 * 0.5 =
    // 0.25 for clip 43. The IDs share a float array with the weights, which represents such small
    // integers exactly.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(big.leaves[i].clipID, (UInt32)expected[i][0]) << i;
        EXPECT_NEAR(big.leaves[i].weight, expected[i][1], 1e-6) << i;
    }
    // Entries 0 to 3 play leaves 0 to 3: lengths 9, 2, 3, 4 s.
    EXPECT_NEAR(big.output.durationSum, 9 * 0.5 + 2 * 0.125 + 3 * 0.25 + 4 * 0.125, 1e-5);
}
