// The engine assembly built without Particle, a required class nothing else references: one message,
// every other entry filled.
#include <gtest/gtest.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// A fatal failure in a global SetUp keeps GoogleTest from running the tests, so a host that did
// not start is reported by this assertion and not by a null manager later.
class NoParticleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineAssembly = CORVA_ENGINE_NO_PARTICLE_DLL;
        ASSERT_TRUE(StartHost(options));
    }
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new NoParticleEnvironment);

TEST(CommonClasses, AMissingRequiredClassIsLoggedOnceAndTheRestFilled)
{
    int unable = 0;
    // Entries are kept from the start of the host and nothing clears them before this loop, so
    // what was logged while the assemblies loaded is still here.
    for (const LogEntry& entry : LogEntries())
        unable += entry.message.rfind("Unable to find", 0) == 0;
    EXPECT_EQ(CountLog("Unable to find type [CorvaEngine.dll]CorvaEngine.Particle"), 1);
    EXPECT_EQ(unable, 1);
    MonoManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    EXPECT_EQ(common.particle, nullptr);
    // Every required entry but Particle is filled.
    for (const CommonClassEntry& entry : kCommonClassEntries)
    {
        if (entry.lookup == kCommonOptional)
            continue;
        // Each table entry names its slot by a pointer to member: methodMember when the entry has
        // a method name, classMember otherwise. One loop can therefore check the whole table.
        if (entry.methodName)
        {
            EXPECT_NE(common.*entry.methodMember, nullptr) << entry.className << "." << entry.methodName;
        }
        else if (entry.classMember != &CommonScriptingClasses::particle)
        {
            EXPECT_NE(common.*entry.classMember, nullptr) << (entry.className ? entry.className : "special");
        }
    }
}
} // namespace
