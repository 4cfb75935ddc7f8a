#pragma once
// The shell commands the README and docs/ show a reader, read out of their ```sh blocks, and the form
// a test runs them in: the install, the full build and the test suite itself left out, long runs cut
// to two frames. Each command keeps the file and line it stands on, so a failure names them.

#include <string>
#include <vector>

struct DocumentedCommand
{
    std::string file;
    int line = 0;           // 1-based line of the command in its file
    std::string shown;      // as the reader sees it (continuation lines joined)
    std::string run;        // what the test runs; empty when the whole command is left out
};

struct DocumentedBlock
{
    std::string file;
    int line = 0;           // 1-based line of the block's first command
    std::vector<DocumentedCommand> commands;
};

// The ```sh blocks of a Markdown text, each command as shown and as run.
std::vector<DocumentedBlock> ReadDocumentedBlocks(const std::string& file, const std::string& markdown);

// The form of one command the test runs: the parts of an "a && b" chain that install packages,
// configure or build the whole tree, run the test suite or .ci/run dropped; a run of corva-arcade or
// arcade-run that would take more than `longFrames` frames, or has no end, given `--frames 2`.
std::string CommandAsRun(const std::string& shown, int longFrames = 60);
