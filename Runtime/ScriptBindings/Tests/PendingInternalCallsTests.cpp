// The pending list as read: names with owners, comments and blank lines, and lines it refuses
// with the file and line named; the start-up line that counts what is still pending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Runtime/ScriptBindings/EnginePendingInternalCalls.h"

TEST(PendingInternalCalls, ReadsNamesAndOwnersPastCommentsAndBlankLines)
{
    std::vector<PendingInternalCall> calls;
    std::string error;
    ASSERT_TRUE(ParsePendingInternalCalls("# header\n\nCorvaEngine.Physics::get_gravity physics\r\n"
                                          "  CorvaEngine.GUI::Internal_Label   gui  # later\n"
                                          "CorvaEngine.AudioSource::Play 2d audio\n",
                                          "list.txt", calls, error))
        << error;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "CorvaEngine.Physics::get_gravity");
    EXPECT_EQ(calls[0].owner, "physics");
    EXPECT_EQ(calls[0].line, 3);
    EXPECT_EQ(calls[1].name, "CorvaEngine.GUI::Internal_Label");
    EXPECT_EQ(calls[1].owner, "gui");
    EXPECT_EQ(calls[1].line, 4);
    EXPECT_EQ(calls[2].owner, "2d audio");
    ASSERT_NE(FindPendingInternalCall(calls, "CorvaEngine.GUI::Internal_Label"), nullptr);
    EXPECT_EQ(FindPendingInternalCall(calls, "CorvaEngine.GUI::Internal_Label")->owner, "gui");
    // The lookup compares whole names: "Label" is the end of a listed method name, yet it finds
    // nothing.
    EXPECT_EQ(FindPendingInternalCall(calls, "CorvaEngine.GUI::Label"), nullptr);
}

TEST(PendingInternalCalls, RefusesLinesNamingTheFileAndLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"A.B::C owner\nA.B::D\n", "list.txt:2: \"A.B::D\" names no owner"},
        {"A.B.C owner\n", "list.txt:1: \"A.B.C\" is not a call name"},
        {"::C owner\n", "list.txt:1: \"::C\" is not a call name"},
        {"A.B:: owner\n", "list.txt:1: \"A.B::\" is not a call name"},
        {"A::B::C owner\n", "list.txt:1: \"A::B::C\" is not a call name"},
        {"A.B::C x\n# c\nA.B::C y\n", "list.txt:3: A.B::C is listed twice"},
    };
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(bad.text);
        // An entry that was there before the call shows whether a refused list leaves the caller's
        // vector alone.
        std::vector<PendingInternalCall> calls = {{"Kept.Before::Call", "owner"}};
        std::string error;
        EXPECT_FALSE(ParsePendingInternalCalls(bad.text, "list.txt", calls, error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message may say more after the expected part.
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << error;
        // A refused list changes nothing.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "Kept.Before::Call");
    }
}

TEST(PendingInternalCalls, AMissingFileIsAnEmptyList)
{
    // A variable that is unset and one that is empty are treated alike; both fall back to /tmp.
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::filesystem::path folder = std::filesystem::path(scratch && *scratch ? scratch : "/tmp") / "pending";
    std::filesystem::create_directories(folder);
    // A missing file succeeds and replaces the old contents with nothing, whereas a refused list
    // keeps them.
    std::vector<PendingInternalCall> calls = {{"Stale.Entry::Call", "owner"}};
    std::string error;
    EXPECT_TRUE(ReadPendingInternalCalls((folder / "absent.txt").string(), calls, error)) << error;
    EXPECT_TRUE(calls.empty());
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before it is read.
    std::ofstream(folder / "present.txt") << "A.B::C owner\n";
    EXPECT_TRUE(ReadPendingInternalCalls((folder / "present.txt").string(), calls, error)) << error;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, "owner");
}

TEST(PendingInternalCalls, TheStartUpLineCountsWhatNoRegistrationProvidesByOwner)
{
    const std::vector<PendingInternalCall> pending = {
        {"A.B::Physics", "physics"}, {"A.B::Label", "gui"}, {"A.B::Box", "gui"}, {"A.B::Play", "audio"}};
    const std::string head = "CorvaEngine.dll declares ";
    const std::string tail = " that nothing registers yet (a script calling one gets a MissingMethodException):";
    // Owners are listed alphabetically with their counts, not in the order of the list, where
    // physics comes first.
    EXPECT_EQ(DescribePendingInternalCalls(pending, {}), head + "4 internal calls" + tail + " audio 1, gui 2, physics 1");
    // Three of the four are provided, which leaves A.B::Box and the singular "call". "Other::Call"
    // is registered but was not pending, so it changes no count.
    EXPECT_EQ(DescribePendingInternalCalls(pending, {"A.B::Label", "A.B::Play", "A.B::Physics", "Other::Call"}),
              head + "1 internal call" + tail + " gui 1");
    // With nothing left to report the text is empty, so there is no line that counts zero.
    EXPECT_EQ(DescribePendingInternalCalls(pending, {"A.B::Physics", "A.B::Label", "A.B::Box", "A.B::Play"}), "");
    EXPECT_EQ(DescribePendingInternalCalls({}, {}), "");
}
