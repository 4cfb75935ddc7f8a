#pragma once
// arcade-run's work: argument parsing, ROM folder checks and the frame loop, kept apart from main so
// that tests drive it with machines of their own.

#include "Tools/arcade-run/RunnerMachine.h"

#include <cstdio>
#include <string>

struct RunnerOptions
{
    std::string machine;
    std::string romFolder; // empty: run the machine's home-made test ROM
    int frames = 60;
    std::string pngFolder; // empty: write nothing
};

// Parses "MACHINE [ROMDIR] --frames N --png OUTDIR"; on failure `error` says what was wrong.
bool ParseRunnerArguments(int argc, const char* const* argv, RunnerOptions& options, bool& wantsHelp,
                          std::string& error);

// Reads every ROM file the machine expects from `folder`; a missing file or one of the wrong size is an
// error naming the file and the size expected.
bool LoadRomFolder(const RunnerMachine& machine, const std::string& folder, RunnerRomSet& roms, std::string& error);

// Drives the machine as a game session does and writes frame PNGs and the played sounds per frame.
// Returns the process exit code; messages go to `out` and `err`.
int RunMachine(const RunnerMachine& machine, const RunnerRomSet& roms, const RunnerOptions& options, FILE* out,
               FILE* err);

void PrintRunnerUsage(FILE* out);

// The whole command: what main() runs.
int ArcadeRunMain(int argc, const char* const* argv, FILE* out, FILE* err);
