// Bindings of script fields and of a script's enabled flag, on scripts compiled with mcs and run
// by the embedded runtime: generic (hashed) and legacy (named) bindings, the fields that must not
// bind, and writes that reach the script's live managed instance.
#include <gtest/gtest.h>
#include <zlib.h>

#include <mono/metadata/mono-gc.h>

#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
UInt32 Crc(const char* text)
{
    // Hashes with zlib, not with the engine's own routine, so the two have to agree for a binding
    // to be found.
    return UInt32(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

// Asks the script through a managed call and unboxes the result, so a check sees what the script
// itself sees and does not rely on the binding under test.
float ReadSpeed(MonoBehaviour& behaviour)
{
    return *static_cast<float*>(mono_object_unbox(ScriptWorld::CallOn(behaviour, "ReadSpeed")));
}

bool ReadFlag(MonoBehaviour& behaviour)
{
    return *static_cast<bool*>(mono_object_unbox(ScriptWorld::CallOn(behaviour, "ReadFlag")));
}

// The script's own count of the notifications it has received; the animator test compares it with
// the number of writes.
int ReadApplied(MonoBehaviour& behaviour)
{
    return *static_cast<int*>(mono_object_unbox(ScriptWorld::CallOn(behaviour, "ReadApplied")));
}

// A clip made for the animator whose curves are all dense, one per binding.
AnimationClip* NewGenericClip(const std::vector<GenericBinding>& bindings)
{
    // The muscle data is built in the clip's own allocator because the clip keeps pointers to it
    // after this function returns.
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    tarvolo::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    auto* muscle = allocator.Construct<tarvolo::ClipMuscleConstant>();
    auto* data = allocator.Construct<tarvolo::Clip>();
    // Only the number of curves is set and no samples are stored. That is enough to create
    // bindings, but such a clip has nothing to play.
    data->m_DenseClip.m_CurveCount = (UInt32)bindings.size();
    muscle->m_Clip.Set(data);
    // Index 0 would name a real curve, so -1 is written everywhere to say that no muscle value has
    // one.
    for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
        muscle->m_IndexArray[i] = -1;
    clip->SetMuscleClip(muscle, 1024);
    // Binding i belongs to dense curve i, so the order of the list matters.
    for (const GenericBinding& b : bindings)
        clip->GetBindingConstant().genericBindings.push_back(b);
    return clip;
}

// Each test gets a Root with a child Body that carries the script. Paths are relative to Root,
// hence the path "Body" in the bindings.
class ScriptBindingWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptWorld::Ensure();
        if (!GetAnimationBindingRegistry())
            CreateAnimationBindingRegistry();
        // The script binding registers into the registry that exists now.
        CleanupMonoBehaviourPropertyBinding();
        InitializeMonoBehaviourPropertyBinding();
        root = &ScriptWorld::MakeGameObject("Root");
        holder = &ScriptWorld::MakeGameObject("Body");
        ScriptWorld::SetParent(*holder, *root);
        script = &ScriptWorld::AddScript(*holder, "AnimatedFields");
        ScriptWorld::TakeTrace();
    }

    // Builds the hashed form of a binding: path and field as CRCs and the script as an instance
    // ID. It always points at Body, so a test that wants another object replaces the path and the
    // script.
    GenericBinding Field(const char* name)
    {
        GenericBinding binding;
        binding.path = Crc("Body");
        binding.classID = 114;
        binding.script = PPtr<Object>(script->GetScript()->GetInstanceID());
        binding.attribute = Crc(name);
        return binding;
    }

    Transform& BodyTransform() { return *holder->GetTransform(); }

    Corva::GameObject* root = nullptr;
    Corva::GameObject* holder = nullptr;
    MonoBehaviour* script = nullptr;
};
} // namespace

TEST_F(ScriptBindingWorld, GenericBindingsOfScriptFields)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    struct Case
    {
        // A type of -1 means the field is refused, and the result must then have kind 0.
        const char* field;
        int type;
        int kind;
    };
    const Case cases[] = {{"speed", 100002, kBindFloatField},
                          {"flag", 100001, kBindBoolField},
                          {"level", -1, 0},  // a byte without the boolean flag
                          {"count", -1, 0},  // int fields never bind
                          {"m_Enabled", -1, 0}};
    for (const Case& c : cases)
    {
        // A fresh result for each case, so that a refused field cannot pass on the kind left by
        // the one before.
        BoundGenericValue out;
        EXPECT_EQ(c.type, registry.BindGenericFloat(Field(c.field), BodyTransform(), out)) << c.field;
        EXPECT_EQ(c.kind, out.kind) << c.field;
    }
    BoundGenericValue speed;
    ASSERT_EQ(100002, registry.BindGenericFloat(Field("speed"), BodyTransform(), speed));
    EXPECT_EQ(script, speed.targetObject);
    EXPECT_EQ(nullptr, speed.target) << "no raw address into a managed instance";
    // 1.5 is the value the script gives the field itself, so this read already has to reach the
    // managed instance.
    EXPECT_EQ(1.5f, AnimationBinding::GetGenericFloatValue(speed));
    AnimationBinding::SetGenericFloatValue(speed, 8.25f);
    EXPECT_EQ(8.25f, ReadSpeed(*script));
    BoundGenericValue flag;
    ASSERT_EQ(100001, registry.BindGenericFloat(Field("flag"), BodyTransform(), flag));
    // A float counts as true by its size, not its sign: -0.5 sets the flag, while 0.0005 is near
    // enough to zero to clear it.
    AnimationBinding::SetGenericFloatValue(flag, -0.5f);
    EXPECT_TRUE(ReadFlag(*script));
    AnimationBinding::SetGenericFloatValue(flag, 0.0005f);
    EXPECT_FALSE(ReadFlag(*script));

    // The engine event of row 1 drops the script tables; the next binding builds them again.
    EXPECT_FALSE(registry.GetScriptTables().empty());
    GetGlobalCallbacks().Invoke(kCallbackAnimator);
    EXPECT_TRUE(registry.GetScriptTables().empty());
    BoundGenericValue again;
    EXPECT_EQ(100002, registry.BindGenericFloat(Field("speed"), BodyTransform(), again));
    // The rebuilt tables describe the same class, so the field must come out at the same offset as
    // before.
    EXPECT_EQ(speed.scriptFieldOffset, again.scriptFieldOffset);

    // A script reference that resolves to something other than a script binds nothing.
    GenericBinding notAScript = Field("speed");
    // The ID belongs to the game object, so it does resolve, but not to a script.
    notAScript.script = PPtr<Object>(holder->GetInstanceID());
    BoundGenericValue out;
    EXPECT_EQ(-1, registry.BindGenericFloat(notAScript, BodyTransform(), out));
    EXPECT_EQ(kUnboundGenericValue, out.kind);
}

// Script instances are held by pinned handles here, so the collector does not move them; a
// rebuilt instance leaves the old address stale the same way: the bound field is written into the
// instance the script has now.
TEST_F(ScriptBindingWorld, WritesReachTheLiveInstanceAfterItMoves)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    BoundGenericValue speed;
    // Both kinds of binding are made before the instance is replaced and are not renewed
    // afterwards; that is the point of the test.
    ASSERT_EQ(100002, registry.BindGenericFloat(Field("speed"), BodyTransform(), speed));
    BoundCurve legacy;
    ASSERT_TRUE(AnimationBinder::BindCurve(CurveID("Body", 114, "speed", script->GetScript(), 0),
                                           *root->GetTransform(), legacy));
    EXPECT_EQ(kBindFloat, legacy.GetKind());
    // Kept only to compare addresses; it must not be read through once the script has been
    // rebuilt.
    MonoObject* before = script->GetInstance();
    const int scriptID = script->GetScript()->GetInstanceID();
    // Detaching the script and attaching the same one again gives the behaviour a new managed
    // instance while the behaviour object, which the bindings refer to, stays the same.
    script->SetScript(0, nullptr);
    script->SetScript(scriptID, nullptr);
    // A full collection lets the old instance be reclaimed before the writes, so an address
    // remembered at bind time would point at dead memory.
    mono_gc_collect(mono_gc_max_generation());
    ASSERT_NE(before, script->GetInstance());
    AnimationBinding::SetGenericFloatValue(speed, 2.5f);
    EXPECT_EQ(2.5f, ReadSpeed(*script));
    // A different value from the one before, so the read that follows can only pass if this write
    // arrived too.
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(legacy, 6.0f));
    EXPECT_EQ(6.0f, ReadSpeed(*script));
}

TEST_F(ScriptBindingWorld, LegacyBindingsOfScriptFields)
{
    Transform& rootTransform = *root->GetTransform();
    MonoScript* owner = script->GetScript();
    BoundCurve bound;
    // The legacy form names the path and field as text and searches from the root, whereas the
    // generic form is handed the transform of the object itself.
    ASSERT_TRUE(AnimationBinder::BindCurve(CurveID("Body", 114, "flag", owner, 0), rootTransform, bound));
    EXPECT_EQ(kBindFloatToBool, bound.GetKind());
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(bound, 1.0f));
    EXPECT_TRUE(ReadFlag(*script));
    BoundCurve none;
    // The same refusals as for generic bindings: an int field and a byte that is not a boolean.
    EXPECT_FALSE(AnimationBinder::BindCurve(CurveID("Body", 114, "count", owner, 0), rootTransform, none));
    EXPECT_FALSE(AnimationBinder::BindCurve(CurveID("Body", 114, "level", owner, 0), rootTransform, none));
    // The field exists, but without the owning script there is no class to look it up in.
    EXPECT_FALSE(AnimationBinder::BindCurve(CurveID("Body", 114, "speed", nullptr, 0), rootTransform, none));
}

TEST_F(ScriptBindingWorld, TheEnabledFlagThroughTheScriptBindingsRegistrant)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    IAnimationBinding* enabled = registry.GetBinding(24);
    ASSERT_NE(nullptr, enabled);
    GenericBinding binding = Field("m_Enabled");
    // The custom type sends the binding to the registrant fetched above. Without it m_Enabled is
    // treated as a script field and refused, as the generic test shows.
    binding.customType = 24;
    ASSERT_TRUE(enabled->GenerateBinding("m_Enabled", false, binding));
    BoundGenericValue out;
    // The reported type is the same 100001 as for a boolean field; the kind, 24, is what tells the
    // two apart when a value is written.
    ASSERT_EQ(100001, registry.BindGenericFloat(binding, BodyTransform(), out));
    EXPECT_EQ(24, out.kind);
    EXPECT_EQ(script, out.targetObject);
    AnimationBinding::SetGenericFloatValue(out, 0.0f);
    EXPECT_FALSE(script->GetEnabled());
    EXPECT_EQ(0.0f, AnimationBinding::GetGenericFloatValue(out));
    AnimationBinding::SetGenericFloatValue(out, 1.0f);
    EXPECT_TRUE(script->GetEnabled());
}

// An Animator's controller set over two scripts' fields and another object's active state: each
// script hears once per write, after all of its fields were written.
TEST_F(ScriptBindingWorld, AnAnimatorSetTellsEachScriptOnceAfterItsFields)
{
    Corva::GameObject& arm = ScriptWorld::MakeGameObject("Arm");
    ScriptWorld::SetParent(arm, *root);
    MonoBehaviour& other = ScriptWorld::AddScript(arm, "AnimatedFields");
    // Starts as a binding to Body; path and script are then replaced, leaving the field's hash.
    // Both objects carry the same script class, so their speed bindings must not be mixed up.
    GenericBinding armSpeed = Field("speed");
    armSpeed.path = Crc("Arm");
    armSpeed.script = PPtr<Object>(other.GetScript()->GetInstanceID());
    GenericBinding armActive;
    armActive.path = Crc("Arm");
    armActive.classID = 1;
    armActive.attribute = Crc("m_IsActive");
    // Body's two fields are kept apart on purpose by the two bindings for Arm. Telling a script
    // whenever the target changes along this list would notify Body twice.
    AnimationClip* clip = NewGenericClip({Field("speed"), armSpeed, armActive, Field("flag")});

    tarvolo::memory::ChainedAllocator constants;
    tarvolo::ControllerConstant& controller = tarvolo::testdata::BuildController(constants);
    const tarvolo::AvatarConstant& avatar = *constants.Construct<tarvolo::AvatarConstant>();
    tarvolo::testdata::CountingAllocator allocator;
    AnimationSetBindings* shared = CreateAnimationSetBindings(&controller, {PPtr<AnimationClip>(clip)}, allocator);
    ASSERT_NE(nullptr, shared);
    ASSERT_EQ(4u, shared->floatBindingCount);
    ControllerBindingSet* set =
        AnimatorBindings::CreateControllerBindingSet(*shared, *root->GetTransform(), avatar, controller, true, allocator);
    ASSERT_NE(nullptr, set);
    // The places are looked up because the shared set need not keep the clip's order; -1 means not
    // found.
    int bodySpeed = -1, bodyFlag = -1, otherSpeed = -1;
    for (UInt32 i = 0; i < set->floatCount; ++i)
    {
        // Entry i of the shared bindings, of the bound floats and of the value arrays all describe
        // the same value.
        const GenericBinding& b = shared->floatBindings[i];
        // Body has just two bindings of this class, so whatever is not speed is flag. The active
        // state has another class and is skipped.
        if (b.classID == 114 && b.path == Crc("Body"))
            (b.attribute == Crc("speed") ? bodySpeed : bodyFlag) = (int)i;
        else if (b.classID == 114)
            otherSpeed = (int)i;
    }
    ASSERT_TRUE(bodySpeed >= 0 && bodyFlag >= 0 && otherSpeed >= 0);
    EXPECT_EQ(script, set->floats[bodySpeed].targetObject);
    EXPECT_EQ(&other, set->floats[otherSpeed].targetObject);
    // The defaults were read from the live instances.
    const tarvolo::ValueArray& defaults = *set->bindingData->defaultValues;
    // 1.5 and false are what the script starts with, so the defaults come from the instance and
    // are not simply zeroed.
    EXPECT_EQ(1.5f, defaults.m_FloatValues[bodySpeed]);
    EXPECT_EQ(0.0f, defaults.m_FloatValues[bodyFlag]);

    tarvolo::ValueArray* values = tarvolo::CreateValueArray(set->bindingData->valueConstant, allocator);
    ASSERT_EQ(4u, values->m_FloatCount);
    // The 1 turns the flag on and keeps Arm active; the two speeds are then set to different
    // values so that crossed targets would be noticed.
    for (UInt32 i = 0; i < 4; ++i)
        values->m_FloatValues[i] = 1.0f;
    values->m_FloatValues[bodySpeed] = 4.0f;
    values->m_FloatValues[otherSpeed] = 8.0f;
    // The second run writes the same values again and must still notify, so the count follows the
    // number of writes, not of changes.
    for (int run = 1; run <= 2; ++run)
    {
        AnimatorBindings::SetGenericFloatValues(set, *values);
        EXPECT_EQ(4.0f, ReadSpeed(*script));
        EXPECT_TRUE(ReadFlag(*script));
        EXPECT_EQ(8.0f, ReadSpeed(other));
        EXPECT_EQ(run, ReadApplied(*script)) << "speed and flag, one notification";
        EXPECT_EQ(run, ReadApplied(other));
    }

    // Released in the reverse order of creation: the array was laid out from the set, the set was
    // built on the shared bindings, and those came from the clip.
    tarvolo::DestroyValueArray(values, allocator);
    AnimatorBindings::DestroyControllerBindingSet(set, allocator);
    DestroyAnimationSetBindings(shared, allocator);
    DestroySingleObject(clip);
}

