// A stand-in engine assembly built without GUIStyle: one message, every other entry filled.
#include <gtest/gtest.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// Starts the host on the engine assembly that has no GUIStyle. StartHost takes effect once per
// process and later calls return the first result, so this choice of assembly holds for the whole
// test binary.
class NoGUIStyleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineAssembly = CORVA_TEST_ENGINE_NO_GUISTYLE_DLL;
        ASSERT_TRUE(StartHost(options));
    }
};

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the environment and deletes it, which is why nothing here does.
const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new NoGUIStyleEnvironment);

TEST(CommonClasses, AMissingRequiredClassIsLoggedOnceAndTheRestFilled)
{
    int unable = 0;
    // A backward search from position 0 can match only at the start of the message, so this is a
    // prefix test; the comparison adds 0 or 1 to the count.
    for (const LogEntry& entry : LogEntries())
        unable += entry.message.rfind("Unable to find", 0) == 0;
    EXPECT_EQ(CountLog("Unable to find type [CorvaEngine.dll]CorvaEngine.GUIStyle"), 1);
    EXPECT_EQ(unable, 1);
    MonoManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    EXPECT_EQ(common.guiStyle, nullptr);
    // Every required entry but GUIStyle is filled.
    for (const CommonClassEntry& entry : kCommonClassEntries)
    {
        if (entry.lookup == kCommonOptional)
            continue;
        if (entry.methodName)
            EXPECT_NE(common.*entry.methodMember, nullptr) << entry.className << "." << entry.methodName;
        else if (entry.classMember != &CommonScriptingClasses::guiStyle)
            EXPECT_NE(common.*entry.classMember, nullptr) << (entry.className ? entry.className : "special");
    }
}
} // namespace
