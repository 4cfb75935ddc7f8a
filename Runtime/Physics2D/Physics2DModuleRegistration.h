#pragma once
// Registers the 2D physics classes with their factories and class callbacks, in the module's
// order. RegisterPhysics2DModule (declared with the runtime init registry) puts this into the
// registry's table; tests and tools that never start scripting call it directly.

void RegisterPhysics2DClasses();
