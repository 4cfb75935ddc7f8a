// Starts the managed runtime once for the whole binary, before the first test.
#include <gtest/gtest.h>

#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
class MonoHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(MonoTesting::StartHost()); }
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new MonoHostEnvironment);
} // namespace
