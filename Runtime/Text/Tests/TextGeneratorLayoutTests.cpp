// The generator's three element records against the managed ones they are copied into as raw
// memory: size and field offsets as the runtime lays the managed values out.
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Mono/Tests/ManagedLayout.h"
#include "Runtime/Text/TextGenerator.h"

namespace
{
TEST(TextGeneratorRecordLayout, ManagedRecordsMatchTheNativeOnes)
{
    MonoTesting::ExpectManagedLayout("CorvaEngine", "UIVertex", sizeof(UIVertex),
                                     {{"position", offsetof(UIVertex, position)},
                                      {"color", offsetof(UIVertex, color)},
                                      {"uv", offsetof(UIVertex, uv)}});
    MonoTesting::ExpectManagedLayout("CorvaEngine", "UICharInfo", sizeof(UICharInfo),
                                     {{"cursorPos", offsetof(UICharInfo, cursorPos)},
                                      {"charWidth", offsetof(UICharInfo, charWidth)}});
    MonoTesting::ExpectManagedLayout("CorvaEngine", "UILineInfo", sizeof(UILineInfo),
                                     {{"startCharIdx", offsetof(UILineInfo, startCharIdx)},
                                      {"height", offsetof(UILineInfo, height)}});
    EXPECT_EQ(sizeof(UIVertex), 24u);
    EXPECT_EQ(sizeof(UICharInfo), 12u);
    EXPECT_EQ(sizeof(UILineInfo), 8u);
}
} // namespace
