#pragma once
// Doubles of internal calls that no registration provides yet, written from what their owner
// will do, so that the managed logic above them can be tested now. A double is installed only
// while the engine registers nothing under its name: once the owner registers the real call, the
// double stays out and the tests run on the real native side.

#include <string>
#include <vector>

#include "Runtime/ScriptBindings/InternalCallRegistration.h"

// Before StartScriptedDoubles; the table lives as long as the process.
void AddScriptedDoubleTable(const InternalCallTable& table);
// The entries of the tables whose names are not among the registered ones.
std::vector<InternalCallEntry> SelectScriptedDoubles(const std::vector<InternalCallTable>& tables,
                                                     const std::vector<std::string>& registered);
// Installs the doubles the engine's registrations leave room for (the test variant's entries for
// pending calls give way to a double), after the runtime has started
// and before any test runs; answers the names installed.
std::vector<std::string> InstallScriptedDoubles();

// What the doubles were called with, one line a call, for the tests to read; any thread (the
// collector's finaliser thread among them) may record.
void RecordScriptedDoubleCall(const std::string& line);
// The lines recorded since the last take, each ended by a line feed; empties the record.
std::string TakeScriptedDoubleCalls();
