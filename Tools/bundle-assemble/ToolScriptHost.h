#pragma once
// The managed runtime inside the tool, on the assemblies of the bundle being assembled, so that
// script components are made as the application makes them (an instance of their class, its
// initial values set by its constructor) and written by the engine's own script-field transfer.

#include <string>
#include <vector>

// Starts the runtime on the bundle's "Data/Managed" folder and loads the assemblies as the main
// data's script manager lists them (the engine assembly first); false with the reason when one of
// them does not load. The runtime cannot restart: a later call in the same process succeeds only
// for the same assembly names (their classes stay those of the first load).
bool StartToolScriptHost(const std::string& dataFolder, const std::vector<std::string>& assemblyNames, std::string& error);
