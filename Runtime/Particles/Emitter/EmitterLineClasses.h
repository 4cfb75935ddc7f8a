#pragma once
// Registers the emitter line's component classes (the ellipsoid emitter, the animator, the world
// collider). The application never calls it, so their list stays empty; tests and tools that make
// emitter-line objects call it before the engine starts its classes.
void RegisterEmitterLineClasses();
