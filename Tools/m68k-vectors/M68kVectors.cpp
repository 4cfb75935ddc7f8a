// m68k-vectors FILE...: runs per-instruction 68000 vector files (gzipped JSON) through the
// core and prints one line per file, then "N passed, N failed". Exit status 1 on any failure.
#include <cstdio>

#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000VectorHarness.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FILE.json.gz...\n", argv[0]);
        return 2;
    }
    long passed = 0;
    long failed = 0;
    bool unreadable = false;
    for (int i = 1; i < argc; ++i)
    {
        M68000VectorFileResult r = RunM68000VectorFile(argv[i]);
        std::printf("%s\n", DescribeM68000VectorResult(r).c_str());
        for (const std::string& line : r.failures)
            std::printf("  %s\n", line.c_str());
        // Masked cases matched once the core's documented differences were set aside.
        passed += r.passed + r.masked;
        failed += r.failed;
        unreadable = unreadable || !r.error.empty();
    }
    std::printf("%ld passed, %ld failed\n", passed, failed);
    return (failed != 0 || unreadable) ? 1 : 0;
}
