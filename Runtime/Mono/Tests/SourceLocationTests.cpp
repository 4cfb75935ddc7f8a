/*
 * Runs ExtractSourceLocationIn over a table of stack traces, then over texts that hold no complete
 * location, and compares its result and both outputs.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/Mono/SourceLocation.h"

namespace
{
TEST(SourceLocation, TableOfTraces)
{
    struct Case
    {
        const char* trace;
        int result;
        const char* file;
        int line;
    };
    const std::string app = "/app/Data";
    const Case cases[] = {
        {"Foo:Bar () (at Assets/Player.cs:12)\n", 0, "Assets/Player.cs", 12},
        {"A:B () (at /usr/src/outside.cs:12)\nC:D () (at Assets/Player:34)\n", 1, "Assets/Player", 34},
        {"A:B () (at /usr/src/outside.cs:12)\nC:D () (at /also/outside.cs:5)\n", 1, "/usr/src/outside.cs", 12},
        {"A:B () (at /app/Data/Assets/In.cs:7)\nC:D () (at Other.cs:9)\n", 0, "/app/Data/Assets/In.cs", 7},
        {"A:B () (at Assets\\Win\\Path.cs:3)", 0, "Assets/Win/Path.cs", 3},
        {"A:B () (at Assets/Big.cs:99999999999999999999)", 0, "Assets/Big.cs", INT_MAX},
        {"A:B () (at Assets/Neg.cs:-99999999999999999999)", 0, "Assets/Neg.cs", INT_MIN},
        {"A:B () (at Assets/Text.cs:abc)", 0, "Assets/Text.cs", 0},
        {"A:B () (at :5)", 0, "", 5},
    };
    for (const Case& c : cases)
    {
        // Preset to values that no row expects, so an output left unwritten fails the comparison.
        int line = -1;
        std::string file = "unset";
        EXPECT_EQ(ExtractSourceLocationIn(c.trace, app, line, file), c.result) << c.trace;
        EXPECT_EQ(file, c.file) << c.trace;
        EXPECT_EQ(line, c.line) << c.trace;
    }
    // Nothing to find: both outputs stay as they were.
    for (const char* trace : {"", "no location here", "ends with (at ", "(at no colon after it", "(at"})
    {
        int line = -1;
        std::string file;
        EXPECT_EQ(ExtractSourceLocationIn(trace, app, line, file), 0) << trace;
        EXPECT_EQ(file, "") << trace;
        EXPECT_EQ(line, -1) << trace;
    }
}
} // namespace
