// The managed test host on the runner's self-test, in child processes: the whole assembly fails
// naming its failures (a nested routine's among them), the trace of the throw and the skipped
// pending call with its owner; the passing cases alone pass; with the call off the pending list
// its test runs; a test that ends the process before the closing line fails the run.
#include <gtest/gtest.h>


#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"

namespace
{
CommandRun RunHost(const std::string& arguments)
{
    return RunCommand(std::string(CORVA_MANAGED_TEST_HOST) + " " + arguments);
}

std::string LastLine(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty())
            last = line;
    return last;
}

int LineOf(const char* marker)
{
    std::ifstream source(CORVA_SELF_TEST_SOURCE);
    std::string line;
    for (int number = 1; std::getline(source, line); ++number)
        if (line.find(marker) != std::string::npos)
            return number;
    return -1;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const std::string kPending = std::string("--pending ") + CORVA_SELF_TEST_PENDING + " ";
} // namespace

TEST(ManagedRunnerSelfTest, TheWholeAssemblyFailsNamingBothFailuresAndThePendingCall)
{
    const CommandRun run = RunHost(kPending + CORVA_SELF_TEST_DLL);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL CorvaTests.SelfTest.Failing.ACheckFails: expected 5, got 4 (two and two)")) << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL CorvaTests.SelfTest.Failing.AnExceptionFails: threw "
                             "System.InvalidOperationException: thrown on purpose"))
        << run.out;
    // The trace names the line of the throw.
    const int throwLine = LineOf("// the self-test's throw");
    ASSERT_GT(throwLine, 0);
    EXPECT_TRUE(Has(run.out, "SelfTest.cs:" + std::to_string(throwLine))) << run.out;
    EXPECT_TRUE(Has(run.out, "SKIP CorvaTests.SelfTest.Passing.APendingCallsTestIsSkipped: needs "
                             "CorvaTests.SelfTest.NotYetNative::Missing, pending (owner self-test)"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL CorvaTests.SelfTest.Failing.AMarkNamingAnUndeclaredCallFails: marked as needing "
                             "CorvaEngine.Nowhere::Nothing, which no assembly declares"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "PASS CorvaTests.SelfTest.Passing.YieldsAskForFrames")) << run.out;
    // A nested routine's failed check and throw fail the outer test, with the nested line.
    EXPECT_TRUE(Has(run.out, "FAIL CorvaTests.SelfTest.Failing.ANestedRoutinesCheckFails: expected 3, got 2 "
                             "(one and one, nested)"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL CorvaTests.SelfTest.Failing.ANestedRoutinesThrowFails: threw "
                             "System.InvalidOperationException: thrown in a nested routine"))
        << run.out;
    const int nestedThrowLine = LineOf("// the nested throw");
    ASSERT_GT(nestedThrowLine, 0);
    EXPECT_TRUE(Has(run.out, "SelfTest.cs:" + std::to_string(nestedThrowLine))) << run.out;
    // The routine around the throwing one is closed, its finally block run, before the run ends.
    const size_t cleanUp = run.out.find("the outer routine's clean-up ran");
    EXPECT_NE(cleanUp, std::string::npos) << run.out;
    EXPECT_LT(cleanUp, run.out.find("10 passed, 5 failed")) << run.out;
    EXPECT_EQ(LastLine(run.out), "10 passed, 5 failed, 1 skipped") << run.out;
}

// The outcome lines of a run, "PASS Name" or "SKIP Name", without what follows the name.
std::vector<std::string> Outcomes(const std::string& text)
{
    std::vector<std::string> outcomes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("PASS ", 0) == 0 || line.rfind("SKIP ", 0) == 0 || line.rfind("FAIL ", 0) == 0)
            outcomes.push_back(line.substr(0, line.find(':')));
    return outcomes;
}

// In declaration order, which is not the order of the names.
TEST(ManagedRunnerSelfTest, ThePassingCasesAlonePassInDeclarationOrder)
{
    const CommandRun run = RunHost(kPending + CORVA_SELF_TEST_DLL + " SelfTest.Passing");
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string passing = "CorvaTests.SelfTest.Passing.";
    const std::vector<std::string> expected = {
        "PASS " + passing + "APlainCheckPasses",
        "PASS " + passing + "TheNativeQuaternionProductComposesRotations",
        "PASS " + passing + "TheNativeMatrixMapsAPoint",
        "PASS " + passing + "TheNativeMatrixProductAppliesItsRightFactorFirst",
        "PASS " + passing + "TheNativeEulerConversionTurnsAboutY",
        "PASS " + passing + "TheNativeEulerConversionRoundTrips",
        "PASS " + passing + "YieldsAskForFrames",
        "PASS " + passing + "NestedRoutinesRunToTheirEndsFirst",
        "PASS " + passing + "AScriptedDoubleAnswersAnUnregisteredCall",
        "SKIP " + passing + "APendingCallsTestIsSkipped",
        "PASS " + passing + "TheEngineLogIsCaptured",
    };
    EXPECT_EQ(Outcomes(run.out), expected) << run.out;
    EXPECT_EQ(LastLine(run.out), "10 passed, 0 failed, 1 skipped") << run.out;
}

// Off the list the test runs: here nothing registers the call, so it fails on the runtime's
// missing method, which shows it ran.
TEST(ManagedRunnerSelfTest, ACallOffThePendingListRunsItsTest)
{
    const CommandRun run = RunHost("--pending /nonexistent/pending.txt " + std::string(CORVA_SELF_TEST_DLL) +
                             " APendingCallsTestIsSkipped");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "FAIL CorvaTests.SelfTest.Passing.APendingCallsTestIsSkipped: threw "
                             "System.MissingMethodException"))
        << run.out;
    EXPECT_EQ(LastLine(run.out), "0 passed, 1 failed") << run.out;
}

TEST(ManagedRunnerSelfTest, ARunThatEndsBeforeTheClosingLineFails)
{
    const CommandRun ended = RunHost(CORVA_ENDS_EARLY_SELF_TEST_DLL);
    EXPECT_EQ(ended.status, 1) << ended.out;
    EXPECT_TRUE(Has(ended.out, "ended before the runner's closing line")) << ended.out;
    EXPECT_FALSE(Has(ended.out, " passed, ")) << ended.out;

    const CommandRun unmatched = RunHost(kPending + CORVA_SELF_TEST_DLL + " NoSuchTest");
    EXPECT_EQ(unmatched.status, 1) << unmatched.out;
    EXPECT_TRUE(Has(unmatched.out, "no test of ManagedRunnerSelfTest.dll matches \"NoSuchTest\"")) << unmatched.out;
}
