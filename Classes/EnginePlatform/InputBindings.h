#pragma once
// The internal calls of the managed Input over the input manager and the shell's touches and
// sensors.

// Adds the table to the start-up registration; before the scripting runtime starts.
void AddInputBindings();
