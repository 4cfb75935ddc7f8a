#pragma once
// The internal calls of the engine's managed Display class: a screen's extents, its rendering
// buffers and its rendering resolution, for the screen pointer the display list handed over.

// Adds the class's table to the start-up registration; before the scripting runtime starts.
void AddDisplayBindings();
