// managed-test-host [--gl] [--pending FILE] [--assembly FILE]... TESTASSEMBLY [FILTER]: runs the
// tests of a managed test assembly inside the engine (ManagedTestHost.h); --pending reads the
// pending internal calls from FILE instead of the engine assembly's list; each --assembly is a
// script assembly the test assembly needs, loaded before it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Tools/managed-test-host/ManagedTestHost.h"

int main(int argc, char** argv)
{
    ManagedTestRun run;
    std::string pendingFile = CORVA_PENDING_INTERNAL_CALLS;
    int positional = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--gl")
            run.gl = true;
        else if (argument == "--pending" && i + 1 < argc)
            pendingFile = argv[++i];
        else if (argument == "--assembly" && i + 1 < argc)
            run.scriptAssemblies.push_back(argv[++i]);
        else if (argument.size() > 1 && argument[0] == '-')
        {
            std::fprintf(stderr, "managed-test-host: unknown option %s\n", argv[i]);
            return 2;
        }
        else if (positional == 0 && ++positional)
            run.testAssembly = argument;
        else if (positional == 1 && ++positional)
            run.filter = argument;
        else
        {
            std::fprintf(stderr, "managed-test-host: unexpected argument %s\n", argv[i]);
            return 2;
        }
    }
    if (run.testAssembly.empty())
    {
        std::fprintf(stderr, "usage: managed-test-host [--gl] [--pending FILE] [--assembly FILE]... TESTASSEMBLY [FILTER]\n");
        return 2;
    }
    std::string error;
    if (!ReadPendingInternalCalls(pendingFile, run.pending, error))
    {
        std::fprintf(stderr, "managed-test-host: %s\n", error.c_str());
        return 2;
    }
    const int status = RunManagedTests(run);
    std::fflush(stdout);
    std::fflush(stderr);
    // The runtime cannot be shut down and started again, and nothing after the closing line may
    // change the outcome: the process ends here.
    std::_Exit(status);
}
