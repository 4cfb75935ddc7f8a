#include "Tools/docs-check/DocumentedCommands.h"

#include <regex>
#include <sstream>

namespace
{
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The commands a reader is told to run once, or that are the test suite itself: running them inside
// a test would install, rebuild the tree under the running tests, or run the tests again.
bool LeftOut(const std::string& part)
{
    static const std::regex exempt(R"(^(sudo\s+)?(apt-get|apt)\s|^cmake\s+(-S|--build)\s|^ctest\s|^\.ci/run\b)");
    return std::regex_search(part, exempt);
}

// "a && b && c" split at its top-level "&&" (none of the documented commands quote one).
std::vector<std::string> ChainParts(const std::string& command)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = command.find("&&"); at != std::string::npos; at = command.find("&&", start))
    {
        parts.push_back(Trim(command.substr(start, at - start)));
        start = at + 2;
    }
    parts.push_back(Trim(command.substr(start)));
    return parts;
}

// A run of one of the programs that step frames: the application and the tools built on it.
bool StepsFrames(const std::string& part)
{
    static const std::regex program(R"((^|[\s/])(corva-arcade|arcade-run|particle-frames|terrain-frames|navigation-frames|pose-view)\s)");
    return std::regex_search(part + " ", program);
}

std::string Shortened(std::string part, int longFrames)
{
    if (!StepsFrames(part))
        return part;
    static const std::regex frames(R"(--frames\s+(\d+))");
    if (std::regex_search(part, frames))
    {
        // Every run in it (a loop may hold two programs), each cut only when it is long.
        std::string out;
        std::string rest = part;
        std::smatch match;
        while (std::regex_search(rest, match, frames))
        {
            out += match.prefix().str() + (std::stol(match[1].str()) > longFrames ? std::string("--frames 2") : match[0].str());
            rest = match.suffix().str();
        }
        return out + rest;
    }
    // No end of its own (a window worked by hand): two frames, before any redirection or pipe. A
    // tool that is not the application ends by itself, as does any program asked for its help.
    static const std::regex endless(R"((^|[\s/])(corva-arcade|particle-frames|terrain-frames|navigation-frames)\s)");
    static const std::regex asksHelp(R"(\s(--help|-h|--version)(\s|$))");
    if (!std::regex_search(part + " ", endless) || std::regex_search(part, asksHelp))
        return part;
    const size_t tail = part.find_first_of("|>;&");
    if (tail == std::string::npos)
        return part + " --frames 2";
    return Trim(part.substr(0, tail)) + " --frames 2 " + part.substr(tail);
}
}

std::string CommandAsRun(const std::string& shown, int longFrames)
{
    // Loops and pipelines are shortened where a program runs inside them; only "&&" chains lose parts.
    std::string run;
    for (const std::string& part : ChainParts(shown))
    {
        if (LeftOut(part))
            continue;
        if (!run.empty())
            run += " && ";
        run += Shortened(part, longFrames);
    }
    return run;
}

std::vector<DocumentedBlock> ReadDocumentedBlocks(const std::string& file, const std::string& markdown)
{
    std::vector<DocumentedBlock> blocks;
    std::istringstream in(markdown);
    std::string line;
    int number = 0;
    bool inBlock = false, inOther = false;
    size_t indent = 0;             // the fence's indentation (a block inside a list item)
    DocumentedBlock block;
    std::string pending;
    int pendingLine = 0;
    std::string heredocEnd;        // while inside a here-document: its terminator
    static const std::regex heredoc(R"(<<-?\s*'?"?([A-Za-z_]+)'?"?)");
    while (std::getline(in, line))
    {
        ++number;
        const std::string trimmed = Trim(line);
        if (!inBlock && !inOther && trimmed.rfind("```", 0) == 0)
        {
            if (trimmed == "```sh" || trimmed == "```bash" || trimmed == "```shell")
            {
                inBlock = true;
                indent = line.find('`');
                block = DocumentedBlock{file, 0, {}};
            }
            else
                inOther = true;
            continue;
        }
        if (inOther)
        {
            if (trimmed == "```")
                inOther = false;
            continue;
        }
        if (!inBlock)
        {
            // A table row whose first cell is a command (a samples table): a block of its own.
            static const std::regex row(R"(^\|\s*`((build/|Tools/|CORVA_|xvfb-run )[^`]*)`\s*\|)");
            std::smatch match;
            if (std::regex_search(trimmed, match, row))
                blocks.push_back(DocumentedBlock{file, number, {DocumentedCommand{file, number, match[1].str(), CommandAsRun(match[1].str())}}});
            continue;
        }
        if (!heredocEnd.empty())
        {
            // A here-document's lines go to the command as they stand, less the block's indentation.
            const std::string body = line.size() >= indent && Trim(line.substr(0, indent)).empty() ? line.substr(indent) : trimmed;
            block.commands.back().shown += "\n" + body;
            block.commands.back().run += "\n" + body;
            if (trimmed == heredocEnd)
                heredocEnd.clear();
            continue;
        }
        if (trimmed == "```")
        {
            if (!block.commands.empty())
                blocks.push_back(block);
            inBlock = false;
            continue;
        }
        if (pending.empty() && (trimmed.empty() || trimmed[0] == '#'))
            continue;
        if (pending.empty())
            pendingLine = number;
        if (!trimmed.empty() && trimmed.back() == '\\')
        {
            pending += Trim(trimmed.substr(0, trimmed.size() - 1)) + " ";
            continue;
        }
        pending += trimmed;
        DocumentedCommand command{file, pendingLine, pending, CommandAsRun(pending)};
        if (block.commands.empty())
            block.line = pendingLine;
        block.commands.push_back(command);
        std::smatch match;
        if (std::regex_search(pending, match, heredoc))
            heredocEnd = match[1].str();
        pending.clear();
    }
    return blocks;
}
