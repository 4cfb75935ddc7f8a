// The managed CombineInstance against the record the combine call reads from a script's array:
// size and field offsets as the runtime lays the managed value out.
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Mono/Tests/ManagedLayout.h"
#include "Runtime/ScriptBindings/ScriptingCombineInstance.h"

namespace
{
TEST(CombineInstanceLayout, ManagedRecordMatchesTheNativeOne)
{
    MonoTesting::ExpectManagedLayout("CorvaEngine", "CombineInstance", sizeof(ScriptingCombineInstance),
                                     {{"meshInstanceID", offsetof(ScriptingCombineInstance, meshInstanceID)},
                                      {"subMeshIndex", offsetof(ScriptingCombineInstance, subMeshIndex)},
                                      {"transform", offsetof(ScriptingCombineInstance, transform)}});
    EXPECT_EQ(72u, sizeof(ScriptingCombineInstance));
    EXPECT_EQ(8u, offsetof(ScriptingCombineInstance, transform));
}
} // namespace
