#pragma once
// The internal call of the managed iPhone: the device generation of the configured model.

// Adds the table to the start-up registration; before the scripting runtime starts.
void AddDeviceBindings();
