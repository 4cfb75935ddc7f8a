// The text asset's text rules: what is kept of text that is not valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/TextAsset.h"

namespace
{
TEST(TextAssetText, InvalidUTF8KeepsItsSevenBitBytes)
{
    TextAsset text(kMemBaseObject, kCreateDeferRegistration);
    EXPECT_EQ(text.GetScriptClassName(), "");
    struct Case
    {
        std::string input, stored;
    };
    const Case cases[] = {
        {"caf\xE9 ok", "caf ok"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x7F~", "\x7F~"},                // valid text keeps 0x7F
        {"\x7F~\xE9", "~"},                // invalid text drops it: only bytes 0-126 stay
        {"\xC0\xAF", ""},                 // overlong
        {"\xED\xA0\x80z", "z"},           // a surrogate
        {"\xF4\x90\x80\x80", ""},         // beyond U+10FFFF
        {"\xE2\x82", ""},                 // cut short
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(text.SetScript(c.input));
        EXPECT_EQ(text.GetScript(), c.stored) << c.input;
    }
    EXPECT_TRUE(text.SetScriptText("caf\xE9", true));
    EXPECT_EQ(text.GetScript(), "caf\xE9");
    text.AssignScript("\xFF");
    EXPECT_EQ(text.GetScript(), "\xFF");
    std::string large(8 * 1024 * 1024, 'a');
    large[5] = '\xE9';
    text.SetScript(large);
    EXPECT_EQ(text.GetScript().size(), large.size() - 1);
}
} // namespace
