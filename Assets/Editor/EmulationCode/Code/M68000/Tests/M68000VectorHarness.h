#pragma once
// Runs files of published per-instruction 68000 vectors (gzipped JSON arrays of
// {name, initial, final, length}) through M68000Cpu, one instruction per case.
#include <string>
#include <vector>

struct M68000VectorFileResult
{
    std::string file;      // file name without its folder
    int passed = 0;        // matched in every compared field
    int masked = 0;        // matched once the masks the core's design calls for were applied
    int skipped = 0;       // not run: the core carries no such instruction or form
    int failed = 0;
    std::string error;     // set when the file could not be read
    std::vector<std::string> failures;  // the first few mismatches, one line each
};

M68000VectorFileResult RunM68000VectorFile(const std::string& path);

// "NAME: P passed, M masked, S skipped, F failed" (with the error when there is one).
std::string DescribeM68000VectorResult(const M68000VectorFileResult& result);
