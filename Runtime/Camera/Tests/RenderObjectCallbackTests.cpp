// The render manager's OnRenderObject callers on the real managed runtime: script components
// whose script has the method join its list when added to their managers and are called in
// order; one switched off during the walk is not called, one switched on waits for the next walk.
#include <gtest/gtest.h>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
using namespace ScriptWorld;

MonoBehaviour& RenderObjectScript(Corva::GameObject& gameObject, const char* label, const char* disable,
                                  const char* enable, bool enabled = true)
{
    MonoBehaviour& behaviour = AddScript(gameObject, "RenderObjectScript", enabled);
    void* arguments[] = {CreateScriptingString(label), CreateScriptingString(disable), CreateScriptingString(enable)};
    CallOn(behaviour, "Setup", arguments);
    return behaviour;
}

TEST(RenderObjectCallbacks, BehavioursSwitchedDuringTheWalkAreSkippedOrWaitForTheNextOne)
{
    Ensure();
    CreateRenderManager();
    RenderManager& manager = GetRenderManager();
    Corva::GameObject& gameObject = MakeGameObject("scripts");
    AddScript(gameObject, "NoRenderObjectScript");
    MonoBehaviour& a = RenderObjectScript(gameObject, "a", "", "");
    MonoBehaviour& b = RenderObjectScript(gameObject, "b", "c", "d");
    MonoBehaviour& c = RenderObjectScript(gameObject, "c", "", "");
    MonoBehaviour& d = RenderObjectScript(gameObject, "d", "", "", false);
    EXPECT_EQ(manager.GetOnRenderObjectList().size_slow(), 3);
    TakeTrace();

    manager.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeTrace(), "a;b;");
    EXPECT_FALSE(c.GetRenderObjectNode().IsInList());
    EXPECT_TRUE(d.GetRenderObjectNode().IsInList());
    manager.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeTrace(), "a;b;d;");

    // The list ends in its order; a behaviour switched off leaves it, one switched on joins at the end.
    a.SetEnabled(false);
    a.SetEnabled(true);
    manager.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeTrace(), "b;d;a;");

    // The manager goes first: the behaviours stay, unlinked, and are destroyed safely later.
    DestroyRenderManager();
    EXPECT_FALSE(a.GetRenderObjectNode().IsInList());
    EXPECT_FALSE(b.GetRenderObjectNode().IsInList());
    c.SetEnabled(true);
    EXPECT_FALSE(c.GetRenderObjectNode().IsInList());
    DestroyObjectChecked(&gameObject, true);
}
} // namespace
