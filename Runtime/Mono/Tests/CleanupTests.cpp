// The runtime stops once at quit; it cannot start again, so this binary does nothing after it.
#include <gtest/gtest.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ScriptingObjectBridge.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
TEST(ScriptingCleanup, StopsTheRuntimeAfterALoad)
{
    ASSERT_TRUE(MonoTesting::StartHost());
    ASSERT_NE(GetMonoManagerIfExists(), nullptr);
    EXPECT_EQ(GetMonoManagerIfExists()->GetLastLoadResult(), 0);
    EXPECT_NE(GetScriptingObjectBridge(), nullptr);
    CleanupScripting();
    EXPECT_EQ(GetScriptingObjectBridge(), nullptr);
}
} // namespace
