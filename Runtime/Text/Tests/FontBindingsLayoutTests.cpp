// The managed CharacterInfo against the record the font's calls convert to and from: size and
// field offsets as the runtime lays the managed value out.
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Mono/Tests/ManagedLayout.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontBindings.h"

namespace
{
TEST(CharacterInfoLayout, ManagedRecordMatchesTheConvertedOne)
{
    // Fields are paired by their managed names, so renaming or moving one on either side must be
    // matched on the other. The last-used frame has no entry here.
    MonoTesting::ExpectManagedLayout("CorvaEngine", "CharacterInfo", sizeof(ScriptingCharacterInfo),
                                     {{"index", offsetof(ScriptingCharacterInfo, index)},
                                      {"uv", offsetof(ScriptingCharacterInfo, uv)},
                                      {"vert", offsetof(ScriptingCharacterInfo, vert)},
                                      {"width", offsetof(ScriptingCharacterInfo, width)},
                                      {"size", offsetof(ScriptingCharacterInfo, size)},
                                      {"style", offsetof(ScriptingCharacterInfo, style)},
                                      {"flipped", offsetof(ScriptingCharacterInfo, flipped)}});
    // Literal numbers also catch a change made to both sides at once. The fields before flipped
    // take 4 + 16 + 16 + 4 + 4 + 4 = 48 bytes, and flipped fills the remaining 4.
    EXPECT_EQ(sizeof(ScriptingCharacterInfo), 52u);
    EXPECT_EQ(offsetof(ScriptingCharacterInfo, flipped), 48u);
}

// Every field crosses except the last-used frame, which a record from a script starts at 0.
TEST(CharacterInfoLayout, ConversionCarriesEveryFieldButTheFrame)
{
    CharacterInfo record;
    // The largest unsigned index has to come out as -1 and return unchanged, which shows that the
    // bits survive the change of sign.
    record.index = 0xFFFFFFFFu;
    // These fractions are exact in binary floating point, and the negative heights match the sign
    // that font records use.
    record.uv = Rectf(0.25f, 0.5f, 0.125f, -0.0625f);
    record.vert = Rectf(1.0f, -2.0f, 8.0f, -10.0f);
    record.width = 9.5f;
    record.size = 20;
    record.style = 3;
    // Not zero, so that the 0 expected at the end proves the frame was dropped rather than carried
    // over.
    record.lastUsedFrame = 77;
    record.flipped = true;
    const ScriptingCharacterInfo value = CharacterInfoToScripting(record);
    EXPECT_EQ(value.index, -1);
    EXPECT_EQ(value.uv, record.uv);
    EXPECT_EQ(value.vert, record.vert);
    EXPECT_EQ(value.width, 9.5f);
    EXPECT_EQ(value.size, 20);
    EXPECT_EQ(value.style, 3);
    // The bool crosses as the integer 1 and becomes a bool again on the way back.
    EXPECT_EQ(value.flipped, 1);
    const CharacterInfo back = CharacterInfoFromScripting(value);
    EXPECT_EQ(back.index, 0xFFFFFFFFu);
    EXPECT_EQ(back.uv, record.uv);
    EXPECT_EQ(back.vert, record.vert);
    EXPECT_EQ(back.width, 9.5f);
    EXPECT_EQ(back.size, 20);
    EXPECT_EQ(back.style, 3);
    EXPECT_TRUE(back.flipped);
    EXPECT_EQ(back.lastUsedFrame, 0);
}
} // namespace
