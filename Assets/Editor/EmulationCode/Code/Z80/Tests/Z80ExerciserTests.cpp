// The published documented-flags exerciser run on the core under the CP/M stand-in. Long: labelled
// `reference`, run in an optimised build; skipped when the test data folder is absent.

#include "Assets/Editor/EmulationCode/Code/Z80/Tests/CpmHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// Builds the file path from CORVA_TESTDATA_DIR and reads the whole file as bytes. With an unset
// variable the path stays as passed in, so the caller's skip message can tell a missing folder
// setting from a file that is absent or empty.
bool ReadExerciser(const char* name, std::vector<uint8_t>& program, std::string& path)
{
    const char* folder = getenv("CORVA_TESTDATA_DIR");
    if (folder == nullptr)
        return false;
    path = std::string(folder) + "/z80/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !program.empty();
}

TEST(Z80Exerciser, DocumentedFlagsExerciserReportsOkForEveryGroup)
{
    std::vector<uint8_t> program;
    std::string path;
    if (!ReadExerciser("zexdoc.com", program, path))
        GTEST_SKIP() << "the Z80 exerciser is not there (" << (path.empty() ? "CORVA_TESTDATA_DIR unset" : path)
                     << "); this test needs the shared test data folder";

    CpmHarness cpu;
    cpu.echo = true;
    ASSERT_TRUE(cpu.Load(program));
    // The budget of 200,000,000,000 cycles is a ceiling, so a program that never ends fails the
    // finished check instead of hanging the run.
    const uint64_t cycles = cpu.Run(200000000000ull);
    ASSERT_TRUE(cpu.finished) << "the exerciser did not finish within " << cycles << " cycles";

    std::istringstream lines(cpu.output);
    std::string line;
    int ok = 0;
    while (std::getline(lines, line))
    {
        // Groups are counted by the text they print, and the total must be 67, so a group that
        // prints neither OK nor ERROR still fails the test.
        if (line.find("OK") != std::string::npos)
            ++ok;
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
    EXPECT_EQ(ok, 67) << "every one of the exerciser's 67 groups reports OK";
    EXPECT_NE(cpu.output.find("Tests complete"), std::string::npos);
    printf("\n%llu T-states\n", static_cast<unsigned long long>(cycles));
}
} // namespace
