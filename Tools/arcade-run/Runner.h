#pragma once
// arcade-run's work: argument parsing, ROM folder checks and the frame loop, kept apart from main so
// that tests drive it with machines of their own.

#include "Tools/arcade-run/RunnerMachine.h"

#include <cstdio>
#include <string>
#include <vector>

struct RunnerOptions
{
    std::string machine;
    std::string romFolder; // empty: run the machine's home-made test ROM
    int frames = 60;
    std::string pngFolder; // empty: write nothing
    bool writeLayers = false; // --layers: each layer's PNG beside the composed frame
    std::string inputFile;    // --input: the control script; empty: idle controls throughout
};

// One step of an --input script: at the start of `frame`, `bit` of player `player`'s controls is
// pressed or released.
struct RunnerInputEvent
{
    int frame;
    int player;
    int bit;
    bool pressed;
};

// Reads an --input script for `machine`: lines "FRAME CONTROL pressed|released" (CONTROL is bitN for
// player 1, or pP.bitN), frames in order, '#' comments and blank lines ignored. A line that does not
// parse, an unknown control or a frame out of order is an error naming the file, the line and the reason.
bool ReadRunnerInput(const RunnerMachine& machine, const std::string& path, std::vector<RunnerInputEvent>& events,
                     std::string& error);

// Parses "MACHINE [ROMDIR] --frames N --png OUTDIR [--layers] [--input FILE]"; on failure `error` says what was wrong.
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
