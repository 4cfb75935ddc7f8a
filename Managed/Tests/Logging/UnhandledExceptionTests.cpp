// Exceptions nothing caught, each in a child process running one test of the children's assembly
// in the engine's host: the exception is logged once (with the inner exception under its own
// title) and the process then ends non-zero, on the main thread through the native handler, on
// another thread through the runtime; a second registration of the handler changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "Platform/System/Tests/CommandRun.h"

namespace
{
int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

struct Child
{
    const char* test;
    const char* what;
};

const Child kChildren[] = {
    {"UnhandledChildren.MainThread", "on the main thread"},
    {"UnhandledChildren.RegisteredAgainThenMainThread", "on the main thread after a second registration"},
    {"UnhandledChildren.OtherThread", "on another thread"},
    {"UnhandledChildren.RegisteredAgainThenOtherThread", "on another thread after a second registration"},
};
} // namespace

TEST(UnhandledException, IsLoggedOnceAndEndsTheProcess)
{
    for (const Child& child : kChildren)
    {
        const CommandRun run =
            RunCommand(std::string(CORVA_MANAGED_TEST_HOST) + " " + CORVA_LOGGING_CHILDREN_DLL + " " + child.test);
        SCOPED_TRACE(child.what);
        EXPECT_NE(run.status, 0) << run.out;
        EXPECT_NE(run.status, -1) << run.out;
        EXPECT_EQ(Count(run.out, "Unhandled Exception: CorvaEngine.CorvaException: outer words"), 1) << run.out;
        EXPECT_EQ(Count(run.out, "Inner Exception: System.InvalidOperationException: inner words"), 1) << run.out;
        // Neither the test nor the runner went on.
        EXPECT_EQ(Count(run.out, "the process went on"), 0) << run.out;
        EXPECT_EQ(Count(run.out, " passed, "), 0) << run.out;
        EXPECT_EQ(Count(run.out, "handlers returned on the main thread"), 0) << run.out;
    }
}
