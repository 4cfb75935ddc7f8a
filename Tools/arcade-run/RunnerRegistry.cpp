/*
 * Keeps one process-wide table of machines, filled by registrations during static initialisation
 * and later read by listing and word lookup, which both see the same sorted entries.
 */
#include "Tools/arcade-run/RunnerMachine.h"

#include <algorithm>

namespace
{
std::vector<RunnerMachine>& Table()
{
    // Built on first use, so a registration in another source file can run before this file's
    // statics.
    static std::vector<RunnerMachine> table;
    return table;
}
} // namespace

void* RunnerStaticMachine()
{
    static int token;
    return &token;
}

RunnerRegistration::RunnerRegistration(RunnerMachine (*describe)())
{
    std::vector<RunnerMachine>& table = Table();
    table.push_back(describe());
    std::sort(table.begin(), table.end(),
              [](const RunnerMachine& a, const RunnerMachine& b) { return a.word < b.word; });
}

const std::vector<RunnerMachine>& RegisteredRunnerMachines()
{
    return Table();
}

const RunnerMachine* FindRunnerMachine(const std::string& word)
{
    for (const RunnerMachine& machine : Table())
    {
        if (machine.word == word)
            return &machine;
    }
    return nullptr;
}
