// Script data from files that cannot be right: counts that are negative or larger than the bytes
// left, text that is not UTF-8 and keyframes that point past a resource image.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/Serialization/WrappedScriptValues.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"

using namespace ScriptSerializationTesting;

namespace
{
// Valid fields in declaration order up to the one under test, which gets the given bytes.
std::vector<UInt8> Image(int badField, const std::vector<UInt8>& bad)
{
    ByteImage b;
    const std::vector<UInt8> valid[] = {
        ByteImage().I32(2).I32(1).I32(2).Get(),
        ByteImage().I32(1).I32(3).Get(),
        ByteImage().Str("new").Get(),
        ByteImage().I32(0).I32(2).I32(2).Get(),
        ByteImage().I32(1).Str("b").Get(),
    };
    for (int i = 0; i < 5; ++i)
        b.Bytes(i == badField ? bad : valid[i]);
    return b.Get();
}

std::string Describe(MonoBehaviour& behaviour)
{
    return CallString(InstanceOf(behaviour), "Describe");
}
} // namespace

TEST(ScriptFieldBadInput, ImpossibleCountsAreRefusedNamingClassAndFieldAndKeepTheValue)
{
    struct Case
    {
        int field;
        const char* name;
        SInt32 count;
        const char* after;
    };
    // Fields before the bad one take their new values; the bad one and those after keep theirs.
    const Case cases[] = {
        {0, "numbers", -1, "5,6|1:7|kept|1a"},
        {0, "numbers", 0x7FFFFFFF, "5,6|1:7|kept|1a"},
        {1, "list", -5, "1,2|1:7|kept|1a"},
        {1, "list", 1000, "1,2|1:7|kept|1a"},
        {2, "text", -2, "1,2|1:3|kept|1a"},
        {2, "text", 64, "1,2|1:3|kept|1a"},
        {3, "curve", -1, "1,2|1:3|new|1a"},
        {3, "curve", 0x10000000, "1,2|1:3|new|1a"},
        {4, "texts", -3, "1,2|1:3|new|1a"},
        {4, "texts", 100, "1,2|1:3|new|1a"},
    };
    for (const Case& c : cases)
    {
        MonoBehaviour& behaviour = MakeScriptBehaviour("BadInputTarget");
        AnimationCurve* curve = NativeOf<AnimationCurve>(GetObjectField(InstanceOf(behaviour), "curve"));
        curve->AddKey(Keyframe(1.0f, 1.0f));
        MonoTesting::ClearCaptured();
        // The count, then a few bytes that cannot hold what it promises.
        const std::vector<UInt8> bytes = Image(c.field, ByteImage().I32(c.count).I32(0).Get());
        EXPECT_FALSE(ReadScriptFields(behaviour, bytes)) << c.name << " " << c.count;
        EXPECT_EQ(Describe(behaviour), c.after) << c.name << " " << c.count;
        // The valid image gives the curve no keys; a refused read leaves its one key.
        EXPECT_EQ(curve->GetKeyCount(), c.field <= 3 ? 1 : 0) << c.name << " " << c.count;
        const std::string expected =
            std::string("Refusing script field '") + c.name + "' of class 'BadInputTarget'";
        EXPECT_EQ(MonoTesting::CountLog(expected), 1) << c.name << " " << c.count;
    }
}

TEST(ScriptFieldBadInput, TextThatIsNotUTF8ReadsAsEmpty)
{
    const std::vector<std::vector<UInt8>> badTexts = {
        {0xFF},             // never a UTF-8 byte
        {0xC3},             // a lead byte without its continuation
        {0xC0, 0x80},       // an overlong form of U+0000
        {0xED, 0xA0, 0x80}, // a surrogate
    };
    for (const std::vector<UInt8>& text : badTexts)
    {
        MonoBehaviour& behaviour = MakeScriptBehaviour("BadInputTarget");
        ByteImage bad;
        bad.I32((SInt32)text.size()).Bytes(text).Align();
        ASSERT_TRUE(ReadScriptFields(behaviour, Image(2, bad.Get())));
        EXPECT_EQ(Describe(behaviour), "1,2|1:3||1b");
    }
}

// The string field gets exactly the UTF-16 units of the UTF-8 text read, whether its bytes lie in
// one block of the stream or cross into the next (the memory stream's blocks are 256 bytes), and
// also past the 256 bytes read on the stack; bytes that are not UTF-8 give the empty string.
TEST(ScriptFieldBadInput, StringTextReadsAsItsUTF16UnitsWhereverItsBytesLie)
{
    struct Case
    {
        std::string utf8;
        std::u16string units;
    };
    const Case cases[] = {
        {"", u""},
        {std::string("ab\0cd", 5), std::u16string(u"ab\0cd", 5)},
        {"\x7F", u"\x7F"},
        {"abcd\x7F", u"abcd\x7F"},
        {"\x01" "bcde", u"\x01" "bcde"},
        {"\xC2\x80", u"\u0080"},
        {"abcd\xC3\xA9", u"abcd\u00E9"},
        {"\xE2\x82\xAC" "abcd", u"\u20AC" "abcd"},
        {"abc\xF0\x9F\x98\x80", u"abc\U0001F600"},
        {std::string(256, 'x'), std::u16string(256, u'x')},
        {std::string(300, 'y') + "\x7F", std::u16string(300, u'y') + u"\x7F"},
        {std::string(300, 'z') + "\xC3\xA9", std::u16string(300, u'z') + u"\u00E9"},
        // Not UTF-8.
        {"\x80", u""},
        {"abcd\xFF", u""},
        {"abcd\xC3", u""},
        {"abcd\xED\xA0\x80", u""},
        {"abcd\xF4\x90\x80\x80", u""},
        {"abcd\xF8\x88\x80\x80\x80", u""},
        {"abcd\xE0\x80\xAF", u""},
        {std::string(300, 'w') + "\x80", u""},
    };
    // With one number the text starts at byte 20; with 59 at byte 252, so that five bytes or
    // more cross the first block's end.
    for (const int numbers : {1, 59})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << numbers << " numbers, " << c.utf8.size() << " bytes: " << c.utf8);
            ByteImage head;
            head.I32(numbers);
            for (int i = 0; i < numbers; ++i)
                head.I32(i);
            MonoBehaviour& behaviour = MakeScriptBehaviour("BadInputTarget");
            ByteImage b;
            b.Bytes(head.Get()).I32(1).I32(3).Str(c.utf8);
            b.I32(0).I32(2).I32(2).I32(1).Str("b");
            ASSERT_TRUE(ReadScriptFields(behaviour, b.Get()));
            MonoString* text = (MonoString*)GetObjectField(InstanceOf(behaviour), "text");
            ASSERT_NE(text, nullptr);
            const std::u16string read((const char16_t*)mono_string_chars(text), (size_t)mono_string_length(text));
            EXPECT_TRUE(read == c.units) << read.size() << " units";
            // The fields after it are read from the right place.
            const std::string described = Describe(behaviour);
            EXPECT_EQ(described.substr(described.size() - 3), "|1b");
        }
    }
}

TEST(ScriptFieldBadInput, KeyframesFromAResourceImageAreCheckedAgainstItsSize)
{
    // A resource image of two keyframes.
    const std::string path = testing::TempDir() + "script-fields-keys.resS";
    {
        const std::vector<UInt8> keys = ByteImage().F32(0).F32(1).F32(0).F32(0).F32(2).F32(3).F32(0).F32(0).Get();
        std::ofstream file(path, std::ios::binary);
        file.write((const char*)keys.data(), (std::streamsize)keys.size());
    }
    ResourceImage image(path, false);
    ResourceImage* const images[3] = {nullptr, &image, nullptr};
    struct Case
    {
        SInt32 count;
        UInt32 offset;
        int keys;
    };
    const Case cases[] = {{2, 0, 2}, {1, 16, 1}, {3, 0, -1}, {1, 32, -1}, {-1, 0, -1}};
    ScriptFieldCommand command;
    command.name = "curve";
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        const std::vector<UInt8> bytes = ByteImage().I32(c.count).U32(c.offset).I32(2).I32(2).Get();
        dynamic_array<UInt8> buffer;
        buffer.assign(bytes.data(), bytes.data() + bytes.size());
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, bytes.size());
        transfer.GetStream().SetResourceImages(images);
        transfer.GetStream().SetActiveResourceImage(kResourceImageDefault);
        const bool read = ReadWrappedValue(transfer, command, curve);
        EXPECT_EQ(read, c.keys >= 0) << c.count << " " << c.offset;
        if (c.keys < 0)
        {
            EXPECT_EQ(curve.GetKeyCount(), 0);
            continue;
        }
        ASSERT_EQ(curve.GetKeyCount(), c.keys);
        EXPECT_EQ(curve.GetKey(c.keys - 1).value, 3.0f);
    }
    std::remove(path.c_str());
}
