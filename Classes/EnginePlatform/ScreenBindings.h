#pragma once
// The internal calls of the managed Screen over the shell's screen manager.

// Adds the table to the start-up registration; before the scripting runtime starts.
void AddScreenBindings();
