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
    return UInt32(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

float ReadSpeed(MonoBehaviour& behaviour)
{
    return *static_cast<float*>(mono_object_unbox(ScriptWorld::CallOn(behaviour, "ReadSpeed")));
}

bool ReadFlag(MonoBehaviour& behaviour)
{
    return *static_cast<bool*>(mono_object_unbox(ScriptWorld::CallOn(behaviour, "ReadFlag")));
}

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
        BoundGenericValue out;
        EXPECT_EQ(c.type, registry.BindGenericFloat(Field(c.field), BodyTransform(), out)) << c.field;
        EXPECT_EQ(c.kind, out.kind) << c.field;
    }
    BoundGenericValue speed;
    ASSERT_EQ(100002, registry.BindGenericFloat(Field("speed"), BodyTransform(), speed));
    EXPECT_EQ(script, speed.targetObject);
    EXPECT_EQ(nullptr, speed.target) << "no raw address into a managed instance";
    EXPECT_EQ(1.5f, AnimationBinding::GetGenericFloatValue(speed));
    AnimationBinding::SetGenericFloatValue(speed, 8.25f);
    EXPECT_EQ(8.25f, ReadSpeed(*script));
    BoundGenericValue flag;
    ASSERT_EQ(100001, registry.BindGenericFloat(Field("flag"), BodyTransform(), flag));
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
    EXPECT_EQ(speed.scriptFieldOffset, again.scriptFieldOffset);

    // A script reference that resolves to something other than a script binds nothing.
    GenericBinding notAScript = Field("speed");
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
    ASSERT_EQ(100002, registry.BindGenericFloat(Field("speed"), BodyTransform(), speed));
    BoundCurve legacy;
    ASSERT_TRUE(AnimationBinder::BindCurve(CurveID("Body", 114, "speed", script->GetScript(), 0),
                                           *root->GetTransform(), legacy));
    EXPECT_EQ(kBindFloat, legacy.GetKind());
    MonoObject* before = script->GetInstance();
    const int scriptID = script->GetScript()->GetInstanceID();
    script->SetScript(0, nullptr);
    script->SetScript(scriptID, nullptr);
    mono_gc_collect(mono_gc_max_generation());
    ASSERT_NE(before, script->GetInstance());
    AnimationBinding::SetGenericFloatValue(speed, 2.5f);
    EXPECT_EQ(2.5f, ReadSpeed(*script));
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(legacy, 6.0f));
    EXPECT_EQ(6.0f, ReadSpeed(*script));
}

TEST_F(ScriptBindingWorld, LegacyBindingsOfScriptFields)
{
    Transform& rootTransform = *root->GetTransform();
    MonoScript* owner = script->GetScript();
    BoundCurve bound;
    ASSERT_TRUE(AnimationBinder::BindCurve(CurveID("Body", 114, "flag", owner, 0), rootTransform, bound));
    EXPECT_EQ(kBindFloatToBool, bound.GetKind());
    EXPECT_TRUE(AnimationBinding::SetBoundCurveFloatValue(bound, 1.0f));
    EXPECT_TRUE(ReadFlag(*script));
    BoundCurve none;
    EXPECT_FALSE(AnimationBinder::BindCurve(CurveID("Body", 114, "count", owner, 0), rootTransform, none));
    EXPECT_FALSE(AnimationBinder::BindCurve(CurveID("Body", 114, "level", owner, 0), rootTransform, none));
    EXPECT_FALSE(AnimationBinder::BindCurve(CurveID("Body", 114, "speed", nullptr, 0), rootTransform, none));
}

TEST_F(ScriptBindingWorld, TheEnabledFlagThroughTheScriptBindingsRegistrant)
{
    AnimationBindingRegistry& registry = *GetAnimationBindingRegistry();
    IAnimationBinding* enabled = registry.GetBinding(24);
    ASSERT_NE(nullptr, enabled);
    GenericBinding binding = Field("m_Enabled");
    binding.customType = 24;
    ASSERT_TRUE(enabled->GenerateBinding("m_Enabled", false, binding));
    BoundGenericValue out;
    ASSERT_EQ(100001, registry.BindGenericFloat(binding, BodyTransform(), out));
    EXPECT_EQ(24, out.kind);
    EXPECT_EQ(script, out.targetObject);
    AnimationBinding::SetGenericFloatValue(out, 0.0f);
    EXPECT_FALSE(script->GetEnabled());
    EXPECT_EQ(0.0f, AnimationBinding::GetGenericFloatValue(out));
    AnimationBinding::SetGenericFloatValue(out, 1.0f);
    EXPECT_TRUE(script->GetEnabled());
}
