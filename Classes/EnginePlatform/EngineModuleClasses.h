#pragma once
// The engine's classes that live above the core's class table (textures, meshes) register their
// own factories here, before the engine builds its class registry.

void RegisterEngineModuleClasses();
