// The engine assembly as the application ships it, without the test variant's probes: the host
// finds every class it requires by name in it, silently.
#include <gtest/gtest.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

class ProductEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineAssembly = CORVA_ENGINE_DLL;
        ASSERT_TRUE(StartHost(options));
    }
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new ProductEnvironment);

TEST(ProductAssembly, LoadsWithEveryRequiredCommonEntryAndNoMissingType)
{
    for (const LogEntry& entry : LogEntries())
        EXPECT_NE(entry.message.rfind("Unable to find", 0), 0u) << entry.message;
    MonoManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    ExpectEveryRequiredCommonEntry();
    // Test code stays out of the product.
    EXPECT_EQ(manager->FindClassInAssembly("CorvaEngine.dll", "CorvaEngine", "HostTestCalls"), nullptr);
    EXPECT_EQ(manager->FindClassInAssembly("CorvaEngine.dll", "CorvaEngine", "ShellNotificationLog"), nullptr);
}
} // namespace
