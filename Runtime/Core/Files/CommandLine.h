#pragma once
// The process command line as handed to the engine. Options are written "-name" and matched
// ignoring ASCII case.

#include <string>
#include <vector>

void ParseCommandLine(int argc, const char* const* argv);
bool HasCommandLineArgument(const std::string& name);
std::vector<std::string> GetValuesForCommandLineArgument(const std::string& name);
std::string GetFirstValueForCommandLineArgument(const std::string& name);
// False when started with -batchmode or -automated.
bool IsInteractiveSession();
