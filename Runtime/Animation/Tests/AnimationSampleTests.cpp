// Sampling and blending, with expected values worked out here from the clips' linear curves and
// the weight rules: normalisation, layers taking their share first, q and -q, one-key curves, a
// destroyed target, state order, and the general path against the fast path.
#include <cmath>

#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

using namespace AnimationTesting;

namespace
{
class AnimationSampling : public AnimationWorld
{
};

const Vector3f kZero(0, 0, 0);

Vector3f Constant(float x)
{
    return Vector3f(x, 0, 0);
}

// Enabled at that weight now (a blend of length 0 reaches it only at the next update).
void Weigh(Animation& animation, const char* name, float weight)
{
    animation.Blend(name, weight, 0);
    animation.GetState(name)->SetWeight(weight);
}
} // namespace

TEST_F(AnimationSampling, OneStateWritesItsValuesWhateverItsWeight)
{
    AnimationClip& a = NewPositionClip("a", 2, kWrapLoop, Vector3f(1, 2, 3), Vector3f(3, 6, 9));
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&a});
    Weigh(animation, "a", 0.3f);
    Advance(0.5);
    // 0.5 of 2 seconds: a quarter of the way.
    const Vector3f p = RootPosition(object);
    EXPECT_NEAR(1.5f, p.x, 1e-5);
    EXPECT_NEAR(3.0f, p.y, 1e-5);
    EXPECT_NEAR(4.5f, p.z, 1e-5);
}

TEST_F(AnimationSampling, WeightsShareOutByLayerHigherLayersFirst)
{
    struct Case
    {
        int layerA, layerB;
        float weightA, weightB;
        float expectRoot;  // a animates 2, b animates 10 at the root
    };
    // Same layer: normalised shares. Higher layer first: what it takes (up to 1) the lower cannot.
    const Case cases[] = {
        {0, 0, 1, 1, 6},          {0, 0, 1, 3, 2 * 0.25f + 10 * 0.75f}, {0, 1, 1, 1, 10},
        {0, 1, 1, 0.25f, 2 * 0.75f + 10 * 0.25f}, {1, 0, 0.5f, 1, 2 * 0.5f + 10 * 0.5f},
        {0, 0, 0.2f, 0.2f, 6},
    };
    for (const Case& c : cases)
    {
        AnimationClip& a = NewPositionClip("a", 1, kWrapLoop, Constant(2), Constant(2));
        AddRotationCurve(a, "", Quaternionf(0, 0, 0, 1), 1);
        AnimationClip& b = NewPositionClip("b", 1, kWrapLoop, Constant(10), Constant(10));
        // Only a animates the child: a higher layer b leaves it to a, whole.
        a.GetPositionCurves().push_back(a.GetPositionCurves()[0]);
        a.GetPositionCurves().back().path = "child";
        a.GetPositionCurves().back().curve.GetKeys()[0].value = Constant(4);
        a.GetPositionCurves().back().curve.GetKeys()[1].value = Constant(4);
        a.GetPositionCurves().back().curve.InvalidateCache();
        a.OnAfterLoad(0);
        Corva::GameObject& object = NewObject("o");
        Corva::GameObject& child = NewObject("child");
        child.GetTransform()->SetParent(object.GetTransform());
        Animation& animation = AddAnimation(object, {&a, &b});
        animation.GetState("a")->SetLayer(c.layerA);
        animation.GetState("b")->SetLayer(c.layerB);
        Weigh(animation, "a", c.weightA);
        Weigh(animation, "b", c.weightB);
        animation.Sample();
        EXPECT_NEAR(c.expectRoot, RootPosition(object).x, 1e-5)
            << c.layerA << "/" << c.layerB << " " << c.weightA << "/" << c.weightB;
        EXPECT_NEAR(4.0f, RootPosition(child).x, 1e-5);
    }
}

TEST_F(AnimationSampling, OppositeQuaternionsBlendWithoutCancelling)
{
    const float s = std::sqrt(0.5f);
    AnimationClip& a = NewPositionClip("a", 1, kWrapLoop, kZero, kZero);
    AddRotationCurve(a, "", Quaternionf(0, s, 0, s), 1);
    AnimationClip& b = NewPositionClip("b", 1, kWrapLoop, kZero, kZero);
    AddRotationCurve(b, "", Quaternionf(0, -s, 0, -s), 1);
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&a, &b});
    Weigh(animation, "a", 1);
    Weigh(animation, "b", 1);
    animation.Sample();
    const Quaternionf q = object.GetTransform()->GetLocalRotation();
    // The same rotation either way: |dot| with the input is 1.
    EXPECT_NEAR(1.0f, std::fabs(q.y * s + q.w * s), 1e-5);
    EXPECT_NEAR(0.0f, q.x, 1e-6);
}

TEST_F(AnimationSampling, OneKeyCurvesNeverWrite)
{
    AnimationClip& a = NewPositionClip("a", 1, kWrapLoop, Constant(5), Constant(5));
    a.GetPositionCurves()[0].curve.GetKeys().resize_uninitialized(1);
    a.GetPositionCurves()[0].curve.InvalidateCache();
    AddRotationCurve(a, "", Quaternionf(0, 0, 0, 1), 1);
    a.OnAfterLoad(0);
    Corva::GameObject& object = NewObject("o");
    object.GetTransform()->SetLocalPosition(Constant(-3));
    Animation& animation = AddAnimation(object, {&a});
    animation.Play("a", 0);
    Advance(0.5);
    EXPECT_EQ(-3.0f, RootPosition(object).x);
}

TEST_F(AnimationSampling, ADestroyedTargetForcesARebind)
{
    AnimationClip& a = NewPositionClip("a", 1, kWrapLoop, Constant(5), Constant(5), "child");
    Corva::GameObject& object = NewObject("o");
    Corva::GameObject* child = &GameObjectTesting::MakeGameObject("child");
    child->GetTransform()->SetParent(object.GetTransform());
    Animation& animation = AddAnimation(object, {&a});
    animation.Play("a", 0);
    Advance(0.25);
    EXPECT_EQ(5.0f, child->GetTransform()->GetLocalPosition().x);
    ASSERT_EQ(1u, animation.GetBoundCurves().size());
    EXPECT_EQ(kBindTransformPosition, animation.GetBoundCurves()[0].GetKind());
    GameObjectTesting::DestroyHierarchy(*child);
    // The stale target is never written; the new child of that name binds.
    Advance(0.5);
    Corva::GameObject& second = NewObject("child");
    second.GetTransform()->SetParent(object.GetTransform());
    animation.Rewind();
    // The binding stays valid until it is checked; a changed state set rebinds.
    animation.AddClip(a, "again", Animation::kWholeClipFirst, Animation::kWholeClipLast, false);
    Advance(0.75);
    EXPECT_EQ(5.0f, second.GetTransform()->GetLocalPosition().x);
}

TEST_F(AnimationSampling, StatesSortByLayerThenNameDescending)
{
    std::vector<AnimationClip*> clips;
    for (const char* name : {"ab", "b", "a", "abc"})
        clips.push_back(&NewPositionClip(name, 1, kWrapLoop, kZero, kZero));
    Animation& animation = AddAnimation(NewObject("o"), clips);
    animation.GetState("a")->SetLayer(2);
    animation.Play("b", 0);
    Advance(0.1);
    std::vector<std::string> order;
    for (AnimationState* state : animation.GetStatesRaw())
        order.push_back(state->GetName());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "abc", "ab"}), order);
}

TEST_F(AnimationSampling, GeneralPathAgreesWithTheFastPath)
{
    // 33 states taking part go through the general path; 32 of them plus one inactive go through
    // the fast one. Each writes x = its index; weights 1 + index / 10.
    const auto run = [&](int active, float& outX) {
        std::vector<AnimationClip*> clips;
        for (int i = 0; i < 33; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "s%02d", i);
            clips.push_back(&NewPositionClip(name, 1, kWrapLoop, Constant(float(i)), Constant(float(i))));
        }
        Corva::GameObject& object = NewObject("o");
        Animation& animation = AddAnimation(object, clips);
        for (int i = 0; i < active; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "s%02d", i);
            Weigh(animation, name, 1.0f + float(i) / 10.0f);
        }
        animation.Sample();
        outX = RootPosition(object).x;
        return animation.GetActiveStateCount();
    };
    const auto expected = [](int active) {
        double sum = 0, weighted = 0;
        for (int i = 0; i < active; ++i)
        {
            sum += 1.0 + i / 10.0;
            weighted += (1.0 + i / 10.0) * i;
        }
        return weighted / sum;
    };
    float general = 0, fast = 0;
    run(33, general);
    EXPECT_EQ(32, run(32, fast));
    EXPECT_NEAR(expected(33), general, 1e-4);
    EXPECT_NEAR(expected(32), fast, 1e-4);
}

TEST_F(AnimationSampling, AHigherLayerHidesALowerOneEvenPastAStateThatAnimatesSomethingElse)
{
    // Layer 2: a animates the root. Layer 1: z animates only the child, c the root. Sorted a, z, c;
    // z between them leaves the layers apart, so a's full weight leaves c nothing at the root.
    AnimationClip& a = NewPositionClip("a", 1, kWrapLoop, Constant(2), Constant(2));
    AnimationClip& z = NewPositionClip("z", 1, kWrapLoop, Constant(4), Constant(4), "child");
    AnimationClip& c = NewPositionClip("c", 1, kWrapLoop, Constant(10), Constant(10));
    Corva::GameObject& object = NewObject("o");
    Corva::GameObject& child = NewObject("child");
    child.GetTransform()->SetParent(object.GetTransform());
    Animation& animation = AddAnimation(object, {&a, &z, &c});
    animation.GetState("a")->SetLayer(2);
    animation.GetState("z")->SetLayer(1);
    animation.GetState("c")->SetLayer(1);
    Weigh(animation, "a", 1);
    Weigh(animation, "z", 1);
    Weigh(animation, "c", 1);
    animation.Sample();
    EXPECT_NEAR(2.0f, RootPosition(object).x, 1e-5);
    EXPECT_NEAR(4.0f, RootPosition(child).x, 1e-5);
}
