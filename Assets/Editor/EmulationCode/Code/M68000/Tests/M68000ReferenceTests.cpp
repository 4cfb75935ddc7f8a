// Runs every published per-instruction vector file through the core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000VectorHarness.h"

TEST(M68000Reference, EveryVectorFileMatches)
{
    const char* root = std::getenv("CORVA_TESTDATA_DIR");
    // The null test comes first because a path must not be built from a null pointer. Without the
    // variable the folder stays empty and the test is skipped; a folder that exists but holds no
    // vector files is a failure instead.
    std::filesystem::path folder = root != nullptr ? std::filesystem::path(root) / "m68000" : std::filesystem::path();
    if (root == nullptr || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "68000 vector folder not found (CORVA_TESTDATA_DIR/m68000); reference run skipped";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().string().size() > 8 && entry.path().string().ends_with(".json.gz"))
            files.push_back(entry.path().string());
    // Directory iteration has no defined order; sorting keeps the output comparable between runs.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no vector files in " << folder;
    int passed = 0, masked = 0, skipped = 0, failed = 0;
    for (const std::string& file : files)
    {
        M68000VectorFileResult r = RunM68000VectorFile(file);
        std::printf("%s\n", DescribeM68000VectorResult(r).c_str());
        // These checks are non-fatal, so a bad file does not keep later ones from running. The
        // failure lines are capped per file, so r.failed can exceed the number of lines printed.
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.failed, 0) << r.file;
        for (const std::string& line : r.failures)
            ADD_FAILURE() << r.file << ": " << line;
        passed += r.passed;
        masked += r.masked;
        skipped += r.skipped;
        failed += r.failed;
    }
    std::printf("total: %d passed, %d masked, %d skipped, %d failed\n", passed, masked, skipped, failed);
}
