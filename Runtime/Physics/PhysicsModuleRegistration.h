#pragma once
// Registers the 3D physics classes with their factories and class callbacks. RegisterPhysicsModule
// (declared with the runtime init registry) puts this into the registry's table; the engine's
// module classes call it directly so that tools that never start scripting have the classes too.

void RegisterPhysicsClasses();
