#pragma once
// The player's own entries of the loop's services: the delayed calls, the behaviour passes and the
// preload manager, which live in the player's libraries and below them.

// Points the delayed-call, behaviour-pass and preload entries at the engine's managers.
void InstallEnginePlayerLoopPasses();
