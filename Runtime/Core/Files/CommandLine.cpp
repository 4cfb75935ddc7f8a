#include "Runtime/Core/Files/CommandLine.h"

#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Written once at start-up on the main thread.
struct CommandLineState
{
    std::vector<std::string> arguments;
    bool batchMode = false;
    bool automated = false;
};

CommandLineState g_CommandLine;

bool IsOption(const std::string& argument, const std::string& name)
{
    return !argument.empty() && argument[0] == '-' && StrICmp(argument.c_str() + 1, name.c_str()) == 0;
}
} // namespace

void ParseCommandLine(int argc, const char* const* argv)
{
    g_CommandLine.arguments.clear();
    for (int i = 0; i < argc && argv; ++i)
        g_CommandLine.arguments.emplace_back(argv[i] ? argv[i] : "");
    g_CommandLine.batchMode = HasCommandLineArgument("batchmode");
    g_CommandLine.automated = HasCommandLineArgument("automated");
}

bool HasCommandLineArgument(const std::string& name)
{
    for (const std::string& argument : g_CommandLine.arguments)
    {
        if (IsOption(argument, name))
            return true;
    }
    return false;
}

std::vector<std::string> GetValuesForCommandLineArgument(const std::string& name)
{
    std::vector<std::string> values;
    const std::vector<std::string>& arguments = g_CommandLine.arguments;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (!IsOption(arguments[i], name))
            continue;
        for (size_t j = i + 1; j < arguments.size() && !BeginsWith(arguments[j], "-"); ++j)
            values.push_back(arguments[j]);
        break;
    }
    return values;
}

std::string GetFirstValueForCommandLineArgument(const std::string& name)
{
    std::vector<std::string> values = GetValuesForCommandLineArgument(name);
    return values.empty() ? std::string() : values.front();
}

bool IsInteractiveSession()
{
    return !g_CommandLine.batchMode && !g_CommandLine.automated;
}
