// The vector harness itself: a good case passes, a wrong expectation fails, bad files say why.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000VectorHarness.h"

namespace
{
// The name matters beyond being a path: the harness takes the instruction family from it. gzclose
// writes out the remaining data, so the file is complete before a test reads it.
std::string WriteGzip(const std::string& name, const std::string& text)
{
    std::string path = ::testing::TempDir() + name;
    gzFile f = gzopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    gzwrite(f, text.data(), unsigned(text.size()));
    gzclose(f);
    return path;
}

// NOP at 0x1000, supervisor mode; d0Final is what the case expects D0 to hold afterwards.
std::string NopCase(const char* name, unsigned d0Final)
{
    // SR 9984 is 0x2700: supervisor mode, interrupt mask 7, flags clear. It has none of the masked
    // bits, so a NOP case should never count as masked.
    std::string regs = R"("d1":0,"d2":0,"d3":0,"d4":0,"d5":0,"d6":0,"d7":0,"a0":0,"a1":0,"a2":0,"a3":0,)"
                       R"("a4":0,"a5":0,"a6":0,"usp":256,"ssp":16384,"sr":9984,)";
    // 20081 is 0x4E71, NOP; in memory that is the bytes 78 and 113 at 4096, and again at 4098.
    std::string ram = R"("prefetch":[20081,20081],"ram":[[4096,78],[4097,113],[4098,78],[4099,113]])";
    // The pc values include the prefetch distance of 4: 4100 starts the core at 4096, and 4102
    // expects it at 4098 after one NOP.
    return std::string("{\"name\":\"") + name + "\",\"initial\":{\"d0\":5," + regs + "\"pc\":4100," + ram +
           "},\"final\":{\"d0\":" + std::to_string(d0Final) + "," + regs + "\"pc\":4102," + ram +
           "},\"length\":4}";
}

TEST(M68000VectorHarness, CountsPassesAndReportsMismatches)
{
    // Both cases start with D0 at 5 and NOP leaves it alone, so expecting 5 passes and expecting 6
    // must fail with exactly one difference.
    std::string path = WriteGzip("NOP.json.gz", "[" + NopCase("good", 5) + "," + NopCase("bad", 6) + "]");
    M68000VectorFileResult r = RunM68000VectorFile(path);
    EXPECT_EQ(r.file, "NOP");
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.failed, 1);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_NE(r.failures[0].find("bad: d0 00000005 want 00000006"), std::string::npos) << r.failures[0];
    EXPECT_EQ(DescribeM68000VectorResult(r), "NOP: 1 passed, 0 masked, 0 skipped, 1 failed");
}

TEST(M68000VectorHarness, SkipsInstructionsTheCoreDoesNotCarry)
{
    // The opcode is still NOP; the file name alone puts the case in the NEGX family and gets it
    // skipped.
    std::string path = WriteGzip("NEGX.b.json.gz", "[" + NopCase("any", 5) + "]");
    M68000VectorFileResult r = RunM68000VectorFile(path);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.passed + r.failed, 0);
}

// Each file reaches a different error exit: one cannot be opened, one holds an object instead of
// an array, one has a case without its states, and the last has both states but empty, so reading
// the prefetch word throws.
TEST(M68000VectorHarness, BadFilesSayWhatIsWrong)
{
    M68000VectorFileResult missing = RunM68000VectorFile(::testing::TempDir() + "absent.json.gz");
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos) << missing.error;
    M68000VectorFileResult notArray = RunM68000VectorFile(WriteGzip("x.json.gz", "{\"a\":1}"));
    EXPECT_NE(notArray.error.find("not a JSON array"), std::string::npos) << notArray.error;
    M68000VectorFileResult partial = RunM68000VectorFile(WriteGzip("y.json.gz", "[{\"name\":\"n\"}]"));
    EXPECT_NE(partial.error.find("lacks its initial or final"), std::string::npos) << partial.error;
    M68000VectorFileResult malformed =
        RunM68000VectorFile(WriteGzip("z.json.gz", "[{\"name\":\"m\",\"initial\":{},\"final\":{}}]"));
    EXPECT_NE(malformed.error.find("malformed case m"), std::string::npos) << malformed.error;
}
}  // namespace
