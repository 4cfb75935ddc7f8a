/*
 * Checks the engine log end to end, from mode flags and message layout to the hooks a line passes
 * through. The fixture installs CapturingHook before each of its tests; the hook formats what it
 * is handed into g_Lines, where the test compares text and console kind. g_HookAnswer is what that
 * hook returns, so a test sets it to choose whether a line also goes on to standard output. The
 * hooks are process-wide and the recording vectors are globals, so each test depends on the
 * fixture, or on its own clearing, to start empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
struct ConsoleLine
{
    int kind;
    std::string text;
};

// No lock guards this, so the tests log from a single thread.
std::vector<ConsoleLine> g_Lines;
int g_HookAnswer = 0;

// Formatting uses up args, so a hook that wraps this one must not read them afterwards. Text
// beyond 16,383 characters is cut off by vsnprintf, which still ends the buffer with a null.
int CapturingHook(int kind, const char* format, va_list args)
{
    char buffer[16384];
    vsnprintf(buffer, sizeof(buffer), format, args);
    g_Lines.push_back({kind, buffer});
    return g_HookAnswer;
}

class EngineLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Lines.clear();
        g_HookAnswer = 0;
        SetConsoleOutputHook(CapturingHook);
    }
    // Every hook a test may have set is removed here, because it would otherwise stay installed
    // for the tests that follow. Without a console hook, lines go to standard output again.
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        SetLogToScriptCallback(nullptr, false);
        SetLogPreprocessCallback(nullptr);
        SetConsoleLineObserver(nullptr);
    }
};

TEST(EngineLogFlags, ModeFlagsSelectLogTypeAndConsoleKind)
{
    struct Row
    {
        int flags;
        int logType;
        int consoleKind;
    };
    // Log type and console kind are derived by separate rules, so one row can give two different
    // severities. For 0x203 the error bit 0x1 makes the type an error, while the warning bit 0x200
    // makes the kind 2. For 0x20104 the type is an exception, yet the log bit 0x4 makes the kind
    // 3.
    const Row rows[] = {
        {0x1, kLogTypeError, 0},       {0x2, kLogTypeAssert, 1},       {0x4, kLogTypeLog, 3},
        {0x200, kLogTypeWarning, 2},   {0x4400, kLogTypeLog, 3},       {0x4200, kLogTypeWarning, 2},
        {0x4100, kLogTypeError, 0},    {0x20001, kLogTypeException, 0}, {0x20104, kLogTypeException, 3},
        {0x8011, kLogTypeError, 0},    {0x80, kLogTypeWarning, 2},     {0x1000, kLogTypeWarning, 0},
        {0x100000, kLogTypeError, 0},  {0x0, kLogTypeLog, 0},          {0x400, kLogTypeLog, 3},
        // Error bits win over the assert and warning bits; the exception bit wins over everything.
        {0x203, kLogTypeError, 2},     {0x20203, kLogTypeException, 2}, {0x282, kLogTypeAssert, 2},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(LogTypeForModeFlags(row.flags), row.logType) << "flags 0x" << std::hex << row.flags;
        EXPECT_EQ(ConsoleKindForModeFlags(row.flags), row.consoleKind) << "flags 0x" << std::hex << row.flags;
    }
}

TEST_F(EngineLogTest, MessageFormats)
{
    struct Row
    {
        const char* message;
        const char* second;
        int code;
        const char* file;
        int line;
        const char* expected;
    };
    // The second detail selects the layout. When it is given, even empty, the message is followed
    // by a line feed and the detail, and the location goes on its own line with a blank line after
    // it. When it is null, a one-line message keeps its location on the same line, but a message
    // that holds a line feed still gets the longer ending. The error part appears for any code
    // other than 0, so -7 is printed too.
    const Row rows[] = {
        {"abc", "", 0, "", 12, "abc\n \n(Filename:  Line: 12)\n\n"},
        {"abc", "", 5, "", 12, "abc\n \n(Error: 5 Filename:  Line: 12)\n\n"},
        {"abc", nullptr, 0, "f.cpp", 3, "abc (Filename: f.cpp Line: 3)\n"},
        {"abc", nullptr, -7, "f.cpp", 3, "abc (Error: -7 Filename: f.cpp Line: 3)\n"},
        {"two\nlines", nullptr, 0, "", 1, "two\nlines \n(Filename:  Line: 1)\n\n"},
        {"msg", "trace", 0, "", 9, "msg\ntrace \n(Filename:  Line: 9)\n\n"},
    };
    for (const Row& row : rows)
    {
        // Emptied for each row, so that a count of 1 shows one message reaching the hook as one
        // call, not as separate pieces.
        g_Lines.clear();
        WriteLogMessage(row.message, "", row.second, row.code, row.file, row.line, kLogModeError, 0, 0);
        ASSERT_EQ(g_Lines.size(), 1u);
        EXPECT_EQ(g_Lines[0].text, row.expected);
        EXPECT_EQ(g_Lines[0].kind, 0);
    }

    g_Lines.clear();
    // LogEngineMessage must give the same text as the first row, which means it behaves as if the
    // second detail were empty, not null.
    LogEngineMessage("abc", 0, "", 12, 1, 0, 0);
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_EQ(g_Lines[0].text, "abc\n \n(Filename:  Line: 12)\n\n");
}

TEST_F(EngineLogTest, ConsoleKindReachesTheHook)
{
    LogEngineMessage("w", 0, "", 1, kLogModeWarning, 0, 0);
    LogEngineMessage("l", 0, "", 1, kLogModeScriptLog, 0, 0);
    PrintfToConsole("plain %d\n", 7);
    // An assertion rather than an expectation: it leaves the test when the count is wrong, before
    // the lines below index past the end of the vector.
    ASSERT_EQ(g_Lines.size(), 3u);
    EXPECT_EQ(g_Lines[0].kind, 2);
    EXPECT_EQ(g_Lines[1].kind, 3);
    EXPECT_EQ(g_Lines[2].kind, kConsoleKindPrintf);
    EXPECT_EQ(g_Lines[2].text, "plain 7\n");
}

// The hook receives the whole line whatever it answers; the answer only decides what standard
// output gets. Each capture is read before the next begins, since googletest allows one standard
// output capture at a time.
TEST_F(EngineLogTest, HookAnsweringZeroConsumesAndOneLetsThrough)
{
    g_HookAnswer = 0;
    testing::internal::CaptureStdout();
    LogEngineMessage("consumed", 0, "", 1, 1, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(g_Lines.size(), 1u);

    g_HookAnswer = 1;
    testing::internal::CaptureStdout();
    LogEngineMessage("both", 0, "", 2, 1, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "both\n \n(Filename:  Line: 2)\n\n");
    ASSERT_EQ(g_Lines.size(), 2u);
    EXPECT_EQ(g_Lines[1].text, "both\n \n(Filename:  Line: 2)\n\n");

    SetConsoleOutputHook(nullptr);
    testing::internal::CaptureStdout();
    PrintfToConsole("no hook %s\n", "here");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no hook here\n");
}

std::vector<std::string> g_ScriptMessages;
std::vector<int> g_ScriptTypes;

// Records the call before logging again, so a nested call that got through would show up as a
// second entry.
void RelogFromScriptHook(const char* message, const char* detail, int logType)
{
    g_ScriptMessages.push_back(message);
    g_ScriptTypes.push_back(logType);
    // Logging from inside the hook must be dropped, not recurse.
    LogEngineMessage("from inside the hook", 0, "", 1, kLogModeError, 0, 0);
}

TEST_F(EngineLogTest, ScriptHookReceivesMessagesAndCannotRecurse)
{
    // The fixture clears only g_Lines, so the test empties its own recordings.
    g_ScriptMessages.clear();
    g_ScriptTypes.clear();
    SetLogToScriptCallback(RelogFromScriptHook, false);
    LogEngineMessage("outer", 0, "", 4, kLogModeWarning, 0, 0);
    ASSERT_EQ(g_ScriptMessages.size(), 1u);
    EXPECT_EQ(g_ScriptMessages[0], "outer");
    EXPECT_EQ(g_ScriptTypes[0], kLogTypeWarning);
    ASSERT_EQ(g_Lines.size(), 1u) << "the inner log call produced output";
    EXPECT_EQ(g_Lines[0].text, "outer\n \n(Filename:  Line: 4)\n\n");

    // After the outer call the guard is released again.
    LogEngineMessage("next", 0, "", 5, kLogModeError, 0, 0);
    // Two script messages and two console lines after two outer calls: a guard left set would have
    // dropped this one as well.
    EXPECT_EQ(g_ScriptMessages.size(), 2u);
    EXPECT_EQ(g_Lines.size(), 2u);
}

// Captures first, then logs. If the inner message were let through it would come straight back
// here, and the calls would never end.
int RelogFromConsoleHook(int kind, const char* format, va_list args)
{
    CapturingHook(kind, format, args);
    LogEngineMessage("from inside the console hook", 0, "", 1, kLogModeError, 0, 0);
    return 0;
}

TEST_F(EngineLogTest, ConsoleHookThatLogsDoesNotRecurse)
{
    SetConsoleOutputHook(RelogFromConsoleHook);
    LogEngineMessage("once", 0, "", 1, kLogModeError, 0, 0);
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_EQ(g_Lines[0].text, "once\n \n(Filename:  Line: 1)\n\n");
}

// Changes all four values a preprocess hook may rewrite. The test's expected text holds the second
// detail, the file and the line, but not the first detail, which does not reach the console.
void PreprocessAddsTrace(const std::string& message, std::string& first, std::string& second, int, std::string& file,
                         int& line, int, int)
{
    first = "first:" + message;
    second = "trace";
    file = "rewritten.cpp";
    line = 99;
}

TEST_F(EngineLogTest, PreprocessHookRewritesDetailsFileAndLine)
{
    SetLogPreprocessCallback(PreprocessAddsTrace);
    LogEngineMessage("m", 0, "orig.cpp", 1, kLogModeError, 0, 0);
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_EQ(g_Lines[0].text, "m\ntrace \n(Filename: rewritten.cpp Line: 99)\n\n");
}

TEST_F(EngineLogTest, LongMessagesAreSplitIntoLines)
{
    // 2,500 characters split into 1,023, 1,023 and 454. Each piece gains a line feed, which makes
    // the last one 455 long.
    PrintLongMessageByLines(std::string(2500, 'x'), -1);
    ASSERT_EQ(g_Lines.size(), 3u);
    EXPECT_EQ(g_Lines[0].text.size(), 1024u);  // 1,023 characters and the line feed
    EXPECT_EQ(g_Lines[1].text.size(), 1024u);
    EXPECT_EQ(g_Lines[2].text.size(), 455u);

    g_Lines.clear();
    // The limit counts characters without the added line feed. "first" becomes "firs" and "t",
    // while "abcdefgh" fills two pieces exactly and leaves no empty third. Both kinds of line
    // ending separate lines, and empty lines are dropped, at the start as well as in the middle.
    PrintLongMessageByLines("\r\n\nfirst\r\n\r\nsecond\nabcdefgh", 4);
    std::vector<std::string> texts;
    for (const ConsoleLine& line : g_Lines)
        texts.push_back(line.text);
    // The extra parentheses keep the preprocessor from taking the commas in the braced list as
    // separators of macro arguments.
    EXPECT_EQ(texts, (std::vector<std::string>{"firs\n", "t\n", "seco\n", "nd\n", "abcd\n", "efgh\n"}));
}
// Holds its own copy of the text, so the comparison does not depend on how long the observer's
// pointer stays valid.
struct ObservedLine
{
    int logType;
    int kind;
    std::string text;
};

std::vector<ObservedLine> g_Observed;

void ObserveLine(int logType, int kind, const char* text)
{
    g_Observed.push_back({logType, kind, text});
}

// The observer is told each line with the log type of its message, which the console kind alone
// does not carry (a script exception has the kind of a plain log line), and sees lines the console
// hook then consumes.
TEST_F(EngineLogTest, TheLineObserverSeesEachLineWithItsLogTypeAndKindBeforeTheHook)
{
    g_Observed.clear();
    g_HookAnswer = 0;
    SetConsoleLineObserver(ObserveLine);
    LogEngineMessage("boom", 0, "", 7, kLogModeScriptException, 0, 0);
    LogEngineMessage("said", 0, "", 8, kLogModeScriptLog, 0, 0);
    LogEngineMessage("careful", 0, "", 9, kLogModeWarning, 0, 0);
    LogEngineMessage("wrong", 0, "", 10, kLogModeError, 0, 0);
    PrintfToConsole("plain %d\n", 1);
    PrintfErrorToConsole("   %s\n", "failed");
    PrintfDetailToConsole("GL_EXT_%s\n", "one");
    const ObservedLine expected[] = {
        {kLogTypeException, 3, "boom\n \n(Filename:  Line: 7)\n\n"},
        {kLogTypeLog, 3, "said\n \n(Filename:  Line: 8)\n\n"},
        {kLogTypeWarning, 2, "careful\n \n(Filename:  Line: 9)\n\n"},
        {kLogTypeError, 0, "wrong\n \n(Filename:  Line: 10)\n\n"},
        {kLogTypeNone, kConsoleKindPrintf, "plain 1\n"},
        {kLogTypeNone, kConsoleKindError, "   failed\n"},
        {kLogTypeNone, kConsoleKindDetail, "GL_EXT_one\n"},
    };
    // Both counts are asserted before the loop, which uses one index for all three sequences.
    ASSERT_EQ(g_Observed.size(), std::size(expected));
    ASSERT_EQ(g_Lines.size(), std::size(expected)) << "the hook saw every line as well";
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(g_Observed[i].logType, expected[i].logType) << i;
        EXPECT_EQ(g_Observed[i].kind, expected[i].kind) << i;
        EXPECT_EQ(g_Observed[i].text, expected[i].text) << i;
        EXPECT_EQ(g_Lines[i].kind, expected[i].kind) << i;
        // The observer is handed finished text, the hook a format with its arguments; both must
        // come to the same string.
        EXPECT_EQ(g_Lines[i].text, expected[i].text) << i;
    }
}
} // namespace
